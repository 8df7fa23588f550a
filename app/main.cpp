#include "Display.h"
#include "cli/CommandLine.h"
#include "ui/Descriptions.h"
#include "ui/Unit1.h"

#include <iostream>

int main(int argc, char* argv[])
{
    // The commands read and write through the C++ streams alone, a hundred thousand lines at a time.
    std::ios::sync_with_stdio(false);
    // Decided before anything of the GUI exists: the commands need no display.
    if (const std::optional<int> status
        = twolink::RunCommandLine(twolink::ArgumentList(argc, argv), std::cin, std::cout, std::cerr))
        return *status;

    const std::unique_ptr<QApplication> app = twolink::OpenDisplay(argc, argv);
    QApplication::setApplicationName(QStringLiteral("twolink"));
    QGuiApplication::setDesktopFileName(twolink::ApplicationId());
    twolink::TForm1 form;
    twolink::Form1 = &form;
    form.show();
    const int status = QApplication::exec();
    twolink::Form1 = nullptr;
    return status;
}
