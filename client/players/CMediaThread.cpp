#include "CMediaThread.h"

#include <QDebug>

CMediaThread::CMediaThread(QObject* parent)
    : QThread(parent)
{
}

CMediaThread::~CMediaThread()
{
    // A QThread deleted while it runs ends the process: wait, however long it takes.
    if (isRunning()) {
        quit();
        if (!wait(quitWaitMs())) {
            qWarning() << "CMediaThread: deleted while still running; waiting for it";
            wait();
        }
    }
}

void CMediaThread::onThreadQuit()
{
    quit();
    if (wait(quitWaitMs())) {
        deleteLater();
        return;
    }
    qWarning() << "CMediaThread::onThreadQuit: the media thread did not end within" << quitWaitMs()
               << "ms; it is deleted when it ends";
    connect(this, &QThread::finished, this, &QObject::deleteLater, Qt::UniqueConnection);
    // It may have ended between the wait and the connection.
    if (isFinished())
        deleteLater();
}
