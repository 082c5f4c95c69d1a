// The answer machine and the red packets fed to their handlers the way the network thread calls
// them: the records their readers fill, the results each reports (code, status, text, payload),
// the core written on its own thread before the result, refused figures, and the one owner of
// every payload.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CCompetitiveAnswerSocket.h"
#include "CYqYavCore.h"
#include "ChannelAckDeadlines.h"
#include "QuizPayloadText.h"
#include "SocketAck.h"
#include "logcapture/YqLogCapture.h"

#include <QJsonDocument>
#include <QtTest>

#include <functional>
#include <thread>

using reqtest::ackOf;
using reqtest::json;

namespace {

// Looks the singleton up again for every call, so the handlers fed directly here and the public
// calls made through CSocketControl::instance() act on the same objects. submissionRules() depends
// on that: it feeds an acknowledgement to the handler and then expects submitQuestion() to know
// about it.
CSocketControlImpl& impl()
{
    return *CSocketControl::instance()->implementation();
}

CAnswerQuestionSocket& answers()
{
    return *impl().answerQuestionSocket();
}

CRedPacketsSocket& packets()
{
    return *impl().redPacketsSocket();
}

// Returns a borrowed pointer into the shared message, so the caller has to keep that message alive
// while the result is in use. A test either holds it in a local variable or parses within the same
// expression. qFatal() ends the process, so the cast below is reached only for a real object.
const sio::object_message* objectOf(const sio::message::ptr& m)
{
    if (!m || m->get_kind() != sio::message::kind_object)
        qFatal("a test row is not a JSON object");
    return static_cast<const sio::object_message*>(m.get());
}

using AckDriver = std::function<void(const sio::message::list&)>;

// Maps the request names used in the data rows to direct calls of the acknowledgement handlers.
// The hostile-input and empty-element tests walk the whole table, so a handler added here is
// covered by both at once. Looking up a missing name in the const map yields an empty function,
// which throws when called.
const QMap<QString, AckDriver>& ackTable()
{
    static const QMap<QString, AckDriver> table = {
        {"start_question", [](const sio::message::list& a) { answers().on_start_question_ack(a); }},
        {"save_question", [](const sio::message::list& a) { answers().on_save_question_ack(a); }},
        {"submit_question", [](const sio::message::list& a) {
             // This handler also needs the answers that were sent. No other test in the file uses
             // set 1000, so a success row fed through here can't make another test's answers count
             // as already taken by the server.
             AnswerInfo sent;
             sent.seq = 1000;
             answers().on_submit_question_ack(a, sent);
         }},
        {"end_question", [](const sio::message::list& a) { answers().on_end_question_ack(a); }},
        {"publish_question_answer", [](const sio::message::list& a) { answers().on_publish_question_answer_ack(a); }},
        {"hide_question_answer", [](const sio::message::list& a) { answers().on_hide_question_answer_ack(a); }},
        {"clear_question", [](const sio::message::list& a) { answers().on_clear_question_ack(a); }},
        {"question_stat", [](const sio::message::list& a) { answers().on_question_stat_ack(a); }},
        {"question_result_page", [](const sio::message::list& a) { answers().on_question_result_page_ack(a); }},
        {"whole_interact_subject_target_user", [](const sio::message::list& a) { packets().on_whole_interact_subject_target_user_ack(a); }},
        {"interact_subject_target_user", [](const sio::message::list& a) { packets().on_interact_subject_target_user_ack(a); }},
        {"red_packet_state", [](const sio::message::list& a) { packets().on_red_packet_state_ack(a); }},
        {"award_red_packet#1.9.0", [](const sio::message::list& a) { packets().on_award_red_packet_ack(a); }},
        {"specific_red_packet_state", [](const sio::message::list& a) { packets().on_specific_red_packet_state_ack(a); }},
        {"award_specific_red_packet", [](const sio::message::list& a) { packets().on_award_specific_red_packet_ack(a); }},
        {"red_packet_list", [](const sio::message::list& a) { packets().on_red_packet_list_ack(a); }},
        {"red_packet_result_page", [](const sio::message::list& a) { packets().on_red_packet_info_ack(a); }},
        {"grab_red_packet", [](const sio::message::list& a) { packets().on_grab_red_packet_ack(a); }},
    };
    return table;
}

// Every event gets all of its arguments; single-message handlers take the first.
using EventDriver = std::function<void(const std::string&, const sio::message::list&, sio::message::list&)>;

// Wraps a member function that takes one message as an EventDriver. Channel is deduced from both
// parameters, so pairing a handler with the accessor of another class does not compile.
template <typename Channel>
EventDriver single(Channel& (*channel)(), void (Channel::*handler)(const std::string&, const sio::message::ptr&, bool, sio::message::list&))
{
    return [channel, handler](const std::string& n, const sio::message::list& args, sio::message::list& ack) {
        (channel().*handler)(n, args.empty() ? sio::message::ptr() : args[0], false, ack);
    };
}

// bindingTables() checks that each bound event name has an entry here, so a new binding without a
// driver fails there. give_red_packet has its own lambda because its handler reads the whole
// argument list instead of the first message.
const QMap<QString, EventDriver>& eventTable()
{
    static const QMap<QString, EventDriver> table = {
        {"start_question", single(answers, &CAnswerQuestionSocket::on_start_question_event)},
        {"submit_question", single(answers, &CAnswerQuestionSocket::on_submit_question_event)},
        {"submit_question_chunk", single(answers, &CAnswerQuestionSocket::on_submit_question_chunk_event)},
        {"end_question", single(answers, &CAnswerQuestionSocket::on_end_question_event)},
        {"publish_question_answer", single(answers, &CAnswerQuestionSocket::on_publish_question_answer_event)},
        {"hide_question_answer", single(answers, &CAnswerQuestionSocket::on_hide_question_answer_event)},
        {"clear_question", single(answers, &CAnswerQuestionSocket::on_clear_question_event)},
        {"question_prompt", single(answers, &CAnswerQuestionSocket::on_question_prompt_event)},
        {"award_red_packet", single(packets, &CRedPacketsSocket::on_award_red_packet_event)},
        {"give_red_packet", [](const std::string& n, const sio::message::list& args, sio::message::list& ack) {
             packets().on_give_red_packet_event(n, args, false, ack);
         }},
    };
    return table;
}

// Turns a row's text into the event's arguments. The marker has to be tested before parsing
// because it is not JSON; it stands for an event that carries no argument at all.
sio::message::list argsOf(const QByteArray& text)
{
    if (text == "<none>")
        return {};
    return ackOf(text.constData());
}

} // namespace

// Qt Test runs these slots in the order declared and feeds each one from the slot of the same name
// ending in _data. The channels, the core and the deadlines are process-wide singletons, so state
// outlives a test: a test presets the core fields it checks, uses its own set numbers where
// answers are remembered, and restores the timeout it changed.
class QuizChannelsTest : public QObject
{
    Q_OBJECT
private slots:
    void bindingTables();
    void questionSet_data();
    void questionSet();
    void listReaders();
    void statistics_data();
    void statistics();
    void acknowledgements_data();
    void acknowledgements();
    void events_data();
    void events();
    void figuresThatDontAddUp_data();
    void figuresThatDontAddUp();
    void awardAnnouncement_data();
    void awardAnnouncement();
    void coreWrittenOnItsThreadBeforeTheResult();
    void submissionRules();
    void answersCheckedAsThePanelSendsThem_data();
    void answersCheckedAsThePanelSendsThem();
    void coinAmountsBelowOneAreRefused();
    void redPacketPayloadHasOneOwner();
    void subjectTravelsThroughQueuedSignals();
    void hostileInputNeverCrashes();
    void emptyElementsReadAsAbsent();
};

// Pins which events the two channels listen to and in which form. The name list is compared in
// order, so moving a binding fails as well as adding or dropping one.
void QuizChannelsTest::bindingTables()
{
    QStringList names;
    for (const auto& b : CAnswerQuestionSocket::eventBindings()) {
        names << QString::fromLatin1(b.name);
        // Exactly one of the two pointers may be set: handler for an event of one message,
        // listHandler for one spread over several arguments. give_red_packet is the one event here
        // that uses the second form.
        QVERIFY(b.handler && !b.listHandler);
    }
    QCOMPARE(names, QStringList({"start_question", "submit_question", "submit_question_chunk", "end_question",
                                 "publish_question_answer", "hide_question_answer", "clear_question", "question_prompt"}));
    const auto& red = CRedPacketsSocket::eventBindings();
    QCOMPARE(int(red.size()), 2);
    QCOMPARE(QString::fromLatin1(red[0].name), QStringLiteral("award_red_packet"));
    QVERIFY(red[0].handler && !red[0].listHandler);
    QCOMPARE(QString::fromLatin1(red[1].name), QStringLiteral("give_red_packet"));
    QVERIFY(!red[1].handler && red[1].listHandler);
    // Ties the bindings to the drivers of this file in one direction: a bound name without a
    // driver fails, while a driver without a binding would go unnoticed.
    for (const auto& b : CAnswerQuestionSocket::eventBindings())
        QVERIFY(eventTable().contains(b.name));
    for (const auto& b : red)
        QVERIFY(eventTable().contains(b.name));
}

void QuizChannelsTest::questionSet_data()
{
    QTest::addColumn<QByteArray>("object");
    // The text form is "set seq category questionCount [index/type/options/normOptions;...]". In
    // "set 4 COMPOUND 0 [0///A;1///B,C;2//A,B/]" question 0 has neither type nor options and the
    // norm option A, while question 2 has the options A and B and no norm options.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("normOptions"); // the core's questionNormOptions afterwards

    // The value questionSet() puts into the core before parsing. Rows that expect it back say that
    // a message without a usable question list must leave the core alone.
    const QStringList before{"keep"};
    QTest::newRow("no seq reads 0") << QByteArray(R"({"category":"SINGLE"})") << "set 0 SINGLE 0 []" << before;
    QTest::newRow("seq -1") << QByteArray(R"({"seq":-1,"questionCount":2})") << "set -1  2 []" << before;
    // The core ends up with the norm options of the last question, not with a merged list.
    // Question 2 has none, so the list becomes empty although questions 0 and 1 brought A and B,C.
    QTest::newRow("three questions, the last without normOptions")
        << QByteArray(R"({"seq":4,"category":"COMPOUND","questionInfos":[{"index":0,"normOptions":["A"]},)"
                      R"({"index":1,"normOptions":["B","C"]},{"index":2,"options":["A","B"]}]})")
        << "set 4 COMPOUND 0 [0///A;1///B,C;2//A,B/]" << QStringList();
    // The number 2 is dropped and the options close up to A,B. Result options are read
    // differently: listReaders() expects an empty string to hold the place of such an element.
    QTest::newRow("options skip what is no string")
        << QByteArray(R"({"seq":2,"questionInfos":[{"index":0,"type":"SINGLE","options":["A",2,"B"],"normOptions":["B"]}]})")
        << "set 2  0 [0/SINGLE/A,B/B]" << QStringList{"B"};
    // This form reads a missing index as 0, whereas the list form checked in listReaders() keeps
    // -1.
    QTest::newRow("missing index reads 0") << QByteArray(R"({"seq":2,"questionInfos":[{"type":"T"}]})") << "set 2  0 [0/T//]"
                                           << QStringList();
    // An element that is no object is passed over without ending the loop, so the question after
    // it is still read, and its norm option D is the one the core keeps.
    QTest::newRow("a number between two objects")
        << QByteArray(R"({"seq":3,"questionInfos":[{"index":0,"normOptions":["A"]},7,{"index":1,"normOptions":["D"]}]})")
        << "set 3  0 [0///A;1///D]" << QStringList{"D"};
    QTest::newRow("questionInfos not an array") << QByteArray(R"({"seq":3,"questionInfos":{"index":0}})") << "set 3  0 []" << before;
}

void QuizChannelsTest::questionSet()
{
    QFETCH(QByteArray, object);
    QFETCH(QString, expected);
    QFETCH(QStringList, normOptions);
    // Preset before each row, so that a list left alone can be told from one replaced by an empty
    // list.
    CYqYavCore::instance()->questionNormOptions = QStringList{"keep"};
    QuestionInfo info;
    // Kept in a local because objectOf() hands out a raw pointer that is used again further down.
    const sio::message::ptr message = json(object.constData());
    CAnswerQuestionSocket::parseQuestionInfo(objectOf(message), &info);
    QCOMPARE(quiztest::setText(info), expected);
    // The reader's write to the core may be waiting in the event queue; it has to be delivered
    // before the core is compared.
    QCoreApplication::processEvents();
    QCOMPARE(CYqYavCore::instance()->questionNormOptions, normOptions);
    // Null targets and objects leave everything as it was.
    CAnswerQuestionSocket::parseQuestionInfo(objectOf(message), static_cast<QuestionInfo*>(nullptr));
    QuestionInfo untouched;
    CAnswerQuestionSocket::parseQuestionInfo(nullptr, &untouched);
    // A record that was never filled keeps seq -1, which differs from the 0 that a message without
    // seq produces.
    QCOMPARE(untouched.seq, -1);
}

// Covers the readers that append to a list or fill a student's record. Their defaults differ from
// those of the single-set reader, so the two must not be assumed to be interchangeable.
void QuizChannelsTest::listReaders()
{
    const sio::message::ptr set = json(R"({"questionInfos":[{"type":"T","options":["A"]},"x",{"index":3,"awardCoin":5,"correct":true}]})");
    // Starts with one default record to show that the reader appends instead of replacing. Of the
    // three elements in the message the string is dropped, which leaves 1 + 2 = 3 records.
    QList<YqQuestion> questions{YqQuestion()};
    CAnswerQuestionSocket::parseQuestionInfo(objectOf(set), questions);
    QStringList texts;
    for (const YqQuestion& q : questions)
        texts << quiztest::questionText(q);
    // The given record stays first; a missing index keeps -1 in the list form.
    QCOMPARE(texts, QStringList({"-1///", "-1/T/A/", "3///"}));

    const sio::message::ptr student = json(R"({"userId":"s1","duration":12,"individualCorrectRate":"x",)"
                                           R"("submitResults":[{"index":1,"correct":true,"resultOptions":["A",2,"B"]},5,{}]})");
    StudentAnswerInfo info;
    // The message has no username, so the value set here must survive: an absent member does not
    // clear the field.
    info.username = QStringLiteral("kept");
    CAnswerQuestionSocket::parseStudentAnswers(objectOf(student), info);
    QCOMPARE(info.userId, QStringLiteral("s1"));
    QCOMPARE(info.username, QStringLiteral("kept"));
    QCOMPARE(info.duration, 12);
    QCOMPARE(info.individualCorrectRate, 0);
    // Three elements were sent. The number 5 is dropped, but the empty object counts as a result
    // whose index stays -1.
    QCOMPARE(info.submitResults.size(), 2);
    // The number in the middle becomes an empty string, so the options after it keep their
    // positions.
    QCOMPARE(info.submitResults[0].resultOptions, QStringList({"A", "", "B"}));
    QVERIFY(info.submitResults[0].correct);
    QCOMPARE(info.submitResults[1].index, -1);
}

void QuizChannelsTest::statistics_data()
{
    QTest::addColumn<QByteArray>("object");
    // The text form is "stat stuCount/averCorrectRate/activeSubmitStuCount/activeSubmitRate
    // [entries]", where an entry is
    // index/completeStuCount/correctRate/type/options/normOptions/{option counts}.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("fault"); // empty: the figures can be right

    // Entries from questionStatResults come first and those from questionInfos follow. A missing
    // completeStuCount shows as -1, meaning not given, and the fault check must not take it for a
    // negative count: this row expects no fault.
    QTest::newRow("results, then questionInfos")
        << QByteArray(R"({"stuCount":3,"questionStatResults":[{"index":0,"completeStuCount":2},{"index":1}],)"
                      R"("questionInfos":[{"index":2,"correctRate":50,"type":"T","options":["A",1],"normOptions":["A"]}]})")
        << "stat 3/0/0/0 [0/2/0////{};1/-1/0////{};2/-1/50/T/A/A/{}]" << "";
    // Option counts at the top level are kept only together with completeStuCount. Without it
    // there is no entry at all; with it, as in the next row, there is one entry with index -1
    // because the figures belong to no numbered question.
    QTest::newRow("top-level histogram without count")
        << QByteArray(R"({"questionOptionStat":{"A":1}})") << "stat 0/0/0/0 []" << "";
    QTest::newRow("top-level histogram with count")
        << QByteArray(R"({"stuCount":6,"completeStuCount":5,"questionOptionStat":{"A":3,"B":"x"}})")
        << "stat 6/0/0/0 [-1/5/0////{A=3,B=0}]" << "";
    // A count sent as text and a fraction both read as 0, while the valid member beside them is
    // still taken.
    QTest::newRow("wrong kinds read 0")
        << QByteArray(R"({"stuCount":"3","averCorrectRate":1.5,"activeSubmitRate":40})") << "stat 0/0/0/40 []" << "";
    QTest::newRow("more submitted than counted")
        << QByteArray(R"({"stuCount":2,"activeSubmitStuCount":3})") << "stat 2/0/3/0 []" << "3 submitted of 2 students";
    QTest::newRow("negative count") << QByteArray(R"({"stuCount":-1})") << "stat -1/0/0/0 []" << "negative student count";
    QTest::newRow("rate above 100") << QByteArray(R"({"stuCount":2,"averCorrectRate":120})") << "stat 2/120/0/0 []"
                                    << "rate outside 0..100";
    // The fault is measured against the question's own completeStuCount, not the size of the
    // class: A was chosen 3 times by the 2 students who answered, although 4 were counted.
    QTest::newRow("option chosen more often than answered")
        << QByteArray(R"({"stuCount":4,"questionStatResults":[{"index":0,"completeStuCount":2,"questionOptionStat":{"A":3}}]})")
        << "stat 4/0/0/0 [0/2/0////{A=3}]" << "question 0: option A chosen 3 times by 2 students";
    QTest::newRow("more completed than counted")
        << QByteArray(R"({"stuCount":1,"questionStatResults":[{"index":1,"completeStuCount":2}]})")
        << "stat 1/0/0/0 [1/2/0////{}]" << "question 1: 2 completed of 1 students";
    // completeStuCount is absent here and shows as -1, so there is no number to compare with, yet
    // an option count below zero is still reported.
    QTest::newRow("negative option count")
        << QByteArray(R"({"questionStatResults":[{"index":0,"questionOptionStat":{"B":-2}}]})")
        << "stat 0/0/0/0 [0/-1/0////{B=-2}]" << "question 0: option B counted -2 times";
}

void QuizChannelsTest::statistics()
{
    QFETCH(QByteArray, object);
    QFETCH(QString, expected);
    QFETCH(QString, fault);
    QuestionStatistics statistics;
    // The temporary message lives until the end of this full expression, so the raw pointer from
    // objectOf() stays valid while the reader runs. The reader must fill the record with its own
    // copies for the comparisons below.
    CAnswerQuestionSocket::parseQuestionStatistics(objectOf(json(object.constData())), &statistics);
    QCOMPARE(quiztest::statisticsText(statistics), expected);
    // The check works on the filled record, not on the message, and returns an empty text when the
    // figures can be right. The parsed text above shows that faulty figures are still stored as
    // they came.
    QCOMPARE(CAnswerQuestionSocket::statisticsFault(statistics), fault);
}

void QuizChannelsTest::acknowledgements_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QByteArray>("ack");
    // Written as code:status:text:payload, with "-" for no payload and an empty string for no
    // report. "R" marks the results with codes 79 to 85 and 88; the offer (86) and the grab (87)
    // come without it although the same class handles them. Several reports would be joined by " |
    // ".
    QTest::addColumn<QString>("expected");
    auto row = [](const char* name, const char* handler, const char* ack, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(handler) << QByteArray(ack) << QString::fromUtf8(expected);
    };

    // Starting a set: only the seq, or a refusal with its text.
    row("start gives the seq", "start_question", R"([{"success":true,"data":{"seq":12}}])", "seq 12");
    // A success without a usable seq reports nothing at all, neither a set number nor an error,
    // while an empty acknowledgement counts as a failure.
    row("start seq 0", "start_question", R"([{"success":true,"data":{"seq":0}}])", "");
    row("start without seq", "start_question", R"([{"success":true,"data":{}}])", "");
    row("start empty ack", "start_question", "[]", "1:-1::-");
    row("start refused with desc", "start_question", R"([{"success":false,"desc":"x"}])", "1:-1:x:-");
    row("start refused with msg", "start_question", R"([{"success":false,"msg":"busy"}])", "1:-1:busy:-");
    row("start refused without text", "start_question", R"([{"success":false}])", "1:-1::-");

    row("save ok", "save_question", R"([{"success":true}])", "74:0::-");
    row("save refused", "save_question", R"([{"success":false,"desc":"late"}])", "74:-1:late:-");
    row("save empty ack", "save_question", "[]", "74:-1::-");
    // The data of a successful end is ignored; the result has status 0 and no payload.
    row("end ok", "end_question", R"([{"success":true,"data":3}])", "72:0::-");
    row("end refused", "end_question", R"([{"success":false,"msg":"m"}])", "72:-1:m:-");

    // On success desc still travels as the result's text. A proof reads index/correct/awardCoin:
    // the number 7 is dropped, while the empty object is kept as 0/0/0, so a missing index is 0
    // here and not -1.
    row("submit graded", "submit_question",
        R"([{"success":true,"data":{"desc":"well done","questionProofResults":[{"index":1,"correct":true,"awardCoin":2},7,{}]}}])",
        "67:0:well done:proofs [1/1/2;0/0/0]");
    // An empty data object gives a payload with no proofs, whereas missing data gives no payload.
    // A receiver of code 67 therefore has to accept a null payload even when the status is 0.
    row("submit ok without proofs", "submit_question", R"([{"success":true,"data":{}}])", "67:0::proofs []");
    row("submit ok without data", "submit_question", R"([{"success":true}])", "67:0::-");
    row("submit refused", "submit_question", R"([{"success":false,"desc":"question_ended"}])", "67:-1:question_ended:-");

    // Set actions: a refusal reports desc, else msg, with status 0.
    row("publish refused desc", "publish_question_answer", R"([{"success":false,"desc":"d","msg":"m"}])", "1:0:d:-");
    row("hide refused msg", "hide_question_answer", R"([{"success":false,"msg":"m"}])", "1:0:m:-");
    row("clear refused without text", "clear_question", R"([{"success":false}])", "1:0::-");
    // A set action that succeeded reports nothing from its acknowledgement, whatever data it
    // carries; so does an acknowledgement that is no object.
    row("clear ok", "clear_question", R"([{"success":true,"data":5}])", "");
    row("publish not an object", "publish_question_answer", R"(["x"])", "");

    // The top-level option counts and completeStuCount become the one entry with index -1, as in
    // statistics_data(). Data that is no object, or an empty acknowledgement, gives no report
    // instead of an empty record.
    row("stat", "question_stat",
        R"([{"success":true,"data":{"stuCount":2,"activeSubmitStuCount":2,"activeSubmitRate":100,"questionOptionStat":{"A":2},"completeStuCount":2}}])",
        "70:0::stat 2/0/2/100 [-1/2/0////{A=2}]");
    row("stat data array", "question_stat", R"([{"success":true,"data":[1]}])", "");
    row("stat refused", "question_stat", R"([{"success":false,"desc":"no set"}])", "1:0:no set:-");
    row("stat empty ack", "question_stat", "[]", "");

    // The page text is "page currPageNum/totalPage", the four class figures, the entry, then the
    // students. The last of a student's three flags is onRTVoice. A null among the result options
    // stays as an empty second option, "A|"; a position that is text instead of an object reads as
    // zeros; the trailing 0 is no student.
    row("page", "question_result_page",
        R"([{"success":true,"data":{"currPageNum":1,"totalPage":2,"stuCount":3,"activeSubmitStuCount":1,"correctRate":50,)"
        R"("completeStuCount":1,"questionStuResults":[{"userId":"s1","username":"Ann","duration":9,"online":true,"correct":true,)"
        R"("position":{"position":"TABLE","x":1,"y":2,"width":3,"height":4},"resultOptions":["A",null]},)"
        R"({"userId":"s2","position":"WALL","onRTVoice":true},0]}}])",
        "71:0::page 1/2 3/0/1/0 [-1/1/50////{}] [s1/Ann/9/0/0 110 TABLE@1,2,3x4 [A|];s2//0/0/0 001 @0,0,0x0 []]");
    // The entry with index -1 exists only if the page brought a correct rate or a completed count.
    // With neither the list is empty; with just the count, as in the next row, the rate reads 0.
    row("page without rate or count", "question_result_page", R"([{"success":true,"data":{"stuCount":1}}])",
        "71:0::page 0/0 1/0/0/0 [] []");
    row("page with only a count", "question_result_page", R"([{"success":true,"data":{"completeStuCount":7,"stuCount":9}}])",
        "71:0::page 0/0 9/0/0/0 [-1/7/0////{}] []");
    row("page refused", "question_result_page", R"([{"success":false,"msg":"m"}])", "1:0:m:-");

    // Red packets.
    row("subjects by name", "whole_interact_subject_target_user",
        R"([{"success":true,"data":{"WHOLE":[1,2,3],"EXAM_RECENT_CORRECT":[],"COUNT":4,"EXAM_CORRECT_RATE_80":[{}]}}])",
        "R 79:0::subjects [EXAM_CORRECT_RATE_80=1,EXAM_RECENT_CORRECT=0,WHOLE=3]");
    row("subjects data array", "whole_interact_subject_target_user", R"([{"success":true,"data":[1]}])", "R 79:0::-");
    row("subjects refused", "whole_interact_subject_target_user", R"([{"success":false}])", "R 79:-1::-");
    // The status carries the number of students covered, so a positive value is a success. The
    // array's length is taken as it is, including the element that is no string.
    row("covered students", "interact_subject_target_user", R"([{"success":true,"data":["a","b",3]}])", "R 84:3::-");
    row("covered not an array", "interact_subject_target_user", R"([{"success":true,"data":{}}])", "R 84:0::-");
    // Status and text carry the two figures: 3 packets remaining and 200 as the largest coin
    // amount. A figure that is no count turns the whole result into status -1 with a text naming
    // the figure and its value.
    row("state", "red_packet_state", R"([{"success":true,"data":[3,200]}])", "R 82:3:200:-");
    // Two elements are needed. With fewer both figures read 0; the one that was sent is not
    // reported on its own.
    row("state of one element", "red_packet_state", R"([{"success":true,"data":[3]}])", "R 82:0:0:-");
    row("state negative amount", "red_packet_state", R"([{"success":true,"data":[3,-5]}])",
        "R 82:-1:largest coin amount is no count: -5:-");
    row("state amount as text", "red_packet_state", R"([{"success":true,"data":["3",5]}])",
        "R 82:-1:remaining packets is no count: \"3\":-");
    // The number sent is 2^64 + 1, which fits no 64-bit integer. The refusal shows 2^64, the
    // nearest value a double can hold, so the text need not repeat the digits that were sent.
    row("state amount beyond 64 bits", "red_packet_state", R"([{"success":true,"data":[1,18446744073709551617]}])",
        "R 82:-1:largest coin amount is no count: 18446744073709551616:-");
    row("state refused", "red_packet_state", R"([{"success":false,"desc":"d"}])", "R 82:-1:d:-");
    // Here the figures come as named members instead of by position, and a refusal names the
    // member. Data of the wrong kind reads as 0 and 0 without an error, while a fraction such as
    // 2.5 is refused.
    row("specific state", "specific_red_packet_state", R"([{"success":true,"data":{"remainAwardQuantity":2,"maxCoinAmount":50}}])",
        "R 83:2:50:-");
    row("specific state not an object", "specific_red_packet_state", R"([{"success":true,"data":[1,2]}])", "R 83:0:0:-");
    row("specific state fraction", "specific_red_packet_state", R"([{"success":true,"data":{"maxCoinAmount":2.5}}])",
        "R 83:-1:maxCoinAmount is no count: 2.5:-");
    // The data is the time first and the sequence number second. The result turns them round: the
    // status is the sequence number 42 and the text is the time 1000.
    row("award", "award_red_packet#1.9.0", R"([{"success":true,"data":[1000,42]}])", "R 85:42:1000:packet 42/1000/");
    // The status is a 32-bit int, so a large sequence number wraps: 3000000000 - 4294967296 =
    // -1294967296. The payload keeps all 64 bits, so a receiver that needs the number itself has
    // to read it there.
    row("award above 2^31", "award_red_packet#1.9.0", R"([{"success":true,"data":[1700000000000,3000000000]}])",
        "R 85:-1294967296:1700000000000:packet 3000000000/1700000000000/");
    // 9007199254740993 is 2^53 + 1, the first integer a double can't hold. Seeing it unchanged in
    // the payload proves that it is never converted to a double on the way; its low 32 bits give
    // the status 1.
    row("award above 2^53", "award_red_packet#1.9.0", R"([{"success":true,"data":[5,9007199254740993]}])",
        "R 85:1:5:packet 9007199254740993/5/");
    row("award short data", "award_red_packet#1.9.0", R"([{"success":true,"data":[1000]}])", "R 85:0:0:packet 0/0/");
    row("award refused", "award_red_packet#1.9.0", R"([{"success":false,"desc":"red_packet_amount_excess"}])",
        "R 85:-1:red_packet_amount_excess:-");
    row("award refused without text", "award_red_packet#1.9.0", R"([{"success":false}])", "R 85:-1::-");
    row("award seq as text", "award_red_packet#1.9.0", R"([{"success":true,"data":[1,"7"]}])",
        "R 85:-1:sequence number is no count: \"7\":-");
    // 2^32 + 1 leaves 1 in the status, while the payload has the full number.
    row("specific award", "award_specific_red_packet", R"([{"success":true,"data":[77,4294967297]}])",
        "R 88:1:77:packet 4294967297/77/");
    row("specific award offline", "award_specific_red_packet", R"([{"success":false,"msg":"user_offline"}])",
        "R 88:-1:user_offline:-");
    // The history is read leniently: 2.0 and "x" become 0 and the bare number is dropped, with no
    // refusal. Data that is no array still gives a payload, an empty list.
    row("history", "red_packet_list",
        R"([{"success":true,"data":[{"seq":9007199254740993,"ts":17,"redPacketType":"RANDOM"},3,{"seq":2.0,"ts":"x"}]}])",
        "R 80:0::packets [9007199254740993/17/RANDOM,0/0/]");
    row("history not an array", "red_packet_list", R"([{"success":true,"data":{}}])", "R 80:0::packets []");
    // The four totals read grabStuCount/awardStuCount/grabCoinAmount/awardCoinAmount, followed by
    // the page numbers. bestLuck counts only as a real boolean, so Bo's 1 reads as false, and his
    // missing grabTS reads 0.
    row("receivers", "red_packet_result_page",
        R"([{"success":true,"data":{"grabStuCount":2,"awardStuCount":3,"grabCoinAmount":30,"awardCoinAmount":50,"pageNum":1,)"
        R"("totalPage":1,"redPacketResults":[{"username":"Ann","grabCoin":20,"grabTS":1700000000001,"bestLuck":true},)"
        R"({"username":"Bo","grabCoin":10,"bestLuck":1},"x"]}}])",
        "R 81:0::page 2/3/30/50 1/1 [Ann/20/1700000000001/1,Bo/10/0/0]");
    row("receivers not an object", "red_packet_result_page", R"([{"success":true,"data":[]}])", "R 81:0::page 0/0/0/0 0/0 []");
    // One bad amount refuses the whole page: the result has status -1 and no payload, so a window
    // never sees part of a list.
    row("receivers negative coins", "red_packet_result_page",
        R"([{"success":true,"data":{"redPacketResults":[{"username":"Ann","grabCoin":-20}]}}])",
        "R 81:-1:grabCoin is no count: -20:-");
    row("receivers amount as text", "red_packet_result_page", R"([{"success":true,"data":{"awardCoinAmount":"50"}}])",
        "R 81:-1:awardCoinAmount is no count: \"50\":-");
    // The status is the number of coins taken. Zero, missing data and null all mean a success with
    // nothing taken; only text or a negative number turns into -1.
    row("grab", "grab_red_packet", R"([{"success":true,"data":5}])", "87:5::-");
    row("grab nothing taken", "grab_red_packet", R"([{"success":true,"data":0}])", "87:0::-");
    row("grab without data", "grab_red_packet", R"([{"success":true}])", "87:0::-");
    row("grab null data", "grab_red_packet", R"([{"success":true,"data":null}])", "87:0::-");
    row("grab coins as text", "grab_red_packet", R"([{"success":true,"data":"5"}])", "87:-1:coins taken is no count: \"5\":-");
    row("grab negative coins", "grab_red_packet", R"([{"success":true,"data":-3}])", "87:-1:coins taken is no count: -3:-");
    row("grab refused", "grab_red_packet", R"([{"success":false,"desc":"gone"}])", "87:-1:gone:-");
}

void QuizChannelsTest::acknowledgements()
{
    QFETCH(QString, handler);
    QFETCH(QByteArray, ack);
    QFETCH(QString, expected);
    // Has to exist before the handler runs, since the acknowledgement handlers report during the
    // call itself. That is also why no event loop is needed before the result is taken.
    quiztest::Reports reports;
    // Guards the lookup below: a misspelt name in a row fails with that name instead of throwing
    // from an empty function.
    QVERIFY2(ackTable().contains(handler), qPrintable(handler));
    ackTable()[handler](ackOf(ack.constData()));
    QCOMPARE(reports.take(), expected);
}

void QuizChannelsTest::events_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("args"); // the event's arguments as a JSON array, or <none>
    QTest::addColumn<QString>("expected");
    auto row = [](const char* name, const char* event, const char* args, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(event) << QByteArray(args) << QString::fromUtf8(expected);
    };

    // An announced set without seq is delivered as set 0, but one with seq -1 is dropped.
    row("start without seq", "start_question", R"([{"category":"SINGLE","questionInfos":[{"options":["A"]}]}])",
        "66:0::set 0 SINGLE 0 [0//A/]");
    row("start seq -1", "start_question", R"([{"seq":-1}])", "");
    row("start not an object", "start_question", "[5]", "");
    row("publish", "publish_question_answer", R"([{"seq":6,"questionInfos":[{"index":0,"normOptions":["C"]}]}])",
        "75:0::set 6  0 [0///C]");
    row("submitted statistics", "submit_question",
        R"([{"seq":3,"questionStat":{"stuCount":2,"activeSubmitStuCount":1,"questionStatResults":[{"index":0,"completeStuCount":1,"questionOptionStat":{"B":1}}]}}])",
        "68:0::stat 2/0/1/0 [0/1/0////{B=1}]");
    // Pushed statistics for set 0 are ignored. A valid seq without questionStat is still reported,
    // with all figures 0.
    row("submitted seq 0", "submit_question", R"([{"seq":0,"questionStat":{}}])", "");
    row("submitted without questionStat", "submit_question", R"([{"seq":2}])", "68:0::stat 0/0/0/0 []");
    row("chunk all seq 0", "submit_question_chunk", R"([[{"seq":0},{"seq":0}]])", "");
    // Text elements and items with seq 0 are left out and the rest keep their order: sets 1, 2 and
    // 4 give three records, the last with zeros because it has no questionStat. If nothing is
    // left, as in the rows around this one, no report is made.
    row("chunk mixed", "submit_question_chunk",
        R"([[{"seq":1,"questionStat":{"stuCount":3}},"x",{"seq":0},{"seq":2,"questionStat":{"stuCount":1,"activeSubmitStuCount":2}},{"seq":4}]])",
        "69:0::stats [stat 3/0/0/0 [] ; stat 1/0/2/0 [] ; stat 0/0/0/0 []]");
    row("chunk empty", "submit_question_chunk", "[[]]", "");
    row("chunk object", "submit_question_chunk", R"([{"seq":1}])", "");
    // The end event is reported even for -1, then with status -1. The number travels in the
    // payload and is not put into the status, which is 0 for set 4.
    row("end -1", "end_question", "[-1]", "73:-1::int -1");
    row("end 4", "end_question", "[4]", "73:0::int 4");
    row("end text", "end_question", R"(["4"])", "");
    row("end without argument", "end_question", "<none>", "");
    row("hide 4", "hide_question_answer", "[4]", "76:0::int 4");
    // Set 0 is ignored here too. An accepted clear has no payload, unlike end and hide, which
    // carry the set's number.
    row("clear 0", "clear_question", "[0]", "");
    row("clear 5", "clear_question", "[5]", "77:0::-");
    // The prompt's type becomes the text of the result; an empty or missing type reports nothing.
    row("prompt", "question_prompt", R"([{"type":"QUESTION_DURATION_EXCESS"}])", "78:0:QUESTION_DURATION_EXCESS:-");
    row("prompt empty type", "question_prompt", R"([{"type":""}])", "");
    row("prompt without type", "question_prompt", "[{}]", "");

    // The sequence number is the third argument, and the rows put different kinds of values into
    // the second without any effect on the result. The offer shows the number twice, as an int
    // inside the slashes and whole after "seq=".
    row("offer", "give_red_packet", R"([{"supplyRole":"TEACHER","supplyRoleName":"Mr","supplyName":"Li","redPacketType":"RANDOM"},{},77])",
        "86:0::offer Li/TEACHER/Mr/77/RANDOM seq=77");
    // The int copy wraps to -1294967296 just as the award's status does, while the 64-bit value
    // stays whole.
    row("offer above 2^31", "give_red_packet", R"([{"supplyName":"Li"},null,3000000000])",
        "86:0::offer Li///-1294967296/ seq=3000000000");
    row("offer above 2^53", "give_red_packet", R"([{},0,9007199254740993])", "86:0::offer ///1/ seq=9007199254740993");
    // All three arguments are needed, the first as an object and the third as a number that is not
    // negative. Otherwise the offer is dropped without a report, unlike the requests, which answer
    // with an error text.
    row("offer of two arguments", "give_red_packet", R"([{"supplyName":"Li"},1])", "");
    row("offer first an array", "give_red_packet", R"([[],1,2])", "");
    row("offer seq as text", "give_red_packet", R"([{},1,"2"])", "");
    row("offer negative seq", "give_red_packet", R"([{},1,-2])", "");
}

void QuizChannelsTest::events()
{
    QFETCH(QString, event);
    QFETCH(QByteArray, args);
    QFETCH(QString, expected);
    quiztest::Reports reports;
    QVERIFY2(eventTable().contains(event), qPrintable(event));
    sio::message::list ack;
    eventTable()[event](event.toStdString(), argsOf(args), ack);
    QCoreApplication::processEvents(); // results posted through the core
    QCOMPARE(reports.take(), expected);
    // None of these events is answered, so a handler must leave the acknowledgement list empty.
    QVERIFY(ack.empty());
}

void QuizChannelsTest::figuresThatDontAddUp_data()
{
    // The first word picks the table and the rest is the name in it. These figures contradict each
    // other, but each one is readable, so the expected records hold them unchanged.
    QTest::addColumn<QString>("source"); // "ack <name>" or "event <name>"
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* name, const char* source, const char* message, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(source) << QByteArray(message) << QString::fromUtf8(expected);
    };
    row("requested statistics", "ack question_stat", R"([{"success":true,"data":{"stuCount":2,"activeSubmitStuCount":5}}])",
        "70:0::stat 2/0/5/0 []");
    row("an option chosen more often than answered", "ack question_stat",
        R"([{"success":true,"data":{"stuCount":2,"questionStatResults":[{"index":0,"completeStuCount":1,"questionOptionStat":{"A":4}}]}}])",
        "70:0::stat 2/0/0/0 [0/1/0////{A=4}]");
    // Page 3 of 2 is the contradiction here; the student figures are all 0.
    row("page beyond the last", "ack question_result_page", R"([{"success":true,"data":{"currPageNum":3,"totalPage":2}}])",
        "71:0::page 3/2 0/0/0/0 [] []");
    row("a student's rate above 100", "ack question_result_page",
        R"([{"success":true,"data":{"stuCount":1,"questionStuResults":[{"userId":"s","individualCorrectRate":101}]}}])",
        "71:0::page 0/0 1/0/0/0 [] [s//0/0/101 000 @0,0,0x0 []]");
    row("pushed statistics", "event submit_question", R"([{"seq":2,"questionStat":{"stuCount":1,"activeSubmitStuCount":4}}])",
        "68:0::stat 1/0/4/0 []");
    // Just one of the two items is wrong, and both must still be delivered in order. The test
    // expects a single warning for the whole chunk.
    row("one item of a chunk", "event submit_question_chunk",
        R"([[{"seq":2,"questionStat":{"stuCount":1,"activeSubmitStuCount":4}},{"seq":3}]])",
        "69:0::stats [stat 1/0/4/0 [] ; stat 0/0/0/0 []]");
}

void QuizChannelsTest::figuresThatDontAddUp()
{
    // Delivered as they came, with one warning line.
    QFETCH(QString, source);
    QFETCH(QByteArray, message);
    QFETCH(QString, expected);
    quiztest::Reports reports;
    // Installed before the handler is called, so the warning it writes is captured.
    YqLogCapture log;
    // Takes everything after the first space as the name in the table; no handler name contains a
    // space.
    const QString name = source.section(QLatin1Char(' '), 1);
    if (source.startsWith(QLatin1String("ack "))) {
        ackTable()[name](ackOf(message.constData()));
    } else {
        sio::message::list ack;
        eventTable()[name](name.toStdString(), argsOf(message), ack);
    }
    // Results that an event posts through the core are delivered here, before they are compared.
    QCoreApplication::processEvents();
    QCOMPARE(reports.take(), expected);
    int warnings = 0;
    for (const QString& line : log.lines())
        warnings += line.contains(QLatin1String("don't add up")) ? 1 : 0;
    // Exactly one: no warning would hide the contradiction, and more than one would mean that a
    // message is checked repeatedly.
    QCOMPARE(warnings, 1);
}

void QuizChannelsTest::awardAnnouncement_data()
{
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QByteArray>("chat"); // compact JSON of the chat message, empty for none

    // Coins and time are written as text, while seq stays a number. 4611686018427387905 is 2^62 +
    // 1, which would lose its last digit in a double. Users without a text userId are left out; u2
    // has just the id, so its other members become empty strings.
    QTest::newRow("full")
        << QByteArray(R"({"subject":"WHOLE","seq":4611686018427387905,"coinAmount":100,"ts":1700000000123,)"
                      R"("supplyLecturerInfo":{"supplyRole":"TEACHER","supplyRoleName":"Teacher \"Li\" \\ 李"},)"
                      R"("awardUserInfos":[{"userId":"u1","name":"Ann","avatar":"a.png","clazz":"3"},{"userId":7,"name":"N"},)"
                      R"({"name":"no id"},{"userId":"u2"},"x"]})")
        << QByteArray(R"({"redPacketSubject":"WHOLE","coinAmount":"100","seq":4611686018427387905,"supplyRole":"TEACHER",)"
                      R"("supplyRoleName":"Teacher \"Li\" \\ 李","ts":"1700000000123","awardUserInfos":[)"
                      R"({"userId":"u1","name":"Ann","avatar":"a.png","clazz":"3"},{"userId":"u2","name":"","avatar":"","clazz":""}]})");
    // An empty supplyLecturerInfo is enough for a chat message, and the missing members read as ""
    // or 0. Without that object, or with coins that are no count, there is no message at all.
    QTest::newRow("nobody awarded")
        << QByteArray(R"({"supplyLecturerInfo":{}})")
        << QByteArray(R"({"redPacketSubject":"","coinAmount":"0","seq":0,"supplyRole":"","supplyRoleName":"","ts":"0","awardUserInfos":[]})");
    QTest::newRow("without supplyLecturerInfo") << QByteArray(R"({"subject":"WHOLE","coinAmount":1})") << QByteArray();
    QTest::newRow("supplyLecturerInfo not an object") << QByteArray(R"({"supplyLecturerInfo":"Li"})") << QByteArray();
    QTest::newRow("negative coins") << QByteArray(R"({"coinAmount":-1,"supplyLecturerInfo":{}})") << QByteArray();
    QTest::newRow("coins as text") << QByteArray(R"({"coinAmount":"1","supplyLecturerInfo":{}})") << QByteArray();
    QTest::newRow("not an object") << QByteArray(R"([1])") << QByteArray();
}

void QuizChannelsTest::awardAnnouncement()
{
    QFETCH(QByteArray, event);
    QFETCH(QByteArray, chat);
    quiztest::Reports reports;
    sio::message::list ack;
    // The row's JSON is passed as the one message itself, not as an argument array. "[1]"
    // therefore means an event whose message is an array.
    eventTable()["award_red_packet"]("award_red_packet", sio::message::list(json(event.constData())), ack);
    const QStringList chats = reports.chats();
    if (chat.isEmpty()) {
        QCOMPARE(reports.take(), QString());
        return;
    }
    QCOMPARE(chats.size(), 1);
    const QString prefix = QStringLiteral("chat RED_PACKET ");
    QVERIFY(chats[0].startsWith(prefix));
    const QString text = chats[0].mid(prefix.size());
    QVERIFY2(text.contains('\n'), "indented JSON");
    // The exact text: the writer's member order and escapes; the 64-bit seq stays whole.
    QJsonParseError error;
    // Makes sure the text parses as one JSON object before the layout is stripped for the exact
    // comparison.
    QVERIFY(QJsonDocument::fromJson(text.toUtf8(), &error).isObject());
    QCOMPARE(QString(text).remove('\n').remove(QRegularExpression(QStringLiteral("(?<=[,{\\[:])\\s+|\\s+(?=[}\\]])"))),
             QString::fromUtf8(chat));
    reports.take();
}

// Checks an order that receivers rely on: when a result arrives, the core already holds the
// matching values, and no thread but the core's own has written them.
void QuizChannelsTest::coreWrittenOnItsThreadBeforeTheResult()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->questionNormOptions = QStringList{"old"};
    QStringList seenWithResult;
    const QMetaObject::Connection connection =
        connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
                [&](SignalEventType code, QString, int, void* payload) {
                    if (code != SE_START_QUESTION_EVENT)
                        return;
                    // Copies the core's value at the moment the result arrives. Looking at the
                    // core only afterwards could not tell whether the write came first or second.
                    seenWithResult = core->questionNormOptions;
                    // This slot takes the payload over and frees it. The cast must match what the
                    // code carries, and results with other codes are left untouched.
                    delete static_cast<QuestionInfo*>(payload);
                });
    // The handler runs on another thread, as the network thread runs it.
    std::thread network([] {
        sio::message::list ack;
        eventTable()["start_question"]("start_question",
                                       ackOf(R"([{"seq":8,"questionInfos":[{"index":0,"normOptions":["A","C"]}]}])"), ack);
    });
    // Joining does not run the event loop, so the write is still pending at the next check. It
    // also means the core is never read here while the other thread is running.
    network.join();
    QCOMPARE(core->questionNormOptions, QStringList{"old"}); // not written from the network thread
    // Runs the event loop until the queued write and the queued result have both been delivered.
    QTRY_COMPARE(seenWithResult, QStringList({"A", "C"}));   // written before the result arrived
    QCOMPARE(core->questionNormOptions, QStringList({"A", "C"}));
    // The lambda refers to local variables and frees payloads. Left connected, it would run in
    // later tests, on variables that are gone and on records those tests still read.
    disconnect(connection);

    // The submitted answers too.
    core->questionAnswerIndex = 0;
    std::thread caller([] {
        AnswerInfo info;
        info.seq = 31;
        info.results = {AnswerResult{0, {"A"}, false}, AnswerResult{1, {"B", "D"}, false}};
        CSocketControl::instance()->submitQuestion(info);
    });
    caller.join();
    QCOMPARE(core->questionAnswerIndex, 0);
    // After the event loop has run, the core holds the set's number, 31, and the options of the
    // last answer, B and D; those of the first answer are not kept.
    QTRY_COMPARE(core->questionAnswerIndex, 31);
    QCOMPARE(core->questionSubmittedOptions, QStringList({"B", "D"}));
}

void QuizChannelsTest::submissionRules()
{
    quiztest::Reports reports;
    sio::message::list ack;
    // Announces set 41 through the event handler, which is how the client learns which options
    // each question offers. The local checks below have nothing to compare with before that.
    eventTable()["start_question"]("start_question",
                                   ackOf(R"([{"seq":41,"questionInfos":[{"index":0,"options":["A","B","C","D"]},{"index":1,"options":["Y","N"]}]}])"),
                                   ack);
    QCoreApplication::processEvents();
    QVERIFY(reports.take().startsWith("66:0::set 41"));
    // What is sent waits for the room (not connected here) until its deadline, counted meanwhile.
    channelframe::ChannelAckDeadlines& deadlines = channelframe::ChannelAckDeadlines::instance();
    // The timeout has to be longer than the steps up to the fourth send, because the counts below
    // hold only while none of the requests has expired.
    deadlines.setTimeoutMs(1500);
    // Other requests may already be waiting, so the test counts from here instead of from zero.
    const int waiting = deadlines.waitingCount();
    auto sent = [&deadlines, waiting] { return deadlines.waitingCount() - waiting; };

    // An option the question does not offer is refused, submitted or saved.
    AnswerInfo answer;
    answer.seq = 41;
    answer.needAck = true;
    // "E" is not among A to D. The refusal is reported during the call, with the code of the
    // request: 67 for submitting and 74 for saving.
    answer.results = {AnswerResult{0, {"A", "E"}, false}};
    CSocketControl::instance()->submitQuestion(answer);
    QCOMPARE(reports.take(), QStringLiteral("67:-1:question 0 of set 41 has no option \"E\":-"));
    CSocketControl::instance()->saveQuestion(answer);
    QCOMPARE(reports.take(), QStringLiteral("74:-1:question 0 of set 41 has no option \"E\":-"));
    answer.needAck = false; // reports nothing, sends nothing
    CSocketControl::instance()->submitQuestion(answer);
    QCOMPARE(reports.take(), QString());
    QCOMPARE(sent(), 0);
    // A question this client does not know of is the server's to judge.
    answer.results = {AnswerResult{2, {"A"}, false}};
    CSocketControl::instance()->submitQuestion(answer);
    QCOMPARE(reports.take(), QString());
    QCOMPARE(sent(), 1);

    // Once the server took answers of the set, those same answers are not sent again, and that
    // is no error (the panel submits by itself when the question ends)...
    answer.needAck = true;
    answer.results = {AnswerResult{0, {"B"}, false}, AnswerResult{1, {"N"}, false}};
    // Feeds the server's acceptance directly, with these answers as the ones sent. No request goes
    // out for it, so the count stays at 1.
    answers().on_submit_question_ack(ackOf(R"([{"success":true,"data":{}}])"), answer);
    reports.take();
    // The same answers with the questions swapped and B given twice. Neither the order of the
    // results nor a repeated option makes them different, so nothing is sent and nothing is
    // reported, with or without needAck.
    answer.results = {AnswerResult{1, {"N"}, false}, AnswerResult{0, {"B", "B"}, false}};
    CSocketControl::instance()->submitQuestion(answer);
    answer.needAck = false;
    CSocketControl::instance()->submitQuestion(answer);
    QCOMPARE(reports.take(), QString());
    QCOMPARE(sent(), 1);
    // ...but other answers are, and so is a save.
    answer.needAck = true;
    // Changing B to C makes the answers new. One submission and one save bring the count from 1 to
    // 3.
    answer.results = {AnswerResult{0, {"C"}, false}, AnswerResult{1, {"N"}, false}};
    CSocketControl::instance()->submitQuestion(answer);
    CSocketControl::instance()->saveQuestion(answer);
    QCOMPARE(reports.take(), QString());
    QCOMPARE(sent(), 3);

    // A refused submission does not count as taken: it is sent again.
    answer.seq = 42;
    answers().on_submit_question_ack(ackOf(R"([{"success":false,"desc":"late"}])"), answer);
    QCOMPARE(reports.take(), QStringLiteral("67:-1:late:-"));
    CSocketControl::instance()->submitQuestion(answer);
    QCOMPARE(reports.take(), QString());
    QCOMPARE(sent(), 4);

    // They all end at their deadline.
    QTRY_COMPARE_WITH_TIMEOUT(sent(), 0, 10000);
    // The deadlines object is shared by the whole process, so the default has to be put back for
    // later tests.
    deadlines.setTimeoutMs(channelframe::ChannelAckDeadlines::defaultTimeoutMs);
    QCoreApplication::processEvents();
    // Takes what the expired requests reported, so it does not outlast this test.
    reports.take();
}

// The answer panel shows and sends option labels trimmed and numbers questions from 1; the local
// check of an answer must read the announced set the same way.
void QuizChannelsTest::answersCheckedAsThePanelSendsThem_data()
{
    // One or more question objects separated by commas, without the brackets around them; the test
    // puts them into the event's questionInfos array.
    QTest::addColumn<QByteArray>("set");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("refusal");
    // Previously a padded option was refused with "has no option" and never reached the room.
    QTest::newRow("padded option offered")
        << QByteArray(R"({"index":1,"options":[" A ","B\t"]})") << 1 << QStringList{"A"} << QString();
    // Both sides are padded differently, " B" against "B\t". They match only if the offered option
    // and the answer are both trimmed before they are compared.
    QTest::newRow("padded option, padded answer")
        << QByteArray(R"({"index":1,"options":[" A ","B\t"]})") << 1 << QStringList{" B"} << QString();
    QTest::newRow("option not offered")
        << QByteArray(R"({"index":1,"options":[" A ","B"]})") << 1 << QStringList{"C"}
        << QStringLiteral("question 1 of set %1 has no option \"C\"");
    // Previously question 1 of a set without numbers was checked against the second question.
    QTest::newRow("set without numbers, first question")
        << QByteArray(R"({"options":["A","B"]},{"options":["Y","N"]})") << 1 << QStringList{"A"} << QString();
    QTest::newRow("set without numbers, second question")
        << QByteArray(R"({"options":["A","B"]},{"options":["Y","N"]})") << 2 << QStringList{"N"} << QString();
    // Y is offered, but by question 2. The refusal proves that the check looks at the answered
    // question alone and not at all options of the set.
    QTest::newRow("set without numbers, option of the other question")
        << QByteArray(R"({"options":["A","B"]},{"options":["Y","N"]})") << 1 << QStringList{"Y"}
        << QStringLiteral("question 1 of set %1 has no option \"Y\"");
}

void QuizChannelsTest::answersCheckedAsThePanelSendsThem()
{
    QFETCH(QByteArray, set);
    QFETCH(int, index);
    QFETCH(QStringList, options);
    QFETCH(QString, refusal);
    // Gives every row a set of its own, starting at 301, so that nothing remembered about an
    // earlier row's set can affect this one.
    static int seq = 300;
    ++seq;
    quiztest::Reports reports;
    sio::message::list ack;
    const QByteArray event = "[{\"seq\":" + QByteArray::number(seq) + ",\"questionInfos\":[" + set + "]}]";
    eventTable()["start_question"]("start_question", ackOf(event.constData()), ack);
    QCoreApplication::processEvents();
    QVERIFY(reports.take().startsWith(QStringLiteral("66:0::set %1").arg(seq)));
    // The room is not connected here: what is sent ends at a short deadline.
    channelframe::ChannelAckDeadlines& deadlines = channelframe::ChannelAckDeadlines::instance();
    deadlines.setTimeoutMs(200);
    const int waiting = deadlines.waitingCount();

    AnswerInfo answer;
    answer.seq = seq;
    answer.needAck = true;
    answer.results = {AnswerResult{index, options, false}};
    CSocketControl::instance()->submitQuestion(answer);
    CSocketControl::instance()->saveQuestion(answer);
    if (refusal.isEmpty()) {
        QCOMPARE(reports.take(), QString());
        // One submission and one save are now waiting, and neither has reported anything.
        QCOMPARE(deadlines.waitingCount() - waiting, 2);
    } else {
        const QString text = refusal.arg(seq);
        // The refusal text appears in both results, first the submission's, then the save's.
        // Nothing was sent, so the number waiting has not changed.
        QCOMPARE(reports.take(), QStringLiteral("67:-1:%1:- | 74:-1:%1:-").arg(text));
        QCOMPARE(deadlines.waitingCount() - waiting, 0);
    }
    // Both requests have to reach their deadline before the timeout is restored and the next row
    // takes its own starting count.
    QTRY_COMPARE_WITH_TIMEOUT(deadlines.waitingCount(), waiting, 5000);
    deadlines.setTimeoutMs(channelframe::ChannelAckDeadlines::defaultTimeoutMs);
    QCoreApplication::processEvents();
    reports.take();
}

// Zero and negative amounts are refused within the call, before any acknowledgement, under the
// code of the request concerned: 85 for a packet to a subject and 88 for one to a single student.
// Two equal mistakes give two reports.
void QuizChannelsTest::coinAmountsBelowOneAreRefused()
{
    quiztest::Reports reports;
    CSocketControl::instance()->award_red_packet("WHOLE", "RANDOM", 0);
    CSocketControl::instance()->award_red_packet("WHOLE", "RANDOM", -5);
    CSocketControl::instance()->award_specific_red_packet("u1", -1);
    QCOMPARE(reports.take(), QStringLiteral("R 85:-1:coin amount must be positive:- | R 85:-1:coin amount must be positive:- | "
                                            "R 88:-1:coin amount must be positive:-"));
}

void QuizChannelsTest::redPacketPayloadHasOneOwner()
{
    // Two windows, one of them queued: each reads the same live record, neither frees it, and
    // it is freed once after both (the sanitizer run reports a double free, a use after free or
    // a leak otherwise).
    quiztest::RedPacketsRecorder direct;
    quiztest::RedPacketsRecorder queued(Qt::QueuedConnection);
    packets().on_red_packet_list_ack(ackOf(R"([{"success":true,"data":[{"seq":5,"ts":6,"redPacketType":"RANDOM"}]}])"));
    // The direct window has the record already, while the queued one still has its copy of the
    // signal waiting. The record therefore has to outlive the call that emitted it.
    QCOMPARE(direct.take(), QStringList{"80:0::packets [5/6/RANDOM]"});
    QTRY_COMPARE(queued.count(), 1);
    QCOMPARE(queued.take(), QStringList{"80:0::packets [5/6/RANDOM]"});
    // From the network thread as well.
    std::thread network([] { packets().on_red_packet_info_ack(ackOf(R"([{"success":true,"data":{"pageNum":1}}])")); });
    // The thread that created the record has ended before the queued window reads it, so the
    // record must not depend on that thread.
    network.join();
    QTRY_COMPARE(queued.count(), 1);
    QCOMPARE(direct.take(), QStringList{"81:0::page 0/0/0/0 1/0 []"});
    QCOMPARE(queued.take(), QStringList{"81:0::page 0/0/0/0 1/0 []"});
}

void QuizChannelsTest::subjectTravelsThroughQueuedSignals()
{
    CSocketControl::instance(); // registers the red packets' meta types
    // A queued connection looks its argument types up by name, and an unregistered name gives
    // UnknownType. The list needs a registration of its own besides the element type.
    QVERIFY(QMetaType::type("RedPacketsSubject") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QList<RedPacketsSubject>") != QMetaType::UnknownType);
    const RedPacketsSubject subject{QStringLiteral("WHOLE"), QStringLiteral("All"), 30};
    // Puts the list through a QVariant and back, which checks that all three fields survive a copy
    // by the meta-type system.
    const QVariant copy = QVariant::fromValue(QList<RedPacketsSubject>{subject});
    const auto back = copy.value<QList<RedPacketsSubject>>();
    QCOMPARE(back.size(), 1);
    QCOMPARE(back[0].subject, subject.subject);
    QCOMPARE(back[0].subjectName, subject.subjectName);
    QCOMPARE(back[0].userCount, 30);
}

void QuizChannelsTest::hostileInputNeverCrashes()
{
    // Each entry is an argument list: one of every simple JSON kind, nested arrays, and known
    // member names holding the wrong kind of value. The expected outcome is merely that the
    // readers survive them.
    const QList<QByteArray> inputs = {
        "[]", "[0]", "[1.5]", R"(["text"])", "[true]", "[null]", "[[]]", R"([[1,"a",null]])", "[{}]",
        R"([{"success":"yes","data":[1],"desc":{},"msg":[],"seq":"1","questionInfos":{},"questionStat":[],)"
        R"("questionOptionStat":[1],"position":[],"resultOptions":{},"questionStuResults":{},"supplyLecturerInfo":[]},{},{}])",
        R"([{"success":true,"data":{"seq":{},"questionProofResults":{},"WHOLE":{}}}])",
        R"([{"success":true,"data":[{},[],null]}])",
        R"([[{"seq":1,"questionStat":{"questionStatResults":[null,1,{"questionOptionStat":{"A":{}}}]}}]])",
    };
    for (const QByteArray& input : inputs) {
        for (auto it = eventTable().begin(); it != eventTable().end(); ++it) {
            // A fresh recorder for each call, so a report can be traced to one handler and one
            // input.
            quiztest::Reports reports;
            sio::message::list ack;
            it.value()(it.key().toStdString(), ackOf(input.constData()), ack);
            QCoreApplication::processEvents();
            const QString got = reports.take();
            // " | " separates two reports, so this allows none or one for a single message. What
            // the report says is not checked; the failure text names the handler and the input.
            QVERIFY2(!got.contains(" | "), qPrintable(it.key() + " " + input + " " + got));
        }
        for (auto it = ackTable().begin(); it != ackTable().end(); ++it) {
            quiztest::Reports reports;
            it.value()(ackOf(input.constData()));
            const QString got = reports.take();
            QVERIFY2(!got.contains(" | "), qPrintable(it.key() + " " + input + " " + got));
        }
    }
}

// A binary acknowledgement or event whose placeholder names no attachment arrives with an empty
// element in its place: every reader takes it as absent (previously a reader dereferenced it).
void QuizChannelsTest::emptyElementsReadAsAbsent()
{
    // Points at attachment 0 while the reader is given an empty attachment list, so each place
    // marked @ in the texts below ends up as an empty element.
    const QByteArray p = R"({"_placeholder":true,"num":0})";
    // Replaces every @ in the text, so the character can't be used for anything else in these
    // inputs.
    auto filled = [&p](const char* text) { return QByteArray(text).replace("@", p); };
    const QList<QByteArray> inputs = {
        filled(R"([{"success":true,"data":{"seq":@,"desc":@,"questionProofResults":[{"index":@,"correct":@,"awardCoin":@}]}}])"),
        filled(R"([{"success":true,"data":{"stuCount":@,"averCorrectRate":@,"questionStatResults":[{"index":@,"correctRate":@,)"
               R"("completeStuCount":@,"type":@,"options":@,"normOptions":@,"questionOptionStat":@}]}}])"),
        filled(R"([{"success":true,"data":{"total":@,"questionStuResults":[{"userId":@,"username":@,"duration":@,"online":@,)"
               R"("onRTVoice":@,"correct":@,"position":@,"submitResults":[{"index":@,"correct":@,"resultOptions":@}]}]}}])"),
        filled(R"([{"success":true,"data":{"questionStuResults":[{"online":true,"position":{"position":@}}]}}])"),
        filled(R"([{"seq":@,"category":@,"questionCount":@,"questionInfos":[{"index":@,"type":@,"options":@,"normOptions":@}],)"
               R"("questionStat":@,"type":@,"subject":@,"coinAmount":@,"supplyLecturerInfo":@}])"),
        filled(R"([{"seq":3,"questionInfos":[{"index":1,"options":@,"normOptions":["A",@]}],"questionStat":{"questionOptionStat":{"A":@}}}])"),
        filled(R"([[{"seq":1,"questionStat":{"questionStatResults":[@,{"questionOptionStat":{"A":@}}]}}]])"),
    };
    const std::vector<std::shared_ptr<const std::string>> none;
    for (const QByteArray& input : inputs) {
        const sio::message::ptr tree = sio::read_json(input.constData(), static_cast<size_t>(input.size()), &none);
        // Without this check an input that fails to parse would give the handlers nothing, and the
        // test would pass without testing them.
        QVERIFY2(tree && tree->get_kind() == sio::message::kind_array, input.constData());
        sio::message::list args;
        for (const sio::message::ptr& element : tree->get_vector())
            args.push(element);
        for (auto it = eventTable().begin(); it != eventTable().end(); ++it) {
            quiztest::Reports reports;
            sio::message::list ack;
            it.value()(it.key().toStdString(), args, ack);
            QCoreApplication::processEvents();
            // Results are taken but not compared: the inputs go to handlers they were not written
            // for, and the point is that none of them follows a null pointer.
            reports.take();
        }
        for (auto it = ackTable().begin(); it != ackTable().end(); ++it) {
            quiztest::Reports reports;
            it.value()(args);
            QCoreApplication::processEvents();
            reports.take();
        }
        // The answer machine's reader is in neither table, so it is fed here directly. It needs an
        // object, which leaves out the input whose first argument is an array.
        if (!args.get_vector().empty() && sioread::isObject(args.get_vector().front())) {
            CompetitiveAnswerInfo info;
            info.remainTime = 7;
            CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(
                static_cast<const sio::object_message*>(args.get_vector().front().get()), &info);
        }
    }
    // The graded results read their present members and take the empty ones as absent.
    const QByteArray proof = filled(R"([{"success":true,"data":{"questionProofResults":[{"index":2,"correct":@,"awardCoin":5}]}}])");
    // The tree owns the message whose first element is passed on below. The expected proof is
    // 2/0/5: the empty "correct" reads as false, and the members before and after it keep their
    // values.
    const sio::message::ptr tree = sio::read_json(proof.constData(), static_cast<size_t>(proof.size()), &none);
    quiztest::Reports reports;
    AnswerInfo sent;
    sent.seq = 880;
    answers().on_submit_question_ack(sio::message::list(tree->get_vector().front()), sent);
    QCOMPARE(reports.take(), QStringLiteral("67:0::proofs [2/0/5]"));
}

// Supplies a main() with a QCoreApplication and no GUI, which is enough for the queued signals and
// processEvents() calls above.
QTEST_GUILESS_MAIN(QuizChannelsTest)
#include "socket_channels_quiz_test.moc"
