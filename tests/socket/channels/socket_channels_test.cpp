// The feature channels' acknowledgements and server events fed to their handlers the way the
// network thread calls them: the results each reports (code, status, text, payload), the
// "close" rule, refused requests, and that every payload has one owner.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "ChannelFrame.h"
#include "ChannelPayloadText.h"

#include <QtTest>

#include <functional>

using reqtest::ackOf;
using reqtest::json;
using reqtest::ResultRecorder;

namespace {

using AckDriver = std::function<void(CSocketControlImpl&, const sio::message::list&)>;
using EventDriver = std::function<void(CSocketControlImpl&, const std::string&, const sio::message::ptr&, bool,
                                       sio::message::list&)>;

// Maps a handler name to a call of that acknowledgement handler on its channel. The "(3)" in
// choose_allocated_group(3) is the number passed along with the acknowledgement. The reference is
// const, so [] on an unknown key yields an empty std::function, whose call throws; callers check
// contains() first, iterate, or use a literal key.
const QMap<QString, AckDriver>& ackTable()
{
    static const QMap<QString, AckDriver> table = {
        {"selector_begin", [](CSocketControlImpl& i, const sio::message::list& a) { i.randomSelectionSocket()->on_selector_begin_ack(a); }},
        {"selector_student", [](CSocketControlImpl& i, const sio::message::list& a) { i.randomSelectionSocket()->on_selector_student_ack(a); }},
        {"selector_close", [](CSocketControlImpl& i, const sio::message::list& a) { i.randomSelectionSocket()->on_selector_close_ack(a); }},
        {"competitive_answer_begin", [](CSocketControlImpl& i, const sio::message::list& a) { i.competitiveAnswerSocket()->on_competitive_answer_begin_ack(a); }},
        {"competitive_answer_closed", [](CSocketControlImpl& i, const sio::message::list& a) { i.competitiveAnswerSocket()->on_competitive_answer_closed_ack(a); }},
        {"competitive_answer_try_compete", [](CSocketControlImpl& i, const sio::message::list& a) { i.competitiveAnswerSocket()->on_competitive_answer_try_compete_ack(a); }},
        {"group_allocate_status", [](CSocketControlImpl& i, const sio::message::list& a) { i.teamClassSocket()->on_group_allocate_status_ack(a); }},
        {"choose_allocated_group(3)", [](CSocketControlImpl& i, const sio::message::list& a) { i.teamClassSocket()->on_choose_allocated_group_ack(a, 3); }},
        {"confirm_allocated_group", [](CSocketControlImpl& i, const sio::message::list& a) { i.teamClassSocket()->on_confirm_allocated_group_ack(a); }},
    };
    return table;
}

// Wraps one event handler in a lambda with the EventDriver signature; a macro because the getter
// and the member are pasted in as names.
#define EV(cls, getter, member) \
    [](CSocketControlImpl& i, const std::string& n, const sio::message::ptr& d, bool f, sio::message::list& l) { i.getter()->member(n, d, f, l); }

// The keys have to equal the names the channels bind, because bindingTables looks each bound name
// up here and events() passes the row's key on as the event name. A new binding therefore needs an
// entry here.
const QMap<QString, EventDriver>& eventTable()
{
    static const QMap<QString, EventDriver> table = {
        {"selector_begin", EV(CRandomSelectionSocket, randomSelectionSocket, on_selector_begin_event)},
        {"selector_student", EV(CRandomSelectionSocket, randomSelectionSocket, on_selector_student_event)},
        {"selector_close", EV(CRandomSelectionSocket, randomSelectionSocket, on_selector_close_event)},
        {"competitive_answer_begin", EV(CCompetitiveAnswerSocket, competitiveAnswerSocket, on_competitive_answer_begin_event)},
        {"competitive_answer_closed", EV(CCompetitiveAnswerSocket, competitiveAnswerSocket, on_competitive_answer_closed_event)},
        {"competitive_answer_completed", EV(CCompetitiveAnswerSocket, competitiveAnswerSocket, on_competitive_answer_completed_event)},
        {"add_allocated_group", EV(CTeamClassSocket, teamClassSocket, on_add_allocated_group_event)},
        {"choose_allocated_group", EV(CTeamClassSocket, teamClassSocket, on_choose_allocated_group_event)},
        {"choose_allocated_group_chunk", EV(CTeamClassSocket, teamClassSocket, on_choose_allocated_group_chunk_event)},
        {"cancel_allocated_group", EV(CTeamClassSocket, teamClassSocket, on_cancel_allocated_group_event)},
        {"cancel_allocated_group_chunk", EV(CTeamClassSocket, teamClassSocket, on_cancel_allocated_group_chunk_event)},
        {"join_user_group", EV(CTeamClassSocket, teamClassSocket, on_join_user_group_event)},
        {"join_user_group_chunk", EV(CTeamClassSocket, teamClassSocket, on_join_user_group_chunk_event)},
        {"update_group_config", EV(CTeamClassSocket, teamClassSocket, on_update_group_config_event)},
        {"close_manual_choose_group", EV(CTeamClassSocket, teamClassSocket, on_close_manual_choose_group_event)},
    };
    return table;
}

// All tests drive the one shared instance, so whatever a handler stores there can still be present
// in later rows; no row may rely on a fresh object.
CSocketControlImpl& impl()
{
    return *CSocketControl::instance()->implementation();
}

// "<none>" is an event without argument.
sio::message::ptr eventMessage(const QByteArray& text)
{
    // A null pointer stands for the missing argument and is different from the JSON text "null",
    // which goes through the parser like other input.
    if (text == "<none>")
        return nullptr;
    const sio::message::ptr m = json(text.constData());
    // A typo in a row would otherwise look like a missing argument and could satisfy a row that
    // expects no result, so it aborts the whole run.
    if (!m)
        qFatal("bad JSON in a test row: %s", text.constData());
    return m;
}

} // namespace

// The _data functions give rows of input and expected text; the matching tests call one handler
// from the tables directly, without a network, and compare the text that chantest::describe makes
// of the recorded results. Codes and statuses are written out as numbers in the rows, so
// renumbering a code or changing a status shows up as a failed row.
class ChannelsTest : public QObject
{
    Q_OBJECT
private slots:
    void bindingTables();
    void closeRule_data();
    void closeRule();
    void acknowledgements_data();
    void acknowledgements();
    void events_data();
    void events();
    void refusedTryCompete();
    void unreceivedPayloadsAreFreed();
    void hostileInputNeverCrashes();
};

// Keeps the order in which the channel lists its bindings; bindingTables compares whole lists, so
// a changed order fails as well as a changed name.
template <typename Channel>
QStringList namesOf()
{
    QStringList names;
    for (const auto& binding : Channel::eventBindings())
        names << QString::fromLatin1(binding.name);
    return names;
}

void ChannelsTest::bindingTables()
{
    QCOMPARE(namesOf<CRandomSelectionSocket>(), QStringList({"selector_begin", "selector_student", "selector_close"}));
    QCOMPARE(namesOf<CCompetitiveAnswerSocket>(),
             QStringList({"competitive_answer_begin", "competitive_answer_closed", "competitive_answer_completed"}));
    QCOMPARE(namesOf<CTeamClassSocket>(),
             QStringList({"add_allocated_group", "choose_allocated_group", "choose_allocated_group_chunk",
                          "cancel_allocated_group", "cancel_allocated_group_chunk", "join_user_group",
                          "join_user_group_chunk", "update_group_config", "close_manual_choose_group"}));
    // Every bound name is driven by the tables below.
    for (const QString& name : namesOf<CRandomSelectionSocket>() + namesOf<CCompetitiveAnswerSocket>() + namesOf<CTeamClassSocket>())
        QVERIFY2(eventTable().contains(name), qPrintable(name));
}

// The rule under test: "close", in either case and also inside longer words, has to occur exactly
// twice. "encloses disclosed" holds it twice and counts as closed; one or three occurrences do
// not.
void ChannelsTest::closeRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("closed");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("once") << "selector close failed" << false;
    QTest::newRow("twice") << "closed, cannot close" << true;
    QTest::newRow("twice mixed case") << "CLOSE failed: already ClOsEd" << true;
    QTest::newRow("inside words") << "encloses disclosed" << true;
    QTest::newRow("three times") << "close close close" << false;
}

void ChannelsTest::closeRule()
{
    QFETCH(QString, text);
    QFETCH(bool, closed);
    QCOMPARE(channelframe::countsAsClosed(text), closed);
}

// A row holds a key of ackTable, the acknowledgement as a JSON array of arguments, and the
// expected text "code:status:text:payload". In "117:0:hi:sel 0  []" code 117 has status 0, the
// text "hi" from data.desc and a payload with no user and no names. An absent payload prints as
// "-".
void ChannelsTest::acknowledgements_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<QString>("expected");

    // Random selection.
    QTest::newRow("begin ok desc only") << "selector_begin" << QByteArray(R"([{"success":true,"data":{"desc":"hi"}}])")
                                        << "117:0:hi:sel 0  []";
    // The empty name and the number 3 are dropped from allUserNames, which leaves a and b.
    QTest::newRow("begin ok names user")
        << "selector_begin" << QByteArray(R"([{"success":true,"data":{"userInfo":{"userId":"u1"},"allUserNames":["a","",3,"b"]}}])")
        << "117:0::sel 0 u1 [a,b]";
    QTest::newRow("begin ok no data") << "selector_begin" << QByteArray(R"([{"success":true}])") << "117:0::-";
    QTest::newRow("begin refused no text") << "selector_begin" << QByteArray(R"([{"success":false}])")
                                           << "117:-1:failed to begin selector:-";
    // An empty desc counts as absent here, so msg supplies the text; with both filled, desc wins.
    QTest::newRow("begin refused msg") << "selector_begin" << QByteArray(R"([{"success":false,"desc":"","msg":"busy"}])")
                                       << "117:-1:busy:-";
    QTest::newRow("begin desc beats msg") << "selector_begin" << QByteArray(R"([{"success":false,"desc":"d","msg":"m"}])")
                                          << "117:-1:d:-";
    QTest::newRow("begin empty ack") << "selector_begin" << QByteArray("[]") << "117:-1:failed to begin selector:-";
    // success has to be a real boolean; the number 1 is treated as a refusal.
    QTest::newRow("begin success not bool") << "selector_begin" << QByteArray(R"([{"success":1,"data":{}}])")
                                            << "117:-1:failed to begin selector:-";
    QTest::newRow("student refused") << "selector_student" << QByteArray(R"([{"success":false}])")
                                     << "119:-1:failed to select student:-";
    QTest::newRow("student ok") << "selector_student" << QByteArray(R"([{"success":true,"data":{"allUserNames":["x"]}}])")
                                << "119:0::sel 0  [x]";
    // The text holds "close" twice, yet the status stays -1 and the fixed text replaces desc: this
    // acknowledgement does not use the close rule, while the selector_close event does.
    QTest::newRow("close refused keeps own text") << "selector_close" << QByteArray(R"([{"success":false,"desc":"already closed close"}])")
                                                  << "121:-1:failed to close selector:-";
    QTest::newRow("close ok") << "selector_close" << QByteArray(R"([{"success":true}])") << "121:0::-";
    QTest::newRow("close not an object") << "selector_close" << QByteArray(R"(["x"])") << "121:-1:failed to close selector:-";

    // Competitive answer.
    QTest::newRow("compete begin ok")
        << "competitive_answer_begin" << QByteArray(R"([{"success":true,"data":{"version":"v1","status":"open","remainTime":30,"desc":"go"}}])")
        << "125:0:go:cmp open//v1//0/30/0/0";
    // Unlike the selector, a refusal without text is reported with an empty one; no default is
    // filled in.
    QTest::newRow("compete begin refused no text") << "competitive_answer_begin" << QByteArray(R"([{"success":false}])") << "125:-1::-";
    // Here the close rule applies: "close" occurs twice in the text, so the refusal becomes status
    // 0 and the text is kept. The next two rows, with one and three occurrences, stay at -1.
    QTest::newRow("compete closed twice") << "competitive_answer_closed"
                                          << QByteArray(R"([{"success":false,"desc":"Closed already, cannot close"}])")
                                          << "127:0:Closed already, cannot close:-";
    QTest::newRow("compete closed once") << "competitive_answer_closed" << QByteArray(R"([{"success":false,"desc":"closed"}])")
                                         << "127:-1:closed:-";
    QTest::newRow("compete closed three") << "competitive_answer_closed"
                                          << QByteArray(R"([{"success":false,"msg":"close close close"}])")
                                          << "127:-1:close close close:-";
    QTest::newRow("try ok desc") << "competitive_answer_try_compete"
                                 << QByteArray(R"([{"success":true,"data":{"competeSuccess":true,"userId":"u","name":"N","desc":"won"}}])")
                                 << "129:0:won:cmp /u//N/1/0/0/0";
    QTest::newRow("try ok no data") << "competitive_answer_try_compete" << QByteArray(R"([{"success":true}])") << "129:0::-";
    // A fraction or a string in a time field reads as 0. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so the row fails if the number is converted through one.
    QTest::newRow("try times of the wrong kind") << "competitive_answer_try_compete"
                                                 << QByteArray(R"([{"success":true,"data":{"remainTime":1.5,"totalTime":"7","readyTime":9007199254740993}}])")
                                                 << "129:0::cmp ////0/0/0/9007199254740993";

    // Team class.
    QTest::newRow("status only panel")
        << "group_allocate_status" << QByteArray(R"([{"success":true,"data":{"showGroupPanel":true}}])")
        << "235:0::status 10 0 0 0 [] sel=0///000[]";
    // The 7 between the groups is skipped. The digits "01" are showGroupPanel and
    // openManualChooseGroup. The selected group is read from its own object, not looked up by seq:
    // it prints as 1///000[s1], without the name A of the listed group 1.
    QTest::newRow("status full")
        << "group_allocate_status"
        << QByteArray(R"([{"success":true,"data":{"showGroupPanel":false,"openManualChooseGroup":true,"groupStudentCapacity":8,)"
                      R"("standardStartTime":1700000000123,"time":5,"allocatedStudentGroups":[{"seq":1,"name":"A","aliasName":"a",)"
                      R"("onMic":true,"students":[{"userId":"s1"},{"userId":"s2"}]},7,{"seq":2}],)"
                      R"("selectedStudentGroup":{"seq":1,"students":[{"userId":"s1"}]}}}])")
        << "235:0::status 01 8 1700000000123 5 [1/A/a/100[s1,s2];2///000[]] sel=1///000[s1]";
    // For this handler failure is 1 rather than -1, and a success without data is a failure too. A
    // refusal's desc is not passed on, as the next row shows.
    QTest::newRow("status no data") << "group_allocate_status" << QByteArray(R"([{"success":true}])") << "235:1::-";
    QTest::newRow("status refused hides text") << "group_allocate_status" << QByteArray(R"([{"success":false,"desc":"no"}])")
                                               << "235:1::-";
    // The 3 comes from the driver, not from the JSON, and the seat from data; the user fields stay
    // empty and leaveGroupSeq stays -1. Without a seat the acknowledgement gives 0, where the
    // event gives -1.
    QTest::newRow("choose ok seat") << "choose_allocated_group(3)"
                                    << QByteArray(R"([{"success":true,"data":{"allocatedGroupSeatIndex":2}}])")
                                    << "237:0::choose ///-1/3/2";
    QTest::newRow("choose ok no seat") << "choose_allocated_group(3)" << QByteArray(R"([{"success":true,"data":{}}])")
                                       << "237:0::choose ///-1/3/0";
    QTest::newRow("choose refused") << "choose_allocated_group(3)"
                                    << QByteArray(R"([{"success":false,"desc":"choose_allocated_group_member_exceed"}])")
                                    << "237:1:choose_allocated_group_member_exceed:-";
    QTest::newRow("choose refused no text") << "choose_allocated_group(3)" << QByteArray("[]") << "237:1::-";
    // The status is the other way round here: 1 means confirmed and 0 refused, and the refusal's
    // desc is dropped. hostileInputNeverCrashes makes an exception for this handler for that
    // reason.
    QTest::newRow("confirm ok") << "confirm_allocated_group" << QByteArray(R"([{"success":true}])") << "242:1::-";
    QTest::newRow("confirm refused") << "confirm_allocated_group" << QByteArray(R"([{"success":false,"desc":"x"}])") << "242:0::-";
}

void ChannelsTest::acknowledgements()
{
    QFETCH(QString, handler);
    QFETCH(QByteArray, ack);
    QFETCH(QString, expected);
    // Has to exist before the handler is called, as results that nobody receives are dropped and
    // their payloads freed.
    ResultRecorder recorder;
    QVERIFY2(ackTable().contains(handler), qPrintable(handler));
    ackTable()[handler](impl(), ackOf(ack.constData()));
    QCOMPARE(chantest::describe(recorder.takeResults()), expected);
}

void ChannelsTest::events_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("expected");

    // Random selection.
    QTest::newRow("begin one name") << "selector_begin" << QByteArray(R"({"allUserNames":["","Ann",5]})") << "118:0::sel 0  [Ann]";
    // An event that names nobody is a failure, but its record is still delivered: the user id u is
    // there beside status -1. Names of the wrong kind count as none.
    QTest::newRow("begin no names") << "selector_begin" << QByteArray(R"({"userInfo":{"userId":"u"}})")
                                    << "118:-1:failed to begin selector:sel 0 u []";
    QTest::newRow("begin names not an array") << "selector_begin" << QByteArray(R"({"allUserNames":"Ann"})")
                                              << "118:-1:failed to begin selector:sel 0  []";
    QTest::newRow("student without argument") << "selector_student" << QByteArray("<none>")
                                              << "120:-1:failed to begin selector:sel 0  []";
    QTest::newRow("student of wrong kind") << "selector_student" << QByteArray("[1,2]")
                                           << "120:-1:failed to begin selector:sel 0  []";
    // For closing, a missing argument counts as success. A refusal is judged by its text: two
    // "close" make it status 0, one leaves it at -1.
    QTest::newRow("close without argument") << "selector_close" << QByteArray("<none>") << "122:0::-";
    QTest::newRow("close twice mixed case") << "selector_close" << QByteArray(R"({"success":false,"desc":"CLOSE: already cLosed"})")
                                            << "122:0:CLOSE: already cLosed:-";
    QTest::newRow("close once") << "selector_close" << QByteArray(R"({"success":false,"desc":"not closed"})")
                                << "122:-1:not closed:-";
    QTest::newRow("close msg") << "selector_close" << QByteArray(R"({"success":false,"msg":"busy"})") << "122:-1:busy:-";
    // desc is present but is a number, so the text is empty; msg is not tried in its place.
    QTest::newRow("close desc of wrong kind") << "selector_close" << QByteArray(R"({"success":false,"desc":3,"msg":"m"})")
                                              << "122:-1::-";

    // Competitive answer.
    QTest::newRow("compete begin no version") << "competitive_answer_begin" << QByteArray(R"({"status":"open"})") << "";
    QTest::newRow("compete begin empty version") << "competitive_answer_begin" << QByteArray(R"({"version":""})") << "";
    QTest::newRow("compete begin version") << "competitive_answer_begin" << QByteArray(R"({"version":"v2"})")
                                           << "126:0::cmp //v2//0/0/0/0";
    QTest::newRow("compete begin no argument") << "competitive_answer_begin" << QByteArray("<none>") << "";
    // Either sign is enough: status "CLOSE" without success, or success true although status is
    // "open". With neither, as in the next two rows, nothing is reported.
    QTest::newRow("compete closed CLOSE") << "competitive_answer_closed" << QByteArray(R"({"status":"CLOSE"})") << "128:0::-";
    QTest::newRow("compete closed success") << "competitive_answer_closed" << QByteArray(R"({"success":true,"status":"open"})")
                                            << "128:0::-";
    QTest::newRow("compete closed open") << "competitive_answer_closed" << QByteArray(R"({"success":false,"status":"open"})") << "";
    QTest::newRow("compete closed not object") << "competitive_answer_closed" << QByteArray(R"("close")") << "";
    QTest::newRow("compete completed no status") << "competitive_answer_completed" << QByteArray(R"({"version":"v"})") << "";
    QTest::newRow("compete completed") << "competitive_answer_completed"
                                       << QByteArray(R"({"version":"v","status":"done","userId":"u","competeSuccess":true,"totalTime":60})")
                                       << "130:0::cmp done/u/v//1/0/60/0";

    // Team class.
    QTest::newRow("add group") << "add_allocated_group" << QByteArray(R"({"seq":4,"name":"G","students":[{"userId":"a"},3]})")
                               << "236:0::group 4/G//000[a,]";
    // The row above ends in "[a,]" because the number among the students still yields a student,
    // with an empty id, whereas a number among the groups of a status acknowledgement is skipped.
    QTest::newRow("add group no argument") << "add_allocated_group" << QByteArray("<none>") << "";
    // Numbers that are absent from a choose event are -1, which keeps them apart from a group or
    // seat 0.
    QTest::newRow("choose only user") << "choose_allocated_group" << QByteArray(R"({"userId":"u"})") << "238:0::choose u///-1/-1/-1";
    QTest::newRow("choose full") << "choose_allocated_group"
                                 << QByteArray(R"({"userId":"u","name":"N","avatar":"p","leaveGroupSeq":1,"allocatedGroupSeq":2,"allocatedGroupSeatIndex":0})")
                                 << "238:0::choose u/N/p/1/2/0";
    // Present but of the wrong kind is not the same as absent: the text "2" reads as 0, while the
    // two missing numbers stay -1.
    QTest::newRow("choose seq as text") << "choose_allocated_group" << QByteArray(R"({"allocatedGroupSeq":"2"})")
                                        << "238:0::choose ///-1/0/-1";
    QTest::newRow("choose chunk") << "choose_allocated_group_chunk" << QByteArray(R"([{"userId":"a"},1,{"userId":"b","allocatedGroupSeq":5}])")
                                  << "239:0::chooses [a///-1/-1/-1;b///-1/5/-1]";
    // An empty array is still reported, with an empty list as payload; an object in place of the
    // array gives no result.
    QTest::newRow("choose chunk empty") << "choose_allocated_group_chunk" << QByteArray("[]") << "239:0::chooses []";
    QTest::newRow("choose chunk object") << "choose_allocated_group_chunk" << QByteArray(R"({"userId":"a"})") << "";
    // The missing number is 0 here, not -1 as in the choose event.
    QTest::newRow("cancel only user") << "cancel_allocated_group" << QByteArray(R"({"userId":"u"})") << "240:0::cancel u/0";
    QTest::newRow("cancel chunk") << "cancel_allocated_group_chunk"
                                  << QByteArray(R"([{"userId":"a","cancelAllocatedGroupSeq":3},"x"])") << "241:0::cancels [a/3]";
    QTest::newRow("join") << "join_user_group"
                          << QByteArray(R"({"userId":"u","name":"N","groupAliasName":"g","confirmAllocatedGroupAheadUserId":"v"})")
                          << "243:0::join g/v/0/u/N";
    // The user's id and name stand at the top level of each entry and end up in userInfo, printed
    // last; a missing seat is 0 here. "//1/a/" is seat 1 and user a without a name.
    QTest::newRow("join chunk two and a number") << "join_user_group_chunk"
                                                 << QByteArray(R"([{"userId":"a","allocatedGroupSeatIndex":1},{"userId":"b"},7])")
                                                 << "244:0::joins [//1/a/;//0/b/]";
    QTest::newRow("join chunk empty") << "join_user_group_chunk" << QByteArray("[]") << "244:0::joins []";
    QTest::newRow("join chunk no argument") << "join_user_group_chunk" << QByteArray("<none>") << "";
    // The capacity travels in the status field and there is no payload, so status 8 is a value
    // here, and 0 stands for a capacity that is absent.
    QTest::newRow("capacity 8") << "update_group_config" << QByteArray(R"({"groupStudentCapacity":8})") << "245:8::-";
    QTest::newRow("capacity missing") << "update_group_config" << QByteArray("{}") << "245:0::-";
    QTest::newRow("capacity no argument") << "update_group_config" << QByteArray("<none>") << "";
    QTest::newRow("manual choosing ends") << "close_manual_choose_group" << QByteArray("<none>") << "246:0::-";
}

void ChannelsTest::events()
{
    QFETCH(QString, event);
    QFETCH(QByteArray, message);
    QFETCH(QString, expected);
    ResultRecorder recorder;
    QVERIFY2(eventTable().contains(event), qPrintable(event));
    // Handlers get this list by reference and could add a reply; the last check requires that they
    // leave it empty.
    sio::message::list ack;
    eventTable()[event](impl(), event.toStdString(), eventMessage(message), false, ack);
    QCOMPARE(chantest::describe(recorder.takeResults()), expected);
    QVERIFY(ack.empty());
}

void ChannelsTest::refusedTryCompete()
{
    ResultRecorder recorder;
    // A null version is reported back as code 1 with status 0, so status 0 does not mean success
    // for this result; the text tells of the refusal.
    CSocketControl::instance()->tryCompete(QString());
    QCOMPARE(chantest::describe(recorder.takeResults()), QStringLiteral("1:0:compete failed, version is null.:-"));
}

void ChannelsTest::unreceivedPayloadsAreFreed()
{
    // Nobody listens: each payload, the students inside groups included, is freed where it was
    // dropped (the sanitizer run reports a leak otherwise).
    ackTable()["group_allocate_status"](
        impl(), ackOf(R"([{"success":true,"data":{"allocatedStudentGroups":[{"seq":1,"students":[{"userId":"s"}]}],)"
                      R"("selectedStudentGroup":{"students":[{"userId":"t"}]}}}])"));
    sio::message::list ack;
    // No recorder is alive during these calls; creating it earlier would hand it the payloads, and
    // the dropping path would go untested.
    eventTable()["add_allocated_group"](impl(), "add_allocated_group", json(R"({"students":[{"userId":"a"}]})"), false, ack);
    eventTable()["join_user_group_chunk"](impl(), "join_user_group_chunk", json(R"([{"userId":"a"}])"), false, ack);
    eventTable()["selector_begin"](impl(), "selector_begin", json(R"({"allUserNames":["a"]})"), false, ack);
    // And a receiver that takes it gets the same record once.
    ResultRecorder recorder;
    eventTable()["add_allocated_group"](impl(), "add_allocated_group", json(R"({"seq":2,"students":[{"userId":"b"}]})"), false, ack);
    QCOMPARE(chantest::describe(recorder.takeResults()), QStringLiteral("236:0::group 2///000[b]"));
}

void ChannelsTest::hostileInputNeverCrashes()
{
    // Every handler, with empty, wrong-kind and wrong-member input: at most one result each.
    const QList<QByteArray> inputs = {
        "<none>", "0", "1.5", R"("text")", "true", "null", "[]", R"([1,"a",null])", "{}",
        R"({"success":"yes","data":[1],"desc":{},"msg":[],"userInfo":5,"allUserNames":{"a":1},"version":7,"status":[],)"
        R"("students":{},"allocatedStudentGroups":{},"selectedStudentGroup":[],"groupStudentCapacity":"8"})",
        R"([{"success":true,"data":"x"}])", R"([[{"success":true}]])",
    };
    for (const QByteArray& input : inputs) {
        for (auto it = eventTable().begin(); it != eventTable().end(); ++it) {
            // A recorder per call keeps the counts apart. An event may be ignored, so zero results
            // pass; two would mean that one message was reported twice.
            ResultRecorder recorder;
            sio::message::list ack;
            // The flag is true here and false in events(), so the handlers run with both values.
            it.value()(impl(), it.key().toStdString(), eventMessage(input), true, ack);
            const QList<reqtest::Result> results = recorder.takeResults();
            QVERIFY2(results.size() <= 1, qPrintable(it.key() + " " + input));
            // The text is thrown away; the call is there to free the payloads.
            chantest::describe(results);
        }
        const sio::message::ptr m = eventMessage(input);
        sio::message::list list;
        if (m)
            list.push(m);
        for (auto it = ackTable().begin(); it != ackTable().end(); ++it) {
            ResultRecorder recorder;
            it.value()(impl(), list);
            const QList<reqtest::Result> results = recorder.takeResults();
            // Acknowledgements are stricter than events: exactly one result, even for an empty
            // list. None of the inputs is an object with success true, since
            // [{"success":true,"data":"x"}] arrives as an array inside the list. Each handler must
            // therefore report a non-zero status, except confirm_allocated_group, whose refusal is
            // 0.
            QCOMPARE(results.size(), 1);
            QVERIFY2(results.first().status != 0 || it.key() == "confirm_allocated_group", qPrintable(it.key() + " " + input));
            chantest::describe(results);
        }
    }
}

QTEST_GUILESS_MAIN(ChannelsTest)
#include "socket_channels_test.moc"
