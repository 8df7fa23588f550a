#include "ui/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("twolink"));
    twolink::TForm1 form;
    twolink::Form1 = &form;
    form.show();
    const int status = QApplication::exec();
    twolink::Form1 = nullptr;
    return status;
}
