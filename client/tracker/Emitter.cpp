#include "Emitter.h"

#include "CYqYavCore.h"
#include "HttpClient.h"
#include "MD5.h"

#include <QThread>

#include <chrono>

namespace {

QString ctidFor(qint64 time, const std::string& deviceId)
{
    std::string text = std::to_string(time);
    text += '|';
    text += deviceId;
    return QString::fromStdString(MD5(text).toStr());
}

QString roleWord(const CYqYavCore& core)
{
    if (core.isSelfTeacher())
        return QStringLiteral("teacher");
    if (core.isSelfTutor())
        return QStringLiteral("TUTOR");
    return QStringLiteral("student");
}

} // namespace

Emitter::Emitter(const std::string& url, Method method, YqTrackIdentitySource source)
    : m_url(url)
    , m_method(method)
{
    m_sid = YqDeviceIdentity::newRunId();
    m_runId = m_sid.toStdString();
    m_mac = source.macAddress ? source.macAddress() : QString();
    m_modelText = source.model ? source.model() : QString();
    m_osText = source.osName ? source.osName() : QString();
    m_macAddress = m_mac.toStdString();
    m_model = m_modelText.toStdString();
    m_osName = m_osText.toStdString();

    // The serial number may take long to read: never on the caller's (GUI) thread.
    auto serialNumber = source.serialNumber;
    m_identityThread = std::thread([this, serialNumber] {
        const QString serial = serialNumber ? serialNumber() : QString();
        const QString id = YqDeviceIdentity::deviceId(serial, m_mac);
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_deviceId = id;
        m_deviceIdUtf8 = id.toStdString();
        m_identityReady = true;
        m_wake.notify_all();
    });
}

Emitter::~Emitter()
{
    stop();
    m_alive.reset();
    if (m_identityThread.joinable())
        m_identityThread.join();
}

QString Emitter::deviceId() const
{
    return m_identityReady ? m_deviceId : QString();
}

bool Emitter::is_running()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_running;
}

void Emitter::start()
{
    std::unique_lock<std::mutex> lock(m_stateMutex);
    if (m_running)
        return;
    if (m_thread.joinable()) {
        // A worker that a bounded stop left behind ends on its own; wait for it here.
        lock.unlock();
        m_thread.join();
        lock.lock();
    }
    m_running = true;
    m_workerEnded = false;
    m_wakePending = false;
    m_thread = std::thread(&Emitter::run, this);
}

void Emitter::stopWorker(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline)
{
    if (!m_cycleDone.wait_until(lock, deadline, [this] { return m_workerEnded; })) {
        lock.unlock();
        HttpClient::abortPendingRequest();
        lock.lock();
        m_cycleDone.wait(lock, [this] { return m_workerEnded; });
    }
    lock.unlock();
    if (m_thread.joinable())
        m_thread.join();
}

void Emitter::stop()
{
    std::unique_lock<std::mutex> lock(m_stateMutex);
    if (!m_running)
        return;
    m_running = false;
    m_wake.notify_all();
    stopWorker(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(m_stopWaitMs));
}

void Emitter::flush()
{
    std::unique_lock<std::mutex> lock(m_stateMutex);
    if (!m_running)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_stopWaitMs);
    // The cycle that carries everything queued before this call is the next one to begin.
    const quint64 target = m_cyclesBegun + 1;
    m_wakePending = true;
    m_wake.notify_all();
    m_cycleDone.wait_until(lock, deadline, [&] { return m_cyclesDone >= target || m_workerEnded; });
    m_running = false;
    m_wake.notify_all();
    stopWorker(lock, deadline);
}

void Emitter::add(TrackEvent& event)
{
    enqueue(event, nullptr, true, Placement::Back, false);
}

void Emitter::add(TrackEvent& event, QMap<QString, QString> params)
{
    enqueue(event, &params, true, Placement::Back, false);
}

void Emitter::add_imme(TrackEvent& event)
{
    enqueue(event, nullptr, false, Placement::Front, true);
}

void Emitter::add_imme(TrackEvent& event, QMap<QString, QString> params)
{
    enqueue(event, &params, false, Placement::Back, true);
}

void Emitter::update_event_info(TrackEvent& event)
{
    stamp(event, YqDeviceIdentity::nowMs());
}

void Emitter::enqueue(TrackEvent& event, const QMap<QString, QString>* params, bool lessonIdRule,
                      Placement placement, bool wake)
{
    CYqYavCore* core = CYqYavCore::instance();
    const qint64 now = YqDeviceIdentity::nowMs();
    if (QThread::currentThread() == core->thread()) {
        stampAndQueue(event, params, lessonIdRule, placement, wake, now);
        return;
    }
    // Stamping reads the core, which only its own thread may touch.
    std::weak_ptr<bool> alive = m_alive;
    TrackEvent copy = event;
    QMap<QString, QString> copiedParams = params ? *params : QMap<QString, QString>();
    const bool hasParams = params != nullptr;
    core->postToCore([this, alive, copy, copiedParams, hasParams, lessonIdRule, placement, wake,
                      now](CYqYavCore&) mutable {
        if (alive.expired())
            return;
        stampAndQueue(copy, hasParams ? &copiedParams : nullptr, lessonIdRule, placement, wake, now);
    });
}

void Emitter::stampAndQueue(TrackEvent& event, const QMap<QString, QString>* params, bool lessonIdRule,
                            Placement placement, bool wake, qint64 now)
{
    stamp(event, now);
    if (params) {
        for (auto it = params->cbegin(); it != params->cend(); ++it)
            event.params.insert(it.key(), it.value());
        if (lessonIdRule) {
            auto lesson = params->constFind(QStringLiteral("lessonId"));
            if (lesson != params->cend())
                event.lessonId = lesson.value();
        }
        event.limitTexts();
    }
    YqStore::instance()->insertTrackEvent(event, placement == Placement::Front);
    if (wake) {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_running) {
            m_wakePending = true;
            m_wake.notify_all();
        }
    }
}

void Emitter::stamp(TrackEvent& event, qint64 now)
{
    const CYqYavCore& core = *CYqYavCore::instance();
    event.limitTexts();
    const QString& version = core.appConfig.version;
    event.csrc = QStringLiteral("pc");
    event.appv = version;
    event.pTime = now;
    event.sytime = now;
    event.time = now;
    const bool identityReady = m_identityReady;
    event.did = identityReady ? m_deviceId : QString();
    event.counter = m_counter.fetch_add(1);
    event.sid = m_sid;
    event.eventCode = event.eid;
    event.isYavEvent = QStringLiteral("0000");
    event.cltVersion = version;
    event.deviceInformation = m_modelText;
    event.clientSystemVersion = m_osText;
    if (event.yavBizType.isEmpty())
        event.yavBizType = QStringLiteral("0001");
    event.pushSourceType = QStringLiteral("pc");
    event.yavSource = core.isSelfStudent() ? QStringLiteral("1040") : QStringLiteral("1039");
    event.deviceMac = m_mac;
    const QString& userId = core.loginInfo.selfInfo.userId;
    event.userId = userId;
    if (event.lessonId.isEmpty())
        event.lessonId = QString::number(quint32(core.courseInfo.lessonId));
    if (event.classId.isEmpty())
        event.classId = QString::number(core.courseInfo.classId);
    event.channelCode = QStringLiteral("19608");
    event.role = roleWord(core);
    event.epRole = event.role;
    event.tt = 2;
    event.tv = QStringLiteral("1.0.1");
    event.uid = userId;
    // Without the device id yet, the worker completes "did" and "ctid" before sending.
    event.ctid = identityReady ? ctidFor(now, m_deviceIdUtf8) : QString();
}

void Emitter::fillDeviceId(TrackEvent& event, const QString& deviceId) const
{
    event.did = deviceId;
    event.ctid = ctidFor(event.time, m_deviceIdUtf8);
}

void Emitter::run()
{
    HttpClient::clearAbortRequest();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_stateMutex);
            ++m_cyclesBegun;
        }
        std::list<YqStore::EventRow> rows;
        YqStore::instance()->getTrackEventList(&rows, kMaxBatchEvents);
        int waitMs = 5000;
        if (!rows.empty()) {
            waitMs = 2000;
            bool identityReady = m_identityReady;
            if (!identityReady) {
                std::unique_lock<std::mutex> lock(m_stateMutex);
                m_wake.wait(lock, [this] { return m_identityReady || !m_running; });
                identityReady = m_identityReady;
            }
            if (identityReady) {
                for (YqStore::EventRow& row : rows) {
                    if (row.event.did.isEmpty())
                        fillDeviceId(row.event, m_deviceId);
                }
                std::list<HttpRequestResult> results;
                do_send(rows, results);
                std::list<int> ids;
                for (const HttpRequestResult& result : results)
                    ids.insert(ids.end(), result.get_row_ids().begin(), result.get_row_ids().end());
                const bool success = !results.empty() && results.back().is_success();
                if (!ids.empty())
                    YqStore::instance()->delTrackEventById(ids, success);
            }
        }
        std::unique_lock<std::mutex> lock(m_stateMutex);
        ++m_cyclesDone;
        m_cycleDone.notify_all();
        m_wake.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_wakePending || !m_running; });
        m_wakePending = false;
        if (!m_running)
            break;
    }
    HttpClient::releaseThreadObjects();
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_workerEnded = true;
    m_cycleDone.notify_all();
}

void Emitter::do_send(std::list<YqStore::EventRow>& rows, std::list<HttpRequestResult>& results)
{
    if (m_method != POST)
        return;
    const QByteArray body = YqStore::serialiseBatch(rows, kMaxBatchBytes);
    std::list<int> ids;
    for (const YqStore::EventRow& row : rows)
        ids.push_back(row.id);
    results.push_back(HttpClient::sendTrackRequest(QString::fromStdString(m_url), QStringLiteral("POST"), body, ids));
}
