#include "CSocketControl.h"

#include <QMetaMethod>
#include <QThread>

#include <memory>

void CSocketControl::raiseOnOwnThread(std::function<void()> emission)
{
    if (!emission)
        return;
    if (QThread::currentThread() == thread()) {
        emission();
        return;
    }
    QMetaObject::invokeMethod(this, std::move(emission), Qt::QueuedConnection);
}

void CSocketControl::deliverResponse(SignalEventType code, const QString& text, int status, SocketPayload payload)
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&CSocketControl::sigSignalResponse);
    if (payload && !isSignalConnected(signal))
        return; // nobody to take it: the owner frees it here
    Q_EMIT sigSignalResponse(code, text, status, payload.release());
}
