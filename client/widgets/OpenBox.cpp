#include "OpenBox.h"

#include "CMaskWidget.h"

#include <QWidget>

bool OpenBox::bringForward(QWidget* box)
{
    if (!box || !box->isVisible())
        return false;
    if (auto* mask = qobject_cast<CMaskWidget*>(box->parentWidget()))
        mask->raise();
    box->raise();
    box->activateWindow();
    return true;
}

bool OpenBox::bringForwardNamed(const QObject* owner, const QString& name)
{
    if (!owner)
        return false;
    // A closed box waits for its deletion hidden: the visible one of the name is the open one.
    for (QWidget* box : owner->findChildren<QWidget*>(name))
        if (bringForward(box))
            return true;
    return false;
}
