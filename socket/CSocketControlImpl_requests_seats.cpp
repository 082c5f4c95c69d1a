// Stage and wall seats: on/off table, on/off wall, moves, wall users and praise.
#include "CSocketControlImpl.h"

#include "CSocketControl.h"
#include "RoomAckReading.h"
#include "RoomRequestRecords.h"
#include "YqUserInfo.h"

#include <QDebug>

using namespace roomack;
using namespace sioread;

namespace {

// Writes the place and geometry that onWall and movePosition share. Only the name in where differs
// between them, "wall" or "table"; all six numbers are sent in both cases.
sio::message::ptr positionObject(const UserOnWallPos& pos, const char* where)
{
    sio::message::ptr object = sio::object_message::create();
    set(object, "position", sio::string_message::create(where));
    set(object, "x", sio::int_message::create(pos.x));
    set(object, "y", sio::int_message::create(pos.y));
    set(object, "scaleLeft", sio::double_message::create(pos.scaleLeft));
    set(object, "scaleTop", sio::double_message::create(pos.scaleTop));
    set(object, "scaleWidth", sio::double_message::create(pos.scaleWidth));
    set(object, "scaleHeight", sio::double_message::create(pos.scaleHeight));
    return object;
}

// The scales count only when the object carries "scaleLeft".
UserOnWallPos readPosition(const sio::message::ptr& object)
{
    // Without "scaleLeft" the four scale fields keep the values that UserOnWallPos is constructed
    // with, while x and y are read regardless.
    UserOnWallPos pos;
    pos.x = int32(object, "x");
    pos.y = int32(object, "y");
    if (has(object, "scaleLeft")) {
        // The message carries doubles but the record holds floats, so a value such as 0.1 comes
        // back only to float precision.
        pos.scaleLeft = static_cast<float>(real(object, "scaleLeft"));
        pos.scaleTop = static_cast<float>(real(object, "scaleTop"));
        pos.scaleWidth = static_cast<float>(real(object, "scaleWidth"));
        pos.scaleHeight = static_cast<float>(real(object, "scaleHeight"));
    }
    return pos;
}

// The seat family's own envelope check: true only for a "success" of true; a refusal logs its
// "desc" under the handler's prefix. @p data is the "data" member on success.
bool readSeatEnvelope(const char* prefix, const sio::message::list& ack, sio::message::ptr& data)
{
    // With no envelope the result is false and nothing is logged. In both failure cases data is
    // left untouched, so callers must not read it then.
    const sio::message::ptr envelope = firstObject(ack);
    if (!envelope)
        return false;
    if (!boolean(envelope, "success")) {
        qDebug().noquote() << prefix << string(envelope, "desc");
        return false;
    }
    // True speaks only for the "success" flag. The data member may be missing or of another type,
    // so handlers that need it check isObject as well.
    data = value(envelope, "data");
    return true;
}

// The numbers appear as x, y, left, top, width, height. Each arg call fills the lowest marker
// still open, so the order of the calls sets the order in the text.
QString logPosition(const UserOnWallPos& pos)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(pos.x)
        .arg(pos.y)
        .arg(double(pos.scaleLeft))
        .arg(double(pos.scaleTop))
        .arg(double(pos.scaleWidth))
        .arg(double(pos.scaleHeight));
}

} // namespace

// The user takes precedence over the group. With neither a userId nor a groupSeq of at least 0,
// nothing is sent and no SE_ON_TABLE_ACK follows.
void CSocketControlImpl::onTable(QString userId, int groupSeq)
{
    qDebug().noquote() << "socket request: onTable-" << userId << groupSeq;
    sio::message::ptr object = sio::object_message::create();
    if (!userId.isEmpty())
        set(object, "userId", str(userId));
    else if (groupSeq >= 0)
        set(object, "groupSeq", sio::int_message::create(groupSeq));
    else
        return;
    sendRequest("on_table", object, &CSocketControlImpl::on_on_table_ack);
}

// Mirrors onTable, but only -1 stands for "no group": a groupSeq of -2 is sent here, while onTable
// would drop it.
void CSocketControlImpl::offTable(QString userId, int groupSeq)
{
    qDebug().noquote() << "socket request: offTable-" << userId << groupSeq;
    sio::message::ptr object = sio::object_message::create();
    if (!userId.isEmpty())
        set(object, "userId", str(userId));
    else if (groupSeq != -1)
        set(object, "groupSeq", sio::int_message::create(groupSeq));
    else
        return;
    sendRequest("off_table", object, &CSocketControlImpl::on_off_table_ack);
}

void CSocketControlImpl::onWall(QString userId, const UserOnWallPos& pos)
{
    qDebug().noquote() << "socket request: onWall-" << userId << logPosition(pos);
    sio::message::ptr object = sio::object_message::create();
    set(object, "userId", str(userId));
    set(object, "position", positionObject(pos, "wall"));
    sendRequest("on_wall", object, &CSocketControlImpl::on_on_wall_ack);
}

void CSocketControlImpl::offWall(QString userId)
{
    qDebug().noquote() << "socket request: offWall-" << userId;
    sio::message::ptr object = sio::object_message::create();
    set(object, "userId", str(userId));
    sendRequest("off_wall", object, &CSocketControlImpl::on_off_wall_ack);
}

// Carries the same position object as onWall, with toTable choosing its name. The answer repeats
// that position, and on_move_position_ack reports what it says rather than what was asked for.
void CSocketControlImpl::movePosition(QString userId, bool toTable, const UserOnWallPos& pos)
{
    qDebug().noquote() << "socket request: movePosition-" << userId << (toTable ? "true" : "false") << logPosition(pos);
    sio::message::ptr object = sio::object_message::create();
    set(object, "userId", str(userId));
    set(object, "position", positionObject(pos, toTable ? "table" : "wall"));
    sendRequest("move_position", object, &CSocketControlImpl::on_move_position_ack);
}

// The key is always present: 0 or more names a group, and a negative number is sent as null.
void CSocketControlImpl::wallUsers(const int& groupSeq)
{
    qDebug().noquote() << "socket request: wallUsers";
    sio::message::ptr object = sio::object_message::create();
    set(object, "groupSeq", groupSeq >= 0 ? sio::int_message::create(groupSeq) : sio::null_message::create());
    sendRequest("wall_users#1.15.0", object, &CSocketControlImpl::on_wall_users_ack);
}

// Praises either the listed users or, if the list is empty, a whole group; with neither the
// request is dropped. Point and types are sent along in both forms.
void CSocketControlImpl::praise(const QList<QString>& userIds, int groupSeq, QString moveType, QPoint point,
                                QString praiseType, const QString& scene)
{
    qDebug().noquote() << "socket request: praise-" << QStringList(userIds).join(QLatin1Char(',')) << groupSeq;
    sio::message::ptr object = sio::object_message::create();
    if (!userIds.isEmpty()) {
        sio::message::ptr ids = sio::array_message::create();
        for (const QString& id : userIds)
            ids->get_vector().push_back(str(id));
        set(object, "praiseUserIds", ids);
    } else if (groupSeq >= 0) {
        set(object, "groupSeq", sio::int_message::create(groupSeq));
    } else {
        return;
    }
    // The scene is the one optional text: an empty one leaves the key out, whereas an empty
    // moveType or praiseType is still sent as an empty string.
    if (!scene.isEmpty())
        set(object, "scene", str(scene));
    set(object, "posX", sio::double_message::create(point.x()));
    set(object, "posY", sio::double_message::create(point.y()));
    set(object, "moveType", str(moveType));
    set(object, "praiseType", str(praiseType));
    sendRequest("praise", object, &CSocketControlImpl::on_praise_ack);
}

// The response is emitted for every answer: status 0 with a record, or -1 without one if the
// request was refused or the data is not an object.
void CSocketControlImpl::on_on_table_ack(const sio::message::list& ack) const
{
    sio::message::ptr data;
    // The order matters: readSeatEnvelope fills data, and only then can isObject look at it.
    if (!readSeatEnvelope("on_on_table_ack error:", ack, data) || !isObject(data)) {
        emitResponse(SE_ON_TABLE_ACK, QString(), -1);
        return;
    }
    auto* info = new SeatChangeInfo;
    const sio::message::ptr seq = value(data, "groupSeq");
    // A missing or non-integer number becomes -1, so that it cannot be mistaken for group 0.
    info->groupSeq = isInteger(seq) ? static_cast<int>(seq->get_int(0)) : -1;
    info->appletUsers = stringList(value(data, "appletUsers"));
    emitResponse(SE_ON_TABLE_ACK, QString(), 0, info);
}

// Same steps as on_on_table_ack, but the users are read from "offUsers" and stored as those who
// left.
void CSocketControlImpl::on_off_table_ack(const sio::message::list& ack) const
{
    sio::message::ptr data;
    if (!readSeatEnvelope("on_off_table_ack error:", ack, data) || !isObject(data)) {
        emitResponse(SE_OFF_TABLE_ACK, QString(), -1);
        return;
    }
    auto* info = new SeatChangeInfo;
    const sio::message::ptr seq = value(data, "groupSeq");
    info->groupSeq = isInteger(seq) ? static_cast<int>(seq->get_int(0)) : -1;
    info->offUsers = stringList(value(data, "offUsers"));
    emitResponse(SE_OFF_TABLE_ACK, QString(), 0, info);
}

void CSocketControlImpl::on_on_wall_ack(const sio::message::list& ack) const
{
    sio::message::ptr data;
    // A successful answer without a position object is treated like a refusal, because the record
    // is of no use without the place.
    if (!readSeatEnvelope("on_on_wall_ack error:", ack, data) || !isObject(data)
        || !isObject(value(data, "position"))) {
        emitResponse(SE_ON_WALL_ACK, QString(), -1);
        return;
    }
    auto* info = new SeatChangeInfo;
    // The answer names one user for each direction, and the record holds lists, so each list gets
    // a single entry, a blank one included.
    info->onUsers << string(data, "onWallUser");
    info->offUsers << string(data, "offUser");
    info->appletUsers = stringList(value(data, "appletUsers"));
    info->positions << readPosition(value(data, "position"));
    emitResponse(SE_ON_WALL_ACK, QString(), 0, info);
}

void CSocketControlImpl::on_off_wall_ack(const sio::message::list& ack) const
{
    sio::message::ptr data;
    if (!readSeatEnvelope("on_off_wall_ack error:", ack, data)) {
        emitResponse(SE_OFF_WALL_ACK, QString(), -1);
        return;
    }
    // Unlike the other seat handlers, success without a data object remains a success: status 0 is
    // sent, just without a record of who left.
    if (!isObject(data)) {
        emitResponse(SE_OFF_WALL_ACK, QString(), 0);
        return;
    }
    auto* info = new SeatChangeInfo;
    info->offUsers = stringList(value(data, "offUsers"));
    emitResponse(SE_OFF_WALL_ACK, QString(), 0, info);
}

void CSocketControlImpl::on_move_position_ack(const sio::message::list& ack) const
{
    sio::message::ptr data;
    if (!readSeatEnvelope("on_move_position_ack error:", ack, data) || !isObject(data)
        || !isObject(value(data, "position"))) {
        emitResponse(SE_MOVE_POSITION_ACK, QString(), -1);
        return;
    }
    const sio::message::ptr position = value(data, "position");
    auto* info = new SeatChangeInfo;
    // User and position are stored as the first entries of their lists and belong together by
    // index.
    info->onUsers << string(data, "userId");
    info->positions << readPosition(position);
    // The text argument, which carries the error in other responses, holds the kind of place here,
    // such as "table" or "wall".
    emitResponse(SE_MOVE_POSITION_ACK, string(position, "position"), 0, info);
}

// Only the verdict matters here; data is declared because readSeatEnvelope needs somewhere to put
// it.
void CSocketControlImpl::on_praise_ack(const sio::message::list& ack) const
{
    sio::message::ptr data;
    const bool success = readSeatEnvelope("on_praise_ack error:", ack, data);
    emitResponse(SE_PRAISE_ACK, QString(), success ? 0 : -1);
}

// Reports the people on the wall together with their group number. The response goes out after a
// refusal too, with status -1.
void CSocketControlImpl::on_wall_users_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QStringLiteral("wall_users#1.15.0"), ack, success, error);
    // The group number travels in the text argument: group 5 gives "5", and a missing or
    // non-integer number leaves it empty.
    QString groupText;
    const sio::message::ptr seq = value(data, "groupSeq");
    if (isInteger(seq))
        groupText = QString::number(seq->get_int(0));
    // The list is created with the first usable element, so an empty wall is reported as a null
    // pointer and not as an empty list. Receivers have to check for that.
    QList<YqUserInfo>* users = nullptr;
    const sio::message::ptr wall = value(data, "wallUsers");
    if (isArray(wall)) {
        for (const auto& element : wall->get_vector()) {
            if (!isObject(element))
                continue;
            if (!users)
                users = new QList<YqUserInfo>;
            YqUserInfo user;
            user.userId = string(element, "userId");
            user.name = string(element, "name");
            user.avatar = string(element, "avatar");
            user.role = string(element, "role");
            user.robot = boolean(element, "robot");
            user.onMic = boolean(element, "onMic");
            user.onVideo = boolean(element, "onVideo");
            user.online = boolean(element, "online");
            user.lianMai = boolean(element, "onRTVoice");
            const sio::message::ptr position = value(element, "position");
            if (isObject(position)) {
                // The kind is kept as received, but the user counts as seated only for "table" or
                // "wall". For any other text the flag is false, though the coordinates are still
                // copied.
                user.positionKind = string(position, "position");
                user.onTableOrWall = user.positionKind == QLatin1String("table")
                                     || user.positionKind == QLatin1String("wall");
                const UserOnWallPos pos = readPosition(position);
                user.positionX = pos.x;
                user.positionY = pos.y;
                user.scaleLeft = pos.scaleLeft;
                user.scaleTop = pos.scaleTop;
                user.scaleWidth = pos.scaleWidth;
                user.scaleHeight = pos.scaleHeight;
            }
            // The thumb count is set only when the map is there; otherwise it keeps its initial
            // value.
            const sio::message::ptr praiseCounts = value(element, "praiseCountMap");
            if (isObject(praiseCounts))
                user.thumbUpCount = int32(praiseCounts, "thumbUp");
            users->append(user);
        }
    }
    emitResponse(SE_WALL_USERS_ACK, groupText, success ? 0 : -1, users);
}
