#pragma once

// What a session left in the main window, to compare one way of driving it with another.

#include "ui/Unit1.h"

#include <QImage>
#include <QStringList>

namespace twolink::testing {

struct TOutcome
{
    QStringList Panels; // Memo1, Memo2, Memo3, Memo4
    QString Band; // "active anchor end": "1 100,100 104,102"
    QString Caption;
    QImage Picture;
};

inline TOutcome Outcome(TForm1& form)
{
    return { { form.Memo1->Text(), form.Memo2->Text(), form.Memo3->Text(), form.Memo4->Text() },
        QStringLiteral("%1 %2,%3 %4,%5")
            .arg(form.BandActive())
            .arg(form.BandAnchor().X)
            .arg(form.BandAnchor().Y)
            .arg(form.BandEnd().X)
            .arg(form.BandEnd().Y),
        form.windowTitle(), form.PaintBox1->Canvas().Image().copy() };
}

} // namespace twolink::testing
