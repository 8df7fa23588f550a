#pragma once

#include "textstore/RowModel.h"

#include <QClipboard>

namespace twolink {

// What a panel puts on the clipboard and the X11 primary selection: a stretch of its text, as a
// snapshot of the rows' store, so that a client always gets the text that was copied or selected
// and the panel pays for a chunk of it only when it changes one (a selection of ten million lines
// would otherwise be copied at every change of it). The text is made into a client's format only
// when one asks.
//
// ASSUMPTION: the rows outlive this object.
class TPanelClipboard
{
public:
    explicit TPanelClipboard(const TRowModel& rows);

    // Offers units [from, to) in `mode`; nothing where the platform has no such clipboard.
    void Offer(QClipboard::Mode mode, TPosition from, TPosition to);

private:
    const TRowModel* rows_;
};

} // namespace twolink
