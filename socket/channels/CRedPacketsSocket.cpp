#include "CRedPacketsSocket.h"

#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "ChannelAckDeadlines.h"
#include "RoomAckReading.h"
#include "SocketAck.h"
#include "sio_json.h"

#include <QDebug>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

using namespace sioread;

namespace {

bool isInteger(const sio::message::ptr& m)
{
    return m && m->get_kind() == sio::message::kind_integer;
}

// A coin amount or count the server sent: absent or null reads 0; present, it must be a whole
// number from 0 to 2^63 - 1 (a fraction, a text or a number beyond 64 bits is none).
bool readCount(const sio::message::ptr& m, const char* what, qint64& out, QString& fault)
{
    out = 0;
    if (!m || m->get_kind() == sio::message::kind_null)
        return true;
    if (!isInteger(m) || m->get_int(0) < 0) {
        QString json;
        get_json_str(json, m);
        fault = QStringLiteral("%1 is no count: %2").arg(QLatin1String(what), json);
        return false;
    }
    out = m->get_int(0);
    return true;
}

int low32(qint64 value)
{
    return static_cast<int>(static_cast<uint32_t>(value));
}

void writeString(rapidjson::PrettyWriter<rapidjson::StringBuffer>& writer, const char* key, const QString& text)
{
    writer.Key(key);
    const QByteArray utf8 = text.toUtf8();
    writer.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
}

} // namespace

CRedPacketsSocket::CRedPacketsSocket(CSocketControlImpl* impl)
    : m_impl(impl)
{
    qRegisterMetaType<RedPacketsSubject>("RedPacketsSubject");
    qRegisterMetaType<QList<RedPacketsSubject>>("QList<RedPacketsSubject>");
}

CRedPacketsSocket::~CRedPacketsSocket() = default;

const std::vector<channelframe::Binding<CRedPacketsSocket>>& CRedPacketsSocket::eventBindings()
{
    static const std::vector<channelframe::Binding<CRedPacketsSocket>> table = {
        {"award_red_packet", &CRedPacketsSocket::on_award_red_packet_event},
        {"give_red_packet", nullptr, &CRedPacketsSocket::on_give_red_packet_event},
    };
    return table;
}

void CRedPacketsSocket::bind_event(std::shared_ptr<sio::socket> socket)
{
    if (socket)
        channelframe::bindAll(m_impl, *socket, this);
}

// ---- requests --------------------------------------------------------------------------------

namespace {

// A teacher's red-packet request that gets no answer: its own code on the red-packet signal.
channelframe::FailureReport redPacketsFailure(int code)
{
    return [code](const QString& text) { CSocketControlImpl::respondRedPackets(static_cast<SignalEventType>(code), text, -1); };
}

} // namespace

void CRedPacketsSocket::send(const char* event, const sio::message::list& args,
                             void (CRedPacketsSocket::*handler)(const sio::message::list&), int code)
{
    channelframe::ChannelAckDeadlines::instance().send(
        m_impl, event, args, [this, handler](const sio::message::list& ack) { (this->*handler)(ack); },
        code == SE_GRAB_RED_PACKET_ACK ? channelframe::failureAs(code, -1) : redPacketsFailure(code));
}

void CRedPacketsSocket::wholeInteractSubjectTargetUser()
{
    send("whole_interact_subject_target_user", {}, &CRedPacketsSocket::on_whole_interact_subject_target_user_ack,
         SE_WHOLE_INTERACT_TARGET_USER_ACK);
}

void CRedPacketsSocket::interact_subject_target_user(const QString& subject)
{
    send("interact_subject_target_user", sio::message::list(str(subject)),
         &CRedPacketsSocket::on_interact_subject_target_user_ack, SE_INTERACT_TARGET_USER_ACK);
}

void CRedPacketsSocket::red_packet_state()
{
    send("red_packet_state", {}, &CRedPacketsSocket::on_red_packet_state_ack, SE_RED_PACKET_STATE_ACK);
}

void CRedPacketsSocket::award_red_packet(const QString& subject, const QString& redPacketType, int coinAmount)
{
    if (coinAmount < 1) {
        qWarning() << "award_red_packet refused: coin amount" << coinAmount;
        CSocketControlImpl::respondRedPackets(SE_AWARD_RED_PACKET_ACK, QStringLiteral("coin amount must be positive"), -1);
        return;
    }
    const sio::message::ptr object = sio::object_message::create();
    roomack::set(object, "redPacketSubject", str(subject));
    roomack::set(object, "redPacketType", str(redPacketType));
    roomack::set(object, "coinAmount", sio::int_message::create(coinAmount));
    send("award_red_packet#1.9.0", sio::message::list(object), &CRedPacketsSocket::on_award_red_packet_ack,
         SE_AWARD_RED_PACKET_ACK);
}

void CRedPacketsSocket::specific_red_packet_state()
{
    send("specific_red_packet_state", {}, &CRedPacketsSocket::on_specific_red_packet_state_ack,
         SE_SPECIFIC_RED_PACKET_STATE_ACK);
}

void CRedPacketsSocket::award_specific_red_packet(const QString& userId, int coinAmount)
{
    if (coinAmount < 1) {
        qWarning() << "award_specific_red_packet refused: coin amount" << coinAmount;
        CSocketControlImpl::respondRedPackets(SE_AWARD_SPECIFIC_RED_PACKET_ACK, QStringLiteral("coin amount must be positive"), -1);
        return;
    }
    send("award_specific_red_packet", {str(userId), sio::int_message::create(coinAmount)},
         &CRedPacketsSocket::on_award_specific_red_packet_ack, SE_AWARD_SPECIFIC_RED_PACKET_ACK);
}

void CRedPacketsSocket::red_packet_list()
{
    send("red_packet_list", {}, &CRedPacketsSocket::on_red_packet_list_ack, SE_RED_PACKET_LIST_ACK);
}

void CRedPacketsSocket::red_packet_info(qint64 seq, int pageNum)
{
    const sio::message::ptr object = sio::object_message::create();
    roomack::set(object, "seq", sio::int_message::create(seq));
    roomack::set(object, "pageNum", sio::int_message::create(pageNum));
    send("red_packet_result_page", sio::message::list(object), &CRedPacketsSocket::on_red_packet_info_ack,
         SE_RED_PACKET_RESULT_PAGE_ACK);
}

void CRedPacketsSocket::grab_red_packet(const qint64& seq)
{
    send("grab_red_packet", sio::message::list(sio::int_message::create(seq)), &CRedPacketsSocket::on_grab_red_packet_ack,
         SE_GRAB_RED_PACKET_ACK);
}

// ---- acknowledgements ------------------------------------------------------------------------

namespace {

void report(bool redPackets, int code, const QString& text, int status)
{
    if (redPackets)
        CSocketControlImpl::respondRedPackets(static_cast<SignalEventType>(code), text, status);
    else
        CSocketControlImpl::respond(static_cast<SignalEventType>(code), text, status);
}

// A reply whose figures are no counts: a failure, never a success.
void reportBadFigures(const char* label, bool redPackets, int code, const QString& fault)
{
    qWarning().noquote() << label << "refused a malformed reply:" << fault;
    report(redPackets, code, fault, -1);
}

} // namespace

bool CRedPacketsSocket::readAck(const char* label, const sio::message::list& ack, int code, bool redPackets,
                                sio::message::ptr& data)
{
    bool success = false;
    QString text;
    m_impl->parseCommonAck(QString::fromLatin1(label), ack, success, text);
    if (!success) {
        report(redPackets, code, text, -1);
        return false;
    }
    data = value(ack[0], "data");
    return true;
}

void CRedPacketsSocket::on_whole_interact_subject_target_user_ack(const sio::message::list& ack)
{
    sio::message::ptr data;
    if (!readAck("on_whole_interact_subject_target_user_ack", ack, SE_WHOLE_INTERACT_TARGET_USER_ACK, true, data))
        return;
    if (!isObject(data)) {
        CSocketControlImpl::respondRedPackets(SE_WHOLE_INTERACT_TARGET_USER_ACK);
        return;
    }
    auto subjects = std::make_unique<QList<RedPacketsSubject>>();
    // The object's members come in ascending byte order of their names.
    for (const auto& member : data->get_map()) {
        if (!isArray(member.second))
            continue;
        RedPacketsSubject subject;
        subject.subject = utf8(member.first);
        subject.userCount = static_cast<int>(member.second->get_vector().size());
        subjects->append(subject);
    }
    CSocketControlImpl::respondRedPackets(SE_WHOLE_INTERACT_TARGET_USER_ACK, std::move(subjects), QString(), 0);
}

void CRedPacketsSocket::on_red_packet_list_ack(const sio::message::list& ack)
{
    sio::message::ptr data;
    if (!readAck("on_red_packet_list_ack", ack, SE_RED_PACKET_LIST_ACK, true, data))
        return;
    auto packets = std::make_unique<QList<RedPacketsInfo>>();
    if (isArray(data)) {
        for (const sio::message::ptr& element : data->get_vector()) {
            if (!isObject(element))
                continue;
            RedPacketsInfo info;
            info.seq = int64(element, "seq");
            info.ts = int64(element, "ts");
            info.redPacketType = string(element, "redPacketType");
            packets->append(info);
        }
    }
    CSocketControlImpl::respondRedPackets(SE_RED_PACKET_LIST_ACK, std::move(packets), QString(), 0);
}

void CRedPacketsSocket::on_red_packet_info_ack(const sio::message::list& ack)
{
    static const char label[] = "on_red_packet_info_ack";
    sio::message::ptr data;
    if (!readAck(label, ack, SE_RED_PACKET_RESULT_PAGE_ACK, true, data))
        return;
    auto page = std::make_unique<RedPacketResultsPage>();
    if (isObject(data)) {
        struct Count {
            const char* key;
            int* target;
        };
        const Count counts[] = {
            {"grabStuCount", &page->grabStuCount}, {"awardStuCount", &page->awardStuCount},
            {"grabCoinAmount", &page->grabCoinAmount}, {"awardCoinAmount", &page->awardCoinAmount},
        };
        QString fault;
        qint64 number = 0;
        for (const Count& count : counts) {
            if (!readCount(value(data, count.key), count.key, number, fault))
                return reportBadFigures(label, true, SE_RED_PACKET_RESULT_PAGE_ACK, fault);
            *count.target = low32(number);
        }
        page->pageNum = int32(data, "pageNum");
        page->totalPage = int32(data, "totalPage");
        if (const sio::message::ptr results = array(data, "redPacketResults")) {
            for (const sio::message::ptr& element : results->get_vector()) {
                if (!isObject(element))
                    continue;
                RedPacketResults result;
                if (!readCount(value(element, "grabCoin"), "grabCoin", number, fault))
                    return reportBadFigures(label, true, SE_RED_PACKET_RESULT_PAGE_ACK, fault);
                result.grabCoin = low32(number);
                result.username = string(element, "username");
                result.grabTS = int64(element, "grabTS");
                result.bestLuck = boolean(element, "bestLuck");
                page->redPacketResults.append(result);
            }
        }
    }
    CSocketControlImpl::respondRedPackets(SE_RED_PACKET_RESULT_PAGE_ACK, std::move(page), QString(), 0);
}

void CRedPacketsSocket::on_red_packet_state_ack(const sio::message::list& ack)
{
    static const char label[] = "on_red_packet_state_ack";
    sio::message::ptr data;
    if (!readAck(label, ack, SE_RED_PACKET_STATE_ACK, true, data))
        return;
    qint64 remaining = 0;
    qint64 largest = 0;
    QString fault;
    if (isArray(data) && data->get_vector().size() >= 2
        && (!readCount(data->get_vector()[0], "remaining packets", remaining, fault)
            || !readCount(data->get_vector()[1], "largest coin amount", largest, fault)))
        return reportBadFigures(label, true, SE_RED_PACKET_STATE_ACK, fault);
    CSocketControlImpl::respondRedPackets(SE_RED_PACKET_STATE_ACK, QString::number(largest), low32(remaining));
}

void CRedPacketsSocket::onNewPacketAck(const char* label, const sio::message::list& ack, int code)
{
    sio::message::ptr data;
    if (!readAck(label, ack, code, true, data))
        return;
    // [send time, sequence number]; the status holds the number cut to 32 bits, the payload all of it.
    auto packet = std::make_unique<RedPacketsInfo>();
    QString fault;
    if (isArray(data) && data->get_vector().size() >= 2
        && (!readCount(data->get_vector()[0], "send time", packet->ts, fault)
            || !readCount(data->get_vector()[1], "sequence number", packet->seq, fault)))
        return reportBadFigures(label, true, code, fault);
    const QString text = QString::number(packet->ts);
    const int status = low32(packet->seq);
    CSocketControlImpl::respondRedPackets(static_cast<SignalEventType>(code), std::move(packet), text, status);
}

void CRedPacketsSocket::on_award_red_packet_ack(const sio::message::list& ack)
{
    onNewPacketAck("on_award_red_packet_ack", ack, SE_AWARD_RED_PACKET_ACK);
}

void CRedPacketsSocket::on_award_specific_red_packet_ack(const sio::message::list& ack)
{
    onNewPacketAck("on_award_specific_red_packet_ack", ack, SE_AWARD_SPECIFIC_RED_PACKET_ACK);
}

void CRedPacketsSocket::on_specific_red_packet_state_ack(const sio::message::list& ack)
{
    static const char label[] = "on_specific_red_packet_state_ack";
    sio::message::ptr data;
    if (!readAck(label, ack, SE_SPECIFIC_RED_PACKET_STATE_ACK, true, data))
        return;
    qint64 remaining = 0;
    qint64 largest = 0;
    QString fault;
    if (isObject(data)
        && (!readCount(value(data, "remainAwardQuantity"), "remainAwardQuantity", remaining, fault)
            || !readCount(value(data, "maxCoinAmount"), "maxCoinAmount", largest, fault)))
        return reportBadFigures(label, true, SE_SPECIFIC_RED_PACKET_STATE_ACK, fault);
    CSocketControlImpl::respondRedPackets(SE_SPECIFIC_RED_PACKET_STATE_ACK, QString::number(largest), low32(remaining));
}

void CRedPacketsSocket::on_interact_subject_target_user_ack(const sio::message::list& ack)
{
    sio::message::ptr data;
    if (!readAck("on_interact_subject_target_user_ack", ack, SE_INTERACT_TARGET_USER_ACK, true, data))
        return;
    const int covered = isArray(data) ? static_cast<int>(data->get_vector().size()) : 0;
    CSocketControlImpl::respondRedPackets(SE_INTERACT_TARGET_USER_ACK, QString(), covered);
}

void CRedPacketsSocket::on_grab_red_packet_ack(const sio::message::list& ack)
{
    static const char label[] = "on_grab_red_packet_ack";
    sio::message::ptr data;
    if (!readAck(label, ack, SE_GRAB_RED_PACKET_ACK, false, data))
        return;
    // The coins taken; no data means nothing was taken.
    qint64 coins = 0;
    QString fault;
    if (data && !readCount(data, "coins taken", coins, fault))
        return reportBadFigures(label, false, SE_GRAB_RED_PACKET_ACK, fault);
    CSocketControlImpl::respond(SE_GRAB_RED_PACKET_ACK, QString(), low32(coins));
}

// ---- server events ---------------------------------------------------------------------------

void CRedPacketsSocket::parseAwardUserInfos(const sio::message::ptr& message, QList<AwardUserInfo>& list)
{
    if (!isArray(message))
        return;
    for (const sio::message::ptr& element : message->get_vector()) {
        if (!isObject(element))
            continue;
        AwardUserInfo info;
        const struct {
            const char* key;
            QString* target;
        } members[] = {{"userId", &info.userId}, {"name", &info.name}, {"avatar", &info.avatar}, {"clazz", &info.clazz}};
        for (const auto& member : members) {
            if (has(element, member.key))
                *member.target = string(element, member.key);
        }
        if (!info.userId.isEmpty())
            list.append(info);
    }
}

QString CRedPacketsSocket::awardChatMessage(const sio::message::ptr& announcement)
{
    if (!isObject(announcement))
        return QString();
    qint64 coinAmount = 0;
    QString fault;
    if (!readCount(value(announcement, "coinAmount"), "coinAmount", coinAmount, fault)) {
        qWarning().noquote() << "award_red_packet dropped:" << fault;
        return QString();
    }
    const QString subject = string(announcement, "subject");
    const qint64 seq = int64(announcement, "seq");
    const qint64 ts = int64(announcement, "ts");
    QList<AwardUserInfo> awarded;
    parseAwardUserInfos(value(announcement, "awardUserInfos"), awarded);
    const sio::message::ptr lecturer = object(announcement, "supplyLecturerInfo");
    if (!lecturer)
        return QString();

    // Written with a JSON writer: every text is escaped, and the 64-bit seq stays exact.
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writeString(writer, "redPacketSubject", subject);
    writeString(writer, "coinAmount", QString::number(coinAmount));
    writer.Key("seq");
    writer.Int64(seq);
    writeString(writer, "supplyRole", string(lecturer, "supplyRole"));
    writeString(writer, "supplyRoleName", string(lecturer, "supplyRoleName"));
    writeString(writer, "ts", QString::number(ts));
    writer.Key("awardUserInfos");
    writer.StartArray();
    for (const AwardUserInfo& user : awarded) {
        writer.StartObject();
        writeString(writer, "userId", user.userId);
        writeString(writer, "name", user.name);
        writeString(writer, "avatar", user.avatar);
        writeString(writer, "clazz", user.clazz);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return QString::fromUtf8(buffer.GetString(), static_cast<int>(buffer.GetSize()));
}

void CRedPacketsSocket::on_award_red_packet_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_award_red_packet_event";
    const QString message = awardChatMessage(data);
    if (message.isEmpty())
        return;
    CSocketControlImpl::raise([message](CSocketControl& facade) {
        Q_EMIT facade.sigChatMessageEvent(QStringLiteral("RED_PACKET"), message);
    });
}

void CRedPacketsSocket::on_give_red_packet_event(const std::string&, const sio::message::list& args, bool, sio::message::list&)
{
    qDebug() << "socket event: on_give_red_packet_event";
    if (args.size() < 3)
        return;
    const sio::message::ptr& offer = args[0];
    if (!isObject(offer))
        return;
    // The packet is grabbed by this number: one that is no count cannot be grabbed.
    qint64 seq = 0;
    QString fault;
    if (!readCount(args[2], "sequence number", seq, fault)) {
        qWarning().noquote() << "give_red_packet dropped:" << fault;
        return;
    }
    auto carrier = std::make_unique<RedPacketOffer>();
    carrier->name = string(offer, "supplyName");
    carrier->role = string(offer, "supplyRole");
    carrier->roleName = string(offer, "supplyRoleName");
    carrier->groupName = string(offer, "redPacketType");
    carrier->groupSeq = low32(seq);
    carrier->redPacketSeq = seq;
    CSocketControlImpl::respond(SE_GIVE_RED_PACKET_EVENT, std::move(carrier), QString(), 0);
}
