#include "Display.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace twolink {

namespace {

struct THeldMessage
{
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<THeldMessage> heldMessages;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // No window system could be reached: no display named, none running there, or no plugin for
    // the one asked for.
    if (type == QtFatalMsg && text.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        std::fputs(
            "twolink: no display to open the window on; run it in a virtual one: xvfb-run -a twolink\n",
            stderr);
        std::fflush(stderr);
        // Qt is half started: nothing of it can be cleaned up, and nothing of the program needs to be.
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        previousHandler(type, context, text);
        return;
    }
    heldMessages.push_back({ type, context.file, context.line, context.function, context.category, text });
}

} // namespace

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv)
{
    previousHandler = qInstallMessageHandler(HoldMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    for (const THeldMessage& m : heldMessages) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
            m.function.isNull() ? nullptr : m.function.constData(),
            m.category.isNull() ? nullptr : m.category.constData());
        previousHandler(m.type, context, m.text);
    }
    heldMessages.clear();
    return application;
}

} // namespace twolink
