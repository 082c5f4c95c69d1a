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
    // Set before the first exit, so the caller's flag is defined on every path. The error text is
    // written only when an object reports a failure; for an empty or malformed answer it keeps
    // what the caller put there.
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

// A null result does not by itself mean failure: a success whose data is absent or not an object
// gives null with success true. Callers that care about the outcome have to read success.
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

// The lambda borrows the locals by reference and moves ack away, so it has to run at most once and
// before withRoomSocket returns.
void CSocketControlImpl::sendRequest(const char* event, const sio::message::list& args,
                                     std::function<void(const sio::message::list&)> ack)
{
    const std::string name(event);
    withRoomSocket([&](sio::socket& s) { s.emit(name, args, reportingAnswer(name, std::move(ack))); });
}

namespace {
// Shared by all requests and atomic, so two threads cannot draw the same number. The first request
// gets 1; 0 means none was numbered yet.
std::atomic<quint64> s_requestSerial{0};
} // namespace

quint64 CSocketControlImpl::lastRequestSerial()
{
    return s_requestSerial.load();
}

// Wraps a handler so that its answer is also announced with the request's number. An empty handler
// is returned unchanged: such a request gets no number and no sigAnswered.
std::function<void(const sio::message::list&)> CSocketControlImpl::reportingAnswer(
    const std::string& event, std::function<void(const sio::message::list&)> ack, quint64* numbered)
{
    if (!ack)
        return ack;
    const QString name = QString::fromStdString(event);
    const quint64 serial = ++s_requestSerial;
    if (numbered)
        *numbered = serial;
    // Announced before the wrapper is returned, and so before the request can be sent and
    // answered.
    CSocketRequestAnswers::instance()->numbered(serial);
    return [name, serial, ack = std::move(ack)](const sio::message::list& answer) {
        // The handler comes first; sigAnswered is raised only after it has returned.
        ack(answer);
        raise([name, serial](CSocketControl&) { Q_EMIT CSocketRequestAnswers::instance()->sigAnswered(name, serial); });
    };
}

void CSocketControlImpl::sendRequest(const char* event, const sio::message::list& args, AckHandler handler)
{
    sendRequest(event, args, [this, handler](const sio::message::list& ack) { (this->*handler)(ack); });
}

// Has the shape of a refusal from the server, so handlers take their usual failure path and need
// no case for a lost connection.
sio::message::list CSocketControlImpl::notDeliveredAnswer()
{
    const sio::message::ptr envelope = sio::object_message::create();
    envelope->get_map()["success"] = sio::bool_message::create(false);
    envelope->get_map()["msg"] = sio::string_message::create("网络异常");
    return sio::message::list(envelope);
}

// All copies of the returned function share one Pending. The first answer marks it and calls the
// handler. If the last copy is destroyed unmarked, the deleter calls the handler with
// notDeliveredAnswer, unless the client is leaving.
std::function<void(const sio::message::list&)> CSocketControlImpl::answeredOrReported(
    const std::string& event, std::function<void(const sio::message::list&)> ack, std::shared_ptr<std::atomic<bool>> leaving)
{
    struct Pending {
        std::function<void(const sio::message::list&)> ack;
        // exchange() returns the earlier value, so only the first of several answers gets through,
        // even from different threads.
        std::atomic<bool> answered{false};
    };
    // The engine drops an acknowledgement it can no longer call by destroying it: the last copy
    // going unanswered is the request's end.
    std::shared_ptr<Pending> pending(new Pending{std::move(ack)}, [event, leaving](Pending* p) {
        if (!p->answered.exchange(true) && !leaving->load()) {
            qWarning().noquote() << "socket request not delivered, its connection is over:" << QString::fromStdString(event);
            // Also from the network thread of a client given up meanwhile: this result is the
            // window's, not that connection's.
            const RoomClient* room = t_networkRoom;
            t_networkRoom = nullptr;
            p->ack(notDeliveredAnswer());
            t_networkRoom = room;
        }
        // The custom deleter replaces the default one, so the record has to be freed by hand.
        delete p;
    });
    return [pending](const sio::message::list& answer) {
        if (!pending->answered.exchange(true))
            pending->ack(answer);
    };
}

// Like sendRequest, but a request that cannot be sent or loses its connection still gets an
// answer, a failure built here. Only leaving the room silences the lost-connection case.
void CSocketControlImpl::sendConfirmedRequest(const char* event, const sio::message::list& args, AckHandler handler)
{
    const std::string name(event);
    std::function<void(const sio::message::list&)> ack =
        reportingAnswer(name, [this, handler](const sio::message::list& answer) { (this->*handler)(answer); });
    std::function<void(const sio::message::list&)> held;
    withRoomSocket([&](sio::socket& s) {
        // A connection over for good would keep the frame queued until it is freed.
        if (client->ended)
            return;
        held = answeredOrReported(name, ack, client->leaving);
        s.emit(name, args, held);
    });
    // Noted before held is cleared. It separates the two failure paths: a request handed over is
    // reported by the deleter, one never handed over by the direct call below, so the handler does
    // not run twice.
    const bool handed = bool(held);
    // A refused emit reports here, out of the client's lock.
    held = nullptr;
    if (!handed) {
        qWarning().noquote() << "socket request not sent, the room connection is over:" << QString::fromStdString(name);
        ack(notDeliveredAnswer());
    }
}

void CSocketControlImpl::reportCommonAck(const char* name, const sio::message::list& ack, SignalEventType code) const
{
    bool success = false;
    QString error;
    parseCommonAck(QString::fromLatin1(name), ack, success, error);
    // Turns the flag into the status code: success gives 1 - 1 = 0, failure 0 - 1 = -1.
    emitResponse(code, error, (success ? 1 : 0) - 1);
}

// Reports on the caller's side without sending a request. The status is 0, so receivers have to go
// by the event code and the text.
void CSocketControlImpl::reportArgumentError(const char* text)
{
    emitResponse(SE_GENERIC_ERROR, QObject::tr(text), 0);
}
