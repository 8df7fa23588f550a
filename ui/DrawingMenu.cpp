#include "ui/DrawingMenu.h"

#include "ui/FileActions.h"
#include "ui/Help.h"
#include "ui/Unit1.h"

#include <QGuiApplication>
#include <QMenu>

namespace twolink {

QMenu* CreateDrawingMenu(TForm1& form)
{
    auto* menu = new QMenu(form.PaintBox1);
    menu->addAction(FileActions(form).SavePictureAction());
    menu->addSeparator();
    const THelp& help = Help(form);
    menu->addActions({ help.HelpAction(), help.AboutAction(), help.AboutQtAction() });
    return menu;
}

void InstallDrawingMenu(TForm1& form)
{
    TPaintBox* box = form.PaintBox1;
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(box, &QWidget::customContextMenuRequested, box, [&form, box](const QPoint& at) {
        if (QGuiApplication::mouseButtons() & ~Qt::MouseButtons(Qt::RightButton))
            return;
        QMenu* menu = CreateDrawingMenu(form);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(box->mapToGlobal(at));
    });
}

} // namespace twolink
