#pragma once

// A font for the row model given as a table, so that rows can be broken and checked without one.

#include "textstore/RowModel.h"

namespace twolink::testing {

// Every letter 10 pixels wide, a space 5, a combining acute accent 0; a row may start after white
// space or a hyphen; tabs every 40 pixels; an underscore's ink reaches 3 pixels past it; "AV"
// shaped together is 4 pixels narrower than its letters. Counts what it is asked.
struct TTableMetrics final : TRowMetrics
{
    int shaped = 0;
    int boundaries = 0;
    std::array<std::int32_t, 256> narrow {};

    TTableMetrics()
    {
        narrow.fill(10 * 64);
        narrow[' '] = 5 * 64;
        narrow['\t'] = 0;
    }
    const std::array<std::int32_t, 256>& NarrowWidths() override { return narrow; }
    std::int32_t WidestNarrow() override { return 10 * 64; }
    std::int32_t Width(char32_t c) override { return c == 0x301 ? 0 : 10 * 64; }
    std::int32_t TextWidth(std::u16string_view text) override
    {
        ++shaped;
        std::int32_t w = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            w += text[i] < 256 ? narrow[text[i]] : Width(text[i]);
            if (i > 0 && text[i - 1] == u'A' && text[i] == u'V')
                w -= 4 * 64;
        }
        return w;
    }
    std::int32_t Overhang(char16_t u) override { return u == u'_' ? 3 * 64 : 0; }
    std::int32_t WidestOverhang() override { return 3 * 64; }
    std::int32_t TabStop() override { return 40 * 64; }
    void Boundaries(std::u16string_view line, std::vector<std::uint8_t>& flags) override
    {
        ++boundaries;
        flags.assign(line.size(), 0);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const bool space = line[i] == u' ' || line[i] == u'\t';
            if (space)
                flags[i] |= kSpace;
            if (line[i] != 0x301)
                flags[i] |= kLetterStart;
            if (i > 0 && (line[i - 1] == u'-' || (line[i - 1] == u' ' || line[i - 1] == u'\t')) && !space)
                flags[i] |= kBreakBefore;
        }
    }
};

} // namespace twolink::testing
