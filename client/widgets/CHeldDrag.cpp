/*
 * Filters deferred deletes along the source's parent chain for as long as the drag runs.
 */
#include "CHeldDrag.h"

#include <QDebug>
#include <QDrag>
#include <QEvent>

Qt::DropAction CHeldDrag::exec(QDrag* drag, Qt::DropActions actions)
{
    CHeldDrag hold;
    for (QObject* object = drag->parent(); object; object = object->parent()) {
        object->installEventFilter(&hold);
        hold.m_watched.append(object);
    }
    const Qt::DropAction action = drag->exec(actions);
    // The entries are QPointers because an object deleted outright during the loop must be
    // skipped.
    for (const QPointer<QObject>& object : qAsConst(hold.m_watched)) {
        if (object)
            object->removeEventFilter(&hold);
    }
    for (const QPointer<QObject>& object : qAsConst(hold.m_held)) {
        if (object)
            object->deleteLater();
    }
    return action;
}

bool CHeldDrag::eventFilter(QObject* watched, QEvent* event)
{
    // Other events pass through untouched.
    if (event->type() != QEvent::DeferredDelete)
        return false;
    // An object may get several deferred deletes; it is held once.
    if (!m_held.contains(watched)) {
        qInfo() << "drag: the deletion of" << watched->metaObject()->className()
                << "waits for the drag to end";
        m_held.append(watched);
    }
    // The drag's loop returns at its next pass; its source is about to go.
    QDrag::cancel();
    // True swallows the event, which keeps the object alive.
    return true;
}
