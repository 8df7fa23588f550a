// The main window built from Qt's own widgets, in the same face and places: what Qt itself asks of
// a window that shows these texts, frames and picture. The picture is drawn once with QPainter
// into an image of the drawing area's size.
#include "Window.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

namespace {

// Shows a window of stock Qt widgets placed by fixed pixel geometry. The window's constructor
// makes its children with the window as parent, so Qt deletes them with it and no pointer needs
// keeping. The picture child draws its scene on its first paint event and afterwards just copies
// the stored image.
class TQtPicture : public QWidget
{
public:
    explicit TQtPicture(QWidget* parent)
        : QWidget(parent)
        , image_(417, 393, QImage::Format_RGB32)
    {
        // Each paint covers the whole widget, so Qt need not erase it first; the widget must stay
        // no larger than the image.
        setAttribute(Qt::WA_OpaquePaintEvent);
        image_.fill(Qt::white);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Waiting for the first paint gives width() and height() the geometry set after the
        // constructor has run.
        if (!drawn_) {
            QPainter p(&image_);
            p.fillRect(image_.rect(), palette().window());
            p.setPen(QPen(Qt::black, 0, Qt::DotLine));
            p.drawLine(0, 200, width(), 200);
            p.drawLine(200, 0, 200, height());
            p.setBrush(Qt::NoBrush);
            for (const auto& [color, box] : { std::pair { Qt::red, QRect(100, 100, 200, 200) },
                     { Qt::blue, QRect(170, 170, 60, 60) }, { Qt::darkGreen, QRect(30, 30, 340, 340) } }) {
                // Also replaces the dotted pen of the axes with a solid one.
                p.setPen(QColor(color));
                p.drawEllipse(box);
            }
            drawn_ = true;
        }
        QPainter(this).drawImage(0, 0, image_);
    }

private:
    QImage image_;
    bool drawn_ = false;
};

class TQtWindow : public QWidget
{
public:
    TQtWindow()
    {
        // Must come before adjustSize, which measures the label in the face it inherits from here.
        setFont(twolink::bench::WindowFace());
        (new TQtPicture(this))->setGeometry(8, 0, 417, 393);
        auto* label = new QLabel(QStringLiteral("R2=>Rotation @2 => move R1 => Rotation @1"), this);
        label->move(72, 408);
        label->adjustSize();
        const std::pair<const char*, QRect> buttons[]
            = { { "Clear", { 8, 400, 49, 25 } }, { "Button2", { 328, 408, 97, 17 } },
                  { "Button3", { 440, 408, 89, 17 } }, { "Button4", { 536, 408, 97, 17 } } };
        for (const auto& [caption, geometry] : buttons)
            (new QPushButton(QString::fromLatin1(caption), this))->setGeometry(geometry);
        for (const QRect& geometry : { QRect(432, 0, 121, 393), QRect(560, 0, 121, 393),
                 QRect(688, 0, 113, 393), QRect(808, 0, 113, 393) })
            (new QPlainTextEdit(this))->setGeometry(geometry);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return twolink::bench::ShowWindow<TQtWindow>(argc, argv);
}
