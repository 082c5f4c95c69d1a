/*
 * Starts a CPingProcess for each non-empty host, gathers the results and emits them once there are
 * as many as processes, then clears the batch. stopPing drops a batch without that signal, and
 * m_running turns away a second start as well as late results.
 */
#include "CPingManage.h"

#include "CPingProcess.h"

CPingManage::CPingManage(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<PingResultData>("PingResultData");
    qRegisterMetaType<QList<PingResultData>>("QList<PingResultData>");
}

CPingManage::~CPingManage()
{
    stopPing();
}

void CPingManage::startPing(QList<QString> hosts)
{
    if (m_running)
        return;
    initData();
    for (const QString &host : hosts) {
        if (host.isEmpty())
            continue;
        auto *process = new CPingProcess(this);
        connect(process, &CPingProcess::sigPingFinished, this, &CPingManage::onPingFinished);
        m_processes.append(process);
        process->start(host);
    }
    // A list without a usable host still gets its signal, with no results.
    if (m_processes.isEmpty()) {
        emit sigAllPingFinished(m_results);
        return;
    }
    m_running = true;
}

void CPingManage::stopPing()
{
    for (CPingProcess *process : qAsConst(m_processes)) {
        process->stop();
        // Deleted later, because stopPing also runs inside a signal that one of these processes is
        // emitting.
        process->deleteLater();
    }
    m_processes.clear();
    m_results.clear();
    m_running = false;
}

void CPingManage::initData()
{
    m_results.clear();
}

PingResultData CPingManage::getBestData()
{
    PingResultData best;
    for (const PingResultData &result : qAsConst(m_results)) {
        if (result.status != 2 || result.delay < 0)
            continue;
        // On equal delays the result that arrived first stays.
        if (best.delay < 0 || result.delay < best.delay)
            best = result;
    }
    return best;
}

void CPingManage::onPingFinished(PingResultData resData)
{
    if (!m_running)
        return;
    m_results.append(resData);
    if (m_results.size() == m_processes.size()) {
        emit sigAllPingFinished(m_results);
        stopPing();
    }
}
