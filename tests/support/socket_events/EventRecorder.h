#pragma once
// Records, as texts and in arrival order, every signal of the room socket that the server-event
// handlers raise; takes and frees each payload as the one receiver.

#include "CSocketControl.h"
#include "EventPayloadText.h"

#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStringList>
#include <QThread>

namespace socket_events {

class EventRecorder : public QObject
{
public:
    explicit EventRecorder(CSocketControl* facade)
    {
        connect(facade, &CSocketControl::sigSignalResponse, this,
                [this](SignalEventType code, QString text, int status, void* payload) {
                    add(takeResponse(code, text, status, payload));
                });
        connect(facade, &CSocketControl::sigChatMessageEvent, this,
                [this](QString name, QString json) { add(relay("chat", name, json)); });
        connect(facade, &CSocketControl::sigWhiteboardDataEvent, this,
                [this](QString name, QString json) { add(relay("wb", name, json)); });
        connect(facade, &CSocketControl::sigUserConnectStatusEvent, this,
                [this](QString name, QString json) { add(relay("conn", name, json)); });
        connect(facade, &CSocketControl::sigLittleBlackBoardEvent, this,
                [this](QString name, QString json) { add(relay("lbb", name, json)); });
        connect(facade, &CSocketControl::sigStuPicChatSwitch, this,
                [this](bool on) { add(on ? QStringLiteral("pic true") : QStringLiteral("pic false")); });
        connect(facade, &CSocketControl::sigCourseVideoStatusChanged, this,
                [this] { add(QStringLiteral("videos")); });
    }

    QStringList entries() const
    {
        QMutexLocker lock(&m_mutex);
        return m_entries;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_entries.clear();
        m_threads.clear();
    }
    // The threads the entries arrived on.
    QList<QThread*> threads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_threads;
    }

private:
    // An indented JSON text is marked as such and written compact, so rows stay on one line.
    static QString relay(const char* kind, const QString& name, const QString& json)
    {
        QString text = json;
        QString form;
        if (json.contains(QLatin1Char('\n'))) {
            form = QStringLiteral(" indented");
            text = QString::fromUtf8(QJsonDocument::fromJson(json.toUtf8()).toJson(QJsonDocument::Compact));
        }
        return QStringLiteral("%1 %2%3 %4").arg(QLatin1String(kind), name, form, text);
    }
    void add(const QString& entry)
    {
        QMutexLocker lock(&m_mutex);
        m_entries.append(entry);
        m_threads.append(QThread::currentThread());
    }

    mutable QMutex m_mutex;
    QStringList m_entries;
    QList<QThread*> m_threads;
};

} // namespace socket_events
