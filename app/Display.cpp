#include "Display.h"

#include "i18n/Translation.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRegularExpression>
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

// Why no window system could be reached, from what Qt said on the way: the X display that could
// not be opened (xcb names it, empty when DISPLAY is unset), or else the plugin that failed.
QString NoDisplayMessage()
{
    const QLatin1String xcb("could not connect to display");
    const QRegularExpression plugin(
        QStringLiteral("Could not (?:find|load) the Qt platform plugin \"([^\"]*)\""));
    QString failedPlugin;
    for (const THeldMessage& m : heldMessages) {
        if (m.text.startsWith(xcb)) {
            const QString display = m.text.mid(xcb.size()).trimmed();
            if (display.isEmpty())
                return translate("twolink::CommandLine",
                    "no display to open the window on (DISPLAY is not set); run it in a virtual one: "
                    "xvfb-run -a twolink");
            return translate("twolink::CommandLine",
                "cannot open display '%1'; without a display, run the window in a virtual one: "
                "xvfb-run -a twolink")
                .arg(display);
        }
        if (const QRegularExpressionMatch match = plugin.match(m.text);
            match.hasMatch() && failedPlugin.isEmpty())
            failedPlugin = match.captured(1);
    }
    return translate("twolink::CommandLine",
        "cannot open the window with the platform plugin '%1'; run it in a virtual display: "
        "xvfb-run -a twolink")
        .arg(failedPlugin);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // No window system could be reached: no display named, none running there, or no plugin for
    // the one asked for.
    if (type == QtFatalMsg && text.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        std::fputs(("twolink: " + NoDisplayMessage() + u'\n').toLocal8Bit().constData(), stderr);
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
