#pragma once

#include "TrackEvent.h"

#include <QByteArray>
#include <QMutex>

#include <list>
#include <memory>

// The in-memory queue of stamped events, in send order, and the batch format.
// Threads: producers insert, the sender thread reads copies and settles; the mutex guards the
// queue and is held for list work only, never while serialising or sending.
class YqStore
{
public:
    struct EventRow {
        int id = 0; // the event's counter
        TrackEvent event;
    };

    // At most this many events wait in the queue (the sender stopped or the endpoint down);
    // one more drops the oldest queued event.
    static constexpr int kMaxQueuedEvents = 10000;

    static YqStore* instance();

    void insertTrackEvent(TrackEvent& event, bool front);
    // Appends copies of the queued rows, in queue order, at most maxRows of them (-1: all).
    void getTrackEventList(std::list<EventRow>* out, int maxRows = -1);
    void delTrackEventById(std::list<int> ids, bool success);
    // After a send: success removes the row; a first failure keeps it for one more try, a second
    // drops it with a debug line.
    void clearNodeDataById(int id, bool success);
    int queuedCount();

    // The batch for rows: compact JSON array of event objects, UTF-8.
    QByteArray getSerialDataByList(std::list<EventRow> rows);
    // As above, but stops before the row that would take the batch over maxBytes (the first row
    // always goes); rows is cut to the rows that the batch carries.
    static QByteArray serialiseBatch(std::list<EventRow>& rows, int maxBytes);

private:
    YqStore() = default;
    ~YqStore();
    YqStore(const YqStore&) = delete;
    YqStore& operator=(const YqStore&) = delete;

    static std::list<std::unique_ptr<EventRow>> m_EventsCache;
    QMutex m_mutex;
    bool m_overflowing = false;
};
