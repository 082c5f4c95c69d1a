/*
 * Keeps a guarded pointer to a widget and otherwise does nothing: objects handed to it are
 * ignored.
 */
#include "CWatchUpdateObject.h"

CWatchUpdateObject::CWatchUpdateObject(QWidget* widget, QObject* parent)
    : QObject(parent)
    , m_widget(widget)
{
}

void CWatchUpdateObject::addWatchObject(QObject* object)
{
    Q_UNUSED(object)
}

void CWatchUpdateObject::addWatchObjectWithoutQtVersion(QObject* object)
{
    Q_UNUSED(object)
}

// False lets the event go on to its target.
bool CWatchUpdateObject::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched)
    Q_UNUSED(event)
    return false;
}
