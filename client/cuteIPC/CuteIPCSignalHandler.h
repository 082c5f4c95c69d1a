#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPair>
#include <QString>

class CuteIPCServiceConnection;

// Lets a relay see the argument array of the signal that its relaySlot() is connected to: the
// meta-call reaches this class before the generated dispatch, which would drop the arguments.
class CuteIPCSignalHandlerBase : public QObject
{
public:
    using QObject::QObject;
    int qt_metacall(QMetaObject::Call call, int id, void **arguments) override;

protected:
    // True when the call was the relay's and has been handled.
    virtual bool relayMetaCall(int methodIndex, void **arguments) = 0;
};

// Turns each emission of one signal into a marshalled Signal message. On the service side the
// payload is written to every listening connection, once per entry.
class CuteIPCSignalHandler : public CuteIPCSignalHandlerBase
{
    Q_OBJECT
public:
    CuteIPCSignalHandler(const QString &signature, QObject *parent);

    void setSignalParametersInfo(QObject *owner, const QString &signature);
    QString signature() const;

    // Connects the owner's signal to relaySlot(). The connection is direct: the emitted values are
    // marshalled where they live, on the emitting thread, and only the payload crosses threads.
    static bool connectSignal(QObject *owner, int signalIndex, CuteIPCSignalHandler *handler);

signals:
    void signalCaptured(const QByteArray &data);
    void destroyed(QString signature);

public slots:
    void relaySlot();
    void addListener(CuteIPCServiceConnection *listener);
    void removeListener(CuteIPCServiceConnection *listener);
    void listenerDestroyed(QObject *listener);

protected:
    bool relayMetaCall(int methodIndex, void **arguments) override;

private:
    void relay(void **arguments);
    void end();
    static QList<QByteArray> parameterTypesOf(QObject *owner, const QString &signature);

    QString m_signature;
    QList<QByteArray> m_parameterTypes;
    // One entry per accepted request; each entry has its own delivery connection.
    QList<QPair<QObject *, QMetaObject::Connection>> m_listeners;
    bool m_parameterTypesSet = false;
    bool m_ended = false;
    int m_relaySlotIndex = -1;
};
