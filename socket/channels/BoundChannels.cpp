#include "BoundChannels.h"

#include "CCompetitiveAnswerSocket.h"
#include "CDrillRoomSocket.h"
#include "CRandomSelectionSocket.h"
#include "CSelfStudyRoomSocket.h"
#include "CSocketControlImpl.h"
#include "CTeamClassSocket.h"
#include "SignalEventType.h"

namespace channelframe {

const std::vector<BoundChannel>& boundChannels()
{
    static const std::vector<BoundChannel> channels = {
        describeChannel("random selection", &CSocketControlImpl::randomSelectionSocket,
                        {{"selector_begin", {SE_SELECTOR_BEGIN_EVENT}},
                         {"selector_student", {SE_SELECTOR_STUDENT_EVENT}},
                         {"selector_close", {SE_SELECTOR_CLOSE_EVENT}}}),
        describeChannel("competitive answer", &CSocketControlImpl::competitiveAnswerSocket,
                        {{"competitive_answer_begin", {SE_COMPETITIVE_ANSWER_BEGIN_EVENT}},
                         {"competitive_answer_closed", {SE_COMPETITIVE_ANSWER_CLOSED_EVENT}},
                         {"competitive_answer_completed", {SE_COMPETITIVE_ANSWER_COMPLETED_EVENT}}}),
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
        // Drill room, self-study room and micro lessons.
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
    };
    return channels;
}

} // namespace channelframe
