#pragma once

#include "panel/Memo.h"
#include "pause/InputHold.h"
#include "pause/Pause.h"
#include "support/Waits.h"
#include "surface/ShiftState.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QPlainTextEdit;
class QWidget;

namespace twolink {
class TForm1;
}

namespace twolink::bench {

// Runs the registered benchmarks inside a QApplication (offscreen unless QT_QPA_PLATFORM says
// otherwise). `cleanup` runs before the application goes, so widgets kept between benchmark
// runs are destroyed while Qt is still up.
int RunBenchmarks(int argc, char** argv, const std::function<void()>& cleanup = {});

using testing::TZeroWait;

// Main windows kept between the runs of a benchmark, one for each key (a panel size, say), so
// that filling them is not repeated.
class TKeptForms
{
public:
    TKeptForms();
    ~TKeptForms();
    // The window for `key`; made, shown until painted and handed to `setUp` the first time.
    TForm1& Get(int key, const std::function<void(TForm1&)>& setUp);
    void Clear();

private:
    std::map<int, std::unique_ptr<TForm1>> forms_;
};

// The point-log lines TraceLine writes for the segment p0 to p1, in order.
QStringList TraceLog(TPoint p0, TPoint p1);

// `count` lines taken cyclically from `pattern`, each followed by '\n'.
QString CycledLines(const QStringList& pattern, int count);

// Removes every line from `first` on, keeping what the panel holds before it exactly as it was
// (with the empty row at the end when `openRow`). The removed text is left where the document
// cannot collect it: with undo off, a removal would otherwise make a later insertion compact
// the whole document, a cost the program itself never pays because it only appends or clears.
void TruncateLines(QPlainTextEdit& edit, int first, bool openRow);
// The same for a panel of the program's; `first` counts rows.
void TruncateLines(TMemo& memo, int first, bool openRow);

// Resident memory of this process, in bytes.
long long ResidentBytes();

// What a log holds: random pixels over the drawing area; the same with one line in 1,000 written
// otherwise than the program writes it (a plus sign, leading zeros, "-0"), all of them good point-log
// lines; or a band's traced segments, as a band drag logs them.
enum class TLogKind { Random, Mixed, Traced };

// Writes a log of `lines` lines of a kind to `path`, seeded, the same for the same count and kind;
// false when it cannot be written.
bool WriteLog(const QString& path, long long lines, TLogKind kind = TLogKind::Random);

// Shows the widget and runs the event loop until `painted` says the first frame is done.
void ShowUntilPainted(QWidget& widget, const std::function<bool()>& painted);

} // namespace twolink::bench
