#pragma once

#include "HttpRequestResult.h"
#include "TrackEvent.h"
#include "YqDeviceIdentity.h"
#include "YqStore.h"

#include <QMap>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The analytics sender: stamps every added event, queues it in the store and, on its own
// worker thread, posts everything queued as one batch per cycle (2 s after a send, 5 s when
// idle) and settles the rows by the result.
//
// Threads:
// - producers (any thread) call add / add_imme; stamping reads the core, so a producer off the
//   core's thread hands the stamping and queueing to the core's thread (postToCore);
// - the identity thread, started by the constructor, reads the serial number (it may be slow and
//   never runs on the GUI thread) and publishes the device id (m_deviceId, then m_identityReady);
// - the worker thread runs run(), do_send and the HTTP exchange;
// - the GUI thread runs start, stop, flush and the destructor.
// m_stateMutex guards m_running, m_wakePending, the cycle counts and m_workerEnded; both
// condition variables wait on it, with predicates, so no wake-up is lost.
class Emitter
{
public:
    enum Method { POST = 0 };

    // A batch carries at most this many events and bytes (at least one event).
    static constexpr int kMaxBatchEvents = 500;
    static constexpr int kMaxBatchBytes = 512 * 1024;
    // Longest flush or stop waits for the worker before giving up its request: three checks of
    // the request's progress, what a request without any progress is given.
    static constexpr int kDefaultStopWaitMs = 12000;

    Emitter(const std::string& url, Method method,
            YqTrackIdentitySource source = YqTrackIdentitySource::system());
    virtual ~Emitter();

    virtual void start();
    virtual void stop();
    virtual void add(TrackEvent& event);
    virtual void add(TrackEvent& event, QMap<QString, QString> params);
    virtual void flush();

    void add_imme(TrackEvent& event);
    void add_imme(TrackEvent& event, QMap<QString, QString> params);

    // Stamps identity, role and time onto event (on the core's thread).
    void update_event_info(TrackEvent& event);

    bool is_running();
    // The device id once the identity thread has it; empty before.
    QString deviceId() const;
    QString runId() const { return QString::fromStdString(m_runId); }
    void setStopWaitMs(int ms) { m_stopWaitMs = ms; }

private:
    enum class Placement { Back, Front };
    void enqueue(TrackEvent& event, const QMap<QString, QString>* params, bool lessonIdRule, Placement placement,
                 bool wake);
    void stampAndQueue(TrackEvent& event, const QMap<QString, QString>* params, bool lessonIdRule,
                       Placement placement, bool wake, qint64 now);
    void stamp(TrackEvent& event, qint64 now);
    void fillDeviceId(TrackEvent& event, const QString& deviceId) const;
    void run();
    void do_send(std::list<YqStore::EventRow>& rows, std::list<HttpRequestResult>& results);
    // Waits until the worker has ended or the deadline passed, giving up its request then.
    void stopWorker(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline);

    std::atomic<int> m_counter{1};
    std::string m_url;
    std::string m_runId;
    std::string m_macAddress;
    std::string m_model;
    std::string m_osName;
    QString m_mac;
    QString m_modelText;
    QString m_osText;
    QString m_sid;
    Method m_method;
    int m_stopWaitMs = kDefaultStopWaitMs;

    // Written once by the identity thread before m_identityReady is set.
    std::string m_deviceIdUtf8;
    QString m_deviceId;
    std::atomic<bool> m_identityReady{false};
    std::thread m_identityThread;

    std::thread m_thread;
    std::mutex m_stateMutex;
    std::condition_variable m_wake;
    std::condition_variable m_cycleDone;
    bool m_running = false;
    bool m_wakePending = false;
    bool m_workerEnded = true;
    quint64 m_cyclesBegun = 0;
    quint64 m_cyclesDone = 0;

    // Cleared by the destructor; stamping handed to the core's thread checks it first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
