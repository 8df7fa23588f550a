#pragma once

// The window's designed layout, in its client coordinates.

#include <QRect>
#include <QString>
#include <array>
#include <string_view>

namespace twolink::testing {

struct TPlace
{
    std::string_view Name;
    QRect Geometry;
    std::string_view Caption;
};

inline constexpr QPoint kWindowPlace { 293, 397 };
inline constexpr QSize kClientSize { 927, 425 };

inline constexpr std::array<TPlace, 9> kLayout { {
    { "PaintBox1", { 8, 0, 417, 393 }, "" },
    { "Button1", { 8, 400, 49, 25 }, "Clear" },
    { "Memo1", { 432, 0, 121, 393 }, "" },
    { "Memo2", { 560, 0, 121, 393 }, "" },
    { "Button2", { 328, 408, 97, 17 }, "Button2" },
    { "Memo3", { 808, 0, 113, 393 }, "" },
    { "Button3", { 440, 408, 89, 17 }, "Button3" },
    { "Memo4", { 688, 0, 113, 393 }, "" },
    { "Button4", { 536, 408, 97, 17 }, "Button4" },
} };

// The designed geometry of a control; an empty rectangle for a name not in the layout.
constexpr QRect Place(std::string_view name)
{
    for (const TPlace& place : kLayout)
        if (place.Name == name)
            return place.Geometry;
    return {};
}

} // namespace twolink::testing
