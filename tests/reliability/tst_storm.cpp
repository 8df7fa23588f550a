#include "i18n/DecimalSeparator.h"
#include "support/Panel.h"
#include "support/Texts.h"
#include "support/Window.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

using namespace twolink;
using namespace twolink::testing;

namespace {

// Steps per seed. Each step is one pointer event (nine in ten), button click or piece of typing,
// checked afterwards; sized so that a seed takes under ten seconds in the sanitizer build.
constexpr int kStormSteps = 6000;
// Fixed seeds, so that every run covers the same ground; one more is drawn at random and printed.
constexpr std::array<std::uint64_t, 3> kSeeds { 1, 0x5eed, 20240611 };
// Every so many steps all panel lines are checked again, not only the new ones.
constexpr int kFullCheckEvery = 500;
// A long band far off the area logs tens of thousands of lines a move; the storm presses Clear
// once the log holds this many, as a user would, to keep a seed's run short.
constexpr int kLogLimit = 50000;

// A model of the arm's reach: strictly between 30 and 170 from the base.
bool ModelReachable(TPoint p)
{
    const long long dx = p.X - 200LL;
    const long long dy = p.Y - 200LL;
    const long long d2 = dx * dx + dy * dy;
    return d2 > 30 * 30 && d2 < 170 * 170;
}

// How many pixels the line tracer plots between two points.
long long Span(TPoint a, TPoint b)
{
    // The longer axis decides, and the end point is not counted: (100,100) to (104,102) gives 4,
    // and two equal points give 0.
    return std::max(
        std::llabs(static_cast<long long>(b.X) - a.X), std::llabs(static_cast<long long>(b.Y) - a.Y));
}

QString PointText(TPoint p)
{
    return QStringLiteral("(%1,%2)").arg(p.X).arg(p.Y);
}

// What a step should change, as far as the storm can tell from outside.
struct TExpect
{
    // The default of 0 is itself a prediction: a step that leaves it alone must add no program
    // line. With nullopt, Check counts the reachable points of the traced log instead.
    std::optional<long long> angleGain = 0; // program lines each angle panel gains
    // With nullopt the gain is not compared; after Button2 or Button3 the whole log is checked in
    // its place.
    std::optional<long long> logGain = 0; // lines the point log gains
    bool cleared = false;
    bool captionSet = false;
    bool lineCommand = false;
    std::optional<int> bandActive; // nullopt: unchanged
    std::optional<TPoint> bandAnchor;
    std::optional<TPoint> bandEnd;
};

// The lines of one angle panel: which the program wrote, which the storm typed.
struct TPanelLines
{
    TMemo* memo = nullptr;
    const char* name = "";
    // Kept as numbers so that Classify can add and subtract the entries directly; programLines
    // must stay equal to their sum.
    std::vector<char> program; // per line: 1 written by the program, 0 typed
    long long programLines = 0;
};

class TStorm
{
public:
    TStorm(TForm1& form, std::uint64_t seed)
        : form_(form)
        , rng_(seed)
        , separator_(DecimalSeparator())
    {
        const std::array<std::pair<TMemo*, const char*>, 3> panels { { { form.Memo1, "Memo1" },
            { form.Memo2, "Memo2" }, { form.Memo4, "Memo4" } } };
        for (std::size_t i = 0; i < panels.size(); ++i) {
            panels_[i].memo = panels[i].first;
            panels_[i].name = panels[i].second;
        }
    }

    // Runs the steps and checks after each one; the first fault found, or empty.
    QString Run(int steps)
    {
        for (int step = 0; step < steps; ++step) {
            // Everything Check needs from before the step is copied here, as Act changes it in
            // place.
            const QString caption = form_.windowTitle();
            const TBandState band { form_.BandActive(), form_.BandAnchor(), form_.BandEnd() };
            const long long log = form_.Memo3->LineCount();
            TExpect expect;
            const QString what = Act(expect);
            // The full check falls on the last step of each block of 500: steps 499, 999 and so
            // on.
            QString fault = Check(expect, caption, band, log, step % kFullCheckEvery == kFullCheckEvery - 1);
            if (!fault.isEmpty())
                return QStringLiteral("step %1 (%2): %3").arg(step).arg(what, fault);
        }
        // A last pass over every panel line, for the steps since the last full check. Being final,
        // it returns before the comparisons, so the empty expectation and the zero log length are
        // never used.
        return Check({}, form_.windowTitle(), {}, 0, true, true);
    }

private:
    struct TBandState
    {
        int active = 0;
        TPoint anchor;
        TPoint end;
    };

    // Both ends are included. The engine's sequence is fixed by the C++ standard but the
    // distribution's mapping is not, so a seed is only sure to replay the same storm with the same
    // standard library.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Percent(int p) { return Uniform(0, 99) < p; }

    TPoint Where()
    {
        // Points on and just inside the limits of Reachable, the base itself, and two far corners.
        // Purely random points would seldom land on a limit, where a wrong comparison shows.
        static constexpr std::array<TPoint, 8> edges { { { 370, 200 }, { 369, 200 }, { 230, 200 },
            { 231, 200 }, { 200, 200 }, { 200, 30 }, { -40000, -40000 }, { 40000, 40000 } } };
        // Of 100 points, 2 are edges, 3 lie anywhere far off, 40 fall in the square around the
        // reachable ring, and 55 in a wider rectangle that also takes in negative coordinates.
        const int r = Uniform(0, 99);
        if (r < 2)
            return edges[std::size_t(Uniform(0, int(edges.size()) - 1))];
        if (r < 5)
            return { Uniform(-40000, 40000), Uniform(-40000, 40000) };
        if (r < 45)
            return { Uniform(30, 370), Uniform(30, 370) };
        return { Uniform(-30, 446), Uniform(-30, 422) };
    }

    // Mostly the left button, whose drags with Ctrl draw the band.
    Qt::MouseButton AnyButton()
    {
        static constexpr std::array<Qt::MouseButton, 6> buttons { Qt::LeftButton, Qt::LeftButton,
            Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton };
        return buttons[std::size_t(Uniform(0, int(buttons.size()) - 1))];
    }

    // Every combination of Shift, Alt and Ctrl, Ctrl alone as often as all others together.
    Qt::KeyboardModifiers AnyKeys()
    {
        if (Percent(50))
            return Qt::ControlModifier;
        // Each key is drawn separately, so the eight combinations, no key and Ctrl alone among
        // them, are equally likely here.
        Qt::KeyboardModifiers keys;
        for (Qt::KeyboardModifier k : { Qt::ShiftModifier, Qt::AltModifier, Qt::ControlModifier })
            if (Percent(50))
                keys |= k;
        return keys;
    }

    static bool BandShift(Qt::KeyboardModifiers keys, Qt::MouseButtons held)
    {
        // Ctrl must be the only modifier, and Left the only one held of the three arm buttons.
        // Back is masked out: Left with Back passes, Left with Right does not.
        return keys == Qt::ControlModifier
            && (held & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) == Qt::LeftButton;
    }

    // A Back press or release is still sent, but no prediction is made for it, so Check then
    // requires that it changes nothing.
    static bool IsArmButton(Qt::MouseButton b)
    {
        return b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton;
    }

    QString Pointer(TExpect& expect)
    {
        if (Percent(5))
            keys_ = AnyKeys();
        // Now and then the storm loses track of the buttons, as after a grab elsewhere.
        if (Percent(2))
            held_ = Qt::MouseButtons(Uniform(0, 7)) & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
        const TPoint p = Where();
        const int kind = Uniform(0, 99);
        QEvent::Type type = QEvent::MouseMove;
        Qt::MouseButton button = Qt::NoButton;
        if (kind < 20) {
            type = QEvent::MouseButtonPress;
            button = AnyButton();
            held_ |= button;
        } else if (kind < 25) {
            type = QEvent::MouseButtonDblClick;
            button = AnyButton();
            held_ |= button;
        } else if (kind < 40) {
            type = QEvent::MouseButtonRelease;
            button = AnyButton();
            // Mostly a button that is held, as a real release is.
            for (Qt::MouseButton b : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton })
                if ((held_ & b) && Percent(60))
                    button = b;
            held_ &= ~Qt::MouseButtons(button);
        }
        const TPoint anchor = form_.BandAnchor();
        const TPoint end = form_.BandEnd();
        const bool band = BandShift(keys_, held_);
        if (type == QEvent::MouseButtonPress && IsArmButton(button) && band) {
            expect.bandActive = 1;
            expect.bandAnchor = p;
            expect.bandEnd = p;
        } else if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            && IsArmButton(button)) {
            expect.angleGain = ModelReachable(p) ? 1 : 0;
        } else if (type == QEvent::MouseMove && form_.BandActive() == 1 && band) {
            expect.bandEnd = p;
            expect.logGain = Span(anchor, end) + Span(anchor, p);
        } else if (type == QEvent::MouseButtonRelease && IsArmButton(button) && form_.BandActive() == 1
            && band) {
            expect.bandActive = 0;
            expect.logGain = Span(anchor, end);
        }
        SendPointer(form_, type, button, held_, keys_, p.X, p.Y);
        static const char* const names[] = { "move", "press", "double click", "release" };
        const char* name = names[type == QEvent::MouseButtonPress ? 1
                : type == QEvent::MouseButtonDblClick             ? 2
                : type == QEvent::MouseButtonRelease              ? 3
                                                                  : 0];
        return QStringLiteral("%1 %2 holding {%3} at %4")
            .arg(QLatin1String(name), ButtonName(button), Held(), PointText(p));
    }

    static QString ButtonName(Qt::MouseButton b)
    {
        return b == Qt::LeftButton  ? QStringLiteral("left")
            : b == Qt::RightButton  ? QStringLiteral("right")
            : b == Qt::MiddleButton ? QStringLiteral("middle")
            : b == Qt::NoButton     ? QString()
                                    : QStringLiteral("back");
    }

    QString Held() const
    {
        QStringList names;
        for (auto [key, name] : { std::pair { Qt::ShiftModifier, "Shift" }, { Qt::AltModifier, "Alt" },
                 { Qt::ControlModifier, "Ctrl" } })
            if (keys_ & key)
                names << QLatin1String(name);
        for (auto [b, name] : { std::pair { Qt::LeftButton, "Left" }, { Qt::RightButton, "Right" },
                 { Qt::MiddleButton, "Middle" }, { Qt::BackButton, "Back" } })
            if (held_ & b)
                names << QLatin1String(name);
        return names.join(u',');
    }

    // Takes the button's index from 0, so 0 is Button1. Button4 sets no expectation, which means
    // its circle must leave the panels, log, caption and band as they were.
    QString Click(int which, TExpect& expect)
    {
        QPushButton* buttons[] = { form_.Button1, form_.Button2, form_.Button3, form_.Button4 };
        if (which == 0)
            expect.cleared = true;
        if (which == 1 || which == 2) {
            // Only the traced log tells how many points were reachable, so the prediction is left
            // to Check.
            expect.angleGain = std::nullopt; // from the log the command traced
            expect.logGain = std::nullopt;
            expect.captionSet = true;
            expect.lineCommand = which == 1;
        }
        QTest::mouseClick(buttons[which], Qt::LeftButton);
        return QStringLiteral("click Button%1").arg(which + 1);
    }

    // Typed text that cannot be mistaken for an angle: letters and spaces, at the end of a
    // panel, so that it never joins a line the program wrote.
    QString TypeIntoAnglePanel()
    {
        // With no digits, sign or separator, such text can be told from an angle by its characters
        // alone, which is what Classify does. The doubled space comes up twice as often as a
        // letter.
        static const QString letters = QStringLiteral("abcxyz  ");
        const TPanelLines& panel = panels_[std::size_t(Uniform(0, 2))];
        TMemo* memo = panel.memo;
        // Adding only at the end leaves the earlier lines untouched, so Check needs to reread no
        // further back than the last known line.
        memo->SetCaretPosition(memo->TextLength());
        QString text;
        for (int i = Uniform(0, 6); i > 0; --i)
            text += letters[Uniform(0, int(letters.size()) - 1)];
        const QString name = QLatin1String(panel.name);
        switch (Uniform(0, 2)) {
        case 0:
            QTest::keyClicks(memo, text);
            return QStringLiteral("type '%1' into %2").arg(text, name);
        case 1:
            QTest::keyClicks(memo, text);
            QTest::keyClick(memo, Qt::Key_Return);
            return QStringLiteral("type '%1' and Return into %2").arg(text, name);
        default:
            memo->InsertText(text + QStringLiteral("\nabc\n") + text);
            return QStringLiteral("paste three lines around '%1' into %2").arg(text, name);
        }
    }

    // Anything, anywhere in the log; the commands empty it before they trace.
    QString TypeIntoLog(TExpect& expect)
    {
        // Enough to make whole points, broken ones and plain rubbish, so that the commands and the
        // band meet a log in any state.
        static const QString keys = QStringLiteral("0123456789,-, x");
        TMemo* memo = form_.Memo3;
        memo->SetCaretPosition(Uniform(0, int(memo->TextLength())));
        QString text;
        for (int i = Uniform(1, 8); i > 0; --i)
            text += keys[Uniform(0, int(keys.size()) - 1)];
        // Typing may split lines, join them or delete them all, so the gain is not predicted. The
        // angle panels, caption and band must still stay unchanged.
        expect.logGain = std::nullopt;
        switch (Uniform(0, 4)) {
        case 0:
            QTest::keyClicks(memo, text);
            return QStringLiteral("type '%1' into Memo3").arg(text);
        case 1:
            QTest::keyClick(memo, Qt::Key_Return);
            return QStringLiteral("Return in Memo3");
        case 2:
            QTest::keyClick(memo, Qt::Key_Backspace);
            return QStringLiteral("Backspace in Memo3");
        case 3:
            QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(memo, Qt::Key_Delete);
            return QStringLiteral("select all and delete in Memo3");
        default:
            memo->InsertText(text + u'\n' + text);
            return QStringLiteral("paste '%1' twice into Memo3").arg(text);
        }
    }

    QString Act(TExpect& expect)
    {
        // Tested between steps, so it is no hard cap: a single move can trace two spans of up to
        // 80000 lines each before the next step clears them.
        if (form_.Memo3->LineCount() > kLogLimit)
            return Click(0, expect);
        // Of 1000 steps, 8 press Clear, 8 Button2, 4 Button3 and 4 Button4; 20 type into an angle
        // panel, 20 into the log, 10 process events, and the other 926 are pointer events.
        const int r = Uniform(0, 999);
        if (r < 8)
            return Click(0, expect);
        if (r < 16)
            return Click(1, expect);
        if (r < 20)
            return Click(2, expect);
        if (r < 24)
            return Click(3, expect);
        if (r < 44)
            return TypeIntoAnglePanel();
        if (r < 64)
            return TypeIntoLog(expect);
        if (r < 74) {
            // Lets pending repaints run, as the event loop would between events.
            QCoreApplication::processEvents();
            return QStringLiteral("process events");
        }
        return Pointer(expect);
    }

    // Classifies the panel's lines from `from` on; a fault, or empty.
    QString Classify(TPanelLines& panel, int from)
    {
        const int n = panel.memo->LineCount();
        // Nothing but Clear shortens an angle panel, and Check empties the record before calling
        // here in that case, so any shortfall means lines went missing.
        if (n < int(panel.program.size()))
            return QStringLiteral("%1 lost lines: %2 left of %3")
                .arg(QLatin1String(panel.name))
                .arg(n)
                .arg(panel.program.size());
        from = std::min(from, int(panel.program.size()));
        for (int i = from; i < int(panel.program.size()); ++i)
            panel.programLines -= panel.program[std::size_t(i)];
        panel.program.resize(std::size_t(from));
        for (int i = from; i < n; ++i) {
            const QString line = panel.memo->Line(i);
            const QString fault = AngleTextFault(line, separator_);
            // An empty line passes as typed, since Return on a blank line makes one.
            bool typed = true;
            for (QChar c : line)
                typed = typed && ((c >= u'a' && c <= u'z') || c == u' ');
            if (!fault.isEmpty() && !typed)
                return QStringLiteral("%1 line %2 \"%3\" is neither typed nor an angle: %4")
                    .arg(QLatin1String(panel.name))
                    .arg(i)
                    .arg(line, fault);
            panel.program.push_back(fault.isEmpty() ? 1 : 0);
            panel.programLines += panel.program.back();
        }
        return {};
    }

    // The lines of the log a command has just traced: all points, how many reachable.
    QString CheckTracedLog(long long expectedLines, long long& reachable)
    {
        const TMemo& log = *form_.Memo3;
        if (log.LineCount() != expectedLines)
            return QStringLiteral("the command logged %1 lines, not %2")
                .arg(log.LineCount())
                .arg(expectedLines);
        reachable = 0;
        for (int i = 0; i < log.LineCount(); ++i) {
            const auto p = ModelLogPoint(log.Line(i));
            if (!p)
                return QStringLiteral("log line %1 \"%2\" is no point").arg(i).arg(log.Line(i));
            reachable += ModelReachable(*p);
        }
        return {};
    }

    // Checks the panels first, bringing the line record up to date, and then the gains, log,
    // caption and band. The first mismatch ends the run, so the record need not be consistent
    // after a fault.
    QString Check(const TExpect& expect, const QString& captionBefore, const TBandState& band,
        long long logBefore, bool full, bool final = false)
    {
        if (form_.Busy())
            return QStringLiteral("still busy");
        std::array<long long, 3> before {};
        for (std::size_t i = 0; i < panels_.size(); ++i) {
            TPanelLines& panel = panels_[i];
            if (expect.cleared) {
                if (panel.memo->LineCount() != 0)
                    return QStringLiteral("%1 not empty after Clear").arg(QLatin1String(panel.name));
                // Emptied before the baseline below is taken, so that gains after Clear are
                // counted from zero.
                panel.program.clear();
                panel.programLines = 0;
            }
            // The rows hold together whatever the storm did to them.
            if (const QString broken = testing::PanelInvariants(*panel.memo, 50); !broken.isEmpty())
                return QLatin1String(panel.name) + QStringLiteral(": ") + broken;
            // Must come before Classify, which updates programLines; the difference between the
            // two is the step's gain.
            before[i] = panel.programLines;
            const int previous = int(panel.program.size());
            // The last line may be a typed one the storm has just extended.
            const QString fault = Classify(panel, full ? 0 : std::max(0, previous - 1));
            if (!fault.isEmpty())
                return fault;
        }
        if (final)
            return {};

        // An arm move writes one line to each of the three panels, so their gains must agree even
        // where the amount is not predicted. Typed lines count as 0 and do not disturb this.
        const long long gain = panels_[0].programLines - before[0];
        for (std::size_t i = 1; i < panels_.size(); ++i)
            if (panels_[i].programLines - before[i] != gain)
                return QStringLiteral("angle panels gained %1, %2 and %3 lines")
                    .arg(panels_[0].programLines - before[0])
                    .arg(panels_[1].programLines - before[1])
                    .arg(panels_[2].programLines - before[2]);

        long long expectedGain = expect.angleGain.value_or(0);
        const int log = form_.Memo3->LineCount();
        if (expect.cleared) {
            if (log != 0)
                return QStringLiteral("log not empty after Clear");
        } else if (expect.captionSet) {
            // Button2 traces the band, Button3 the fixed arc of 105 points.
            long long reachable = 0;
            // The band is the one copied before the click. Any number of lines other than its
            // span, or other than 105 for Button3, is a fault.
            const QString fault
                = CheckTracedLog(expect.lineCommand ? Span(band.anchor, band.end) : 105, reachable);
            if (!fault.isEmpty())
                return fault;
            // Points out of reach are logged but write no angle line.
            expectedGain = reachable;
            // The caption counts all panel lines, typed and earlier ones included, and so may
            // exceed the step's gain: one reachable press followed by Button3 on empty panels
            // gives 106--106--105.
            const QString summary = QStringLiteral("%1--%2--%3")
                                        .arg(form_.Memo1->LineCount())
                                        .arg(form_.Memo2->LineCount())
                                        .arg(log);
            if (form_.windowTitle() != summary)
                return QStringLiteral("caption \"%1\", panels hold %2").arg(form_.windowTitle(), summary);
        } else if (expect.logGain && log - logBefore != *expect.logGain) {
            return QStringLiteral("log gained %1 lines, not %2").arg(log - logBefore).arg(*expect.logGain);
        }
        // Only Button2 and Button3 may touch the caption; even Clear must leave it.
        if (!expect.captionSet && form_.windowTitle() != captionBefore)
            return QStringLiteral("caption changed to \"%1\"").arg(form_.windowTitle());
        if (gain != expectedGain)
            return QStringLiteral("angle panels gained %1 lines, not %2").arg(gain).arg(expectedGain);

        const TBandState after { form_.BandActive(), form_.BandAnchor(), form_.BandEnd() };
        // Any part of the band without a prediction must equal its copy from before the step, so
        // an unexpected change fails just as a missing one does.
        if (after.active != expect.bandActive.value_or(band.active)
            || after.anchor != expect.bandAnchor.value_or(band.anchor)
            || after.end != expect.bandEnd.value_or(band.end))
            return QStringLiteral("band %1 %2-%3, was %4 %5-%6")
                .arg(after.active)
                .arg(PointText(after.anchor), PointText(after.end))
                .arg(band.active)
                .arg(PointText(band.anchor), PointText(band.end));
        return {};
    }

    TForm1& form_;
    // Every choice in the storm is drawn from this one engine, in a fixed order; an added or
    // removed draw changes all that follows for the same seed.
    std::mt19937_64 rng_;
    QChar separator_;
    std::array<TPanelLines, 3> panels_;
    // The buttons the storm believes are down. They are kept between steps so that separate events
    // can add up to a drag.
    Qt::MouseButtons held_;
    Qt::KeyboardModifiers keys_;
};

std::optional<std::uint64_t> EnvNumber(const char* name)
{
    bool ok = false;
    // Base 0 follows the C prefixes, so 0x5eed is accepted as well as 24301. An unset variable or
    // text that is no number gives nullopt, while 0 is a valid value.
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok, 0);
    return ok ? std::optional<std::uint64_t>(value) : std::nullopt;
}

} // namespace

class TestStorm : public QObject
{
    Q_OBJECT
private slots:
    void storm_data();
    void storm();
};

void TestStorm::storm_data()
{
    QTest::addColumn<quint64>("seed");
    // TWOLINK_STORM_SEED replays one seed, for example one a failure printed.
    if (const auto seed = EnvNumber("TWOLINK_STORM_SEED")) {
        QTest::newRow("seed from TWOLINK_STORM_SEED") << quint64(*seed);
        // The fixed and random seeds are left out, so a replay runs nothing but the seed asked
        // for.
        return;
    }
    for (std::uint64_t seed : kSeeds)
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed)) << quint64(seed);
    const quint64 random = QRandomGenerator::system()->generate64();
    // Printed before the storm starts, so the seed is in the output even if the run crashes or
    // hangs.
    qInfo("random storm seed: %llu", static_cast<unsigned long long>(random));
    QTest::newRow("random seed") << random;
}

void TestStorm::storm()
{
    QFETCH(quint64, seed);
    // The count does not enter the random draws, so a smaller one replays the beginning of the
    // same storm. A failure at step 1234 needs at least 1235 steps.
    const int steps = int(EnvNumber("TWOLINK_STORM_STEPS").value_or(kStormSteps));
    // Declared before the form so that it is destroyed after it, as the form is handed its
    // address.
    TZeroWait wait;
    TForm1 form;
    form.SetWait(&wait);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TStorm storm(form, seed);
    const QString fault = storm.Run(steps);
    // The first arg call fills both places marked %1 with the seed, so the message ends in the
    // setting that replays it.
    if (!fault.isEmpty())
        QFAIL(qPrintable(
            QStringLiteral("seed %1, %2; replay with TWOLINK_STORM_SEED=%1").arg(seed).arg(fault)));
}

QTEST_MAIN(TestStorm)
#include "tst_storm.moc"
