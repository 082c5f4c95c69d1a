/*
 * Sorts result codes into compile-time tags through one switch, and answers each question about a
 * code by visiting that switch. forCode() turns a runtime number into a tag type, and the visitors
 * in detail turn the tag into a type_info, an owner or a yes or no. The type that recordType()
 * reports is therefore the type adopt() frees with. Nothing is stored here, so the functions need
 * no order among themselves; ownership moves only into the SocketPayload that adopt() returns.
 */
#pragma once
// Which record the payload of each result code points at: the one place that knows it. The
// receiver of sigSignalResponse takes the untyped pointer over at once with adopt(), so the record
// is freed with its own type on every path, and borrows it typed with SocketPayload::as<T>().
// The facade checks every payload it sends against this table.
#include "AnswerQuestionRecords.h"
#include "CDrillRoomSocket.h"
#include "CSelfStudyRoomSocket.h"
#include "CTeamClassSocket.h"
#include "ClassroomExamRecords.h"
#include "FeatureRecords.h"
#include "RedPacketsRecords.h"
#include "RoomRequestRecords.h"
#include "SignalEventType.h"
#include "SocketEventRecords.h"
#include "SocketPayload.h"
#include "SocketRecords.h"
#include "VideoPKRecords.h"
#include "YqCoreRecords.h"
#include "YqSocketRecords.h"
#include "YqUserInfo.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <typeinfo>

namespace socketpayload {

// What forCode() hands its visitor.
template <typename T>
struct Record {
    using type = T;
};
// A code whose payload stays the facade's: it comes on sigRedPacketsResponse, never to a taker.
template <typename T>
struct FacadeRecord {
    using type = T;
};
// A code that never carries a payload.
struct NoRecord {};
// A number that is no code of SignalEventType.
struct UnknownCode {};

// Calls visit with the tag of the code's record and returns what it returns.
template <typename Visit>
decltype(auto) forCode(int code, Visit&& visit)
{
    // Each branch returns through visit, and decltype(auto) allows one return type for the whole
    // function, so a visitor must give the same type for every tag. A code can stand in one group
    // only, since a repeated case label does not compile. The switch works on a plain int, so a
    // code left out is no compile error: it falls to default, isCode() turns false for it and
    // adopt() gives an empty owner for its payload.
    switch (code) {
    // Connection, lesson flow and refusals.
    case SE_GENERIC_ERROR: case SE_SOCKET_OPEN: case SE_CONNECTION_OPEN: case SE_CONNECTION_CLOSED:
    case SE_CONNECTION_FAILED: case SE_RECONNECTING: case SE_SOCKET_ERROR: case SE_TOKEN_ERROR_EVENT:
    case SE_LESSON_COMPLETED_EVENT: case SE_LESSON_UNOPENED_EVENT: case SE_CONNECT_ERROR_EVENT:
    case SE_CLOSE_ROOM_ACK: case SE_CLOSE_ROOM_EVENT: case SE_RTC_ROOM_PARAM_ACK: case SE_INIT_CONNECT_ACK:
    case SE_USER_KICKED_EVENT: case SE_UPDATE_STU_COUNT_EVENT: case SE_OBTAIN_MASTERY_ACK:
    case SE_START_LESSON_ACK: case SE_START_LESSON_EVENT: case SE_END_LESSON_ACK: case SE_END_LESSON_EVENT:
    case SE_AGREE_SWITCH_TO_TUTOR_ACK: case SE_SWITCH_TO_TEACHER_EVENT: case SE_SWITCH_TO_TUTOR_EVENT:
    case SE_PROPOSE_SWITCH_TO_TUTOR_EVENT: case SE_AGREE_SWITCH_TO_TUTOR_EVENT: case SE_NEAR_FINISH_EVENT:
    case SE_AUTHORITY_REVOKED_EVENT: case SE_SINGLE_INIT_CONNECT_ACK:
        // The tag is an empty object that only selects the visitor's overload; no payload is
        // touched.
        return visit(NoRecord{});
    // Roster.
    case SE_CURRENT_USER_CONNECT_ACK: case SE_REFRESH_USER_CONNECT_ACK: case SE_ADD_REALM_GROUP_EVENT:
    case SE_IMITATION_USER_CONNECT_PAGE_ACK:
        // StudentPage has its own SocketPayloadTraits, so a page that nobody releases also takes
        // the user records in its groups with it. A pointer to such a user must not be used after
        // the owner is gone.
        return visit(Record<StudentPage>{});
    case SE_USER_CONNECT_EVENT: case SE_USER_DISCONNECT_EVENT: case SE_EDIT_USER_INFO_EVENT:
    case SE_REFRESH_USER_INFO_EVENT: case SE_SWITCH_LIVE_LECTURER_EVENT:
        return visit(Record<YqUserInfo>{});
    case SE_UPDATE_COIN_EVENT: case SE_USER_CONNECT_CHUNK_EVENT: case SE_USER_DISCONNECT_CHUNK_EVENT:
    case SE_REFRESH_USER_INFO_CHUNK_EVENT: case SE_WALL_USERS_ACK: case SE_UPDATE_PRAISE_COUNT_EVENT:
        // The users are held by value, so deleting the list frees them too. The record is the list
        // and not its element: as<YqUserInfo>() gives null here even when the list holds one user.
        return visit(Record<QList<YqUserInfo>>{});
    case SE_SWITCH_USER_GROUP_VIEW_ACK:
        // This list holds pointers, so deleting it alone would leak the lecturers. Its traits run
        // qDeleteAll first: three entries mean three deletes, then the list itself. A receiver
        // that releases the record takes on both steps.
        return visit(Record<QList<LecturerInfo*>>{});
    case SE_SWITCH_TO_TUTOR_ACK:
        return visit(Record<TutorSwitchInfos>{});
    case SE_LECTURER_STATUS_ACK:
        return visit(Record<LecturerStatusInfo>{});
    // Seats, hands, devices, voice and media control.
    case SE_ON_TABLE_ACK: case SE_ON_TABLE_EVENT: case SE_OFF_TABLE_ACK: case SE_OFF_TABLE_EVENT:
    case SE_ON_WALL_ACK: case SE_ON_WALL_EVENT: case SE_OFF_WALL_ACK: case SE_OFF_WALL_EVENT:
    case SE_MOVE_POSITION_ACK: case SE_MOVE_POSITION_EVENT:
        // SeatChangeInfo is an alias of TableWallInfo, so as<SeatChangeInfo>() succeeds for these
        // codes. Made a struct of its own, it would have another typeid and the same call would
        // give null.
        return visit(Record<TableWallInfo>{});
    case SE_MEDIA_CONTROL:
        return visit(Record<MediaControlInfo>{});
    case SE_HANDS_UP_ACK: case SE_HANDS_DOWN_ACK: case SE_PUSH_ADDR_ACK: case SE_CHAT_MESSAGE_FAILED:
    case SE_SEND_EMOTION_FAILED: case SE_PRAISE_ACK: case SE_CLOSE_RT_VOICE_ACK:
        return visit(NoRecord{});
    case SE_HANDS_UP_EVENT: case SE_HANDS_DOWN_EVENT:
        return visit(Record<HandsCountInfo>{});
    case SE_HANDS_UP_LIST_ACK:
        return visit(Record<HandsUpListInfo>{});
    case SE_DEVICE_STATE_EVENT:
        return visit(Record<DeviceState>{});
    case SE_PRAISE_EVENT:
        return visit(Record<PraiseInfo>{});
    case SE_OPEN_RT_VOICE_ACK:
        return visit(Record<OpenRTVoiceInfo>{});
    // The events list users while the opening acknowledgement above holds an OpenRTVoiceInfo, so
    // one typed read cannot serve both.
    case SE_OPEN_RT_VOICE_EVENT: case SE_CLOSE_RT_VOICE_EVENT:
        return visit(Record<QList<YqSimpleUserInfo>>{});
    // Answer machine.
    case SE_CURRENT_QUESTION:
        return visit(Record<CurrentQuestionInfo>{});
    case SE_START_QUESTION_EVENT: case SE_PUBLISH_QUESTION_ANSWER_EVENT:
        return visit(Record<QuestionInfo>{});
    case SE_SUBMIT_QUESTION_ACK:
        return visit(Record<QList<AnswerProofResult>>{});
    case SE_SUBMIT_QUESTION_EVENT: case SE_QUESTION_STAT_ACK:
        return visit(Record<QuestionStatistics>{});
    // The chunk has a record type of its own; as<QuestionStatistics>() gives null for it.
    case SE_SUBMIT_QUESTION_CHUNK_EVENT:
        return visit(Record<QuestionStatisticsList>{});
    case SE_QUESTION_RESULT_PAGE_ACK:
        return visit(Record<QuestionResultPage>{});
    case SE_END_QUESTION_EVENT: case SE_HIDE_QUESTION_ANSWER_EVENT:
        // The payload is the address of an int on the heap, not a number packed into the pointer.
        // The owner deletes it as an int, so it must come from new, and a reader dereferences
        // as<int>() after checking it for null.
        return visit(Record<int>{});
    case SE_END_QUESTION_ACK: case SE_SAVE_QUESTION_ACK: case SE_CLEAR_QUESTION_EVENT: case SE_QUESTION_PROMPT_EVENT:
        return visit(NoRecord{});
    // Red packets: the list and page results stay the facade's.
    case SE_WHOLE_INTERACT_TARGET_USER_ACK:
        // The type named in a FacadeRecord is for the reader and for visitors that want it; the
        // ones in detail ignore it and treat the code as carrying nothing to the receiver.
        return visit(FacadeRecord<QList<RedPacketsSubject>>{});
    case SE_RED_PACKET_LIST_ACK:
        return visit(FacadeRecord<QList<RedPacketsInfo>>{});
    case SE_RED_PACKET_RESULT_PAGE_ACK:
        return visit(FacadeRecord<RedPacketResultsPage>{});
    case SE_AWARD_RED_PACKET_ACK: case SE_AWARD_SPECIFIC_RED_PACKET_ACK:
        return visit(FacadeRecord<RedPacketsInfo>{});
    case SE_RED_PACKET_STATE_ACK: case SE_SPECIFIC_RED_PACKET_STATE_ACK: case SE_INTERACT_TARGET_USER_ACK:
        // void is possible because FacadeRecord only names its type. Record<void> would not
        // compile with Adopt, which needs a unique_ptr that can delete a T.
        return visit(FacadeRecord<void>{});
    case SE_GIVE_RED_PACKET_EVENT:
        // Unlike the red packet results above, this record does go to the receiver of
        // sigSignalResponse, which has to adopt it.
        return visit(Record<RedPacketOffer>{});
    case SE_GRAB_RED_PACKET_ACK:
        return visit(NoRecord{});
    // Sign-in, media, timer, selection, competitive answer.
    case SE_CURRENT_SIGN_ON:
        return visit(NoRecord{});
    case SE_SIGN_ON_ACK:
        return visit(Record<QVariantList>{});
    case SE_OPEN_MEDIA_EVENT: case SE_REFRESH_MEDIA_PROGRESS_EVENT: case SE_PAUSE_MEDIA_EVENT:
    case SE_RESUME_MEDIA_EVENT: case SE_ADJUST_MEDIA_POSITION_EVENT: case SE_CLOSE_MEDIA_EVENT:
        return visit(Record<MediaInfo>{});
    case SE_TIMER_STATE:
        return visit(Record<TimerInfo>{});
    // These codes bring no TimerInfo; the record comes with SE_TIMER_STATE.
    case SE_TIMER_BEGIN_EVENT: case SE_TIMER_PAUSE_EVENT: case SE_TIMER_CONTINUE_EVENT: case SE_TIMER_COMPLETE_EVENT:
    case SE_TIMER_CLOSE_EVENT: case SE_TIMER_PAUSE_ACK: case SE_TIMER_CONTINUE_ACK:
        return visit(NoRecord{});
    case SE_SELECTOR_STATE: case SE_SELECTOR_BEGIN_ACK: case SE_SELECTOR_BEGIN_EVENT: case SE_SELECTOR_STUDENT_ACK:
    case SE_SELECTOR_STUDENT_EVENT:
        return visit(Record<RandomSelectionInfo>{});
    case SE_SELECTOR_CLOSE_ACK: case SE_SELECTOR_CLOSE_EVENT:
        return visit(NoRecord{});
    case SE_REPUTATIONS: case SE_SPU_LIST: case SE_OFF_CHAT_TUTOR_IDS: case SE_DRILL_ROOM_STATE_ACK:
    case SE_DETACH_DRILL_ROOM_USER_ACK:
        // The type check tells records apart, not meanings: SE_SPU_LIST and
        // SE_DRILL_ROOM_STATE_ACK both pass as<QStringList>(), so a receiver must go by the code
        // as well.
        return visit(Record<QStringList>{});
    case SE_CURRENT_COMPETITIVE_ANSWER: case SE_COMPETITIVE_ANSWER_BEGIN_ACK: case SE_COMPETITIVE_ANSWER_BEGIN_EVENT:
    case SE_COMPETITIVE_ANSWER_CLOSED_ACK: case SE_COMPETITIVE_ANSWER_TRY_COMPETE_ACK:
    case SE_COMPETITIVE_ANSWER_COMPLETED_EVENT:
        return visit(Record<CompetitiveAnswerInfo>{});
    // SE_COMPETITIVE_ANSWER_CLOSED_ACK carries a record but the matching event does not, so a
    // handler serving both must expect null from as().
    case SE_COMPETITIVE_ANSWER_CLOSED_EVENT: case SE_EXAM_RESULT_TRUE_EVENT: case SE_EXAM_RESULT_FALSE_EVENT:
    case SE_STUDENT_YQL_QUESTION_DONE: case SE_RESUME_LIVE_RECORD_ACK: case SE_SUSPEND_LIVE_RECORD_ACK:
    case SE_IMITATION_LIVE_META_ACK: case SE_IMITATION_REFRESH_RTC_INFO_EVENT:
    case SE_IMITATION_REFRESH_LIVE_PROGRESS_EVENT:
        return visit(NoRecord{});
    // Classroom exam and fill-in correcting.
    case SE_EXAM_SETTING_INFO_ACK:
        return visit(Record<ExamSettingInfo>{});
    case SE_EXAM_RECORD_INFO_ACK:
        return visit(Record<ExamRecordInfo>{});
    case SE_ISSUE_EXAM_PAPER_ACK:
        return visit(Record<LssueExamInfo>{});
    case SE_EXAM_READY_EVENT: case SE_EXAM_RANK_SHOW_EVENT: case SE_FB_TEACHER_CORRECTION_ACK:
    case SE_EXAM_RANK_CLOSE_EVENT:
        return visit(NoRecord{});
    case SE_FB_ANSWER_BASIC_EVENT: case SE_FB_ANSWER_BASIC_UPDATE_EVENT:
        return visit(Record<BlankAnswerInfo>{});
    case SE_FB_ANSWER_DETAIL_ACK:
        return visit(Record<ExamCorrectInfo>{});
    case SE_FB_USER_ANSWER_ACK:
        return visit(Record<UserAnswerInfo>{});
    case SE_EXAM_COMMITTED_LIST_ACK: case SE_EXAM_STATUS_CHANGE_EVENT: case SE_EXAM_STATUS_CHANGE_CHUNK_EVENT:
        return visit(Record<ExamCommitInfo>{});
    // Goods, ranks, update, blackboard, chat bans.
    case SE_SPU_WINDOW_SWITCH: case SE_SPU_WINDOW_OPEN: case SE_VERSION_OBSOLETE_EVENT:
    case SE_OPEN_FLEXIBLE_BLACKBOARD_ACK: case SE_CURRENT_FLEXIBLE_BLACKBOARD: case SE_AUTO_FORBID_CHAT_EVENT:
    case SE_AUTO_CANCEL_FORBID_CHAT_EVENT:
        return visit(NoRecord{});
    case SE_RANK_SHOW_ACK:
        // Types are compared exactly. RankInfo derives from RankUserInfo, yet as<RankUserInfo>()
        // gives null here; borrow the RankInfo and reach the base part through it.
        return visit(Record<RankInfo>{});
    case SE_OPEN_FLEXIBLE_BLACKBOARD_EVENT: case SE_CLOSE_FLEXIBLE_BLACKBOARD_EVENT:
    case SE_SWITCH_FLEXIBLE_BLACKBOARD_PAGE_EVENT:
        return visit(Record<FlexibleBlackboardPage>{});
    case SE_OFF_CHAT_LIST_ACK:
        return visit(Record<QList<StudentProhibitChatInfo>>{});
    case SE_OFF_CHAT_ACK: case SE_OFF_CHAT_EVENT: case SE_ON_CHAT_ACK: case SE_ON_CHAT_EVENT:
        return visit(Record<ProhibitChatInfo>{});
    // Imitation live.
    case SE_IMITATION_LIVE_MEDIA_PROGRESS_ACK: case SE_IMITATION_REFRESH_LIVE_MEDIA_PROGRESS_EVENT:
        return visit(Record<QList<LiveMediaInfo>>{});
    case SE_IMITATION_SWITCH_LIVE_MEDIA_EVENT:
        return visit(Record<LiveMediaInfo>{});
    // Drill room.
    case SE_OPEN_DRILL_ROOM_ACK: case SE_OPEN_DRILL_ROOM_EVENT: case SE_AGREE_JOIN_DRILL_ROOM_ACK:
    case SE_JOIN_DRILL_ROOM_USER_EVENT: case SE_DRILL_ROOM_SEAT_INFO_ACK:
        return visit(Record<QList<DrillRoomSeatInfo>>{});
    case SE_APPLY_JOIN_DRILL_ROOM_ACK: case SE_CLOSE_DRILL_ROOM_ACK: case SE_CLOSE_DRILL_ROOM_EVENT:
    case SE_NO_CURRENT_DRILL_ROOM:
        return visit(NoRecord{});
    case SE_APPLY_JOIN_DRILL_ROOM_EVENT:
        return visit(Record<StudentNameItemInfo>{});
    // SE_DETACH_DRILL_ROOM_USER_ACK carries a QStringList instead, so the acknowledgement and the
    // event of a detach need different reads.
    case SE_DETACH_DRILL_ROOM_USER_EVENT: case SE_DRILL_ROOM_APPLY_USER_INFO_ACK:
        return visit(Record<QList<StudentNameItemInfo>>{});
    case SE_CURRENT_DRILL_ROOM:
        return visit(Record<CurrentDrillRoomInfo>{});
    // Self-study room.
    case SE_CURRENT_STUDY_ROOM:
        return visit(Record<CurrentStudyRoomInfo>{});
    case SE_NO_CURRENT_STUDY_ROOM: case SE_MICRO_LESSON_VIEW_ACC_ACK: case SE_STUDY_ROOM_BASIC_INFO_ACK:
        return visit(NoRecord{});
    case SE_START_STUDY_ROOM_ACK: case SE_STUDY_ROOM_START_EVENT: case SE_REOPEN_STUDY_ROOM_ACK:
        return visit(Record<StartStudyRoomAck>{});
    case SE_MICRO_LESSON_READY_ACK:
        return visit(Record<int>{});
    case SE_STUDY_ROOM_STATUS_LIST_ACK: case SE_STUDY_ROOM_STATUS_CHANGE_EVENT:
    case SE_STUDY_ROOM_STATUS_CHANGE_CHUNK_EVENT:
        return visit(Record<QList<StudyRoomModuleStatusInfo>>{});
    case SE_MICRO_LESSON_BASIC_INFO_ACK:
        return visit(Record<QList<StartStudyMicroUserVideo>>{});
    // Virtual commodities and question ranks.
    case SE_VIRTUAL_COMMODITY_LIST_ACK: case SE_REFRESH_VIRTUAL_COMMODITY_EVENT:
        return visit(Record<QList<VirtualCommodityInfo>>{});
    case SE_TOOL_QUESTION_RANK_EVENT: case SE_YQL_QUESTION_RANK_EVENT:
        return visit(Record<AnswerRankInfo>{});
    // Video PK.
    case SE_CURRENT_PK: case SE_NO_CURRENT_PK:
        return visit(NoRecord{});
    case SE_PK_READY_ACK: case SE_PK_READY_EVENT: case SE_PK_BASIC_INFO_ACK: case SE_PK_START_ACK:
    case SE_PK_START_EVENT: case SE_PK_END_ACK: case SE_PK_END_EVENT: case SE_PK_RESULT_INFO_ACK:
        return visit(Record<PKBasicInfo>{});
    case SE_PK_ADD_USER_ACK: case SE_PK_ADD_USER_EVENT: case SE_PK_REMOVE_USER_ACK: case SE_PK_REMOVE_USER_EVENT:
    case SE_PK_USERS_INFO_ACK: case SE_PK_REFRESH_USERS_INFO_ACK:
        return visit(Record<PKUsersInfo>{});
    case SE_PK_RESULT_PAGE_CLOSE_ACK: case SE_PK_RESULT_PAGE_CLOSE_EVENT:
        // as<bool>() returns a pointer, so testing it tells only whether a record came; the value
        // itself needs a dereference.
        return visit(Record<bool>{});
    case SE_PK_REFRESH_USER_COIN_EVENT: case SE_PK_REFRESH_USER_COIN_CHUNK_EVENT:
        // The single event and its chunk share one map type, while a chunk of the group codes
        // below is a list of the single record. Look the type up here; the code's name does not
        // give it.
        return visit(Record<QMap<QString, int>>{});
    // Team allocation and the after-class ranking.
    case SE_GROUP_ALLOCATE_STATUS_ACK:
        return visit(Record<GroupAllocateStatusInfo>{});
    case SE_ADD_ALLOCATED_GROUP_EVENT:
        return visit(Record<StudentGroup>{});
    case SE_CHOOSE_ALLOCATED_GROUP_ACK: case SE_CHOOSE_ALLOCATED_GROUP_EVENT:
        return visit(Record<ChooseAllocatedGroupInfo>{});
    case SE_CHOOSE_ALLOCATED_GROUP_CHUNK_EVENT:
        return visit(Record<QList<ChooseAllocatedGroupInfo>>{});
    case SE_CANCEL_ALLOCATED_GROUP_EVENT:
        return visit(Record<CancelAllocatedGroupInfo>{});
    case SE_CANCEL_ALLOCATED_GROUP_CHUNK_EVENT:
        return visit(Record<QList<CancelAllocatedGroupInfo>>{});
    case SE_JOIN_USER_GROUP_EVENT:
        return visit(Record<JoinAllocatedGroupInfo>{});
    case SE_JOIN_USER_GROUP_CHUNK_EVENT:
        return visit(Record<QList<JoinAllocatedGroupInfo>>{});
    case SE_CONFIRM_ALLOCATED_GROUP_ACK: case SE_UPDATE_GROUP_CONFIG_EVENT: case SE_CLOSE_MANUAL_CHOOSE_GROUP_EVENT:
        return visit(NoRecord{});
    case SE_PKGROUP_RANK_ACK:
        // rankData owns its two lists through plain pointers, and its traits delete both before
        // the record; a list left null is harmless there. After release() or releaseAs() the
        // receiver has to do the same.
        return visit(Record<rankData>{});
    default:
        // Reached by numbers outside the enumeration and by any code without a case above.
        return visit(UnknownCode{});
    }
}

namespace detail {
// The template overloads deduce T from the tag. A type_info lives until the program ends, so the
// pointer may be kept, but compare the objects and not the addresses, as SocketPayload::as() does:
// one type can have several type_info objects across shared libraries.
struct TypeOf {
    template <typename T>
    const std::type_info* operator()(Record<T>) const { return &typeid(T); }
    template <typename T>
    const std::type_info* operator()(FacadeRecord<T>) const { return nullptr; }
    const std::type_info* operator()(NoRecord) const { return nullptr; }
    const std::type_info* operator()(UnknownCode) const { return nullptr; }
};

// The unique_ptr lasts only for the constructor call: SocketPayload takes the pointer out of it
// and keeps it with a deleter that goes through SocketPayloadTraits<T>. The static_cast checks
// nothing, so a table entry that differs from what the sender allocated would free the record as
// the wrong type, which is undefined behaviour.
struct Adopt {
    // Not null, since adopt() has already returned for a null pointer.
    void* payload;
    template <typename T>
    SocketPayload operator()(Record<T>) const { return SocketPayload(std::unique_ptr<T>(static_cast<T*>(payload))); }
    template <typename T>
    SocketPayload operator()(FacadeRecord<T>) const { return SocketPayload(); }
    SocketPayload operator()(NoRecord) const { return SocketPayload(); }
    SocketPayload operator()(UnknownCode) const { return SocketPayload(); }
};

struct Known {
    template <typename Tag>
    bool operator()(Tag) const { return true; }
    // Both overloads match UnknownCode equally well, and a plain function then wins over a
    // template, so only this tag answers false.
    bool operator()(UnknownCode) const { return false; }
};
} // namespace detail

// True for every number that is a code of SignalEventType.
inline bool isCode(int code)
{
    // True does not promise a record: SE_SOCKET_OPEN is a code, yet recordType() gives null for
    // it.
    return forCode(code, detail::Known{});
}

// The record a payload of this code given to the receiver of sigSignalResponse points at; null
// for codes that carry none there (no record, a facade-owned one, or no code at all).
inline const std::type_info* recordType(int code)
{
    return forCode(code, detail::TypeOf{});
}

/*!
 * Takes over a payload as sigSignalResponse delivered it. The owner frees the record with its
 * code's type on every path unless it is released. A code that carries no record there gives an
 * empty owner; a pointer that came with such a code cannot be freed by type and is left alone
 * (the facade never sends one).
 */
inline SocketPayload adopt(int code, void* payload)
{
    // The owner is empty here even for a code that has a record, so a receiver checks as<T>()
    // before reading.
    if (!payload)
        return SocketPayload();
    // For SE_PK_START_ACK the visitor runs with T as PKBasicInfo: the owner reports that type, and
    // as<PKUsersInfo>() gives null. Adopt a pointer once only, since two owners would free it
    // twice.
    return forCode(code, detail::Adopt{payload});
}

} // namespace socketpayload
