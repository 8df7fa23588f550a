#include "surface/PaintBoxAccessible.h"

#include "surface/PaintBox.h"

#include <QAccessibleWidget>

namespace twolink {

namespace {

class TPaintBoxAccessible final : public QAccessibleWidget
{
public:
    explicit TPaintBoxAccessible(TPaintBox* box)
        : QAccessibleWidget(box, QAccessible::Canvas)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // While it has the focus, the keyboard pointer; otherwise what the area is for.
        if (t == QAccessible::Description && widget()->hasFocus())
            return static_cast<const TPaintBox*>(widget())->PointerDescription();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Out of the Tab order, but F6 focuses it.
        s.focusable = true;
        return s;
    }
};

QAccessibleInterface* PaintBoxFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(TPaintBox::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new TPaintBoxAccessible(static_cast<TPaintBox*>(object));
    return nullptr;
}

} // namespace

void InstallPaintBoxAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&PaintBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace twolink
