#pragma once

#include <QRect>
#include <QSet>

class CWebViewRectObserver;

/*!
 * The process-wide registry of courseware-area observers. It does not own them; each registers
 * in its constructor and unregisters in its destructor. GUI thread only. A notification walks a
 * copy of the set, so an observer may register or unregister from inside one.
 */
class CWebViewRectManager
{
public:
    static CWebViewRectManager* instance();

    void registerObserver(CWebViewRectObserver* observer);
    void unregisterObserver(CWebViewRectObserver* observer);
    void coursewareChangeRectNotify(const QRect& rect);
    void yavwebViewChangeRectNotify(const QRect& rect);

private:
    CWebViewRectManager() = default;

    QSet<CWebViewRectObserver*> m_observers;
};
