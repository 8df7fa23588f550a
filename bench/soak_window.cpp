// A soak of the window: a cycle of the user's work (presses, bands, the tracing commands and their
// replays, Follow Point Log, Save and Open, Clear, and a log large enough for Open's threads) repeated for a
// given time, the process's resident size printed at intervals. After the warm-up, the growth per hour must
// stay within the target, or the program exits 1.
//
//   build-bench/bench/soak_window [MINUTES [WARM-UP MINUTES [INTERVAL SECONDS [TARGET MB/HOUR [dialogs]]]]]
//
// Defaults: 60 minutes, 10 of warm-up, a reading every 60 seconds, 1 MB an hour. With "dialogs",
// Save and Open go through their file dialogs, answered as a user would (Qt keeps the dialogs'
// history in $HOME/.config/QtProject.conf: give the run a HOME of its own). The growth is
// the slope of a least-squares line through the readings after the warm-up, so that one reading
// caught high or low moves it little.
#include "Support.h"
#include "support/Dialogs.h"
#include "support/Waits.h"
#include "ui/FileActions.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

using namespace twolink;

namespace {

void Pointer(TForm1& form, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
    Qt::KeyboardModifiers keys, int x, int y)
{
    const QPointF local(x, y);
    QMouseEvent event(type, local, form.PaintBox1->mapToGlobal(local), button, held, keys);
    QCoreApplication::sendEvent(form.PaintBox1, &event);
}

// A log large enough to be read in pieces on threads.
QString LargeLog(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray text;
    for (int i = 0; i < 800'000; ++i)
        text += QByteArray::number(i % 417) + ',' + QByteArray::number(i % 393) + '\n';
    file.write(text);
    return path;
}

bool dialogs = false;

// Runs a file command on `path`: straight, or through its dialog, answered.
void FileCommand(QAction* action, const QString& path, const std::function<void()>& straight)
{
    if (!dialogs) {
        straight();
        return;
    }
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] { testing::AnswerFileDialogs(path); });
    answer.start(5);
    action->trigger();
}

void Save(TForm1& form, const QString& path)
{
    FileCommand(
        form.FileActions().SavePointLogAction(), path, [&] { form.FileActions().SavePointLogTo(path); });
}

void Open(TForm1& form, const QString& path)
{
    FileCommand(
        form.FileActions().OpenPointLogAction(), path, [&] { form.FileActions().OpenPointLogFrom(path); });
}

// One round of the cycle, its points drawn from `random`; every tenth opens the large log too.
void Round(TForm1& form, std::mt19937& random, const QString& log, const QString& large, long long round)
{
    std::uniform_int_distribution<int> x(0, 416);
    std::uniform_int_distribution<int> y(0, 392);
    for (int i = 0; i < 5; ++i) {
        const int px = x(random);
        const int py = y(random);
        Pointer(form, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, px, py);
        Pointer(form, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, px, py);
    }
    // A band dragged about and released.
    Pointer(form, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, x(random),
        y(random));
    for (int i = 0; i < 20; ++i)
        Pointer(
            form, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier, x(random), y(random));
    Pointer(form, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier, x(random),
        y(random));
    form.Button2->click(); // a line traced and replayed
    form.Button3->click(); // the arc
    form.FileActions().FollowPointLogAction()->trigger();
    Save(form, log);
    form.Button1->click(); // Clear
    Open(form, log);
    form.Button4->click();
    form.Button1->click();
    if (round % 10 == 0) {
        Open(form, large);
        form.Memo3->repaint();
        form.Button1->click();
    }
    QCoreApplication::processEvents();
}

double ResidentMB()
{
    return double(bench::ResidentBytes()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const double minutes = argc > 1 ? std::atof(argv[1]) : 60;
    const double warmUp = argc > 2 ? std::atof(argv[2]) : 10;
    const double interval = argc > 3 ? std::atof(argv[3]) : 60;
    const double target = argc > 4 ? std::atof(argv[4]) : 1.0;
    dialogs = argc > 5 && QByteArray(argv[5]) == "dialogs";

    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("soak.txt"));
    const QString large = LargeLog(dir);
    testing::TZeroWait wait;
    TForm1 form;
    form.SetWait(&wait);
    form.FileActions().OnError
        = [](const QString&, const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    form.show();
    QCoreApplication::processEvents();

    std::mt19937 random { 27 };
    QElapsedTimer clock;
    clock.start();
    std::vector<std::pair<double, double>> readings; // minutes, MB, after the warm-up
    double nextReading = 0;
    long long rounds = 0;
    std::printf("minute\trounds\tresident MB\n");
    // Read just after a round that opened the large log, so that every reading sees the same state.
    for (double now = 0; now < minutes || rounds % 10 != 0; now = double(clock.elapsed()) / 60000.0) {
        Round(form, random, log, large, ++rounds);
        if (rounds % 10 == 0 && (now >= nextReading || now >= minutes)) {
            const double mb = ResidentMB();
            std::printf("%.1f\t%lld\t%.2f\n", now, rounds, mb);
            std::fflush(stdout);
            if (now >= warmUp)
                readings.emplace_back(now, mb);
            nextReading += interval / 60.0;
        }
    }
    if (readings.size() < 3) {
        std::printf("too few readings after the warm-up for a slope\n");
        return 1;
    }
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [t, m] : readings) {
        sx += t;
        sy += m;
        sxx += t * t;
        sxy += t * m;
    }
    const double n = double(readings.size());
    const double perHour = 60.0 * (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double span = readings.back().second - readings.front().second;
    std::printf("after the warm-up: %.2f MB to %.2f MB (%+.2f MB), slope %+.2f MB an hour; target <= %.2f\n",
        readings.front().second, readings.back().second, span, perHour, target);
    return perHour <= target ? 0 : 1;
}
