/*
 * Builds the message objects that a client and a service exchange and prints them for logs. Both
 * constructors fill the same four fields, one from up to ten separate arguments and one from a
 * ready list. The arguments stay pointers to the caller's values, so these must live as long as
 * the message is used.
 */
#include "CuteIPCMessage.h"

#include <QDebug>

CuteIPCMessage::CuteIPCMessage(MessageType type, const QString &method, QGenericArgument val0,
                               QGenericArgument val1, QGenericArgument val2, QGenericArgument val3,
                               QGenericArgument val4, QGenericArgument val5, QGenericArgument val6,
                               QGenericArgument val7, QGenericArgument val8, QGenericArgument val9,
                               const QString &returnType)
    : m_method(method), m_messageType(type), m_returnType(returnType)
{
    for (const QGenericArgument &argument : {val0, val1, val2, val3, val4, val5, val6, val7, val8, val9}) {
        // A default argument has null data and is skipped, so the list closes up: with just val0
        // and val2 set it holds two entries.
        if (argument.data())
            m_arguments.append(argument);
    }
}

CuteIPCMessage::CuteIPCMessage(MessageType type, const QString &method, const Arguments &arguments,
                               const QString &returnType)
    : m_method(method), m_arguments(arguments), m_messageType(type), m_returnType(returnType)
{
}

QString CuteIPCMessage::typeName(MessageType type)
{
    switch (type) {
    case CallWithReturn: return QStringLiteral("CallWithReturn");
    case CallWithoutReturn: return QStringLiteral("CallWithoutReturn");
    case Response: return QStringLiteral("Response");
    case Error: return QStringLiteral("Error");
    case SignalConnectionRequest: return QStringLiteral("SignalConnectionRequest");
    case SlotConnectionRequest: return QStringLiteral("SlotConnectionRequest");
    case Signal: return QStringLiteral("Signal");
    case AboutToCloseSocket: return QStringLiteral("AboutToCloseSocket");
    case ConnectionInitialize: return QStringLiteral("ConnectionInitialize");
    }
    // Reached by a number outside the enumeration, such as 42 from a decoded frame. The switch has
    // no default, so compilers can warn about a label forgotten for a new type.
    return QString();
}

QDebug operator<<(QDebug debug, const CuteIPCMessage &message)
{
    // Gives the caller's stream its own spacing and quoting back on return.
    QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "MESSAGE of type: " << CuteIPCMessage::typeName(message.messageType())
                              << "  " << "Method: " << message.method();
    if (!message.arguments().isEmpty()) {
        debug << "  " << "Arguments of type: ";
        for (const QGenericArgument &argument : message.arguments())
            debug << argument.name() << " ";
    }
    if (!message.returnType().isEmpty())
        debug << " " << "Return type:" << message.returnType();
    return debug;
}
