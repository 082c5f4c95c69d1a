/*
 * Builds one table of nine feature channels, pairing the events each channel binds with the result
 * codes written out here by hand. The event names, their order and the handlers come from each
 * channel's eventBindings(), while the codes come only from the rows below, so describeChannel can
 * show where the two disagree. Nothing runs while the table is built: each event carries a call
 * that looks up the channel object on the CSocketControlImpl given to it later. The channel
 * headers are needed because describeChannel calls a static function of each channel class, which
 * takes the complete type.
 */
#include "BoundChannels.h"

#include "CAnswerQuestionSocket.h"
#include "CClassroomExamSocket.h"
#include "CCompetitiveAnswerSocket.h"
#include "CDrillRoomSocket.h"
#include "CRandomSelectionSocket.h"
#include "CRedPacketsSocket.h"
#include "CSelfStudyRoomSocket.h"
#include "CSocketControlImpl.h"
#include "CTeamClassSocket.h"
#include "CVideoPKSocket.h"
#include "SignalEventType.h"

namespace channelframe {

// Returns the same table on each call. The first call builds it as a function-local static, which
// C++ initializes once even when several threads arrive together, and later calls only hand back
// the reference. No room object is needed for this, since the getters are stored as member
// pointers and applied when an event's call runs. That call does nothing when the getter gives
// null. The getter also fixes the template's Channel type, so a row block placed beside the wrong
// getter still compiles and shows up only as undeclared events and unbound names.
const std::vector<BoundChannel>& boundChannels()
{
    // Each row is matched to a binding by exact event name. With give_red_packet bound, its row
    // gives declared = true and one code. Without the row the event would still be listed, but
    // with declared = false and no codes. With the name misspelt, the event would be undeclared
    // and the misspelt name would land in unbound. An empty list therefore differs from a missing
    // row. Two events may share a code, as the two drill_room_setup events do. Row order has no
    // effect because the codes go into a map, and a repeated name within one channel keeps its
    // first row only.
    static const std::vector<BoundChannel> channels = {
        // A red-packet award is announced as a chat message, with no result code.
        describeChannel("red packets", &CSocketControlImpl::redPacketsSocket,
                        {{"award_red_packet", {}},
                         {"give_red_packet", {SE_GIVE_RED_PACKET_EVENT}}}),
        describeChannel("random selection", &CSocketControlImpl::randomSelectionSocket,
                        {{"selector_begin", {SE_SELECTOR_BEGIN_EVENT}},
                         {"selector_student", {SE_SELECTOR_STUDENT_EVENT}},
                         {"selector_close", {SE_SELECTOR_CLOSE_EVENT}}}),
        describeChannel("competitive answer", &CSocketControlImpl::competitiveAnswerSocket,
                        {{"competitive_answer_begin", {SE_COMPETITIVE_ANSWER_BEGIN_EVENT}},
                         {"competitive_answer_closed", {SE_COMPETITIVE_ANSWER_CLOSED_EVENT}},
                         {"competitive_answer_completed", {SE_COMPETITIVE_ANSWER_COMPLETED_EVENT}}}),
        describeChannel("answer question", &CSocketControlImpl::answerQuestionSocket,
                        {{"start_question", {SE_START_QUESTION_EVENT}},
                         {"submit_question", {SE_SUBMIT_QUESTION_EVENT}},
                         {"submit_question_chunk", {SE_SUBMIT_QUESTION_CHUNK_EVENT}},
                         {"end_question", {SE_END_QUESTION_EVENT}},
                         {"publish_question_answer", {SE_PUBLISH_QUESTION_ANSWER_EVENT}},
                         {"hide_question_answer", {SE_HIDE_QUESTION_ANSWER_EVENT}},
                         {"clear_question", {SE_CLEAR_QUESTION_EVENT}},
                         {"question_prompt", {SE_QUESTION_PROMPT_EVENT}}}),
        // Most exam events only go on to the page.
        describeChannel("classroom exam", &CSocketControlImpl::classroomExamSocket,
                        {{"doorexam_start", {}},
                         {"studyexam_std_start", {}},
                         {"doorexam_ready", {SE_EXAM_READY_EVENT}},
                         {"studyexam_std_ready", {}},
                         {"doorexam_stat_completed", {}},
                         {"doorexam_completed", {}},
                         {"doorexam_rank_show", {SE_EXAM_RANK_SHOW_EVENT}},
                         {"doorexam_rank_close", {SE_EXAM_RANK_CLOSE_EVENT}},
                         {"doorexam_commit_count", {}},
                         {"doorexam_end", {}},
                         {"doorexam_reopenview", {}},
                         {"doorexam_question_detail", {}},
                         {"doorexam_update_student_answer_review", {}},
                         {"doorexam_status_change", {SE_EXAM_STATUS_CHANGE_EVENT}},
                         {"doorexam_status_change_chunk", {SE_EXAM_STATUS_CHANGE_CHUNK_EVENT}},
                         {"doorexam_entered_stu_count", {}},
                         {"yql_fbquestion_answer_basic", {SE_FB_ANSWER_BASIC_EVENT}},
                         {"yql_fbquestion_answer_basic_update", {SE_FB_ANSWER_BASIC_UPDATE_EVENT}},
                         {"yql_fbquestion_teacher_correction", {}}}),
        describeChannel("drill room", &CSocketControlImpl::drillRoomSocket,
                        {{"open_drill_room", {SE_OPEN_DRILL_ROOM_EVENT}},
                         {"apply_join_drill_room", {SE_APPLY_JOIN_DRILL_ROOM_EVENT}},
                         {"join_drill_room_user", {SE_JOIN_DRILL_ROOM_USER_EVENT}},
                         {"detach_drill_room_user", {SE_DETACH_DRILL_ROOM_USER_EVENT}},
                         {"close_drill_room", {SE_CLOSE_DRILL_ROOM_EVENT}},
                         {"drill_room_setup_video", {SE_MEDIA_CONTROL}},
                         {"drill_room_setup_mic", {SE_MEDIA_CONTROL}}}),
        describeChannel("self-study room", &CSocketControlImpl::selfStudyRoomSocket,
                        {{"studyroom_status_change", {SE_STUDY_ROOM_STATUS_CHANGE_EVENT}},
                         {"studyroom_status_change_chunk", {SE_STUDY_ROOM_STATUS_CHANGE_CHUNK_EVENT}},
                         {"studyroom_start", {SE_STUDY_ROOM_START_EVENT}},
                         {"studyroom_close", {}},
                         {"studyroom_end", {}},
                         {"studyroom_reopen", {}},
                         {"studyexam_std_rank_show", {}},
                         {"studyexam_std_rank_close", {}},
                         {"studyexam_std_question_detail", {}},
                         {"studyexam_std_update_student_answer_review", {}}}),
        describeChannel("video PK", &CSocketControlImpl::videoPKSocket,
                        {{"pk_ready", {SE_PK_READY_EVENT}},
                         {"pk_add_user", {SE_PK_ADD_USER_EVENT}},
                         {"pk_remove_user", {SE_PK_REMOVE_USER_EVENT}},
                         {"pk_start", {SE_PK_START_EVENT}},
                         {"pk_end", {SE_PK_END_EVENT}},
                         {"pk_result_page_close", {SE_PK_RESULT_PAGE_CLOSE_EVENT}},
                         {"refresh_user_coin", {SE_PK_REFRESH_USER_COIN_EVENT}},
                         {"refresh_user_coin_chunk", {SE_PK_REFRESH_USER_COIN_CHUNK_EVENT}}}),
        describeChannel("team class", &CSocketControlImpl::teamClassSocket,
                        {{"add_allocated_group", {SE_ADD_ALLOCATED_GROUP_EVENT}},
                         {"choose_allocated_group", {SE_CHOOSE_ALLOCATED_GROUP_EVENT}},
                         {"choose_allocated_group_chunk", {SE_CHOOSE_ALLOCATED_GROUP_CHUNK_EVENT}},
                         {"cancel_allocated_group", {SE_CANCEL_ALLOCATED_GROUP_EVENT}},
                         {"cancel_allocated_group_chunk", {SE_CANCEL_ALLOCATED_GROUP_CHUNK_EVENT}},
                         {"join_user_group", {SE_JOIN_USER_GROUP_EVENT}},
                         {"join_user_group_chunk", {SE_JOIN_USER_GROUP_CHUNK_EVENT}},
                         {"update_group_config", {SE_UPDATE_GROUP_CONFIG_EVENT}},
                         {"close_manual_choose_group", {SE_CLOSE_MANUAL_CHOOSE_GROUP_EVENT}}}),
    };
    // The reference stays valid until the program's statics are destroyed, so callers can keep
    // pointers to its channels and events. The table is const and is not changed after it is
    // built.
    return channels;
}

} // namespace channelframe
