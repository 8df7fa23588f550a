#pragma once

#include "textstore/RowModel.h"

#include <QClipboard>
#include <QPointer>

namespace twolink {

class TTextOffer;

// What a panel has put on the clipboard and the X11 primary selection: a stretch of its text,
// offered without copying it (a selection of ten million lines would otherwise be copied at every
// change of it) and read from the rows only when a client asks. Before any change that would
// alter an offered stretch, and when the panel goes, the offer takes its own copy, so a client
// always gets the text that was copied or selected.
//
// ASSUMPTION: the rows outlive this object.
class TPanelClipboard
{
public:
    explicit TPanelClipboard(const TRowModel& rows);
    ~TPanelClipboard();
    TPanelClipboard(const TPanelClipboard&) = delete;
    TPanelClipboard& operator=(const TPanelClipboard&) = delete;

    // Offers units [from, to) in `mode`; nothing where the platform has no such clipboard.
    void Offer(QClipboard::Mode mode, TPosition from, TPosition to);
    // Units from `from` on are about to change.
    void Changing(TPosition from);

private:
    const TRowModel* rows_;
    QPointer<TTextOffer> copy_;
    QPointer<TTextOffer> selection_;
};

} // namespace twolink
