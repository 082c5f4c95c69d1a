#pragma once
// Bounded waits of the room-socket wire tests, which run the GUI loop while they wait: for the
// scripted server's next request report, for a result code, for the results to settle.
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "ChannelAckDeadlines.h"
#include "RequestTestSupport.h"
#include "sio_peer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QThread>

#include <atomic>
#include <memory>

namespace reqtest {

inline void pumpEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
}

// The next report of kind "request" from index @p from on; @p from moves past it. The reports
// are read once more after the time is up: the loop may have been held past it by an event.
inline bool nextRequest(sio_peers::NodePeer& server, size_t& from, QJsonObject* found, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const bool last = clock.elapsed() >= timeoutMs;
        const std::vector<QJsonObject> reports = server.reports();
        for (; from < reports.size(); ++from) {
            if (reports[from].value("event").toString() == QLatin1String("request")) {
                *found = reports[from++];
                return true;
            }
        }
        if (last)
            return false;
        pumpEvents();
    }
}

// The next request named @p name from report @p from on; @p from moves past it (to the end of
// what was read when none came). Read once more after the time is up, as nextRequest.
inline bool nextRequestNamed(sio_peers::NodePeer& server, size_t& from, const QString& name, QJsonObject* found,
                             int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const bool last = clock.elapsed() >= timeoutMs;
        const std::vector<QJsonObject> reports = server.reports();
        for (; from < reports.size(); ++from) {
            const QJsonObject& report = reports[from];
            if (report.value("event").toString() == QLatin1String("request") && report.value("name").toString() == name) {
                *found = reports[from++];
                return true;
            }
        }
        if (last)
            return false;
        pumpEvents();
    }
}

// Whether a request named @p name comes within @p ms; when none does, @p from stays where it was.
inline bool sentWithin(sio_peers::NodePeer& server, size_t& from, const QString& name, int ms)
{
    const size_t start = from;
    QJsonObject found;
    const bool sent = nextRequestNamed(server, from, name, &found, ms);
    if (!sent)
        from = start;
    return sent;
}

// Runs the loop until @p done() holds; false when it did not within @p timeoutMs.
template <typename Done>
bool waitUntil(Done done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        pumpEvents();
    }
    return true;
}

inline bool waitForCode(ResultRecorder& recorder, int code, int count, int timeoutMs)
{
    return waitUntil([&recorder, code, count] { return recorder.codes().count(code) >= count; }, timeoutMs);
}

// Returns once @p count() (what has arrived so far) has not changed for @p quietMs.
template <typename Count>
void waitUntilQuiet(Count count, int quietMs)
{
    int seen = -1;
    QElapsedTimer quiet;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const int now = count();
        if (now != seen) {
            seen = now;
            quiet.start();
        }
        if (quiet.elapsed() >= quietMs)
            return;
        QThread::msleep(5);
    }
}

// Returns once no result has arrived for @p quietMs.
inline void waitUntilQuiet(ResultRecorder& recorder, int quietMs)
{
    waitUntilQuiet([&recorder] { return static_cast<int>(recorder.results().size()); }, quietMs);
}

} // namespace reqtest

namespace reqtest {

// Starts the scripted room server @p script and points the core's room address and lesson at it,
// signed in as the teacher @p userId. False, with the reason, when the harness or server is not up.
inline bool startRoomServer(sio_peers::NodePeer& server, const QString& script, const QString& userId, QString* why)
{
    if (!sio_peers::harnessReady(why))
        return false;
    if (!server.start(script, {})) {
        *why = QStringLiteral("the room server did not start: ") + script;
        return false;
    }
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(server.url());
    core->courseInfo.lessonId = 7;
    core->loginInfo.selfInfo.userId = userId;
    core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    core->loginInfo.accessToken = QStringLiteral("token");
    core->loginInfo.deviceId = QStringLiteral("dev");
    return true;
}

// Hands the scripted server one command line and waits until it has taken it ("scripted" or
// "emitted"); false when it did not within @p timeoutMs.
inline bool scriptServer(sio_peers::NodePeer& server, const QString& line, int timeoutMs = 3000)
{
    const size_t before = server.reports().size();
    server.command(line);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const std::vector<QJsonObject> reports = server.reports();
        for (size_t i = before; i < reports.size(); ++i) {
            const QString event = reports[i].value("event").toString();
            if (event == QLatin1String("scripted") || event == QLatin1String("emitted"))
                return true;
        }
        pumpEvents();
    }
    return false;
}

// Closes the facade's room connection and frees its clients; false when a client is left.
inline bool closeRoom()
{
    CSocketControl* facade = CSocketControl::instance();
    facade->quit(11);
    facade->implementation()->shutdown();
    return facade->implementation()->reapRetiredClients();
}

// The channels' acknowledgement time-out set to @p ms while this lives.
class ShortAckDeadline
{
public:
    explicit ShortAckDeadline(int ms) { channelframe::ChannelAckDeadlines::instance().setTimeoutMs(ms); }
    ~ShortAckDeadline()
    {
        channelframe::ChannelAckDeadlines::instance().setTimeoutMs(channelframe::ChannelAckDeadlines::defaultTimeoutMs);
    }
    ShortAckDeadline(const ShortAckDeadline&) = delete;
    ShortAckDeadline& operator=(const ShortAckDeadline&) = delete;
};

// Has the scripted server never answer @p event, runs @p request and waits until @p event has
// been sent; false, with the reason, otherwise. Reports from @p from on are read.
template <typename Request>
bool sendUnanswered(sio_peers::NodePeer& server, size_t& from, const QString& event, Request request, QString* why)
{
    if (!scriptServer(server, QStringLiteral("never ") + event)) {
        *why = QStringLiteral("the server did not take: never ") + event;
        return false;
    }
    request();
    QJsonObject sent;
    if (!nextRequest(server, from, &sent, 5000)) {
        *why = QStringLiteral("nothing was sent for ") + event;
        return false;
    }
    if (sent.value("name").toString() != event) {
        *why = QStringLiteral("sent %1 in place of %2").arg(sent.value("name").toString(), event);
        return false;
    }
    return true;
}

// Has the scripted server answer @p event with its usual empty success again.
// Connects a second room client (a student of the round) to @p url and waits, running the GUI
// loop, until its socket is open.
inline bool connectSecondClient(sio::client& client, const std::string& url, int timeoutMs = 10000)
{
    // Shared with the listener, which may run again on the client's thread later.
    const auto open = std::make_shared<std::atomic<bool>>(false);
    client.set_socket_open_listener([open](const std::string&) { *open = true; });
    client.connect(url);
    QElapsedTimer clock;
    clock.start();
    while (!*open && clock.elapsed() < timeoutMs)
        pumpEvents();
    return *open;
}

inline bool answerAgain(sio_peers::NodePeer& server, const QString& event)
{
    return scriptServer(server, QStringLiteral("answer %1 [{\"success\":true,\"data\":{}}]").arg(event));
}

} // namespace reqtest
