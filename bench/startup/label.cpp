// The least a window with text asks of Qt: one label and one button in the main window's face.
#include "Window.h"

#include <QLabel>
#include <QPushButton>

namespace {

class TLabelWindow : public QWidget
{
public:
    TLabelWindow()
    {
        setFont(twolink::bench::WindowFace());
        auto* label = new QLabel(QStringLiteral("R2=>Rotation @2 => move R1 => Rotation @1"), this);
        label->move(72, 408);
        label->adjustSize();
        (new QPushButton(QStringLiteral("Clear"), this))->setGeometry(8, 400, 49, 25);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return twolink::bench::ShowWindow<TLabelWindow>(argc, argv);
}
