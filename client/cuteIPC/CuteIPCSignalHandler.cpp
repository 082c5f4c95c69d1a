/*
 * Relays one signal of an object to its listening connections as marshalled messages. A connection
 * made by connectSignal() enters through qt_metacall() with the signal's argument array;
 * relayMetaCall() picks it out by slot index and relay() builds the payload that signalCaptured
 * delivers. When the last listener goes, end() announces the signature and schedules the deletion.
 */
#include "CuteIPCSignalHandler.h"

#include "CuteIPCMarshaller.h"
#include "CuteIPCServiceConnection.h"

#include <QDebug>
#include <QMetaMethod>

int CuteIPCSignalHandlerBase::qt_metacall(QMetaObject::Call call, int id, void **arguments)
{
    // The generated override of the derived class calls this first, with the absolute method
    // index. Returning -1 tells it the call is done, so relaySlot() does not run a second time.
    if (call == QMetaObject::InvokeMetaMethod && relayMetaCall(id, arguments))
        return -1;
    return QObject::qt_metacall(call, id, arguments);
}

CuteIPCSignalHandler::CuteIPCSignalHandler(const QString &signature, QObject *parent)
    : CuteIPCSignalHandlerBase(parent), m_signature(signature)
{
    m_relaySlotIndex = metaObject()->indexOfSlot("relaySlot()");
    // The parent is asked for the slot first, because a string-based connect to a missing slot
    // fails with a warning at run time.
    if (parent && parent->metaObject()->indexOfSlot(QMetaObject::normalizedSignature("_q_removeSignalHandler(QString)")) >= 0)
        connect(this, SIGNAL(destroyed(QString)), parent, SLOT(_q_removeSignalHandler(QString)));
}

QList<QByteArray> CuteIPCSignalHandler::parameterTypesOf(QObject *owner, const QString &signature)
{
    // An empty list stands for a signal without parameters, but also for a null owner or an
    // unknown signature.
    if (!owner)
        return {};
    const QMetaObject *meta = owner->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature.toLatin1().constData()));
    return index < 0 ? QList<QByteArray>() : meta->method(index).parameterTypes();
}

void CuteIPCSignalHandler::setSignalParametersInfo(QObject *owner, const QString &signature)
{
    m_parameterTypes = parameterTypesOf(owner, signature);
    // The flag tells a stored empty list from no list at all; without it the types are looked up
    // on the parent at each emission.
    m_parameterTypesSet = true;
}

QString CuteIPCSignalHandler::signature() const
{
    return m_signature;
}

bool CuteIPCSignalHandler::connectSignal(QObject *owner, int signalIndex, CuteIPCSignalHandler *handler)
{
    return bool(QMetaObject::connect(owner, signalIndex, handler, handler->m_relaySlotIndex, Qt::DirectConnection));
}

bool CuteIPCSignalHandler::relayMetaCall(int methodIndex, void **arguments)
{
    // Other slots and calls without an argument array are left to the normal dispatch.
    if (methodIndex != m_relaySlotIndex || !arguments)
        return false;
    relay(arguments);
    return true;
}

void CuteIPCSignalHandler::relaySlot()
{
    // Reached only through a connection that carries no argument array (a queued or string-based
    // one); the values are unknown then, so only a signal without parameters can be relayed.
    const QList<QByteArray> types = m_parameterTypesSet ? m_parameterTypes : parameterTypesOf(parent(), m_signature);
    if (!types.isEmpty()) {
        qWarning() << "CuteIPC:" << "Signal arrived without its values, not relayed:" << m_signature;
        return;
    }
    void *noArguments[] = {nullptr};
    relay(noArguments);
}

void CuteIPCSignalHandler::relay(void **arguments)
{
    const QList<QByteArray> types = m_parameterTypesSet ? m_parameterTypes : parameterTypesOf(parent(), m_signature);
    CuteIPCMessage::Arguments values;
    // Element 0 of the array is the return value, so parameter i sits at i + 1: for (int,QString)
    // the values are arguments[1] and arguments[2]. QGenericArgument keeps bare pointers, so
    // `types` must live until the message is marshalled.
    for (int i = 0; i < types.size(); ++i)
        values.append(QGenericArgument(types.at(i).constData(), arguments[i + 1]));
    const CuteIPCMessage message(CuteIPCMessage::Signal, m_signature, values);
    const QByteArray payload = CuteIPCMarshaller::marshallMessage(message);
    qDebug() << "CuteIPC:" << "Send remote signal" << m_signature;
    emit signalCaptured(payload);
}

void CuteIPCSignalHandler::addListener(CuteIPCServiceConnection *listener)
{
    const QMetaObject::Connection delivery =
            connect(this, &CuteIPCSignalHandler::signalCaptured, listener, &CuteIPCServiceConnection::sendSignal);
    // Adding the same listener twice gives two entries and two deliveries, while the destroyed
    // connection below stays single.
    m_listeners.append(qMakePair(static_cast<QObject *>(listener), delivery));
    connect(listener, SIGNAL(destroyed(QObject*)), this, SLOT(listenerDestroyed(QObject*)), Qt::UniqueConnection);
}

void CuteIPCSignalHandler::removeListener(CuteIPCServiceConnection *listener)
{
    for (int i = 0; i < m_listeners.size(); ++i) {
        // Takes back one request: a listener added twice still gets one delivery afterwards.
        if (m_listeners.at(i).first == listener) {
            disconnect(m_listeners.at(i).second);
            m_listeners.removeAt(i);
            break;
        }
    }
    if (m_listeners.isEmpty())
        end();
}

void CuteIPCSignalHandler::listenerDestroyed(QObject *listener)
{
    // Removes every entry of the listener, going backwards so that removeAt() does not shift
    // entries still to be visited.
    for (int i = m_listeners.size() - 1; i >= 0; --i) {
        if (m_listeners.at(i).first == listener) {
            disconnect(m_listeners.at(i).second);
            m_listeners.removeAt(i);
        }
    }
    if (m_listeners.isEmpty())
        end();
}

void CuteIPCSignalHandler::end()
{
    if (m_ended)
        return;
    // Set before the signal, so a call that comes back here announces nothing twice. deleteLater()
    // lets the running slot finish first.
    m_ended = true;
    emit destroyed(m_signature);
    deleteLater();
}
