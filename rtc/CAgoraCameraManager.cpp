/*
 * Keeps the camera choice, the local video switch and the camera test on top of the engine's video
 * device manager. Create fetches that interface and at once selects the camera whose name was
 * saved for the user. Both ways of choosing a camera, by name or by id, end in select, which tells
 * the engine and saves the name. The device calls need a successful Create first; without it the
 * lists are empty and selection returns false.
 */
#include "CAgoraCameraManager.h"

#include "CAgoraMediaManager.h"
#include "CYqYavCore.h"
#include "RtcDeviceList.h"
#include "RtcParameters.h"

#include <QDebug>
#include <QSettings>

#include <algorithm>
#include <cstring>

using namespace agora::rtc;

namespace {
// Read by GetCurDeviceName and written by select, both in the per-user settings file, so each user
// has an own camera.
const char kCameraKey[] = "device/curCameraName";
}

CAgoraCameraManager::CAgoraCameraManager() = default;

CAgoraCameraManager::~CAgoraCameraManager()
{
    Close();
}

bool CAgoraCameraManager::Create(IRtcEngine* engine)
{
    // The old interface came from the previous engine, so it is let go before the new engine is
    // stored. A null engine therefore leaves the object without devices.
    m_lpDeviceManager.reset();
    m_lpEngine = engine;
    if (!engine)
        return false;
    IVideoDeviceManager* manager = nullptr;
    if (engine->queryInterface(AGORA_IID_VIDEO_DEVICE_MANAGER, reinterpret_cast<void**>(&manager)) != 0 || !manager)
        return false;
    m_lpDeviceManager.reset(manager);
    // Has to follow the reset above, because selecting the saved camera goes through
    // m_lpDeviceManager.
    InitDevice();
    return true;
}

void CAgoraCameraManager::Close()
{
    m_lpDeviceManager.reset();
}

// A saved camera that is not plugged in matches no entry, so the engine's own choice stays and the
// saved name is not overwritten.
void CAgoraCameraManager::InitDevice()
{
    const QString saved = GetCurDeviceName();
    if (!saved.isEmpty())
        SetCurDevice(saved);
}

QList<RtcDeviceEntry> CAgoraCameraManager::entries()
{
    // The empty list also protects select: its loop body, which uses m_lpDeviceManager unchecked,
    // runs only when there are entries.
    if (!m_lpDeviceManager)
        return {};
    return RtcDeviceList::read(m_lpDeviceManager->enumerateVideoDevices());
}

QString CAgoraCameraManager::GetCurDeviceID()
{
    if (!m_lpDeviceManager)
        return QString();
    return RtcDeviceList::readId([this](char* id) { return m_lpDeviceManager->getDevice(id); });
}

// Gives the saved name, not the device the engine is using; GetCurDeviceID asks the engine. The
// two can differ, for example when the saved camera is absent.
QString CAgoraCameraManager::GetCurDeviceName()
{
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    return settings.value(QLatin1String(kCameraKey)).toString();
}

QStringList CAgoraCameraManager::GetDeviceList()
{
    const QString current = GetCurDeviceID();
    qInfo().noquote() << "Camera GetDeviceList-CurDevID:" << current;
    const QList<RtcDeviceEntry> list = entries();
    // This loop only logs the current camera; the result comes from orderedNames.
    for (const RtcDeviceEntry& entry : list) {
        if (!entry.readFailed && !entry.name.isEmpty() && !entry.id.isEmpty() && entry.id == current) {
            qInfo().noquote() << "Camera GetDeviceList-Cur name:" << entry.name << entry.id;
            break;
        }
    }
    return RtcDeviceList::orderedNames(list, current, "camera");
}

// Keyed by id, so two cameras of the same name both stay in the map.
QMap<QString, QString> CAgoraCameraManager::getDevicesMap()
{
    QMap<QString, QString> map;
    for (const RtcDeviceEntry& entry : entries()) {
        if (!entry.readFailed && !entry.name.isEmpty())
            map.insert(entry.id, entry.name);
    }
    return map;
}

bool CAgoraCameraManager::select(const QString& wanted, bool byId)
{
    QList<RtcDeviceEntry> list = entries();
    if (!byId) {
        // Two cameras of one name: the one in use is meant, so it is tried first.
        const QString current = GetCurDeviceID();
        const auto inUse = std::find_if(list.begin(), list.end(), [&](const RtcDeviceEntry& entry) {
            return !entry.readFailed && !entry.id.isEmpty() && entry.id == current && entry.name == wanted;
        });
        // With ids A and B both named "USB Camera" and B in use, B moves to the front and is
        // selected again. Without the move the name would switch the user to A.
        if (inUse != list.end())
            list.move(int(inUse - list.begin()), 0);
    }
    for (const RtcDeviceEntry& entry : qAsConst(list)) {
        if (entry.readFailed || entry.name.isEmpty() || entry.id.isEmpty())
            continue;
        if ((byId ? entry.id : entry.name) != wanted)
            continue;
        char id[MAX_DEVICE_ID_LENGTH] = {};
        const QByteArray utf8 = entry.id.toUtf8();
        // At most MAX_DEVICE_ID_LENGTH - 1 bytes are copied into the zeroed buffer, so the text
        // stays zero-terminated however long the id is.
        std::memcpy(id, utf8.constData(), std::min<size_t>(utf8.size(), MAX_DEVICE_ID_LENGTH - 1));
        const int code = m_lpDeviceManager->setDevice(id);
        qInfo().noquote() << "Camera SetCurDevice - setid:" << entry.id << code;
        QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        settings.setValue(QLatin1String(kCameraKey), entry.name);
        return code == 0;
    }
    return false;
}

bool CAgoraCameraManager::SetCurDevice(QString name)
{
    qInfo().noquote() << "Camera SetCurDevice - name:" << name;
    return select(name, false);
}

bool CAgoraCameraManager::SetCurDeviceWithId(const QString& id)
{
    qInfo().noquote() << "Camera SetCurDeviceWithId - id:" << id;
    return select(id, true);
}

// The flag holds the wish even if the engine refuses it. localVideoText takes "enabled", hence the
// negation.
bool CAgoraCameraManager::SetMute(bool mute)
{
    m_bMute = mute;
    return RtcParameters::setParameters(m_lpEngine, RtcParameters::localVideoText(!mute)) == 0;
}

int CAgoraCameraManager::StartCameraTest(void* view)
{
    qInfo().noquote() << "CAgoraCameraManager StartCameraTest() m_bTestingOn" << (m_bTestingOn ? "true" : "false");
    if (m_bTestingOn || !m_lpDeviceManager)
        return -1;
    // A test can run on an instance other than the media manager's; that one's test is ended
    // first.
    if (CAgoraCameraManager* camera = CAgoraMediaManager::instance()->cameraManager(); camera && camera != this)
        camera->StopCameraTest();
    m_bTestingOn = true;
    VideoCanvas canvas;
    canvas.view = view;
    canvas.renderMode = 1;
    canvas.uid = 0;
    if (m_lpEngine) {
        m_lpEngine->setupLocalVideo(canvas);
        m_lpEngine->enableLocalVideo(true);
    }
    return m_lpDeviceManager->startDeviceTest(view);
}

int CAgoraCameraManager::StopCameraTest()
{
    qInfo().noquote() << "CAgoraCameraManager StopCameraTest() m_bTestingOn" << (m_bTestingOn ? "true" : "false");
    // Stopping twice is harmless: without a running test the answer is 0 and the engine is not
    // called.
    if (!m_bTestingOn)
        return 0;
    if (!m_lpDeviceManager)
        return -1;
    m_bTestingOn = false;
    return m_lpDeviceManager->stopDeviceTest();
}
