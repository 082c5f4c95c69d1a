/*
 * Hands out tags and wraps deferred work so that signals tell when it was carried on, numbered and
 * settled. The current tag is kept per thread, and TagScope sets and restores it. carry() moves
 * the work into a shared Carried record, which announces its settling once, after the first run or
 * when the last copy goes unrun. Signals are raised on the one instance, directly on its own
 * thread and queued from others.
 */
#include "CSocketRequestAnswers.h"

#include "CSocketControlImpl.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// Counts up from 0, so the first tag is 1 and 0 stays free to mean none.
std::atomic<quint64> s_lastTag{0};
thread_local quint64 t_currentTag = 0;

// One piece of carried work: settled once, when run or when its last copy goes unrun.
struct Carried {
    Carried(quint64 tag, std::function<void()> work)
        : tag(tag)
        , work(std::move(work))
    {
    }
    ~Carried() { settle(); }
    void settle()
    {
        // The exchange lets one caller through, so the destructor after a finished run announces
        // nothing more.
        if (settled.exchange(true))
            return;
        CSocketRequestAnswers* answers = CSocketRequestAnswers::instance();
        // Copied out because a queued emission may run after this record is destroyed.
        const quint64 carriedTag = tag;
        QMetaObject::invokeMethod(answers, [answers, carriedTag] { Q_EMIT answers->sigSettled(carriedTag); },
                                  QThread::currentThread() == answers->thread() ? Qt::DirectConnection
                                                                                : Qt::QueuedConnection);
    }
    const quint64 tag;
    std::function<void()> work;
    std::atomic<bool> ran{false};
    std::atomic<bool> settled{false};
};

} // namespace

CSocketRequestAnswers* CSocketRequestAnswers::instance()
{
    static CSocketRequestAnswers* answers = [] {
        auto* made = new CSocketRequestAnswers;
        // Where the answers are raised, whichever thread numbered the first request.
        if (QCoreApplication* application = QCoreApplication::instance())
            made->moveToThread(application->thread());
        return made;
    }();
    return answers;
}

quint64 CSocketRequestAnswers::lastSerial() const
{
    return CSocketControlImpl::lastRequestSerial();
}

quint64 CSocketRequestAnswers::newTag()
{
    return ++s_lastTag;
}

quint64 CSocketRequestAnswers::currentTag()
{
    return t_currentTag;
}

CSocketRequestAnswers::TagScope::TagScope(quint64 tag)
    : m_previous(t_currentTag)
{
    t_currentTag = tag;
}

CSocketRequestAnswers::TagScope::~TagScope()
{
    // Restores instead of clearing, so scopes nest: tag 5 inside tag 3 ends back at 3.
    t_currentTag = m_previous;
}

std::function<void()> CSocketRequestAnswers::carry(std::function<void()> work)
{
    const quint64 tag = t_currentTag;
    if (!tag || !work)
        return work;
    CSocketRequestAnswers* answers = instance();
    // Announced before the record exists, so sigCarried comes ahead of sigSettled.
    answers->raiseHere([answers, tag] { Q_EMIT answers->sigCarried(tag); });
    auto carried = std::make_shared<Carried>(tag, std::move(work));
    return [carried] {
        if (carried->ran.exchange(true)) {
            carried->work();
            return;
        }
        {
            TagScope scope(carried->tag);
            carried->work();
        }
        // Runs after the scope has closed, so directly called slots see the previous tag.
        carried->settle();
    };
}

void CSocketRequestAnswers::numbered(quint64 serial)
{
    const quint64 tag = t_currentTag;
    if (!tag)
        return;
    raiseHere([this, tag, serial] { Q_EMIT sigNumbered(tag, serial); });
}

void CSocketRequestAnswers::expired(const QString& event, quint64 serial)
{
    if (!serial)
        return;
    raiseHere([this, event, serial] { Q_EMIT sigAnswered(event, serial); });
}

void CSocketRequestAnswers::raiseHere(std::function<void()> emission)
{
    if (QThread::currentThread() == thread()) {
        emission();
        return;
    }
    QMetaObject::invokeMethod(this, std::move(emission), Qt::QueuedConnection);
}
