/*
 * Turns commands into channel messages and hands them to the manager it owns, whose incoming
 * messages leave again through sigMessage. Stopping from the client's end takes two steps: a quit
 * message goes out first, and the manager is stopped a moment later. m_quitPending and
 * m_restartAfterQuit settle the starts and quits that arrive in between.
 */
#include "CYqYavOBSControl.h"

#include "RecordProcessUtils.h"

#include <QTimer>

namespace {
// Read only when instance() first builds its object; a later change has no effect on it.
RecordChannelEnd s_instanceEnd = RecordChannelEnd::Client;
}

void CYqYavOBSControl::setInstanceEnd(RecordChannelEnd end)
{
    s_instanceEnd = end;
}

CYqYavOBSControl* CYqYavOBSControl::instance()
{
    // Both ends live in the client's process: the channel is named after it.
    static CYqYavOBSControl control(s_instanceEnd, currentProcessId());
    return &control;
}

CYqYavOBSControl::CYqYavOBSControl(RecordChannelEnd end, qint64 channelOwnerPid, QObject* parent)
    : QObject(parent)
    , m_end(end)
    , m_manager(new CYqYavOBSManager(end, channelOwnerPid))
{
    // A queued signal can carry a YqYavOBSMessage to another thread only if the type is
    // registered.
    qRegisterMetaType<YqYavOBSMessage>("YqYavOBSMessage");
    // Direct means that sigMessage fires on the emitting thread: the manager's for peer messages,
    // the send worker's for local notices.
    connect(m_manager, &CYqYavOBSManager::sigChannelMessage, this, &CYqYavOBSControl::sigMessage,
            Qt::DirectConnection);
}

CYqYavOBSControl::~CYqYavOBSControl()
{
    // The manager has no parent, so it is deleted here; this stops its threads and may block while
    // they end.
    delete m_manager;
}

void CYqYavOBSControl::startOBS()
{
    // A start while a quit is still under way waits for that quit's stop, so the restarted
    // recorder gets a fresh channel rather than one about to be stopped.
    if (m_quitPending) {
        m_restartAfterQuit = true;
        return;
    }
    m_manager->startOBS();
}

void CYqYavOBSControl::quitOBS()
{
    if (m_end == RecordChannelEnd::Recorder) {
        m_manager->quitOBS();
        return;
    }
    YqYavOBSMessage quit;
    quit.nType = Type_QuitOBS;
    quit.level = 0;
    m_manager->sendMessage(quit);
    // The last request wins: a start made since the pending quit is withdrawn.
    m_restartAfterQuit = false;
    // A repeated quit sends its message again but leaves the running timer alone. Quit, start,
    // quit within the delay ends stopped; quit, start ends restarted.
    if (m_quitPending)
        return;
    m_quitPending = true;
    // The worker writes nothing once stopped, so the quit message gets this delay to go out. With
    // this object as context, the timer is void if the object is destroyed first.
    QTimer::singleShot(kQuitDelayMs, this, [this] {
        m_quitPending = false;
        m_manager->quitOBS();
        if (m_restartAfterQuit) {
            m_restartAfterQuit = false;
            m_manager->startOBS();
        }
    });
}

void CYqYavOBSControl::sendMessage(const YqYavOBSMessage& message)
{
    m_manager->sendMessage(message);
}

void CYqYavOBSControl::sendMessage(YqYavOBSMessType type, const QString& text)
{
    sendCommand(type, text);
}

void CYqYavOBSControl::sendCommand(YqYavOBSMessType type, const QString& text)
{
    YqYavOBSMessage message;
    message.nType = type;
    message.text1 = text;
    m_manager->sendMessage(message);
}

void CYqYavOBSControl::initOBS(unsigned int winId, const QString& hint)
{
    YqYavOBSMessage message;
    message.nType = Type_InitOBS;
    // An id above 0x7FFFFFFF travels as a negative number with the same 32 bits.
    message.value1 = qint32(winId);
    if (m_end == RecordChannelEnd::Client)
        message.text1 = hint;
    m_manager->sendMessage(message);
}

void CYqYavOBSControl::startPreview(int width, int height, quint64 viewId)
{
    YqYavOBSMessage message;
    message.nType = Type_StartPreview;
    // Only the low 32 bits fit here, so the client's end adds the whole id as text: 4294967301
    // gives value1 5 and text1 "4294967301".
    message.value1 = qint32(quint32(viewId & 0xFFFFFFFFu));
    message.value2 = width;
    message.value3 = height;
    if (m_end == RecordChannelEnd::Client)
        message.text1 = QString::number(viewId);
    m_manager->sendMessage(message);
}

void CYqYavOBSControl::endPreview() { sendCommand(Type_EndPreview, QStringLiteral("")); }
void CYqYavOBSControl::startMicMeter() { sendCommand(Type_StartMicMeter, QStringLiteral("")); }
void CYqYavOBSControl::stopMicMeter() { sendCommand(Type_StopMicMeter, QStringLiteral("")); }
void CYqYavOBSControl::startRecord(const QString& path) { sendCommand(Type_StartRecord, path); }
void CYqYavOBSControl::stopRecord() { sendCommand(Type_StopRecord, QStringLiteral("")); }
void CYqYavOBSControl::pauseRecording() { sendCommand(Type_PauseRecording, QStringLiteral("")); }
void CYqYavOBSControl::unpauseRecording() { sendCommand(Type_UnpauseRecording, QStringLiteral("")); }

void CYqYavOBSControl::startStreaming(const QString& url, const QString& path)
{
    // Two texts are needed, and sendCommand fills only text1.
    YqYavOBSMessage message;
    message.nType = Type_StartStreaming;
    message.text1 = url;
    message.text2 = path;
    m_manager->sendMessage(message);
}

void CYqYavOBSControl::stopStreaming() { sendCommand(Type_StopStreaming, QStringLiteral("")); }
void CYqYavOBSControl::setMicrophone(const QString& name) { sendCommand(Type_SetMicrophone, name); }
void CYqYavOBSControl::setLoudspeaker(const QString& name) { sendCommand(Type_SetLoudspeaker, name); }

bool CYqYavOBSControl::exeIsRunning(const QString& name) const
{
    return isExeRunning(name);
}

void CYqYavOBSControl::getClientPid()
{
    // The recorder runs inside the client's process.
    m_clientPid = int(currentProcessId());
}
