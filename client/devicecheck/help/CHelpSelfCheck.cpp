/*
 * Runs a set of measurements, compares each with a limit and reports a verdict with texts for
 * display. start() begins the update check at once and arms two timers: the short one leads to
 * loadingInfo(), which launches the rest, the long one to onResultBound(), which fails whatever is
 * still open. Every outcome passes through broadcastDeviceInfo(), which records it and then emits
 * sigResult. The measurements' callbacks carry the generation they were created in, and stop()
 * raises the counter first, so reports already queued from a worker thread find a different number
 * and are ignored.
 */
#include "CHelpSelfCheck.h"

#include "CClientUpdate.h"
#include "CPUInfo.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "MemoryInfo.h"
#include "NetworkInfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kProbeWaitMs = 1500;
constexpr int kLoadingDelayMs = 200;
// Limits used when the server gives none: the delay in ms, the memory in the unit explained in
// onUpdateMemInfo().
constexpr double kDelayDefault = 350;
constexpr double kMemoryDefault = 40;
// Shared by all instances. start() reads it when arming the timer, so a change takes effect at the
// next start.
int g_resultBoundMs = 10000;

// The same strings index the server's requirement map, m_passes and m_texts; changing one here
// also cuts that check off from its server threshold and suggestion.
const char kCpu[] = "cpuUtility";
const char kMemory[] = "memoryOccupancy";
const char kNet[] = "netDelay";
const char kService[] = "serverDelay";
const char kMic[] = "MICRO";
const char kSystem[] = "sysVersion";
const char kClient[] = "cltVersion";

// The verdicts share the class's translations.
QString evaluation(bool ok)
{
    return ok ? QCoreApplication::translate("CHelpSelfCheck", "Good")
              : QCoreApplication::translate("CHelpSelfCheck", "Bad");
}

} // namespace

// isComplete() compares the number of recorded results with the length of this list, so a new
// check must be added here and must also report under its key.
const QStringList& CHelpSelfCheck::keys()
{
    static const QStringList all{QLatin1String(kCpu),  QLatin1String(kMemory), QLatin1String(kNet),
                                 QLatin1String(kService), QLatin1String(kMic), QLatin1String(kSystem),
                                 QLatin1String(kClient)};
    return all;
}

int CHelpSelfCheck::resultBoundMs()
{
    return g_resultBoundMs;
}

void CHelpSelfCheck::setResultBoundMs(int ms)
{
    g_resultBoundMs = ms;
}

QString CHelpSelfCheck::publicHost()
{
    return CYqYavCore::instance()->appConfig.helpNetDelayHost.trimmed();
}

// A configured host wins. Otherwise QUrl takes the host out of the API address, without scheme,
// port or path; a bare name without a scheme parses as a path and gives an empty host.
QString CHelpSelfCheck::serviceHost()
{
    const AppConfig& config = CYqYavCore::instance()->appConfig;
    const QString host = config.helpServiceDelayHost.trimmed();
    return host.isEmpty() ? QUrl(config.networkUrl.yav_api_url).host() : host;
}

// Whole numbers only: " 80 " gives 80, while "80%" and "80.5" log a warning and give the fallback.
// An empty text gives the fallback without a warning, and a negative number is passed on as it is.
double CHelpSelfCheck::threshold(const QString& key, double fallback)
{
    const QString text = CYqYavCore::instance()->workOrderEnvRequireMap.value(key).value(QStringLiteral("threshold"));
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!text.isEmpty() && !ok)
        qWarning() << "help self check: threshold of" << key << "is not a number:" << text;
    return ok && value != 0 ? value : fallback;
}

QString CHelpSelfCheck::suggestion(const QString& key)
{
    const QString server = CYqYavCore::instance()->workOrderEnvRequireMap.value(key).value(QStringLiteral("suggest"));
    // The microphone skips the server's text and keeps the built-in one.
    if (!server.isEmpty() && key != QLatin1String(kMic))
        return server;
    if (key == QLatin1String(kCpu))
        return tr("Please close other applications or change to a better device.");
    if (key == QLatin1String(kMemory))
        return tr("Please close other applications, or reopen the application.");
    if (key == QLatin1String(kNet))
        return tr("Please turn off other devices.");
    if (key == QLatin1String(kService))
        return tr("Please check the network.");
    if (key == QLatin1String(kMic))
        return tr("your microphone connection is not good. Please try again.");
    if (key == QLatin1String(kClient))
        return tr("Your current client version is lower, please update.");
    return QString();
}

QString CHelpSelfCheck::successTip(const QString& key)
{
    if (key == QLatin1String(kCpu))
        return tr("your CPU is ok, goto lesson");
    if (key == QLatin1String(kMemory))
        return tr("your memory is good, goto lesson");
    if (key == QLatin1String(kNet) || key == QLatin1String(kService))
        return tr("your nerwork is good, goto lesson");
    if (key == QLatin1String(kMic))
        return tr("your microphone is good, goto lesson");
    if (key == QLatin1String(kSystem))
        return tr("your system version normal.");
    if (key == QLatin1String(kClient))
        return tr("your exe version normal.");
    return QString();
}

CHelpSelfCheck::CHelpSelfCheck(Mode mode, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
    , m_loadingTimer(new QTimer(this))
    , m_boundTimer(new QTimer(this))
{
    m_loadingTimer->setSingleShot(true);
    m_loadingTimer->setInterval(kLoadingDelayMs);
    connect(m_loadingTimer, &QTimer::timeout, this, &CHelpSelfCheck::loadingInfo);
    m_boundTimer->setSingleShot(true);
    connect(m_boundTimer, &QTimer::timeout, this, &CHelpSelfCheck::onResultBound);
}

// Joins the worker threads before the members their probes report to are gone.
CHelpSelfCheck::~CHelpSelfCheck()
{
    stop();
}

// Only Rows mode clears away the run before; in Silent mode nothing is torn down here, so an
// object in that mode is meant for a single start.
void CHelpSelfCheck::start()
{
    if (m_mode == Mode::Rows)
        stop();
    const quint64 generation = ++m_generation;
    m_update = new CClientUpdate(nullptr);
    // Connected before checkUpdate() is called, so even an immediate answer is caught. The
    // signal's second flag is ignored.
    connect(m_update, &CClientUpdate::sigCheckUpdateResult, this, [this, generation](bool hasUpdate, bool) {
        if (generation == m_generation)
            onCheckUpdateResult(hasUpdate, false);
    });
    m_update->checkUpdate(false);
    m_loadingTimer->start();
    // Counted from the end of the loading delay: with the default, 200 + 10000 = 10200 ms, so the
    // measurements launched by loadingInfo() get their full 10000.
    m_boundTimer->start(kLoadingDelayMs + g_resultBoundMs);
}

void CHelpSelfCheck::stop()
{
    ++m_generation;
    m_loadingTimer->stop();
    m_boundTimer->stop();
    if (m_update) {
        m_update->disconnect(this);
        if (m_mode == Mode::Silent)
            m_update->deleteLater();
        else
            delete m_update;
        m_update = nullptr;
    }
    m_cpu.reset();
    m_memory.reset();
    for (Probe& probe : m_probes) {
        if (!probe.thread)
            continue;
        // Deleted once below, not by its own finished().
        disconnect(probe.thread, &QThread::finished, probe.thread, &QObject::deleteLater);
        if (probe.info)
            probe.info->disconnect(this);
        // quit() takes effect once a running checkNetworkDelay() has returned, and wait() blocks
        // the calling thread until then. Only after that may the probe be released here, because
        // it belongs to the worker thread while that runs.
        probe.thread->quit();
        probe.thread->wait();
        probe.info.reset();
        probe.thread->deleteLater();
        probe.thread = nullptr;
    }
    // Silent mode keeps its results, so passes() and texts() can still be read after a stop.
    if (m_mode == Mode::Rows) {
        m_passes.clear();
        m_texts.clear();
    }
}

// Looks only at results already recorded: with none, or with three passes out of seven, the answer
// is true. Ask isComplete() as well before taking it as final.
bool CHelpSelfCheck::isDeviceNormal() const
{
    for (bool ok : m_passes)
        if (!ok)
            return false;
    return true;
}

// The microphone and system version report within this call, so sigResult is emitted before it
// returns; the others answer later through signals.
void CHelpSelfCheck::loadingInfo()
{
    startDetectNetwork();
    startDetectService();
    getCPUUtilization();
    getMemoryAvaliable();
    getMicrophone();
    getSysVersion();
}

void CHelpSelfCheck::startDetectNetwork()
{
    startProbe(0, publicHost(), QLatin1String(kNet));
}

void CHelpSelfCheck::startDetectService()
{
    startProbe(1, serviceHost(), QLatin1String(kService));
}

// Slot 0 is the public site, slot 1 the service; each has its own thread, so a slow ping on one
// does not delay the other.
void CHelpSelfCheck::startProbe(int index, const QString& host, const QString& key)
{
    Probe& probe = m_probes[index];
    if (!probe.thread) {
        probe.thread = new QThread;
        connect(probe.thread, &QThread::finished, probe.thread, &QObject::deleteLater);
    }
    // The probe checks the host itself (one argument to ping, a name or an address only) and
    // reports a missing reply for anything else.
    probe.info = std::make_shared<NetworkInfo>(host, kProbeWaitMs);
    probe.info->moveToThread(probe.thread);
    const quint64 generation = m_generation;
    // `this` as context brings the callback back to the GUI thread, where m_passes and the timers
    // may be touched.
    connect(probe.info.get(), &NetworkInfo::sigNetworkDelay, this, [this, generation, key](double delay) {
        if (generation == m_generation)
            onDelay(key, delay);
    });
    NetworkInfo* info = probe.info.get();
    // The probe lives in the worker thread, so started() runs the ping there. The thread's event
    // loop goes on after the ping until stop() ends it.
    connect(probe.thread, &QThread::started, info, &NetworkInfo::checkNetworkDelay);
    probe.thread->start(QThread::InheritPriority);
}

// The connection is made after construction, so this relies on CPUInfo reporting later than its
// constructor; getMemoryAvaliable() does the same with MemoryInfo.
void CHelpSelfCheck::getCPUUtilization()
{
    m_cpu = std::make_shared<CPUInfo>();
    const quint64 generation = m_generation;
    connect(m_cpu.get(), &CPUInfo::sigSendCPUInfo, this, [this, generation](const QString& value) {
        if (generation == m_generation)
            onUpdateCPUInfo(value);
    });
}

void CHelpSelfCheck::getMemoryAvaliable()
{
    m_memory = std::make_shared<MemoryInfo>();
    const quint64 generation = m_generation;
    connect(m_memory.get(), &MemoryInfo::sigSendMemoryInfo, this, [this, generation](const QString& value) {
        if (generation == m_generation)
            onUpdateMemInfo(value);
    });
}

void CHelpSelfCheck::getMicrophone()
{
    const QStringList names = CYqAgoraControl::instance()->getDeviceList(YqGlobal::MediaType(2));
    // value(0) gives an empty string for an empty list, so having no device and having a first
    // device without a name both count as no microphone.
    const QString name = names.value(0);
    const bool present = !name.isEmpty();
    const QString key = QLatin1String(kMic);
    const QString data = present ? name : tr("Bad");
    broadcastDeviceInfo(key, present, data, present ? tr("Good") : QString(),
                        present ? successTip(key) : suggestion(key), data);
}

// Informative only: this check is recorded as passed whatever the system is.
void CHelpSelfCheck::getSysVersion()
{
    const QString name = QSysInfo::prettyProductName();
    const QString key = QLatin1String(kSystem);
    broadcastDeviceInfo(key, true, name, tr("Good"), successTip(key), name);
}

void CHelpSelfCheck::onUpdateCPUInfo(const QString& value)
{
    const QString key = QLatin1String(kCpu);
    bool number = false;
    const double load = value.toDouble(&number);
    // Without a threshold from the server every load passes.
    const double limit = threshold(key, -1);
    // With a limit of 80, a load of 80 passes and 80.5 fails. Text that is not a number fails even
    // when there is no limit.
    const bool ok = number && (limit < 0 || load <= limit);
    const QString data = QStringLiteral("%1%").arg(value);
    broadcastDeviceInfo(key, ok, data, evaluation(ok), ok ? successTip(key) : suggestion(key), data);
}

void CHelpSelfCheck::onUpdateMemInfo(const QString& value)
{
    const QString key = QLatin1String(kMemory);
    bool number = false;
    const double freeGiB = value.toDouble(&number);
    // The threshold is the least free memory in hundredths of a GiB (40: 0.40 GiB); the report
    // has two decimals, so both are compared as whole hundredths (0.57 * 100 is 56.99... in
    // floating point).
    const bool ok = number && qRound64(freeGiB * 100) >= qRound64(threshold(key, kMemoryDefault));
    const QString data = QStringLiteral("%1G").arg(value);
    broadcastDeviceInfo(key, ok, data, evaluation(ok), ok ? successTip(key) : suggestion(key), data);
}

// The limit itself still passes: with the default, 350 is good and 351 bad. The text keeps six
// significant digits, so 23.45678 is shown as 23.4568ms.
void CHelpSelfCheck::onDelay(const QString& key, double delay)
{
    const bool ok = delay <= threshold(key, kDelayDefault);
    const QString data = QStringLiteral("%1ms").arg(delay, 0, 'g', 6);
    broadcastDeviceInfo(key, ok, data, evaluation(ok), ok ? successTip(key) : suggestion(key), data);
}

// Called directly, this skips the generation test of the probe's callback, so the value is
// recorded even when no run is active.
void CHelpSelfCheck::getNetworkDelay(double delay)
{
    onDelay(QLatin1String(kNet), delay);
}

void CHelpSelfCheck::getServiceDelay(double delay)
{
    onDelay(QLatin1String(kService), delay);
}

// The meaning turns round here: an available update makes the client version check fail.
void CHelpSelfCheck::onCheckUpdateResult(bool hasUpdate, bool)
{
    getExeVersion(!hasUpdate);
}

void CHelpSelfCheck::getExeVersion(bool ok)
{
    const QString key = QLatin1String(kClient);
    broadcastDeviceInfo(key, ok, CYqYavCore::instance()->appConfig.version, evaluation(ok),
                        ok ? successTip(key) : suggestion(key), QString());
}

void CHelpSelfCheck::onResultBound()
{
    const quint64 generation = m_generation;
    for (const QString& key : keys()) {
        if (m_passes.contains(key))
            continue;
        qWarning() << "help self check:" << key << "did not report within" << g_resultBoundMs << "ms";
        const QString data = tr("Bad");
        broadcastDeviceInfo(key, false, data, data, suggestion(key), key == QLatin1String(kClient) ? QString() : data);
        // A restart has emptied m_passes, so going on would mark the new run's measurements as
        // failed before they could report.
        if (generation != m_generation)
            return; // a receiver restarted the check
    }
}

// Recording comes before the signal, so a receiver that asks isComplete() or passes() finds this
// result included, and the last missing one stops the bound timer. Emitting stays last because a
// receiver may restart the check, after which the members belong to the new run.
void CHelpSelfCheck::broadcastDeviceInfo(const QString& key, bool ok, const QString& data, const QString& evaluate,
                                         const QString& tip, const QString& text)
{
    m_passes.insert(key, ok);
    if (!text.isEmpty())
        m_texts.insert(key, text);
    if (isComplete())
        m_boundTimer->stop();
    emit sigResult(key, ok, data, evaluate, tip, text);
}
