/*
 * Builds the drawing area's context menu from actions that the file and help objects own, so an
 * entry here does the same as its shortcut or its twin in a panel's menu. A new menu is made for
 * each request.
 */
#include "ui/DrawingMenu.h"

#include "surface/PaintBox.h"
#include "ui/FileActions.h"
#include "ui/Help.h"

#include <QGuiApplication>
#include <QMenu>

namespace twolink {

QMenu* CreateDrawingMenu(TPaintBox& box, const TFileActions& files, const THelp& help)
{
    auto* menu = new QMenu(&box);
    menu->addAction(files.SavePictureAction());
    menu->addSeparator();
    menu->addActions({ help.HelpAction(), help.AboutAction(), help.AboutQtAction() });
    return menu;
}

void InstallDrawingMenu(TPaintBox& box, const TFileActions& files, const THelp& help)
{
    // With this policy Qt emits customContextMenuRequested instead of handling the request itself.
    // The handler keeps references, so files and help must live as long as box can send it.
    box.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        &box, &QWidget::customContextMenuRequested, &box, [&box, &files, &help](const QPoint& at) {
            // No menu opens while a button other than the right one is held, for instance during a
            // left-button drag.
            if (QGuiApplication::mouseButtons() & ~Qt::MouseButtons(Qt::RightButton))
                return;
            QMenu* menu = CreateDrawingMenu(box, files, help);
            // popup returns at once, so the menu frees itself on closing; the shared actions are
            // not its children and survive.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(box.mapToGlobal(at));
        });
}

} // namespace twolink
