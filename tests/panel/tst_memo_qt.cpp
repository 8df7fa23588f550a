// The text panel against Qt's own QPlainTextEdit, in the same process: named cases of steps,
// rows and the caret's place, each compared after every step; then seeded random steps of the
// behaviours a Qt user expects to work alike, each step compared (text, caret, anchor) and
// counted by behaviour where the two differ. The primary selection and drags, which need an X
// server, are compared in tests/e2e/tst_e2e_panel.cpp.
//
// Deliberate differences: where Qt leaves its cursor inside a letter (an input method's commit
// before a mark), the panel's caret is after the letter (compared so). Not sampled here: one
// level of undo, a second Ctrl+Z redoing (Qt keeps a stack); Shift+Return and a pasted U+2028
// break the line (Qt keeps a line separator inside the paragraph); PgUp and PgDn move by the
// panel's own page of rows; the program's panels scroll by whole rows; lines longer than 4,096
// units wrap by the panel's own measure, not Qt's layout. Not yet alike: the caret at the start of
// a wrapped row that opens with a run of the other direction (a Latin word opening a row of
// Hebrew, or the reverse), which Qt draws at the row's edge.
#include "fonts/WindowFont.h"
#include "panel/Memo.h"
#include "support/Panel.h"

#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtTest>
#include <map>
#include <random>

using namespace twolink;

namespace {

struct TPair
{
    TMemo memo;
    QPlainTextEdit qt;

    TPair()
    {
        memo.setFont(WindowFont());
        qt.setFont(WindowFont());
        QTextOption option = qt.document()->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTabStopDistance(80);
        qt.document()->setDefaultTextOption(option);
        qt.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        qt.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The panel's margin, so that both rows have the same room.
        qt.document()->setDocumentMargin(2);
        memo.resize(300, 200);
        qt.resize(300, 200);
        memo.show();
        qt.show();
    }
    void Set(const QString& text, int anchor, int caret)
    {
        memo.SetText(text);
        memo.Select(anchor, caret);
        qt.setPlainText(text);
        QTextCursor cursor(qt.document());
        cursor.setPosition(anchor);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        qt.setTextCursor(cursor);
    }
    // The caret's point in each, for a click there.
    QPoint MemoPoint(int p) { return testing::CaretPoint(memo, p); }
    QPoint QtPoint(int p)
    {
        QTextCursor cursor = qt.textCursor();
        cursor.setPosition(p);
        return qt.cursorRect(cursor).center();
    }
    // Where Qt leaves its cursor inside a letter (an input method's commit before a mark), the
    // panel puts the caret after the letter.
    static int AfterLetter(const QString& text, int p)
    {
        if (p <= 0 || p >= text.size())
            return p;
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
        letters.setPosition(p);
        return letters.isAtBoundary() ? p : int(letters.toNextBoundary());
    }
    // The text (a long one as its length and a hash of all of it), the anchor and the caret.
    static QString Shown(const QString& text, qint64 anchor, qint64 caret)
    {
        const QString shown = text.size() <= 400
            ? text
            : QStringLiteral("(%1 units, hash %2)").arg(text.size()).arg(qHash(text, 0));
        return QStringLiteral("%1 [%2, %3]").arg(shown).arg(anchor).arg(caret);
    }
    QString State(bool qtSide) const
    {
        if (qtSide) {
            const QString text = qt.toPlainText();
            return Shown(text, AfterLetter(text, qt.textCursor().anchor()),
                AfterLetter(text, qt.textCursor().position()));
        }
        return Shown(memo.TextRange(0, memo.TextLength()), memo.AnchorPosition(), memo.CaretPosition());
    }
    // Where row r of the text starts in Qt's widget.
    int QtRowStart(int r) const
    {
        for (QTextBlock block = qt.document()->firstBlock(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            if (r < layout->lineCount())
                return block.position() + layout->lineAt(r).textStart();
            r -= layout->lineCount();
        }
        return int(qt.document()->characterCount() - 1);
    }
    // Where every row starts, in each.
    QList<int> MemoRowStarts() const
    {
        QList<int> starts;
        for (qint64 r = 0; r < memo.RowCount(); ++r)
            starts << int(memo.RowStart(r));
        return starts;
    }
    QList<int> QtRowStarts() const
    {
        QList<int> starts;
        for (QTextBlock block = qt.document()->firstBlock(); block.isValid(); block = block.next())
            for (int i = 0; i < block.layout()->lineCount(); ++i)
                starts << block.position() + block.layout()->lineAt(i).textStart();
        return starts;
    }
    // A click right of row r's end in each: a pixel short of the room they have.
    void ClickRightOfRow(int r) { ClickInRow(r, memo.contentsRect().width() - 2 * 2 - 1); }
    // A click in row r, x pixels from the row's left edge, in each.
    void ClickInRow(int r, int x)
    {
        const int memoY = MemoPoint(int(memo.RowStart(r))).y();
        const int qtY = QtPoint(QtRowStart(r)).y();
        QTest::mouseClick(&memo, Qt::LeftButton, {}, QPoint(memo.contentsRect().left() + 2 + x, memoY));
        QTest::mouseClick(qt.viewport(), Qt::LeftButton, {}, QPoint(2 + x, qtY));
    }
    // The program's append of a line, as the panel's AddLine does it and at the same place in Qt's.
    void Append(const QString& line)
    {
        const bool open = !memo.TextRange(0, memo.TextLength()).endsWith(u'\n') && memo.TextLength() > 0;
        memo.AddLine(line);
        QTextCursor end(qt.document());
        end.movePosition(QTextCursor::End);
        end.insertText((open ? QStringLiteral("\n") : QString()) + line + u'\n');
    }
    // Rows of the first line in each, as the offsets they start at.
    QList<int> MemoRows() const
    {
        QList<int> starts;
        for (qint64 r = 0; r < memo.RowCount() && memo.RowStart(r) <= memo.LineEndAt(0); ++r)
            starts << int(memo.RowStart(r));
        return starts;
    }
    QList<int> QtRows() const
    {
        QList<int> starts;
        const QTextLayout* layout = qt.document()->firstBlock().layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            starts << layout->lineAt(i).textStart();
        return starts;
    }
};

QString Pick(std::mt19937& random, const QStringList& from)
{
    return from[int(random() % from.size())];
}

QString Words(
    std::mt19937& random, const QStringList& words, int count, const QString& gap = QStringLiteral(" "))
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += (i ? gap : QString()) + Pick(random, words);
    return text;
}

const QStringList kLatin { "alpha", "beta", "gamma", "x", "foo", "bar,", "baz.", "(qux)", "a-b", "don't",
    "3.14", "__init__", "e-mail" };
const QStringList kArabic { QString::fromUtf16(u"مرحبا"), QString::fromUtf16(u"بالعالم"),
    QString::fromUtf16(u"سلام"), QString::fromUtf16(u"שלום") };
const QStringList kMarks { QString::fromUtf16(u"e\u0301"), QString::fromUtf16(u"a\u0308\u0301"),
    QStringLiteral("c"), QString::fromUtf16(u"\U0001F600"), QString::fromUtf16(u"\U0001F44D\U0001F3FD"),
    QStringLiteral("o") };
const QStringList kCjk { QString::fromUtf16(u"中文"), QString::fromUtf16(u"漢字かな"),
    QString::fromUtf16(u"、"), QString::fromUtf16(u"。") };

} // namespace

class TestMemoAgainstQt : public QObject
{
    Q_OBJECT
private slots:
    void stepsAsQPlainTextEdit_data();
    void stepsAsQPlainTextEdit();
    void caretAfterTrailingSpaces_data();
    void caretAfterTrailingSpaces();
    void rowsAsQPlainTextEdit_data();
    void rowsAsQPlainTextEdit();
    void caretPlacedAsQPlainTextEdit_data();
    void caretPlacedAsQPlainTextEdit();
    void behavesAsQPlainTextEdit();
};

void TestMemoAgainstQt::rowsAsQPlainTextEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("white space before a word too long for a row") << "   " + QString(80, u'w');
    QTest::newRow("a short word before a word too long for a row") << "ab " + QString(80, u'w');
    QTest::newRow("a word too long for a row, split by shaped widths")
        << QStringLiteral("AVAWAY").repeated(20);
    QTest::newRow("wrapped Arabic rows") << QString::fromUtf16(u"مرحبا بالعالم كيف حالك اليوم ").repeated(5);
    QTest::newRow("emoji and accents in words")
        << QString::fromUtf16(u"e\u0301t\u00e9 \U0001F600\U0001F44D\U0001F3FD ").repeated(12);
    QTest::newRow("tabs") << QStringLiteral("alpha\tbeta\tgamma\t").repeated(6);
}

// Where the caret is drawn, from the row's left edge, after spaces typed at the end of a row.
void TestMemoAgainstQt::caretAfterTrailingSpaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("spaces");
    QTest::newRow("a few, still in the row") << QStringLiteral("alpha beta gamma") << 3;
    QTest::newRow("past the row's end") << QStringLiteral("alpha beta gamma delta epsilon zeta") << 40;
}

void TestMemoAgainstQt::caretAfterTrailingSpaces()
{
    QFETCH(QString, text);
    QFETCH(int, spaces);
    TPair pair;
    QVERIFY(QTest::qWaitForWindowExposed(&pair.memo));
    pair.Set(text, int(text.size()), int(text.size()));
    for (QWidget* w : { static_cast<QWidget*>(&pair.memo), static_cast<QWidget*>(&pair.qt) })
        QTest::keyClicks(w, QString(spaces, u' '));
    QCOMPARE(pair.State(false), pair.State(true));
    const int memoX = pair.memo.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x()
        - (pair.memo.contentsRect().left() + 2);
    const int qtX = pair.qt.cursorRect().x() - 2;
    QCOMPARE(memoX, qtX);
}

// The rows a line wraps into, as their starts, in each.
void TestMemoAgainstQt::rowsAsQPlainTextEdit()
{
    QFETCH(QString, text);
    TPair pair;
    QVERIFY(QTest::qWaitForWindowExposed(&pair.memo));
    pair.Set(text, 0, 0);
    QVERIFY(pair.QtRowStarts().size() > 1);
    QCOMPARE(pair.MemoRowStarts(), pair.QtRowStarts());
}

void TestMemoAgainstQt::caretPlacedAsQPlainTextEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("wrapped Arabic rows") << QString::fromUtf16(u"مرحبا بالعالم كيف حالك اليوم ").repeated(5);
    QTest::newRow("wrapped Hebrew rows, two spaces between words")
        << QString::fromUtf16(u"שלום  עולם  מה  שלומך  ").repeated(6);
    QTest::newRow("wrapped Latin rows") << QStringLiteral("alpha beta gamma delta ").repeated(6);
}

// Where the caret is drawn at each position of a wrapped line, from the text's top left, in each.
void TestMemoAgainstQt::caretPlacedAsQPlainTextEdit()
{
    QFETCH(QString, text);
    TPair pair;
    QVERIFY(QTest::qWaitForWindowExposed(&pair.memo));
    pair.Set(text, 0, 0);
    QVERIFY(pair.QtRowStarts().size() > 2);
    const QPoint memoOrigin = pair.memo.contentsRect().topLeft() + QPoint(2, 2);
    QStringList differing;
    for (int p = 0; p <= text.size(); ++p) {
        const QPoint memo = pair.MemoPoint(p) - memoOrigin;
        const QPoint qt = pair.QtPoint(p) - QPoint(2, 2);
        if (memo.x() != qt.x())
            differing << QStringLiteral("%1: %2 (Qt %3)").arg(p).arg(memo.x()).arg(qt.x());
    }
    QCOMPARE(differing.join(u"; "), QString());
}

// A few steps, each done to both widgets and compared after it. A step is a word and its
// argument: caret P (placed by the program, in view); lastletter R (a click on the right half of
// row R's last letter); click, dclick, tclick, sclick P (at position P's caret
// point); endclick R (right of row R's end); leftclick R (a pixel into row R from the left); drag A B; type
// TEXT; key KEYS (as QKeySequence reads them); set TEXT (the program's SetText).
void TestMemoAgainstQt::stepsAsQPlainTextEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    const QString extensionB = QString::fromUtf16(u"\U00020000");
    QTest::newRow("click right of a wrapped row of emoji, type")
        << emoji.repeated(60) << QStringList { "endclick 0", "type X" };
    QTest::newRow("click right of a wrapped row of CJK Extension B, type")
        << extensionB.repeated(60) << QStringList { "endclick 0", "type X" };
    QTest::newRow("click right of a row ending in an emoji, Backspace")
        << (QStringLiteral("a").repeated(10) + emoji + QStringLiteral("b").repeated(80))
        << QStringList { "endclick 0", "key Backspace" };
    QTest::newRow("click right of a row ending in an accented letter, type")
        << QString::fromUtf16(u"e\u0301").repeated(80) << QStringList { "endclick 0", "type X" };
    QTest::newRow("Up, Shift+Up and PgUp onto the end of a wrapped row of emoji")
        << emoji.repeated(60) + QStringLiteral("\n") + emoji.repeated(60)
        << QStringList { "endclick 1", "key Down", "key Up", "key Shift+Up", "key Down", "key PgUp" };
    QTest::newRow("double-click a word, Backspace, shift-click")
        << QStringLiteral("hello world") << QStringList { "dclick 8", "key Backspace", "sclick 2" };
    QTest::newRow("triple-click a line, type, shift-click")
        << QStringLiteral("one two\nthree four\nfive") << QStringList { "tclick 10", "type Q", "sclick 1" };
    QTest::newRow("double-click, Delete twice, shift-click, type before an emoji")
        << (QStringLiteral("e w ") + emoji)
        << QStringList { "dclick 2", "key Delete", "key Delete", "sclick 1", "type Z" };
    QTest::newRow("double-click a word, type, shift-click further on")
        << QStringLiteral("alpha beta gamma") << QStringList { "dclick 7", "type Q", "sclick 13" };
    QTest::newRow("double-click, the program's new text, shift-click") << QStringLiteral(
        "alpha beta gamma") << QStringList { "dclick 7", "set one two three four", "sclick 2" };
    const QString longWord(100000, u'w');
    QTest::newRow("Ctrl+Right in a word of 100,000 letters")
        << longWord << QStringList { "caret 10", "key Ctrl+Right" };
    QTest::newRow("Ctrl+Left in a word of 100,000 letters")
        << longWord << QStringList { "caret 99990", "key Ctrl+Left" };
    QTest::newRow("double-click in a word of 100,000 letters")
        << longWord << QStringList { "caret 50000", "dclick 50000" };
    const QString arabic = QString::fromUtf16(u"مرحبا بالعالم كيف حالك اليوم ").repeated(5);
    QTest::newRow("click left of a wrapped right-to-left row's end, type")
        << arabic
        << QStringList { "leftclick 0", "type X", "leftclick 1", "key Backspace", "click 30", "type Y",
               "click 100", "key Shift+Right" };
    QTest::newRow("the right half of a wrapped row's last letter")
        << QString(80, u'w') << QStringList { "lastletter 0", "type X" };
    QTest::newRow("Up after a Delete that removed nothing at the end")
        << QStringLiteral("abcdefgh\nab") << QStringList { "click 6", "key Down", "key Delete", "key Up" };
    QTest::newRow("shift-click after a double-click that selected nothing")
        << QStringLiteral("   x   y") << QStringList { "dclick 1", "sclick 6" };
}

void TestMemoAgainstQt::stepsAsQPlainTextEdit()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    TPair pair;
    QVERIFY(QTest::qWaitForWindowExposed(&pair.memo));
    pair.Set(text, 0, 0);
    const auto both = [&](auto&& act) {
        act(static_cast<QWidget*>(&pair.memo), true);
        act(pair.qt.viewport(), false);
    };
    const auto point = [&](bool memo, int p) { return memo ? pair.MemoPoint(p) : pair.QtPoint(p); };
    for (const QString& step : steps) {
        const QString verb = step.section(u' ', 0, 0);
        const QString argument = step.section(u' ', 1);
        const int n = argument.section(u' ', 0, 0).toInt();
        if (verb == u"click" || verb == u"sclick" || verb == u"dclick" || verb == u"tclick") {
            const Qt::KeyboardModifiers shift = verb == u"sclick" ? Qt::ShiftModifier : Qt::NoModifier;
            // A click soon after a double-click near it would be a triple-click: both the clock and
            // the events' times move on past it.
            const int delay = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
            if (verb == u"click" || verb == u"sclick")
                QTest::qWait(delay * 6 / 5 + 20); // a coarse timer may fire 5% late
            both([&](QWidget* w, bool memo) {
                if (verb == u"click" || verb == u"sclick") {
                    QTest::mouseClick(w, Qt::LeftButton, shift, point(memo, n), delay);
                    return;
                }
                QTest::mouseDClick(w, Qt::LeftButton, {}, point(memo, n));
                if (verb == u"tclick")
                    QTest::mouseClick(w, Qt::LeftButton, {}, point(memo, n));
            });
        } else if (verb == u"endclick") {
            pair.ClickRightOfRow(n);
        } else if (verb == u"leftclick") {
            pair.ClickInRow(n, 1);
        } else if (verb == u"lastletter") {
            // Three quarters into the last letter of row n, the same x from the row's edge in both.
            const QRect cell = pair.memo.CharacterRect(pair.memo.RowEnd(n) - 1);
            const int x = cell.left() + cell.width() * 3 / 4 - (pair.memo.contentsRect().left() + 2);
            QTest::mouseClick(&pair.memo, Qt::LeftButton, {},
                QPoint(pair.memo.contentsRect().left() + 2 + x, cell.center().y()));
            QTest::mouseClick(
                pair.qt.viewport(), Qt::LeftButton, {}, QPoint(2 + x, pair.QtPoint(pair.QtRowStart(n)).y()));
        } else if (verb == u"drag") {
            const int to = argument.section(u' ', 1, 1).toInt();
            both([&](QWidget* w, bool memo) {
                const QPoint a = point(memo, n);
                const QPoint b = point(memo, to);
                QMouseEvent press(QEvent::MouseButtonPress, a, w->mapToGlobal(a), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &press);
                QMouseEvent move(
                    QEvent::MouseMove, b, w->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &move);
                QMouseEvent release(QEvent::MouseButtonRelease, b, w->mapToGlobal(b), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &release);
            });
        } else if (verb == u"type" || verb == u"key") {
            const QKeyCombination keys
                = verb == u"key" ? QKeySequence::fromString(argument)[0] : QKeyCombination(Qt::Key_unknown);
            for (QWidget* w : { static_cast<QWidget*>(&pair.memo), static_cast<QWidget*>(&pair.qt) }) {
                QKeyEvent press(QEvent::KeyPress, keys.key(), keys.keyboardModifiers(),
                    verb == u"type" ? argument : QString());
                QCoreApplication::sendEvent(w, &press);
            }
        } else if (verb == u"caret") {
            pair.memo.SetCaretPosition(n);
            QTextCursor cursor = pair.qt.textCursor();
            cursor.setPosition(n);
            pair.qt.setTextCursor(cursor);
            pair.qt.ensureCursorVisible();
        } else if (verb == u"set") {
            pair.memo.SetText(argument);
            pair.qt.setPlainText(argument);
        } else {
            QFAIL(qPrintable(QStringLiteral("no step ") + step));
        }
        QCOMPARE(pair.State(false), pair.State(true));
        QCOMPARE(testing::PanelInvariants(pair.memo), QString());
    }
}

void TestMemoAgainstQt::behavesAsQPlainTextEdit()
{
    TPair pair;
    QVERIFY(QTest::qWaitForWindowExposed(&pair.memo));
    std::mt19937 random(20261224);
    std::map<QString, std::pair<int, int>> tally; // behaviour: steps, differing steps
    QStringList examples;
    const auto compare = [&](const QString& behaviour, const QString& what) {
        auto& [steps, differing] = tally[behaviour];
        ++steps;
        const QString ours = pair.State(false);
        const QString theirs = pair.State(true);
        if (ours != theirs) {
            ++differing;
            if (examples.size() < 40)
                examples << QStringLiteral("%1: %2 -> %3 vs %4 (rows %5)")
                                .arg(behaviour, what, ours, theirs)
                                .arg(testing::PanelLines(pair.memo).join(u'|'))
                                .replace(u'\n', u'/');
        }
        const QString broken = testing::PanelInvariants(pair.memo);
        QVERIFY2(broken.isEmpty(), qPrintable(what + QStringLiteral(": ") + broken));
    };
    // Sent straight to each widget, as its window would deliver it.
    const auto key = [&](const QKeySequence& keys) {
        const QKeyCombination combination = keys[0];
        for (QWidget* widget : { static_cast<QWidget*>(&pair.memo), static_cast<QWidget*>(&pair.qt) }) {
            QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
            QCoreApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
            QCoreApplication::sendEvent(widget, &release);
        }
    };
    const std::pair<const char*, QList<QKeySequence>> arrowSets[] = {
        { "arrows",
            { QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right), QKeySequence(Qt::SHIFT | Qt::Key_Left),
                QKeySequence(Qt::SHIFT | Qt::Key_Right) } },
        { "words",
            { QKeySequence(Qt::CTRL | Qt::Key_Left), QKeySequence(Qt::CTRL | Qt::Key_Right),
                QKeySequence(Qt::CTRL | Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_Delete) } },
        { "rows",
            { QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Down), QKeySequence(Qt::SHIFT | Qt::Key_Up),
                QKeySequence(Qt::SHIFT | Qt::Key_Down), QKeySequence(Qt::Key_Home),
                QKeySequence(Qt::Key_End) } },
        { "deleting", { QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Delete) } },
    };
    for (int round = 0; round < 2000; ++round) {
        // A text of one of the kinds, a few lines of it.
        const int kind = int(random() % 6);
        const QStringList& words = kind == 0 ? kLatin
            : kind == 1                      ? kArabic
            : kind == 2                      ? kMarks
            : kind == 3                      ? kCjk
            : kind == 5                      ? kMarks
                                             : kLatin;
        const QString gap = kind == 2 || kind == 5 ? QString()
            : kind == 4                            ? QStringLiteral("\t")
                                                   : QStringLiteral(" ");
        QStringList lines;
        // Letters with marks and emoji long enough to wrap, or a few words.
        for (int l = 0, n = 1 + int(random() % 3); l < n; ++l)
            lines << Words(random, words, kind == 5 ? 30 + int(random() % 50) : 1 + int(random() % 6), gap);
        const QString text = lines.join(u'\n');
        const QString name = kind == 1 ? QStringLiteral("right-to-left ")
            : kind == 2                ? QStringLiteral("letters with marks ")
            : kind == 3                ? QStringLiteral("CJK ")
            : kind == 4                ? QStringLiteral("tabs ")
            : kind == 5                ? QStringLiteral("wrapped letters with marks ")
                                       : QString();
        const int length = int(text.size());
        const auto position = [&] {
            // Both start at letter boundaries.
            QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
            letters.setPosition(int(random() % (length + 1)));
            return int(letters.isAtBoundary() ? letters.position() : letters.toPreviousBoundary());
        };
        const int caret = position();
        const int anchor = random() % 4 == 0 ? position() : caret;
        pair.Set(text, anchor, caret);
        const QString start = QStringLiteral("%1 [%2, %3]").arg(text).arg(anchor).arg(caret);
        // A letter typed or taken back after a step shows a caret left inside a letter.
        const auto typeOrErase = [&](const QString& behaviour, const QString& what) {
            const bool typed = random() % 2;
            key(typed ? QKeySequence(Qt::Key_X) : QKeySequence(Qt::Key_Backspace));
            compare(behaviour, what + (typed ? QStringLiteral(" x") : QStringLiteral(" Backspace")));
        };
        // Row layouts that differ on purpose (right-to-left) leave the row ends out.
        const bool sameRows = pair.MemoRowStarts() == pair.QtRowStarts();
        switch (random() % 5) {
        case 0:
        case 1: { // keys, now and then the program's append between them
            const auto& [set, keys] = arrowSets[random() % std::size(arrowSets)];
            QString sent;
            for (int step = 0; step < 3; ++step) {
                if (random() % 8 == 0) {
                    pair.Append(QStringLiteral("10,20"));
                    sent += QStringLiteral(" (appended)");
                }
                const QKeySequence k = keys[int(random() % keys.size())];
                key(k);
                sent += u' ' + k.toString();
                compare(name + QLatin1String(set), start + sent);
            }
            break;
        }
        case 4: { // a click right of a row's end
            if (!sameRows)
                break;
            const int r = int(random() % pair.memo.RowCount());
            pair.ClickRightOfRow(r);
            const QString what = start + QStringLiteral(" click right of row %1").arg(r);
            compare(name + QStringLiteral("click right of a row's end"), what);
            typeOrErase(name + QStringLiteral("click right of a row's end"), what);
            break;
        }
        case 2: { // the mouse: double-click, a shift-click after it, a triple-click
            const int p = position();
            QTest::mouseDClick(&pair.memo, Qt::LeftButton, {}, pair.MemoPoint(p));
            QTest::mouseDClick(pair.qt.viewport(), Qt::LeftButton, {}, pair.QtPoint(p));
            compare(name + QStringLiteral("double-click"), start + QStringLiteral(" double-click %1").arg(p));
            QString what = start + QStringLiteral(" double-click %1").arg(p);
            QString behaviour = QStringLiteral("shift-click after a double-click");
            if (random() % 2 == 0) {
                QTest::mouseClick(&pair.memo, Qt::LeftButton, {}, pair.MemoPoint(p));
                QTest::mouseClick(pair.qt.viewport(), Qt::LeftButton, {}, pair.QtPoint(p));
                compare(name + QStringLiteral("triple-click"), what += QStringLiteral(" triple-click"));
                behaviour = QStringLiteral("shift-click after a triple-click");
            }
            // An edit or the program's change between the selection and the shift-click.
            const int edit = int(random() % 4);
            if (edit == 1) {
                key(QKeySequence(Qt::Key_Q));
            } else if (edit == 2) {
                key(QKeySequence(random() % 2 ? Qt::Key_Backspace : Qt::Key_Delete));
                key(QKeySequence(Qt::Key_Delete));
            } else if (edit == 3) {
                pair.memo.SetText(text.left(text.size() / 2));
                pair.qt.setPlainText(text.left(text.size() / 2));
            }
            if (edit > 0) {
                behaviour = QStringLiteral("an edit, then a ") + behaviour;
                what += QStringLiteral(" edit %1").arg(edit);
                compare(name + behaviour, what);
            }
            const QString now = pair.qt.toPlainText();
            QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, now);
            letters.setPosition(int(random() % (now.size() + 1)));
            const int shown = int(letters.isAtBoundary() ? letters.position() : letters.toPreviousBoundary());
            const QPoint a = pair.MemoPoint(shown);
            const QPoint b = pair.QtPoint(shown);
            // Far enough from the double-click to be no triple-click.
            if ((a - pair.MemoPoint(p)).manhattanLength() < 12
                || (b - pair.QtPoint(p)).manhattanLength() < 12)
                break;
            QTest::mouseClick(&pair.memo, Qt::LeftButton, Qt::ShiftModifier, a);
            QTest::mouseClick(pair.qt.viewport(), Qt::LeftButton, Qt::ShiftModifier, b);
            what += QStringLiteral(" shift-click %1").arg(shown);
            compare(name + behaviour, what);
            typeOrErase(name + behaviour, what);
            break;
        }
        case 3: { // an input method's commit, replacing around the caret
            const int from = int(random() % 7) - 3;
            const int count = int(random() % 4);
            QInputMethodEvent event;
            event.setCommitString(QStringLiteral("X"), from, count);
            QInputMethodEvent copy;
            copy.setCommitString(QStringLiteral("X"), from, count);
            QCoreApplication::sendEvent(&pair.memo, &event);
            QCoreApplication::sendEvent(&pair.qt, &copy);
            compare(name + QStringLiteral("input-method replacement"),
                start + QStringLiteral(" commit X (%1, %2)").arg(from).arg(count));
        }
        }
        // Rows: a long line broken as Qt breaks it.
        if (round % 4 == 0) {
            const QString line = Words(random,
                kind == 3       ? kCjk
                    : kind == 1 ? kArabic
                                : kLatin,
                30, kind == 3 ? QString() : QStringLiteral(" "));
            pair.Set(line, 0, 0);
            auto& [steps, differing] = tally[name + QStringLiteral("rows of a long line")];
            ++steps;
            if (pair.MemoRows() != pair.QtRows()) {
                ++differing;
                if (examples.size() < 40)
                    examples << QStringLiteral("rows of %1").arg(line);
            }
        }
    }
    int differing = 0;
    for (const auto& [behaviour, counts] : tally) {
        qInfo("%-48s %5d steps, %4d differ", qPrintable(behaviour), counts.first, counts.second);
        differing += counts.second;
    }
    for (const QString& example : examples)
        qInfo("  %s", qPrintable(example));
    QCOMPARE(differing, 0);
}

QTEST_MAIN(TestMemoAgainstQt)
#include "tst_memo_qt.moc"
