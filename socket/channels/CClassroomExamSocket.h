#pragma once
// The classroom exam: the teacher's exam papers, issuing a paper, the exam records and the
// committed students, the exam's life-cycle events (most handed to the courseware page), and the
// correcting of fill-in questions. Inside a self-study room the exam runs as the self-study exam
// and the paper list and paper issue use their self-study names.
//
// Threads: requests run on the caller's thread (the GUI thread through the facade); handlers run
// on the network thread. The channel keeps no state; the exam mode is read from the core's
// atomic flag by each request and each acknowledgement for itself.
#include "ChannelAckDeadlines.h"
#include "ChannelFrame.h"
#include "ClassroomExamRecords.h"
#include "sio_socket.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSocketControlImpl;

class CClassroomExamSocket
{
public:
    explicit CClassroomExamSocket(CSocketControlImpl* impl);
    virtual ~CClassroomExamSocket();

    void bind_event(std::shared_ptr<sio::socket> socket);
    // The server events of this channel and their handlers, in binding order.
    static const std::vector<channelframe::Binding<CClassroomExamSocket>>& eventBindings();

    // The event name of a request in the current mode: the self-study name inside a self-study
    // exam for the paper list and the paper issue, the door exam name otherwise.
    static const char* examListEvent();
    static const char* issueExamEvent();

    // Exam requests: codes 142, 143, 144 and 152; refused arguments give code 1 with status 0.
    void getExamSettingInfo();
    void getExamRecordInfo();
    void lssueExamPaper(int examTemplateId, const QString& examTypeId, int durationTime);
    void getExamCommittedList(int examId);

    // Fill-in correcting: codes 1 (overview request refused by the server), 149, 150 and 151.
    // Empty arguments send nothing and report nothing. The two requests carried by
    // "whiteboard_data" keep their place among the courseware page's whiteboard messages.
    void getBlankAnswerInfo(const QString& questionId);
    void getBlankAnswerCorrectInfo(const QString& questionId, const QString& userId, int pageSize, int pageNo);
    void getUserCorrectInfo(const QString& questionId, const QString& userId);
    void correctAnswer(const QString& questionId, const QString& sid, QList<QString> correctionResult);

    // The yql message "whiteboard_data" carries: [0, 0, -1, "yqlMessage", [operation, object]].
    static sio::message::ptr yqlMessage(const char* operation, const sio::message::ptr& object);

    // Acknowledgements (network thread).
    void on_get_exam_setting_info_ack(const sio::message::list& ack);
    void on_get_exam_record_info_ack(const sio::message::list& ack);
    void on_lssue_exam_paper_ack(const sio::message::list& ack);
    void on_get_exam_committed_list_ack(const sio::message::list& ack);
    void on_get_blank_answer_info_ack(const sio::message::list& ack);
    void on_yql_fbquestion_answer_detail_ack(const sio::message::list& ack);
    void on_yql_fbquestion_user_answer_ack(const sio::message::list& ack);
    void on_yql_fbquestion_teacher_correction_ack(const sio::message::list& ack);

    // Server events (network thread).
    void on_doorexam_common_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_door_exam_ready_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_door_exam_rank_show_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_door_exam_rank_close_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_doorexam_status_change_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_doorexam_status_change_chunk_event(const std::string& name, const sio::message::ptr& data, bool needAck,
                                               sio::message::list& ack);
    void on_doorexam_entered_stu_count_event(const std::string& name, const sio::message::ptr& data, bool needAck,
                                             sio::message::list& ack);
    void on_yql_fbquestion_answer_basic_event(const std::string& name, const sio::message::ptr& data, bool needAck,
                                              sio::message::list& ack);
    void on_yql_fbquestion_answer_basic_update_event(const std::string& name, const sio::message::ptr& data, bool needAck,
                                                     sio::message::list& ack);

    // Parsers: each reads its keys if present and only adds to the record; a null record or a
    // message of the wrong kind adds nothing.
    static void parseExamSettingInfo(const sio::message::ptr& data, ExamSettingInfo* info);
    static void parseExamContent(const sio::message::ptr& value, ExamSettingInfo* info);
    static void parseExamTypes(const sio::message::ptr& value, ExamSettingInfo* info);
    static void parseExamRecordInfo(const sio::message::ptr& value, ExamRecordInfo* info);
    static void parseLssueExamInfo(const sio::message::ptr& data, LssueExamInfo* info);
    static void parseBlankAnswerInfo(const sio::message::ptr& data, BlankAnswerInfo* info);
    static void parseBlankAnswerCorrectInfo(const sio::message::ptr& data, ExamCorrectInfo* info);
    static void parseStuAnswerCorrectInfo(const sio::message::ptr& value, ExamCorrectInfo* info);
    static void parseUserAnswerInfo(const sio::message::ptr& data, UserAnswerInfo* info);

private:
    // Sends while the back pointer exists; no answer in time, or no room client, runs @p failure.
    void emitSocket(const char* event, const sio::message::list& args, std::function<void(const sio::message::list&)> ack,
                    channelframe::FailureReport failure);
    // "whiteboard_data" in the order of the courseware page's own whiteboard messages; its
    // deadline starts when the forward emitter sends it.
    void emitWhiteboardData(const sio::message::ptr& yql, std::function<void(const sio::message::list&)> ack,
                            channelframe::FailureReport failure);
    // Codes 147 and 148: a payload for an object message, status 0 only with a question id.
    static void answerOverviewEvent(const sio::message::ptr& data, int code);

    CSocketControlImpl* m_impl; // not owned; set once
};
