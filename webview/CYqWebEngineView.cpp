/*
 * Watches the events of child widgets as they are polished into the view and swallows Leave for
 * the latest one.
 */
#include "CYqWebEngineView.h"

#include <QChildEvent>
#include <QEvent>

CYqWebEngineView::CYqWebEngineView(QWidget* parent)
    : QWebEngineView(parent)
{
}

bool CYqWebEngineView::event(QEvent* event)
{
    if (event->type() == QEvent::ChildPolished) {
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (child) {
            m_renderWidget = child;
            child->installEventFilter(this);
        }
    }
    return QWebEngineView::event(event);
}

bool CYqWebEngineView::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends delivery, so the child itself never gets the event; earlier children
    // keep their Leave events.
    if (watched == m_renderWidget && event->type() == QEvent::Leave)
        return true;
    return QWebEngineView::eventFilter(watched, event);
}
