#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

/// Collects every log message while it exists (messages still reach the previous handler).
/// One capture at a time. Other threads may log while it comes and goes: the handler reads the
/// capture under the same lock the constructor and destructor take.
class YqLogCapture
{
public:
    YqLogCapture()
    {
        QMutexLocker lock(&guard());
        active() = this;
        m_previous = qInstallMessageHandler(&YqLogCapture::handle);
    }
    ~YqLogCapture()
    {
        QMutexLocker lock(&guard());
        qInstallMessageHandler(m_previous);
        active() = nullptr;
    }
    YqLogCapture(const YqLogCapture&) = delete;
    YqLogCapture& operator=(const YqLogCapture&) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    bool anyContains(const QString& text) const
    {
        for (const QString& line : lines())
            if (line.contains(text))
                return true;
        return false;
    }

private:
    static YqLogCapture*& active()
    {
        static YqLogCapture* capture = nullptr;
        return capture;
    }
    // Recursive: the previous handler may log again on the same thread.
    static QRecursiveMutex& guard()
    {
        static QRecursiveMutex mutex;
        return mutex;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QMutexLocker lock(&guard());
        YqLogCapture* capture = active();
        if (!capture)
            return;
        {
            QMutexLocker linesLock(&capture->m_mutex);
            capture->m_lines.append(message);
        }
        if (capture->m_previous)
            capture->m_previous(type, context, message);
    }

    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
