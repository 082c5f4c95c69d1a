/*
 * Displays a CPU load that a worker thread samples and delivers to setText by signal. The thread
 * object lives from createThread to destoryThread, but it runs only between a show and the next
 * hide or close once the label has been shown. With external data the thread is removed and values
 * come from callers of setText.
 */
#include "CPUUsageLabel.h"

#include <QEvent>
#include <QPalette>
#include <cmath>

CPUUsageLabel::CPUUsageLabel(QWidget* parent, CCalcThread::Sampler sampler)
    : QLabel(parent)
    , m_samplerSource(std::move(sampler))
{
    setContentsMargins(7, 0, 7, 0);
    setFixedSize(79, 24);
    // Gives the label a first text, colour and fitting width before a sample arrives.
    setText(0);
    setStyleSheet(QStringLiteral("QLabel{background-color:rgba(255,255,255,0.1);border-radius:12px;font-size:12px;}"));
    createThread();
}

CPUUsageLabel::~CPUUsageLabel()
{
    destoryThread();
}

QColor CPUUsageLabel::colorForUsage(double percent)
{
    if (percent < 80)
        return QColor(QStringLiteral("#0DA74B"));
    if (percent < 90)
        return QColor(QStringLiteral("#F5A622"));
    return QColor(QStringLiteral("#E22D2B"));
}

void CPUUsageLabel::setText(double cpuUsagePercentage)
{
    double value = cpuUsagePercentage;
    if (std::isnan(value))
        value = 0;
    // NaN was turned into 0 above, so the colour choice and the text get a number from 0 to 100;
    // 130 shows as 100.00%.
    value = qBound(0.0, value, 100.0);

    const QColor colour = colorForUsage(value);
    if (palette().color(QPalette::WindowText) != colour) {
        QPalette pal;
        pal.setBrush(QPalette::All, QPalette::WindowText, QBrush(colour, Qt::SolidPattern));
        setPalette(pal);
    }
    QLabel::setText(QStringLiteral("CPU: %1%").arg(value, 0, 'f', 2));
    setFixedWidth(sizeHint().width());
}

void CPUUsageLabel::createThread()
{
    if (m_thread)
        return;
    m_thread = new CCalcThread(2000, nullptr, m_samplerSource);
    connect(m_thread, &CCalcThread::sigSendCPUUsageRate, this, &CPUUsageLabel::setText);
    m_quitting = false;
    m_thread->start(QThread::InheritPriority);
}

void CPUUsageLabel::destoryThread()
{
    if (!m_thread)
        return;
    // Samples emitted from here on no longer reach the label.
    disconnect(m_thread, nullptr, this, nullptr);
    if (m_thread->isRunning()) {
        m_thread->stopTimer();
        m_thread->quit();
        // A QThread must have finished before it is deleted.
        m_thread->wait();
    }
    delete m_thread;
    m_thread = nullptr;
    m_quitting = false;
}

void CPUUsageLabel::useExternalData(bool external)
{
    if (external)
        destoryThread();
    else
        createThread();
}

bool CPUUsageLabel::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Destroy:
    case QEvent::Hide:
    case QEvent::Close:
        if (m_thread && m_thread->isRunning()) {
            m_thread->stopTimer();
            m_thread->quit();
            // Hiding does not wait for the thread to end; the flag leaves that wait to the next
            // show.
            m_quitting = true;
        }
        break;
    case QEvent::Show:
        if (m_thread) {
            // A thread asked to quit on hide may still be ending its idle loop.
            if (m_quitting) {
                // start() does nothing on a thread still running, so without this wait a quick
                // hide and show would leave the label without samples.
                m_thread->wait();
                m_quitting = false;
            }
            if (!m_thread->isRunning())
                m_thread->start(QThread::InheritPriority);
        }
        break;
    default:
        break;
    }
    return QLabel::event(e);
}
