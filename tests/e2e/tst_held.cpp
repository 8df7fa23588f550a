// Input held through a command, in a real X server with a window manager: xdotool's keys and
// clicks reach the window while a replay pauses, and what they ask for (a shortcut's file dialog
// among them) must then run and take input like anything else. The window runs in this process,
// so that the test can see what is held; a thread of its own plays the user, since a dialog's
// event loop keeps the test's main thread inside it.

#include "pause/InputHold.h"
#include "pause/Pause.h"
#include "support/Xdotool.h"
#include "ui/FileActions.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QMutex>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace twolink;

namespace {

using testing::kPatience;

// The user: runs in its own thread, reaches the window through the X server only, and asks the
// window's thread what it shows.
class TUser
{
public:
    explicit TUser(TForm1& form)
        : form_(form)
    {
    }

    // Runs xdotool and waits for it.
    void Xdotool(const QStringList& args)
    {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), args);
        if (!xdotool.waitForFinished(kPatience))
            Fail(QStringLiteral("xdotool %1 did not finish").arg(args.join(u' ')));
    }
    void Keys(const QString& keys) { Xdotool({ "key", "--clearmodifiers", keys }); }
    void Type(const QString& text) { Xdotool({ "type", "--delay", "5", text }); }
    void ClickAt(QPoint global)
    {
        Xdotool({ "mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1" });
    }

    // fn's result, computed in the window's thread, where every nested event loop runs it too.
    template <typename F> auto Ask(F fn)
    {
        decltype(fn()) result {};
        QMetaObject::invokeMethod(
            &form_, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
        return result;
    }

    // Polls until done() holds; false, with a failure recorded, when the time is up.
    template <typename Done> bool WaitFor(Done done, const QString& what, int timeoutMs = kPatience)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!done()) {
            if (deadline.hasExpired()) {
                Fail(what);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The title of the modal dialog or message box that shows, empty when none does.
    QString Modal()
    {
        return Ask([] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->isVisible() ? modal->windowTitle() : QString();
        });
    }
    bool Running()
    {
        return Ask([] { return CommandRunning(); });
    }
    bool Held()
    {
        return Ask([] { return InputHeld(); });
    }
    QString Caption()
    {
        return Ask([this] { return form_.windowTitle(); });
    }
    QPoint Centre(QWidget* widget)
    {
        return Ask([widget] { return widget->mapToGlobal(widget->rect().center()); });
    }

    void Fail(const QString& why)
    {
        const QMutexLocker lock(&mutex_);
        failures_ << why;
    }
    QStringList Failures()
    {
        const QMutexLocker lock(&mutex_);
        return failures_;
    }

    // Once a dialog shows, it takes input at once: nothing stays held behind it. Keys go to it
    // once the window manager has given it the focus, as a user sees it has.
    void ExpectDialogTakesInput(const QString& title)
    {
        if (!WaitFor([&] { return Modal() == title; }, QStringLiteral("no %1 dialog").arg(title)))
            return;
        WaitFor([&] { return !Held(); }, QStringLiteral("input held while %1 shows").arg(title), 2000);
        WaitFor(
            [&] {
                return Ask([] {
                    QWidget* modal = QApplication::activeModalWidget();
                    return modal && QApplication::activeWindow() == modal;
                });
            },
            QStringLiteral("the %1 dialog never got the focus").arg(title));
    }

private:
    TForm1& form_;
    QMutex mutex_;
    QStringList failures_;
};

// Runs the user's part in its own thread while the window's thread handles events, nested loops
// included; afterwards closes whatever the user left open, so that a fault ends the test rather
// than hanging it.
template <typename Part> QStringList Play(TForm1& form, Part part)
{
    TUser user(form);
    std::atomic<bool> done = false;
    std::thread thread([&] {
        part(user);
        // Whatever is left open is closed from the window's thread, as no user could.
        for (int i = 0; i < 10; ++i) {
            const bool open = user.Ask([] {
                QWidget* modal = QApplication::activeModalWidget();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                return modal != nullptr;
            });
            if (!open)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        done = true;
    });
    while (!done)
        QTest::qWait(10);
    thread.join();
    // Let go of whatever the user may have left pressed.
    QProcess::execute(QStringLiteral("xdotool"), { "keyup", "ctrl", "shift", "mouseup", "1" });
    return user.Failures();
}

struct TShownWindow
{
    explicit TShownWindow(int speedUp)
        : wait(speedUp)
    {
        form.SetWait(&wait);
        form.FileActions().OnError = [](const QString&, const QString&) {};
        form.show();
        form.activateWindow();
    }
    TForm1 form;
    TEventLoopWait wait;
};

} // namespace

class TestHeld : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dialogAfterAReplay_data();
    void dialogAfterAReplay();
    void soak_data();
    void soak();

private:
    QTemporaryDir dir_;
};

void TestHeld::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The dialogs open in the working folder: what the soak saves goes there.
    QVERIFY(QDir::setCurrent(dir_.path()));
    QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"), "needs a real X server");
}

void TestHeld::dialogAfterAReplay_data()
{
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("typed"); // typed into the dialog, then Enter; none: Escape
    QTest::newRow("Ctrl+S, Escape") << "ctrl+s"
                                    << "Save Point Log"
                                    << "";
    QTest::newRow("Ctrl+O, Escape") << "ctrl+o"
                                    << "Open Point Log"
                                    << "";
    QTest::newRow("Ctrl+Shift+S, Escape") << "ctrl+shift+s"
                                          << "Save Picture"
                                          << "";
    QTest::newRow("Ctrl+S, a name typed") << "ctrl+s"
                                          << "Save Point Log"
                                          << "typed-after-replay";
    QTest::newRow("Ctrl+Shift+S, a name typed") << "ctrl+shift+s"
                                                << "Save Picture"
                                                << "picture-after-replay";
}

// A shortcut pressed during a replay opens its dialog once the replay has ended, and the dialog
// takes keys: its own release keys queued behind it once kept it from ever seeing any.
void TestHeld::dialogAfterAReplay()
{
    QFETCH(QString, shortcut);
    QFETCH(QString, dialog);
    QFETCH(QString, typed);
    TShownWindow w(1);
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    // Three points: a replay of a second and a half.
    w.form.Memo3->AddLines(QStringLiteral("250,120\n251,120\n252,120\n"));
    const QStringList failures = Play(w.form, [&](TUser& user) {
        user.Keys(QStringLiteral("ctrl+r"));
        if (!user.WaitFor([&] { return user.Running(); }, QStringLiteral("Ctrl+R started no replay")))
            return;
        user.Keys(shortcut);
        if (!user.Modal().isEmpty() || !user.Running())
            user.Fail(QStringLiteral("the dialog did not wait for the replay"));
        user.ExpectDialogTakesInput(dialog);
        if (typed.isEmpty()) {
            user.Keys(QStringLiteral("Escape"));
        } else {
            user.Type(QDir(dir_.path()).filePath(typed));
            user.Keys(QStringLiteral("Return"));
        }
        if (!user.WaitFor([&] { return user.Modal().isEmpty(); },
                QStringLiteral("the %1 dialog ignored the keys").arg(dialog), 5000))
            return;
        if (user.Caption() != QStringLiteral("3--3--3"))
            user.Fail(QStringLiteral("the replay ended with the caption %1").arg(user.Caption()));
        // And the window takes keys again.
        user.Keys(QStringLiteral("ctrl+r"));
        user.WaitFor([&] { return user.Caption() == QStringLiteral("6--6--3"); },
            QStringLiteral("a second Ctrl+R did not replay"));
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    if (!typed.isEmpty()) {
        const QString suffix = dialog == QStringLiteral("Save Picture") ? ".png" : ".txt";
        QVERIFY(QFileInfo(QDir(dir_.path()).filePath(typed + suffix)).size() > 0);
    }
}

void TestHeld::soak_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("seconds");
    // TWOLINK_SOAK_SEED and TWOLINK_SOAK_SECONDS run a longer or another soak.
    bool haveSeed = false;
    const quint64 seed = qEnvironmentVariable("TWOLINK_SOAK_SEED").toULongLong(&haveSeed, 0);
    bool haveSeconds = false;
    const int seconds = qEnvironmentVariableIntValue("TWOLINK_SOAK_SECONDS", &haveSeconds);
    QTest::newRow("seeded") << (haveSeed ? seed : quint64(20)) << (haveSeconds ? seconds : 20);
}

// A seeded random mix of clicks, presses, bands, the four shortcuts and their dialogs, replays
// sped up twenty times so that many of them overlap the rest; after every step nothing stays held
// once no command runs, and every dialog closes when asked.
void TestHeld::soak()
{
    QFETCH(quint64, seed);
    QFETCH(int, seconds);
    qInfo("seed %llu, %d s", static_cast<unsigned long long>(seed), seconds);
    TShownWindow w(20);
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.form.Memo3->AddLines(QStringLiteral("250,120\n251,121\n252,122\n"));
    QWidget* const buttons[] = { w.form.Button1, w.form.Button2, w.form.Button3, w.form.Button4 };
    const QStringList shortcuts { "ctrl+s", "ctrl+o", "ctrl+shift+s", "ctrl+r" };
    const QStringList names { "soak", "soak.txt", "soak.csv", "soak.png", "missing.txt", "." };
    int steps = 0;
    int dialogs = 0;
    const QStringList failures = Play(w.form, [&](TUser& user) {
        QRandomGenerator random(seed);
        const QPoint area = user.Centre(w.form.PaintBox1);
        const auto inArea
            = [&] { return area + QPoint(random.bounded(-150, 150), random.bounded(-150, 150)); };
        const QDeadlineTimer deadline { std::chrono::seconds(seconds) };
        while (!deadline.hasExpired() && user.Failures().isEmpty()) {
            ++steps;
            const QString modal = user.Modal();
            if (!modal.isEmpty() && !user.Running()
                && !user.WaitFor([&] { return !user.Held(); },
                    QStringLiteral("step %1: input held while %2 shows").arg(steps).arg(modal), 2000))
                break;
            const int what = random.bounded(100);
            if (!modal.isEmpty() && what < 40) {
                ++dialogs;
                if (what < 25) {
                    user.Keys(QStringLiteral("Escape"));
                } else {
                    user.Type(names[random.bounded(int(names.size()))]);
                    user.Keys(QStringLiteral("Return"));
                }
            } else if (what < 55) {
                user.Keys(shortcuts[random.bounded(int(shortcuts.size()))]);
            } else if (what < 70) {
                // Button3's arc only now and then: it is the longest command.
                const int others[] = { 0, 1, 3 };
                const int button = what < 58 ? random.bounded(4) : others[random.bounded(3)];
                user.ClickAt(user.Centre(buttons[button]));
            } else if (what < 85) {
                const QPoint p = inArea();
                user.ClickAt(p);
            } else if (what < 95) {
                const QPoint a = inArea();
                const QPoint b = a + QPoint(random.bounded(-5, 6), random.bounded(-5, 6));
                user.Xdotool({ "mousemove", QString::number(a.x()), QString::number(a.y()), "keydown", "ctrl",
                    "mousedown", "1", "mousemove", QString::number(b.x()), QString::number(b.y()), "mouseup",
                    "1", "keyup", "ctrl" });
            } else {
                user.Type(QStringLiteral("x"));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(random.bounded(150)));
        }
        // The end: every dialog closes when asked, every command ends, and nothing stays held.
        const QDeadlineTimer settle(kPatience * 2);
        while (!settle.hasExpired() && (!user.Modal().isEmpty() || user.Running() || user.Held())) {
            if (!user.Modal().isEmpty())
                user.Keys(QStringLiteral("Escape"));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!user.Modal().isEmpty() || user.Running() || user.Held())
            user.Fail(QStringLiteral("after %1 steps: %2 still shows, a command %3, input %4")
                          .arg(steps)
                          .arg(user.Modal())
                          .arg(user.Running() ? "runs" : "does not run")
                          .arg(user.Held() ? "held" : "not held"));
        // A press reaches the window: the arm moves and the angle panels gain a line.
        const int before = user.Ask([&] { return w.form.Memo1->LineCount(); });
        user.ClickAt(area + QPoint(50, -80));
        user.WaitFor([&] { return user.Ask([&] { return w.form.Memo1->LineCount(); }) > before; },
            QStringLiteral("a press after the soak did not move the arm"));
    });
    qInfo("%d steps, %d answered in dialogs", steps, dialogs);
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(seed) + failures.join(u'\n')));
}

QTEST_MAIN(TestHeld)
#include "tst_held.moc"
