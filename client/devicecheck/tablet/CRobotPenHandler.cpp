/*
 * Takes the tablet from search to reporting and back. Init looks for a device, selects its type,
 * registers the callback and calls Open; Connect adds one more Open after a delay. Open connects,
 * applies fixed settings and then those of the user's ini file through reloadCfg. bInit ties the
 * steps together: while it is set, Init does nothing, so the device-changed event clears it before
 * searching again. No method returns a result; isInited tells that a device was found and
 * selected, not that it opened.
 */
#include "CRobotPenHandler.h"

#include "CYqYavCore.h"

#include <QDebug>
#include <QSettings>
#include <QTimer>

#include <cstring>

namespace {

// Values of byte 0 that OnUsbDataCallBack lets through; a packet with another code ends there.
enum RobotEvent {
    ROBOT_ONLINE_STATUS = 19,
    ROBOT_DEVICE_CHANGE = 20,
    ROBOT_DEVICE_CHANGED = 21,
    ROBOT_SEARCH_MODE = 70,
};

constexpr int kReopenDelayMs = 800;

// Fetched anew at each use and tested for null there, so no pointer is kept beyond
// DestroyInstance.
IRobotUsbWrapper* tablet()
{
    return GetInstance();
}

} // namespace

CRobotPenHandler* CRobotPenHandler::instance()
{
    static CRobotPenHandler handler;
    return &handler;
}

CRobotPenHandler::CRobotPenHandler() = default;

// Runs at program exit, since the instance is a function static. The device is closed first
// because Close needs the library object that DestroyInstance takes away.
CRobotPenHandler::~CRobotPenHandler()
{
    if (IRobotUsbWrapper* library = tablet()) {
        if (library->IsOpen())
            library->Close();
    }
    DestroyInstance();
}

// When Init finds a tablet it has already called Open, and the timer calls it again 800 ms later.
// If bInit was set before, Init returns at once and the timed Open is the only one.
void CRobotPenHandler::Connect()
{
    Init();
    if (bInit)
        QTimer::singleShot(kReopenDelayMs, this, &CRobotPenHandler::Open);
}

void CRobotPenHandler::Init()
{
    qInfo() << "[RobotPen] Init begin";
    if (bInit) {
        qInfo() << "[RobotPen] is already Init ";
        return;
    }
    IRobotUsbWrapper* library = tablet();
    if (!library)
        return;
    if (library->GetDeviceCount() <= 0) {
        bInit = false;
        // Registered anyway, so that plugging a tablet in later is reported.
        library->SetDataCallback(RobotUsb::kAnyDeviceType, &CRobotPenHandler::OnUsbDataCallBack, this);
        qInfo() << "[RobotPen] GetDeviceCount = 0, not find Device";
        return;
    }
    RobotUsb::UsbInfo usbInfo;
    RobotUsb::DeviceRecord record;
    // Index 0: with several tablets attached, only the first one listed is used.
    if (!library->GetDeviceInfo(0, &usbInfo) || !library->GetDeviceTypeInfo(0, &record)) {
        qInfo() << "[RobotPen] GetDeviceInfo UsbInfo error";
        bInit = false;
        return;
    }
    // The type lies inside a raw byte record; memcpy reads it whatever the alignment of that
    // offset.
    int32_t deviceType = 0;
    std::memcpy(&deviceType, record.bytes + RobotUsb::kDeviceTypeOffset, sizeof deviceType);
    if (deviceType == 0) {
        qInfo() << "[RobotPen] Init failed : device type unknow";
        bInit = false;
        return;
    }
    // The callback is registered for the selected type before Open switches reporting on, so it is
    // in place when the first report comes.
    library->SelectDeviceType(deviceType);
    library->SetDataCallback(deviceType, &CRobotPenHandler::OnUsbDataCallBack, this);
    Open();
    bInit = true;
    qInfo() << "[RobotPen] Init success";
}

void CRobotPenHandler::Open()
{
    qInfo() << "[RobotPen] Connect begin";
    IRobotUsbWrapper* library = tablet();
    if (!library)
        return;
    // Zero means success here, unlike GetDeviceInfo, where true does. On failure none of the
    // settings below are sent.
    if (library->ConnectOpen() != 0) {
        qInfo() << "[RobotPen] ConnectOpen is error";
        return;
    }
    qInfo() << "[RobotPen] ConnectOpen is success";
    library->SetDeviceMode(DEVICE_HAND);
    library->SetScale(1.0f);
    library->SetOutputMode(1);
    library->SetReportEnabled(1);
    reloadCfg();
}

void CRobotPenHandler::SetDeviceMode(eDeviceMode mode)
{
    if (IRobotUsbWrapper* library = tablet())
        library->SetDeviceMode(mode);
}

// Can be called on its own to apply changed settings, since the ini file is looked up at each
// call.
void CRobotPenHandler::reloadCfg()
{
    IRobotUsbWrapper* library = tablet();
    if (!library)
        return;
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    const int optimize = settings.value(QStringLiteral("app_config/rebotHandWriteOptimize"), 0).toInt();
    const int pointRate = settings.value(QStringLiteral("app_config/rebotPointRate"), 200).toInt();
    const int pointGapTime = settings.value(QStringLiteral("app_config/rebotPointGapTime"), 0).toInt();
    library->SetHandWriteOptimize(optimize == 1);
    // Only 0 is passed on. With the default of 200, or another nonzero value, no call is made and
    // the library keeps the rate it has; the gap time below follows the same rule.
    if (pointRate == 0)
        library->SetPointRate(0);
    if (pointGapTime == 0)
        library->SetPointGapTime(0);
}

// Leaves bInit set, so a later Connect skips the search and only schedules Open.
void CRobotPenHandler::ConnectDispose()
{
    if (IRobotUsbWrapper* library = tablet()) {
        library->SetReportEnabled(0);
        library->Close();
    }
}

void CRobotPenHandler::OnUsbDataCallBack(const unsigned char* data, int length, void* context)
{
    // The library's thread: only the bytes the event needs are read, and only when they are
    // there; the event itself runs on the handler's thread.
    auto* handler = static_cast<CRobotPenHandler*>(context);
    if (!handler || !data || length < 1)
        return;
    const int code = data[0];
    // -1 marks a value the event does not carry. The bytes 21, 0 give code 21, state 0 and mode
    // -1.
    int state = -1;
    int mode = -1;
    if (code == ROBOT_DEVICE_CHANGED) {
        if (length < 2)
            return;
        state = data[1];
    } else if (code == ROBOT_SEARCH_MODE) {
        if (length < 3)
            return;
        mode = data[2];
    } else if (code != ROBOT_ONLINE_STATUS && code != ROBOT_DEVICE_CHANGE) {
        return;
    }
    // The values are captured by copy because `data` belongs to the library's call and may be gone
    // when the queued event runs.
    QMetaObject::invokeMethod(
        handler, [handler, code, state, mode] { handler->handleEvent(code, state, mode); }, Qt::QueuedConnection);
}

void CRobotPenHandler::handleEvent(int code, int state, int mode)
{
    switch (code) {
    case ROBOT_ONLINE_STATUS:
        qInfo() << "[RobotPen] Event: ROBOT_ONLINE_STATUS";
        break;
    case ROBOT_DEVICE_CHANGE:
        qInfo() << "[RobotPen] Event: ROBOT_DEVICE_CHANGE";
        break;
    case ROBOT_DEVICE_CHANGED:
        if (state == 1) {
            qInfo() << "[RobotPen] ROBOT_PEN_DISCONNECT";
        } else if (state == 0) {
            // Without this reset Init would return at its first check and the device would not be
            // selected and opened again.
            bInit = false;
            Init();
            if (bInit)
                QTimer::singleShot(kReopenDelayMs, this, &CRobotPenHandler::Open);
        }
        qInfo().noquote() << QStringLiteral("[RobotPen] Event: ROBOT_DEVICE_CHANGED :%1 ").arg(state);
        break;
    case ROBOT_SEARCH_MODE:
        qInfo().noquote() << QStringLiteral("[RobotPen] Event: ROBOT_SEARCH_MODE mode:is %1")
                                 .arg(mode == 0 ? QStringLiteral("DEVICE_MOUSE") : QStringLiteral("DEVICE_HAND"));
        break;
    default:
        break;
    }
}
