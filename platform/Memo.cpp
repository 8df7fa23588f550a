#include "platform/Memo.h"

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
    cursor.movePosition(QTextCursor::End);
    const bool lastLineOpen = !doc->lastBlock().text().isEmpty();
    cursor.beginEditBlock();
    if (lastLineOpen)
        cursor.insertBlock();
    // The trailing '\n' leaves the empty, uncounted row at the end, as every append does.
    cursor.insertText(lines);
    cursor.endEditBlock();
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

void TMemo::ClearLines()
{
    clear();
}

int TMemo::LineCount() const
{
    const QTextDocument* doc = document();
    const int blocks = doc->blockCount();
    return doc->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

QString TMemo::Line(int i) const
{
    if (i < 0 || i >= LineCount())
        return {};
    return document()->findBlockByNumber(i).text();
}

} // namespace twolink
