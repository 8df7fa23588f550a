/*
 * Draws lines, ellipses and single pixels into a 32-bit image. Shapes go through Plot, which
 * clips, applies the pen mode and grows the changed rectangle; Fill writes the image directly.
 * Drawing ends in MarkChanged, which runs the callback once and then stays quiet until TakeChanged
 * or TakeChangedRect clears the state, so whoever repaints must take the change to hear of the
 * next.
 */
#include "surface/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace twolink {

QRgb ToQRgb(TColor colour)
{
    // TColor holds red in its low byte, QRgb in its third: 0x0000FF becomes 0xFFFF0000, opaque
    // red.
    return qRgb(colour.Value & 0xFF, (colour.Value >> 8) & 0xFF, (colour.Value >> 16) & 0xFF);
}

TColor FromQRgb(QRgb rgb)
{
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

TCanvas::TCanvas(int width, int height)
    : image_(width, height, QImage::Format_RGB32)
{
    image_.fill(ToQRgb(clWhite));
}

bool TCanvas::TakeChanged()
{
    changedRect_ = {};
    return std::exchange(dirty_, false);
}

QRect TCanvas::TakeChangedRect()
{
    dirty_ = false;
    return std::exchange(changedRect_, {});
}

void TCanvas::MarkChanged()
{
    if (!dirty_) {
        // Set before the callback runs, so drawing from inside it does not call it again.
        dirty_ = true;
        if (changed_)
            changed_();
    }
}

void TCanvas::Plot(long long x, long long y, TColor colour, TPenMode mode)
{
    // Tested on the 64-bit values, before the casts below could wrap a far-off point into the
    // image.
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
    if (mode == pmNotXor)
        colour = NotXor(FromQRgb(line[x]), colour);
    line[x] = ToQRgb(colour);
    // Grown in place: uniting rectangles took a library call for every pixel.
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    if (changedRect_.isNull()) {
        changedRect_ = QRect(px, py, 1, 1);
    } else {
        changedRect_.setCoords(std::min(changedRect_.left(), px), std::min(changedRect_.top(), py),
            std::max(changedRect_.right(), px), std::max(changedRect_.bottom(), py));
    }
}

void TCanvas::MoveTo(int x, int y)
{
    penPos_ = { x, y };
}

void TCanvas::LineTo(int x, int y)
{
    const TPoint from = penPos_;
    penPos_ = { x, y };
    // 64-bit so that far-off points cannot overflow the error term.
    const long long dx = std::llabs(static_cast<long long>(x) - from.X);
    const long long dy = std::llabs(static_cast<long long>(y) - from.Y);
    const int sx = from.X < x ? 1 : -1;
    const int sy = from.Y < y ? 1 : -1;
    // One step per pixel along the longer axis leaves the end point out, so joined lines do not
    // plot their shared point twice.
    const long long steps = std::max(dx, dy);
    const bool gapsFilled = Brush.Style == bsSolid;

    long long px = from.X, py = from.Y;
    // From (0,0) to (4,2) the error runs 2, 0, 2, 0, which plots (0,0), (1,0), (2,1), (3,1).
    long long err = (dx > dy ? dx : -dy) / 2;
    for (long long i = 0; i < steps; ++i) {
        // Pens other than solid plot every other pixel; the gaps take the brush colour if the
        // brush is solid and otherwise stay untouched.
        const bool on = Pen.Style == psSolid || i % 2 == 0;
        if (on || gapsFilled)
            Plot(px, py, on ? Pen.Color : Brush.Color, Pen.Mode);
        const long long e = err;
        if (e > -dx) {
            err -= dy;
            px += sx;
        }
        if (e < dy) {
            err += dx;
            py += sy;
        }
    }
    if (steps > 0)
        MarkChanged();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    // Doubled coordinates keep a half-pixel centre exact and the outline symmetric.
    const long long cx2 = static_cast<long long>(x1) + x2 - 1;
    const long long cy2 = static_cast<long long>(y1) + y2 - 1;
    // The right and bottom edges are exclusive: x1 = 0, x2 = 4 gives a doubled centre of 3 and a
    // radius of 1.5, covering columns 0 to 3.
    const double a = (x2 - x1 - 1) / 2.0;
    const double b = (y2 - y1 - 1) / 2.0;

    // Each pixel once under not-xor, where a pixel plotted twice would cancel itself; a copy
    // plotted twice is the same, and the window's first frame draws three outlines so.
    std::vector<std::pair<long long, long long>> outline;
    outline.reserve(2 * static_cast<std::size_t>((x2 - x1) + (y2 - y1)));
    auto offset = [](double extent, bool halfCentre) {
        // Nearest offset of the centre's parity, doubled.
        return halfCentre ? 2 * static_cast<long long>(std::floor(extent)) + 1
                          : 2 * static_cast<long long>(std::floor(extent + 0.5));
    };
    // u2 has the parity of cx2, so the halving below is exact. This pass plots two points per
    // column and leaves gaps where the outline is steep; the pass over rows fills them.
    for (long long u2 = -(cx2 - 2LL * x1); u2 <= cx2 - 2LL * x1; u2 += 2) {
        const double t = a > 0 ? (u2 / 2.0) / a : 0;
        const double extent = b * std::sqrt(std::max(0.0, 1 - t * t));
        const long long v2 = offset(extent, cy2 % 2 != 0);
        outline.push_back({ (cx2 + u2) / 2, (cy2 - v2) / 2 });
        outline.push_back({ (cx2 + u2) / 2, (cy2 + v2) / 2 });
    }
    for (long long v2 = -(cy2 - 2LL * y1); v2 <= cy2 - 2LL * y1; v2 += 2) {
        const double t = b > 0 ? (v2 / 2.0) / b : 0;
        const double extent = a * std::sqrt(std::max(0.0, 1 - t * t));
        const long long u2 = offset(extent, cx2 % 2 != 0);
        outline.push_back({ (cx2 - u2) / 2, (cy2 + v2) / 2 });
        outline.push_back({ (cx2 + u2) / 2, (cy2 + v2) / 2 });
    }
    if (Pen.Mode != pmCopy) {
        std::sort(outline.begin(), outline.end());
        outline.erase(std::unique(outline.begin(), outline.end()), outline.end());
    }
    for (const auto& [x, y] : outline) {
        Plot(x, y, Pen.Color, Pen.Mode);
    }
    MarkChanged();
}

void TCanvas::SetPixel(int x, int y, TColor colour)
{
    // Plot clips too, but this return also keeps a pixel outside the image from marking the canvas
    // changed.
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    Plot(x, y, colour, pmCopy);
    MarkChanged();
}

TColor TCanvas::Pixel(int x, int y) const
{
    return FromQRgb(image_.pixel(x, y));
}

void TCanvas::Fill(TColor colour)
{
    image_.fill(ToQRgb(colour));
    // The fill bypasses Plot, so the rectangle has to be set here.
    changedRect_ = image_.rect();
    MarkChanged();
}

} // namespace twolink
