#pragma once
// Takes room-socket results the way the classroom window does: one slot on its own thread,
// recording each result with the thread it ran on.
#include "SignalEventType.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

class SocketResultReceiver : public QObject
{
    Q_OBJECT
public:
    struct Result {
        int code;
        QString text;
        int status;
        void* payload;
        QThread* thread;
    };
    QList<Result> results;

    QList<int> codes() const
    {
        QList<int> out;
        for (const Result& r : results)
            out << r.code;
        return out;
    }
    int count(int code) const { return codes().count(code); }

public slots:
    void onSignalResponse(SignalEventType code, QString text, int status, void* payload)
    {
        results.append({code, text, status, payload, QThread::currentThread()});
    }
};
