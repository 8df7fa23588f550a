#include "platform/Memo.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace twolink {

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The log grows by hundreds of thousands of lines in a long drag; an undo history of the
    // program's own insertions would cost more memory than the text itself.
    document()->setUndoRedoEnabled(false);
    // The widest angle the program writes, 0. and 15 digits, needs nearly every pixel of the
    // narrowest panel.
    document()->setDocumentMargin(2);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
}

void TMemo::AddLine(const QString& text)
{
    AddLines(text + u'\n');
}

void TMemo::AddLines(const QString& lines)
{
    if (lines.isEmpty())
        return;
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    // Moved inside the edit block, the cursor does not lay out the blocks it leaves and reaches
    // to work out a column that nothing here needs.
    cursor.beginEditBlock();
    cursor.setPosition(doc->characterCount() - 1);
    // A last line with text in it is still open.
    if (doc->lastBlock().length() > 1)
        cursor.insertBlock();
    // The trailing '\n' leaves the empty, uncounted row at the end, as every append does.
    cursor.insertText(lines);
    cursor.endEditBlock();
    ScrollToEnd();
}

void TMemo::ScrollToEnd()
{
    QScrollBar* bar = verticalScrollBar();
    QWidget* view = viewport();
    if (!view->updatesEnabled()) {
        bar->setValue(bar->maximum());
        return;
    }
    // Scrolling the picture by the exact distance makes a visible panel lay out every block
    // between the old top row and the new one, up to two screens of them. It buys nothing here:
    // an insertion that adds lines has the whole panel repainted anyway.
    view->setUpdatesEnabled(false);
    bar->setValue(bar->maximum());
    // Enabling updates again repaints the whole panel.
    view->setUpdatesEnabled(true);
}

void TMemo::ClearLines()
{
    clear();
}

int TMemo::LineCount() const
{
    const QTextDocument* doc = document();
    const int blocks = doc->blockCount();
    // Length 1 is the separator alone: an empty row, not counted.
    return doc->lastBlock().length() > 1 ? blocks : blocks - 1;
}

QString TMemo::Line(int i) const
{
    if (i < 0 || i >= LineCount())
        return {};
    return document()->findBlockByNumber(i).text();
}

QString TMemo::Text() const
{
    QString text = toPlainText();
    // The empty row after a final line break is no line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

void TMemo::AddMenuActions(const QList<QAction*>& actions)
{
    menuActions_ += actions;
}

void TMemo::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    if (!menuActions_.isEmpty()) {
        menu->addSeparator();
        menu->addActions(menuActions_);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace twolink
