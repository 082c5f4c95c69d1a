#pragma once
// Bounded waits of the room-socket wire tests, which run the GUI loop while they wait: for the
// scripted server's next request report, for a result code, for the results to settle.
#include "RequestTestSupport.h"
#include "sio_peer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QThread>

namespace reqtest {

inline void pumpEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
}

// The next report of kind "request" from index @p from on; @p from moves past it.
inline bool nextRequest(sio_peers::NodePeer& server, size_t& from, QJsonObject* found, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const std::vector<QJsonObject> reports = server.reports();
        for (; from < reports.size(); ++from) {
            if (reports[from].value("event").toString() == QLatin1String("request")) {
                *found = reports[from++];
                return true;
            }
        }
        pumpEvents();
    }
    return false;
}

inline bool waitForCode(ResultRecorder& recorder, int code, int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (recorder.codes().count(code) < count) {
        if (clock.elapsed() > timeoutMs)
            return false;
        pumpEvents();
    }
    return true;
}

// Returns once no result has arrived for @p quietMs.
inline void waitUntilQuiet(ResultRecorder& recorder, int quietMs)
{
    int seen = -1;
    QElapsedTimer quiet;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const int now = recorder.results().size();
        if (now != seen) {
            seen = now;
            quiet.start();
        }
        if (quiet.elapsed() >= quietMs)
            return;
        QThread::msleep(5);
    }
}

} // namespace reqtest
