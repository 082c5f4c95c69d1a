// The request and acknowledgement framework of the room requests: sending with a bound
// acknowledgement handler and reading the common answer envelope.
#include "CSocketControlImpl.h"

#include "CSocketRequestAnswers.h"
#include "RoomAckReading.h"
#include "SocketAck.h"

#include <QDebug>
#include <QObject>

#include <atomic>

using namespace sioread;

namespace {

// Shared part of the two envelope readers; returns the first answer argument on success.
sio::message::ptr readEnvelope(const char* prefix, const QString& name, const sio::message::list& ack,
                               bool& success, QString& error)
{
    qDebug().noquote() << prefix << name;
    success = false;
    if (ack.empty() || !isObject(ack[0]))
        return {};
    const sio::message::ptr& first = ack[0];
    if (boolean(first, "success")) {
        success = true;
        return first;
    }
    error = roomack::errorText(first);
    qDebug().noquote() << name << " error:" << error;
    return {};
}

} // namespace

sio::message::ptr CSocketControlImpl::parseCommonAck(const QString& name, const sio::message::list& ack,
                                                     bool& success, QString& error) const
{
    const sio::message::ptr first = readEnvelope("parseCommonAck : ", name, ack, success, error);
    return object(first, "data");
}

sio::message::ptr CSocketControlImpl::parseCommonListAck(const QString& name, const sio::message::list& ack,
                                                         bool& success, QString& error) const
{
    const sio::message::ptr first = readEnvelope("parseCommonListAck : ", name, ack, success, error);
    return array(first, "data");
}

void CSocketControlImpl::sendRequest(const char* event, const sio::message::list& args,
                                     std::function<void(const sio::message::list&)> ack)
{
    const std::string name(event);
    withRoomSocket([&](sio::socket& s) { s.emit(name, args, reportingAnswer(name, std::move(ack))); });
}

namespace {
std::atomic<quint64> s_requestSerial{0};
} // namespace

quint64 CSocketControlImpl::lastRequestSerial()
{
    return s_requestSerial.load();
}

std::function<void(const sio::message::list&)> CSocketControlImpl::reportingAnswer(
    const std::string& event, std::function<void(const sio::message::list&)> ack)
{
    if (!ack)
        return ack;
    const QString name = QString::fromStdString(event);
    const quint64 serial = ++s_requestSerial;
    return [name, serial, ack = std::move(ack)](const sio::message::list& answer) {
        ack(answer);
        raise([name, serial](CSocketControl&) { Q_EMIT CSocketRequestAnswers::instance()->sigAnswered(name, serial); });
    };
}

void CSocketControlImpl::sendRequest(const char* event, const sio::message::list& args, AckHandler handler)
{
    sendRequest(event, args, [this, handler](const sio::message::list& ack) { (this->*handler)(ack); });
}

void CSocketControlImpl::reportCommonAck(const char* name, const sio::message::list& ack, SignalEventType code) const
{
    bool success = false;
    QString error;
    parseCommonAck(QString::fromLatin1(name), ack, success, error);
    emitResponse(code, error, (success ? 1 : 0) - 1);
}

void CSocketControlImpl::reportArgumentError(const char* text)
{
    emitResponse(SE_GENERIC_ERROR, QObject::tr(text), 0);
}
