/*
 * Passes two kinds of area changes, courseware and lobby window, on to the registered observers,
 * which are kept as plain pointers in one set.
 */
#include "CWebViewRectManager.h"

#include "CWebViewRectObserver.h"

CWebViewRectManager* CWebViewRectManager::instance()
{
    // Created on first use and kept until the program ends.
    static CWebViewRectManager registry;
    return &registry;
}

void CWebViewRectManager::registerObserver(CWebViewRectObserver* observer)
{
    // The set keeps an observer once, so a second registration does not double its calls.
    if (observer)
        m_observers.insert(observer);
}

void CWebViewRectManager::unregisterObserver(CWebViewRectObserver* observer)
{
    m_observers.remove(observer);
}

void CWebViewRectManager::coursewareChangeRectNotify(const QRect& rect)
{
    // Copying is cheap, as QSet shares its data until m_observers is changed during the walk.
    const QSet<CWebViewRectObserver*> observers = m_observers;
    for (CWebViewRectObserver* observer : observers) {
        // One that unregistered during this walk is not called any more.
        if (m_observers.contains(observer))
            observer->coursewareChangeRect(rect);
    }
}

void CWebViewRectManager::yavwebViewChangeRectNotify(const QRect& rect)
{
    const QSet<CWebViewRectObserver*> observers = m_observers;
    for (CWebViewRectObserver* observer : observers) {
        if (m_observers.contains(observer))
            observer->yavwebViewChangeRect(rect);
    }
}
