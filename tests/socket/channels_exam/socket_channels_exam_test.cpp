// The classroom exam channel fed the way the network thread calls it: what each acknowledgement
// and event raises (results and courseware page relays, in order), the records its parsers fill,
// the door and self-study event names, refused requests, warnings on bad input, and that the
// channel's whiteboard requests keep their place behind the page's queued messages.
#include "CClassroomExamSocket.h"
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CSocketForwardEmitter.h"
#include "CYqYavCore.h"
#include "ExamPKResults.h"
#include "RequestTestSupport.h"
#include "SocketJson.h"
#include "logcapture/YqLogCapture.h"

#include <QtTest>

#include <functional>
#include <thread>

using reqtest::ackOf;
using exampk::eventMessage;
using reqtest::json;

using Request = std::function<void(CSocketControl&)>;
// Lets a std::function travel as a test data column; addColumn and QFETCH in the refusedArguments
// pair need the type known to Qt's meta-type system.
Q_DECLARE_METATYPE(Request)

namespace {

using AckDriver = std::function<void(CClassroomExamSocket&, const sio::message::list&)>;
using EventHandler = void (CClassroomExamSocket::*)(const std::string&, const sio::message::ptr&, bool, sio::message::list&);

// The channel belongs to the singleton facade, so every test drives the same instance and whatever
// state it holds carries over from one test to the next.
CClassroomExamSocket& channel()
{
    return *CSocketControl::instance()->implementation()->classroomExamSocket();
}

// Maps the short handler names in the data rows to the acknowledgement methods. The table is built
// once, on first use, and is const, so a lookup cannot add entries.
const QMap<QString, AckDriver>& ackTable()
{
    static const QMap<QString, AckDriver> table = {
        {"list", [](CClassroomExamSocket& c, const sio::message::list& a) { c.on_get_exam_setting_info_ack(a); }},
        {"record", [](CClassroomExamSocket& c, const sio::message::list& a) { c.on_get_exam_record_info_ack(a); }},
        {"issue", [](CClassroomExamSocket& c, const sio::message::list& a) { c.on_lssue_exam_paper_ack(a); }},
        {"committed", [](CClassroomExamSocket& c, const sio::message::list& a) { c.on_get_exam_committed_list_ack(a); }},
        {"overview", [](CClassroomExamSocket& c, const sio::message::list& a) { c.on_get_blank_answer_info_ack(a); }},
        {"detail", [](CClassroomExamSocket& c, const sio::message::list& a) { c.on_yql_fbquestion_answer_detail_ack(a); }},
        {"user", [](CClassroomExamSocket& c, const sio::message::list& a) { c.on_yql_fbquestion_user_answer_ack(a); }},
        {"correction", [](CClassroomExamSocket& c, const sio::message::list& a) { c.on_yql_fbquestion_teacher_correction_ack(a); }},
    };
    return table;
}

// The flag sits on a process-wide singleton and outlives the test that sets it; init() puts it
// back.
void setSelfStudyExam(bool on)
{
    CYqYavCore::instance()->setInSelfStudyRoomExam(on);
}

} // namespace

// Works without a connection: a data row holds JSON text, which becomes a message, goes straight
// into a channel method on the test thread, and is judged by the joined entries of a ChannelLog.
// The emitter tests at the end stand apart and use an emitter of their own.
class ExamChannelTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and before each data row, so a self-study row
    // cannot change the event names that later rows expect.
    void init() { setSelfStudyExam(false); }
    void bindingTable();
    void eventNamesByMode_data();
    void eventNamesByMode();
    void acknowledgements_data();
    void acknowledgements();
    void events_data();
    void events();
    void refusedArguments_data();
    void refusedArguments();
    void yqlMessageShape();
    void badInputWarns_data();
    void badInputWarns();
    void correctionNeverLogsTheSid();
    void hostileInputNeverCrashes();
    void whiteboardRequestsKeepThePagesOrder();
    void whiteboardRequestsSendAtOnceWithoutWorker();
};

// Compares the names as an ordered list, so adding, removing or moving a binding in the channel's
// table fails here until the list is updated.
void ExamChannelTest::bindingTable()
{
    QStringList names;
    for (const auto& binding : CClassroomExamSocket::eventBindings())
        names << QString::fromLatin1(binding.name);
    QCOMPARE(names, QStringList({"doorexam_start", "studyexam_std_start", "doorexam_ready", "studyexam_std_ready",
                                 "doorexam_stat_completed", "doorexam_completed", "doorexam_rank_show", "doorexam_rank_close",
                                 "doorexam_commit_count", "doorexam_end", "doorexam_reopenview", "doorexam_question_detail",
                                 "doorexam_update_student_answer_review", "doorexam_status_change",
                                 "doorexam_status_change_chunk", "doorexam_entered_stu_count", "yql_fbquestion_answer_basic",
                                 "yql_fbquestion_answer_basic_update", "yql_fbquestion_teacher_correction"}));
    // The self-study ready event is only relayed: it does not share the door exam's handler.
    QVERIFY(exampk::handlerOf<CClassroomExamSocket>("studyexam_std_ready") == &CClassroomExamSocket::on_doorexam_common_event);
    // This handler relays the page and then also reports result 145, which the self-study event
    // must not do; the rows in events_data show both outcomes.
    QVERIFY(exampk::handlerOf<CClassroomExamSocket>("doorexam_ready") == &CClassroomExamSocket::on_door_exam_ready_event);
}

// Each row pairs the mode with the names expected for the paper list and the paper issue. Both
// names depend on the one flag.
void ExamChannelTest::eventNamesByMode_data()
{
    QTest::addColumn<bool>("selfStudy");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("issue");
    QTest::newRow("door exam") << false << "doorexam_list" << "doorexam_ready";
    QTest::newRow("self-study exam") << true << "studyexam_std_list" << "studyexam_std_ready";
}

void ExamChannelTest::eventNamesByMode()
{
    QFETCH(bool, selfStudy);
    QFETCH(QString, list);
    QFETCH(QString, issue);
    // The mode has to be set before the names are asked for, as they are chosen at the time of the
    // call.
    setSelfStudyExam(selfStudy);
    QCOMPARE(QString::fromLatin1(CClassroomExamSocket::examListEvent()), list);
    QCOMPARE(QString::fromLatin1(CClassroomExamSocket::issueExamEvent()), issue);
    // The flag is read on the network thread too.
    QString fromOtherThread;
    // The thread is joined in the same statement, so the string it wrote can be read afterwards
    // without a lock.
    std::thread([&fromOtherThread] { fromOtherThread = QString::fromLatin1(CClassroomExamSocket::examListEvent()); }).join();
    QCOMPARE(fromOtherThread, list);
    // Its acknowledgement is logged under the same name.
    YqLogCapture capture;
    // A refusal is enough here: it makes the channel write a line that names the request, and that
    // name must follow the current mode.
    channel().on_get_exam_setting_info_ack(ackOf(R"([{"success":false}])"));
    QVERIFY2(capture.anyContains(list), qPrintable(capture.lines().join('\n')));
    exampk::ChannelLog().take();
}

// Each row names a key of ackTable, gives the acknowledgement as a JSON array whose first element
// is the answer, and states the joined log text. Adjacent raw strings form one JSON text; they are
// split just for line length.
void ExamChannelTest::acknowledgements_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QByteArray>("ack");
    // In the full row, the stray 7 is dropped from the papers. "online":0 still prints as online,
    // since a number is not the boolean false. A "seq" given as the string "2" becomes 0, while a
    // missing one becomes -1.
    QTest::addColumn<QString>("expected");

    // Paper list (142).
    QTest::newRow("list full")
        << "list"
        << QByteArray(R"([{"success":true,"data":{"desc":"ok","examContents":[{"title":"T1","examTemplateId":3,"questionCount":10,)"
                      R"("sumScore":95,"deleted":true},7,{"title":"T2","online":0,"questionCount":2,"sumScore":12.5}],)"
                      R"("examTypes":[{"id":"a","seq":1,"name":"Quiz"},{"id":"b","seq":"2"},{"name":"n"}]}}])")
        << "142:0:ok:setting [T1/3/10/95/11;T2/0/2/12.5/10] [a/1/Quiz;b/0/;/-1/n]";
    // A real false does switch the paper offline. The fractional template id 12.5 reads as 0 and
    // is not cut to 12, so the paper prints as "/0/1/0/00".
    QTest::newRow("list offline paper") << "list"
                                        << QByteArray(R"([{"success":true,"data":{"examContents":[{"online":false,"questionCount":1,"examTemplateId":12.5}]}}])")
                                        << "142:0::setting [/0/1/0/00] []";
    // An empty data object still yields a record with two empty lists, whereas data that is an
    // array, two rows below, yields no record though the status stays 0.
    QTest::newRow("list empty data") << "list" << QByteArray(R"([{"success":true,"data":{}}])") << "142:0::setting [] []";
    QTest::newRow("list lists of wrong kind") << "list" << QByteArray(R"([{"success":true,"data":{"examContents":{},"examTypes":"x"}}])")
                                              << "142:0::setting [] []";
    QTest::newRow("list data not an object") << "list" << QByteArray(R"([{"success":true,"data":[1]}])") << "142:0::-";
    // When both texts are present "desc" wins; "msg" is the fallback, as the next row shows.
    QTest::newRow("list refused desc") << "list" << QByteArray(R"([{"success":false,"desc":"no papers","msg":"m"}])")
                                       << "142:-1:no papers:-";
    QTest::newRow("list refused msg") << "list" << QByteArray(R"([{"success":false,"msg":"busy"}])") << "142:-1:busy:-";
    QTest::newRow("list refused no text") << "list" << QByteArray(R"([{"success":false}])") << "142:-1::-";
    // An acknowledgement without any element counts as a failure and still raises one result, so
    // the receiver gets an answer.
    QTest::newRow("list empty ack") << "list" << QByteArray("[]") << "142:-1::-";

    // Exam records (143), read by the channel's own rules.
    QTest::newRow("records")
        << "record"
        << QByteArray(R"([{"success":true,"data":[{"examTitle":"E","examId":4,"examTemplateId":3,"examTypeId":"t","examTypeName":"Quiz",)"
                      R"("status":"END","durationTime":600},"x",{"status":2}]}])")
        << "143:0::records [E/4/3/t/Quiz/END/600;/-1/-1////0]";
    // Differs from the paper list: data of the wrong kind gives an empty record here, not a
    // missing one.
    QTest::newRow("records data not an array") << "record" << QByteArray(R"([{"success":true,"data":{}}])") << "143:0::records []";
    QTest::newRow("records refused desc") << "record" << QByteArray(R"([{"success":false,"desc":"d","msg":"m"}])") << "143:-1:d:-";
    // This parser does not fall back to "msg", so the text stays empty where the paper list would
    // show "m".
    QTest::newRow("records refused msg only") << "record" << QByteArray(R"([{"success":false,"msg":"m"}])") << "143:-1::-";
    QTest::newRow("records refused no desc") << "record" << QByteArray(R"([{"success":false}])") << "143:-1::-";
    QTest::newRow("records empty ack") << "record" << QByteArray("[]") << "143:-1::-";
    // The first element is itself an array, so the success flag inside it is not looked at and the
    // answer counts as refused.
    QTest::newRow("records first not an object") << "record" << QByteArray(R"([[{"success":true}]])") << "143:-1::-";

    // Paper issue (144).
    QTest::newRow("issued")
        << "issue"
        << QByteArray(R"([{"success":true,"data":{"examId":9,"difficultLevel":2,"questionCount":5,"totalScore":99.5,"durationTime":60,)"
                      R"("commitCount":1,"examLessonTitle":"L","notice":["a",3,"b"],"examTypeId":"t"}}])")
        << "144:0::issued 9/2/5/99.5/60/1/L/[a,b]/t";
    // A notice that is a plain string gives an empty list. In the row above, the number among the
    // notices is skipped and "a,b" remains. The missing exam id shows as -1, the other missing
    // numbers as 0.
    QTest::newRow("issued notice a string") << "issue" << QByteArray(R"([{"success":true,"data":{"questionCount":1,"notice":"a","totalScore":7}}])")
                                            << "144:0::issued -1/0/1/7/0/0//[]/";
    QTest::newRow("issued refused") << "issue" << QByteArray(R"([{"success":false,"desc":"exists"}])") << "144:-1:exists:-";

    // Committed list (152).
    QTest::newRow("committed")
        << "committed" << QByteArray(R"([{"success":true,"data":{"examId":5,"examTemplateId":3,"userIds":["a","b"]}}])")
        << "152:0::commits 5/3 {a:1,b:1}";
    // An id that is not a string is kept as an empty id instead of being dropped, so ["a",7] gives
    // two entries, with the empty one sorted first.
    QTest::newRow("committed ids of wrong kind") << "committed" << QByteArray(R"([{"success":true,"data":{"userIds":["a",7]}}])")
                                                 << "152:0::commits -1/-1 {:1,a:1}";
    // Two rules in one row: the "desc" of a success is not passed on, and an exam id sent as the
    // string "5" becomes 0, while the absent template id becomes -1.
    QTest::newRow("committed no desc on success") << "committed" << QByteArray(R"([{"success":true,"data":{"desc":"x","examId":"5"}}])")
                                                  << "152:0::commits 0/-1 {}";
    QTest::newRow("committed refused") << "committed" << QByteArray(R"([{"success":false,"msg":"no exam"}])") << "152:-1:no exam:-";

    // Answer overview request: silent on success, code 1 on failure.
    QTest::newRow("overview accepted") << "overview" << QByteArray(R"([{"success":true,"data":{}}])") << "";
    // Failures of this request go out under code 1 and not under the 147 of the overview event, so
    // a receiver has to watch both.
    QTest::newRow("overview refused") << "overview" << QByteArray(R"([{"success":false,"desc":"gone"}])") << "1:-1:gone:-";
    QTest::newRow("overview no answer") << "overview" << QByteArray("[]") << "1:-1::-";

    // Answer table (149).
    QTest::newRow("table")
        << "detail"
        << QByteArray(R"([{"success":true,"data":{"desc":"page","questionId":"q1","total":12,"curPageSize":8,"pageData":[)"
                      R"({"userId":"u1","userName":"Ann","timeCost":30,"timerCountRaw":"00:30","rightCount":2,"wrongCount":1,)"
                      R"("partRightCount":0,"reviewed":true},1,{"userId":"u2","reviewed":1}]}}])")
        << "149:0:page:table q1/12/8 [u1/Ann/30/00:30/2/1/0/1;u2//0//0/0/0/0]";
    // The table row above also shows that "reviewed":1 is not taken as true, and that the element
    // 1 among the page data is skipped.
    QTest::newRow("table refused") << "detail" << QByteArray(R"([{"success":false,"desc":"d"}])") << "149:-1:d:-";
    // Success without data keeps status 0 but has no record, so a receiver cannot infer a payload
    // from the status.
    QTest::newRow("table success without data") << "detail" << QByteArray(R"([{"success":true}])") << "149:0::-";

    // One student's answers (150): status 0 always.
    QTest::newRow("answers")
        << "user" << QByteArray(R"([{"success":true,"data":[{"answer":"x","rightAnswer":"y","correctionResult":"WRONG"},5,{}]}])")
        << "150:0::answers [x/y/WRONG;//]";
    // The status is 0 even for a refusal; the missing payload and the text are what tell it from a
    // success.
    QTest::newRow("answers refused") << "user" << QByteArray(R"([{"success":false,"desc":"no"}])") << "150:0:no:-";
    // An object where an array is expected gives no record, unlike the exam records, which come
    // back empty.
    QTest::newRow("answers data an object") << "user" << QByteArray(R"([{"success":true,"data":{"answer":"x"}}])") << "150:0::-";

    // Correction (151): no payload.
    QTest::newRow("corrected") << "correction" << QByteArray(R"([{"success":true,"data":{"desc":"saved"}}])") << "151:0:saved:-";
    // The text of a success is taken from inside "data", so without it the text is empty.
    QTest::newRow("corrected without data") << "correction" << QByteArray(R"([{"success":true}])") << "151:0::-";
    QTest::newRow("correction refused") << "correction" << QByteArray(R"([{"success":false,"msg":"late"}])") << "151:-1:late:-";
}

void ExamChannelTest::acknowledgements()
{
    QFETCH(QString, handler);
    QFETCH(QByteArray, ack);
    QFETCH(QString, expected);
    exampk::ChannelLog log;
    // On a const map a lookup of an unknown name returns an empty function, and calling that would
    // throw. This check fails the row with the name instead.
    QVERIFY2(ackTable().contains(handler), qPrintable(handler));
    ackTable()[handler](channel(), ackOf(ack.constData()));
    // Joining gives one string for both content and order; a handler that raises nothing compares
    // equal to "".
    QCOMPARE(log.take().join(" | "), expected);
}

// The expected text lists entries in the order raised, split by " | ". Events that reach the page
// begin with "wb" and carry the argument as compact JSON.
void ExamChannelTest::events_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("expected");

    // The escaped quote inside "t" must survive being parsed and written out again.
    QTest::newRow("start relayed") << "doorexam_start" << QByteArray(R"({"examId":1,"t":"a\"b"})")
                                   << R"(wb doorexam_start {"examId":1,"t":"a\"b"})";
    // Without an argument the page still gets the event, with an empty JSON text, hence the
    // trailing space in the expected entry.
    QTest::newRow("start without message") << "doorexam_start" << QByteArray("<none>") << "wb doorexam_start ";
    QTest::newRow("self-study start relayed") << "studyexam_std_start" << QByteArray("[1,2]") << "wb studyexam_std_start [1,2]";
    // The relay must come before result 145; swapping the two in the handler would fail this row.
    QTest::newRow("ready relayed then reported") << "doorexam_ready" << QByteArray(R"({"examId":2})")
                                                 << R"(wb doorexam_ready {"examId":2} | 145:0::-)";
    QTest::newRow("self-study ready only relayed") << "studyexam_std_ready" << QByteArray(R"({"examId":2})")
                                                   << R"(wb studyexam_std_ready {"examId":2})";
    QTest::newRow("rank shown") << "doorexam_rank_show" << QByteArray("{}") << "wb doorexam_rank_show {} | 146:0::-";
    QTest::newRow("rank closed without message") << "doorexam_rank_close" << QByteArray("<none>") << "wb doorexam_rank_close  | 155:0::-";
    QTest::newRow("entered count relayed only") << "doorexam_entered_stu_count" << QByteArray(R"({"count":3})")
                                                << R"(wb doorexam_entered_stu_count {"count":3})";
    QTest::newRow("teacher correction relayed") << "yql_fbquestion_teacher_correction" << QByteArray(R"({"q":"1"})")
                                                << R"(wb yql_fbquestion_teacher_correction {"q":"1"})";
    QTest::newRow("end relayed") << "doorexam_end" << QByteArray("{}") << "wb doorexam_end {}";

    // Commit states.
    QTest::newRow("one commit") << "doorexam_status_change" << QByteArray(R"({"userId":"u1","commit":true})")
                                << "153:0::commits 0/-1 {u1:1}";
    // The exam id is taken when present. In the row above it is absent and reads 0, whereas the
    // chunk event reports -1 in that situation.
    QTest::newRow("one commit with exam") << "doorexam_status_change" << QByteArray(R"({"examId":8,"userId":"u1","commit":false})")
                                          << "153:0::commits 8/-1 {u1:0}";
    // A single commit must be an object. An array is ignored without a result, even if it holds a
    // fitting object.
    QTest::newRow("one commit of wrong kind") << "doorexam_status_change" << QByteArray(R"([{"userId":"u1"}])") << "";
    QTest::newRow("one commit without message") << "doorexam_status_change" << QByteArray("<none>") << "";
    // The exam id is looked for in the first element alone. That element is the number 1, so the
    // id stays -1 although the second one says 5; the commit of "a" is still counted.
    QTest::newRow("chunk first not an object")
        << "doorexam_status_change_chunk" << QByteArray(R"([1,{"examId":5,"userId":"a","commit":true}])") << "154:0::commits -1/-1 {a:1}";
    // Entries are applied in order into one map: "a" is set to true, then "b", then "a" to false,
    // which ends as {a:0,b:1}. The id 5 comes from the first entry.
    QTest::newRow("chunk later state wins")
        << "doorexam_status_change_chunk"
        << QByteArray(R"([{"examId":5,"userId":"a","commit":true},{"userId":"b","commit":true},{"userId":"a","commit":false}])")
        << "154:0::commits 5/-1 {a:0,b:1}";
    // An empty chunk raises nothing at all, so a receiver does not get a result with an empty set
    // of users.
    QTest::newRow("chunk empty") << "doorexam_status_change_chunk" << QByteArray("[]") << "";
    QTest::newRow("chunk an object") << "doorexam_status_change_chunk" << QByteArray(R"({"userId":"a"})") << "";

    // Answer overviews.
    QTest::newRow("overview")
        << "yql_fbquestion_answer_basic"
        << QByteArray(R"({"questionId":"q1","questionEnd":true,"title":"Q","submitCount":3,"reviewedCount":1,"allUserCount":4})")
        << "147:0::blank q1/1/Q/3/1/4";
    // Absent members fall back to an empty title, an open question and zero counts. An update is
    // therefore a complete record on its own, not a difference to the one before.
    QTest::newRow("overview update") << "yql_fbquestion_answer_basic_update" << QByteArray(R"({"questionId":"q2","submitCount":4})")
                                     << "148:0::blank q2/0//4/0/0";
}

// Looks the handler up by event name in the channel's own table, so a row also proves that the
// name is bound to a handler with the expected effect.
void ExamChannelTest::events()
{
    QFETCH(QString, event);
    QFETCH(QByteArray, message);
    QFETCH(QString, expected);
    const EventHandler handler = exampk::handlerOf<CClassroomExamSocket>(event);
    // Must come before the call below, since handlerOf returns null for an unbound name.
    QVERIFY2(handler, qPrintable(event));
    exampk::ChannelLog log;
    sio::message::list ack;
    (channel().*handler)(event.toStdString(), eventMessage(message), true, ack);
    QCOMPARE(log.take().join(" | "), expected);
    // Event handlers are handed a list for a reply; these leave it empty.
    QVERIFY(ack.empty());
}

// Refusals made before anything is sent are reported under code 1 with status 0, so here the text
// and not the status marks the failure.
void ExamChannelTest::refusedArguments_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("expected");
    // Taking the lambda as a Request parameter converts it to the type declared for the column;
    // streaming the bare lambda would not match it.
    auto row = [](const char* name, Request r, const char* expected) { QTest::newRow(name) << r << QString::fromLatin1(expected); };
    row("issue without type", [](CSocketControl& f) { f.lssueExamPaper(3, QString(), 60); }, "1:0:failed to lssue exam paper:-");
    row("issue negative template", [](CSocketControl& f) { f.lssueExamPaper(-1, "t", 60); }, "1:0:failed to lssue exam paper:-");
    row("issue negative duration", [](CSocketControl& f) { f.lssueExamPaper(3, "t", -1); }, "1:0:failed to lssue exam paper:-");
    // Marks the boundary: -1 raises the error for template and duration, 0 does not. The two
    // committed list rows check the same edge for the exam id.
    row("issue zero template and duration", [](CSocketControl& f) { f.lssueExamPaper(0, "t", 0); }, "");
    row("committed negative exam", [](CSocketControl& f) { f.getExamCommittedList(-1); }, "1:0:failed to get exam committed list:-");
    row("committed exam 0", [](CSocketControl& f) { f.getExamCommittedList(0); }, "");
    // From here on, a missing argument raises no result, not even code 1, so a caller gets no
    // notice through this signal.
    row("overview without id", [](CSocketControl& f) { f.getBlankAnswerInfo(QString()); }, "");
    row("table without user", [](CSocketControl& f) { f.getBlankAnswerCorrectInfo("q", QString(), 8, 1); }, "");
    row("answers without user", [](CSocketControl& f) { f.getUserCorrectInfo("q", QString()); }, "");
    row("correction without results", [](CSocketControl& f) { f.correctAnswer("q", "s", {}); }, "");
    row("correction without sid", [](CSocketControl& f) { f.correctAnswer("q", QString(), {"RIGHT"}); }, "");
}

void ExamChannelTest::refusedArguments()
{
    QFETCH(Request, request);
    QFETCH(QString, expected);
    exampk::ChannelLog log;
    request(*CSocketControl::instance());
    QCOMPARE(log.take().join(" | "), expected);
}

// Pins the exact layout of the envelope: the method name and its object sit together in an inner
// array that closes the outer one. A change in position or nesting fails the text comparison.
void ExamChannelTest::yqlMessageShape()
{
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["role"] = sio::string_message::create("teacher");
    const sio::message::ptr yql = CClassroomExamSocket::yqlMessage("teacherCorrection", object);
    QCOMPARE(sioread::compactJson(yql), QStringLiteral(R"([0,0,-1,"yqlMessage",["teacherCorrection",{"role":"teacher"}]])"));
}

// Each row expects both a warning and a result: bad data is reported in the log, yet the receiver
// still gets its answer.
void ExamChannelTest::badInputWarns_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("expected");
    QTest::newRow("paper without questions")
        << "list" << QByteArray(R"([{"success":true,"data":{"examContents":[{"title":"T","examTemplateId":4}]}}])")
        << "exam paper without questions: 4" << "142:0::setting [T/4/0/0/10] []";
    // The warning names the exam id, and the issued record is still delivered with a question
    // count of 0.
    QTest::newRow("issued paper without questions") << "issue" << QByteArray(R"([{"success":true,"data":{"examId":3}}])")
                                                    << "issued exam without questions: 3" << "144:0::issued 3/0/0/0/0/0//[]/";
    QTest::newRow("answer table for no question") << "detail" << QByteArray(R"([{"success":true,"data":{"total":1}}])")
                                                  << "answer table without a question id" << "149:0::table /1/0 []";
    // The warning accompanies the entry with the empty id, which stays in the record.
    QTest::newRow("committed id not a string") << "committed" << QByteArray(R"([{"success":true,"data":{"userIds":[7]}}])")
                                               << "committed list: a user id that is not a string" << "152:0::commits -1/-1 {:1}";
    // Worth a row of its own because the result keeps status 0 on a refusal, so the warning is the
    // plain sign of it in the log.
    QTest::newRow("answers for an unknown question") << "user" << QByteArray(R"([{"success":false,"desc":"unknown question"}])")
                                                     << "yql_fbquestion_user_answer refused: unknown question"
                                                     << "150:0:unknown question:-";
    QTest::newRow("answer table of an unknown question") << "detail" << QByteArray(R"([{"success":false,"msg":"unknown question"}])")
                                                         << "yql_fbquestion_answer_detail refused: unknown question"
                                                         << "149:-1:unknown question:-";
    QTest::newRow("correction of an unknown question") << "correction" << QByteArray(R"([{"success":false,"desc":"no such question"}])")
                                                       << "teacherCorrection refused: no such question" << "151:-1:no such question:-";
    // The warning starts with the event name of the current mode. It reads "doorexam_list" because
    // init() has switched self-study off.
    QTest::newRow("paper list refused") << "list" << QByteArray(R"([{"success":false,"desc":"no exam"}])")
                                        << "doorexam_list refused: no exam" << "142:-1:no exam:-";
}

void ExamChannelTest::badInputWarns()
{
    QFETCH(QString, handler);
    QFETCH(QByteArray, ack);
    QFETCH(QString, warning);
    QFETCH(QString, expected);
    exampk::ChannelLog log;
    // Has to be set before the call. Qt Test fails the test if a message with exactly this text
    // does not arrive, so this is a check and not just a filter.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    ackTable()[handler](channel(), ackOf(ack.constData()));
    QCOMPARE(log.take().join(" | "), expected);

    // Overviews without a usable question id: status -1, a payload only for an object.
    const QList<QPair<QByteArray, QString>> overviews = {
        {R"({"title":"Q","submitCount":2})", "147:-1::blank /0/Q/2/0/0"},
        {R"({"questionId":""})", "147:-1::blank /0//0/0/0"},
        {"[1]", "147:-1::-"},
        {"<none>", "147:-1::-"},
    };
    // These cases do not depend on the data row and are run again with each one, reusing its log,
    // which the comparison above has already emptied.
    for (const auto& overview : overviews) {
        // One announcement covers one message, so it is repeated in each pass.
        QTest::ignoreMessage(QtWarningMsg, "answer overview without a question id, code 147");
        sio::message::list none;
        // An object without a usable id still yields its record, such as "/0/Q/2/0/0", but with
        // status -1; an array or no argument yields none.
        channel().on_yql_fbquestion_answer_basic_event("yql_fbquestion_answer_basic", eventMessage(overview.first), false, none);
        QCOMPARE(log.take().join(" | "), overview.second);
    }
}

void ExamChannelTest::correctionNeverLogsTheSid()
{
    YqLogCapture capture;
    exampk::ChannelLog log;
    // Two calls, one with results and one without, so that both the normal and the refused path
    // are searched for the sid.
    CSocketControl::instance()->correctAnswer("q7", "sid-secret-4711", {"RIGHT", "WRONG"});
    CSocketControl::instance()->correctAnswer("q7", "sid-secret-4711", {});
    // These two checks show that the capture works and that the call was logged. Without them the
    // absence of the sid below would prove nothing.
    QVERIFY(capture.anyContains("correctAnswer"));
    QVERIFY(capture.anyContains("q7"));
    QVERIFY2(!capture.anyContains("sid-secret-4711"), qPrintable(capture.lines().join('\n')));
    QCOMPARE(log.take(), QStringList());
}

void ExamChannelTest::hostileInputNeverCrashes()
{
    // Every handler with empty, wrong-kind and wrong-member input: at most one result each,
    // acknowledgements exactly one (or none for a successful overview request).
    const QList<QByteArray> inputs = {
        "<none>", "0", "1.5", R"("text")", "true", "null", "[]", R"([1,"a",null])", "{}",
        R"({"success":"yes","data":[1],"desc":{},"msg":[],"examContents":5,"examTypes":{"a":1},"notice":{},)"
        R"("pageData":"x","userIds":{},"questionId":3,"userId":[],"commit":"1","examId":"x"})",
        R"([{"success":true,"data":"x"}])", R"([[{"success":true}]])",
        R"({"success":true,"data":{"examContents":[null,[],{"online":null}],"pageData":[{}],"userIds":[null,{}],"notice":[null]}})",
    };
    for (const QByteArray& input : inputs) {
        for (const auto& binding : CClassroomExamSocket::eventBindings()) {
            // A new log for each call keeps the counts apart. It also frees the payloads, and
            // aborts the run on a code that takePayload does not know.
            exampk::ChannelLog log;
            sio::message::list ack;
            (channel().*binding.handler)(binding.name, eventMessage(input), true, ack);
            const QStringList raised = log.take();
            // Relays to the page are left out of the count, because an event may be relayed and
            // also raise a result.
            int results = 0;
            for (const QString& r : raised)
                results += r.startsWith("wb ") ? 0 : 1;
            QVERIFY2(results <= 1, qPrintable(QString::fromLatin1(binding.name) + " " + input));
        }
        const sio::message::ptr m = eventMessage(input);
        sio::message::list list;
        if (m)
            list.push(m);
        for (auto it = ackTable().begin(); it != ackTable().end(); ++it) {
            exampk::ChannelLog log;
            it.value()(channel(), list);
            QVERIFY2(log.size() <= 1, qPrintable(it.key() + " " + input));
            // The overview request is exempt, as it raises nothing on success. Any other
            // acknowledgement must answer whatever it was given, or the receiver would wait in
            // vain.
            if (it.key() != "overview")
                QVERIFY2(log.size() == 1, qPrintable(it.key() + " " + input));
        }
    }
}

// Twenty page messages, a request and one more message go into the queue; the recorded order must
// equal the order in which they were added.
void ExamChannelTest::whiteboardRequestsKeepThePagesOrder()
{
    // A worker that forwards slowly: page messages pile up, and a request added after them must
    // run after the last of them, on the worker.
    CSocketForwardEmitter emitter;
    QStringList order;
    std::mutex mutex;
    emitter.setForwarder([&](const QString& event, const QString&, const QString& uuid) {
        // The pause makes forwarding slower than adding, so a backlog exists when the request
        // arrives. It is taken outside the lock, so the request can use the mutex meanwhile.
        QThread::msleep(2);
        std::lock_guard<std::mutex> lock(mutex);
        order << event + uuid;
    });
    emitter.start();
    for (int i = 0; i < 20; ++i)
        emitter.add("whiteboard_data", "[]", QString::number(i));
    std::thread::id ranOn;
    emitter.addSend([&] {
        std::lock_guard<std::mutex> lock(mutex);
        order << "request";
        // Remembered so that the test can show the request did not run on the thread that added
        // it.
        ranOn = std::this_thread::get_id();
    });
    // A message behind the request shows that it holds its place in the queue and is not pushed to
    // the end.
    emitter.add("whiteboard_data", "[]", "after");
    QTRY_COMPARE_WITH_TIMEOUT(emitter.queuedCount(), 0, 5000);
    // The list is read below without the mutex, so the worker has to be stopped first.
    emitter.stop();
    QStringList expected;
    for (int i = 0; i < 20; ++i)
        expected << "whiteboard_data" + QString::number(i);
    expected << "request" << "whiteboard_dataafter";
    QCOMPARE(order, expected);
    // A default id would pass this check too; the "request" entry in the compared order is what
    // proves that the callback ran.
    QVERIFY(ranOn != std::this_thread::get_id());
}

void ExamChannelTest::whiteboardRequestsSendAtOnceWithoutWorker()
{
    // start() is left out on purpose of the case: with no worker running, addSend must call the
    // function before it returns, which the plain local flag can then show.
    CSocketForwardEmitter emitter;
    bool ran = false;
    emitter.addSend([&ran] { ran = true; });
    QVERIFY(ran);
    // The function must not also stay queued, or a worker started later would send the request a
    // second time.
    QCOMPARE(emitter.queuedCount(), 0);
}

// Supplies a main with a QCoreApplication and no GUI. The moc file is included after it because a
// class with Q_OBJECT defined in a source file needs its meta-object code in the same unit.
QTEST_GUILESS_MAIN(ExamChannelTest)
#include "socket_channels_exam_test.moc"
