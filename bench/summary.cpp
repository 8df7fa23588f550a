// Reads the benchmark programs' JSON output and prints every figure beside its baseline, the
// ratio and the target, as a Markdown table; writes the same figures as JSON.
//
// Usage: bench_summary --cores N --out FILE results.json...
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace {

// Compares named benchmark runs with one another and judges the ratios against fixed targets. Load
// fills runs and failedRuns from each input; Figures looks names up there and hands one TFigure
// per comparison to Emit, which adds a table row and a JSON object and folds the verdict into
// allHold. This state is shared by the whole program, so the inputs must be loaded before Figures
// runs, and Figures must run once, because Emit appends. A run that is not found travels as an
// empty optional: it shows as a dash or a blank, and it fails a figure that has a target.
struct TRun
{
    // Holds the mean of the plain runs when the input has no median entry.
    double ns = 0; // real time of one iteration, the median over repetitions
    // The whole JSON entry, where Counter finds a benchmark's own counters by key. It is the
    // median's entry if there is one, otherwise that of the first plain run.
    QJsonObject fields;
};

// Keyed by what BaseName returns, and gathered over all the input files. A median read later
// replaces an earlier entry of the same name.
std::map<QString, TRun> runs;
// Runs that reported an error (a panel that lost text, say), with the error.
std::map<QString, QString> failedRuns;

// A unit other than these three, a missing one included, leaves the value as it is, taken as
// nanoseconds. For example, 2.12 with "s" gives 2.12e9.
double Nanoseconds(double value, const QString& unit)
{
    if (unit == u"us")
        return value * 1e3;
    if (unit == u"ms")
        return value * 1e6;
    if (unit == u"s")
        return value * 1e9;
    return value;
}

// "startup/warm/TForm1/manual_time" and the like become "startup/warm/TForm1".
QString BaseName(QString name)
{
    // Only these suffixes go. Sizes and named arguments, as in "open_lines/TForm1/one_line:1",
    // must stay, because Figures tells runs apart by them.
    static const QRegularExpression suffix(
        QStringLiteral("/(iterations:\\d+|repeats:\\d+|manual_time|real_time)"));
    // Takes out every match, so a name with both an iterations part and a manual_time part loses
    // both.
    return name.remove(suffix);
}

// False means only that the file could not be opened. Text that does not parse as JSON gives an
// empty array, so nothing is added and the result is still true.
bool Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonArray benchmarks
        = QJsonDocument::fromJson(file.readAll()).object().value(u"benchmarks").toArray();
    // Sum and count of the plain runs by name, for this file alone.
    std::map<QString, std::pair<double, int>> means;
    for (const QJsonValue& value : benchmarks) {
        const QJsonObject b = value.toObject();
        // Repetitions and their aggregates are brought together under one key by run_name; name is
        // the fallback for entries without it.
        const QString name = BaseName(b.value(u"run_name").toString(b.value(u"name").toString()));
        const double ns = Nanoseconds(b.value(u"real_time").toDouble(), b.value(u"time_unit").toString());
        // Skipped before its time can reach runs or the means. Unless another entry has the same
        // name, lookups then find nothing and the figures that use it count as not measured.
        if (b.value(u"error_occurred").toBool()) {
            failedRuns[name] = b.value(u"error_message").toString();
            continue;
        }
        // Aggregates other than the median are dropped here. They must not fall through to the
        // branch below, which would count them as further repetitions.
        if (b.value(u"run_type").toString() == u"aggregate") {
            if (b.value(u"aggregate_name").toString() == u"median")
                runs[name] = { ns, b };
        } else {
            // The first lookup of a name creates { 0, 0 }. Runs of 10, 20 and 60 ns end as { 90, 3
            // }, which the loop below turns into 30 ns if no median came.
            auto& [sum, count] = means[name];
            sum += ns;
            ++count;
            // Keeps the counters of the first repetition, and leaves a median that is already
            // stored alone. The time is filled in after the loop, once the sum is complete.
            if (!runs.count(name))
                runs[name].fields = b;
        }
    }
    // Without repetitions there is no median: use the mean.
    for (const auto& [name, sum] : means)
        if (!runs.count(name) || runs[name].fields.value(u"run_type").toString() != u"aggregate")
            runs[name].ns = sum.first / sum.second;
    return true;
}

// Looks up with find, not operator[], which would add an empty run for an unknown name and so put
// a false 0 into the JSON output.
std::optional<double> Time(const QString& name)
{
    const auto it = runs.find(name);
    if (it == runs.end())
        return std::nullopt;
    return it->second.ns;
}

// Counters sit in the JSON entry beside the standard keys. A missing run and a missing counter
// give the same empty result, so neither can pass for a measured 0.
std::optional<double> Counter(const QString& name, const QString& counter)
{
    const auto it = runs.find(name);
    if (it == runs.end() || !it->second.fields.contains(counter))
        return std::nullopt;
    return it->second.fields.value(counter).toDouble();
}

// The unit is chosen before rounding, so 999.7 prints as "1000 ns". Below ten units there are two
// decimals and above that one: 9,500 gives "9.50 µs" and 46,000,000 gives "46.0 ms". Seconds have
// two throughout.
QString Duration(double ns)
{
    if (ns < 1e3)
        return QString::number(ns, 'f', 0) + QStringLiteral(" ns");
    if (ns < 1e6)
        return QString::number(ns / 1e3, 'f', ns < 1e4 ? 2 : 1) + QStringLiteral(" µs");
    if (ns < 1e9)
        return QString::number(ns / 1e6, 'f', ns < 1e7 ? 2 : 1) + QStringLiteral(" ms");
    return QString::number(ns / 1e9, 'f', 2) + QStringLiteral(" s");
}

// Both bounds include the target itself. A figure with None is shown for information and cannot
// change allHold.
enum class TGoal { AtMost, AtLeast, None };

// Figures fills this by position, so the order of the members is part of its use: swapping two of
// the same type would still compile and mix up the figures. Members left out at the end keep their
// defaults, so a figure that stops at its unit has no target.
struct TFigure
{
    QString figure;
    QString measuredText;
    QString baselineText;
    // Empty means that no result was found, which Emit treats differently from a measured zero.
    std::optional<double> measured;
    std::optional<double> baseline;
    QString unit; // "ns" or a unit of the figure's own, such as "B/line"
    TGoal goal = TGoal::None;
    // A factor of the baseline, 0.15 meaning 15 percent of it, or an amount in the figure's unit
    // when absolute is set.
    double target = 0;
    // The target bounds the measured value itself, not its ratio to the baseline.
    bool absolute = false;
};

// Emit adds one entry here and one to tableRows per call, so both keep the order of the calls in
// Figures.
QJsonArray figuresJson;
QStringList tableRows;
// Can only turn from true to false; one missed or unmeasured target settles it for the whole run.
bool allHold = true;

// Settles the ratio and the verdict first, then writes them out twice, as a table row and as a
// JSON object.
void Emit(const TFigure& f)
{
    std::optional<double> ratio;
    // Zero or negative values give no ratio, which also keeps the division from meeting a zero
    // baseline. A target on the ratio then counts as not measured.
    if (f.measured && f.baseline && *f.measured > 0 && *f.baseline > 0)
        ratio = *f.measured / *f.baseline;
    // An absolute target needs no baseline, and a measured 0 is still judged: 0 MB against at most
    // 2 MB holds, though it has no ratio.
    const std::optional<double> checked = f.absolute ? f.measured : ratio;
    QString targetText = QStringLiteral("—");
    QString holdsText = QStringLiteral("—");
    std::optional<bool> holds;
    if (f.goal != TGoal::None) {
        // Four significant digits are for show only; the comparison below uses the full value. 0.3
        // * 17.5 reads "5.25".
        const QString bound = QString::number(f.target, 'g', 4);
        targetText = (f.goal == TGoal::AtMost ? QStringLiteral("≤ ") : QStringLiteral("≥ ")) + bound
            + (f.absolute ? QStringLiteral(" ") + f.unit : QStringLiteral("×"));
        if (checked) {
            // With a target of at most 0.15, 30 ms against 250 ms is 0.12 and holds, while 40 ms
            // is 0.16 and does not.
            holds = f.goal == TGoal::AtMost ? *checked <= f.target : *checked >= f.target;
            holdsText = *holds ? QStringLiteral("yes") : QStringLiteral("**no**");
        } else {
            holdsText = QStringLiteral("not measured");
            // A missing number fails the target, so a benchmark that was renamed or left out
            // cannot pass unnoticed.
            holds = false;
        }
        // Both branches above have set holds, so it can be read here.
        allHold = allHold && *holds;
    }
    // Three decimals keep small ratios apart, such as 0.047 and 0.052. The verdict uses the
    // unrounded ratio, so 1.004 shows as "1.00×" and still misses a target of at most 1.0.
    const QString ratioText = ratio ? QString::number(*ratio, 'f', *ratio < 0.1 ? 3 : 2) + QStringLiteral("×")
                                    : QStringLiteral("—");
    const auto value = [&](const std::optional<double>& v) {
        // Only "ns" is scaled by Duration. Other units, "ms" among them, print as they are with
        // one decimal, such as "1.5 B/line".
        return !v             ? QStringLiteral("—")
            : f.unit == u"ns" ? Duration(*v)
                              : QString::number(*v, 'f', 1) + QStringLiteral(" ") + f.unit;
    };
    // One arg call with all eight texts fills the row in a single pass, so a percent sign and
    // digit inside a text are not taken for a place to fill. A missing baseline value leaves just
    // its text, while a missing measured value shows a dash.
    tableRows << QStringLiteral("| %1 | %2 %3 | %4 %5 | %6 | %7 | %8 |")
                     .arg(f.figure, f.measuredText, value(f.measured), f.baselineText,
                         f.baseline ? value(f.baseline) : QString(), ratioText, targetText, holdsText);
    QJsonObject o;
    o[u"figure"] = f.figure;
    o[u"measured"] = f.measuredText;
    o[u"unit"] = f.unit;
    // Unmeasured values are left out of the object, not written as 0.
    if (f.measured)
        o[u"value"] = *f.measured;
    // A dash as the baseline's text is how Figures says there is none, so both baseline keys are
    // left out.
    if (!f.baselineText.isEmpty() && f.baselineText != u"—") {
        o[u"baseline"] = f.baselineText;
        if (f.baseline)
            o[u"baseline_value"] = *f.baseline;
    }
    if (ratio)
        o[u"ratio"] = *ratio;
    if (f.goal != TGoal::None) {
        // The text as the table shows it, with its sign and unit, not a bare number.
        o[u"target"] = targetText;
        o[u"holds"] = holds.value_or(false);
    }
    figuresJson.append(o);
}

// Makes runs of different lengths comparable: 5 ms over 100,000 points is 50 ns a point. points
// must agree with the size in the run's name, as nothing here checks it.
std::optional<double> PerPoint(const QString& name, double points)
{
    const std::optional<double> t = Time(name);
    if (!t)
        return std::nullopt;
    return *t / points;
}

// The names must equal BaseName's results to the letter. A misspelt one raises no error and looks
// just like a run that was not measured. The order of the calls is the order of the rows.
void Figures()
{
    const QString ns = QStringLiteral("ns");
    const auto time = [](const char* name) { return Time(QLatin1String(name)); };
    const QString tform = QStringLiteral("TForm1::PaintBox1MouseMove");
    const QString block = QStringLiteral("QPlainTextEdit insertText, one block");
    Emit({ QStringLiteral("band move, 1140 lines logged, painted, 1k in Memo3"), tform, block,
        time("band_move/TForm1/1000"), time("band_move/insertText_block/1000"), ns });
    Emit({ QStringLiteral("band move, 1140 lines logged, painted, 1M in Memo3"), tform, block,
        time("band_move/TForm1/1000000"), time("band_move/insertText_block/1000000"), ns, TGoal::AtMost,
        0.15 });
    // Both sides are the same operation, so the ratio shows growth with the log's length: 10,000
    // times the lines may cost at most 30 percent more time.
    Emit({ QStringLiteral("band move, 10M lines against 1k"), QStringLiteral("at 10M"),
        QStringLiteral("at 1k"), time("band_move/TForm1/10000000"), time("band_move/TForm1/1000"), ns,
        TGoal::AtMost, 1.3 });
    Emit({ QStringLiteral("band move, 1M lines, logged points kept as numbers against as text"),
        QStringLiteral("points"), QStringLiteral("text log"), time("band_move/TForm1/1000000"),
        time("band_move/TForm1_text_log/1000000"), ns, TGoal::AtMost, 1.05 });
    Emit({ QStringLiteral("band move, 1M lines against 1k"), QStringLiteral("at 1M"), QStringLiteral("at 1k"),
        time("band_move/TForm1/1000000"), time("band_move/TForm1/1000"), ns });
    Emit({ QStringLiteral("bare panel's block insert, 1M lines against 1k"), QStringLiteral("at 1M"),
        QStringLiteral("at 1k"), time("band_move/insertText_block/1000000"),
        time("band_move/insertText_block/1000"), ns });
    // A band dragged for three minutes at 125 moves a second logs about 25M lines.
    Emit(
        { QStringLiteral("memory, resident bytes per logged line, a 3-minute band drag (25M lines) in Memo3"),
            QStringLiteral("Memo3"), QStringLiteral("QPlainTextEdit at 1M"),
            Counter(QStringLiteral("memory/Memo3/25000000"), QStringLiteral("bytes_per_line")),
            Counter(QStringLiteral("memory/QPlainTextEdit/1000000"), QStringLiteral("bytes_per_line")),
            QStringLiteral("B/line"), TGoal::AtMost, 1.5, true });
    // Opening a point log until its last line is drawn, against reading its bytes alone. The
    // targets are 0.3 times the ratios measured before the compact open (25M: 2.12 s against
    // 113 ms, 18.7×; 10M: 0.81 s against 46 ms, 17.5×).
    for (const auto& [lines, label, target] : { std::tuple { "1000000", "1M", 0.0 },
             { "10000000", "10M", 0.3 * 17.5 }, { "25000000", "25M", 0.3 * 18.7 } }) {
        // A target of 0 in the list marks a size that is shown but not judged, as 1M is here.
        const QString size = QLatin1String(lines);
        Emit({ QStringLiteral("Open Point Log until its last line is drawn, %1 lines")
                   .arg(QLatin1String(label)),
            QStringLiteral("TForm1"), QStringLiteral("reading the file alone"),
            Time(QStringLiteral("open/TForm1/") + size), Time(QStringLiteral("open/read_file/") + size), ns,
            target > 0 ? TGoal::AtMost : TGoal::None, target });
    }
    // Only the first entry names its type; the others are plain braces converted to it, so their
    // members must fit.
    for (const auto& [lines, label] : { std::pair { "10000000", "10M" }, { "25000000", "25M" } }) {
        const QString name = QStringLiteral("open_memory/TForm1/") + QLatin1String(lines);
        // VmHWM and VmRSS are Linux's peak and current resident sizes of a process. Both counters
        // come from one run, and 1.2 lets the peak stand a fifth above the size at rest.
        Emit({ QStringLiteral("peak resident while opening %1 lines, against resting after")
                   .arg(QLatin1String(label)),
            QStringLiteral("VmHWM"), QStringLiteral("VmRSS after"), Counter(name, QStringLiteral("peak_MB")),
            Counter(name, QStringLiteral("resting_MB")), QStringLiteral("MB"), TGoal::AtMost, 1.2 });
        // The empty braces are the missing baseline value, and the dash tells Emit to leave it out
        // of the JSON.
        Emit({ QStringLiteral("resident after opening %1 lines, whole process").arg(QLatin1String(label)),
            QStringLiteral("VmRSS"), QStringLiteral("—"), Counter(name, QStringLiteral("bytes_per_line")), {},
            QStringLiteral("B/line") });
    }
    // Logs that are not all points as the program writes them, and logs of traced segments.
    {
        const QString canonical = QStringLiteral("open_memory/TForm1/25000000");
        const QString mixed = QStringLiteral("open_memory/TForm1_mixed/25000000");
        const QString traced = QStringLiteral("open_memory/TForm1_traced/25000000");
        const QString perLine = QStringLiteral("bytes_per_line");
        const QString aboveEmpty = QStringLiteral("above_empty_bytes_per_line");
        const QString bytesPerLine = QStringLiteral("B/line");
        Emit({ QStringLiteral("Open Point Log, 25M lines, 1 in 1,000 not as the program writes them, against "
                              "all as it does"),
            QStringLiteral("mixed"), QStringLiteral("canonical"),
            Time(QStringLiteral("open/TForm1_mixed/25000000")), Time(QStringLiteral("open/TForm1/25000000")),
            ns, TGoal::AtMost, 1.3 });
        Emit({ QStringLiteral("peak resident while opening the mixed 25M lines, against resting after"),
            QStringLiteral("VmHWM"), QStringLiteral("VmRSS after"), Counter(mixed, QStringLiteral("peak_MB")),
            Counter(mixed, QStringLiteral("resting_MB")), QStringLiteral("MB"), TGoal::AtMost, 1.05 });
        // The ratio to the canonical log is shown, but absolute makes 6 bytes a line the bound on
        // the measured value.
        Emit({ QStringLiteral("resident after opening the mixed 25M lines, whole process"),
            QStringLiteral("mixed"), QStringLiteral("canonical"), Counter(mixed, perLine),
            Counter(canonical, perLine), bytesPerLine, TGoal::AtMost, 6, true });
        // With no baseline there is no ratio, so this target can only be judged as an absolute
        // one.
        Emit({ QStringLiteral("resident above the empty log after opening 25M random points"),
            QStringLiteral("random points"), QStringLiteral("—"), Counter(canonical, aboveEmpty), {},
            bytesPerLine, TGoal::AtMost, 4.5, true });
        Emit({ QStringLiteral(
                   "resident above the empty log after opening 25M lines of a band's traced segments"),
            QStringLiteral("traced"), QStringLiteral("random points"), Counter(traced, aboveEmpty),
            Counter(canonical, aboveEmpty), bytesPerLine, TGoal::AtMost, 1.5, true });
    }
    // A file that is one line costs no more than one of short lines: its line is refused once it
    // is longer than a point, and what it holds meanwhile is a block.
    Emit({ QStringLiteral("Open Point Log on 200 MB of one line (refused), against 200 MB of short lines"),
        QStringLiteral("one line"), QStringLiteral("short lines"),
        Time(QStringLiteral("open_lines/TForm1/one_line:1")),
        Time(QStringLiteral("open_lines/TForm1/one_line:0")), ns, TGoal::AtMost, 1.5 });
    {
        const QString name = QStringLiteral("open_line_memory/TForm1");
        Emit({ QStringLiteral(
                   "peak resident above resting while refusing 200 MB of one line, against two blocks"),
            QStringLiteral("VmHWM − VmRSS before"), QStringLiteral("two blocks"),
            Counter(name, QStringLiteral("above_resting_MB")), Counter(name, QStringLiteral("two_blocks_MB")),
            QStringLiteral("MB"), TGoal::AtMost, 1.0 });
    }
    Emit({ QStringLiteral("Open's reading alone into a line store, 25M lines"),
        QStringLiteral("ReadPointLog"), QStringLiteral("reading the file alone"),
        time("open/ReadPointLog/25000000"), time("open/read_file/25000000"), ns });
    // What the threads make of one core's reading.
    Emit({ QStringLiteral("Open's reading on one thread, 25M lines, against on every core"),
        QStringLiteral("one thread"), QStringLiteral("every core"),
        time("open/ReadPointLog_one_thread/25000000"), time("open/ReadPointLog/25000000"), ns });
    // `twolink FILE` under X, exec to the frame with the log's last line drawn: the open's part
    // (less a one-line file's start) against `cat FILE` of the same warm file.
    for (const auto& [lines, label, target] :
        { std::tuple { "1000000", "1M", 0.0 }, { "10000000", "10M", 0.0 }, { "25000000", "25M", 2.0 } }) {
        // Both numbers are counters of this one run, already in milliseconds, not the run's own
        // time.
        const QString name = QStringLiteral("open_x/TForm1/") + QLatin1String(lines);
        Emit({ QStringLiteral("open's part of the start of twolink FILE under X, %1 lines, against cat FILE")
                   .arg(QLatin1String(label)),
            QStringLiteral("start less a one-line file's"), QStringLiteral("cat"),
            Counter(name, QStringLiteral("open_ms")), Counter(name, QStringLiteral("cat_ms")),
            QStringLiteral("ms"), target > 0 ? TGoal::AtMost : TGoal::None, target });
    }
    // Owning the clipboard after Select All and Copy: nothing like the text's size held again.
    const QString held = QStringLiteral("open_memory/TForm1/25000000");
    // For a text of 400 MB, at most 20 MB may be added.
    Emit({ QStringLiteral("resident added by a whole-log copy on the clipboard, 25M lines"),
        QStringLiteral("added"), QStringLiteral("the text's size"),
        Counter(held, QStringLiteral("clipboard_held_MB")), Counter(held, QStringLiteral("text_MB")),
        QStringLiteral("MB"), TGoal::AtMost, 0.05 });
    // Not slower than when the copy was made at once: 509 ms against 102 ms, 5.0×.
    Emit({ QStringLiteral("Select All, Copy and a client's read of the clipboard, 25M lines"),
        QStringLiteral("TForm1"), QStringLiteral("one copy of the text"), time("copy/TForm1/25000000"),
        time("copy/text/25000000"), ns, TGoal::AtMost, 5.0 });
    // The copy shares the log's chunks with the panel: a key inside it costs the chunk it changes.
    const QString copied = QStringLiteral("copy_key/after_copy/25000000");
    const QString uncopied = QStringLiteral("copy_key/no_copy/25000000");
    Emit({ QStringLiteral(
               "a key typed inside a 25M-line log after Select All and Copy, against without the copy"),
        QStringLiteral("after the copy"), QStringLiteral("no copy"), Time(copied), Time(uncopied), ns,
        TGoal::AtMost, 2.0 });
    // Judged in megabytes: if the key adds nothing without the copy, there is no ratio to judge
    // by.
    Emit({ QStringLiteral("resident added by that key after the copy, against without it"),
        QStringLiteral("after the copy"), QStringLiteral("no copy"),
        Counter(copied, QStringLiteral("grown_MB")), Counter(uncopied, QStringLiteral("grown_MB")),
        QStringLiteral("MB"), TGoal::AtMost, 2.0, true });
    // Under X, the client another program: the bytes made as it asks, against bytes made before.
    Emit({ QStringLiteral(
               "Select All, Copy and xclip -o read whole, in Xvfb, 25M lines, against a plain Qt owner"),
        QStringLiteral("TMemo"), QStringLiteral("QMimeData holding the bytes"), time("copy_x/TMemo/25000000"),
        time("copy_x/QMimeData/25000000"), ns, TGoal::AtMost, 1.1 });
    Emit({ QStringLiteral("UTF-8 of a 25M-line log straight from the line store, its size counted first"),
        QStringLiteral("Utf8Size and CopyUtf8"), QStringLiteral("one copy of the text"),
        time("copy/CopyUtf8/25000000"), time("copy/text/25000000"), ns });
    Emit({ QStringLiteral("arm move, angle panels at 100k lines against empty"),
        QStringLiteral("MoveArmTo at 100k"), QStringLiteral("at 0"), time("arm_move/MoveArmTo/100000"),
        time("arm_move/MoveArmTo/0"), ns, TGoal::AtMost, 1.2 });
    Emit({ QStringLiteral("arm move, angle panels at 100k lines against 1k"),
        QStringLiteral("MoveArmTo at 100k"), QStringLiteral("at 1k"), time("arm_move/MoveArmTo/100000"),
        time("arm_move/MoveArmTo/1000"), ns });
    // Whole times would differ about tenfold even at equal speed, so both sides are divided by
    // their own number of points.
    Emit({ QStringLiteral("replay read, per point, 100k log lines against 10k"),
        QStringLiteral("ReplayPath at 100k"), QStringLiteral("at 10k"),
        PerPoint(QStringLiteral("replay/ReplayPath/100000"), 100000),
        PerPoint(QStringLiteral("replay/ReplayPath/10000"), 10000), ns, TGoal::AtMost, 1.5 });
    Emit({ QStringLiteral("reading a line of a 10M-line log, at its end against its start"),
        QStringLiteral("TMemo::Line near 10M"), QStringLiteral("near 0"),
        time("replay/TMemo_Line/10000000/9999936"), time("replay/TMemo_Line/10000000/0"), ns, TGoal::AtMost,
        1.5 });
    Emit({ QStringLiteral("angle text, one angle"), QStringLiteral("AngleText"),
        QStringLiteral("snprintf %.15Lg"), time("angle_text/AngleText"), time("angle_text/snprintf_Lg"), ns,
        TGoal::AtMost, 3 });
    // Exec to the first frame settled, medians of interleaved starts of separate programs: the
    // real program against small windows of Qt's own, in a real X server and offscreen.
    const auto start = [](const QString& run, const char* program) {
        // start(run, "label") reads the counter "label_ms", so the programs compared in a row come
        // from the same run.
        return Counter(run, QLatin1String(program) + QStringLiteral("_ms"));
    };
    const QString program = QStringLiteral("twolink");
    const QString label = QStringLiteral("one QLabel, one QPushButton");
    const QString stock = QStringLiteral("the same window from Qt's stock widgets");
    const QString bare = QStringLiteral("bare QWidget");
    const QString ms = QStringLiteral("ms");
    // underX decides only whether the label window's row has a target; the stock-widget row is
    // judged in both settings.
    for (const auto& [run, where, underX] :
        { std::tuple { QStringLiteral("startup/x"), "under X (Xvfb, openbox)", true },
            { QStringLiteral("startup/offscreen"), "offscreen", false } }) {
        // arg fills the lowest numbered place first. This call puts the setting into %1, and the
        // figure.arg calls below then fill %2 with what is compared.
        const QString figure
            = QStringLiteral("start to first frame settled %1, %2").arg(QLatin1String(where));
        Emit({ figure.arg(QStringLiteral("against a label window")), program, label, start(run, "twolink"),
            start(run, "label"), ms, underX ? TGoal::AtMost : TGoal::None, 1.05 });
        Emit({ figure.arg(QStringLiteral("against the stock-widget window")), program, stock,
            start(run, "twolink"), start(run, "stock"), ms, TGoal::AtMost, 1.0 });
        Emit({ figure.arg(QStringLiteral("against a bare window")), program, bare, start(run, "twolink"),
            start(run, "bare"), ms });
        Emit({ figure.arg(QStringLiteral("Qt's stock widgets against a label window")), stock, label,
            start(run, "stock"), start(run, "label"), ms });
        Emit({ figure.arg(QStringLiteral("a label window against a bare one")), label, bare,
            start(run, "label"), start(run, "bare"), ms });
    }
    Emit({ QStringLiteral("start-up to first frame, warm process"), QStringLiteral("TForm1"),
        QStringLiteral("bare QWidget"), time("startup/warm/TForm1"), time("startup/warm/QWidget"), ns });
    Emit({ QStringLiteral("paste of 100 MB into a log"), QStringLiteral("TMemo"),
        QStringLiteral("clipboard text alone"), time("bad_input/paste_100MB/TMemo"),
        time("bad_input/paste_100MB/clipboard_text"), ns });
    Emit({ QStringLiteral("paste of one 10M-character line"), QStringLiteral("TMemo"),
        QStringLiteral("clipboard text alone"), time("bad_input/paste_10M_char_line/TMemo"),
        time("bad_input/paste_10M_char_line/clipboard_text"), ns });
    Emit({ QStringLiteral("select all and copy, 10M-line log"), QStringLiteral("TMemo"),
        QStringLiteral("one copy of the text"), time("bad_input/copy_all_10M_lines/TMemo"),
        time("bad_input/copy_all_10M_lines/QString_copy"), ns });
    Emit({ QStringLiteral("twolink solve, 100k lines of standard input"), QStringLiteral("SolveStream"),
        QStringLiteral("reading and parsing alone"), time("cli/solve_100k/SolveStream"),
        time("cli/solve_100k/parse_only"), ns });
    Emit({ QStringLiteral("twolink solve, 100k lines, against solving with no text in or out"),
        QStringLiteral("SolveStream"), QStringLiteral("solve only"), time("cli/solve_100k/SolveStream"),
        time("cli/solve_100k/solve_only"), ns });

    // bench_extended: the software extended type against the native one, in one run.
    const auto extended = [](const QString& row) { return Time(QStringLiteral("extended/") + row); };
    for (const auto& [lines, label] : { std::pair { "0", "empty" }, { "1000", "1k lines" } }) {
        const QString size = QLatin1String(lines);
        Emit(
            { QStringLiteral("arm move on the soft extended type, angle panels %1").arg(QLatin1String(label)),
                QStringLiteral("soft"), QStringLiteral("native"),
                extended(QStringLiteral("arm_move/soft/") + size),
                extended(QStringLiteral("arm_move/native/") + size), QStringLiteral("ns"), TGoal::AtMost,
                1.25 });
    }
    Emit({ QStringLiteral("arm move on the native arithmetic handed in, against MoveArmTo, empty panels"),
        QStringLiteral("handed in"), QStringLiteral("MoveArmTo"),
        extended(QStringLiteral("arm_move/native/0")), extended(QStringLiteral("arm_move/MoveArmTo/0")),
        QStringLiteral("ns") });
    // Here the variant comes last in the name, as in "extended/solve/soft", whereas the arm moves
    // above end in the number of lines.
    for (const auto& [row, label] :
        { std::pair { "solve", "the arm move's arithmetic alone (solve, three texts)" },
            { "line", "a 300-pixel line's arithmetic" },
            { "arc", "the arc command's arithmetic (105 points)" } })
        Emit({ QStringLiteral("soft extended type: %1").arg(QLatin1String(label)), QStringLiteral("soft"),
            QStringLiteral("native"), extended(QLatin1String(row) + QStringLiteral("/soft")),
            extended(QLatin1String(row) + QStringLiteral("/native")), QStringLiteral("ns") });
    // arg replaces both places marked %1, so "sin" also yields "sinl" at the end of the text.
    for (const char* op : { "sin", "cos", "atan2" })
        Emit({ QStringLiteral("native %1, correctly rounded, against the C library's %1l")
                   .arg(QLatin1String(op)),
            QStringLiteral("native"), QStringLiteral("C library"),
            extended(QStringLiteral("op/%1/native").arg(QLatin1String(op))),
            extended(QStringLiteral("op/%1/library").arg(QLatin1String(op))), QStringLiteral("ns"),
            TGoal::AtMost, 2 });
}

} // namespace

// Returns 0 when all is well, 1 when the JSON file cannot be opened for writing, and 2 for a
// missed target or a failed benchmark.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int cores = 0;
    QString out;
    QStringList inputs;
    for (int i = 0; i < args.size(); ++i) {
        // An option needs a word after it. As the last argument, "--cores" or "--out" is taken for
        // an input file. A count that is not a number becomes 0, which affects only what is
        // reported.
        if (args[i] == u"--cores" && i + 1 < args.size())
            cores = args[++i].toInt();
        else if (args[i] == u"--out" && i + 1 < args.size())
            out = args[++i];
        else
            inputs << args[i];
    }
    QTextStream err(stderr);
    // An unreadable input is reported and passed over. The figures that depended on it then count
    // as not measured, so their targets fail.
    for (const QString& input : inputs)
        if (!Load(input))
            err << "cannot read " << input << "\n";
    Figures();

    QTextStream cout(stdout);
    cout << "| figure | measured | baseline | ratio | target | holds |\n";
    cout << "|---|---|---|---|---|---|\n";
    for (const QString& row : tableRows)
        cout << row << "\n";
    cout << "\nMachine: " << cores << " cores (nproc); times are medians over repetitions, offscreen.\n";
    cout << (allHold ? "Every target holds.\n" : "Not every target holds.\n");
    // Listed after the verdict, because a failed benchmark changes the exit status even when each
    // target holds.
    for (const auto& [name, error] : failedRuns)
        cout << "Failed: " << name << ": " << error << "\n";

    // Without --out the table is the only result.
    if (!out.isEmpty()) {
        QJsonObject root;
        root[u"cores"] = cores;
        root[u"date"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        root[u"figures"] = figuresJson;
        QJsonObject raw;
        // Takes in each run that was loaded, whether or not a figure uses it, so the file also
        // keeps times the table leaves out.
        for (const auto& [name, run] : runs)
            raw[name] = run.ns;
        // Despite the key, a run without a median entry has its mean here.
        root[u"median_ns"] = raw;
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            err << "cannot write " << out << "\n";
            // Comes before the verdict, so this status replaces the 2 that a missed target would
            // give.
            return 1;
        }
        file.write(QJsonDocument(root).toJson());
    }
    // A missed target fails the run, and so does a benchmark that failed its own check.
    return allHold && failedRuns.empty() ? 0 : 2;
}
