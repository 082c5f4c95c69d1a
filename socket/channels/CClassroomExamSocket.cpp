/*
 * Carries the exam traffic of a classroom between the application and the server: listing, issuing
 * and looking up exams, and correcting fill-in answers. A request method builds a sio object and
 * sends it with an ack handler and a failure report; the handler parses the reply into a fresh
 * record and hands it on through CSocketControlImpl::respond under a signal code. Server events
 * arrive through the table in eventBindings() once bind_event() has attached it to a socket, and
 * are relayed to the whiteboard, turned into a signal, or both. Whiteboard operations take a
 * separate, queued route so that they keep their place behind the page's own messages.
 */
#include "CClassroomExamSocket.h"

#include "CSocketControlImpl.h"
#include "CSocketForwardEmitter.h"
#include "CYqYavCore.h"
#include "PresentReading.h"
#include "SocketAck.h"

#include <QDebug>

namespace {

// The core is asked at each call and nothing is cached, so the event names chosen from this follow
// the kind of room at that moment.
bool inSelfStudyExam()
{
    return CYqYavCore::instance()->isInSelfStudyRoomExam();
}

// The object elements of an array, in order; nothing for any other value.
template <typename Visit>
void eachObject(const sio::message::ptr& value, Visit visit)
{
    if (!sioread::isArray(value))
        return;
    // Elements that are not objects are passed over silently, so a visitor that appends may end up
    // with fewer entries than the array has. For [{...}, 5, {...}] it runs twice, and the second
    // entry no longer sits at its array index.
    for (const sio::message::ptr& element : value->get_vector()) {
        if (sioread::isObject(element))
            visit(element);
    }
}

// "userId" and "commit" of one commit state, read whether present or not.
void insertCommit(const sio::message::ptr& object, ExamCommitInfo& info)
{
    // Inserting under a user id already in the record replaces the old value. The exam id is not
    // read here; the calling handler sets it.
    info.userCommits.insert(sioread::string(object, "userId"), sioread::boolean(object, "commit"));
}

// A refusal of the server (an unknown exam or question among them) leaves a warning line.
void warnRefused(const QString& label, bool success, const QString& text)
{
    if (!success)
        qWarning().noquote() << label << "refused:" << text;
}

// An acknowledgement whose data fills a record: on success with a data object, its "desc" is the
// text and the record is reported with status 0; otherwise the error text, -1 (0 for a success
// without data) and no record.
template <typename Record, typename Fill>
void reportDataAck(CSocketControlImpl* impl, const QString& label, const sio::message::list& ack, SignalEventType code,
                   Fill fill)
{
    // parseCommonAck writes the outcome and the error text into these two and returns the data
    // object, so both must be declared before the call and mean nothing until it has run.
    bool success = false;
    QString text;
    const sio::message::ptr data = impl->parseCommonAck(label, ack, success, text);
    warnRefused(label, success, text);
    std::unique_ptr<Record> info;
    // The record depends on data while the status depends on success. A listener therefore has to
    // test the record itself, since status 0 can come without one.
    if (data) {
        present::text(data, "desc", text);
        info = std::make_unique<Record>();
        // The record has to be filled before it is moved into respond below, because after the
        // move info is null. Checks that log odd content belong inside fill for the same reason.
        fill(data, *info);
    }
    CSocketControlImpl::respond(code, std::move(info), text, success ? 0 : -1);
}

} // namespace

CClassroomExamSocket::CClassroomExamSocket(CSocketControlImpl* impl)
    : m_impl(impl)
{
}

CClassroomExamSocket::~CClassroomExamSocket() = default;

// Maps server event names to member handlers. bind_event() passes over this table indirectly
// through bindAll, so a new event needs a row here as well as a handler with the common handler
// signature.
const std::vector<channelframe::Binding<CClassroomExamSocket>>& CClassroomExamSocket::eventBindings()
{
    using C = CClassroomExamSocket;
    // Built once, on the first call, and shared by all instances; it holds member pointers only
    // and no object. Several names may share one handler, which then tells them apart by the name
    // it receives. Note that "doorexam_ready" has its own handler and raises a signal, while
    // "studyexam_std_ready" is only relayed.
    static const std::vector<channelframe::Binding<C>> table = {
        {"doorexam_start", &C::on_doorexam_common_event},
        {"studyexam_std_start", &C::on_doorexam_common_event},
        {"doorexam_ready", &C::on_door_exam_ready_event},
        {"studyexam_std_ready", &C::on_doorexam_common_event},
        {"doorexam_stat_completed", &C::on_doorexam_common_event},
        {"doorexam_completed", &C::on_doorexam_common_event},
        {"doorexam_rank_show", &C::on_door_exam_rank_show_event},
        {"doorexam_rank_close", &C::on_door_exam_rank_close_event},
        {"doorexam_commit_count", &C::on_doorexam_common_event},
        {"doorexam_end", &C::on_doorexam_common_event},
        {"doorexam_reopenview", &C::on_doorexam_common_event},
        {"doorexam_question_detail", &C::on_doorexam_common_event},
        {"doorexam_update_student_answer_review", &C::on_doorexam_common_event},
        {"doorexam_status_change", &C::on_doorexam_status_change_event},
        {"doorexam_status_change_chunk", &C::on_doorexam_status_change_chunk_event},
        {"doorexam_entered_stu_count", &C::on_doorexam_entered_stu_count_event},
        {"yql_fbquestion_answer_basic", &C::on_yql_fbquestion_answer_basic_event},
        {"yql_fbquestion_answer_basic_update", &C::on_yql_fbquestion_answer_basic_update_event},
        {"yql_fbquestion_teacher_correction", &C::on_doorexam_common_event},
    };
    return table;
}

void CClassroomExamSocket::bind_event(std::shared_ptr<sio::socket> socket)
{
    // A null socket binds nothing and reports nothing. The socket is lent by reference for the
    // call, while this is given as the receiver of the events.
    if (socket)
        channelframe::bindAll(m_impl, *socket, this);
}

// The exam list has one event name for each kind of room. The ack handler calls this again to get
// the label for its log lines.
const char* CClassroomExamSocket::examListEvent()
{
    return inSelfStudyExam() ? "studyexam_std_list" : "doorexam_list";
}

// The names returned here also stand in the binding table: the same name serves as the request
// that issues an exam and as the event the server sends.
const char* CClassroomExamSocket::issueExamEvent()
{
    return inSelfStudyExam() ? "studyexam_std_ready" : "doorexam_ready";
}

// Sends at once, without the queue that emitWhiteboardData uses. A request made here can therefore
// overtake a whiteboard message that is still waiting, so do not rely on the order between the two
// routes.
void CClassroomExamSocket::emitSocket(const char* event, const sio::message::list& args,
                                      std::function<void(const sio::message::list&)> ack, channelframe::FailureReport failure)
{
    channelframe::ChannelAckDeadlines::instance().send(m_impl, event, args, std::move(ack), std::move(failure));
}

// ---- exam requests ---------------------------------------------------------------------------

void CClassroomExamSocket::getExamSettingInfo()
{
    // The request has no arguments. The failure report carries the same signal code as the ack
    // handler, so a listener needs only one code for both outcomes; keep the two in step when
    // changing either.
    emitSocket(examListEvent(), {}, [this](const sio::message::list& ack) { on_get_exam_setting_info_ack(ack); },
               channelframe::failureAs(SE_EXAM_SETTING_INFO_ACK, -1));
}

// Unlike the exam list, the record request uses one event name for both kinds of room.
void CClassroomExamSocket::getExamRecordInfo()
{
    emitSocket("doorexam_record", {}, [this](const sio::message::list& ack) { on_get_exam_record_info_ack(ack); },
               channelframe::failureAs(SE_EXAM_RECORD_INFO_ACK, -1));
}

void CClassroomExamSocket::lssueExamPaper(int examTemplateId, const QString& examTypeId, int durationTime)
{
    qDebug() << "lssueExamPaper" << examTemplateId << examTypeId << durationTime;
    // Only negative numbers are refused: template 0 and duration 0 are sent, -1 is not. The check
    // comes before any message is built, so a refused call sends nothing and reports an argument
    // error in place of an ack.
    if (examTemplateId < 0 || durationTime < 0 || examTypeId.isEmpty()) {
        // QT_TRANSLATE_NOOP only marks the text for the translation tools and yields the literal
        // unchanged. The text is the lookup key in the "QObject" context, so rewording it detaches
        // the existing translations.
        CSocketControlImpl::reportArgumentError(QT_TRANSLATE_NOOP("QObject", "failed to lssue exam paper"));
        return;
    }
    const sio::message::ptr object = sio::object_message::create();
    // This must be a reference: the keys go straight into the message that is sent. With a copy of
    // the map the object would stay empty.
    auto& map = object->get_map();
    map["durationTime"] = sio::int_message::create(durationTime);
    map["examTemplateId"] = sio::int_message::create(examTemplateId);
    map["examTypeId"] = sioread::str(examTypeId);
    emitSocket(issueExamEvent(), sio::message::list(object), [this](const sio::message::list& ack) { on_lssue_exam_paper_ack(ack); },
               channelframe::failureAs(SE_ISSUE_EXAM_PAPER_ACK, -1));
}

void CClassroomExamSocket::getExamCommittedList(int examId)
{
    qDebug() << "getExamCommittedList" << examId;
    // Exam id 0 passes; a negative id ends in an argument error without a request.
    if (examId < 0) {
        CSocketControlImpl::reportArgumentError(QT_TRANSLATE_NOOP("QObject", "failed to get exam committed list"));
        return;
    }
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["examId"] = sio::int_message::create(examId);
    emitSocket("doorexam_committed_list", sio::message::list(object),
               [this](const sio::message::list& ack) { on_get_exam_committed_list_ack(ack); },
               channelframe::failureAs(SE_EXAM_COMMITTED_LIST_ACK, -1));
}

// ---- exam acknowledgements -------------------------------------------------------------------

void CClassroomExamSocket::on_get_exam_setting_info_ack(const sio::message::list& ack)
{
    // The fill lambda captures nothing and still calls the parser, which works because the parser
    // is static. That keeps the parsing independent of the channel object.
    reportDataAck<ExamSettingInfo>(m_impl, QString::fromLatin1(examListEvent()), ack, SE_EXAM_SETTING_INFO_ACK,
                                   [](const sio::message::ptr& data, ExamSettingInfo& info) {
                                       parseExamSettingInfo(data, &info);
                                       // This check only logs. A paper with questionCount 0 or
                                       // less stays in the list and reaches the listener like the
                                       // others.
                                       for (const ExamContent& paper : info.examContents) {
                                           if (paper.questionCount <= 0)
                                               qWarning() << "exam paper without questions:" << paper.examTemplateId;
                                       }
                                   });
}

void CClassroomExamSocket::on_lssue_exam_paper_ack(const sio::message::list& ack)
{
    // Same path as the exam list reply, with a record for the single issued exam. An exam without
    // questions is logged and still reported with status 0.
    reportDataAck<LssueExamInfo>(m_impl, QString::fromLatin1(issueExamEvent()), ack, SE_ISSUE_EXAM_PAPER_ACK,
                                 [](const sio::message::ptr& data, LssueExamInfo& info) {
                                     parseLssueExamInfo(data, &info);
                                     if (info.questionCount <= 0)
                                         qWarning() << "issued exam without questions:" << info.examId;
                                 });
}

void CClassroomExamSocket::on_get_exam_record_info_ack(const sio::message::list& ack)
{
    // Read by this channel's own rules: "desc" alone is the failure text.
    if (ack.empty() || !sioread::isObject(ack[0])) {
        // An empty ack, or one whose first element is not an object, gives a failure with an empty
        // text, so listeners must cope with a failure that has nothing to show.
        CSocketControlImpl::respond(SE_EXAM_RECORD_INFO_ACK, QString(), -1);
        return;
    }
    const sio::message::ptr& envelope = ack[0];
    if (!sioread::boolean(envelope, "success")) {
        CSocketControlImpl::respond(SE_EXAM_RECORD_INFO_ACK, sioread::string(envelope, "desc"), -1);
        return;
    }
    auto info = std::make_unique<ExamRecordInfo>();
    // The data is expected to be the array of records itself, not an object around it. If it is no
    // array the parser adds nothing, and the success is reported with an empty list of records.
    parseExamRecordInfo(sioread::value(envelope, "data"), info.get());
    CSocketControlImpl::respond(SE_EXAM_RECORD_INFO_ACK, std::move(info));
}

void CClassroomExamSocket::on_get_exam_committed_list_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    // The label differs from the event name sent, "doorexam_committed_list", so search the log for
    // this one.
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("get_exam_committed_list"), ack, success, text);
    std::unique_ptr<ExamCommitInfo> info;
    if (data) {
        info = std::make_unique<ExamCommitInfo>();
        present::int32(data, "examId", info->examId);
        present::int32(data, "examTemplateId", info->examTemplateId);
        // The reply only lists users who have committed, so each id is stored with true; nobody is
        // entered with false. For example, ["a", "b"] becomes a: true, b: true, and a user missing
        // from the map is simply not in the list.
        if (const sio::message::ptr ids = sioread::array(data, "userIds")) {
            for (const sio::message::ptr& id : ids->get_vector()) {
                // The warning does not skip the element: its converted text is still entered as a
                // user id below.
                if (!sioread::isString(id))
                    qWarning() << "committed list: a user id that is not a string";
                info->userCommits.insert(sioread::toString(id), true);
            }
        }
    }
    // A success without data gives status 0 and a null record, so the status alone does not
    // promise a list.
    CSocketControlImpl::respond(SE_EXAM_COMMITTED_LIST_ACK, std::move(info), text, success ? 0 : -1);
}

// ---- exam events -----------------------------------------------------------------------------

void CClassroomExamSocket::on_doorexam_common_event(const std::string& name, const sio::message::ptr& data, bool,
                                                    sio::message::list&)
{
    // The event goes on under its own name with its data untouched, which lets the whiteboard tell
    // apart the many events bound here. The unnamed list is left alone, so nothing is added to the
    // reply.
    CSocketControlImpl::relayToWhiteboard(name, data);
}

void CClassroomExamSocket::on_door_exam_ready_event(const std::string& name, const sio::message::ptr& data, bool,
                                                    sio::message::list&)
{
    qDebug() << "on_door_exam_ready_event";
    // The relay comes first, so the whiteboard has been handed the event before the application
    // reacts to the signal. The signal has no payload; a listener that needs details must ask for
    // them.
    CSocketControlImpl::relayToWhiteboard(name, data);
    CSocketControlImpl::respond(SE_EXAM_READY_EVENT);
}

void CClassroomExamSocket::on_door_exam_rank_show_event(const std::string& name, const sio::message::ptr& data, bool,
                                                        sio::message::list&)
{
    qDebug() << "on_door_exam_rank_show_event";
    // Relay first and signal second, as for the ready event; the rank data itself travels only on
    // the relay.
    CSocketControlImpl::relayToWhiteboard(name, data);
    CSocketControlImpl::respond(SE_EXAM_RANK_SHOW_EVENT);
}

void CClassroomExamSocket::on_door_exam_rank_close_event(const std::string& name, const sio::message::ptr& data, bool,
                                                         sio::message::list&)
{
    qDebug() << "on_door_exam_rank_close_event";
    CSocketControlImpl::relayToWhiteboard(name, data);
    CSocketControlImpl::respond(SE_EXAM_RANK_CLOSE_EVENT);
}

void CClassroomExamSocket::on_doorexam_entered_stu_count_event(const std::string& name, const sio::message::ptr& data, bool,
                                                               sio::message::list&)
{
    qDebug() << "on_doorexam_entered_stu_count_event";
    // Relayed without a signal of its own; apart from the log line it does the same as the common
    // handler.
    CSocketControlImpl::relayToWhiteboard(name, data);
}

void CClassroomExamSocket::on_doorexam_status_change_event(const std::string&, const sio::message::ptr& data, bool,
                                                           sio::message::list&)
{
    qDebug() << "socket event: on_doorexam_status_change_event";
    // A payload that is not an object is dropped, and no signal is raised. Status changes are not
    // relayed to the whiteboard, so the signal below is the only way they travel on.
    if (!sioread::isObject(data))
        return;
    auto info = std::make_unique<ExamCommitInfo>();
    info->examId = sioread::int32(data, "examId");
    // The record type is shared with the committed list, here with a single entry. Unlike there,
    // the value can be false, when the user's state is not committed.
    insertCommit(data, *info);
    CSocketControlImpl::respond(SE_EXAM_STATUS_CHANGE_EVENT, std::move(info));
}

void CClassroomExamSocket::on_doorexam_status_change_chunk_event(const std::string&, const sio::message::ptr& data, bool,
                                                                 sio::message::list&)
{
    qDebug() << "socket event: on_doorexam_status_change_chunk_event";
    // An empty chunk raises no signal, so listeners never get a chunk record that stems from an
    // empty array.
    if (!sioread::isArray(data) || data->get_vector().empty())
        return;
    // One record for all users; a later state of a user replaces the earlier one.
    auto info = std::make_unique<ExamCommitInfo>();
    // The exam id is taken from the first element alone and stands for the whole chunk; the ids in
    // the others are not compared. If the first element is no object, examId keeps its initial
    // value, and the states of the later objects are still collected.
    const sio::message::ptr& first = data->get_vector().front();
    if (sioread::isObject(first))
        info->examId = sioread::int32(first, "examId");
    // Goes through the first element again, now for its commit state. For example, {examId: 7,
    // userId: "a", commit: false} followed by the same with commit: true gives examId 7 and the
    // one entry a: true.
    eachObject(data, [&info](const sio::message::ptr& element) { insertCommit(element, *info); });
    CSocketControlImpl::respond(SE_EXAM_STATUS_CHANGE_CHUNK_EVENT, std::move(info));
}

// ---- fill-in correcting ---------------------------------------------------------------------

sio::message::ptr CClassroomExamSocket::yqlMessage(const char* operation, const sio::message::ptr& object)
{
    // Builds the nested array [0, 0, -1, "yqlMessage", [operation, object]]. The positions matter,
    // since nothing in the array names its parts, so the push order here is part of the message
    // format.
    const sio::message::ptr body = sio::array_message::create();
    body->get_vector().push_back(sio::string_message::create(operation));
    body->get_vector().push_back(object);
    const sio::message::ptr message = sio::array_message::create();
    auto& elements = message->get_vector();
    elements.push_back(sio::int_message::create(0));
    elements.push_back(sio::int_message::create(0));
    elements.push_back(sio::int_message::create(-1));
    elements.push_back(sio::string_message::create("yqlMessage"));
    elements.push_back(body);
    return message;
}

// Route for operations that travel as "whiteboard_data". The ack deadline handling is the same as
// in emitSocket, but send is called from inside the queued closure, so it is not involved while
// the message still waits.
void CClassroomExamSocket::emitWhiteboardData(const sio::message::ptr& yql, std::function<void(const sio::message::list&)> ack,
                                              channelframe::FailureReport failure)
{
    // The closure below may run later, so it captures this local pointer by value and does not
    // reach m_impl through the channel. With a null pointer nothing is queued, and neither
    // callback is called.
    CSocketControlImpl* impl = m_impl;
    if (!impl)
        return;
    // The page's whiteboard messages may still wait in the forward emitter: this one goes
    // behind them, or at once when the emitter does not run (the page then sends at once too).
    const sio::message::list args(yql);
    // The two callbacks are moved into the closure, which then owns them while it waits. The
    // closure is not mutable, so they are const inside it and send gets them as they are, without
    // a move.
    CSocketForwardEmitter::instance()->addSend([impl, args, ack = std::move(ack), failure = std::move(failure)]() {
        channelframe::ChannelAckDeadlines::instance().send(impl, "whiteboard_data", args, ack, failure);
    });
}

void CClassroomExamSocket::getBlankAnswerInfo(const QString& questionId)
{
    qDebug() << "getBlankAnswerInfo" << questionId;
    // An empty id returns silently, whereas the exam requests report an argument error. The caller
    // gets no signal in that case, so it should not start waiting for one.
    if (questionId.isEmpty())
        return;
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["questionId"] = sioread::str(questionId);
    object->get_map()["role"] = sio::string_message::create("teacher");
    // The ack only confirms or refuses the request. The figures themselves arrive as the overview
    // events handled by answerOverviewEvent, hence a generic failure and no signal code of its
    // own.
    emitWhiteboardData(yqlMessage("sendClickAnswerDetail", object),
                       [this](const sio::message::list& ack) { on_get_blank_answer_info_ack(ack); },
                       channelframe::genericFailure());
}

void CClassroomExamSocket::getBlankAnswerCorrectInfo(const QString& questionId, const QString& userId, int pageSize, int pageNo)
{
    qDebug() << "getBlankAnswerCorrectInfo" << questionId << userId << pageSize << pageNo;
    // Only the two ids are checked; pageSize and pageNo are sent as given. As in
    // getBlankAnswerInfo, a missing id ends the call without a signal.
    if (questionId.isEmpty() || userId.isEmpty())
        return;
    const sio::message::ptr object = sio::object_message::create();
    auto& map = object->get_map();
    map["pageSize"] = sio::int_message::create(pageSize);
    map["pageNo"] = sio::int_message::create(pageNo);
    map["questionId"] = sioread::str(questionId);
    map["userId"] = sioread::str(userId);
    emitSocket("yql_fbquestion_answer_detail", sio::message::list(object),
               [this](const sio::message::list& ack) { on_yql_fbquestion_answer_detail_ack(ack); },
               channelframe::failureAs(SE_FB_ANSWER_DETAIL_ACK, -1));
}

void CClassroomExamSocket::getUserCorrectInfo(const QString& questionId, const QString& userId)
{
    qDebug() << "getUserCorrectInfo" << questionId << userId;
    if (questionId.isEmpty() || userId.isEmpty())
        return;
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["questionId"] = sioread::str(questionId);
    object->get_map()["userId"] = sioread::str(userId);
    // The failure report uses status 0, unlike the -1 of the answer detail request, to match the
    // ack handler, which also reports 0 in every case. Listeners of this code look at the payload
    // and not at the status.
    emitSocket("yql_fbquestion_user_answer", sio::message::list(object),
               [this](const sio::message::list& ack) { on_yql_fbquestion_user_answer_ack(ack); },
               channelframe::failureAs(SE_FB_USER_ANSWER_ACK, 0));
}

void CClassroomExamSocket::correctAnswer(const QString& questionId, const QString& sid, QList<QString> correctionResult)
{
    // The sid names the teacher's session: it is sent, never logged.
    qDebug() << "correctAnswer" << questionId << (sid.isEmpty() ? "without sid" : "with sid");
    // All three parts are required and a missing one ends the call silently. Only the list as a
    // whole must be non-empty; its single entries are not checked.
    if (questionId.isEmpty() || sid.isEmpty() || correctionResult.isEmpty())
        return;
    // One string for each result, in the order of the list, so the caller's order is what the
    // server receives.
    const sio::message::ptr results = sio::array_message::create();
    for (const QString& result : correctionResult)
        results->get_vector().push_back(sioread::str(result));
    // The session and the results sit one level deeper than the question: {bizLine, operation:
    // {correctionResult, sid}, questionId, role}. For two results "x" and "y", correctionResult is
    // ["x", "y"].
    const sio::message::ptr operation = sio::object_message::create();
    operation->get_map()["correctionResult"] = results;
    operation->get_map()["sid"] = sioread::str(sid);
    const sio::message::ptr object = sio::object_message::create();
    auto& map = object->get_map();
    map["bizLine"] = sio::string_message::create("yav");
    map["operation"] = operation;
    map["questionId"] = sioread::str(questionId);
    map["role"] = sio::string_message::create("teacher");
    emitWhiteboardData(yqlMessage("teacherCorrection", object),
                       [this](const sio::message::list& ack) { on_yql_fbquestion_teacher_correction_ack(ack); },
                       channelframe::failureAs(SE_FB_TEACHER_CORRECTION_ACK, -1));
}

void CClassroomExamSocket::on_get_blank_answer_info_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    // The returned data is dropped on purpose, as only the outcome counts here. The parse label is
    // the transport event, while the warning below names the operation, which tells this refusal
    // from those of other whiteboard messages.
    m_impl->parseCommonAck(QStringLiteral("whiteboard_data"), ack, success, text);
    warnRefused(QStringLiteral("sendClickAnswerDetail"), success, text);
    // A success is silent: the overview comes with the overview events.
    if (!success)
        CSocketControlImpl::respond(SE_GENERIC_ERROR, text, -1);
}

void CClassroomExamSocket::on_yql_fbquestion_answer_detail_ack(const sio::message::list& ack)
{
    reportDataAck<ExamCorrectInfo>(m_impl, QStringLiteral("yql_fbquestion_answer_detail"), ack, SE_FB_ANSWER_DETAIL_ACK,
                                   [](const sio::message::ptr& data, ExamCorrectInfo& info) {
                                       // A table without a question id is logged but still
                                       // delivered with status 0; its rows may be valid all the
                                       // same, so the listener decides.
                                       parseBlankAnswerCorrectInfo(data, &info);
                                       if (info.questionId.isEmpty())
                                           qWarning() << "answer table without a question id";
                                   });
}

void CClassroomExamSocket::on_yql_fbquestion_user_answer_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    // Uses the list variant of the ack parser, because the parser below walks the data as an array
    // of answers and not as an object.
    const sio::message::ptr data = m_impl->parseCommonListAck(QStringLiteral("yql_fbquestion_user_answer"), ack, success, text);
    warnRefused(QStringLiteral("yql_fbquestion_user_answer"), success, text);
    std::unique_ptr<UserAnswerInfo> info;
    // Both conditions are needed: with status fixed at 0, a record handed over after a refusal
    // would look like a result to the listener.
    if (success && data) {
        info = std::make_unique<UserAnswerInfo>();
        parseUserAnswerInfo(data, info.get());
    }
    // Status 0 in every case: the missing payload tells the failure.
    CSocketControlImpl::respond(SE_FB_USER_ANSWER_ACK, std::move(info), text, 0);
}

void CClassroomExamSocket::on_yql_fbquestion_teacher_correction_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    // This ack comes back for a "whiteboard_data" message; the label names the correction so that
    // its log lines can be told apart. The data is used only for its "desc", and no record is
    // built.
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("yql_fbquestion_teacher_correction"), ack, success, text);
    warnRefused(QStringLiteral("teacherCorrection"), success, text);
    if (data)
        present::text(data, "desc", text);
    // Only text and status are reported. The corrected counts are not part of this signal.
    CSocketControlImpl::respond(SE_FB_TEACHER_CORRECTION_ACK, text, success ? 0 : -1);
}

// Shared by the first overview and its updates, which differ only in the signal code passed in.
// The code must be a SignalEventType value, as it is cast back to one below.
void CClassroomExamSocket::answerOverviewEvent(const sio::message::ptr& data, int code)
{
    std::unique_ptr<BlankAnswerInfo> info;
    // Starts as a failure and turns to 0 only when a question id was read. So a payload that is no
    // object gives -1 and a null record, while an object without an id gives -1 together with the
    // record parsed so far.
    int status = -1;
    if (sioread::isObject(data)) {
        info = std::make_unique<BlankAnswerInfo>();
        parseBlankAnswerInfo(data, info.get());
        if (!info->questionId.isEmpty())
            status = 0;
    }
    if (status != 0)
        qWarning() << "answer overview without a question id, code" << code;
    CSocketControlImpl::respond(static_cast<SignalEventType>(code), std::move(info), QString(), status);
}

void CClassroomExamSocket::on_yql_fbquestion_answer_basic_event(const std::string&, const sio::message::ptr& data, bool,
                                                                sio::message::list&)
{
    answerOverviewEvent(data, SE_FB_ANSWER_BASIC_EVENT);
}

void CClassroomExamSocket::on_yql_fbquestion_answer_basic_update_event(const std::string&, const sio::message::ptr& data,
                                                                       bool, sio::message::list&)
{
    answerOverviewEvent(data, SE_FB_ANSWER_BASIC_UPDATE_EVENT);
}

// ---- parsers ---------------------------------------------------------------------------------

void CClassroomExamSocket::parseExamSettingInfo(const sio::message::ptr& data, ExamSettingInfo* info)
{
    // Each of the two lists is optional: a missing one leaves its part of the record as it was,
    // and the other is still read.
    if (!sioread::isObject(data) || !info)
        return;
    if (sioread::has(data, "examContents"))
        parseExamContent(sioread::value(data, "examContents"), info);
    if (sioread::has(data, "examTypes"))
        parseExamTypes(sioread::value(data, "examTypes"), info);
}

void CClassroomExamSocket::parseExamContent(const sio::message::ptr& value, ExamSettingInfo* info)
{
    if (!info)
        return;
    // Entries are appended, never cleared first, so the parser expects a fresh record; run twice
    // on the same one, it would list the papers twice. The other list parsers below work the same
    // way.
    eachObject(value, [info](const sio::message::ptr& element) {
        ExamContent paper;
        present::text(element, "title", paper.title);
        present::int32(element, "examTemplateId", paper.examTemplateId);
        present::int32(element, "questionCount", paper.questionCount);
        present::real(element, "sumScore", paper.sumScore);
        present::flag(element, "online", paper.online, true);
        present::flag(element, "deleted", paper.deleted);
        info->examContents.append(paper);
    });
}

void CClassroomExamSocket::parseExamTypes(const sio::message::ptr& value, ExamSettingInfo* info)
{
    if (!info)
        return;
    // The order of the array is kept; "seq" is stored along with each type but not used for
    // sorting here.
    eachObject(value, [info](const sio::message::ptr& element) {
        ExamTypeInfo type;
        present::text(element, "id", type.id);
        present::int32(element, "seq", type.seq);
        present::text(element, "name", type.name);
        info->examTypes.append(type);
    });
}

void CClassroomExamSocket::parseExamRecordInfo(const sio::message::ptr& value, ExamRecordInfo* info)
{
    if (!info)
        return;
    // Takes the array directly, as the ack handler passes "data" without unwrapping it. A value of
    // another type leaves the records untouched.
    eachObject(value, [info](const sio::message::ptr& element) {
        ExamRecord record;
        present::text(element, "examTitle", record.examTitle);
        present::int32(element, "examId", record.examId);
        present::int32(element, "examTemplateId", record.examTemplateId);
        present::text(element, "examTypeId", record.examTypeId);
        present::text(element, "examTypeName", record.examTypeName);
        present::text(element, "status", record.status);
        present::int32(element, "durationTime", record.durationTime);
        info->records.append(record);
    });
}

void CClassroomExamSocket::parseLssueExamInfo(const sio::message::ptr& data, LssueExamInfo* info)
{
    if (!sioread::isObject(data) || !info)
        return;
    // The fields are read one by one, so a reply lacking some of them does not stop the rest. The
    // ack handler checks questionCount afterwards, which is why this must be complete before it
    // returns.
    present::int32(data, "examId", info->examId);
    present::int32(data, "difficultLevel", info->difficultLevel);
    present::int32(data, "questionCount", info->questionCount);
    present::real(data, "totalScore", info->totalScore);
    present::int32(data, "durationTime", info->durationTime);
    present::int32(data, "commitCount", info->commitCount);
    present::text(data, "examLessonTitle", info->examLessonTitle);
    if (sioread::has(data, "notice"))
        CSocketControlImpl::parseArrayString(sioread::value(data, "notice"), info->notice);
    present::text(data, "examTypeId", info->examTypeId);
}

void CClassroomExamSocket::parseBlankAnswerInfo(const sio::message::ptr& data, BlankAnswerInfo* info)
{
    // On a payload that is no object the record keeps its initial values. answerOverviewEvent
    // relies on questionId staying empty in that case to tell a usable overview from an unusable
    // one.
    if (!sioread::isObject(data) || !info)
        return;
    present::text(data, "questionId", info->questionId);
    present::flag(data, "questionEnd", info->questionEnd);
    present::text(data, "title", info->title);
    present::int32(data, "submitCount", info->submitCount);
    present::int32(data, "reviewedCount", info->reviewedCount);
    present::int32(data, "allUserCount", info->allUserCount);
}

void CClassroomExamSocket::parseBlankAnswerCorrectInfo(const sio::message::ptr& data, ExamCorrectInfo* info)
{
    if (!sioread::isObject(data) || !info)
        return;
    present::text(data, "questionId", info->questionId);
    // The totals are taken as the server gives them and are not compared with the rows in
    // "pageData". A total of 57 beside 20 rows is a normal page, not an error.
    present::int32(data, "total", info->total);
    present::int32(data, "curPageSize", info->curPageSize);
    if (sioread::has(data, "pageData"))
        parseStuAnswerCorrectInfo(sioread::value(data, "pageData"), info);
}

void CClassroomExamSocket::parseStuAnswerCorrectInfo(const sio::message::ptr& value, ExamCorrectInfo* info)
{
    if (!info)
        return;
    // Each row is one student's result. Rows are appended in the server's order, without a check
    // for a user id that is missing or occurs twice.
    eachObject(value, [info](const sio::message::ptr& element) {
        ExamCorrectingData row;
        present::text(element, "userId", row.userId);
        present::text(element, "userName", row.userName);
        present::int32(element, "timeCost", row.timeCost);
        present::text(element, "timerCountRaw", row.timerCountRaw);
        present::int32(element, "rightCount", row.rightCount);
        present::int32(element, "wrongCount", row.wrongCount);
        present::int32(element, "partRightCount", row.partRightCount);
        present::flag(element, "reviewed", row.reviewed);
        info->pageData.append(row);
    });
}

void CClassroomExamSocket::parseUserAnswerInfo(const sio::message::ptr& data, UserAnswerInfo* info)
{
    if (!info)
        return;
    // The answers carry no index of their own, only their order. An element that is no object
    // leaves no gap, so the answers after it move up by one place.
    eachObject(data, [info](const sio::message::ptr& element) {
        ExamAnswerInfo answer;
        present::text(element, "answer", answer.answer);
        present::text(element, "rightAnswer", answer.rightAnswer);
        present::text(element, "correctionResult", answer.correctionResult);
        info->answers.append(answer);
    });
}
