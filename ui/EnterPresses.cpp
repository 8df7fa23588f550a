/*
 * Makes Return and Enter click a focused button, through one event filter shared by the given
 * buttons and owned by the caller's object.
 */
#include "ui/EnterPresses.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace twolink {

namespace {

class TEnterPresses final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Auto-repeat is skipped so that a held key clicks once. The keypad modifier is let
        // through because the keypad's Enter carries it; with Ctrl, Shift or Alt the key goes on
        // to the button unfiltered.
        if (!enter || key->isAutoRepeat() || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void PressOnEnter(QObject& owner, std::initializer_list<QAbstractButton*> buttons)
{
    auto* enter = new TEnterPresses(&owner);
    for (QAbstractButton* button : buttons)
        button->installEventFilter(enter);
}

} // namespace twolink
