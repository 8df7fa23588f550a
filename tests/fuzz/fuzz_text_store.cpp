// The panels' line store (TLineStore) and row index (TWrapIndex) against plain models: a UTF-16
// string, and a list of every line's breaks. The input is read as a series of edits: for the
// store, replacements of text of digits, commas and signs among other units (so that chunks keep
// points as numbers and edits land inside them), lines appended as Open appends them (as points,
// as Latin-1 bytes), runs of neighbouring pixels with breaks and lines that are not points among
// them (a few bits a line in the store), stores built apart and joined, and the UTF-8 of ranges
// against a plain encoder, those ranges also held as snapshots through the edits after.
#include "Input.h"
#include "OpenedLines.h"
#include "textstore/LineStore.h"
#include "textstore/WrapIndex.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace twolink;

namespace {

using fuzz::TInput;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// An empty text counts as one line and "a\n" as two, so the result is the number of breaks plus
// one. This holds for any part of the text as well, which lets the checks use it for removed and
// inserted ranges.
std::int64_t Lines(const std::u16string& text)
{
    return std::count(text.begin(), text.end(), u'\n') + 1;
}

// UTF-8 as Qt makes it, a unit at a time: a lone surrogate is '?'.
std::string Utf8(const std::u16string& units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c >= 0xDC00 || i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) {
                out += '?';
                continue;
            }
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void CheckUtf8(const TLineStore& store, const std::u16string& model, std::size_t from, std::size_t to)
{
    const std::string expected = Utf8(model.substr(from, to - from));
    Check(store.Utf8Size(std::int64_t(from), std::int64_t(to)) == expected.size());
    std::string bytes(expected.size() + 1, '\x7F');
    Check(store.CopyUtf8(std::int64_t(from), std::int64_t(to), bytes.data()) == expected.size());
    Check(bytes.substr(0, expected.size()) == expected && bytes.back() == '\x7F');
}

// Whether a line is one the store may keep as a point: the program's own text of a point.
bool PointText(const std::u16string& line)
{
    return !line.empty() && line.size() <= TLineStore::kLongestPoint
        && std::all_of(line.begin(), line.end(),
            [](char16_t u) { return (u >= u'0' && u <= u'9') || u == u',' || u == u'-'; });
}

// Everything the store answers, against the model.
void CheckStore(const TLineStore& store, const std::u16string& model)
{
    Check(store.Size() == std::int64_t(model.size()) && store.LineCount() == Lines(model));
    Check(store.Text(0, store.Size()) == model);
    // Every line's start, length and units, and the line of every position.
    std::int64_t start = 0;
    for (std::int64_t line = 0; line < store.LineCount(); ++line) {
        const std::size_t end = std::min(model.find(u'\n', std::size_t(start)), model.size());
        Check(store.LineStart(line) == start && store.LineLength(line) == end - start);
        Check(store.LineString(line) == model.substr(std::size_t(start), end - start));
        for (std::int64_t p = start; p <= std::int64_t(end); ++p)
            Check(store.LineAt(p) == line);
        start = std::int64_t(end) + 1;
    }
    // Every line visited in order; skipping the points, every line skipped is a point's text.
    for (const bool skip : { false, true }) {
        std::int64_t next = 0;
        std::size_t at = 0;
        store.ForEachLine(skip, [&](std::int64_t line, const TLineStore::TLineText& text) {
            for (; next < line; ++next) {
                const std::size_t end = std::min(model.find(u'\n', at), model.size());
                Check(skip && PointText(model.substr(at, end - at)));
                at = end + 1;
            }
            const std::size_t end = std::min(model.find(u'\n', at), model.size());
            Check(text.length == end - at);
            for (std::uint32_t i = 0; i < text.length; ++i)
                Check(text[i] == model[at + i]);
            at = end + 1;
            ++next;
        });
        Check(next == store.LineCount());
    }
    CheckUtf8(store, model, 0, model.size());
}

// Stretches taken along the way, each with the text it was taken of: whatever the store does
// after, its snapshot keeps that text, as units and as UTF-8.
struct TTaken
{
    TLineStore::TSnapshot snapshot;
    std::u16string text;
};

void CheckTaken(const std::vector<TTaken>& taken)
{
    for (const TTaken& t : taken) {
        Check(t.snapshot.Size() == std::int64_t(t.text.size()));
        std::u16string units(t.text.size(), u'\0');
        t.snapshot.Copy(0, t.snapshot.Size(), units.data());
        Check(units == t.text);
        std::string bytes;
        t.snapshot.WriteUtf8([&bytes](std::size_t size) {
            bytes.assign(size, '\x7F');
            return bytes.data();
        });
        Check(bytes == Utf8(t.text));
    }
}

// Units from a small alphabet: line breaks, what points are made of, Latin-1 and not, NUL, a lone
// surrogate.
std::u16string Units(TInput& input, std::uint32_t count)
{
    static constexpr char16_t kUnits[] = { u'\n', u'a', u'\0', u'\xE9', u'\x3A9', u'\xD800', u'\n', u' ',
        u'0', u'1', u'7', u'9', u',', u',', u'-', u'+', u'\r' };
    std::u16string text(count, u'x');
    for (char16_t& unit : text)
        unit = kUnits[input.Byte() % std::size(kUnits)];
    return text;
}

// A run of lines as the tracers write them: steps to neighbouring pixels, now and then a jump to
// a point anywhere or a line that is no point, appended as Open appends them or as text.
void AppendRun(TInput& input, TLineStore& store, std::u16string& model)
{
    // As text, a line at a time, or as Open appends them: points in blocks, other lines between.
    const std::uint32_t how = input.Byte() % 3;
    const bool asText = how == 0;
    const bool inBlocks = how == 2;
    std::vector<std::int32_t> block;
    const auto flush = [&] {
        store.AppendPoints(block.data(), block.size() / 2);
        block.clear();
    };
    // Of 256, how many lines are no point: from none to nearly all, so that a chunk turns to text.
    const std::uint32_t others = input.Byte();
    std::int32_t x = Coordinate(input);
    std::int32_t y = Coordinate(input);
    std::u16string text;
    for (std::uint32_t n = input.Byte() % 160; n > 0; --n) {
        const std::uint32_t step = input.Byte();
        std::string line;
        const bool point = step >= others;
        if (!point) {
            // Signs, zeros, a number beyond 16 bits.
            static constexpr const char* kOthers[] = { "+5,3", "007,9", "-0,4", "32768,0", "", "1,2,3", "x" };
            line = kOthers[step % std::size(kOthers)];
        } else {
            if (step % 16 == 0) {
                x = Coordinate(input);
                y = Coordinate(input);
            } else {
                // Wrapping at the ends of 32 bits.
                x = std::int32_t(std::uint32_t(x) + step % 3 - 1);
                y = std::int32_t(std::uint32_t(y) + step / 3 % 3 - 1);
            }
            line = std::to_string(x) + ',' + std::to_string(y);
        }
        if (inBlocks && point) {
            block.push_back(x);
            block.push_back(y);
        } else if (inBlocks) {
            flush();
            store.AppendLine(line);
        } else if (!asText) {
            if (point)
                store.AppendPointLine(x, y);
            else
                store.AppendLine(line);
        }
        for (const char c : line)
            text += char16_t(c);
        text += u'\n';
    }
    if (asText)
        store.Append(text);
    else if (inBlocks)
        flush();
    // As each piece of a file is once read: its spare room given back, lines to come after it.
    if (inBlocks && input.Byte() % 2 == 0)
        store.Seal();
    model += text;
}

void LineStore(TInput& input)
{
    // Small chunks, so that edits cross them, or the program's own, where runs of lines that are
    // no points turn a chunk to text.
    const std::uint32_t pick = input.Byte();
    const std::uint32_t chunk = pick >= 192 ? 1u << 20 : 1 + pick % 64;
    TLineStore store(chunk);
    std::u16string model;
    std::vector<TTaken> taken;
    while (input.More()) {
        const std::uint32_t op = input.Byte() % 10;
        if (op == 8) {
            if (!model.empty() && model.back() != u'\n') {
                store.Append(u"\n");
                model += u'\n';
            }
            AppendRun(input, store, model);
        } else if (op == 9) {
            const auto size = static_cast<std::uint32_t>(model.size());
            const std::uint32_t from = input.Number(size + 1);
            const std::uint32_t to = from + input.Number(size - from + 1);
            CheckUtf8(store, model, from, to);
            // The stretch also taken, as a copy takes it, the oldest of a few let go.
            if (taken.size() == 4)
                taken.erase(taken.begin());
            taken.push_back({ store.Snapshot(from, to), model.substr(from, to - from) });
            continue;
        } else if (op == 5) {
            AppendOneLine(input, store, model);
        } else if (op == 6) {
            // A store built apart, joined on after a line break.
            if (!model.empty() && model.back() != u'\n') {
                store.Append(u"\n");
                model += u'\n';
            }
            TLineStore other(chunk);
            std::u16string added;
            for (std::uint32_t n = input.Byte() % 8; n > 0; --n)
                AppendOneLine(input, other, added);
            if (input.Byte() % 2 == 0) {
                const std::u16string tail = Units(input, input.Byte() % 8);
                other.Append(tail);
                added += tail;
            }
            CheckStore(other, added);
            store.AppendLines(std::move(other));
            model += added;
        } else {
            const auto size = static_cast<std::uint32_t>(model.size());
            std::uint32_t from = input.Number(size + 1);
            std::uint32_t to = from + input.Number(size - from + 1);
            const std::u16string text = Units(input, input.Byte() % 24);
            if (op == 7) {
                from = 0;
                to = size;
                if (text.empty()) {
                    store.Clear();
                    model.clear();
                    CheckStore(store, model);
                    CheckTaken(taken);
                    continue;
                }
            }
            const std::int64_t firstLine = Lines(model.substr(0, from)) - 1;
            const std::int64_t removed = Lines(model.substr(from, to - from));
            const TLineStore::TChange change = store.Replace(from, to, text);
            model.replace(from, to - from, text);
            Check(change.firstLine == firstLine && change.removedLines == removed
                && change.insertedLines == Lines(text));
        }
        CheckStore(store, model);
        CheckTaken(taken);
    }
}

void WrapIndex(TInput& input)
{
    TWrapIndex index;
    std::vector<std::vector<std::uint32_t>> model(1 + input.Byte() % 8); // every line's breaks
    const auto laidOut
        = [&](std::int64_t first, std::int64_t count, std::vector<TWrapIndex::TWrapped>& wrapped) {
              std::vector<std::vector<std::uint32_t>> lines(static_cast<std::size_t>(count));
              for (std::int64_t i = 0; i < count; ++i) {
                  std::uint32_t at = 0;
                  for (std::uint32_t b = input.Byte() % 4; b > 0 && input.Byte() % 3 != 0; --b) {
                      at += 1 + input.Number(40);
                      lines[std::size_t(i)].push_back(at);
                  }
                  if (!lines[std::size_t(i)].empty())
                      wrapped.push_back({ first + i, lines[std::size_t(i)] });
              }
              return lines;
          };
    {
        std::vector<TWrapIndex::TWrapped> wrapped;
        model = laidOut(0, std::int64_t(model.size()), wrapped);
        index.Reset(std::move(wrapped));
    }
    while (input.More()) {
        const auto count = std::int64_t(model.size());
        const auto first = std::int64_t(input.Number(std::uint32_t(count)));
        const auto removed = 1 + std::int64_t(input.Number(std::uint32_t(count - first)));
        const auto inserted = 1 + std::int64_t(input.Byte() % 6);
        std::vector<TWrapIndex::TWrapped> wrapped;
        const auto lines = laidOut(first, inserted, wrapped);
        index.Replace(first, removed, inserted, std::move(wrapped));
        model.erase(model.begin() + first, model.begin() + first + removed);
        model.insert(model.begin() + first, lines.begin(), lines.end());

        const auto lineCount = std::int64_t(model.size());
        std::int64_t row = 0;
        for (std::int64_t line = 0; line < lineCount; ++line) {
            const auto& breaks = model[std::size_t(line)];
            const std::vector<std::uint32_t>* listed = index.Breaks(line);
            Check(breaks.empty() ? listed == nullptr : listed && *listed == breaks);
            Check(index.FirstRow(line) == row);
            for (std::size_t k = 0; k <= breaks.size(); ++k, ++row) {
                const TWrapIndex::TRow r = index.Row(row);
                Check(r.line == line && r.rowInLine == std::int64_t(k));
                Check(r.start == (k == 0 ? 0 : breaks[k - 1]));
                Check(r.end == (k == breaks.size() ? TWrapIndex::kLineEnd : breaks[k]));
            }
        }
        Check(index.FirstRow(lineCount) == row && index.RowCount(lineCount) == row);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TInput input(data, size);
    if (input.Byte() % 2 == 0)
        LineStore(input);
    else
        WrapIndex(input);
    return 0;
}
