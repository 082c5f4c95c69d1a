/*
 * Turns a result's code, text, status and untyped payload into one line of text. The code selects
 * the payload's type from the socketpayload table, and from there the choice is made at compile
 * time: a record with a textOf overload becomes a JSON object, a list of such records or of
 * strings becomes an array, and anything else becomes a fixed phrase. Most textOf overloads
 * compare the record with a newly constructed one and write just the differences. The payload is
 * owned by a local holder while it is read, so the finished text does not depend on it.
 */
#include "EventPayloadText.h"

#include "SocketEventRecords.h"
#include "SocketPayloadTable.h"
#include "SocketRecords.h"
#include "YqSocketRecords.h"
#include "YqUserInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <memory>
#include <type_traits>

namespace socket_events {
namespace {

// Tells table tags that name a record type, socketpayload::Record<T>, from other tags; takePayload
// reads the payload as a T for the former alone.
template <typename Tag>
struct IsRecord : std::false_type {};
template <typename T>
struct IsRecord<socketpayload::Record<T>> : std::true_type {};

// One overload per member type that put() meets. A type that converts equally well to several of
// them, such as unsigned int, does not compile until it gets an overload of its own.
QJsonValue jsonOf(bool v) { return v; }
QJsonValue jsonOf(int v) { return v; }
QJsonValue jsonOf(qint64 v) { return v; }
QJsonValue jsonOf(double v) { return v; }
// Widening shows the float's real value: 0.1f is written as 0.10000000149011612, not 0.1.
QJsonValue jsonOf(float v) { return static_cast<double>(v); }
QJsonValue jsonOf(const QString& v) { return v; }

// Adds the member when it differs from the value of a new record.
template <typename T>
void put(QJsonObject& out, const char* key, const T& value, const T& fresh)
{
    // A missing key means the member equals the default, whether or not anything assigned it.
    // Value and fresh share one template type, so a literal passed as fresh must match the
    // member's type exactly: 0 for an int, QString() for a string.
    if (!(value == fresh))
        out.insert(QLatin1String(key), jsonOf(value));
}

// Takes no fresh value: an empty list counts as the default and its key is left out.
void putList(QJsonObject& out, const char* key, const QStringList& value)
{
    if (!value.isEmpty())
        out.insert(QLatin1String(key), QJsonArray::fromStringList(value));
}

// The defaults come from the constructed n, so they follow the struct when it changes. A new
// member does not: it stays out of the text until it gets a put line. The order of these lines
// does not matter, because QJsonObject keeps its keys sorted, so avatar comes before userId in the
// text.
QJsonObject textOf(const YqUserInfo& u)
{
    const YqUserInfo n;
    QJsonObject o;
    put(o, "userId", u.userId, n.userId);
    put(o, "name", u.name, n.name);
    put(o, "avatar", u.avatar, n.avatar);
    put(o, "role", u.role, n.role);
    put(o, "roleName", u.roleName, n.roleName);
    put(o, "groupName", u.groupName, n.groupName);
    put(o, "tutorId", u.tutorId, n.tutorId);
    put(o, "sessionId", u.sessionId, n.sessionId);
    put(o, "ua", u.ua, n.ua);
    put(o, "occupyStatus", u.occupyStatus, n.occupyStatus);
    put(o, "groupSeq", u.groupSeq, n.groupSeq);
    put(o, "coinCount", u.coinCount, n.coinCount);
    put(o, "thumbUpCount", u.thumbUpCount, n.thumbUpCount);
    put(o, "online", u.online, n.online);
    put(o, "onMic", u.onMic, n.onMic);
    put(o, "onVideo", u.onVideo, n.onVideo);
    put(o, "onChat", u.onChat, n.onChat);
    put(o, "robot", u.robot, n.robot);
    put(o, "positionKind", u.positionKind, n.positionKind);
    put(o, "positionX", u.positionX, n.positionX);
    put(o, "positionY", u.positionY, n.positionY);
    return o;
}

QJsonObject textOf(const YqSimpleUserInfo& u)
{
    const YqSimpleUserInfo n;
    QJsonObject o;
    put(o, "userId", u.userId, n.userId);
    put(o, "name", u.name, n.name);
    put(o, "avatar", u.avatar, n.avatar);
    put(o, "lianMai", u.lianMai, n.lianMai);
    put(o, "onTableOrWall", u.onTableOrWall, n.onTableOrWall);
    put(o, "robot", u.robot, n.robot);
    return o;
}

QJsonObject textOf(const UserOnWallPos& p)
{
    const UserOnWallPos n;
    QJsonObject o;
    put(o, "x", p.x, n.x);
    put(o, "y", p.y, n.y);
    put(o, "scaleLeft", p.scaleLeft, n.scaleLeft);
    put(o, "scaleTop", p.scaleTop, n.scaleTop);
    put(o, "scaleWidth", p.scaleWidth, n.scaleWidth);
    put(o, "scaleHeight", p.scaleHeight, n.scaleHeight);
    return o;
}

QJsonObject textOf(const TableWallInfo& t)
{
    QJsonObject o;
    // Compared with a literal 0 instead of a new record's value: groupSeq 3 gives {"groupSeq":3},
    // and 0 gives no key.
    put(o, "groupSeq", t.groupSeq, 0);
    putList(o, "onUsers", t.onUsers);
    putList(o, "offUsers", t.offUsers);
    putList(o, "appletUsers", t.appletUsers);
    QJsonArray positions;
    // An entry with nothing but default values is still appended, as {}, so the array keeps the
    // number and order of the positions.
    for (const UserOnWallPos& p : t.positions)
        positions.append(textOf(p));
    if (!positions.isEmpty())
        o.insert(QStringLiteral("positions"), positions);
    return o;
}

QJsonObject textOf(const PraiseInfo& p)
{
    const PraiseInfo n;
    QJsonObject o;
    put(o, "type", p.type, n.type);
    put(o, "praiseType", p.praiseType, n.praiseType);
    put(o, "supplyRole", p.supplyRole, n.supplyRole);
    put(o, "supplyRoleName", p.supplyRoleName, n.supplyRoleName);
    put(o, "ts", p.ts, n.ts);
    put(o, "seq", p.seq, n.seq);
    put(o, "posX", p.posX, n.posX);
    put(o, "posY", p.posY, n.posY);
    put(o, "groupPraise", p.groupPraise, n.groupPraise);
    put(o, "moveType", p.moveType, n.moveType);
    QJsonArray users;
    for (const PraiseUserInfo& u : p.praiseInfos) {
        // Each user is compared with a new PraiseUserInfo, so an entry lists just its own
        // differences and reads {} when it has none.
        const PraiseUserInfo f;
        QJsonObject e;
        put(e, "userId", u.userId, f.userId);
        put(e, "name", u.name, f.name);
        put(e, "avatar", u.avatar, f.avatar);
        put(e, "clazz", u.clazz, f.clazz);
        put(e, "groupSeq", u.groupSeq, f.groupSeq);
        put(e, "groupPraise", u.groupPraise, f.groupPraise);
        users.append(e);
    }
    if (!users.isEmpty())
        o.insert(QStringLiteral("praiseInfos"), users);
    return o;
}

QJsonObject textOf(const MediaControlInfo& m)
{
    const MediaControlInfo n;
    QJsonObject o;
    put(o, "off", m.off, n.off);
    put(o, "mediaType", m.mediaType, n.mediaType);
    put(o, "mediaKind", m.mediaKind, n.mediaKind);
    put(o, "groupSeq", m.groupSeq, n.groupSeq);
    put(o, "role", m.role, n.role);
    putList(o, "userIds", m.userIds);
    return o;
}

QJsonObject textOf(const HandsCountInfo& h)
{
    QJsonObject o;
    put(o, "handsSum", h.handsSum, 0);
    put(o, "handsUpCount", h.handsUpCount, 0);
    putList(o, "userIds", h.userIds);
    return o;
}

// Every member: a new DeviceState holds true where the handlers must store what they read.
QJsonObject textOf(const DeviceState& d)
{
    return QJsonObject{{"audio", d.audio}, {"video", d.video}, {"network", d.network}};
}

QJsonObject textOf(const MediaInfo& m)
{
    const MediaInfo n;
    QJsonObject o;
    put(o, "mediaId", m.mediaId, n.mediaId);
    put(o, "mediaUrl", m.mediaUrl, n.mediaUrl);
    put(o, "mediaName", m.mediaName, n.mediaName);
    put(o, "left", m.left, n.left);
    put(o, "top", m.top, n.top);
    put(o, "width", m.width, n.width);
    put(o, "height", m.height, n.height);
    put(o, "fullScreen", m.fullScreen, n.fullScreen);
    put(o, "paused", m.paused, n.paused);
    put(o, "mediaProgress", m.mediaProgress, n.mediaProgress);
    put(o, "mediaProgressMillis", m.mediaProgressMillis, n.mediaProgressMillis);
    put(o, "mediaKind", m.mediaKind, n.mediaKind);
    return o;
}

QJsonObject textOf(const LiveMediaInfo& m)
{
    const LiveMediaInfo n;
    QJsonObject o;
    put(o, "userId", m.userId, n.userId);
    put(o, "role", m.role, n.role);
    put(o, "liveVideoUrl", m.liveVideoUrl, n.liveVideoUrl);
    put(o, "liveProgress", m.liveProgress, n.liveProgress);
    return o;
}

QJsonObject textOf(const FlexibleBlackboardPage& p)
{
    QJsonObject o;
    put(o, "seq", p.seq, 0);
    put(o, "pageNum", p.pageNum, 0);
    return o;
}

QJsonObject textOf(const ProhibitChatInfo& p)
{
    const ProhibitChatInfo n;
    QJsonObject o;
    put(o, "isAll", p.isAll, n.isAll);
    put(o, "offChatRoleType", p.offChatRoleType, n.offChatRoleType);
    put(o, "sourceUserName", p.sourceUserName, n.sourceUserName);
    put(o, "userId", p.userId, n.userId);
    return o;
}

QJsonObject textOf(const VirtualCommodityInfo& v)
{
    const VirtualCommodityInfo n;
    QJsonObject o;
    putList(o, "commodityTypes", v.commodityTypes);
    put(o, "userId", v.userId, n.userId);
    put(o, "portraitWidgetImg", v.portraitWidgetImg, n.portraitWidgetImg);
    put(o, "medalName", v.medalName, n.medalName);
    put(o, "medalImg", v.medalImg, n.medalImg);
    return o;
}

QJsonObject textOf(const AnswerRankInfo& r)
{
    const AnswerRankInfo n;
    QJsonObject o;
    put(o, "myGroupFullCoinAcquired", r.myGroupFullCoinAcquired, n.myGroupFullCoinAcquired);
    put(o, "rankGroupsCount", r.rankGroupsCount, n.rankGroupsCount);
    put(o, "groupsCount", r.groupsCount, n.groupsCount);
    put(o, "questionId", r.questionId, n.questionId);
    QJsonArray groups;
    for (const GroupAnswerRankInfo& g : r.rankGroups) {
        // The groups and the users below follow the same scheme: defaults are left out inside an
        // entry, the entry itself is kept, and the whole array is dropped when the list is empty.
        const GroupAnswerRankInfo f;
        QJsonObject e;
        put(e, "isMyGroup", g.isMyGroup, f.isMyGroup);
        put(e, "coinCount", g.coinCount, f.coinCount);
        put(e, "rankNo", g.rankNo, f.rankNo);
        put(e, "percent", g.percent, f.percent);
        put(e, "groupSeq", g.groupSeq, f.groupSeq);
        put(e, "extraText", g.extraText, f.extraText);
        put(e, "groupName", g.groupName, f.groupName);
        groups.append(e);
    }
    if (!groups.isEmpty())
        o.insert(QStringLiteral("rankGroups"), groups);
    QJsonArray users;
    for (const UserAnswerRankInfo& u : r.myUserGroupRanks) {
        const UserAnswerRankInfo f;
        QJsonObject e;
        put(e, "isSelf", u.isSelf, f.isSelf);
        put(e, "coinCount", u.coinCount, f.coinCount);
        put(e, "userId", u.userId, f.userId);
        put(e, "userName", u.userName, f.userName);
        put(e, "userAvatar", u.userAvatar, f.userAvatar);
        users.append(e);
    }
    if (!users.isEmpty())
        o.insert(QStringLiteral("myUserGroupRanks"), users);
    return o;
}

// Unlike most records, a page writes both of its own members whatever they hold, so a page without
// groups still shows its currPageNum and "studentGroups":[]. Inside a group, defaults are left out
// as usual.
QJsonObject textOf(const StudentPage& page)
{
    QJsonObject o;
    o.insert(QStringLiteral("currPageNum"), page.currPageNum);
    QJsonArray groups;
    for (const StudentGroup& g : page.studentGroups) {
        QJsonObject e;
        put(e, "seq", g.seq, 0);
        put(e, "name", g.name, QString());
        put(e, "aliasName", g.aliasName, QString());
        put(e, "onMic", g.onMic, false);
        QJsonArray students;
        // The group holds pointers, and each is dereferenced unchecked, so none may be null.
        for (const YqUserInfo* s : g.students)
            students.append(textOf(*s));
        if (!students.isEmpty())
            e.insert(QStringLiteral("students"), students);
        groups.append(e);
    }
    o.insert(QStringLiteral("studentGroups"), groups);
    return o;
}

// True when textOf can be called with a const T&; otherwise the specialization below drops out and
// this one applies. Ordinary lookup here finds just the overloads declared above, so a textOf for
// a new record belongs before this point; placed later, it can be missed and its record then reads
// "unexpected payload".
template <typename T, typename = void>
struct HasText : std::false_type {};
template <typename T>
struct HasText<T, std::void_t<decltype(textOf(std::declval<const T&>()))>> : std::true_type {};

template <typename T>
struct ListOf : std::false_type {};
// Inherits the answer for its element type, so a QList of records without a textOf counts as no
// list and falls through to the last branch of valueOf.
template <typename E>
struct ListOf<QList<E>> : HasText<E> {
    using element = E;
};

// The record's text; records the tests never look at read "unexpected payload".
template <typename T>
QJsonValue valueOf(const T& record)
{
    // QStringList comes first because its elements are plain strings with no textOf overload of
    // their own. Branches not taken are discarded at compile time, so a type without textOf still
    // compiles.
    if constexpr (std::is_same<T, QStringList>::value) {
        return QJsonArray::fromStringList(record);
    } else if constexpr (HasText<T>::value) {
        return textOf(record);
    } else if constexpr (ListOf<T>::value) {
        // An empty list reads [], which keeps it distinct from a null payload, written as null.
        QJsonArray out;
        for (const typename ListOf<T>::element& element : record)
            out.append(textOf(element));
        return out;
    } else {
        return QStringLiteral("unexpected payload");
    }
}

// Takes the payload over as the room socket's table says and writes its record; the owner frees it.
QJsonValue takePayload(int code, void* payload)
{
    // The owner is a local of this function, so the record stays alive while valueOf reads it
    // inside forCode; the value returned holds its own data.
    const SocketPayload owner = socketpayload::adopt(code, payload);
    // The lambda is instantiated for different tag types. Its return type is spelled out because
    // one branch yields a QJsonValue and the other a QString.
    return socketpayload::forCode(code, [&owner](auto tag) -> QJsonValue {
        using Tag = decltype(tag);
        if constexpr (IsRecord<Tag>::value) {
            using T = typename Tag::type;
            return valueOf(*owner.as<T>());
        } else {
            return QStringLiteral("unexpected payload");
        }
    });
}

} // namespace

QString takeResponse(int code, const QString& text, int status, void* payload)
{
    QString out = QStringLiteral("%1 text=%2 status=%3 ").arg(code).arg(text).arg(status);
    // Null is handled before takePayload, which dereferences the record. Code 12 with text "a",
    // status 0 and no payload gives "12 text=a status=0 null".
    if (!payload)
        return out + QStringLiteral("null");
    const QJsonValue value = takePayload(code, payload);
    // QJsonDocument holds an array or an object but no bare string, hence the two cases; the
    // "unexpected payload" phrase takes the last return and appears without quotes. A record with
    // nothing but defaults usually reads {}.
    if (value.isArray())
        return out + QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return out + QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return out + value.toString();
}

} // namespace socket_events
