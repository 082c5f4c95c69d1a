#include "StudentSearchWorker.h"

#include <QThread>

#include <algorithm>
#include <utility>

class StudentSearchWorker::Thread : public QThread
{
public:
    explicit Thread(StudentSearchWorker* owner)
        : m_owner(owner)
    {
    }

    Request request;
    std::atomic<bool> bodyDone{false};

protected:
    void run() override
    {
        {
            // Both hand-overs go through our own lock, so the thread sees the request the GUI
            // wrote and the GUI the result the thread wrote.
            Request taken;
            {
                std::lock_guard<std::mutex> lock(m_owner->m_resultLock);
                taken = std::move(request);
            }
            const QList<QPointer<YqUserInfo>> results = match(taken, [this] { return isInterruptionRequested(); });
            if (!isInterruptionRequested()) {
                {
                    std::lock_guard<std::mutex> lock(m_owner->m_resultLock);
                    m_owner->m_result = results;
                    m_owner->m_resultRun = taken.run;
                }
                emit m_owner->completed();
            }
        }
        // The thread's copies are gone before the end is marked, under the lock the owner takes
        // after the thread's end and before deleting it.
        std::lock_guard<std::mutex> lock(m_owner->m_resultLock);
        bodyDone = true;
    }

private:
    StudentSearchWorker* m_owner;
};

StudentSearchWorker::StudentSearchWorker(QObject* parent)
    : QObject(parent)
    , m_thread(new Thread(this))
{
}

StudentSearchWorker::~StudentSearchWorker()
{
    m_thread->requestInterruption();
    m_thread->quit();
    m_thread->wait();
    {
        // The request the thread last took over goes under the same lock as the hand-over.
        std::lock_guard<std::mutex> lock(m_resultLock);
        m_thread->request = Request();
    }
    delete m_thread;
}

QList<QPointer<YqUserInfo>> StudentSearchWorker::match(const Request& request, const std::function<bool()>& interrupted)
{
    QList<QPointer<YqUserInfo>> found;
    if (request.text.isEmpty() || (!request.teacher && !request.tutor))
        return found;
    QVector<const Entry*> hits;
    for (const QVector<Entry>& group : request.groups) {
        if (interrupted())
            break;
        for (const Entry& entry : group) {
            if (entry.robot)
                continue;
            if (!request.teacher && (entry.tutorId.isEmpty() || entry.tutorId != request.selfId))
                continue;
            if (!entry.name.contains(request.text, Qt::CaseInsensitive))
                continue;
            // Editing keeps roster order; only a finished result is sorted afterwards.
            if (request.finished)
                hits.append(&entry);
            else
                found.append(entry.record);
        }
    }
    if (!request.finished)
        return found;
    // Online students by name first, then the offline ones.
    std::stable_sort(hits.begin(), hits.end(), [](const Entry* a, const Entry* b) {
        if (a->online != b->online)
            return a->online;
        return a->online && a->name < b->name;
    });
    found.reserve(hits.size());
    for (const Entry* entry : qAsConst(hits))
        found.append(entry->record);
    return found;
}

QList<QPointer<YqUserInfo>> StudentSearchWorker::takeResult(int& run)
{
    std::lock_guard<std::mutex> lock(m_resultLock);
    run = std::exchange(m_resultRun, 0);
    return std::exchange(m_result, {});
}

bool StudentSearchWorker::isRunning() const
{
    return m_thread->isRunning();
}

bool StudentSearchWorker::start(Request request)
{
    if (m_thread->isRunning())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_resultLock);
        m_thread->request = std::move(request);
    }
    m_thread->bodyDone = false;
    ++m_runsStarted;
    m_thread->start(QThread::InheritPriority);
    return true;
}

void StudentSearchWorker::interrupt()
{
    m_thread->requestInterruption();
    m_thread->quit();
}

QThread* StudentSearchWorker::searchThread() const
{
    return m_thread;
}

bool StudentSearchWorker::isFinishing() const
{
    return m_thread->bodyDone;
}
