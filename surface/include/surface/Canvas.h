#pragma once

#include "surface/ShiftState.h"

#include <QImage>
#include <QRect>
#include <functional>

namespace twolink {

enum class TPenStyle { psSolid, psDot };
enum class TPenMode { pmCopy, pmNotXor };
enum class TBrushStyle { bsSolid, bsClear };

inline constexpr TPenStyle psSolid = TPenStyle::psSolid;
inline constexpr TPenStyle psDot = TPenStyle::psDot;
inline constexpr TPenMode pmCopy = TPenMode::pmCopy;
inline constexpr TPenMode pmNotXor = TPenMode::pmNotXor;
inline constexpr TBrushStyle bsSolid = TBrushStyle::bsSolid;
inline constexpr TBrushStyle bsClear = TBrushStyle::bsClear;

struct TPen
{
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

struct TBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// The retained drawing surface of the paint box: a pen, a brush and a current position over an
// RGB32 image. Everything is rasterised here, pixel by pixel, so the raster operation and the
// pixels a line covers are exactly known; everything outside the image is clipped.
//
// Lines are one pixel wide and leave out their destination pixel in every direction. A dotted
// pen draws one pixel on, one off, starting on at the line's first pixel; while the brush is
// solid the off pixels are drawn in the brush colour, under the same pen mode as the dots.
// Ellipses are solid outlines of the pen colour; the brush never fills them.
class TCanvas
{
public:
    TCanvas(int width, int height);

    TPen Pen;
    TBrush Brush;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }

    // Outline inside the rectangle (x1,y1)-(x2,y2); the right and bottom edges are outside it.
    void Ellipse(int x1, int y1, int x2, int y2);

    // Writes one pixel in the given colour, whatever the pen says.
    void SetPixel(int x, int y, TColor colour);
    TColor Pixel(int x, int y) const;

    // Fills the whole surface with one colour, as the erase before a repaint does.
    void Fill(TColor colour);

    const QImage& Image() const { return image_; }

    // Called when the surface goes from unchanged to changed; TakeChanged() resets it.
    void SetChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }
    bool TakeChanged();
    // The bounding rectangle of the pixels changed since the surface was last unchanged, which it
    // is again afterwards.
    QRect TakeChangedRect();

private:
    void Plot(long long x, long long y, TColor colour, TPenMode mode);
    void MarkChanged();

    QImage image_;
    TPoint penPos_;
    std::function<void()> changed_;
    bool dirty_ = false;
    QRect changedRect_;
};

QRgb ToQRgb(TColor colour);
TColor FromQRgb(QRgb rgb);

} // namespace twolink
