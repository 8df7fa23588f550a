// The panel's editor without a widget: rows from a table font, a caret geometry that knows
// nothing of letters (ten pixels a unit), edits and moves driven straight through the editor.
#include "panel/Clipboard.h"
#include "panel/TextEditor.h"
#include "support/TableMetrics.h"

#include <QtTest>
#include <cmath>

using namespace twolink;
using testing::TTableMetrics;

namespace {

// Ten pixels a unit from the row's start, whatever the unit: a pointer or a goal column can fall
// between the halves of a surrogate pair or before a mark.
struct TUnitGeometry final : TCaretGeometry
{
    const TRowModel* rows = nullptr;
    qreal XOf(TPosition p) const override { return qreal(p - rows->RowStart(rows->RowOf(p))) * 10; }
    TPosition AtX(TRowNumber row, qreal x) const override
    {
        const TRowSpan span = rows->Span(row);
        return span.Start()
            + std::clamp<std::int64_t>(std::llround(x / 10), 0, std::int64_t(span.end - span.start));
    }
    std::int64_t PageRows() const override { return 2; }
};

struct TEditorRig
{
    TTableMetrics metrics;
    TRowModel rows { metrics };
    TUnitGeometry geometry;
    TPanelClipboard clipboard { rows };
    bool editable = true;
    TTextEditor editor { rows, geometry, clipboard, [this] { return editable; } };

    TEditorRig()
    {
        rows.SetRowWidth(1000 * 64); // no line here wraps
        geometry.rows = &rows;
    }
    QString State() const
    {
        return QStringLiteral("%1 [%2, %3]")
            .arg(editor.Range(TPosition(), rows.End()))
            .arg(editor.Anchor().value)
            .arg(editor.Caret().value);
    }
};

} // namespace

class TestTextEditor : public QObject
{
    Q_OBJECT
private slots:
    void editsAndMoves_data();
    void editsAndMoves();
};

// Steps: caret P; select A C; down; up; delete (the letter after the caret); type TEXT;
// dclick P; sclick P (a shift-click); commit START LENGTH TEXT (an input method's, replacing
// around the caret); program A B TEXT (the program's replacement); set TEXT;
// move A B AT (a drag's move of [A, B) to AT); undo; lock and unlock (whether the editor may edit).
void TestTextEditor::editsAndMoves_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("state");
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    QTest::newRow("Down keeps the goal column across a short line")
        << "abcdefghij\nab\nabcdefghij" << QStringList { "caret 7", "down", "down" }
        << "abcdefghij\nab\nabcdefghij [21, 21]";
    QTest::newRow("a caret placed inside a surrogate pair goes before it")
        << "a" + emoji + "b" << QStringList { "caret 2" } << "a" + emoji + "b [1, 1]";
    QTest::newRow("a move down into a surrogate pair stops before it") << "abc\n" + emoji
            + emoji << QStringList { "caret 3", "down" } << "abc\n" + emoji + emoji + " [6, 6]";
    QTest::newRow("Up after a Delete that removed nothing takes the current column")
        << "abcdefgh\nab" << QStringList { "caret 6", "down", "delete", "up" } << "abcdefgh\nab [2, 2]";
    QTest::newRow("an input method's letter before a mark leaves the caret after both") << QString::fromUtf16(
        u"e\u0301") << QStringList { "caret 0", "commit 0 1 X" } << QString::fromUtf16(u"X\u0301 [2, 2]");
    QTest::newRow("the program's edit over the caret leaves it after the new text")
        << "hello world" << QStringList { "caret 8", "program 6 11 there" } << "hello there [11, 11]";
    QTest::newRow("the program's insertion before the caret moves it on")
        << "abc def" << QStringList { "caret 5", "program 0 0 xx" } << "xxabc def [7, 7]";
    QTest::newRow("a word selection follows the program's edit, a shift-click extends it by words")
        << "one two three" << QStringList { "dclick 5", "program 0 0 xx", "sclick 13" }
        << "xxone two three [6, 15]";
    QTest::newRow("a word selection ends with the program's new text")
        << "one two three" << QStringList { "dclick 5", "set alpha beta", "sclick 7" } << "alpha beta [0, 7]";
    QTest::newRow("a word selection typed over ends; a shift-click extends by letters")
        << "alpha beta gamma" << QStringList { "dclick 7", "type Q", "sclick 13" } << "alpha Q gamma [7, 13]";
    QTest::newRow("nothing changes while the editor may not edit")
        << "abc" << QStringList { "caret 3", "lock", "type X", "delete", "unlock", "type Y" }
        << "abcY [4, 4]";
    QTest::newRow("text moved on") << "alpha beta gamma" << QStringList { "move 6 10 16" }
                                   << "alpha  gammabeta [16, 16]";
    QTest::newRow("text moved back") << "alpha beta gamma" << QStringList { "move 11 16 0" }
                                     << "gammaalpha beta  [5, 5]";
    QTest::newRow("one undo puts moved text back")
        << "alpha beta gamma" << QStringList { "move 6 10 16", "undo" } << "alpha beta gamma [16, 16]";
    QTest::newRow("undo takes back what was typed")
        << "abc" << QStringList { "caret 3", "type de", "undo" } << "abc [3, 3]";
}

void TestTextEditor::editsAndMoves()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    QFETCH(QString, state);
    TEditorRig rig;
    TTextEditor& editor = rig.editor;
    editor.SetText(text);
    const auto at
        = [&](const QString& step, int i) { return TPosition(step.section(u' ', i, i).toLongLong()); };
    for (const QString& step : steps) {
        const QString verb = step.section(u' ', 0, 0);
        if (verb == u"caret") {
            editor.MoveCaret(at(step, 1), false);
        } else if (verb == u"select") {
            editor.Select(at(step, 1), at(step, 2));
        } else if (verb == u"down" || verb == u"up") {
            editor.Move(
                verb == u"down" ? TTextEditor::TMove::NextRow : TTextEditor::TMove::PreviousRow, false);
        } else if (verb == u"delete") {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QVERIFY(editor.KeyPress(&key));
        } else if (verb == u"type") {
            editor.InsertText(step.section(u' ', 1));
        } else if (verb == u"dclick" || verb == u"sclick") {
            const TPosition p = at(step, 1);
            editor.Press(p, rig.geometry.XOf(p), verb == u"dclick" ? 2 : 1, verb == u"sclick");
        } else if (verb == u"commit") {
            editor.InputMethod(step.section(u' ', 3), int(at(step, 1).value), int(at(step, 2).value), {}, 0);
        } else if (verb == u"move") {
            editor.MoveText(at(step, 1), at(step, 2), at(step, 3));
        } else if (verb == u"program") {
            editor.ProgramReplace(at(step, 1), at(step, 2), step.section(u' ', 3));
        } else if (verb == u"set") {
            editor.SetText(step.section(u' ', 1));
        } else if (verb == u"undo") {
            editor.Undo();
        } else if (verb == u"lock" || verb == u"unlock") {
            rig.editable = verb == u"unlock";
            continue;
        } else {
            QFAIL(qPrintable(QStringLiteral("no step ") + step));
        }
    }
    QCOMPARE(rig.State(), state);
}

QTEST_MAIN(TestTextEditor)
#include "tst_texteditor.moc"
