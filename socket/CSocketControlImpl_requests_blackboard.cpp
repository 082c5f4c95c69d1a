// The flexible blackboard: open, close and turn pages of the little blackboard.
#include "CSocketControlImpl.h"

#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "RoomAckReading.h"

#include <QDebug>

using namespace roomack;
using namespace sioread;

namespace {

// Builds a new message on each call, which lets pageObject add its key without changing another
// request's argument.
sio::message::ptr seqObject(int seq)
{
    sio::message::ptr object = sio::object_message::create();
    set(object, "seq", sio::int_message::create(seq));
    return object;
}

sio::message::ptr pageObject(int seq, int pageNum)
{
    sio::message::ptr object = seqObject(seq);
    set(object, "pageNum", sio::int_message::create(pageNum));
    return object;
}

} // namespace

// Changes no state itself: which board is open becomes known only from the answer, where
// on_open_flexible_blackboard_ack stores it.
void CSocketControlImpl::openFlexibleBlackboard(int seq)
{
    qDebug().noquote() << "==socket request: openFlexibleBlackboard :" << seq;
    // No known board: the server opens a new one.
    const sio::message::ptr object = seq > 0 ? seqObject(seq) : sio::object_message::create();
    sendRequest("open_flexible_blackboard", object, &CSocketControlImpl::on_open_flexible_blackboard_ack);
}

// The seq is sent as given, without the test for a known board that opening makes. The core's
// blackboard fields are not touched here or in the acknowledgement.
void CSocketControlImpl::closeFlexibleBlackboard(int seq)
{
    qDebug().noquote() << "==socket request: closeFlexibleBlackboard :" << seq;
    sendRequest("close_flexible_blackboard", seqObject(seq), &CSocketControlImpl::on_close_flexible_blackboard_ack);
}

// The answer is only logged, so core.blackboardPage keeps its value through this request.
void CSocketControlImpl::switchFlexibleBlackboardPage(int seq, int pageNum)
{
    qDebug().noquote() << "==socket request: switchFlexibleBlackboardPage :" << seq << pageNum;
    sendRequest("switch_flexible_blackboard_page", pageObject(seq, pageNum), &CSocketControlImpl::on_switch_flexible_blackboard_page_ack);
}

void CSocketControlImpl::flexibleBlackboardPage(int seq, int pageNum)
{
    qDebug().noquote() << "==socket request: flexibleBlackboardPage :" << seq << pageNum;
    sendRequest("flexible_blackboard_page", pageObject(seq, pageNum), &CSocketControlImpl::on_flexible_blackboard_page_ack);
}

// A refusal is logged and a success without a data object is dropped; neither raises an event, so
// the core keeps the board it had.
void CSocketControlImpl::on_open_flexible_blackboard_ack(const sio::message::list& ack) const
{
    qDebug().noquote() << "==open blackboard ack";
    const sio::message::ptr envelope = firstObject(ack);
    if (!envelope)
        return;
    if (!boolean(envelope, "success")) {
        qDebug().noquote() << "==on_open_flexible_blackboard_ack  error:" << errorText(envelope);
        return;
    }
    const sio::message::ptr data = value(envelope, "data");
    if (!isObject(data))
        return;
    // Read before posting, so the closure carries two plain numbers instead of the message tree.
    const int seq = int32(data, "seq");
    const int pageNum = int32(data, "pageNum");
    CYqYavCore::instance()->postToCore([seq, pageNum](CYqYavCore& core) {
        // The event below has no payload. Receivers have to take board and page from the core,
        // which is why the fields are set first.
        core.blackboardSeq = seq;
        core.blackboardPage = pageNum;
        core.blackboardOpened = true;
        emitResponse(SE_OPEN_FLEXIBLE_BLACKBOARD_ACK, QString(), 0);
    });
}

void CSocketControlImpl::on_close_flexible_blackboard_ack(const sio::message::list&) const
{
    qDebug().noquote() << "==close blackboard";
}

void CSocketControlImpl::on_switch_flexible_blackboard_page_ack(const sio::message::list&) const
{
    qDebug().noquote() << "==on_switch_flexible_blackboard_page_ack";
}

// Does nothing with the answer, yet it has its use: given a handler, sendRequest numbers the
// request and raises sigAnswered for it.
void CSocketControlImpl::on_flexible_blackboard_page_ack(const sio::message::list&) const
{
}

void CSocketControlImpl::on_flexible_blackboard_data_ack(const sio::message::list&) const
{
    qDebug().noquote() << "==on_flexible_blackboard_data_ack";
}

void CSocketControlImpl::flexibleBlackboardData()
{
}
