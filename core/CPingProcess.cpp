/*
 * Gives a CPing its own thread: the thread's start triggers the ping, and the result is passed on
 * before the thread is ended. Ending it blocks the caller for up to five seconds.
 */
#include "CPingProcess.h"

#include "CPing.h"

#include <QThread>

namespace {
constexpr unsigned long threadWaitMs = 5000;
}

CPingProcess::CPingProcess(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<PingResultData>("PingResultData");
}

CPingProcess::~CPingProcess()
{
    quitThread();
    if (m_ping) {
        // A thread that has ended runs no more deferred deletes.
        if (m_thread && m_thread->isRunning())
            m_ping->deleteLater();
        else
            delete m_ping;
    }
}

void CPingProcess::start(const QString &host)
{
    m_host = host;
    if (!m_thread) {
        m_thread = new QThread(this);
        m_ping = new CPing;
        connect(m_ping, &CPing::sigPingFinished, this, &CPingProcess::onPingFinished);
        connect(m_thread, &QThread::started, m_ping, &CPing::onStart);
        // Emitted on the ending thread, so the process is stopped on the thread it belongs to.
        connect(m_thread, &QThread::finished, m_ping, &CPing::onStop);
        m_ping->moveToThread(m_thread);
    }
    // Must precede the thread's start, since CPing::onStart reads the host there.
    m_ping->setPingHost(host);
    m_thread->start(QThread::InheritPriority);
}

void CPingProcess::stop()
{
    quitThread();
}

void CPingProcess::onPingFinished(PingResultData resData)
{
    emit sigPingFinished(resData);
    quitThread();
}

void CPingProcess::quitThread()
{
    if (m_thread && m_thread->isRunning()) {
        m_thread->quit();
        m_thread->wait(threadWaitMs);
    }
}
