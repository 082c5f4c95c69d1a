// The answer machine and the red packets as the room server sees them (event name, argument JSON
// types, acknowledgement asked for), requests refused before sending, their results when it
// answers or sends events (64-bit red-packet numbers whole), their failures when it never
// answers, and a quiz round end to end: a teacher starts a question, two student clients submit,
// the statistics reach the teacher. All against a socket.io 2.5.1 server on 127.0.0.1.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "ChannelAckDeadlines.h"
#include "ChannelWireRoom.h"
#include "QuizPayloadText.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <functional>

using Request = std::function<void(CSocketControl&)>;
// Lets a std::function travel through the QVariant-based test table, so QTest::addColumn and
// QFETCH accept Request. The macro has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(Request)

namespace {

// Student clients of the quiz round: room connections of their own that report to the same
// facade. Like the facade's own, they and their channels live until the process ends.
CSocketControlImpl* g_students[2] = {nullptr, nullptr};

// Leaves seq, questionCount and the question's own index untouched, because the expected wire text
// holds none of them. A caller that needs an invalid set clears a field of the result, as the row
// "start without category" does.
QuestionInfo singleQuestion(const QStringList& options, const QStringList& normOptions)
{
    QuestionInfo info;
    info.category = QStringLiteral("SINGLE");
    YqQuestion question;
    question.type = QStringLiteral("SINGLE");
    question.options = options;
    question.normOptions = normOptions;
    info.questionInfos << question;
    return info;
}

// needAck never shows up in the expected wire arguments. It decides on the client's side whether a
// submission's outcome is reported, as the rows "submit without needAck" show.
AnswerInfo answer(int seq, bool needAck, const QList<AnswerResult>& results)
{
    AnswerInfo info;
    info.seq = seq;
    info.needAck = needAck;
    info.results = results;
    return info;
}

// JSON text of a reported value with whole numbers written out in full (Qt's own writer does not
// keep integers above 2^53).
QString canonical(const QJsonValue& value)
{
    // Keeps JSON types apart: the number 3 becomes 3 while the string "3" keeps its quotes, so a
    // request that sends text where a number is due fails the comparison.
    switch (value.type()) {
    case QJsonValue::Array: {
        QStringList items;
        for (const QJsonValue& item : value.toArray())
            items << canonical(item);
        return "[" + items.join(',') + "]";
    }
    case QJsonValue::Object: {
        // QJsonObject iterates its members sorted by key, so two objects that differ in member
        // order alone give the same text.
        const QJsonObject object = value.toObject();
        QStringList members;
        // The key is wrapped in a one-element array so that Qt does the quoting and escaping. For
        // seq the writer gives ["seq"]; mid(1) drops the opening bracket and chopped(1) the
        // closing one.
        for (auto it = object.begin(); it != object.end(); ++it)
            members << QString::fromUtf8(QJsonDocument(QJsonArray{it.key()}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)
                           + ":" + canonical(it.value());
        return "{" + members.join(',') + "}";
    }
    case QJsonValue::Double:
        // A whole value prints with no decimals, 9007199254740994 in full instead of as an
        // exponent, and 0.5 prints as 0.500000. The large numbers used in the tables are even
        // because a double above 2^53 holds just even integers: 2^53+2 survives, 2^53+1 would not.
        return QString::number(value.toDouble(), 'f', value.toDouble() == std::floor(value.toDouble()) ? 0 : 6);
    default:
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    }
}

} // namespace

// One room and one set of reports serve the whole run. A case therefore has to drain its own
// reports and undo what it scripted on the server, or the next case reads them as its own.
class QuizChannelsWireTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_room.open(); }
    void cleanupTestCase()
    {
        // The pointers stay null when quizRoundEndToEnd did not run, for example when a single
        // test function is picked on the command line. A student is shut down first and its
        // retired clients are reaped after that, while the room is still open.
        for (CSocketControlImpl* student : g_students) {
            if (student) {
                student->shutdown();
                QVERIFY(student->reapRetiredClients());
            }
        }
        m_room.close();
    }
    // QtTest calls this before each data row as well as before each plain test function, so each
    // row of a table begins a case of its own.
    void init() { m_room.beginCase(); }

    // A slot ending in _data is not run as a test; QtTest calls it to fill the table of the slot
    // with the same name, which then runs once per row.
    void wireForm_data();
    void wireForm();
    void refusedBeforeSending_data();
    void refusedBeforeSending();
    void answered_data();
    void answered();
    void serverEvents_data();
    void serverEvents();
    void unanswered_data();
    void unanswered();
    void resubmissions();
    // Has to stay last, since QtTest runs the slots in the order they are declared. It adds two
    // student clients that report to the same facade and stay until cleanup, so a room event would
    // then be reported three times where serverEvents expects one report.
    void quizRoundEndToEnd();

private:
    CSocketControl* facade() { return CSocketControl::instance(); }
    // The from argument is a position in the server's list of seen requests, taken by reference so
    // that one call goes on where the last one stopped. The quiz round relies on this when it
    // reads the refused submission and then the save with the same variable.
    bool nextRequest(size_t& from, QJsonObject* found, int timeoutMs = 5000)
    {
        return reqtest::nextRequest(m_room.server(), from, found, timeoutMs);
    }
    bool waitForCode(int code, int count, int timeoutMs = 5000)
    {
        // Counts without taking anything out, so the count grows until settle() empties the
        // reports. Waiting for 1 and later for 2 of the same code works as long as no settle()
        // comes between.
        return reqtest::waitUntil([this, code, count] { return m_reports->codes().count(code) >= count; }, timeoutMs);
    }
    // What arrived until nothing came for @p quietMs, described and freed.
    QString settle(int quietMs = 150)
    {
        m_room.settle(quietMs);
        return m_reports->take();
    }
    void script(const QString& line) { m_room.script(line); }

    // The order of these four members matters. The callbacks of m_room use m_reports, so m_reports
    // is built before the room and destroyed after it, and the two references below can be bound
    // only once m_room exists.
    std::unique_ptr<quiztest::Reports> m_reports = std::make_unique<quiztest::Reports>();
    reqtest::ChannelWireRoom m_room{[this] { return m_reports->size(); }, [this] { m_reports->take(); }};
    sio_peers::NodePeer& m_server = m_room.server();
    size_t& m_seen = m_room.seen();
};

void QuizChannelsWireTest::wireForm_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("args");
    // The parameter type Request turns the lambda into a std::function before it is streamed.
    // Streaming the lambda itself would give the row a type that does not match its column. The
    // arguments are read as UTF-8 because one row holds an "ü".
    auto row = [](const char* name, Request r, const char* event, const char* args) {
        QTest::newRow(name) << r << QString::fromLatin1(event) << QString::fromUtf8(args);
    };
    row("start question", [](CSocketControl& f) { f.startQuestion(singleQuestion({"A", "B"}, {"B"})); }, "start_question",
        R"([{"category":"SINGLE","questionInfos":[{"type":"SINGLE","options":["A","B"],"normOptions":["B"]}]}])");
    // The set's seq 9, its questionCount 2 and the question indexes 4 and 5 are filled in here so
    // that the row shows they are left out. An empty option list is still sent, as [].
    row("start compound, no seq or index sent",
        [](CSocketControl& f) {
            QuestionInfo info;
            info.seq = 9;
            info.category = "COMPOUND";
            info.questionCount = 2;
            info.questionInfos << YqQuestion{4, "SINGLE", {"A"}, {}} << YqQuestion{5, "MULTI", {}, {"Y", "N"}};
            f.startQuestion(info);
        },
        "start_question",
        R"([{"category":"COMPOUND","questionInfos":[{"type":"SINGLE","options":["A"],"normOptions":[]},{"type":"MULTI","options":[],"normOptions":["Y","N"]}]}])");
    // The seq goes as a second argument beside the object, and the third field of AnswerResult is
    // not sent. Zero is a valid seq for a save, whereas end, hide and clear refuse it in the table
    // of refusals.
    row("save seq 0", [](CSocketControl& f) { f.saveQuestion(answer(0, false, {AnswerResult{0, {"A"}, true}})); }, "save_question",
        R"([{"saveResults":[{"index":0,"resultOptions":["A"]}]},0])");
    // A question without a chosen option still has its entry, with an empty resultOptions list, so
    // the server gets index 1 as well.
    row("submit", [](CSocketControl& f) { f.submitQuestion(answer(77, true, {AnswerResult{0, {"A", "ü"}, false}, AnswerResult{1, {}, false}})); },
        "submit_question", u8R"([{"submitResults":[{"index":0,"resultOptions":["A","ü"]},{"index":1,"resultOptions":[]}]},77])");
    row("submit without results", [](CSocketControl& f) { f.submitQuestion(answer(78, false, {})); }, "submit_question",
        R"([{"submitResults":[]},78])");
    row("end", [](CSocketControl& f) { f.endQuestion(3); }, "end_question", "[3]");
    row("publish", [](CSocketControl& f) { f.publishQuestionAnswer(3); }, "publish_question_answer", "[3]");
    row("hide", [](CSocketControl& f) { f.hideQuestionAnswer(3); }, "hide_question_answer", "[3]");
    row("clear", [](CSocketControl& f) { f.clearQuestion(3); }, "clear_question", "[3]");
    // Statistics accept the question index -1, while a result page with that index is refused
    // before sending.
    row("statistics", [](CSocketControl& f) { f.getQuestionStatistics(4, -1, false); }, "question_stat",
        R"([{"seq":4,"questionIndex":-1}])");
    // The last argument picks the event name and nothing else: the object sent has the same
    // members as in the row above.
    row("statistics of an AI lesson", [](CSocketControl& f) { f.getQuestionStatistics(4, 0, true); }, "imitation_question_stat",
        R"([{"seq":4,"questionIndex":0}])");
    row("result page", [](CSocketControl& f) { f.getQuestionResultPage(4, 0, "DURATION", 1, false); }, "question_result_page",
        R"([{"seq":4,"questionIndex":0,"sortType":"DURATION","pageNum":1}])");
    // Page 0 is still sent. The lowest page number refused is -1, which has its row in the table
    // of refusals.
    row("result page of an AI lesson", [](CSocketControl& f) { f.getQuestionResultPage(4, 1, "UNANSWERED", 0, true); },
        "imitation_question_result_page", R"([{"seq":4,"questionIndex":1,"sortType":"UNANSWERED","pageNum":0}])");

    row("subjects", [](CSocketControl& f) { f.wholeInteractSubjectTargetUser(); }, "whole_interact_subject_target_user", "[]");
    row("subject", [](CSocketControl& f) { f.interact_subject_target_user("EXAM_RECENT_CORRECT"); }, "interact_subject_target_user",
        R"(["EXAM_RECENT_CORRECT"])");
    row("state", [](CSocketControl& f) { f.red_packet_state(); }, "red_packet_state", "[]");
    // The request's event name carries the suffix #1.9.0, but the announcement that comes back
    // from the server is plain award_red_packet. The two names must not be merged.
    row("award", [](CSocketControl& f) { f.award_red_packet("WHOLE", "RANDOM", 100); }, "award_red_packet#1.9.0",
        R"([{"redPacketSubject":"WHOLE","redPacketType":"RANDOM","coinAmount":100}])");
    row("specific state", [](CSocketControl& f) { f.specific_red_packet_state(); }, "specific_red_packet_state", "[]");
    row("specific award", [](CSocketControl& f) { f.award_specific_red_packet("u1", 5); }, "award_specific_red_packet",
        R"(["u1",5])");
    row("history", [](CSocketControl& f) { f.red_packet_list(); }, "red_packet_list", "[]");
    row("receivers of a seq above 2^53", [](CSocketControl& f) { f.red_packet_info(9007199254740994LL, 2); }, "red_packet_result_page",
        R"([{"seq":9007199254740994,"pageNum":2}])");
    // 3000000000 is beyond the largest 32-bit int, 2147483647. Passed through an int anywhere on
    // the way it would arrive as -1294967296.
    row("grab above 2^31", [](CSocketControl& f) { f.grab_red_packet(3000000000LL); }, "grab_red_packet", "[3000000000]");
    row("grab above 2^53", [](CSocketControl& f) { f.grab_red_packet(9007199254740994LL); }, "grab_red_packet", "[9007199254740994]");
}

void QuizChannelsWireTest::wireForm()
{
    QFETCH(Request, request);
    QFETCH(QString, event);
    QFETCH(QString, args);
    request(*facade());
    QJsonObject sent;
    // Takes the request from the server's side, so name, arguments and the wish for an
    // acknowledgement are checked as they arrived and not as the client meant them.
    QVERIFY(m_room.sentOnce(&sent));
    QCOMPARE(sent.value("name").toString(), event);
    // Compared as text: the 64-bit numbers whole.
    QCOMPARE(canonical(sent.value("args")), canonical(QJsonDocument::fromJson(args.toUtf8()).array()));
    // Holds for the rows with needAck false too: the client asks the server for an acknowledgement
    // even when it will not report the outcome.
    QVERIFY(sent.value("ack").toBool());
    // Drops whatever the server's answer to this request caused to be reported, since the answers
    // have a test of their own.
    settle(100);
}

// An empty expectation means the request is dropped without a report. The two awards differ: their
// refusal is reported with -1 and a text.
void QuizChannelsWireTest::refusedBeforeSending_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("expect");
    auto row = [](const char* name, Request r, const char* expect) { QTest::newRow(name) << r << QString::fromUtf8(expect); };
    row("start without category", [](CSocketControl& f) {
        QuestionInfo info = singleQuestion({"A"}, {"A"});
        info.category.clear();
        f.startQuestion(info);
    }, "");
    row("start without questions", [](CSocketControl& f) {
        QuestionInfo info;
        info.category = "SINGLE";
        f.startQuestion(info);
    }, "");
    row("save seq -1", [](CSocketControl& f) { f.saveQuestion(answer(-1, false, {AnswerResult{0, {"A"}, false}})); }, "");
    row("submit seq -1", [](CSocketControl& f) { f.submitQuestion(answer(-1, true, {})); }, "");
    row("end 0", [](CSocketControl& f) { f.endQuestion(0); }, "");
    row("publish -2", [](CSocketControl& f) { f.publishQuestionAnswer(-2); }, "");
    row("hide 0", [](CSocketControl& f) { f.hideQuestionAnswer(0); }, "");
    row("clear 0", [](CSocketControl& f) { f.clearQuestion(0); }, "");
    row("statistics seq -1", [](CSocketControl& f) { f.getQuestionStatistics(-1, 0, false); }, "");
    row("result page without sort", [](CSocketControl& f) { f.getQuestionResultPage(4, 0, QString(), 1, false); }, "");
    row("result page -1", [](CSocketControl& f) { f.getQuestionResultPage(4, 0, "DURATION", -1, false); }, "");
    row("result page question -1", [](CSocketControl& f) { f.getQuestionResultPage(4, -1, "DURATION", 1, false); }, "");
    row("award no coins", [](CSocketControl& f) { f.award_red_packet("WHOLE", "RANDOM", 0); },
        "R 85:-1:coin amount must be positive:-");
    row("specific award negative coins", [](CSocketControl& f) { f.award_specific_red_packet("u1", -10); },
        "R 88:-1:coin amount must be positive:-");
}

void QuizChannelsWireTest::refusedBeforeSending()
{
    QFETCH(Request, request);
    QFETCH(QString, expect);
    request(*facade());
    // The next request the server sees is the marker sent after it.
    facade()->red_packet_state();
    QJsonObject sent;
    // Requests of one connection arrive in order, so a refused request that slipped out would be
    // read here instead of the marker and its name would fail the check below. This proves that
    // nothing was sent without waiting for a time-out.
    QVERIFY(nextRequest(m_seen, &sent));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("red_packet_state"));
    // A refusal is reported before the marker's answer.
    QCOMPARE(settle(), (expect.isEmpty() ? QString() : expect + " | ") + QStringLiteral("R 82:0:0:-"));
}

void QuizChannelsWireTest::answered_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("answer");
    // A report reads code, result number, text and payload, separated by colons, with "-" for no
    // payload. In "87:8::-" the number is 8 and the text is empty. Several reports are joined by "
    // | ".
    QTest::addColumn<QString>("expect");
    auto row = [](const char* name, Request r, const char* answer, const char* expect) {
        QTest::newRow(name) << r << QString::fromUtf8(answer) << QString::fromUtf8(expect);
    };
    // A successful start is reported as the bare seq, not as a code with a number; a refused one,
    // in the next row, comes as a code with -1 and the server's text.
    row("start gives the seq", [](CSocketControl& f) { f.startQuestion(singleQuestion({"A"}, {"A"})); },
        R"(start_question [{"success":true,"data":{"seq":12}}])", "seq 12");
    row("start refused with its text", [](CSocketControl& f) { f.startQuestion(singleQuestion({"A"}, {"A"})); },
        R"(start_question [{"success":false,"desc":"question_running"}])", "1:-1:question_running:-");
    row("submit graded", [](CSocketControl& f) { f.submitQuestion(answer(81, true, {AnswerResult{0, {"A"}, false}})); },
        R"(submit_question [{"success":true,"data":{"questionProofResults":[{"index":0,"correct":true,"awardCoin":3}]}}])",
        "67:0::proofs [0/1/3]");
    // The server's answer is a refusal here, and still nothing is reported. Without needAck
    // neither success nor failure is shown.
    row("submit without needAck reports nothing", [](CSocketControl& f) { f.submitQuestion(answer(82, false, {AnswerResult{0, {"A"}, false}})); },
        R"(submit_question [{"success":false,"desc":"x"}])", "");
    row("publish refused", [](CSocketControl& f) { f.publishQuestionAnswer(5); },
        R"(publish_question_answer [{"success":false,"desc":"d"}])", "1:0:d:-");
    row("statistics", [](CSocketControl& f) { f.getQuestionStatistics(5, 0, false); },
        R"(question_stat [{"success":true,"data":{"stuCount":2,"questionStatResults":[{"index":0,"completeStuCount":1,"questionOptionStat":{"A":1}}]}}])",
        "70:0::stat 2/0/0/0 [0/1/0////{A=1}]");
    // Four choices of A from one finished student are passed on unchanged. The client does not
    // check the server's counts against each other.
    row("statistics that don't add up", [](CSocketControl& f) { f.getQuestionStatistics(5, 0, false); },
        R"(question_stat [{"success":true,"data":{"stuCount":2,"questionStatResults":[{"index":0,"completeStuCount":1,"questionOptionStat":{"A":4}}]}}])",
        "70:0::stat 2/0/0/0 [0/1/0////{A=4}]");
    row("result page", [](CSocketControl& f) { f.getQuestionResultPage(5, 0, "DURATION", 1, false); },
        R"(question_result_page [{"success":true,"data":{"currPageNum":1,"totalPage":1,"stuCount":1,"questionStuResults":[{"userId":"s","username":"Sue"}]}}])",
        "71:0::page 1/1 1/0/0/0 [] [s/Sue/0/0/0 000 @0,0,0x0 []]");

    // The description gives the number of users per subject, so WHOLE with "a" and "b" reads 2 and
    // an empty list stays in the result as 0.
    row("subjects", [](CSocketControl& f) { f.wholeInteractSubjectTargetUser(); },
        R"(whole_interact_subject_target_user [{"success":true,"data":{"WHOLE":["a","b"],"EXAM_CORRECT_RATE_100":[]}}])",
        "R 79:0::subjects [EXAM_CORRECT_RATE_100=0,WHOLE=2]");
    // The answer is a pair of time and packet number. The report's result number is an int and
    // keeps the low 32 bits, 3000000000 - 4294967296 = -1294967296, so the full number has to be
    // read from the payload.
    row("award above 2^31", [](CSocketControl& f) { f.award_red_packet("WHOLE", "RANDOM", 10); },
        R"(award_red_packet#1.9.0 [{"success":true,"data":[1700000000000,3000000000]}])",
        "R 85:-1294967296:1700000000000:packet 3000000000/1700000000000/");
    // 9007199254740994 is 2^53+2, and its low 32 bits are 2. The int looks like a plausible packet
    // number here, yet the payload alone holds the real one.
    row("award above 2^53", [](CSocketControl& f) { f.award_red_packet("WHOLE", "RANDOM", 10); },
        R"(award_red_packet#1.9.0 [{"success":true,"data":[1700000000000,9007199254740994]}])",
        "R 85:2:1700000000000:packet 9007199254740994/1700000000000/");
    row("award too frequent", [](CSocketControl& f) { f.award_red_packet("WHOLE", "RANDOM", 10); },
        R"(award_red_packet#1.9.0 [{"success":false,"desc":"red_packet_too_frequent"}])", "R 85:-1:red_packet_too_frequent:-");
    row("specific award above 2^53", [](CSocketControl& f) { f.award_specific_red_packet("u1", 10); },
        R"(award_specific_red_packet [{"success":true,"data":[1700000000000,9007199254740996]}])",
        "R 88:4:1700000000000:packet 9007199254740996/1700000000000/");
    row("history above 2^53", [](CSocketControl& f) { f.red_packet_list(); },
        R"(red_packet_list [{"success":true,"data":[{"seq":9007199254740994,"ts":1,"redPacketType":"RANDOM"}]}])",
        "R 80:0::packets [9007199254740994/1/RANDOM]");
    // One bad element fails the whole answer although the server said success: the 2 in front is
    // not reported either, and the text names the offending value.
    row("state with a negative amount", [](CSocketControl& f) { f.red_packet_state(); },
        R"(red_packet_state [{"success":true,"data":[2,-100]}])", "R 82:-1:largest coin amount is no count: -100:-");
    row("grab", [](CSocketControl& f) { f.grab_red_packet(9007199254740994LL); }, R"(grab_red_packet [{"success":true,"data":8}])",
        "87:8::-");
    // The number is 2^65, which no 64-bit integer can hold. It is reported as a failure with its
    // digits in the text and not cut down to some smaller amount.
    row("grab coins beyond 64 bits", [](CSocketControl& f) { f.grab_red_packet(1); },
        R"(grab_red_packet [{"success":true,"data":36893488147419103232}])", "87:-1:coins taken is no count: 36893488147419103232:-");
}

void QuizChannelsWireTest::answered()
{
    QFETCH(Request, request);
    QFETCH(QString, answer);
    QFETCH(QString, expect);
    // The answer has to be scripted before the request goes out, or the server could reply with
    // the one it had before.
    script(QStringLiteral("answer ") + answer);
    request(*facade());
    QCOMPARE(settle(), expect);
}

void QuizChannelsWireTest::unanswered_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("expect"); // %1: the time-out text
    auto row = [](const char* name, Request r, const char* event, const char* expect) {
        QTest::newRow(name) << r << QString::fromLatin1(event) << QString::fromUtf8(expect);
    };
    // The lambdas below capture this by value because they run later, in unanswered(), when this
    // function has returned. A reference would dangle by then.
    const AnswerResult a{0, {"A"}, false};
    row("start", [](CSocketControl& f) { f.startQuestion(singleQuestion({"A"}, {"A"})); }, "start_question", "1:-1:%1:-");
    // The submissions in these tables use different seqs on purpose: once the server has taken
    // one, the same seq with the same answers is not sent again, and a row that reused it would
    // see no request. A save reports its failure even with needAck false, unlike a submission.
    row("save", [a](CSocketControl& f) { f.saveQuestion(answer(91, false, {a})); }, "save_question", "74:-1:%1:-");
    row("submit", [a](CSocketControl& f) { f.submitQuestion(answer(92, true, {a})); }, "submit_question", "67:-1:%1:-");
    row("submit without needAck", [a](CSocketControl& f) { f.submitQuestion(answer(93, false, {a})); }, "submit_question", "");
    row("end", [](CSocketControl& f) { f.endQuestion(5); }, "end_question", "72:-1:%1:-");
    // This row and the other ones under code 1 with number 0 share one general report, so the text
    // alone tells what went wrong. A failed start uses the same code with -1.
    row("publish", [](CSocketControl& f) { f.publishQuestionAnswer(5); }, "publish_question_answer", "1:0:%1:-");
    row("hide", [](CSocketControl& f) { f.hideQuestionAnswer(5); }, "hide_question_answer", "1:0:%1:-");
    row("clear", [](CSocketControl& f) { f.clearQuestion(5); }, "clear_question", "1:0:%1:-");
    row("statistics", [](CSocketControl& f) { f.getQuestionStatistics(5, 0, false); }, "question_stat", "1:0:%1:-");
    row("AI lesson statistics", [](CSocketControl& f) { f.getQuestionStatistics(5, 0, true); }, "imitation_question_stat",
        "1:0:%1:-");
    row("result page", [](CSocketControl& f) { f.getQuestionResultPage(5, 0, "DURATION", 1, false); }, "question_result_page",
        "1:0:%1:-");
    row("AI lesson result page", [](CSocketControl& f) { f.getQuestionResultPage(5, 0, "DURATION", 1, true); },
        "imitation_question_result_page", "1:0:%1:-");

    row("subjects", [](CSocketControl& f) { f.wholeInteractSubjectTargetUser(); }, "whole_interact_subject_target_user",
        "R 79:-1:%1:-");
    row("subject users", [](CSocketControl& f) { f.interact_subject_target_user("WHOLE"); }, "interact_subject_target_user",
        "R 84:-1:%1:-");
    row("state", [](CSocketControl& f) { f.red_packet_state(); }, "red_packet_state", "R 82:-1:%1:-");
    row("award", [](CSocketControl& f) { f.award_red_packet("WHOLE", "RANDOM", 10); }, "award_red_packet#1.9.0",
        "R 85:-1:%1:-");
    row("specific state", [](CSocketControl& f) { f.specific_red_packet_state(); }, "specific_red_packet_state",
        "R 83:-1:%1:-");
    row("specific award", [](CSocketControl& f) { f.award_specific_red_packet("u1", 10); }, "award_specific_red_packet",
        "R 88:-1:%1:-");
    row("history", [](CSocketControl& f) { f.red_packet_list(); }, "red_packet_list", "R 80:-1:%1:-");
    row("result page of a packet", [](CSocketControl& f) { f.red_packet_info(9007199254740994LL, 1); },
        "red_packet_result_page", "R 81:-1:%1:-");
    // The grab result goes where its answer would: to every window, not the teacher's tools.
    row("grab", [](CSocketControl& f) { f.grab_red_packet(9007199254740994LL); }, "grab_red_packet", "87:-1:%1:-");
}

void QuizChannelsWireTest::unanswered()
{
    QFETCH(Request, request);
    QFETCH(QString, event);
    QFETCH(QString, expect);
    using channelframe::ChannelAckDeadlines;
    // Shortens the wait for an acknowledgement to 120 ms. It has to be a named object that is
    // alive when the request is sent; an unnamed temporary would be gone at the end of this line.
    const reqtest::ShortAckDeadline deadline(120);
    QString why;
    QVERIFY2(reqtest::sendUnanswered(m_server, m_seen, event, [this, &request] { request(*facade()); }, &why), qPrintable(why));
    // Ends once, in failure, when its time is up; the request then waits no more.
    QVERIFY(reqtest::waitUntil([] { return ChannelAckDeadlines::instance().waitingCount() == 0; }, 3000));
    // An empty expectation is compared as it is, because arg() on a string without %1 makes Qt
    // print a warning.
    QCOMPARE(settle(), expect.isEmpty() ? expect : expect.arg(ChannelAckDeadlines::timeoutText()));
    // Ends the silence for this event on the server, which outlives the case; later cases that use
    // the same event need an answer.
    QVERIFY(reqtest::answerAgain(m_server, event));
}

void QuizChannelsWireTest::resubmissions()
{
    const reqtest::ShortAckDeadline deadline(150);
    // The same seq 95 is used in all the steps below, so that what happened to one attempt decides
    // whether the next one is sent.
    const AnswerInfo first = answer(95, true, {AnswerResult{0, {"A"}, false}});
    QJsonObject sent;
    // No answer in time, then an answer: the same submission is sent again.
    QString why;
    QVERIFY2(reqtest::sendUnanswered(m_server, m_seen, "submit_question", [&] { facade()->submitQuestion(first); }, &why),
             qPrintable(why));
    QVERIFY(reqtest::waitUntil([] { return channelframe::ChannelAckDeadlines::instance().waitingCount() == 0; }, 3000));
    QCOMPARE(settle(), QStringLiteral("67:-1:%1:-").arg(channelframe::ChannelAckDeadlines::timeoutText()));
    script(QStringLiteral(R"(answer submit_question [{"success":false,"desc":"question_busy"}])"));
    facade()->submitQuestion(first);
    // Reads the repeated request off the list, which proves it was sent and leaves m_seen behind
    // it, so that the later check for no request does not find an old one.
    QVERIFY(nextRequest(m_seen, &sent));
    QCOMPARE(settle(), QStringLiteral("67:-1:question_busy:-"));
    // Refused by the server: sent again, and this time taken.
    script(QStringLiteral(R"(answer submit_question [{"success":true,"data":{"questionProofResults":[]}}])"));
    facade()->submitQuestion(first);
    QVERIFY(nextRequest(m_seen, &sent));
    QCOMPARE(settle(), QStringLiteral("67:0::proofs []"));
    // Taken: the same answers again (the panel at the question's end) go nowhere and show nothing.
    facade()->submitQuestion(first);
    facade()->submitQuestion(answer(95, false, {AnswerResult{0, {"A"}, false}}));
    // There is nothing to wait for here, so the test gives a stray request 300 ms to show up. The
    // second of the two submissions differs in needAck, which does not make it a new one: seq and
    // answers count.
    QVERIFY(!nextRequest(m_seen, &sent, 300));
    QCOMPARE(settle(), QString());
    // Other answers are the server's to judge.
    facade()->submitQuestion(answer(95, true, {AnswerResult{0, {"B"}, false}}));
    QVERIFY(nextRequest(m_seen, &sent));
    QCOMPARE(sent.value("args").toArray().at(0).toObject().value("submitResults").toArray().at(0).toObject().value("resultOptions").toArray(),
             QJsonArray({"B"}));
    // The server still gives its last scripted answer, a success without grades, hence the same
    // report as for the first submission it took.
    QCOMPARE(settle(), QStringLiteral("67:0::proofs []"));
    QVERIFY(reqtest::answerAgain(m_server, "submit_question"));
}

// A command is the event name followed by the JSON array of its arguments. An empty expectation
// means that the event is dropped without any report.
void QuizChannelsWireTest::serverEvents_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expect");
    auto row = [](const char* name, const char* command, const char* expect) {
        QTest::newRow(name) << QString::fromUtf8(command) << QString::fromUtf8(expect);
    };
    row("start", R"(start_question [{"seq":7,"category":"SINGLE","questionInfos":[{"index":0,"options":["A","B"],"normOptions":["A"]}]}])",
        "66:0::set 7 SINGLE 0 [0//A,B/A]");
    // A set with seq -1 is dropped, but hide_question_answer with -1 further down is reported,
    // with -1 as both number and payload.
    row("start seq -1", R"(start_question [{"seq":-1}])", "");
    // The event name is the same as that of the student's request; coming from the server it
    // carries statistics. The last figure stays 0 although 1 of 3 students submitted, so
    // percentages are taken from the server and not worked out here.
    row("statistics pushed", R"(submit_question [{"seq":7,"questionStat":{"stuCount":3,"activeSubmitStuCount":1}}])",
        "68:0::stat 3/0/1/0 []");
    // The list is one argument, hence the doubled brackets. Two entries, with seq 7 and seq 0,
    // come out as a single one.
    row("statistics chunk", R"(submit_question_chunk [[{"seq":7},{"seq":0}]])", "69:0::stats [stat 0/0/0/0 []]");
    // This event takes a bare number and the publish event an object with a seq. The object in the
    // next row is therefore of the wrong kind and is ignored.
    row("end", "end_question [7]", "73:0::int 7");
    row("end of the wrong kind", R"(end_question [{"seq":7}])", "");
    row("publish", R"(publish_question_answer [{"seq":7}])", "75:0::set 7  0 []");
    row("hide", "hide_question_answer [-1]", "76:-1::int -1");
    row("clear", "clear_question [7]", "77:0::-");
    row("prompt", R"(question_prompt [{"type":"QUESTION_DURATION_EXCESS"}])", "78:0:QUESTION_DURATION_EXCESS:-");
    // The packet number is the third argument, and an offer with two arguments is dropped. As with
    // awards, the int field keeps the low 32 bits while seq= shows the number whole.
    row("offer above 2^31", R"(give_red_packet [{"supplyName":"Li","supplyRole":"TEACHER","redPacketType":"RANDOM"},{},3000000000])",
        "86:0::offer Li/TEACHER//-1294967296/RANDOM seq=3000000000");
    row("offer above 2^53", R"(give_red_packet [{"supplyName":"Li"},{},9007199254740994])",
        "86:0::offer Li///2/ seq=9007199254740994");
    row("offer of two arguments", R"(give_red_packet [{"supplyName":"Li"},{}])", "");
    // Becomes a chat message whose body is JSON text. coinAmount and ts turn into strings while
    // seq stays a number with its digits whole, missing avatar and clazz become empty strings, and
    // the user whose userId is the number 3 is left out.
    row("award announcement",
        R"(award_red_packet [{"subject":"WHOLE","seq":9007199254740994,"coinAmount":20,"ts":5,"supplyLecturerInfo":{"supplyRole":"TEACHER","supplyRoleName":"T"},"awardUserInfos":[{"userId":"u1","name":"Ann"},{"userId":3}]}])",
        "chat RED_PACKET {\n    \"redPacketSubject\": \"WHOLE\",\n    \"coinAmount\": \"20\",\n    \"seq\": 9007199254740994,\n"
        "    \"supplyRole\": \"TEACHER\",\n    \"supplyRoleName\": \"T\",\n    \"ts\": \"5\",\n    \"awardUserInfos\": [\n        {\n"
        "            \"userId\": \"u1\",\n            \"name\": \"Ann\",\n            \"avatar\": \"\",\n            \"clazz\": \"\"\n"
        "        }\n    ]\n}");
    row("award announcement without lecturer", R"(award_red_packet [{"subject":"WHOLE","coinAmount":20}])", "");
}

void QuizChannelsWireTest::serverEvents()
{
    QFETCH(QString, command);
    QFETCH(QString, expect);
    script(QStringLiteral("emit ") + command);
    QCOMPARE(settle(), expect);
}

void QuizChannelsWireTest::quizRoundEndToEnd()
{
    // Two students connect to the same room.
    for (CSocketControlImpl*& student : g_students) {
        // The loop variable is a reference to the global slot, so cleanupTestCase finds the client
        // there and can shut it down even if a check below ends the test early.
        student = new CSocketControlImpl();
        student->connectServer();
    }
    QVERIFY(waitForCode(SE_SOCKET_OPEN, 2, 15000));
    // Takes the reports of the connections opening out of the way, so that the counts and
    // comparisons below start from nothing.
    settle(200);
    script(QStringLiteral("quiz 500"));

    // The teacher starts a question: the teacher learns the seq, everyone gets the set.
    QStringList seqs;
    // Connected before the question is started, so the signal cannot be missed. The lambda writes
    // to a local list by reference, which is why the connection is cut again further down, before
    // that list goes away.
    const QMetaObject::Connection seqSpy =
        connect(facade(), &CSocketControl::sigGetQuestionSeq, this, [&seqs](int seq) { seqs << QString::number(seq); });
    facade()->startQuestion(singleQuestion({"A", "B", "C", "D"}, {"B"}));
    // Three reports, because the teacher and both students are clients in this one process and
    // report to the same facade.
    QVERIFY(waitForCode(SE_START_QUESTION_EVENT, 3));
    QStringList got = settle().split(" | ");
    // The teacher's seq comes as an acknowledgement and the students' sets over other connections,
    // so its place among the reports is not fixed. It is taken out here and checked through the
    // signal instead.
    got.removeAll(QStringLiteral("seq 500"));
    const QString set = QStringLiteral("66:0::set 500 SINGLE 1 [0/SINGLE/A,B,C,D/B]");
    QCOMPARE(got, QStringList({set, set, set}));
    QCOMPARE(seqs, QStringList{"500"});
    disconnect(seqSpy);
    QCOMPARE(CYqYavCore::instance()->questionNormOptions, QStringList{"B"});

    // An option the set does not offer is refused before sending.
    size_t from = m_server.reports().size();
    QJsonObject sent;
    g_students[1]->answerQuestionSocket()->submitQuestion(answer(500, true, {AnswerResult{0, {"E"}, false}}));
    // The client knows the options A to D from the set the server sent, so it can refuse "E" by
    // itself; the report names question, set and option.
    QCOMPARE(settle(), QStringLiteral("67:-1:question 0 of set 500 has no option \"E\":-"));
    QVERIFY(!nextRequest(from, &sent, 100));

    // The students submit; each is graded, and only the teacher gets the statistics.
    g_students[0]->answerQuestionSocket()->submitQuestion(answer(500, true, {AnswerResult{0, {"B"}, false}}));
    // The second student waits until the first is graded, so the server handles B before C and the
    // first statistics show exactly one submission.
    QVERIFY(waitForCode(SE_SUBMIT_QUESTION_EVENT, 1));
    g_students[1]->answerQuestionSocket()->submitQuestion(answer(500, true, {AnswerResult{0, {"C"}, false}}));
    QVERIFY(waitForCode(SE_SUBMIT_QUESTION_EVENT, 2));
    // The acknowledgements and the teacher's events come over different connections, in any order.
    got = settle().split(" | ");
    // Sorting makes the order of arrival irrelevant. By text, the wrong answer's 0/0/0 comes
    // before the right answer's 0/1/1, and one submission before two.
    std::sort(got.begin(), got.end());
    // After B, 1 of 2 students has submitted, 50 percent, and 1 of 1 is right, 100 percent. After
    // C, 2 of 2 have submitted, 100 percent, and 1 of 2 is right, 50 percent.
    QCOMPARE(got, QStringList({"67:0:submitted:proofs [0/0/0]", "67:0:submitted:proofs [0/1/1]",
                               "68:0::stat 2/0/1/50 [0/1/100/SINGLE/A,B,C,D/B/{A=0,B=1,C=0,D=0}]",
                               "68:0::stat 2/0/2/100 [0/2/50/SINGLE/A,B,C,D/B/{A=0,B=1,C=1,D=0}]"}));
    // Both students share the one core of this process, so it holds the later submission: seq 500
    // with C, and no longer the B of the first student.
    QCOMPARE(CYqYavCore::instance()->questionAnswerIndex, 500);
    QCOMPARE(CYqYavCore::instance()->questionSubmittedOptions, QStringList{"C"});

    // The teacher asks for them too.
    facade()->getQuestionStatistics(500, 0, false);
    QVERIFY(waitForCode(SE_QUESTION_STAT_ACK, 1));
    // The same figures as the last statistics pushed to the teacher, but under the code of the
    // acknowledgement, 70 instead of 68.
    QCOMPARE(settle(), QStringLiteral("70:0::stat 2/0/2/100 [0/2/50/SINGLE/A,B,C,D/B/{A=0,B=1,C=1,D=0}]"));

    // The answers the server took are not sent again; other answers and saves are, and the
    // server has its say.
    from = m_server.reports().size();
    g_students[0]->answerQuestionSocket()->submitQuestion(answer(500, true, {AnswerResult{0, {"B"}, false}}));
    QVERIFY(!nextRequest(from, &sent, 300));
    g_students[0]->answerQuestionSocket()->submitQuestion(answer(500, true, {AnswerResult{0, {"A"}, false}}));
    QVERIFY(nextRequest(from, &sent));
    // Other answers for a seq already taken are not held back by the client. The request goes out,
    // and the refusal with its text comes from the server.
    QCOMPARE(settle(), QStringLiteral("67:-1:question_submitted:-"));
    // The block on repeats concerns submissions. A save for a set whose answers were taken is
    // still sent, and its success is reported although needAck is false.
    g_students[1]->answerQuestionSocket()->saveQuestion(answer(500, false, {AnswerResult{0, {"B"}, false}}));
    QVERIFY(nextRequest(from, &sent));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("save_question"));
    QCOMPARE(settle(), QStringLiteral("74:0::-"));
}

// Runs the tests under QCoreApplication, so no display is needed. The moc file is included because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(QuizChannelsWireTest)
#include "socket_channels_quiz_wire_test.moc"
