/*
 * Turns the untyped payload of a result into a short text and releases it in the same step. The
 * result code is the only hint at the type behind the void pointer, so takePayload switches on it
 * to choose the cast, the text helper and the way of freeing; codes it does not list go to
 * reqtest::takePayload. The helpers only read their records, except listText, which also deletes
 * its list. describe runs this over a list of results, so a list with payloads can be described
 * only once.
 */
#pragma once
// A short text of a feature channel's result payload by its code; it frees the payload as the
// receiver of that code must (groups with their students).
#include "CCompetitiveAnswerSocket.h"
#include "CRandomSelectionSocket.h"
#include "CTeamClassSocket.h"
#include "CYqYavCore.h"
#include "SocketRecords.h"
#include "RoomRequestRecords.h"
#include "RequestTestSupport.h"
#include "SignalEventType.h"

#include <QStringList>

namespace chantest {

// Seq 1, name A, alias a, onMic set and students s1 and s2 give "1/A/a/100[s1,s2]"; the three
// digits are onMic, onVideo and onChat. The student pointers are followed, so the text has to be
// made before the group is destroyed.
inline QString groupText(const StudentGroup& g)
{
    QStringList ids;
    for (const YqUserInfo* u : g.students)
        ids << u->userId;
    return QStringLiteral("%1/%2/%3/%4%5%6[%7]")
        .arg(g.seq)
        .arg(g.name, g.aliasName)
        .arg(int(g.onMic))
        .arg(int(g.onVideo))
        .arg(int(g.onChat))
        .arg(ids.join(','));
}

inline QString chooseText(const ChooseAllocatedGroupInfo& c)
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6").arg(c.userId, c.name, c.avatar).arg(c.leaveGroupSeq).arg(c.allocatedGroupSeq).arg(c.allocatedGroupSeatIndex);
}

inline QString cancelText(const CancelAllocatedGroupInfo& c)
{
    return QStringLiteral("%1/%2").arg(c.userId).arg(c.cancelAllocatedGroupSeq);
}

inline QString joinText(const JoinAllocatedGroupInfo& j)
{
    return QStringLiteral("%1/%2/%3/%4/%5").arg(j.groupAliasName, j.confirmAllocatedGroupAheadUserId).arg(j.allocatedGroupSeatIndex).arg(j.userInfo.userId, j.userInfo.name);
}

// payload must be a heap QList of exactly T, since the cast is unchecked. Plain delete releases
// the list and its items but nothing behind raw pointers, so groups with their students do not
// belong here. An empty list gives "[]".
template <typename T, typename F>
QString listText(void* payload, F text)
{
    auto* list = static_cast<QList<T>*>(payload);
    QStringList out;
    for (const T& item : *list)
        out << text(item);
    delete list;
    return QStringLiteral("[") + out.join(';') + QStringLiteral("]");
}

inline QString takePayload(int code, void* payload)
{
    // Results that carry only a status and a text have a null payload, printed as "-".
    if (!payload)
        return QStringLiteral("-");
    switch (code) {
    case SE_SELECTOR_STATE:
    case SE_SELECTOR_BEGIN_ACK:
    case SE_SELECTOR_BEGIN_EVENT:
    case SE_SELECTOR_STUDENT_ACK:
    case SE_SELECTOR_STUDENT_EVENT: {
        auto* s = static_cast<RandomSelectionInfo*>(payload);
        // An empty user id leaves two spaces in a row, as in "sel 0  []".
        const QString out = QStringLiteral("sel %1 %2 [%3]").arg(int(s->selectorOpen)).arg(s->userInfo.userId, QStringList(s->allUserNames).join(','));
        delete s;
        return out;
    }
    case SE_CURRENT_COMPETITIVE_ANSWER:
    case SE_COMPETITIVE_ANSWER_BEGIN_ACK:
    case SE_COMPETITIVE_ANSWER_BEGIN_EVENT:
    case SE_COMPETITIVE_ANSWER_CLOSED_ACK:
    case SE_COMPETITIVE_ANSWER_TRY_COMPETE_ACK:
    case SE_COMPETITIVE_ANSWER_COMPLETED_EVENT: {
        auto* c = static_cast<CompetitiveAnswerInfo*>(payload);
        // Fields are told apart by position only: status open, version v1 and 30 remaining give
        // "cmp open//v1//0/30/0/0".
        const QString out = QStringLiteral("cmp %1/%2/%3/%4/%5/%6/%7/%8")
                                .arg(c->status, c->userId, c->version, c->name)
                                .arg(int(c->competeSuccess))
                                .arg(c->remainTime)
                                .arg(c->totalTime)
                                .arg(c->readyTime);
        delete c;
        return out;
    }
    case SE_GROUP_ALLOCATE_STATUS_ACK: {
        auto* s = static_cast<GroupAllocateStatusInfo*>(payload);
        QStringList groups;
        for (const StudentGroup& g : s->allocatedStudentGroups)
            groups << groupText(g);
        const QString out = QStringLiteral("status %1%2 %3 %4 %5 [%6] sel=%7")
                                .arg(int(s->showGroupPanel))
                                .arg(int(s->openManualChooseGroup))
                                .arg(s->groupStudentCapacity)
                                .arg(s->standardStartTime)
                                .arg(s->time)
                                .arg(groups.join(';'), groupText(s->selectedStudentGroup));
        // Groups refer to their students by pointer, so the release goes through the traits. The
        // text has to be complete by then, as groupText reads those students.
        SocketPayloadTraits<GroupAllocateStatusInfo>::destroy(s);
        return out;
    }
    case SE_ADD_ALLOCATED_GROUP_EVENT: {
        auto* g = static_cast<StudentGroup*>(payload);
        const QString out = QStringLiteral("group ") + groupText(*g);
        SocketPayloadTraits<StudentGroup>::destroy(g);
        return out;
    }
    case SE_CHOOSE_ALLOCATED_GROUP_ACK:
    case SE_CHOOSE_ALLOCATED_GROUP_EVENT: {
        auto* c = static_cast<ChooseAllocatedGroupInfo*>(payload);
        const QString out = QStringLiteral("choose ") + chooseText(*c);
        delete c;
        return out;
    }
    case SE_CHOOSE_ALLOCATED_GROUP_CHUNK_EVENT:
        return QStringLiteral("chooses ") + listText<ChooseAllocatedGroupInfo>(payload, chooseText);
    case SE_CANCEL_ALLOCATED_GROUP_EVENT: {
        auto* c = static_cast<CancelAllocatedGroupInfo*>(payload);
        const QString out = QStringLiteral("cancel ") + cancelText(*c);
        delete c;
        return out;
    }
    case SE_CANCEL_ALLOCATED_GROUP_CHUNK_EVENT:
        return QStringLiteral("cancels ") + listText<CancelAllocatedGroupInfo>(payload, cancelText);
    case SE_JOIN_USER_GROUP_EVENT: {
        auto* j = static_cast<JoinAllocatedGroupInfo*>(payload);
        const QString out = QStringLiteral("join ") + joinText(*j);
        delete j;
        return out;
    }
    case SE_JOIN_USER_GROUP_CHUNK_EVENT:
        return QStringLiteral("joins ") + listText<JoinAllocatedGroupInfo>(payload, joinText);
    default:
        return reqtest::takePayload(code, payload);
    }
}

// "code:status:text:payload" of every result, joined by " | "; frees the payloads.
inline QString describe(const QList<reqtest::Result>& results)
{
    QStringList parts;
    // takePayload runs while the entry is put together, so r.payload must not be used again after
    // this.
    for (const reqtest::Result& r : results)
        parts << QStringLiteral("%1:%2:%3:%4").arg(r.code).arg(r.status).arg(r.text, takePayload(r.code, r.payload));
    return parts.join(QStringLiteral(" | "));
}

} // namespace chantest
