// The classroom exam, fill-in correcting and video PK channels as the room server sees them
// (event name, argument JSON types, acknowledgement asked for), their results when it answers
// or sends events, their failures when it never answers, an exam round and a PK round between a teacher and a student client, and the
// channel's whiteboard requests behind the page's queued whiteboard messages, all against a
// socket.io 2.5.1 server on 127.0.0.1.
#include "CClassroomExamSocket.h"
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CSocketForwardEmitter.h"
#include "CVideoPKSocket.h"
#include "CYqYavCore.h"
#include "ChannelAckDeadlines.h"
#include "ChannelWireRoom.h"
#include "ExamPKResults.h"
#include "logcapture/YqLogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>
#include <functional>

using Request = std::function<void(CSocketControl&)>;
// QtTest keeps row values in QVariant, so the callable type has to be a known metatype before
// addColumn<Request> and QFETCH can carry it.
Q_DECLARE_METATYPE(Request)

class ExamPKWireTest : public QObject
{
    Q_OBJECT
private slots:
    // The room is opened once and shared by all cases, so anything a case changes on the server
    // side stays in force for the cases after it unless it is undone.
    void initTestCase() { m_room.open(); }
    void cleanupTestCase() { m_room.close(); }
    void init()
    {
        // The self-study flag lives in a process-wide singleton and some rows turn it on while
        // they run. QtTest calls init() before each data row, so clearing it here keeps one row's
        // setting out of the next.
        CYqYavCore::instance()->setInSelfStudyRoomExam(false);
        m_room.beginCase();
    }

    void wireForm_data();
    void wireForm();
    void answered_data();
    void answered();
    void serverEvents_data();
    void serverEvents();
    void unanswered_data();
    void unanswered();
    void examRoundEndToEnd();
    void pkRoundEndToEnd();
    void correctingKeepsThePagesOrder();
    void correctionFrameLogHidesTheSid();

private:
    CSocketControl* facade() { return CSocketControl::instance(); }
    bool nextRequest(QJsonObject* found, int timeoutMs = 5000) { return m_room.nextRequest(found, timeoutMs); }
    void script(const QString& line) { m_room.script(line); }
    // What arrived until nothing came for @p quietMs, in order.
    QStringList settle(int quietMs = 300)
    {
        // Waiting comes before taking, so late entries are included. Taking also empties the log,
        // which is why each later comparison in a round sees just the entries of its own step.
        m_room.settle(quietMs);
        return m_log->take();
    }
    // Waits until @p count entries starting with @p prefix arrived.
    bool waitFor(const QString& prefix, int count, int timeoutMs = 5000)
    {
        // The predicate counts the whole current log, not just new arrivals, so entries of an
        // earlier step must have been taken first. The colon in prefixes such as "145:" ends the
        // number, so a longer number cannot match.
        return reqtest::waitUntil([this, &prefix, count] { return m_log->countStartingWith(prefix) >= count; }, timeoutMs);
    }
    // Settles and returns what arrived, sorted (two clients' results interleave).
    QStringList settleSorted()
    {
        // Entries from the teacher's and the student's client have no fixed order between them.
        // Sorting is by text, so numbered results come before the "wb" lines, and expected lists
        // must be written in that order.
        QStringList got = settle();
        std::sort(got.begin(), got.end());
        return got;
    }
    // What arrived once the entries of @p expect ("a | b") are in, or after a quiet wait when
    // nothing is expected.
    QString settleFor(const QString& expect);

    // Declaration order matters for these four members: the room's callbacks use the log, and the
    // two references below are bound to parts of the room. Entries read
    // "number:status:text:payload", with "-" for no payload, or "wb event data" for an event
    // passed on to the whiteboard page.
    std::unique_ptr<exampk::ChannelLog> m_log = std::make_unique<exampk::ChannelLog>();
    // The callbacks let the room see how many entries have arrived and throw them away without
    // knowing the log's type.
    reqtest::ChannelWireRoom m_room{[this] { return m_log->size(); }, [this] { m_log->take(); }};
    sio_peers::NodePeer& m_server = m_room.server();
    size_t& m_seen = m_room.seen();
};

// The number of entries to wait for comes from the expected text itself, so a row passes as soon
// as its results are in and waits the full five seconds just when something is missing.
QString ExamPKWireTest::settleFor(const QString& expect)
{
    // One more than the number of separators: "wb doorexam_ready {...} | 145:0::-" has one
    // separator and so waits for two entries. An empty text expects none and skips the loop below.
    const int want = expect.isEmpty() ? 0 : expect.count(QLatin1String(" | ")) + 1;
    QElapsedTimer clock;
    clock.start();
    // Running out of time is not an error here. The caller's comparison then fails and shows which
    // entries did arrive.
    while (m_log->size() < want && clock.elapsed() < 5000)
        reqtest::pumpEvents();
    // The extra quiet wait catches surplus entries, such as a result reported twice. When nothing
    // is expected this wait is the whole check, so it is longer.
    return settle(want ? 100 : 300).join(" | ");
}

// Each row pairs a facade call with the event name and the JSON argument array the server must
// receive. An empty event name means the call must send nothing at all.
void ExamPKWireTest::wireForm_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("args");
    auto row = [](const char* name, Request r, const char* event, const char* args) {
        QTest::newRow(name) << r << QString::fromLatin1(event) << QString::fromUtf8(args);
    };
    // The flag is set when the request runs, not when the table is built. The table is built once
    // before the rows, and init() would clear a flag set at that time.
    auto selfStudy = [](Request r) {
        return Request([r](CSocketControl& f) {
            CYqYavCore::instance()->setInSelfStudyRoomExam(true);
            r(f);
        });
    };
    // Classroom exam.
    row("paper list", [](CSocketControl& f) { f.getExamSettingInfo(); }, "doorexam_list", "[]");
    row("self-study paper list", selfStudy([](CSocketControl& f) { f.getExamSettingInfo(); }), "studyexam_std_list", "[]");
    // Self-study mode renames the paper list and the issue request, but the record and committed
    // list requests keep their classroom names. These rows hold both halves of that rule.
    row("self-study records keep their name", selfStudy([](CSocketControl& f) { f.getExamRecordInfo(); }), "doorexam_record", "[]");
    // The type id contains a quote and a non-ASCII letter, so the row fails if the text is not
    // escaped or loses its UTF-8 encoding on the way.
    row("issue paper", [](CSocketControl& f) { f.lssueExamPaper(3, u8"typ\"ü", 60); }, "doorexam_ready",
        u8R"([{"durationTime":60,"examTemplateId":3,"examTypeId":"typ\"ü"}])");
    // Zero is a valid template id and a valid duration and is sent as it is. A null type id, as in
    // the next row, stops the request.
    row("self-study issue", selfStudy([](CSocketControl& f) { f.lssueExamPaper(0, "t", 0); }), "studyexam_std_ready",
        R"([{"durationTime":0,"examTemplateId":0,"examTypeId":"t"}])");
    row("issue refused", [](CSocketControl& f) { f.lssueExamPaper(3, QString(), 60); }, "", "");
    row("committed list", [](CSocketControl& f) { f.getExamCommittedList(5); }, "doorexam_committed_list", R"([{"examId":5}])");
    row("self-study committed list keeps its name", selfStudy([](CSocketControl& f) { f.getExamCommittedList(0); }),
        "doorexam_committed_list", R"([{"examId":0}])");
    // Fill-in correcting.
    row("answer overview", [](CSocketControl& f) { f.getBlankAnswerInfo("q1"); }, "whiteboard_data",
        R"([[0,0,-1,"yqlMessage",["sendClickAnswerDetail",{"questionId":"q1","role":"teacher"}]]])");
    row("answer overview without id", [](CSocketControl& f) { f.getBlankAnswerInfo(QString()); }, "", "");
    // The call takes the page size before the page number, while the JSON names them: 8 and 3 must
    // arrive as pageSize 8 and pageNo 3. Different numbers are used so that a swap shows.
    row("answer table", [](CSocketControl& f) { f.getBlankAnswerCorrectInfo("q1", "u1", 8, 3); }, "yql_fbquestion_answer_detail",
        R"([{"pageNo":3,"pageSize":8,"questionId":"q1","userId":"u1"}])");
    row("answer table without question", [](CSocketControl& f) { f.getBlankAnswerCorrectInfo(QString(), "u1", 8, 3); }, "", "");
    row("user answers", [](CSocketControl& f) { f.getUserCorrectInfo("q1", "u1"); }, "yql_fbquestion_user_answer",
        R"([{"questionId":"q1","userId":"u1"}])");
    row("user answers without user", [](CSocketControl& f) { f.getUserCorrectInfo("q1", QString()); }, "", "");
    // A correction has no event of its own. It travels as a whiteboard_data frame whose fifth
    // element holds the message name and its body, the same envelope the answer overview uses. The
    // two raw strings join into one JSON text.
    row("correction", [](CSocketControl& f) { f.correctAnswer("q1", "s1", {"RIGHT", "WRONG"}); }, "whiteboard_data",
        R"([[0,0,-1,"yqlMessage",["teacherCorrection",{"bizLine":"yav","operation":{"correctionResult":["RIGHT","WRONG"],"sid":"s1"},)"
        R"("questionId":"q1","role":"teacher"}]]])");
    // An empty result list counts as nothing to correct, so no frame goes out.
    row("correction without results", [](CSocketControl& f) { f.correctAnswer("q1", "s1", {}); }, "", "");
    // Video PK.
    row("pk ready", [](CSocketControl& f) { f.pkReady(2); }, "pk_ready", R"([{"vsCount":2}])");
    // A null user id is left out of the JSON rather than sent empty, and group 0 is a real group
    // that must be sent. The next row is the reverse: group -1 means no group and its key is left
    // out.
    row("pk add to group", [](CSocketControl& f) { f.pkAddUser(7, QString(), true, 2, 0); }, "pk_add_user",
        R"([{"pkId":7,"opsLeft":true,"seat":2,"groupId":0}])");
    row("pk add user", [](CSocketControl& f) { f.pkAddUser(7, "u1", false, 1, -1); }, "pk_add_user",
        R"([{"pkId":7,"userId":"u1","opsLeft":false,"seat":1}])");
    // With neither a user nor a group there is nobody to seat, so nothing is sent.
    row("pk add nobody", [](CSocketControl& f) { f.pkAddUser(7, QString(), false, 1, -1); }, "", "");
    row("pk remove", [](CSocketControl& f) { f.pkRemoveUser(7, "u1"); }, "pk_remove_user", R"([{"pkId":7,"userId":"u1"}])");
    row("pk remove nobody", [](CSocketControl& f) { f.pkRemoveUser(7, QString()); }, "", "");
    row("pk basic info", [](CSocketControl& f) { f.pkBasicInfo(7); }, "pk_basic_info", R"([{"pkId":7}])");
    row("pk users", [](CSocketControl& f) { f.pkUsersInfo(7); }, "pk_users_info", R"([{"pkId":7}])");
    // The refresh sends the same event as the plain users request. The two differ in how their
    // answers are reported, which the answered rows cover.
    row("pk users refresh", [](CSocketControl& f) { f.pkRefreshUsersInfo(7); }, "pk_users_info", R"([{"pkId":7}])");
    row("pk start", [](CSocketControl& f) { f.pkStart(7); }, "pk_start", R"([{"pkId":7}])");
    row("pk end", [](CSocketControl& f) { f.pkEnd(7); }, "pk_end", R"([{"pkId":7}])");
    row("pk result", [](CSocketControl& f) { f.pkResultInfo(7); }, "pk_result_info", R"([{"pkId":7}])");
    row("pk result page close", [](CSocketControl& f) { f.pkResultPageClose(7, true); }, "pk_result_page_close",
        R"([{"pkId":7,"uiForceClose":true}])");
}

void ExamPKWireTest::wireForm()
{
    QFETCH(Request, request);
    QFETCH(QString, event);
    QFETCH(QString, args);
    request(*facade());
    QJsonObject sent;
    if (event.isEmpty()) {
        // Silence can only be shown by waiting, here for 300 ms. If a frame does arrive, the
        // failure message prints it.
        QVERIFY2(!nextRequest(&sent, 300), qPrintable(QJsonDocument(sent).toJson(QJsonDocument::Compact)));
        settle(20);
        return;
    }
    QVERIFY(nextRequest(&sent));
    QCOMPARE(sent.value("name").toString(), event);
    const QJsonArray got = sent.value("args").toArray();
    // QJsonObject comparison does not depend on key order, so the rows may list keys in whichever
    // order reads best.
    QCOMPARE(got, QJsonDocument::fromJson(args.toUtf8()).array());
    // Integers and flags keep their JSON kinds.
    if (event.startsWith("pk_add_user"))
        QVERIFY(got.at(0).toObject().value("opsLeft").isBool());
    // The server must see that an acknowledgement was asked for, since the channel reports its
    // result from that answer.
    QVERIFY(sent.value("ack").toBool());
    // One call must produce exactly one frame, so a second one within this wait fails the row.
    QVERIFY(!nextRequest(&sent, 50));
    settle(50);
}

// The answer column is the event name followed by the JSON arguments the server acknowledges with,
// and the expect column is the text of the resulting log entries. An empty expectation means the
// answer must lead to no report.
void ExamPKWireTest::answered_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expect");
    auto row = [](const char* name, Request r, const char* answer, const char* expect) {
        QTest::newRow(name) << r << QString::fromUtf8(answer) << QString::fromUtf8(expect);
    };
    // The description inside the data becomes the text field of the result, here "two", while the
    // paper and the type each become one bracketed group.
    row("self-study paper list",
        [](CSocketControl& f) {
            CYqYavCore::instance()->setInSelfStudyRoomExam(true);
            f.getExamSettingInfo();
        },
        R"(studyexam_std_list [{"success":true,"data":{"desc":"two","examContents":[{"title":"T","examTemplateId":3,"questionCount":4,"sumScore":95}],"examTypes":[{"id":"a","seq":1,"name":"Quiz"}]}}])",
        "142:0:two:setting [T/3/4/95/10] [a/1/Quiz]");
    // The refusal has both texts, and desc wins over msg: the entry reads "no records", not "m".
    // When desc is absent, msg is used, as the refused user answers show.
    row("records refused", [](CSocketControl& f) { f.getExamRecordInfo(); },
        R"(doorexam_record [{"success":false,"desc":"no records","msg":"m"}])", "143:-1:no records:-");
    // Fields missing from the answer are read as 0 or as empty text, so a partial answer still
    // gives a full result.
    row("paper issued", [](CSocketControl& f) { f.lssueExamPaper(3, "t", 60); },
        R"(doorexam_ready [{"success":true,"data":{"examId":9,"questionCount":4,"totalScore":100,"durationTime":60,"notice":["n1"],"examTypeId":"t"}}])",
        "144:0::issued 9/0/4/100/60/0//[n1]/t");
    // A negative template id is refused with a result under number 1, although no answer is
    // scripted. Zero is still accepted, as the wire form rows show.
    row("issue refused", [](CSocketControl& f) { f.lssueExamPaper(-1, "t", 60); }, "", "1:0:failed to lssue exam paper:-");
    // The answer lists just the ids of those who have committed, so each listed user gets the
    // value 1 in the commit map.
    row("committed", [](CSocketControl& f) { f.getExamCommittedList(9); },
        R"(doorexam_committed_list [{"success":true,"data":{"examId":9,"examTemplateId":3,"userIds":["s1","s2"]}}])",
        "152:0::commits 9/3 {s1:1,s2:1}");
    row("overview refused", [](CSocketControl& f) { f.getBlankAnswerInfo("q1"); },
        R"(whiteboard_data [{"success":false,"desc":"question closed"}])", "1:-1:question closed:-");
    row("answer table", [](CSocketControl& f) { f.getBlankAnswerCorrectInfo("q1", "u1", 8, 1); },
        R"(yql_fbquestion_answer_detail [{"success":true,"data":{"questionId":"q1","total":1,"curPageSize":1,"pageData":[{"userId":"u1","reviewed":true}]}}])",
        "149:0::table q1/1/1 [u1//0//0/0/0/1]");
    // A refusal keeps status 0 for this request, where the refused records above carry -1, so its
    // text is what tells the failure.
    row("user answers refused", [](CSocketControl& f) { f.getUserCorrectInfo("q1", "u1"); },
        R"(yql_fbquestion_user_answer [{"success":false,"msg":"unknown question"}])", "150:0:unknown question:-");
    row("correction saved", [](CSocketControl& f) { f.correctAnswer("q1", "s1", {"RIGHT"}); },
        R"(whiteboard_data [{"success":true,"data":{"desc":"saved"}}])", "151:0:saved:-");
    row("pk ready", [](CSocketControl& f) { f.pkReady(1); }, R"(pk_ready [{"success":true,"data":{"pkId":7,"vsCount":1}}])",
        "216:0::pk 7/1/////0/0 -");
    // The three digits after the user's names are the online, microphone and camera flags, so
    // "100" is a user who is online with both devices off. The plain users request shares this
    // event but not the number 224.
    row("pk users refreshed", [](CSocketControl& f) { f.pkRefreshUsersInfo(7); },
        R"(pk_users_info [{"success":true,"data":{"pkId":7,"leftUsers":[{"userId":"s1","online":true}]}}])",
        "224:0::users 7 [s1///100/0/0/0/0/0/0/0/0] [] ");
    // A refused users request is dropped without a report, as is a refused PK end below. A refused
    // start or result does report, so callers cannot count on hearing of every refusal.
    row("pk users refused", [](CSocketControl& f) { f.pkUsersInfo(7); }, R"(pk_users_info [{"success":false}])", "");
    row("pk start refused", [](CSocketControl& f) { f.pkStart(7); }, R"(pk_start [{"success":false,"desc":"not ready"}])",
        "225:-1:not ready:-");
    row("pk end refused", [](CSocketControl& f) { f.pkEnd(7); }, R"(pk_end [{"success":false,"desc":"x"}])", "");
    row("pk result refused", [](CSocketControl& f) { f.pkResultInfo(7); }, R"(pk_result_info [{"success":false,"msg":"gone"}])",
        "229:-1:gone:-");
    row("pk result page closed", [](CSocketControl& f) { f.pkResultPageClose(7, true); },
        R"(pk_result_page_close [{"success":true,"data":{"uiForceClose":true}}])", "230:0::close 1");
}

void ExamPKWireTest::answered()
{
    QFETCH(Request, request);
    QFETCH(QString, answer);
    QFETCH(QString, expect);
    // The answer must be in place before the request goes out, or the server could handle the
    // request without it.
    if (!answer.isEmpty())
        script(QStringLiteral("answer ") + answer);
    request(*facade());
    QCOMPARE(settleFor(expect), expect);
}

// Rows name the event to keep unanswered and the failure it must end in. Some requests fail under
// their own result number, such as 149 for the answer table, and others under the general number
// 1.
void ExamPKWireTest::unanswered_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("expect"); // %1: the time-out text
    auto row = [](const char* name, Request r, const char* event, const char* expect) {
        QTest::newRow(name) << r << QString::fromLatin1(event) << QString::fromUtf8(expect);
    };
    row("paper list", [](CSocketControl& f) { f.getExamSettingInfo(); }, "doorexam_list", "142:-1:%1:-");
    row("self-study paper list",
        [](CSocketControl& f) {
            CYqYavCore::instance()->setInSelfStudyRoomExam(true);
            f.getExamSettingInfo();
        },
        "studyexam_std_list", "142:-1:%1:-");
    row("records", [](CSocketControl& f) { f.getExamRecordInfo(); }, "doorexam_record", "143:-1:%1:-");
    row("issue", [](CSocketControl& f) { f.lssueExamPaper(3, "t", 60); }, "doorexam_ready", "144:-1:%1:-");
    row("committed", [](CSocketControl& f) { f.getExamCommittedList(9); }, "doorexam_committed_list", "152:-1:%1:-");
    row("overview", [](CSocketControl& f) { f.getBlankAnswerInfo("q1"); }, "whiteboard_data", "1:-1:%1:-");
    row("answer table", [](CSocketControl& f) { f.getBlankAnswerCorrectInfo("q1", "u1", 8, 1); },
        "yql_fbquestion_answer_detail", "149:-1:%1:-");
    // The time-out keeps status 0 here, matching the refusal of the same request.
    row("user answers", [](CSocketControl& f) { f.getUserCorrectInfo("q1", "u1"); }, "yql_fbquestion_user_answer",
        "150:0:%1:-");
    row("correction", [](CSocketControl& f) { f.correctAnswer("q1", "s1", {"RIGHT"}); }, "whiteboard_data", "151:-1:%1:-");
    row("pk ready", [](CSocketControl& f) { f.pkReady(1); }, "pk_ready", "216:-1:%1:-");
    row("pk add user", [](CSocketControl& f) { f.pkAddUser(7, "s1", true, 1, -1); }, "pk_add_user", "1:-1:%1:-");
    row("pk remove user", [](CSocketControl& f) { f.pkRemoveUser(7, "s1"); }, "pk_remove_user", "1:-1:%1:-");
    row("pk basic info", [](CSocketControl& f) { f.pkBasicInfo(7); }, "pk_basic_info", "1:-1:%1:-");
    // Unlike a refusal, which is silent for this request, a time-out is reported. The refresh in
    // the next row also fails under 1, not under the 224 of its success.
    row("pk users", [](CSocketControl& f) { f.pkUsersInfo(7); }, "pk_users_info", "1:-1:%1:-");
    row("pk users refreshed", [](CSocketControl& f) { f.pkRefreshUsersInfo(7); }, "pk_users_info", "1:-1:%1:-");
    row("pk start", [](CSocketControl& f) { f.pkStart(7); }, "pk_start", "225:-1:%1:-");
    row("pk end", [](CSocketControl& f) { f.pkEnd(7); }, "pk_end", "1:-1:%1:-");
    row("pk result", [](CSocketControl& f) { f.pkResultInfo(7); }, "pk_result_info", "229:-1:%1:-");
    row("pk result page close", [](CSocketControl& f) { f.pkResultPageClose(7, true); }, "pk_result_page_close",
        "230:-1:%1:-");
}

void ExamPKWireTest::unanswered()
{
    QFETCH(Request, request);
    QFETCH(QString, event);
    QFETCH(QString, expect);
    using channelframe::ChannelAckDeadlines;
    // A named local keeps the short deadline in force until the function ends. An unnamed
    // temporary would be destroyed at once, before the request is sent.
    const reqtest::ShortAckDeadline deadline(120);
    QString why;
    QVERIFY2(reqtest::sendUnanswered(m_server, m_seen, event, [this, &request] { request(*facade()); }, &why), qPrintable(why));
    // Ends once, in failure, when its time is up; the request then waits no more.
    QCOMPARE(settleFor(expect), expect.arg(ChannelAckDeadlines::timeoutText()));
    // A request that has timed out must not stay registered, or the waiting list would grow with
    // every lost answer.
    QCOMPARE(ChannelAckDeadlines::instance().waitingCount(), 0);
    // The server is shared, so its silence on this event has to be lifted before a later case
    // expects an answer to it.
    QVERIFY(reqtest::answerAgain(m_server, event));
}

// Each command is an event name with its argument array, which the server sends unasked. Expected
// entries are in arrival order, since just one client is connected in these rows.
void ExamPKWireTest::serverEvents_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expect");
    // The page gets the raw event before the numbered result is reported. The self-study event in
    // the next row is passed to the page alone, with no numbered result.
    QTest::newRow("exam ready") << R"(doorexam_ready [{"examId":9}])" << R"(wb doorexam_ready {"examId":9} | 145:0::-)";
    QTest::newRow("self-study exam ready") << R"(studyexam_std_ready [{"examId":9}])" << R"(wb studyexam_std_ready {"examId":9})";
    // Without an argument the data part is empty, so the expected entry ends in a space after the
    // event name. That space is part of the comparison.
    QTest::newRow("exam end without argument") << "doorexam_end []" << "wb doorexam_end ";
    QTest::newRow("rank closed") << "doorexam_rank_close [{}]" << "wb doorexam_rank_close {} | 155:0::-";
    // A chunk is an array of changes inside the argument array. The exam id 9 comes from the first
    // change, the template id stays -1 as none is sent, and user b, who has no commit flag, counts
    // as 0.
    QTest::newRow("commit chunk") << R"(doorexam_status_change_chunk [[{"examId":9,"userId":"a","commit":true},{"userId":"b"}]])"
                                  << "154:0::commits 9/-1 {a:1,b:0}";
    // A status change that is not an object is ignored, while the wrongly shaped overview in the
    // next row still reports 147 with status -1.
    QTest::newRow("commit of wrong kind") << R"(doorexam_status_change ["a"])" << "";
    QTest::newRow("overview of wrong kind") << "yql_fbquestion_answer_basic [[1]]" << "147:-1::-";
    QTest::newRow("overview update") << R"(yql_fbquestion_answer_basic_update [{"questionId":"q1","submitCount":2}])"
                                     << "148:0::blank q1/0//2/0/0";
    QTest::newRow("pk start without argument") << "pk_start []" << "226:0::-";
    QTest::newRow("pk member removed") << R"(pk_remove_user [{"pkId":7,"rightUsers":[{"userId":"b","seat":2}]}])"
                                       << "221:0::users 7 [] [b///000/2/0/0/0/0/0/0/0] ";
    QTest::newRow("pk coins of wrong kind") << R"(refresh_user_coin [["a"]])" << "";
    // The same user appears twice in one chunk, and the later total wins: 3 is replaced by 4,
    // leaving a single entry.
    QTest::newRow("pk coin chunk") << R"(refresh_user_coin_chunk [[{"userId":"a","totalCoinCount":3},{"userId":"a","totalCoinCount":4}]])"
                                   << "233:0::coins {a:4}";
}

void ExamPKWireTest::serverEvents()
{
    QFETCH(QString, command);
    QFETCH(QString, expect);
    script(QStringLiteral("emit ") + command);
    QCOMPARE(settleFor(expect), expect);
}

void ExamPKWireTest::examRoundEndToEnd()
{
    // The student: a second room client running the same channel, reporting to the facade.
    // The channel outlives the client, whose network thread calls it.
    CClassroomExamSocket studentChannel(facade()->implementation());
    sio::client student;
    QVERIFY(m_room.connectStudent(student, [&studentChannel](sio::socket::ptr s) { studentChannel.bind_event(s); }));

    // Issue: the room spreads the teacher's paper to everyone.
    script(QStringLiteral(R"(answer doorexam_ready [{"success":true,"data":{"examId":9,"questionCount":2,"durationTime":60,"examTypeId":"t"}}])"));
    // A relay line makes the room send the second event to everyone whenever it receives the
    // first. The answer above goes to the requester alone, so one request leads to one 144 and two
    // 145 entries.
    script(QStringLiteral(R"(relay doorexam_ready doorexam_ready [{"examId":9,"durationTime":60}])"));
    facade()->lssueExamPaper(3, "t", 60);
    // Two entries are expected because both clients report to the same facade. The remaining
    // entries of this step are picked up by the settling that follows.
    QVERIFY(waitFor("145:", 2));
    QCOMPARE(settleSorted(), QStringList({"144:0::issued 9/0/2/0/60/0//[]/t", "145:0::-", "145:0::-",
                                          R"(wb doorexam_ready {"durationTime":60,"examId":9})",
                                          R"(wb doorexam_ready {"durationTime":60,"examId":9})"}));

    // Submit: the student's courseware page commits; the room tells everyone.
    script(QStringLiteral(R"(relay doorexam_commit doorexam_status_change [{"examId":9,"userId":"stu","commit":true}])"));
    const sio::message::ptr commit = sio::object_message::create();
    commit->get_map()["examId"] = sio::int_message::create(9);
    // The commit is emitted on the student's socket directly, as the page would do it, so no
    // channel method is involved and no acknowledgement is asked for.
    student.socket()->emit("doorexam_commit", sio::message::list(commit));
    QVERIFY(waitFor("153:", 2));
    // The relayed change names no template, so it shows as -1. The committed list requested next
    // does carry it and shows 3.
    QCOMPARE(settleSorted(), QStringList({"153:0::commits 9/-1 {stu:1}", "153:0::commits 9/-1 {stu:1}"}));
    script(QStringLiteral(R"(answer doorexam_committed_list [{"success":true,"data":{"examId":9,"examTemplateId":3,"userIds":["stu"]}}])"));
    facade()->getExamCommittedList(9);
    QVERIFY(waitFor("152:", 1));
    QCOMPARE(settle(), QStringList({"152:0::commits 9/3 {stu:1}"}));

    // Results: the ranking opens and closes for everyone; the record shows the finished exam.
    script(QStringLiteral(R"(emit doorexam_rank_show [{"examId":9}])"));
    QVERIFY(waitFor("146:", 2));
    QCOMPARE(settleSorted(), QStringList({"146:0::-", "146:0::-", R"(wb doorexam_rank_show {"examId":9})",
                                          R"(wb doorexam_rank_show {"examId":9})"}));
    script(QStringLiteral(R"(answer doorexam_record [{"success":true,"data":[{"examTitle":"E","examId":9,"examTemplateId":3,"status":"END","durationTime":60}]}])"));
    facade()->getExamRecordInfo();
    QVERIFY(waitFor("143:", 1));
    QCOMPARE(settle(), QStringList({"143:0::records [E/9/3///END/60]"}));
    script(QStringLiteral("emit doorexam_rank_close []"));
    QVERIFY(waitFor("155:", 2));
    QCOMPARE(settleSorted(), QStringList({"155:0::-", "155:0::-", "wb doorexam_rank_close ", "wb doorexam_rank_close "}));

    // sync_close() returns once the client's network thread has ended, so no event can reach the
    // channel while the locals are being destroyed.
    student.sync_close();
    settle(50);
}

void ExamPKWireTest::pkRoundEndToEnd()
{
    // The channel outlives the client, whose network thread calls it.
    CVideoPKSocket studentChannel(facade()->implementation());
    sio::client student;
    QVERIFY(m_room.connectStudent(student, [&studentChannel](sio::socket::ptr s) { studentChannel.bind_event(s); }));

    // Invite: the teacher prepares the PK and seats the student on the left.
    script(QStringLiteral(R"(answer pk_ready [{"success":true,"data":{"pkId":7,"vsCount":1}}])"));
    script(QStringLiteral(R"(relay pk_ready pk_ready [{"pkId":7,"vsCount":1,"state":"READY"}])"));
    facade()->pkReady(1);
    QVERIFY(waitFor("217:", 2));
    // Only the teacher gets the 216 answer, while the 217 broadcast reaches both clients.
    QCOMPARE(settleSorted(), QStringList({"216:0::pk 7/1/////0/0 -", "217:0::pk 7/1/////0/0 -", "217:0::pk 7/1/////0/0 -"}));
    script(QStringLiteral(R"(answer pk_add_user [{"success":true,"data":{"pkId":7,"leftUsers":[{"userId":"stu","seat":1}]}}])"));
    script(QStringLiteral(R"(relay pk_add_user pk_add_user [{"pkId":7,"leftUsers":[{"userId":"stu","seat":1}]}])"));
    facade()->pkAddUser(7, "stu", true, 1, -1);
    QVERIFY(waitFor("219:", 2));
    // The answer and the relayed event hold the same seating, so all three entries share this
    // text: no flags set, seat 1 on the left and an empty right side.
    const QString seated = QStringLiteral("users 7 [stu///000/1/0/0/0/0/0/0/0] [] ");
    QCOMPARE(settleSorted(), QStringList({"218:0::" + seated, "219:0::" + seated, "219:0::" + seated}));

    // Accept: the student is on the seat with camera and microphone; the teacher's refresh shows it.
    script(QStringLiteral(R"(answer pk_users_info [{"success":true,"data":{"pkId":7,"leftUsers":[{"userId":"stu","seat":1,"online":true,"onMic":true,"onVideo":true}]}}])"));
    // All three flags are now true, so the digits turn from 000 to 111 while the seat stays 1.
    facade()->pkRefreshUsersInfo(7);
    QVERIFY(waitFor("224:", 1));
    QCOMPARE(settle(), QStringList({"224:0::users 7 [stu///111/1/0/0/0/0/0/0/0] [] "}));
    script(QStringLiteral(R"(answer pk_start [{"success":true,"data":{"pkId":7,"state":"BEGIN","leftGroupName":"L","rightGroupName":"R","leftUsers":[{"userId":"stu","seat":1}],"beginTime":1000}}])"));
    script(QStringLiteral(R"(relay pk_start pk_start [{"pkId":7,"state":"BEGIN","beginTime":1000}])"));
    facade()->pkStart(7);
    QVERIFY(waitFor("226:", 2));
    // The group names and users are in the answer but not in the relayed event, so they show in
    // the 225 entry alone. The nested user list has no PK id of its own and therefore prints -1.
    QCOMPARE(settleSorted(), QStringList({"225:0::pk 7/0/BEGIN//L/R/1000/0 (users -1 [stu///000/1/0/0/0/0/0/0/0] [] )",
                                          "226:0::pk 7/0/BEGIN////1000/0 -", "226:0::pk 7/0/BEGIN////1000/0 -"}));

    // Scores: the room refreshes the student's coins for everyone.
    script(QStringLiteral(R"(emit refresh_user_coin [{"userId":"stu","totalCoinCount":5}])"));
    // The single update and the chunk have separate result numbers. The chunk is sent last, so
    // once both clients have reported 233 their 232 entries are in as well.
    script(QStringLiteral(R"(emit refresh_user_coin_chunk [[{"userId":"stu","totalCoinCount":6},{"userId":"t2","totalCoinCount":1}]])"));
    QVERIFY(waitFor("233:", 2));
    QCOMPARE(settleSorted(), QStringList({"232:0::coins {stu:5}", "232:0::coins {stu:5}", "233:0::coins {stu:6,t2:1}",
                                          "233:0::coins {stu:6,t2:1}"}));

    // End: the PK closes, its result shows both sides, its page closes for everyone.
    script(QStringLiteral(R"(answer pk_end [{"success":true,"data":{"pkId":7,"state":"CLOSE","beginTime":1000,"endTime":2000}}])"));
    script(QStringLiteral(R"(relay pk_end pk_end [{"pkId":7,"state":"CLOSE","beginTime":1000,"endTime":2000}])"));
    facade()->pkEnd(7);
    QVERIFY(waitFor("228:", 2));
    const QString ended = QStringLiteral("pk 7/0/CLOSE////1000/2000 -");
    QCOMPARE(settleSorted(), QStringList({"227:0::" + ended, "228:0::" + ended, "228:0::" + ended}));
    script(QStringLiteral(R"(answer pk_result_info [{"success":true,"data":{"pkId":7,"state":"CLOSE","uiState":"UI_OPEN","leftUsers":[{"userId":"stu","coinCount":6}],"rightUsers":[]}}])"));
    facade()->pkResultInfo(7);
    QVERIFY(waitFor("229:", 1));
    // The 6 in the user's fields is the coin count from the answer. Times that the answer leaves
    // out are 0, although the end event did carry them.
    QCOMPARE(settle(), QStringList({"229:0::pk 7/0/CLOSE/UI_OPEN///0/0 (users -1 [stu///000/0/0/0/6/0/0/0/0] [] )"}));
    // The answer says false and the relayed event says true on purpose. This shows that 230 takes
    // its value from the answer and 231 from the event, not from the argument of the call.
    script(QStringLiteral(R"(answer pk_result_page_close [{"success":true,"data":{"uiForceClose":false}}])"));
    script(QStringLiteral(R"(relay pk_result_page_close pk_result_page_close [{"uiForceClose":true}])"));
    facade()->pkResultPageClose(7, true);
    QVERIFY(waitFor("231:", 2));
    QCOMPARE(settleSorted(), QStringList({"230:0::close 0", "231:0::close 1", "231:0::close 1"}));

    student.sync_close();
    settle(50);
}

void ExamPKWireTest::correctingKeepsThePagesOrder()
{
    // The page's whiteboard messages wait in the forward emitter, which sends them slowly; the
    // correction the teacher makes meanwhile goes out behind them, not ahead.
    CSocketForwardEmitter* emitter = CSocketForwardEmitter::instance();
    // The forwarder is set before the emitter starts, so no queued message can meet an emitter
    // without one.
    emitter->setForwarder([](const QString& event, const QString& data, const QString& uuid) {
        // At 5 ms each the twenty messages need at least 100 ms, which leaves the queue well
        // filled when the correction is made.
        QThread::msleep(5);
        CSocketControl::instance()->whiteboardDataNoCallback(event, data, uuid);
    });
    emitter->start();
    for (int i = 0; i < 20; ++i)
        emitter->add("whiteboard_data", QStringLiteral(R"([{"n":%1}])").arg(i), QString::number(i));
    facade()->correctAnswer("q1", "s1", {"RIGHT"});
    facade()->getBlankAnswerInfo("q1");
    // A message added after the two requests must also stay behind them, so the order is checked
    // on both sides.
    emitter->add("whiteboard_data", R"([{"n":20}])", "20");

    QStringList order;
    QJsonObject sent;
    // The total is 20 queued messages, two requests and one last message. If a frame is missing,
    // nextRequest() times out and the shorter list fails the comparison below.
    while (order.size() < 23 && nextRequest(&sent)) {
        QCOMPARE(sent.value("name").toString(), QStringLiteral("whiteboard_data"));
        const QJsonValue first = sent.value("args").toArray().at(0);
        // A page message has an object as its first argument and is noted by its n. A channel
        // request has an array there, and its element 4 starts with the message name, such as
        // "teacherCorrection".
        order << (first.isArray() ? first.toArray().at(4).toArray().at(0).toString()
                                  : QString::number(first.toObject().value("n").toInt()));
    }
    // The emitter is a singleton that outlives this case, so it is stopped first and then loses
    // the forwarder, which must not be removed while messages are still being sent.
    emitter->stop();
    emitter->setForwarder({});
    QStringList expected;
    for (int i = 0; i < 20; ++i)
        expected << QString::number(i);
    expected << "teacherCorrection" << "sendClickAnswerDetail" << "20";
    QCOMPARE(order, expected);
    settle(100);
}

void ExamPKWireTest::correctionFrameLogHidesTheSid()
{
    // With frame logging on, the correction's frame is logged, its sid masked.
    QLoggingCategory::setFilterRules(QStringLiteral("yq.sio.debug=true"));
    YqLogCapture capture;
    // The sid is in the answer as well as in the request, so the check below covers what is logged
    // in both directions.
    script(QStringLiteral(R"(answer whiteboard_data [{"success":true,"data":{"desc":"saved","sid":"sid-secret-4711"}}])"));
    facade()->correctAnswer("q9", "sid-secret-4711", {"RIGHT"});
    QVERIFY(waitFor("151:", 1));
    QCOMPARE(settle(), QStringList({"151:0:saved:-"}));
    // The rules are global to the process. They are reset before the log checks because a failing
    // QVERIFY2 returns at once and would skip a reset placed after it.
    QLoggingCategory::setFilterRules(QString());
    // This check gives the next one its meaning: if no frame had been logged, the absence of the
    // sid would prove nothing.
    QVERIFY2(capture.anyContains("teacherCorrection"), qPrintable(capture.lines().join('\n')));
    QVERIFY2(!capture.anyContains("sid-secret-4711"), qPrintable(capture.lines().join('\n')));
}

// The guiless main creates a QCoreApplication, so the test has an event loop but needs no display.
QTEST_GUILESS_MAIN(ExamPKWireTest)
#include "socket_channels_exam_pk_wire_test.moc"
