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

namespace {

struct TRun
{
    double ns = 0; // real time of one iteration, the median over repetitions
    QJsonObject fields;
};

std::map<QString, TRun> runs;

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

// "startup/first/TForm1/iterations:5/manual_time" and the like become "startup/first/TForm1".
QString BaseName(QString name)
{
    static const QRegularExpression suffix(
        QStringLiteral("/(iterations:\\d+|repeats:\\d+|manual_time|real_time)"));
    return name.remove(suffix);
}

bool Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonArray benchmarks
        = QJsonDocument::fromJson(file.readAll()).object().value(u"benchmarks").toArray();
    std::map<QString, std::pair<double, int>> means;
    for (const QJsonValue& value : benchmarks) {
        const QJsonObject b = value.toObject();
        const QString name = BaseName(b.value(u"run_name").toString(b.value(u"name").toString()));
        const double ns = Nanoseconds(b.value(u"real_time").toDouble(), b.value(u"time_unit").toString());
        if (b.value(u"error_occurred").toBool())
            continue;
        if (b.value(u"run_type").toString() == u"aggregate") {
            if (b.value(u"aggregate_name").toString() == u"median")
                runs[name] = { ns, b };
        } else {
            auto& [sum, count] = means[name];
            sum += ns;
            ++count;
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

std::optional<double> Time(const QString& name)
{
    const auto it = runs.find(name);
    if (it == runs.end())
        return std::nullopt;
    return it->second.ns;
}

std::optional<double> Counter(const QString& name, const QString& counter)
{
    const auto it = runs.find(name);
    if (it == runs.end() || !it->second.fields.contains(counter))
        return std::nullopt;
    return it->second.fields.value(counter).toDouble();
}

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

enum class TGoal { AtMost, AtLeast, None };

struct TFigure
{
    QString figure;
    QString measuredText;
    QString baselineText;
    std::optional<double> measured;
    std::optional<double> baseline;
    QString unit; // "ns" or "bytes/line"
    TGoal goal = TGoal::None;
    double target = 0;
    // The ratio is measured / baseline, or baseline / measured for a speed-up.
    bool speedUp = false;
};

QJsonArray figuresJson;
QStringList tableRows;
bool allHold = true;

void Emit(const TFigure& f)
{
    std::optional<double> ratio;
    if (f.measured && f.baseline && *f.measured > 0 && *f.baseline > 0)
        ratio = f.speedUp ? *f.baseline / *f.measured : *f.measured / *f.baseline;
    else if (f.measured && !f.baseline && f.goal != TGoal::None && f.unit != u"ns")
        ratio = *f.measured;
    QString targetText = QStringLiteral("—");
    QString holdsText = QStringLiteral("—");
    std::optional<bool> holds;
    if (f.goal != TGoal::None) {
        const QString bound = QString::number(f.target, 'g', 4);
        targetText = (f.goal == TGoal::AtMost ? QStringLiteral("≤ ") : QStringLiteral("≥ ")) + bound
            + (f.unit == u"ns" ? QStringLiteral("×") : QStringLiteral(" ") + f.unit);
        if (ratio) {
            holds = f.goal == TGoal::AtMost ? *ratio <= f.target : *ratio >= f.target;
            holdsText = *holds ? QStringLiteral("yes") : QStringLiteral("**no**");
        } else {
            holdsText = QStringLiteral("not measured");
            holds = false;
        }
        allHold = allHold && *holds;
    }
    const QString ratioText = !ratio ? QStringLiteral("—")
        : f.unit == u"ns"
        ? QString::number(*ratio, 'f', 2) + (f.speedUp ? QStringLiteral("× faster") : QStringLiteral("×"))
        : QString::number(*ratio, 'f', 0) + QStringLiteral(" ") + f.unit;
    const auto value = [&](const std::optional<double>& v) {
        return !v             ? QStringLiteral("—")
            : f.unit == u"ns" ? Duration(*v)
                              : QString::number(*v, 'f', 1) + QStringLiteral(" ") + f.unit;
    };
    tableRows << QStringLiteral("| %1 | %2 %3 | %4 %5 | %6 | %7 | %8 |")
                     .arg(f.figure, f.measuredText, value(f.measured), f.baselineText,
                         f.baseline ? value(f.baseline) : QString(), ratioText, targetText, holdsText);
    QJsonObject o;
    o[u"figure"] = f.figure;
    o[u"measured"] = f.measuredText;
    o[u"unit"] = f.unit;
    if (f.measured)
        o[u"value"] = *f.measured;
    if (!f.baselineText.isEmpty() && f.baselineText != u"—") {
        o[u"baseline"] = f.baselineText;
        if (f.baseline)
            o[u"baseline_value"] = *f.baseline;
    }
    if (ratio)
        o[u"ratio"] = *ratio;
    if (f.goal != TGoal::None) {
        o[u"target"] = targetText;
        o[u"holds"] = holds.value_or(false);
    }
    figuresJson.append(o);
}

std::optional<double> PerPoint(const QString& name, double points)
{
    const std::optional<double> t = Time(name);
    if (!t)
        return std::nullopt;
    return *t / points;
}

void Figures()
{
    const QString tform = QStringLiteral("TForm1::PaintBox1MouseMove");
    const QString block = QStringLiteral("(b) insertText, one block");
    const QString each = QStringLiteral("(a) appendPlainText per line");
    for (const auto& [n, label] : { std::pair { 1000, "1k" }, { 100000, "100k" }, { 1000000, "1M" } }) {
        const QString size = QString::number(n);
        Emit({ QStringLiteral("band move, 1140 lines logged, %1 in Memo3").arg(QLatin1String(label)), tform,
            block, Time(QStringLiteral("band_move/TForm1/") + size),
            Time(QStringLiteral("band_move/insertText_block/") + size), QStringLiteral("ns"), TGoal::AtMost,
            1.25 });
    }
    for (const auto& [n, label] : { std::pair { 1000, "1k" }, { 100000, "100k" }, { 1000000, "1M" } }) {
        const QString size = QString::number(n);
        Emit({ QStringLiteral("band move against per-line appends, %1 lines").arg(QLatin1String(label)),
            tform, each, Time(QStringLiteral("band_move/TForm1/") + size),
            Time(QStringLiteral("band_move/appendPlainText_each/") + size), QStringLiteral("ns"),
            n == 1000000 ? TGoal::AtLeast : TGoal::None, 8, true });
    }
    Emit({ QStringLiteral("band move, 1M lines against 1k"), QStringLiteral("at 1M"), QStringLiteral("at 1k"),
        Time(QStringLiteral("band_move/TForm1/1000000")), Time(QStringLiteral("band_move/TForm1/1000")),
        QStringLiteral("ns"), TGoal::AtMost, 1.5 });
    Emit({ QStringLiteral("bare panel's block insert, 1M lines against 1k"), QStringLiteral("at 1M"),
        QStringLiteral("at 1k"), Time(QStringLiteral("band_move/insertText_block/1000000")),
        Time(QStringLiteral("band_move/insertText_block/1000")), QStringLiteral("ns") });
    Emit({ QStringLiteral("arm move, angle panels at 100k lines against empty"),
        QStringLiteral("MoveArmTo at 100k"), QStringLiteral("at 0"),
        Time(QStringLiteral("arm_move/MoveArmTo/100000")), Time(QStringLiteral("arm_move/MoveArmTo/0")),
        QStringLiteral("ns"), TGoal::AtMost, 1.5 });
    Emit({ QStringLiteral("arm move, angle panels at 100k lines against 1k"),
        QStringLiteral("MoveArmTo at 100k"), QStringLiteral("at 1k"),
        Time(QStringLiteral("arm_move/MoveArmTo/100000")), Time(QStringLiteral("arm_move/MoveArmTo/1000")),
        QStringLiteral("ns") });
    Emit({ QStringLiteral("replay read, per point, 100k log lines against 10k"),
        QStringLiteral("ReplayPath at 100k"), QStringLiteral("at 10k"),
        PerPoint(QStringLiteral("replay/ReplayPath/100000"), 100000),
        PerPoint(QStringLiteral("replay/ReplayPath/10000"), 10000), QStringLiteral("ns"), TGoal::AtMost,
        1.5 });
    Emit({ QStringLiteral("reading a line of a 1M-line log, at its end against its start"),
        QStringLiteral("TMemo::Line near 1M"), QStringLiteral("near 0"),
        Time(QStringLiteral("replay/TMemo_Line/1000000/999936")),
        Time(QStringLiteral("replay/TMemo_Line/1000000/0")), QStringLiteral("ns") });
    Emit({ QStringLiteral("angle text, one angle"), QStringLiteral("AngleText"),
        QStringLiteral("snprintf %.15Lg"), Time(QStringLiteral("angle_text/AngleText")),
        Time(QStringLiteral("angle_text/snprintf_Lg")), QStringLiteral("ns"), TGoal::AtMost, 3 });
    Emit({ QStringLiteral("start-up to first frame, new process"), QStringLiteral("TForm1"),
        QStringLiteral("bare QWidget"), Time(QStringLiteral("startup/first/TForm1")),
        Time(QStringLiteral("startup/first/QWidget")), QStringLiteral("ns"), TGoal::AtMost, 1.3 });
    Emit({ QStringLiteral("start-up to first frame, warm process"), QStringLiteral("TForm1"),
        QStringLiteral("bare QWidget"), Time(QStringLiteral("startup/warm/TForm1")),
        Time(QStringLiteral("startup/warm/QWidget")), QStringLiteral("ns") });
    Emit({ QStringLiteral("twolink solve, 100k lines of standard input"), QStringLiteral("SolveStream"),
        QStringLiteral("reading and parsing alone"), Time(QStringLiteral("cli/solve_100k/SolveStream")),
        Time(QStringLiteral("cli/solve_100k/parse_only")), QStringLiteral("ns") });
    Emit({ QStringLiteral("twolink solve, 100k lines, against solving with no text in or out"),
        QStringLiteral("SolveStream"), QStringLiteral("solve only"),
        Time(QStringLiteral("cli/solve_100k/SolveStream")), Time(QStringLiteral("cli/solve_100k/solve_only")),
        QStringLiteral("ns") });
    Emit({ QStringLiteral("memory, resident bytes added by 1M lines in Memo3"), QStringLiteral("Memo3"),
        QStringLiteral("—"),
        Counter(QStringLiteral("memory/Memo3_1M_lines"), QStringLiteral("bytes_per_line")), std::nullopt,
        QStringLiteral("B/line"), TGoal::AtMost, 250 });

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
    Emit({ QStringLiteral("arm move as the benchmark copies it, against MoveArmTo, empty panels"),
        QStringLiteral("copy"), QStringLiteral("MoveArmTo"), extended(QStringLiteral("arm_move/native/0")),
        extended(QStringLiteral("arm_move/MoveArmTo/0")), QStringLiteral("ns") });
    for (const auto& [row, label] :
        { std::pair { "solve", "the arm move's arithmetic alone (solve, three texts)" },
            { "line", "a 300-pixel line's arithmetic" },
            { "arc", "the arc command's arithmetic (105 points)" } })
        Emit({ QStringLiteral("soft extended type: %1").arg(QLatin1String(label)), QStringLiteral("soft"),
            QStringLiteral("native"), extended(QLatin1String(row) + QStringLiteral("/soft")),
            extended(QLatin1String(row) + QStringLiteral("/native")), QStringLiteral("ns") });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int cores = 0;
    QString out;
    QStringList inputs;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--cores" && i + 1 < args.size())
            cores = args[++i].toInt();
        else if (args[i] == u"--out" && i + 1 < args.size())
            out = args[++i];
        else
            inputs << args[i];
    }
    QTextStream err(stderr);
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

    if (!out.isEmpty()) {
        QJsonObject root;
        root[u"cores"] = cores;
        root[u"date"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        root[u"figures"] = figuresJson;
        QJsonObject raw;
        for (const auto& [name, run] : runs)
            raw[name] = run.ns;
        root[u"median_ns"] = raw;
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            err << "cannot write " << out << "\n";
            return 1;
        }
        file.write(QJsonDocument(root).toJson());
    }
    return 0;
}
