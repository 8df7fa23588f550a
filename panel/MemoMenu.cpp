// The panel's context menu, and dragging and dropping text.
#include "panel/Memo.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace twolink {

void TMemo::AddMenuActions(const QList<QAction*>& actions)
{
    // menuActions_ outlives these calls and is read back in CreateContextMenu through QPointer, so
    // an action deleted in the meantime is skipped there.
    for (QAction* action : actions)
        menuActions_.append(action);
}

QMenu* TMemo::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        // The shortcut is text after a tab, which QMenu shows in its shortcut column. The action
        // itself gets no key sequence, so the keys are still handled by the panel. Delete passes
        // UnknownKey, which yields an empty string and a plain label.
        QAction* action = menu->addAction(shortcut.isEmpty() ? text : text + u'\t' + shortcut);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    const bool editable = editor_.Editable();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    add(tr("&Undo"), QKeySequence::Undo, editable && CanUndo(), [this] { Undo(); });
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, editable && HasSelection(), [this] { Cut(); });
    add(tr("&Copy"), QKeySequence::Copy, HasSelection(), [this] { Copy(); });
    add(tr("&Paste"), QKeySequence::Paste, editable && clipboard && clipboard->hasText(),
        [this] { Paste(); });
    add(tr("Delete"), QKeySequence::UnknownKey, editable && HasSelection(), [this] { DeleteSelection(); });
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, TextLength() > 0, [this] { SelectAll(); });
    // The separator waits for the first action that is still alive, so a list of deleted actions
    // leaves no stray line at the menu's end.
    bool separated = false;
    for (const QPointer<QAction>& action : menuActions_) {
        if (!action)
            continue;
        if (!separated)
            menu->addSeparator();
        separated = true;
        menu->addAction(action);
    }
    return menu;
}

void TMemo::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = CreateContextMenu();
    // popup returns at once, so the menu can't be deleted here. Closing it frees it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
    e->accept();
}

void TMemo::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasText() && editor_.Editable())
        e->acceptProposedAction();
    else
        e->ignore();
}

void TMemo::dragMoveEvent(QDragMoveEvent* e)
{
    if (!e->mimeData()->hasText() || !editor_.Editable()) {
        e->ignore();
        return;
    }
    // dropPosition_ marks where the text would land while the drag hovers; -1 means there is no
    // such mark.
    dropPosition_ = PositionAt(e->position().toPoint());
    EnsureVisible(dropPosition_, dropPosition_);
    update();
    e->acceptProposedAction();
}

void TMemo::dragLeaveEvent(QDragLeaveEvent* e)
{
    dropPosition_ = -1;
    update();
    e->accept();
}

void TMemo::dropEvent(QDropEvent* e)
{
    // The mark goes first, whichever way the drop ends.
    dropPosition_ = -1;
    if (!e->mimeData()->hasText() || !editor_.Editable()) {
        e->ignore();
        update();
        return;
    }
    const TPosition at(PositionAt(e->position().toPoint()));
    // A copy within the panel doesn't enter here; it is inserted below like text from elsewhere.
    if (e->source() == this && dragged_ && e->dropAction() == Qt::MoveAction) {
        // The panel's own selection moved within it; dropped onto itself, it stays, the caret
        // after it.
        const auto [from, to] = *dragged_;
        // StartDrag is still waiting in exec. Emptying dragged_ tells it that the move is done, or
        // it would remove the old range a second time.
        dragged_.reset();
        // With 10 to 15 dragged, a drop at 12 or 15 just puts the caret at 15.
        if (at < from || at > to)
            editor_.MoveText(from, to, at);
        else
            editor_.MoveCaret(to, false);
        e->acceptProposedAction();
        return;
    }
    editor_.MoveCaret(at, false);
    editor_.InsertText(e->mimeData()->text());
    e->acceptProposedAction();
}

void TMemo::StartDrag()
{
    auto* data = new QMimeData;
    data->setText(editor_.SelectedText());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Recorded before exec, because dropEvent can run inside it and reads this range.
    dragged_ = { editor_.SelectionStart(), editor_.SelectionEnd() };
    // Text that can't be edited is offered as a copy only, so the removal below isn't reached for
    // it.
    const Qt::DropActions actions = editor_.Editable() ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction;
    const Qt::DropAction action = drag->exec(actions, Qt::MoveAction);
    // Moved elsewhere, the text leaves the panel; not if the text changed meanwhile.
    if (action == Qt::MoveAction && dragged_)
        editor_.Replace(dragged_->first, dragged_->second, {});
    dragged_.reset();
}

} // namespace twolink
