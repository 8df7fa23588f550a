// The text panel as a widget: rows, editing, the clipboard, bad input, painting and the
// accessible text it offers, offscreen.
#include "fonts/WindowFont.h"
#include "panel/Memo.h"
#include "pause/Pause.h"
#include "support/Panel.h"
#include "support/Window.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTextLayout>
#include <QtTest>

using namespace twolink;
using testing::PanelInvariants;
using testing::PanelLines;

namespace {

// Each line ends in a break, so an empty row follows the last one: Numbered(0, 1000) gives the
// 1001 rows that scrolling() expects.
QString Numbered(int from, int count)
{
    QString text;
    for (int i = from; i < from + count; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

// A panel as wide and high as the point log, in the window's font.
struct TPanel
{
    TMemo memo;
    // Tests about editing pass a width of 400 instead, so that their short lines stay on one row
    // each and a row is the same as a line.
    TPanel(int width = 113, int height = 393)
    {
        memo.setFont(WindowFont());
        memo.resize(width, height);
    }
    // Where the panel's text may go: the frame and the margin on either side taken off.
    qreal Room() const { return memo.contentsRect().width() - 4; }
    // grab() is not a const member of QWidget, hence the cast. It renders the widget whether or
    // not it is on screen, so most tests never show their panel.
    QImage Shown() const { return const_cast<TMemo&>(memo).grab().toImage(); }
    // Whether row r, in view, has ink on it: a pixel darker than mid-grey in its band.
    bool Inked(const QImage& image, qint64 row) const
    {
        // The row's band comes from the rectangle of its first character. A null rectangle means
        // the row is out of view, which counts as no ink rather than as an error.
        const QRect cell = memo.CharacterRect(memo.RowStart(row));
        if (cell.isNull())
            return false;
        // The columns leave out two pixels at either side, the same four that Room() takes off, so
        // the frame and margins are never taken for ink.
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = memo.contentsRect().left() + 2; x < memo.contentsRect().right() - 1; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }
};

// A panel holding only the given lines, scrolled to the top: what a panel showing those rows
// must look like.
QImage LooksLike(const QStringList& rows, int width = 113, int height = 393)
{
    // Each row is set as a line of its own, so the picture is a fair model only when none of the
    // given rows wraps again at this width.
    TPanel panel(width, height);
    panel.memo.SetText(rows.join(u'\n'));
    return panel.Shown();
}

// A step that starts with "type:" is typed character by character, the five characters of the
// prefix skipped. Any other step is read as a key sequence in Qt's portable spelling, such as
// "Shift+Ctrl+End".
void Send(QWidget* widget, const QStringList& script)
{
    for (const QString& step : script) {
        if (step.startsWith(u"type:"))
            QTest::keyClicks(widget, step.mid(5));
        else
            QTest::keySequence(widget, QKeySequence::fromString(step));
    }
}

// Null when the panel has no accessible interface, so a caller must check the result before using
// it.
QAccessibleTextInterface* TextOf(TMemo& memo)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&memo);
    return iface ? iface->textInterface() : nullptr;
}

} // namespace

// Each slot ending in _data fills the table for the slot it is named after. Panels are made anew
// in each test, but the clipboard belongs to the whole process, so a test that pastes must first
// put its own text there.
class TestMemo : public QObject
{
    Q_OBJECT
private slots:
    void rowsFitAndJoin_data();
    void rowsFitAndJoin();
    void typedLongLineCountsAsItsRows();
    void rowsFollowWidthAndFont();
    void rowsFollowTheRoom_data();
    void rowsFollowTheRoom();
    void editingKeys_data();
    void editingKeys();
    void tabLeavesOrTypes();
    void undoIsOneLevelOfTheUsersEdits();
    void clipboardRoundTrip();
    void copyKeepsWhatWasCopied_data();
    void copyKeepsWhatWasCopied();
    void badPastes_data();
    void badPastes();
    void hugePasteLosesNothing();
    void longLineWrapsIntoManyRows();
    void selectAllCopiesALongLog();
    void contextMenu();
    void inputMethod();
    void mouseSelection();
    void scrolling();
    void paintsTheRowsInView();
    void colours();
    void accessibleText();
    void accessibleEdits();
    void endOfAWrappedRow();
    void editsWaitForTheCommand();
};

// Every line here has to be too long for one row at the default width, since the test insists on
// more than one row. Between them they cover breaks inside words, at spaces, and next to
// characters that take several units.
void TestMemo::rowsFitAndJoin_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("60 digits") << QString(60, u'7');
    QTest::newRow("prose") << "the quick brown fox jumps over the lazy dog and keeps on running far away";
    QTest::newRow("a word too long amid short ones") << "ab " + QString(50, u'w') + " cd ef";
    QTest::newRow("runs of spaces") << "a          b          c          d          e          f";
    QTest::newRow("combining marks") << QString::fromUtf16(u"e\u0301").repeated(40);
    QTest::newRow("emoji, two units each") << QString::fromUtf16(u"\U0001F600").repeated(30);
    QTest::newRow("CJK") << QString::fromUtf16(u"\u4e2d\u6587\u5b57").repeated(15);
    // The length is passed because the text holds a NUL, at which fromUtf16 would otherwise stop:
    // a, tab, b, NUL, c and 0x01 make six units.
    QTest::newRow("controls and NUL") << QString::fromUtf16(u"a\tb\0c\x01", 6).repeated(10);
}

// However a line breaks, its rows put together give it back, each row fits the panel (its
// trailing spaces aside), and no row ends where more of the line would still have fitted.
void TestMemo::rowsFitAndJoin()
{
    QFETCH(QString, line);
    TPanel panel;
    panel.memo.AddLine(line);
    const QStringList rows = PanelLines(panel.memo);
    QVERIFY(rows.size() > 1);
    // Joined with nothing between them, the rows must give the line back unit for unit, so spaces
    // at a break have to stay on one of the two rows.
    QCOMPARE(rows.join(QString()), line);
    QCOMPARE(panel.memo.Text(), line);
    // A row as drawn: control characters as their symbols, tabs to stops 80 pixels apart.
    const auto width = [&](QString s) {
        // Adding 0x2400 gives the visible symbol of a control character: 0x01 becomes U+2401. Tabs
        // are left as they are because their width depends on the tab stops.
        for (QChar& c : s)
            if (c.unicode() < 0x20 && c != u'\t')
                c = QChar(0x2400 + c.unicode());
        QTextLayout layout(s, panel.memo.font());
        QTextOption option;
        option.setTabStopDistance(80);
        layout.setTextOption(option);
        // No width is set on the line, so the whole string goes into it and the natural width is
        // that of the unbroken row.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        return layout.lineAt(0).naturalTextWidth();
    };
    for (int i = 0; i < rows.size(); ++i) {
        const QString row = rows[i];
        qsizetype end = row.size();
        // Spaces hanging past the edge do not count against the row. Stopping at one character
        // keeps a row made of spaces alone from being measured as empty.
        while (end > 1 && row[end - 1].isSpace())
            --end;
        // The half pixel allows for rounding, as the widths are fractional.
        QVERIFY2(width(row.left(end)) <= panel.Room() + 0.5, qPrintable(row));
        // A row that starts with a combining mark or a low surrogate would mean that the break had
        // split a character in two.
        QVERIFY2(!row.isEmpty() && !row[0].isMark() && !row[0].isLowSurrogate(), qPrintable(row));
        // The last row has nothing after it to pull up, and a row ending in a space was broken
        // between words, so neither is tested for being full.
        if (i + 1 < rows.size() && !row.back().isSpace()) {
            // Broken inside a word: only when the next character did not fit.
            const QString longer = row + rows[i + 1].left(rows[i + 1][0].isHighSurrogate() ? 2 : 1);
            // The row plus the next whole character, two units for a surrogate pair, must be too
            // wide. A row with a space in it is let through whatever its width.
            QVERIFY2(width(longer) > panel.Room() - 0.5 || longer.contains(u' '), qPrintable(row));
        }
    }
}

// Typed into Memo1 as a new user would: the caption counts the rows the line shows in.
void TestMemo::typedLongLineCountsAsItsRows()
{
    testing::TWindow window;
    TForm1& form = window.form;
    form.Memo1->setFocus();
    QTest::keyClicks(form.Memo1, QString(60, u'1'));
    const qreal digit = QFontMetricsF(form.Memo1->font()).horizontalAdvance(u'1');
    // The 4 is the margin that Room() takes off. Digits are taken to be equally wide, so one
    // advance gives the number that fit in a row.
    const int perRow = int((form.Memo1->contentsRect().width() - 4) / digit);
    // Division rounded up. At 16 digits to a row, (60 + 15) / 16 gives 4 rows, and the last one
    // holds 60 - 16 * 3 = 12 digits.
    const int rows = (60 + perRow - 1) / perRow;
    QVERIFY(rows > 1);
    QCOMPARE(form.Memo1->LineCount(), rows);
    QCOMPARE(form.Memo1->Line(rows - 1), QString(60 - perRow * (rows - 1), u'1'));
    form.Button2->click();
    // The first part of the caption is compared with the count as it stands after the click, not
    // with rows, because the check below allows for rows that the click itself adds.
    QCOMPARE(
        form.windowTitle().section(QStringLiteral("--"), 0, 0), QString::number(form.Memo1->LineCount()));
    QVERIFY(form.Memo1->LineCount() >= rows);
}

// Narrowing the panel and then doubling the font must each give more rows, while the text stays as
// it was: wrapping may move breaks between rows but must not touch the lines.
void TestMemo::rowsFollowWidthAndFont()
{
    TPanel panel(400);
    const QString line = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa");
    // Both lines end in a break, yet Text() is expected without the last one. The other tests
    // count on this too when they compare Text() after AddLines().
    panel.memo.AddLines(line + u'\n' + line + u'\n');
    const int wide = panel.memo.LineCount();
    panel.memo.resize(113, 393);
    const int narrow = panel.memo.LineCount();
    QVERIFY2(narrow > wide, qPrintable(QStringLiteral("%1 rows, then %2").arg(wide).arg(narrow)));
    QFont bigger = panel.memo.font();
    bigger.setPixelSize(bigger.pixelSize() * 2);
    panel.memo.setFont(bigger);
    QVERIFY(panel.memo.LineCount() > narrow);
    QCOMPARE(panel.memo.Text(), line + u'\n' + line);
}

// A hidden widget gets its resize event only when it is shown, so the rows of hidden and shown
// panels are tested apart: they must be right in both cases.
void TestMemo::rowsFollowTheRoom_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("shown");
    QTest::newRow("resized while hidden") << "resize" << false;
    QTest::newRow("resized while shown") << "resize" << true;
    QTest::newRow("wider margins") << "margins" << false;
    QTest::newRow("a thicker frame, shown") << "frame" << true;
}

// A panel whose room changes, however it changes, wraps into the rows of a panel made with that
// room.
void TestMemo::rowsFollowTheRoom()
{
    QFETCH(QString, change);
    QFETCH(bool, shown);
    // Three lines of Latin words, then one long line of Arabic with no break after it, so that the
    // caret placed at the end of the text below stands in right-to-left text.
    const QString text
        = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa\n").repeated(3)
        + QString::fromUtf16(u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 ")
              .repeated(8);
    TPanel panel(300);
    panel.memo.SetText(text);
    if (shown) {
        panel.memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel.memo));
    }
    const QStringList before = PanelLines(panel.memo);
    if (change == u"resize") {
        panel.memo.resize(170, 393);
    } else if (change == u"margins") {
        // The two side margins take 130 pixels off the room while the widget keeps its width of
        // 300.
        panel.memo.setContentsMargins(40, 0, 90, 0);
    } else {
        panel.memo.setFrameStyle(QFrame::Box | QFrame::Plain);
        // A plain box 60 pixels thick takes 120 off the width, again without resizing the widget.
        panel.memo.setLineWidth(60);
    }
    const QStringList after = PanelLines(panel.memo);
    TPanel fresh;
    // The fresh panel gets the same room with its usual frame: its own width less its own
    // contents, plus the other's contents. If it were 113 wide with 111 inside and the other had
    // 168, it would become 113 - 111 + 168 = 170 wide.
    fresh.memo.resize(
        fresh.memo.width() - fresh.memo.contentsRect().width() + panel.memo.contentsRect().width(), 393);
    fresh.memo.SetText(text);
    // Without this the test could pass on a change too small to move any break.
    QVERIFY2(after != before, qPrintable(after.join(u'|')));
    QCOMPARE(after, PanelLines(fresh.memo));
    QCOMPARE(PanelInvariants(panel.memo), QString());
    // Where the caret is drawn follows the new room too.
    const qint64 end = panel.memo.TextLength();
    panel.memo.SetCaretPosition(end);
    fresh.memo.SetCaretPosition(end);
    // The two panels may have different frames and margins, so each caret rectangle is first moved
    // to be relative to its own contents before they are compared.
    QCOMPARE(panel.memo.inputMethodQuery(Qt::ImCursorRectangle)
                 .toRect()
                 .translated(-panel.memo.contentsRect().topLeft()),
        fresh.memo.inputMethodQuery(Qt::ImCursorRectangle)
            .toRect()
            .translated(-fresh.memo.contentsRect().topLeft()));
}

// Positions count UTF-16 units from the start of the text, and a line break takes one: in "ab\ncd"
// position 3 is just before c. Many scripts end by typing a mark, which shows in the text where
// the caret had got to.
void TestMemo::editingKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<int>("anchorAfter");
    QTest::newRow("typing at the caret") << "ac" << 1 << QStringList { "type:b" } << "abc" << 2 << 2;
    QTest::newRow("Backspace joins lines")
        << "ab\ncd" << 3 << QStringList { "Backspace" } << "abcd" << 2 << 2;
    QTest::newRow("Delete at a line end") << "ab\ncd" << 2 << QStringList { "Del" } << "abcd" << 2 << 2;
    QTest::newRow("Return splits a line") << "abcd" << 2 << QStringList { "Return" } << "ab\ncd" << 3 << 3;
    QTest::newRow("Home") << "abc\ndef" << 6 << QStringList { "Home", "type:x" } << "abc\nxdef" << 5 << 5;
    QTest::newRow("End") << "abc\ndef" << 1 << QStringList { "End", "type:x" } << "abcx\ndef" << 4 << 4;
    // The second jump stops in front of the comma. The caret goes from 0 to 4 to 7, and the typed
    // bar moves it on to 8.
    QTest::newRow("Ctrl+Right by words")
        << "one two, three" << 0 << QStringList { "Ctrl+Right", "Ctrl+Right", "type:|" } << "one two|, three"
        << 8 << 8;
    QTest::newRow("Ctrl+Left by words")
        << "one two three" << 13 << QStringList { "Ctrl+Left", "type:|" } << "one two |three" << 9 << 9;
    QTest::newRow("Ctrl+Backspace") << "one two" << 7 << QStringList { "Ctrl+Backspace" } << "one " << 4 << 4;
    // The space after the word goes with it, whereas Ctrl+Backspace above leaves the space in
    // front of the word it deletes.
    QTest::newRow("Ctrl+Del") << "one two" << 0 << QStringList { "Ctrl+Del" } << "two" << 0 << 0;
    // The middle row has only two characters, so the caret passes through its end, yet the column
    // 4 it started from is remembered. The third row starts at 10, so the caret lands at 14 and
    // the bar takes it to 15.
    QTest::newRow("Down and Down keep the column")
        << "abcdef\nab\nabcdef" << 4 << QStringList { "Down", "Down", "type:|" } << "abcdef\nab\nabcd|ef"
        << 15 << 15;
    QTest::newRow("Up on the first row stays")
        << "abc\nde" << 2 << QStringList { "Up", "type:|" } << "ab|c\nde" << 3 << 3;
    // Shift+Left selects the c. With no row below, Down must leave the selection alone, so the bar
    // replaces the c rather than going in beside it.
    QTest::newRow("Down on the last row keeps the selection")
        << "ab\ncde" << 4 << QStringList { "Shift+Left", "Down", "type:|" } << "ab\n|de" << 4 << 4;
    QTest::newRow("Shift+Right selects, typing replaces")
        << "abcd" << 1 << QStringList { "Shift+Right", "Shift+Right", "type:X" } << "aXd" << 2 << 2;
    // Only the caret moves: the anchor stays at 3, where the selection began, while the caret goes
    // back to 1.
    QTest::newRow("Shift+Left keeps a selection")
        << "abcd" << 3 << QStringList { "Shift+Left", "Shift+Left" } << "abcd" << 1 << 3;
    // The caret is already at 1, the start of the selection. Left only drops the selection and
    // does not step on to 0, so the bar goes in after the a.
    QTest::newRow("Left collapses a selection to its start")
        << "abcd" << 3 << QStringList { "Shift+Left", "Shift+Left", "Left", "type:|" } << "a|bcd" << 2 << 2;
    QTest::newRow("Ctrl+A, Delete") << "a\nb\nc" << 2 << QStringList { "Ctrl+A", "Del" } << "" << 0 << 0;
    QTest::newRow("Ctrl+End, Ctrl+Home")
        << "ab\ncd" << 1 << QStringList { "Ctrl+End", "type:!", "Ctrl+Home", "type:^" } << "^ab\ncd!" << 1
        << 1;
    QTest::newRow("Shift+Ctrl+End selects to the end")
        << "ab\ncd" << 1 << QStringList { "Shift+Ctrl+End", "Backspace" } << "a" << 1 << 1;
    // The emoji is two units, so the caret starts at 3, and one Backspace has to bring it back to
    // 1. Stopping at 2 would leave half a pair.
    QTest::newRow("Backspace takes a surrogate pair whole")
        << QString::fromUtf16(u"a\U0001F600") << 3 << QStringList { "Backspace" } << "a" << 1 << 1;
    // The letter and its accent are two units but one step, so the caret goes from 0 to 2 and the
    // bar leaves it at 3.
    QTest::newRow("Right steps over a combining mark")
        << QString::fromUtf16(u"e\u0301x") << 0 << QStringList { "Right", "type:|" }
        << QString::fromUtf16(u"e\u0301|x") << 3 << 3;
}

void TestMemo::editingKeys()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QStringList, script);
    QFETCH(QString, result);
    QFETCH(int, caretAfter);
    QFETCH(int, anchorAfter);
    TPanel panel(400);
    panel.memo.SetText(text);
    panel.memo.SetCaretPosition(caret);
    // The steps are sent one at a time, with the panel's invariants checked after each, so a
    // failure names the key that broke them and not just the script.
    for (const QString& step : script) {
        Send(&panel.memo, { step });
        QVERIFY2(PanelInvariants(panel.memo).isEmpty(),
            qPrintable(step + QStringLiteral(": ") + PanelInvariants(panel.memo)));
    }
    QCOMPARE(panel.memo.Text(), result);
    QCOMPARE(panel.memo.CaretPosition(), caretAfter);
    QCOMPARE(panel.memo.AnchorPosition(), anchorAfter);
}

void TestMemo::tabLeavesOrTypes()
{
    QWidget window;
    auto* memo = new TMemo(&window);
    auto* next = new TMemo(&window);
    next->move(0, 200);
    window.show();
    // Keyboard focus is only given inside an active window, so the focus checks below mean nothing
    // until this has succeeded.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    memo->setFocus();
    // By default Tab is text: it goes into the panel and the focus stays. After
    // setTabChangesFocus(true) the same key moves to the next widget and types nothing more.
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(memo->Text(), QStringLiteral("\t"));
    QCOMPARE(QApplication::focusWidget(), memo);
    memo->setTabChangesFocus(true);
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    QCOMPARE(memo->Text(), QStringLiteral("\t"));
}

// Typing is one step however many keys it took; the program's appends are not in the history,
// and a second undo restores what the first took back.
void TestMemo::undoIsOneLevelOfTheUsersEdits()
{
    TPanel panel(400);
    panel.memo.AddLine(QStringLiteral("1,1"));
    panel.memo.SetCaretPosition(0);
    QVERIFY(!panel.memo.CanUndo());
    QTest::keyClicks(&panel.memo, QStringLiteral("abc"));
    // The program appends between the user's typing and the undo. The undo must take out just the
    // abc at the start and leave this later line in place.
    panel.memo.AddLine(QStringLiteral("2,2"));
    QCOMPARE(panel.memo.Text(), QStringLiteral("abc1,1\n2,2"));
    QTest::keySequence(&panel.memo, QKeySequence::Undo);
    QCOMPARE(panel.memo.Text(), QStringLiteral("1,1\n2,2"));
    QTest::keySequence(&panel.memo, QKeySequence::Undo);
    QCOMPARE(panel.memo.Text(), QStringLiteral("abc1,1\n2,2"));
    // Only the last edit can be taken back.
    QTest::keyClick(&panel.memo, Qt::Key_Backspace);
    // Two Backspaces make a single step as well: one undo brings b and c back together, and the
    // next takes both away again. The typing of abc is by now beyond reach.
    QTest::keyClick(&panel.memo, Qt::Key_Backspace);
    QTest::keySequence(&panel.memo, QKeySequence::Undo);
    QCOMPARE(panel.memo.Text(), QStringLiteral("abc1,1\n2,2"));
    QTest::keySequence(&panel.memo, QKeySequence::Undo);
    QCOMPARE(panel.memo.Text(), QStringLiteral("a1,1\n2,2"));
    // Clearing by the program drops the history, so the undo that follows must find nothing to do
    // and leave the panel empty.
    panel.memo.ClearLines();
    QVERIFY(!panel.memo.CanUndo());
    QTest::keySequence(&panel.memo, QKeySequence::Undo);
    QCOMPARE(panel.memo.Text(), QString());
}

void TestMemo::clipboardRoundTrip()
{
    TPanel panel(400);
    panel.memo.SetText(QStringLiteral("one\ntwo\nthree"));
    // The range is half open and crosses a break: units 2 to 5 are e, the break, t and w. Cutting
    // them joins what is left into "ono".
    panel.memo.Select(2, 6);
    QTest::keySequence(&panel.memo, QKeySequence::Cut);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("e\ntw"));
    QCOMPARE(panel.memo.Text(), QStringLiteral("ono\nthree"));
    QTest::keySequence(&panel.memo, QKeySequence::MoveToEndOfDocument);
    // The pasted text has a break in the middle, so its first part extends the last line to
    // "threee" and the rest starts a new line.
    QTest::keySequence(&panel.memo, QKeySequence::Paste);
    QCOMPARE(panel.memo.Text(), QStringLiteral("ono\nthreee\ntw"));
    QCOMPARE(PanelLines(panel.memo), (QStringList { "ono", "threee", "tw" }));
    panel.memo.Select(0, 3);
    QTest::keySequence(&panel.memo, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ono"));
}

void TestMemo::copyKeepsWhatWasCopied_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("lines appended after it") << "append";
    QTest::newRow("a point inside it edited") << "edit inside";
    QTest::newRow("an edit before it") << "edit before";
    QTest::newRow("cut") << "cut";
    QTest::newRow("cleared") << "clear";
    QTest::newRow("replaced by other lines") << "set lines";
    QTest::newRow("the panel destroyed") << "destroy";
}

// The copy is served from the panel's text when a client asks for it, yet it is what was copied,
// whatever happens to the panel afterwards.
void TestMemo::copyKeepsWhatWasCopied()
{
    QFETCH(QString, change);
    // Held by pointer so that one of the cases can destroy the panel while the copy is still on
    // the clipboard.
    auto panel = std::make_unique<TPanel>(400);
    TMemo& memo = panel->memo;
    memo.AddLines(QStringLiteral("10,20\n-3,4\n5,6\n7,8\n"));
    // Starts inside the first line and ends just before the break at 14, so the copy has a partial
    // line, a whole line and a line without its break.
    memo.Select(3, 14);
    QTest::keySequence(&memo, QKeySequence::Copy);
    const QString copied = QStringLiteral("20\n-3,4\n5,6");
    if (change == u"append") {
        memo.AddLines(QStringLiteral("9,9\n"));
    } else if (change == u"edit inside") {
        // Unit 7 is the 3 of "-3,4", which lies inside the copied range. The edit also leaves a
        // line that no longer reads as a point.
        memo.ReplaceRange(7, 8, QStringLiteral("+"));
    } else if (change == u"edit before") {
        // One unit is replaced by three, so everything copied moves on by two in the panel. A copy
        // that merely remembered its positions would now give other text.
        memo.ReplaceRange(0, 1, QStringLiteral("x\ny"));
    } else if (change == u"cut") {
        // Cutting puts a new text on the clipboard in place of the earlier copy, so this case
        // checks that new text and returns before the common checks. The range reaches 15 to
        // include the third line's break.
        memo.Select(0, 15);
        QTest::keySequence(&memo, QKeySequence::Cut);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("10,20\n-3,4\n5,6\n"));
        return;
    } else if (change == u"clear") {
        memo.ClearLines();
    } else if (change == u"set lines") {
        TLineStore other;
        other.AppendPointLine(1, 1);
        memo.SetLines(std::move(other));
        QCOMPARE(memo.Text(), QStringLiteral("1,1"));
    } else if (change == u"destroy") {
        // The reference to the memo dangles from here on; the checks below use only the clipboard.
        panel.reset();
    }
    // Read both as a string and as the UTF-8 bytes of the plain text format, since clients may ask
    // for either.
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")), copied.toUtf8());
}

void TestMemo::badPastes_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("pasted");
    // Both lengths are given because of the NUL: the eleven units include it, 0x01, an escape
    // character and 0x7F.
    QTest::newRow("NUL and control characters")
        << QByteArray("text/plain") << QByteArray("a\0b\x01\x1b[31mc\x7f", 11)
        << QString::fromUtf16(u"a\0b\x01\x1b[31mc\x7f", 11);
    // The expected text is whatever QString makes of the same bytes, so the test does not fix how
    // many replacement characters stand for a bad sequence.
    QTest::newRow("invalid UTF-8") << QByteArray("text/plain") << QByteArray("\xff\xfe ok \xc3(")
                                   << QString::fromUtf8("\xff\xfe ok \xc3(");
    // CR LF counts as one break and not two, and a CR alone is a break as well.
    QTest::newRow("CR LF and a lone CR") << QByteArray("text/plain") << QByteArray("a\r\nb\rc") << "a\nb\nc";
    QTest::newRow("paragraph separators")
        << QByteArray("text/plain") << QString::fromUtf16(u"a\u2029b\u2028c").toUtf8() << "a\nb\nc";
}

// Whatever the clipboard holds goes in whole, as the clipboard decodes it, and nothing else in
// the panel is lost.
void TestMemo::badPastes()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, data);
    QFETCH(QString, pasted);
    TPanel panel;
    panel.memo.AddLines(QStringLiteral("100,100\n101,100\n"));
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(format), data);
    // The clipboard takes ownership of the data, which is why it is never deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    // Position 4 is right after the first "100,", so the paste splits a line that was a point.
    // Text lost on either side of the caret would show in the comparison.
    panel.memo.SetCaretPosition(4);
    QTest::keySequence(&panel.memo, QKeySequence::Paste);
    QCOMPARE(panel.memo.Text(), QStringLiteral("100,") + pasted + QStringLiteral("100\n101,100"));
    QCOMPARE(PanelInvariants(panel.memo), QString());
    // Shown as the same rows typed into a panel of their own would be; control characters are
    // drawn, not left out.
    QCOMPARE(panel.Shown(), LooksLike(PanelLines(panel.memo)));
    // LineCount() leaves out the empty row after the last break, so each row visited has something
    // to draw, even one with control characters in it.
    for (qint64 row = 0; row < panel.memo.LineCount(); ++row)
        QVERIFY(panel.Inked(panel.Shown(), row));
    QTest::keySequence(&panel.memo, QKeySequence::Undo);
    QCOMPARE(panel.memo.Text(), QStringLiteral("100,100\n101,100"));
}

// A million-line paste (eight megabytes) into the middle of a log: everything around it stays,
// and one undo takes it out again.
void TestMemo::hugePasteLosesNothing()
{
    TPanel panel;
    panel.memo.AddLines(QStringLiteral("head\ntail\n"));
    QString big;
    big.reserve(8'000'000);
    // The number is padded to three digits and starts again every thousand lines. Since "head"
    // takes row 0, row n shows (n - 1) % 1000, which makes row 1,000,000 read "999,7".
    for (int i = 0; i < 1'000'000; ++i)
        big += QStringLiteral("%1,7\n").arg(i % 1000, 3, 10, QLatin1Char('0'));
    QGuiApplication::clipboard()->setText(big);
    // Position 5 is the start of "tail", so the paste goes between the two lines and splits
    // neither.
    panel.memo.SetCaretPosition(5);
    QTest::keySequence(&panel.memo, QKeySequence::Paste);
    QCOMPARE(panel.memo.LineCount(), 1'000'002);
    QCOMPARE(panel.memo.Line(0), QStringLiteral("head"));
    QCOMPARE(panel.memo.Line(1), QStringLiteral("000,7"));
    QCOMPARE(panel.memo.Line(1'000'000), QStringLiteral("999,7"));
    QCOMPARE(panel.memo.Line(1'000'001), QStringLiteral("tail"));
    // The 10 is "head" and "tail" with a break each: TextLength() counts the last break, which
    // Text() leaves off.
    QCOMPARE(panel.memo.TextLength(), 10 + big.size());
    QCOMPARE(panel.memo.CaretPosition(), 5 + big.size());
    QTest::keySequence(&panel.memo, QKeySequence::Undo);
    QCOMPARE(panel.memo.Text(), QStringLiteral("head\ntail"));
}

// Two million characters in one line, no space in them: many rows, each read on its own, and
// the panel still edits and paints.
void TestMemo::longLineWrapsIntoManyRows()
{
    TPanel panel;
    panel.memo.AddLine(QStringLiteral("1,1"));
    QString line(2'000'000, u'8');
    // A 9 at every thousandth place makes most rows that were read from a wrong position differ
    // from the expected ones. The arithmetic below takes a 9 to be as wide as an 8.
    for (qsizetype i = 0; i < line.size(); i += 1000)
        line[i] = u'9';
    QGuiApplication::clipboard()->setText(line);
    // The end of the text is after the break that follows "1,1", so the paste becomes a second
    // line and its first row is row 1.
    panel.memo.SetCaretPosition(panel.memo.TextLength());
    QTest::keySequence(&panel.memo, QKeySequence::Paste);
    const int rows = panel.memo.LineCount();
    const qreal digit = QFontMetricsF(panel.memo.font()).horizontalAdvance(u'8');
    const int perRow = int(panel.Room() / digit);
    // The division rounds up, and the extra 1 is the row of "1,1". At 16 digits to a row the long
    // line takes 125,000 rows, 125,001 in all.
    QCOMPARE(rows, 1 + (2'000'000 + perRow - 1) / perRow);
    QCOMPARE(panel.memo.Line(0), QStringLiteral("1,1"));
    QCOMPARE(panel.memo.Line(1), line.left(perRow));
    // Row 0 is the other line and the last row is not counted, so rows - 2 full rows of the long
    // line come before this one.
    QCOMPARE(panel.memo.Line(rows - 1), line.mid(qsizetype(rows - 2) * perRow));
    // Asking for a row past the last gives an empty string and is not an error.
    QCOMPARE(panel.memo.Line(rows), QString());
    QCOMPARE(panel.memo.RowOf(panel.memo.TextLength()), rows - 1);
    QCOMPARE(PanelInvariants(panel.memo), QString());
    // The rows at the end of the line are shown, as they would be on their own.
    QStringList inView;
    // The paste left the caret at the end of the text, so the view runs from the top row to the
    // very last one.
    for (qint64 row = panel.memo.TopRow(); row < rows; ++row)
        inView << panel.memo.Line(int(row));
    QVERIFY(inView.size() > 10);
    QCOMPARE(panel.Shown(), LooksLike(inView));
    QVERIFY(panel.Inked(panel.Shown(), rows - 1));
    QTest::keyClicks(&panel.memo, QStringLiteral("x"));
    QCOMPARE(panel.memo.Text(), QStringLiteral("1,1\n") + line + u'x');
    QTest::keySequence(&panel.memo, QKeySequence::MoveToStartOfDocument);
    QTest::keySequence(&panel.memo, QKeySequence::SelectEndOfDocument);
    // Selecting from start to end takes in the short line too, so nothing may be left, not even an
    // empty line that counts.
    QTest::keyClick(&panel.memo, Qt::Key_Delete);
    QCOMPARE(panel.memo.LineCount(), 0);
}

void TestMemo::selectAllCopiesALongLog()
{
    TPanel panel;
    QString log;
    for (int i = 0; i < 300'000; ++i)
        log += QStringLiteral("%1,%2\n").arg(i % 417).arg(i % 393);
    panel.memo.AddLines(log);
    QTest::keySequence(&panel.memo, QKeySequence::SelectAll);
    QTest::keySequence(&panel.memo, QKeySequence::Copy);
    // The copy includes the break after the last line, as select all covers the whole of the text
    // and not only what Text() returns.
    QCOMPARE(QGuiApplication::clipboard()->text(), log);
    // Read as bytes, as a client of another process reads it, across blocks of the copy.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")), log.toUtf8());
    // A surrogate pair where the copy's blocks meet stays one character.
    const QString wide = QString((1 << 20) - 1, u'a') + QString::fromUtf16(u"\U0001F600b");
    // After 1,048,575 letters the first half of the pair is the last unit of the first 2^20, and
    // its second half is the first unit of the next. Encoding the two halves apart would lose the
    // character.
    panel.memo.SetText(wide);
    QTest::keySequence(&panel.memo, QKeySequence::SelectAll);
    QTest::keySequence(&panel.memo, QKeySequence::Copy);
    QVERIFY(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")) == wide.toUtf8());
}

void TestMemo::contextMenu()
{
    TPanel panel;
    panel.memo.AddLine(QStringLiteral("100,100"));
    QAction save(QStringLiteral("Save Point Log…"));
    auto* gone = new QAction(QStringLiteral("Gone"));
    panel.memo.AddMenuActions({ &save, gone });
    // The action dies after the panel has been given it and before a menu is made. The menu must
    // simply lack it, which the list of texts below shows.
    delete gone;
    // The caller owns the menu that CreateContextMenu() returns.
    const std::unique_ptr<QMenu> menu(panel.memo.CreateContextMenu());
    QStringList texts;
    QList<bool> enabled;
    for (const QAction* action : menu->actions()) {
        // An action's text may carry its shortcut after a tab and an ampersand for its mnemonic;
        // both are stripped so that only the label is compared. Separators have an empty text.
        texts << action->text().section(u'\t', 0, 0).remove(u'&');
        enabled << action->isEnabled();
    }
    QCOMPARE(texts,
        (QStringList {
            "Undo", "", "Cut", "Copy", "Paste", "Delete", "", "Select All", "", "Save Point Log…" }));
    // Nothing selected and nothing to undo.
    QCOMPARE(enabled[0], false);
    // The indices count separators: 0 is Undo, 2 Cut, 3 Copy, 5 Delete and 7 Select All.
    QCOMPARE(enabled[2], false);
    QCOMPARE(enabled[3], false);
    QCOMPARE(enabled[7], true);
    menu->actions()[7]->trigger();
    // Select all takes the break after the line too.
    QCOMPARE(panel.memo.SelectedText(), QStringLiteral("100,100\n"));
    // Copy is looked up in a menu made after the selection, as the first one was built while
    // nothing was selected.
    const std::unique_ptr<QMenu> second(panel.memo.CreateContextMenu());
    QVERIFY(second->actions()[3]->isEnabled());
    second->actions()[5]->trigger();
    QCOMPARE(panel.memo.Text(), QString());
}

void TestMemo::inputMethod()
{
    TPanel panel(400);
    panel.memo.SetText(QStringLiteral("ab"));
    panel.memo.SetCaretPosition(1);
    // Composed text that is not committed yet. It may be drawn, but neither Text() nor the
    // surrounding text reported to the input method may contain it.
    QInputMethodEvent preedit(QStringLiteral("ni"), {});
    QCoreApplication::sendEvent(&panel.memo, &preedit);
    QCOMPARE(panel.memo.Text(), QStringLiteral("ab"));
    QCOMPARE(panel.memo.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
    // The preedit text is shown at the caret, in the first row only, though not in the text.
    const QImage withPreedit = panel.Shown();
    const QImage plain = LooksLike({ QStringLiteral("ab") }, 400);
    QVERIFY(withPreedit != plain);
    const QRect row = panel.memo.CharacterRect(0);
    // Compares the two pictures pixel by pixel. A difference is allowed only within the first
    // row's band and from the caret at position 1 rightwards, where the composed text goes in
    // front of the b.
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (withPreedit.pixel(x, y) != plain.pixel(x, y))
                QVERIFY2(y >= row.top() && y <= row.bottom() && x >= panel.memo.CharacterRect(1).left(),
                    qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(u"\u4f60"));
    QCoreApplication::sendEvent(&panel.memo, &commit);
    QCOMPARE(panel.memo.Text(), QString::fromUtf16(u"a\u4f60b"));
    QCOMPARE(panel.memo.CaretPosition(), 2);
    QCOMPARE(panel.memo.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    // A commit that replaces the character before the caret, as a compose sequence may.
    QInputMethodEvent replace;
    // The start is relative to the caret: from position 2, one back and one long covers unit 1,
    // the character just committed, so "x" takes its place.
    replace.setCommitString(QStringLiteral("x"), -1, 1);
    QCoreApplication::sendEvent(&panel.memo, &replace);
    QCOMPARE(panel.memo.Text(), QStringLiteral("axb"));
}

void TestMemo::mouseSelection()
{
    TPanel panel(400);
    panel.memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.memo));
    panel.memo.SetText(QStringLiteral("alpha beta\ngamma delta"));
    // A point just inside the left edge of a character, so that a click there puts the caret
    // before it and not after.
    const auto at = [&](int position) { return panel.memo.CharacterRect(position).topLeft() + QPoint(1, 2); };
    QTest::mouseClick(&panel.memo, Qt::LeftButton, {}, at(13));
    QCOMPARE(panel.memo.CaretPosition(), 13);
    // The caret moves to 3 while the anchor stays at 13, where the plain click left it, so the
    // selection runs backwards over the break between the lines.
    QTest::mouseClick(&panel.memo, Qt::LeftButton, Qt::ShiftModifier, at(3));
    QCOMPARE(panel.memo.SelectedText(), QStringLiteral("ha beta\nga"));
    QTest::mouseDClick(&panel.memo, Qt::LeftButton, {}, at(8));
    QCOMPARE(panel.memo.SelectedText(), QStringLiteral("beta"));
    // A drag, its button held in every move.
    QTest::mousePress(&panel.memo, Qt::LeftButton, {}, at(1));
    // The event is built by hand to say that no button changed but the left one is down, which is
    // what makes the move part of a drag.
    QMouseEvent move(
        QEvent::MouseMove, at(19), panel.memo.mapToGlobal(at(19)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&panel.memo, &move);
    QTest::mouseRelease(&panel.memo, Qt::LeftButton, {}, at(19));
    QCOMPARE(panel.memo.SelectedText(), QStringLiteral("lpha beta\ngamma de"));
}

void TestMemo::scrolling()
{
    TPanel panel;
    panel.memo.AddLines(Numbered(0, 1000));
    const qint64 rows = panel.memo.RowCount();
    QCOMPARE(rows, 1001);
    // Appending scrolls the panel to its end, so the top row is already far down before anything
    // else has moved it.
    const qint64 bottom = panel.memo.TopRow();
    QVERIFY(bottom > 900);
    // The last line and the empty row after it are in view.
    QVERIFY(!panel.memo.CharacterRect(panel.memo.TextLength()).isNull());
    QWheelEvent up(QPointF(50, 50), panel.memo.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 240), Qt::NoButton,
        {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&panel.memo, &up);
    // A wheel notch is 120 units, so 240 is two notches. At three lines a notch the view goes up
    // by six rows.
    QCOMPARE(panel.memo.TopRow(), bottom - 2 * QApplication::wheelScrollLines());
    QTest::keySequence(&panel.memo, QKeySequence::MoveToStartOfDocument);
    QCOMPARE(panel.memo.TopRow(), 0);
    QTest::keySequence(&panel.memo, QKeySequence::MoveToNextPage);
    const qint64 page = panel.memo.RowOf(panel.memo.CaretPosition());
    QVERIFY(page > 10);
    // A page down moves the view and the caret together: the row the caret lands on becomes the
    // top row.
    QCOMPARE(panel.memo.TopRow(), page);
    // The view follows the caret.
    panel.memo.SetCaretPosition(panel.memo.RowStart(500));
    // The view need only move far enough to show row 500, so the top row may be anywhere from past
    // the first page to 500 itself.
    QVERIFY(panel.memo.TopRow() > page && panel.memo.TopRow() <= 500);
    QVERIFY(!panel.memo.CharacterRect(panel.memo.CaretPosition()).isNull());
    panel.memo.AddLine(QStringLiteral("one more"));
    // Though the caret was left at row 500, an append brings the view back to the end, now one row
    // further down than before.
    QCOMPARE(panel.memo.TopRow(), bottom + 1);
}

// A long log scrolled to some row looks exactly like a panel that holds only the rows from there.
void TestMemo::paintsTheRowsInView()
{
    TPanel whole;
    whole.memo.AddLines(Numbered(0, 100000));
    // The view is at the end of the log, below row 5000. Moving the caret up to that row scrolls
    // just until it is at the top, which the next check confirms.
    whole.memo.SetCaretPosition(whole.memo.RowStart(5000));
    QCOMPARE(whole.memo.TopRow(), 5000);
    TPanel part;
    // There must be enough rows here to fill the view, or the lower part of the pictures would
    // differ. The caret goes to the start of the first row in view in both panels.
    part.memo.AddLines(Numbered(5000, 40));
    part.memo.SetCaretPosition(0);
    const QImage a = whole.memo.grab().toImage();
    const QImage b = part.memo.grab().toImage();
    QCOMPARE(a, b);
    // The same panel one row further on must look different, which shows that the comparison above
    // can tell such a shift.
    TPanel other;
    other.memo.AddLines(Numbered(5001, 40));
    other.memo.SetCaretPosition(0);
    QVERIFY(other.memo.grab().toImage() != a);
}

void TestMemo::colours()
{
    TPanel panel;
    const QImage image = panel.memo.grab().toImage();
    // These three points cover the middle of an empty panel, the corner just inside the frame, and
    // the frame itself, which is one pixel wide and not white.
    QCOMPARE(QColor(image.pixel(56, 200)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::white));
    QVERIFY(QColor(image.pixel(0, 200)) != QColor(Qt::white));
    panel.memo.AddLine(QStringLiteral("88888888"));
    const QImage text = panel.memo.grab().toImage();
    bool dark = false;
    // The area searched is where the first row's digits are drawn. One pixel darker than mid-grey
    // is enough, so the check does not depend on the exact shapes.
    for (int x = 2; x < 50; ++x)
        for (int y = 2; y < 14; ++y)
            dark = dark || qGray(text.pixel(x, y)) < 128;
    QVERIFY(dark);
}

// What a screen reader asks, answered from the rows and lines of the store.
void TestMemo::accessibleText()
{
    TPanel panel;
    const QString wrapped = QStringLiteral("the quick brown fox jumps over the lazy dog");
    panel.memo.AddLines(QStringLiteral("100,100\n") + wrapped + u'\n');
    QAccessibleTextInterface* text = TextOf(panel.memo);
    QVERIFY(text);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&panel.memo);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().editable && iface->state().multiLine);
    // "100,100" and its break are 8 units, so the second line starts at 8, and its own break adds
    // the final 1.
    QCOMPARE(text->characterCount(), 8 + wrapped.size() + 1);
    QCOMPARE(text->text(4, 11), QStringLiteral("100\nthe"));
    int start = 0;
    int end = 0;
    // A line boundary here means a row as shown, and the break is not part of it: the range ends
    // at 7, not 8.
    QCOMPARE(text->textAtOffset(2, QAccessible::LineBoundary, &start, &end), QStringLiteral("100,100"));
    QCOMPARE(start, 0);
    QCOMPARE(end, 7);
    // The second row of the wrapped line, as it is shown.
    const QString row = panel.memo.Line(2);
    // Makes sure that the long line really wrapped and that rows 1 and 2 follow each other without
    // a gap, as the offsets below are worked out from them.
    QVERIFY(!row.isEmpty() && wrapped.startsWith(panel.memo.Line(1) + row));
    const int rowStart = 8 + int(panel.memo.Line(1).size());
    QCOMPARE(text->textAtOffset(rowStart + 1, QAccessible::LineBoundary, &start, &end), row);
    QCOMPARE(start, rowStart);
    QCOMPARE(text->textAfterOffset(2, QAccessible::LineBoundary, &start, &end), panel.memo.Line(1));
    QCOMPARE(text->textBeforeOffset(rowStart, QAccessible::LineBoundary, &start, &end), panel.memo.Line(1));
    // A paragraph, in contrast, is the whole line however many rows it takes, and it includes its
    // break.
    QCOMPARE(text->textAtOffset(10, QAccessible::ParagraphBoundary, &start, &end), wrapped + u'\n');
    // The second line starts at 8 and "quick" at 12, so offset 13 is inside that word.
    QCOMPARE(text->textAtOffset(13, QAccessible::WordBoundary, &start, &end), QStringLiteral("quick"));
    QCOMPARE(text->textAtOffset(3, QAccessible::CharBoundary, &start, &end), QStringLiteral(","));
    text->setSelection(0, 4, 7);
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(start, 4);
    QCOMPARE(end, 7);
    QCOMPARE(panel.memo.SelectedText(), QStringLiteral("100"));
    text->setCursorPosition(9);
    QCOMPARE(text->cursorPosition(), 9);
    // Setting the cursor drops the selection, so none is counted any more.
    QCOMPARE(text->selectionCount(), 0);
    QVERIFY(text->characterRect(9).isValid());
}

void TestMemo::accessibleEdits()
{
    TPanel panel;
    panel.memo.AddLines(QStringLiteral("100,100\n101,100\n"));
    QAccessibleEditableTextInterface* edit
        = QAccessible::queryAccessibleInterface(&panel.memo)->editableTextInterface();
    QVERIFY(edit);
    edit->insertText(8, QStringLiteral("typed\n"));
    QCOMPARE(PanelLines(panel.memo), (QStringList { "100,100", "typed", "101,100" }));
    edit->replaceText(0, 3, QStringLiteral("999"));
    // After the insertion "999,100" and "typed" take 14 units with their breaks, and the last line
    // takes 8 more. The range 14 to 22 is thus that whole line and its break.
    edit->deleteText(14, 22);
    QCOMPARE(panel.memo.Text(), QStringLiteral("999,100\ntyped"));
    QTest::keySequence(&panel.memo, QKeySequence::Undo);
    // Only the deletion comes back: the insertion and the replacement before it were separate
    // edits, out of reach of a single level of undo.
    QCOMPARE(panel.memo.Text(), QStringLiteral("999,100\ntyped\n101,100"));
}

// End on a row that a word too long for a row was broken in goes to the row's very end, which is
// where the next row starts; on a row ending in a space, before the space.
void TestMemo::endOfAWrappedRow()
{
    TPanel panel;
    panel.memo.SetText(QString(120, u'w') + u' ' + QString(30, u'x'));
    QVERIFY(panel.memo.RowCount() > 3);
    panel.memo.SetCaretPosition(panel.memo.RowStart(1) + 2);
    QTest::keyClick(&panel.memo, Qt::Key_End);
    QCOMPARE(panel.memo.CaretPosition(), panel.memo.RowEnd(1));
    // One position is both the end of row 1 and the start of row 2, so the check above on the
    // position alone would hold for either row.
    QCOMPARE(panel.memo.RowStart(2), panel.memo.RowEnd(1));
    qint64 last = 0; // the row that ends in the space
    // Looks for the first row whose last unit is a space. If there were none, last would end at
    // RowCount() and the check after the loop would fail.
    while (last < panel.memo.RowCount()
        && panel.memo.TextRange(panel.memo.RowEnd(last) - 1, panel.memo.RowEnd(last)) != u" ")
        ++last;
    QVERIFY(last + 1 < panel.memo.RowCount());
    QCOMPARE(panel.memo.TextRange(panel.memo.RowEnd(last) - 1, panel.memo.RowEnd(last)), QStringLiteral(" "));
    panel.memo.SetCaretPosition(panel.memo.RowStart(last));
    QTest::keyClick(&panel.memo, Qt::Key_End);
    // The row's end is after the space, so End stops one unit short of it.
    QCOMPARE(panel.memo.CaretPosition(), panel.memo.RowEnd(last) - 1);
}

// During a replay a screen reader's edit of the log waits for the replay to end, and a drop onto
// the panel is refused: the replay reads the log line by line.
void TestMemo::editsWaitForTheCommand()
{
    TForm1 form;
    TEventLoopWait pauses(100);
    form.SetWait(&pauses);
    TMemo& log = *form.Memo3;
    // Both flags start at the value that fails the test, so it also fails if the code in the timer
    // never runs during the replay.
    bool changedInside = true;
    bool dropAccepted = true;
    // A timer of zero fires when the event loop next runs, which here is in a pause of the replay,
    // inside the call to click() below.
    QTimer::singleShot(0, &form, [&] {
        QAccessible::queryAccessibleInterface(&log)->editableTextInterface()->insertText(
            0, QStringLiteral("300,200\n"));
        // Had the insertion been made at once, "300,200" would now be the first line in place of
        // "351,150".
        changedInside = log.Line(0) != u"351,150";
        QMimeData data;
        data.setText(QStringLiteral("1,1\n"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&log, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The drop is sent even if the drag was refused on entering, so that both events are shown
        // to be turned down.
        QCoreApplication::sendEvent(&log, &drop);
        dropAccepted = enter.isAccepted() || drop.isAccepted();
    });
    form.Button3->click();
    QVERIFY(!changedInside);
    QVERIFY(!dropAccepted);
    // The caption still counts 105 three times: the line that is waiting has no part in the
    // replay.
    QCOMPARE(form.windowTitle(), QStringLiteral("105--105--105"));
    // The edit is made some time after the click has returned, so the count is polled until the
    // 105 lines have become 106.
    QTRY_COMPARE(log.LineCount(), 106);
    QCOMPARE(log.Line(0), QStringLiteral("300,200"));
    QCOMPARE(log.Line(1), QStringLiteral("351,150"));
}

// Widgets, the clipboard and key events need a QApplication, which this main function creates
// before it runs the slots.
QTEST_MAIN(TestMemo)
#include "tst_memo.moc"
