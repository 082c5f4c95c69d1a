#include "CSocketControl.h"

#include "CSocketControlImpl.h"

#include <QDateTime>
#include <QDebug>

CSocketControl* CSocketControl::instance()
{
    static CSocketControl facade;
    return &facade;
}

CSocketControl::CSocketControl()
    : QObject(nullptr)
{
    // Before anything can raise a result: codes cross to the GUI thread queued.
    qRegisterMetaType<SignalEventType>("SignalEventType");
    m_impl = new CSocketControlImpl();
    m_serverTimeMs = QDateTime::currentMSecsSinceEpoch();
    m_clockTimer.setInterval(1000);
    m_clockTimer.setSingleShot(false);
    m_clockTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_clockTimer, &QTimer::timeout, this, &CSocketControl::onSyncTimeout);
    m_clockTimer.start();
}

CSocketControl::~CSocketControl()
{
    m_clockTimer.stop();
    // The implementation stays, but no network thread may call into this object any more.
    m_impl->shutdown();
}

qint64 CSocketControl::getServerTime() const
{
    return m_serverTimeMs;
}

void CSocketControl::updateServerTime(unsigned long long serverTimeMs)
{
    if (serverTimeMs != 0)
        m_serverTimeMs = static_cast<qint64>(serverTimeMs);
}

void CSocketControl::onSyncTimeout()
{
    m_serverTimeMs += 1000;
}

void CSocketControl::connectServer()
{
    m_impl->connectServer();
}

bool CSocketControl::isSocketOpened() const
{
    return m_impl->isSocketOpened();
}

QString CSocketControl::quitReasonText(int reason)
{
    switch (reason) {
    case 1: return QStringLiteral("MANUAL");
    case 2: return QStringLiteral("NETWORK_OFFLINE");
    case 3: return QStringLiteral("KICKOUT");
    case 4: return QStringLiteral("TOKEN_ERROR");
    case 5: return QStringLiteral("LESSON_COMPLETED");
    case 6: return QStringLiteral("CONNECT_PARAM_ERROR");
    case 7: return QStringLiteral("LESSON_UNOPENED");
    case 8: return QStringLiteral("SYSTEM_SLEEP");
    case 9: return QStringLiteral("CONNECT_TIMEOUT");
    case 10: return QStringLiteral("QUIT_CLASSROOM");
    case 11: return QStringLiteral("QUIT_NetRecover");
    default: return QString();
    }
}

void CSocketControl::quit(int reason)
{
    const QString text = quitReasonText(reason);
    qDebug().noquote() << "int CSocketControl::quit, strQuitType" << text << reason;
    // The goodbye only makes sense on an open room; the connection ends in every state, so a
    // quit while connecting or retrying does not leave the engine trying on its own.
    if (m_impl->isSocketOpened() && reason != 2 && reason != 11)
        m_impl->normalDisconnect(text);
    m_impl->quit(reason);
}

void CSocketControl::whiteboardDataNoCallback(const QString& event, const QString& jsonArray, const QString& msgId)
{
    m_impl->whiteboardDataNoCallback(event, jsonArray, msgId);
}
