#pragma once
// The self-study room: the teacher starts or reopens a room with a task of free self-study,
// micro lectures and an exam paper, and follows which student is busy with which part; a group
// of the room's and its exam's events goes unchanged to the courseware page. The micro-lesson
// side: the ready micro lectures are announced, a student's player fetches the videos of a set
// and reports its viewing progress.
#include "ChannelAckDeadlines.h"
#include "ChannelFrame.h"
#include "SignalEventType.h"
#include "sio_socket.h"

#include <QList>
#include <QString>

#include <memory>
#include <string>

class CSocketControlImpl;

// The teacher's task, built by the client: an id of 0 or less means that part is not chosen.
struct StartStudyRoomInfo {
    bool useFreeStudy = true;
    qint32 microLessonId = -1;
    bool isMicroLessonReady = false;
    qint32 doorExamId = -1;
    bool isDoorExamReady = false;
};

// Payload of codes 200, 201 and 203; an id the server did not send stays -1.
struct StartStudyRoomAck {
    qint32 studyRoomId = -1;
    qint32 microLessonId = -1;
    qint32 studyExamId = -1;
};

// One student's state in one part of the task: items of codes 204, 205 and 206.
struct StudyRoomModuleStatusInfo {
    QString userId;
    QString mode;
    QString status;
};

// One student's micro-lesson video: items of code 207.
struct StartStudyMicroUserVideo {
    QString videoId;
    QString videoName;
    QString videoUrl;
    qint32 videoDuration = 0;
    QString videoImage;
    QString userId;
    qint32 curViewTime = 0;
    qint32 accTime = 0;
    bool viewCompleted = false;
};

class CSelfStudyRoomSocket
{
public:
    explicit CSelfStudyRoomSocket(CSocketControlImpl* impl);
    virtual ~CSelfStudyRoomSocket();

    void bind_event(std::shared_ptr<sio::socket> socket);
    // The server events of this channel and their handlers, in binding order.
    static const std::vector<channelframe::Binding<CSelfStudyRoomSocket>>& eventBindings();

    // Requests (caller's thread). A start with nothing to start and a reopen of an id below 1
    // are refused with code 1; requests whose answer a window waits for end in a result also
    // when no answer comes (ChannelAckDeadlines).
    void startStudyRoom(const StartStudyRoomInfo& info);
    void getStudyRoomStatusList(int studyRoomId);
    void studyroomGetBasicInfo(int studyRoomId);
    void reopenStudyRoom(int studyRoomId);
    // Announces the core's chosen micro lectures; nothing is sent for an empty choice.
    void microLessonReady();
    void microlessonGetBasicInfo(int microLessonId);
    void microlessonViewAcc(int microLessonId, int videoId, int curTime, int curDuration, bool inProgress);

    // Acknowledgements (network thread): codes 200, 202, 203, 204 and 207 to 209.
    void on_start_study_room_ack(const sio::message::list& ack);
    void on_studyroom_status_list_ack(const sio::message::list& ack);
    void on_studyroom_get_basic_info_ack(const sio::message::list& ack);
    void on_reopen_study_room_ack(const sio::message::list& ack);
    void on_micro_lesson_ready_ack(const sio::message::list& ack);
    void on_microlesson_get_basic_info_ack(const sio::message::list& ack);
    void on_microlesson_view_acc_ack(const sio::message::list& ack);

    // Server events (network thread): codes 201, 205 and 206, and the relays to the page.
    void on_studyroom_status_change_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_studyroom_status_change_chunk_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_studyroom_start_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_studyexam_common_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    // Readers: each sets the members whose keys are present; a message that is no object changes nothing.
    static void parseStartStudyRoomAck(const sio::message::ptr& msg, StartStudyRoomAck* info);
    static void praiseModuleStatusChange(const sio::message::ptr& msg, StudyRoomModuleStatusInfo& info);
    static void praiseMicroUserVideoList(const sio::message::ptr& arr, QList<StartStudyMicroUserVideo>* list);
    static void praiseMicroUserVideo(const sio::message::ptr& msg, StartStudyMicroUserVideo& video);

private:
    void emitSocket(const std::string& event, const sio::message::list& args,
                    const std::function<void(const sio::message::list&)>& ack, channelframe::FailureReport failure);
    // Codes 200 and 203: a record on success with data, status -1 with the error text otherwise.
    void reportRoomStart(const char* label, SignalEventType code, const sio::message::list& ack);
    // The message as JSON text to the courseware page, with the event's name.
    static void relayToPage(const std::string& name, const sio::message::ptr& data);

    CSocketControlImpl* m_impl; // not owned; set once
};
