#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QString>

class QAction;

namespace twolink {

// A multi-line, user-editable text panel that the program treats as a list of lines.
//
// Lines are the panel's paragraphs; a single empty paragraph at the end is not counted, so a
// panel whose text ends in a line break holds as many lines as it has line breaks. Every text
// the program writes fits one row of its panel, so the lines are also the rows shown.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    // Appends text as a new last line: the text and a line break.
    void AddLine(const QString& text);
    // Appends several lines at once; `lines` holds each line followed by '\n'. One insertion,
    // however many lines, so a long log stays cheap to extend.
    void AddLines(const QString& lines);
    void ClearLines();
    int LineCount() const;
    // Line i, counted from 0; empty for an index outside [0, LineCount()).
    QString Line(int i) const;
    // The whole text: the lines joined by '\n', with no line break after the last.
    QString Text() const;

    // Appends actions, after a separator, to the panel's standard context menu. The panel does not
    // own them.
    void AddMenuActions(const QList<QAction*>& actions);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ScrollToEnd();

    QList<QAction*> menuActions_;
};

} // namespace twolink
