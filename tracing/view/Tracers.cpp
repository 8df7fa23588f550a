/*
 * Sets the pixels of a traced path on the canvas and gathers their log text. A line or arc sizes a
 * sink by its point count, feeds it each pixel from the path generator and flushes it once, so the
 * log changes only after the last pixel. The circle writes no log and shares only the sink's
 * clipped plotting.
 */
#include "tracing_view/Tracers.h"

#include "core/PointLog.h"

#include <algorithm>
#include <string>

namespace twolink {

namespace {

// Plots onto the canvas and gathers the log lines, so that the panel takes them in one insertion.
class TTraceSink
{
public:
    TTraceSink(const TTraceView& view, TColor colour, long long lines)
        : view_(view)
        , colour_(colour)
    {
        // The cap of 1,048,576 lines limits the reservation to about 10 MB, however long the path;
        // longer text still grows as it is appended.
        text_.reserve(static_cast<std::size_t>(std::min(lines, 1LL << 20)) * 10);
    }
    void operator()(TPixel p)
    {
        Plot(view_.Canvas, p, colour_);
        AppendPointLogLine(text_, p.X, p.Y);
    }
    void Flush()
    {
        view_.Log.AddLines(QString::fromLatin1(text_.data(), static_cast<qsizetype>(text_.size())));
    }

    static void Plot(TCanvas& canvas, TPixel p, TColor colour)
    {
        if (p.X >= 0 && p.Y >= 0 && p.X < canvas.Width() && p.Y < canvas.Height())
            canvas.SetPixel(static_cast<int>(p.X), static_cast<int>(p.Y), colour);
    }

private:
    const TTraceView& view_;
    TColor colour_;
    std::string text_;
};

} // namespace

void TraceLine(const TTraceView& view, TPoint p0, TPoint p1, TColor colour)
{
    TTraceSink sink(view, colour, LinePointCount(p0, p1));
    LinePoints(p0, p1, [&sink](TPixel p) { sink(p); });
    sink.Flush();
}

void TraceArc(const TTraceView& view, TPoint c, std::int32_t r, std::int32_t startDeg, std::int32_t endDeg,
    TDir dir, TColor colour)
{
    TTraceSink sink(view, colour, ArcPointCount(r, startDeg, endDeg, dir));
    ArcPoints(c, r, startDeg, endDeg, dir, [&sink](TPixel p) { sink(p); });
    sink.Flush();
}

bool TraceCircle(TCanvas& canvas, TWait& wait, std::int32_t cx, std::int32_t cy, std::int32_t r)
{
    return CircleSteps(cx, cy, r, [&](const TCircleStep& step) {
        // Returning false here leaves this step's four pixels unplotted, ends CircleSteps and
        // becomes TraceCircle's result.
        if (!wait.Sleep(20))
            return false;
        for (const TPixel& p : step)
            TTraceSink::Plot(canvas, p, clLime);
        return true;
    });
}

} // namespace twolink
