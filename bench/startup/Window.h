#pragma once

// What the start-up programs share: the main window's title, size and place, its face as any Qt
// program would ask fontconfig for it (the system's copy of the file the program carries), and
// the report the start-up benchmark waits for (app/FirstFrame.h), as the program itself has it.
#include "FirstFrame.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace twolink::bench {

inline QFont WindowFace()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleName(QStringLiteral("Condensed"));
    font.setPixelSize(11);
    return font;
}

template <class Window> int ShowWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    ReportFirstFrameWhenAsked();
    Window window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(927, 425);
    window.move(293, 397);
    window.show();
    return QApplication::exec();
}

} // namespace twolink::bench
