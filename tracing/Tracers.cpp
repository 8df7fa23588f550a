#include "tracing/Tracers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace twolink {

namespace {

// Collects a trace's log lines so that the panel takes them in one insertion.
class TLogLines
{
public:
    void Add(long long x, long long y)
    {
        char buf[48];
        char* p = std::to_chars(buf, buf + 20, x).ptr;
        *p++ = ',';
        p = std::to_chars(p, p + 20, y).ptr;
        *p++ = '\n';
        text_.append(buf, p);
    }
    void Reserve(long long lines)
    {
        text_.reserve(static_cast<std::size_t>(std::min(lines, 1LL << 20)) * 10);
    }
    void FlushTo(TMemo& log)
    {
        log.AddLines(QString::fromLatin1(text_.data(), static_cast<qsizetype>(text_.size())));
    }

private:
    std::string text_;
};

// The slope is held as a double, but the product is formed in extended precision from it:
// (5 * 0.1) then lies just above 0.5 and rounds up. rint rounds ties to even, as nearbyint does,
// without saving and restoring the floating-point state for every pixel.
long long Offset(long long steps, double slope)
{
    return static_cast<long long>(
        std::rint(static_cast<long double>(steps) * static_cast<long double>(slope)));
}

void Plot(TCanvas& canvas, TLogLines& log, long long x, long long y, TColor colour)
{
    if (x >= 0 && y >= 0 && x < canvas.Width() && y < canvas.Height())
        canvas.SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
    log.Add(x, y);
}

} // namespace

void TraceLine(const TTraceView& view, TPoint p0, TPoint p1, TColor colour)
{
    if (p0 == p1)
        return;
    const long long dx = static_cast<long long>(p1.X) - p0.X;
    const long long dy = static_cast<long long>(p1.Y) - p0.Y;
    TLogLines log;
    if (std::llabs(dy) < std::llabs(dx)) {
        log.Reserve(std::llabs(dx));
        const double slope = static_cast<double>(dy) / static_cast<double>(dx);
        const long long step = p0.X < p1.X ? 1 : -1;
        for (long long x = p0.X; x != p1.X; x += step)
            Plot(view.Canvas, log, x, p0.Y + Offset(x - p0.X, slope), colour);
    } else {
        log.Reserve(std::llabs(dy));
        const double slope = static_cast<double>(dx) / static_cast<double>(dy);
        const long long step = p1.Y > p0.Y ? 1 : -1;
        for (long long y = p0.Y; y != p1.Y; y += step)
            Plot(view.Canvas, log, p0.X + Offset(y - p0.Y, slope), y, colour);
    }
    log.FlushTo(view.Log);
}

void TraceArc(const TTraceView& view, TPoint c, std::int32_t r, std::int32_t startDeg, std::int32_t endDeg,
    std::uint8_t dir, TColor colour)
{
    long long start = startDeg;
    long long end = endDeg;
    constexpr long long turn = 360;
    if (dir == 1 && start <= end)
        start += turn;
    if (dir == 0 && start >= end)
        end += turn;
    if (r <= 0)
        return;
    // An end still behind the start would never be met; move it on by whole turns.
    if (dir == 0 && start > end)
        end += (start - end + turn - 1) / turn * turn;
    if (dir != 0 && end > start)
        end -= (end - start + turn - 1) / turn * turn;

    // pi to the full 64-bit mantissa.
    constexpr long double pi = 3.14159265358979323846264338327950288L;
    const long double radius = r;
    TLogLines log;
    log.Reserve(std::llabs(end - start));
    for (long long a = start; a != end; a += dir == 1 ? -1 : 1) {
        const long double rad = a * pi / 180;
        const auto x = static_cast<long long>(std::cos(rad) * radius + c.X);
        const auto y = static_cast<long long>(c.Y - radius * std::sin(rad));
        Plot(view.Canvas, log, x, y, colour);
    }
    log.FlushTo(view.Log);
}

bool TraceCircle(TCanvas& canvas, TWait& wait, std::int32_t cx, std::int32_t cy, std::int32_t r)
{
    long long x = 0;
    long long y = r;
    long long d = 1 - static_cast<long long>(r);
    if (r <= 0)
        return true;
    const auto plot = [&canvas](long long px, long long py) {
        if (px >= 0 && py >= 0 && px < canvas.Width() && py < canvas.Height())
            canvas.SetPixel(static_cast<int>(px), static_cast<int>(py), clLime);
    };
    do {
        ++x;
        if (d < 0) {
            d += 2 * x + 1;
        } else {
            --y;
            d += 2 * (x - y) + 1;
        }
        if (!wait.Sleep(20))
            return false;
        plot(cx + x, cy - y);
        plot(cx - y, cy - x);
        plot(cx - x, cy + y);
        plot(cx + y, cy + x);
    } while (y > x);
    return true;
}

} // namespace twolink
