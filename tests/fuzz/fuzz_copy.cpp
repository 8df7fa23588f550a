// The panels' clipboard (TPanelClipboard) against a plain model: stretches of texts built as the
// program builds its panels' (points appended as numbers, Latin-1 lines with CR and high bytes,
// stores built apart and joined, wide letters typed in) are offered on the clipboard and, where the
// platform has one, the primary selection. Every format a client reads, as bytes and as text,
// must hold the stretch as it was when offered: through edits inside, before and after it, a whole
// new text, the other panel's offers, the panel going away, and stretches longer than a megabyte,
// with a surrogate pair near its edge. The offers share the store's chunks, so each panel's own
// text must stay its model's too: an offer must not see the panel's edits, nor the panel the
// offer's.
#include "Input.h"
#include "OpenedLines.h"
#include "panel/Clipboard.h"
#include "support/TableMetrics.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace twolink;

namespace {

using fuzz::AppendOneLine;
using fuzz::Coordinate;
using fuzz::TInput;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// A panel's parts as the widget holds them, the clipboard going before the rows it reads. Rows
// as wide as a line of a megabyte, which is otherwise broken into rows again at every edit; the
// offers read the store, not the rows.
struct TPanel
{
    TPanel() { rows.SetRowWidth(1 << 30); }

    testing::TTableMetrics metrics;
    TRowModel rows { metrics };
    TPanelClipboard clipboard { rows };
    std::u16string model;
};

// What a client should get in a clipboard mode, once something has been offered in it.
struct TOffered
{
    bool any = false;
    QString text;
};

// The one-byte picks below are read as `Byte() % size`, so that any byte is a choice.
template <typename T, std::size_t N> T Pick(TInput& input, const T (&from)[N])
{
    return from[input.Byte() % N];
}

// A place in a text of `size` units: from two bytes, or three in a text longer than they reach.
std::int64_t Place(TInput& input, std::int64_t size)
{
    return std::int64_t(input.Bytes(size < 0xFFFF ? 2 : 3) % std::uint64_t(size + 1));
}

// A text as Open gives it to a panel: lines appended, and stores read apart joined on.
TLineStore OpenedLines(TInput& input, std::u16string& model)
{
    const std::uint32_t chunk = 1 + input.Byte() % 48; // small chunks, so that stretches cross them
    TLineStore store(chunk);
    for (std::uint32_t n = input.Byte() % 16; n > 0; --n) {
        if (input.Byte() % 4 != 0) {
            AppendOneLine(input, store, model);
            continue;
        }
        TLineStore other(chunk);
        for (std::uint32_t k = 1 + input.Byte() % 6; k > 0; --k)
            AppendOneLine(input, other, model);
        store.AppendLines(std::move(other));
    }
    return store;
}

// What a user types or pastes: wide letters (whole surrogate pairs, letters with accents on),
// Latin-1, what points are made of, line breaks.
std::u16string Typed(TInput& input)
{
    static constexpr std::u16string_view kPieces[] = { u"\U0001F600", u"\U00020000", u"e\u0301", u"\u0301",
        u"\u03A9", u"\u00E9", u"\u00FF", u"a", u" ", u"\n", u"0", u"-7", u",", u"\u05D0", u"\u4E2D" };
    std::u16string text;
    for (std::uint32_t n = input.Byte() % 10; n > 0; --n)
        text += Pick(input, kPieces);
    return text;
}

// An edit as the editor makes one, the whole text replaced by clearing.
void Edit(TPanel& panel, std::int64_t from, std::int64_t to, const std::u16string& text)
{
    if (from == to && text.empty())
        return;
    if (from == 0 && to == std::int64_t(panel.model.size()) && to > from) {
        panel.rows.Clear();
        panel.rows.Replace(TPosition(), TPosition(), text);
    } else {
        panel.rows.Replace(TPosition(from), TPosition(to), text);
    }
    panel.model.replace(std::size_t(from), std::size_t(to - from), text);
}

constexpr std::uint32_t kLongLine = 0xB1;

// A Latin-1 line of about a megabyte, then emoji: a stretch from near its start is long enough
// to be made into bytes by several threads, one a chunk, and may end inside a surrogate pair.
void AppendLongLine(TInput& input, TPanel& panel)
{
    const std::size_t length = (std::size_t(1) << 20) - 8 + input.Byte() % 16;
    std::u16string text(length, u'a');
    text += u"\n\U0001F600\U0001F600\n";
    const auto end = std::int64_t(panel.model.size());
    Edit(panel, end, end, text);
}

// Every format the clipboard in `mode` serves holds `offered`, byte for byte.
void CheckOffer(QClipboard::Mode mode, const TOffered& offered)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard->mimeData(mode);
    if (mode == QClipboard::Selection && !clipboard->supportsSelection()) {
        Check(!offered.any && data == nullptr);
        return;
    }
    if (!offered.any)
        return;
    Check(data != nullptr && data->hasText() && data->hasFormat(QStringLiteral("text/plain")));
    Check(data->text() == offered.text);
    const QByteArray utf8 = offered.text.toUtf8();
    const QStringList formats = data->formats();
    Check(formats.contains(QStringLiteral("text/plain")));
    for (const QString& format : formats)
        Check(data->hasFormat(format) && data->data(format) == utf8);
    // A client that asks for UTF-8 by name gets it, or is told it is not there.
    const QString named = QStringLiteral("text/plain;charset=utf-8");
    Check(data->hasFormat(named) == formats.contains(named));
    if (data->hasFormat(named))
        Check(data->data(named) == utf8);
}

// Two panels and what each clipboard mode should serve, driven a step at a time.
class TSession
{
public:
    void Step(TInput& input)
    {
        TPanel& panel = *panels_[input.Byte() % 2];
        const auto end = std::int64_t(panel.model.size());
        const std::uint32_t op = input.Byte();
        // One byte value of 256 for the long line, so that few inputs pay for a megabyte.
        if (op == kLongLine) {
            if (!longLine_)
                AppendLongLine(input, panel);
            longLine_ = true;
            return;
        }
        switch (op % 8) {
        case 0: {
            // Open: a whole new text.
            std::u16string model;
            TLineStore lines = OpenedLines(input, model);
            panel.rows.Assign(std::move(lines));
            panel.model = std::move(model);
            break;
        }
        case 1:
        case 2: {
            const std::int64_t from = Place(input, end);
            const std::int64_t to = from + Place(input, end - from);
            Edit(panel, from, to, Typed(input));
            break;
        }
        case 3: {
            // The program logs a point: appended after the last line, which may still be open.
            std::u16string line = (end == 0 || panel.model.back() == u'\n') ? u"" : u"\n";
            for (const char c : std::to_string(Coordinate(input)) + ',' + std::to_string(Coordinate(input)))
                line += char16_t(c);
            Edit(panel, end, end, line + u'\n');
            break;
        }
        case 4:
        case 5:
        case 6: {
            // Copy, or a selection made: a stretch of at least one unit.
            if (end == 0)
                break;
            const std::int64_t from = Place(input, end - 1);
            const std::int64_t to = from + 1 + Place(input, end - from - 1);
            const auto mode = input.Byte() % 2 == 0 ? QClipboard::Clipboard : QClipboard::Selection;
            panel.clipboard.Offer(mode, TPosition(from), TPosition(to));
            if (mode == QClipboard::Clipboard || QGuiApplication::clipboard()->supportsSelection())
                (mode == QClipboard::Clipboard ? copied_ : selected_) = { true,
                    QString::fromStdU16String(
                        panel.model.substr(std::size_t(from), std::size_t(to - from))) };
            break;
        }
        case 7:
            // The panel goes and another takes its place.
            panels_[input.Byte() % 2] = std::make_unique<TPanel>();
            break;
        }
    }
    void Check() const
    {
        CheckOffer(QClipboard::Clipboard, copied_);
        CheckOffer(QClipboard::Selection, selected_);
        for (const auto& panel : panels_) {
            const TLineStore& store = panel->rows.Store();
            ::Check(store.Size() == std::int64_t(panel->model.size()));
            ::Check(store.Text(0, store.Size()) == panel->model);
        }
    }

private:
    std::array<std::unique_ptr<TPanel>, 2> panels_ { std::make_unique<TPanel>(), std::make_unique<TPanel>() };
    TOffered copied_;
    TOffered selected_;
    bool longLine_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_copy";
    static char* argv[] = { name, nullptr };
    static QGuiApplication application(argc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->clear(QClipboard::Selection);

    TInput input(data, size);
    TSession session;
    while (input.More()) {
        session.Step(input);
        session.Check();
    }
    return 0;
}
