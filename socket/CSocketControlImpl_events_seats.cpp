// Seat events of the room: users put on or taken off the table (the row of on-stage seats) or
// the wall (freely placed tiles), and moved.
#include "CSocketControlImpl.h"
#include "SocketAck.h"
#include "SocketEventRecords.h"

#include <QDebug>

#include <memory>

namespace {

// The four scales only count when the server sent "scaleLeft".
UserOnWallPos positionOf(const sio::message::ptr& position)
{
    // The coordinates are read in any case; only the scales are conditional. For x 10 and y 20
    // without "scaleLeft", the result is (10, 20) with the scales at their initial values.
    UserOnWallPos pos;
    pos.x = sioread::int32(position, "x");
    pos.y = sioread::int32(position, "y");
    if (sioread::has(position, "scaleLeft")) {
        // Once "scaleLeft" is present all four scales are read without further tests, so the
        // server is expected to send them as a set. They are read in double precision and narrowed
        // to float.
        pos.scaleLeft = static_cast<float>(sioread::real(position, "scaleLeft"));
        pos.scaleTop = static_cast<float>(sioread::real(position, "scaleTop"));
        pos.scaleWidth = static_cast<float>(sioread::real(position, "scaleWidth"));
        pos.scaleHeight = static_cast<float>(sioread::real(position, "scaleHeight"));
    }
    return pos;
}

// "off_table" and "off_wall": the users taken off.
void offUsersEvent(const sio::message::ptr& data, SignalEventType code)
{
    if (!sioread::isObject(data))
        return;
    auto info = std::make_unique<TableWallInfo>();
    // If the value is not an array, offUsers stays empty, and the code is still raised.
    CSocketControlImpl::parseArrayString(sioread::value(data, "offUsers"), info->offUsers);
    CSocketControlImpl::respond(code, std::move(info));
}

} // namespace

// Reports who is on the table by the appletUsers list and the group; onUsers, offUsers and
// positions are left unfilled.
void CSocketControlImpl::on_on_table_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_on_table_event";
    if (!sioread::isObject(data))
        return;
    auto info = std::make_unique<TableWallInfo>();
    // The fallback of -1 keeps an event without a group apart from one that names group 0.
    info->groupSeq = sioread::int32(data, "groupSeq", -1);
    parseArrayString(sioread::value(data, "appletUsers"), info->appletUsers);
    respond(SE_ON_TABLE_EVENT, std::move(info));
}

void CSocketControlImpl::on_off_table_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_off_table_event";
    offUsersEvent(data, SE_OFF_TABLE_EVENT);
}

// The position is required: without that object nothing is raised, even if the users are named.
void CSocketControlImpl::on_on_wall_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_on_wall_event";
    const sio::message::ptr position = sioread::object(data, "position");
    if (!position)
        return;
    auto info = std::make_unique<TableWallInfo>();
    // The event names single users, while the record holds lists. Each list gets exactly one
    // entry, whether or not its key was sent, so a listener should check the id before using it.
    info->onUsers.append(sioread::string(data, "onWallUser"));
    info->offUsers.append(sioread::string(data, "offUser"));
    parseArrayString(sioread::value(data, "appletUsers"), info->appletUsers);
    info->positions.append(positionOf(position));
    respond(SE_ON_WALL_EVENT, std::move(info));
}

// Same reading as for the table; only the code tells listeners which of the two areas the users
// left.
void CSocketControlImpl::on_off_wall_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_off_wall_event";
    offUsersEvent(data, SE_OFF_WALL_EVENT);
}

// Moves one user: the id and the position are the only entries of their lists, so index 0 of one
// belongs to index 0 of the other.
void CSocketControlImpl::on_move_position_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_move_position_event";
    const sio::message::ptr position = sioread::object(data, "position");
    if (!position)
        return;
    // The position object has a key that is also called "position", which names the kind of seat.
    // For position "wall", x 10, y 20 the string argument is "wall" and the record holds (10, 20).
    const QString seatKind = sioread::string(position, "position");
    auto info = std::make_unique<TableWallInfo>();
    info->positions.append(positionOf(position));
    info->onUsers.append(sioread::string(data, "userId"));
    respond(SE_MOVE_POSITION_EVENT, std::move(info), seatKind);
}
