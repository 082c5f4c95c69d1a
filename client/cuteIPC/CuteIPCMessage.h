#pragma once

#include <QGenericArgument>
#include <QList>
#include <QMetaType>
#include <QString>

class QDebug;

// One message between a client and a service. The message only points to its argument values;
// it never owns or frees them (see CuteIPCMarshaller::freeArguments).
class CuteIPCMessage
{
public:
    // Fixed underlying type: a decoded frame may carry any number, which the receiver refuses.
    enum MessageType : qint32 {
        CallWithReturn = 1,
        CallWithoutReturn = 2,
        Response = 3,
        Error = 4,
        SignalConnectionRequest = 5,
        SlotConnectionRequest = 6,
        Signal = 7,
        AboutToCloseSocket = 8,
        ConnectionInitialize = 9
    };

    typedef QList<QGenericArgument> Arguments;

    CuteIPCMessage(MessageType type, const QString &method,
                   QGenericArgument val0 = QGenericArgument(nullptr),
                   QGenericArgument val1 = QGenericArgument(), QGenericArgument val2 = QGenericArgument(),
                   QGenericArgument val3 = QGenericArgument(), QGenericArgument val4 = QGenericArgument(),
                   QGenericArgument val5 = QGenericArgument(), QGenericArgument val6 = QGenericArgument(),
                   QGenericArgument val7 = QGenericArgument(), QGenericArgument val8 = QGenericArgument(),
                   QGenericArgument val9 = QGenericArgument(), const QString &returnType = QString());
    CuteIPCMessage(MessageType type, const QString &method, const Arguments &arguments,
                   const QString &returnType = QString());

    const QString &method() const { return m_method; }
    const Arguments &arguments() const { return m_arguments; }
    MessageType messageType() const { return m_messageType; }
    const QString &returnType() const { return m_returnType; }

    // The label printed for a type; empty for a value outside the enumeration.
    static QString typeName(MessageType type);

private:
    QString m_method;
    Arguments m_arguments;
    MessageType m_messageType;
    QString m_returnType;
};

QDebug operator<<(QDebug debug, const CuteIPCMessage &message);

Q_DECLARE_METATYPE(CuteIPCMessage::Arguments)
