/*
 * Keeps copies of events in one list from insertion until a send is settled, and turns rows into
 * the batch text. The sender copies rows out with getTrackEventList, serialises the copies, and
 * reports the outcome by row id through delTrackEventById. Rows stay queued meanwhile, so reading
 * alone removes nothing.
 */
#include "YqStore.h"

#include "TrackJson.h"

#include <QDebug>
#include <QMutexLocker>

// Shared state outside the object, but guarded by the single instance's m_mutex.
std::list<std::unique_ptr<YqStore::EventRow>> YqStore::m_EventsCache;

YqStore* YqStore::instance()
{
    static YqStore store;
    return &store;
}

YqStore::~YqStore()
{
    QMutexLocker lock(&m_mutex);
    m_EventsCache.clear();
}

void YqStore::insertTrackEvent(TrackEvent& event, bool front)
{
    // The event is copied before the lock is taken, which keeps the locked part short.
    auto row = std::make_unique<EventRow>();
    row->id = event.counter;
    row->event = event;
    bool startedDropping = false;
    {
        QMutexLocker lock(&m_mutex);
        if (front)
            m_EventsCache.push_front(std::move(row));
        else
            m_EventsCache.push_back(std::move(row));
        if (int(m_EventsCache.size()) > kMaxQueuedEvents) {
            // The oldest is at the head, unless the new one was put there.
            auto victim = m_EventsCache.begin();
            // With 10000 rows queued, a new front row makes 10001; the head is then the new row
            // itself, so the one behind it goes.
            if (front)
                ++victim;
            m_EventsCache.erase(victim);
            // True just for the first drop of a full spell. The flag falls once the size is below
            // the limit, so a queue hovering at the limit does not warn on every insert.
            startedDropping = !m_overflowing;
            m_overflowing = true;
        } else if (m_overflowing && int(m_EventsCache.size()) < kMaxQueuedEvents) {
            m_overflowing = false;
        }
    }
    if (startedDropping)
        qWarning().noquote() << QStringLiteral("YqStore full (%1 events): dropping the oldest").arg(kMaxQueuedEvents);
}

void YqStore::getTrackEventList(std::list<EventRow>* out, int maxRows)
{
    if (!out)
        return;
    QMutexLocker lock(&m_mutex);
    int taken = 0;
    for (const auto& row : m_EventsCache) {
        if (maxRows >= 0 && taken >= maxRows)
            break;
        out->push_back(*row);
        ++taken;
    }
}

void YqStore::delTrackEventById(std::list<int> ids, bool success)
{
    for (int id : ids)
        clearNodeDataById(id, success);
}

void YqStore::clearNodeDataById(int id, bool success)
{
    QString dropped;
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = m_EventsCache.begin(); it != m_EventsCache.end(); ++it) {
            EventRow& row = **it;
            if (row.id != id)
                continue;
            if (success) {
                m_EventsCache.erase(it);
                break;
            }
            if (row.event.retryCount <= 1) {
                row.event.retryCount += 1;
                // The search goes on, so a failure also counts against later rows with the same
                // id.
                continue;
            }
            // Built before the erase, which destroys the row that `row` refers to.
            dropped = QStringLiteral("\"%1\" \"%2\"").arg(row.event.ctid, row.event.eventCode);
            m_EventsCache.erase(it);
            break;
        }
        if (m_overflowing && int(m_EventsCache.size()) < kMaxQueuedEvents)
            m_overflowing = false;
    }
    if (!dropped.isEmpty())
        qDebug().noquote() << "YqStore clearNodeDataById, track request failed even http retrans, and event info:"
                           << dropped;
}

int YqStore::queuedCount()
{
    QMutexLocker lock(&m_mutex);
    return int(m_EventsCache.size());
}

QByteArray YqStore::getSerialDataByList(std::list<EventRow> rows)
{
    return serialiseBatch(rows, -1);
}

QByteArray YqStore::serialiseBatch(std::list<EventRow>& rows, int maxBytes)
{
    QByteArray out;
    out.reserve(int(rows.size()) * 1500 + 2);
    out.append('[');
    TrackJson::Scratch scratch;
    int kept = 0;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        const int before = out.size();
        if (kept > 0)
            out.append(',');
        TrackJson::appendEvent(out, it->event, scratch);
        // The extra 1 is the closing bracket. With maxBytes 100, a size of 99 still fits and 100
        // does not.
        if (maxBytes >= 0 && kept > 0 && out.size() + 1 > maxBytes) {
            // Takes back the separating comma along with the event, as `before` was measured ahead
            // of both.
            out.truncate(before);
            rows.erase(it, rows.end());
            break;
        }
        ++kept;
    }
    out.append(']');
    return out;
}
