#pragma once

// Lines appended to a line store as Open appends them, with the same text in a plain model.

#include "Input.h"
#include "textstore/LineStore.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace twolink::fuzz {

// A coordinate around the edges of the 16 bits a chunk keeps a point in, and of 32.
inline std::int32_t Coordinate(TInput& input)
{
    static constexpr std::int32_t kEdges[]
        = { 0, 1, -1, 9, 10, -10, 99, 32767, -32768, 32768, -32769, 65535, INT32_MAX, INT32_MIN };
    const std::uint32_t pick = input.Byte();
    if (pick < std::size(kEdges))
        return kEdges[pick];
    return std::int32_t(std::int16_t(input.Bytes(2)));
}

// Appends a line as Open does: a point, or Latin-1 bytes (above 0x7F too).
inline void AppendOneLine(TInput& input, TLineStore& store, std::u16string& model)
{
    if (input.Byte() % 2 == 0) {
        const std::int32_t x = Coordinate(input);
        const std::int32_t y = Coordinate(input);
        store.AppendPointLine(x, y);
        for (const char c : std::to_string(x) + ',' + std::to_string(y))
            model += char16_t(c);
    } else {
        std::string latin1(input.Byte() % 12, 'x');
        for (char& c : latin1) {
            static constexpr char kBytes[]
                = { '0', '5', ',', '-', '+', 'a', '\r', '\0', '\xE9', '\xFF', '\x80' };
            c = kBytes[input.Byte() % std::size(kBytes)];
        }
        store.AppendLine(latin1);
        for (const char c : latin1)
            model += char16_t(static_cast<unsigned char>(c));
    }
    model += u'\n';
}

} // namespace twolink::fuzz
