#include "app/Display.h"
#include "ui/Descriptions.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[])
{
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
