#include "Display.h"
#include "FirstFrame.h"
#include "cli/CommandLine.h"
#include "files/PointLogFile.h"
#include "i18n/Translation.h"
#include "pause/InputHold.h"
#include "ui/ApplicationId.h"
#include "ui/FileActions.h"
#include "ui/Unit1.h"

#include <QByteArray>
#include <future>
#include <iostream>
#include <memory>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// The file read on a thread of its own from now on, or when asked where no thread can start.
std::future<twolink::TPointLogRead> ReadSoon(const QString& path)
{
    const auto read = [path] { return twolink::ReadPointLog(path); };
    try {
        return std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, read);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // The commands read and write through the C++ streams alone, a hundred thousand lines at a time.
    std::ios::sync_with_stdio(false);
    // Decided before anything of the GUI exists: the commands need no display.
    const twolink::TCommandLine commandLine = twolink::RunCommandLine(
        twolink::ArgumentList(argc, argv), std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) == 1);
    if (commandLine.Status)
        return *commandLine.Status;

    // A file named here is read from now on, while the display opens and the window is made: its
    // refusal's texts need the program's translation only, not the application.
    const auto read = std::make_shared<std::future<twolink::TPointLogRead>>();
    if (!commandLine.File.isEmpty())
        *read = ReadSoon(commandLine.File);

    // Qt gets its own window options alone: a file name is never read as one of them.
    std::vector<QByteArray> qtArguments;
    for (const QString& argument : commandLine.WindowArguments)
        qtArguments.push_back(argument.toLocal8Bit());
    std::vector<char*> qtArgv;
    for (QByteArray& argument : qtArguments)
        qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArguments.size());

    const std::unique_ptr<QApplication> app = twolink::OpenDisplay(qtArgc, qtArgv.data());
    QApplication::setApplicationName(QStringLiteral("twolink"));
    twolink::InstallTranslations();
    QGuiApplication::setDesktopFileName(twolink::ApplicationId());
    twolink::ReportFirstFrameWhenAsked();
    twolink::TForm1 form(nullptr, twolink::TForm1::TShow::WhileBuilding);
    // Opened as Open Point Log opens a file, once the window runs: a refusal shows over it.
    if (read->valid()) {
        twolink::HoldFirstFrameReport();
        QMetaObject::invokeMethod(
            &form,
            [&form, read] {
                twolink::WhenIdle(&form, [&form, read] {
                    form.FileActions().OpenPointLog(read->get());
                    twolink::ReleaseFirstFrameReport();
                });
            },
            Qt::QueuedConnection);
    }
    return QApplication::exec();
}
