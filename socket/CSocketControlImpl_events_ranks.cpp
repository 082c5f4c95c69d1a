// Virtual commodity and answer-rank events of the room.
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "SocketAck.h"
#include "SocketEventRecords.h"
#include "YqSocketRecords.h"

#include <QDebug>

#include <memory>

namespace {

// The first element of an array under @p key when that element is an object.
sio::message::ptr firstObjectOf(const sio::message::ptr& object, const char* key)
{
    const sio::message::ptr array = sioread::array(object, key);
    // The order of these tests matters: front() on an empty vector is undefined, so emptiness has
    // to be ruled out before the first element is looked at. An object further back in the array
    // is not searched for.
    if (!array || array->get_vector().empty() || !sioread::isObject(array->get_vector().front()))
        return {};
    return array->get_vector().front();
}

// Collects one user's goods. Each part is optional: a missing array leaves its fields at the
// record's initial values and does not stop the others from being read.
VirtualCommodityInfo commodityOf(const sio::message::ptr& user)
{
    VirtualCommodityInfo info;
    info.userId = sioread::string(user, "userId");
    if (const sio::message::ptr types = sioread::array(user, "commodityTypes")) {
        for (const sio::message::ptr& type : types->get_vector()) {
            // Elements of another type are left out, so commodityTypes holds only what came as
            // strings, in the order sent.
            if (sioread::isString(type))
                info.commodityTypes.append(sioread::toString(type));
        }
    }
    if (const sio::message::ptr widget = firstObjectOf(user, "portraitWidgets"))
        info.portraitWidgetImg = sioread::string(widget, "commodityImg");
    // Only the first medal counts: of two medals sent, the image and name of the second are
    // ignored. The portrait widget above follows the same rule.
    if (const sio::message::ptr medal = firstObjectOf(user, "medals")) {
        info.medalImg = sioread::string(medal, "commodityImg");
        info.medalName = sioread::string(medal, "commodityName");
    }
    return info;
}

// The two kinds of ranking share one record and one path. They differ in the response code, in the
// question id, which is read for Yql only, and in the question type test, which is made for Yql
// only.
enum class Ranking { Tool, Yql };

// Everything but the own-row flags, which need the own user id of the core.
std::unique_ptr<AnswerRankInfo> rankOf(const sio::message::ptr& data, Ranking ranking)
{
    auto rank = std::make_unique<AnswerRankInfo>();
    rank->rankGroupsCount = sioread::int32(data, "rankGroupsCount");
    rank->groupsCount = sioread::int32(data, "rankGroupsCount");
    rank->myGroupFullCoinAcquired = sioread::boolean(data, "myGroupFullCoinAcquired");
    if (ranking == Ranking::Yql)
        rank->questionId = sioread::string(data, "questionId");
    if (const sio::message::ptr users = sioread::array(data, "myUserGroupRanks")) {
        for (const sio::message::ptr& element : users->get_vector()) {
            if (!sioread::isObject(element))
                continue;
            UserAnswerRankInfo user;
            user.coinCount = sioread::int32(element, "coinCount");
            user.userId = sioread::string(element, "userId");
            user.userName = sioread::string(element, "userName");
            user.userAvatar = sioread::string(element, "userAvatar");
            rank->myUserGroupRanks.append(user);
        }
    }
    if (const sio::message::ptr groups = sioread::array(data, "rankGroups")) {
        for (const sio::message::ptr& element : groups->get_vector()) {
            if (!sioread::isObject(element))
                continue;
            GroupAnswerRankInfo group;
            group.coinCount = sioread::int32(element, "coinCount");
            group.rankNo = sioread::int32(element, "rankNo");
            // Caps the share at 100, so 130 becomes 100 while 85 stays as sent. Only the upper end
            // is limited here.
            group.percent = qMin(sioread::int32(element, "percent"), 100);
            group.groupName = sioread::string(element, "groupName");
            group.groupSeq = sioread::int32(element, "groupSeq");
            rank->rankGroups.append(group);
        }
    }
    return rank;
}

// Works in two stages: the message is parsed at once on the calling thread, and the decision
// whether to announce it is left to the core's thread. Data that is not an object never reaches
// the core.
void rankEvent(const sio::message::ptr& data, Ranking ranking)
{
    if (!sioread::isObject(data))
        return;
    // Held by a shared_ptr because a captured unique_ptr would make the lambda move-only, while
    // this one can still be copied.
    std::shared_ptr<AnswerRankInfo> parsed = rankOf(data, ranking);
    // Role, lesson kind, question type and own id are the core's, read on its thread.
    CYqYavCore::instance()->postToCore([parsed, ranking](CYqYavCore& core) {
        // Both conditions must hold: the rank is announced only to a student, and only in a small
        // lesson.
        if (!core.isSelfStudent() || !core.isSmallLesson())
            return;
        // Yql ranks pass for question type ids up to 2 and are dropped from 3 on. Tool ranks skip
        // this test.
        if (ranking == Ranking::Yql && core.yqlBlankQuestion.questionTypeId > 2)
            return;
        // The response takes a record of its own, so a copy is made and the own-row flags are set
        // in that copy; the captured record stays as parsed.
        auto rank = std::make_unique<AnswerRankInfo>(*parsed);
        // The flag is assigned for every row, true or false, so it does not rely on the value the
        // parser left behind.
        for (UserAnswerRankInfo& user : rank->myUserGroupRanks)
            user.isSelf = user.userId == core.loginInfo.selfInfo.userId;
        CSocketControlImpl::respond(ranking == Ranking::Yql ? SE_YQL_QUESTION_RANK_EVENT : SE_TOOL_QUESTION_RANK_EVENT,
                                    std::move(rank));
    });
}

} // namespace

// Serves two receivers: the goods go out as a list of records, then the whole event continues as a
// chat message. Without the key neither happens.
void CSocketControlImpl::on_refresh_virtual_commodity_event(const std::string& name, const sio::message::ptr& data, bool needAck,
                                                            sio::message::list& ack)
{
    qDebug() << "socket event: on_refresh_virtual_commodity_event";
    if (!sioread::has(data, "userVirtualCommodities"))
        return;
    // If the key is there but holds no array, only the list is skipped; the chat step below still
    // runs.
    if (const sio::message::ptr users = sioread::array(data, "userVirtualCommodities")) {
        auto list = std::make_unique<QList<VirtualCommodityInfo>>();
        for (const sio::message::ptr& user : users->get_vector()) {
            if (sioread::isObject(user))
                list->append(commodityOf(user));
        }
        respond(SE_REFRESH_VIRTUAL_COMMODITY_EVENT, std::move(list));
    }
    // The acknowledgement arguments are passed through untouched, and this method writes no reply
    // of its own.
    on_chat_message_event(name, data, needAck, ack);
}

void CSocketControlImpl::on_yql_question_rank_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    rankEvent(data, Ranking::Yql);
}

void CSocketControlImpl::on_tool_question_rank_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    rankEvent(data, Ranking::Tool);
}
