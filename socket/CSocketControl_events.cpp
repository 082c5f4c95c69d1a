#include "CSocketControl.h"
#include "SocketPayloadTable.h"

#include <QDebug>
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
    const std::type_info* expected = socketpayload::recordType(code);
    if (payload && (!expected || *payload.type() != *expected)) {
        // A receiver would read the record as its code's: it goes unsent, freed here.
        qCritical() << "room socket: result" << int(code) << "carries a record of another type; sent without it";
        payload = SocketPayload();
    }
    Q_EMIT sigSignalResponse(code, text, status, payload.release());
}
