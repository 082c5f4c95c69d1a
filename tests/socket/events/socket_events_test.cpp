// The room server's broadcast events through their bound handlers: for each event name and
// payload, the signals raised (code, text, status and the payload's members, or the relayed
// JSON), in order, and the core state written. Plus the one-owner rule of payloads, results
// raised from the network thread, and bad input on every bound name.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "EventRecorder.h"
#include "logcapture/YqLogCapture.h"
#include "sio_json.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using socket_events::EventRecorder;

namespace {

// "<none>" stands for an event without argument.
sio::message::ptr messageOf(const QByteArray& json)
{
    // An absent argument is a null pointer, which differs from the JSON text null: that one goes
    // through the parser and has to come back as a message object.
    if (json == "<none>")
        return nullptr;
    // Read as a binary packet without attachments: a placeholder leaves an empty element.
    static const std::vector<std::shared_ptr<const std::string>> noAttachments;
    sio::message::ptr parsed = sio::read_json(json.constData(), static_cast<size_t>(json.size()), &noAttachments);
    // A typo in a row must not pass for an event without argument, so an empty parse result aborts
    // the whole program instead of failing one row.
    if (!parsed)
        qFatal("bad JSON in a test row: %s", json.constData());
    return parsed;
}

// Exact, case-sensitive search through the binding table. A versioned name such as
// off_user_mic#2.3.0 is an entry of its own, not a variant of off_user_mic. The result points into
// the table itself, so the table has to outlive it; null means the name is not bound.
const CSocketControlImpl::EventBinding* bindingOf(const QString& name)
{
    for (const auto& binding : CSocketControlImpl::eventBindings()) {
        if (name == QLatin1String(binding.name))
            return &binding;
    }
    return nullptr;
}

// Calls the handler bound to the name, as the socket layer does: the first argument, or for
// the list form every element of the JSON array as one argument.
bool drive(const QString& name, const QByteArray& json)
{
    // False covers three cases the caller cannot tell apart: an unbound name, a binding without a
    // handler, and a handler that put something into the acknowledgement list.
    const CSocketControlImpl::EventBinding* binding = bindingOf(name);
    if (!binding)
        return false;
    // The handler runs on the calling thread, whichever that is. The ordering test uses this by
    // calling drive from a std::thread to play the network thread.
    CSocketControlImpl* impl = CSocketControl::instance()->implementation();
    const std::string event = name.toStdString();
    sio::message::list ack;
    const sio::message::ptr message = messageOf(json);
    // The list form is tried first. For exam_result the payload [85,true] becomes two arguments,
    // 85 and true, and [] becomes an empty argument list.
    if (binding->listHandler) {
        sio::message::list args;
        if (message && message->get_kind() == sio::message::kind_array) {
            for (const sio::message::ptr& element : message->get_vector())
                args.push(element);
        } else {
            args.push(message);
        }
        (impl->*binding->listHandler)(event, args, false, ack);
    } else if (binding->handler) {
        (impl->*binding->handler)(event, message, false, ack);
    } else {
        return false;
    }
    // The handlers are expected to leave the acknowledgement list untouched, so an answer from one
    // of them makes the row fail.
    return ack.empty();
}

// The core is a singleton shared by all rows. These four parts are the ones applyCore writes and
// coreValue reads; a preset that touches another part needs its reset added here, or its value
// leaks into later rows.
void resetCore()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo = CourseInfo();
    core->loginInfo = LoginInfo();
    core->yqlBlankQuestion = YqlBlankQuestion();
    core->coursewareState = CoursewareState();
}

// "key=value;..." over the few core members the handlers read or write.
void applyCore(const QString& preset)
{
    CYqYavCore* core = CYqYavCore::instance();
    // The preset "role=STUDENT;self=me" yields two assignments, and an empty preset leaves the
    // core as resetCore made it.
    for (const QString& item : preset.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = item.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first equals sign, so a value may itself contain one: "a=b=c"
        // gives the key a and the value b=c.
        const QString value = item.section(QLatin1Char('='), 1);
        if (key == QLatin1String("role"))
            core->loginInfo.selfInfo.role = value;
        else if (key == QLatin1String("self"))
            core->loginInfo.selfInfo.userId = value;
        else if (key == QLatin1String("realmStage"))
            core->courseInfo.realmStage = value;
        else if (key == QLatin1String("progress"))
            core->courseInfo.progress = value;
        else if (key == QLatin1String("teacher"))
            core->courseInfo.teacherInfo.userId = value;
        else if (key == QLatin1String("tutor"))
            core->courseInfo.tutorInfo.userId = value;
        else if (key == QLatin1String("courseMark"))
            core->courseInfo.courseMark = value.toInt();
        else if (key == QLatin1String("questionTypeId"))
            core->yqlBlankQuestion.questionTypeId = value.toInt();
        else if (key == QLatin1String("onlineStudentCount"))
            core->courseInfo.onlineStudentCount = value.toInt();
        else if (key == QLatin1String("signOnCount"))
            core->courseInfo.signOnCount = value.toInt();
        else if (key == QLatin1String("video")) {
            // Appends a video with the given id and leaves its status at the default. The rows
            // that expect "video7=0" rely on that default being 0.
            CourseWareVideo video;
            video.id = value.toInt();
            core->coursewareState.videoCoursewares.append(video);
        } else
            qFatal("unknown core key %s", qPrintable(key));
    }
}

// Reads one core member back as text for the coreAfter column. An unknown key or a video that is
// not there gives a word instead of a number, so a mistyped expectation fails rather than matching
// by chance.
QString coreValue(const QString& key)
{
    CYqYavCore* core = CYqYavCore::instance();
    if (key == QLatin1String("onlineStudentCount"))
        return QString::number(core->courseInfo.onlineStudentCount);
    if (key == QLatin1String("signOnCount"))
        return QString::number(core->courseInfo.signOnCount);
    if (key.startsWith(QLatin1String("video"))) {
        // The id follows the five letters of the key: "video7" looks for id 7 and returns the
        // status of the first video with that id.
        for (const CourseWareVideo& video : core->coursewareState.videoCoursewares) {
            if (video.id == key.mid(5).toInt())
                return QString::number(video.status);
        }
        return QStringLiteral("missing");
    }
    return QStringLiteral("unknown key");
}

// A record that counts its live instances.
struct Counted {
    // Atomic because some instances are created on a std::thread while the test thread reads and
    // lowers the count.
    static std::atomic<int> alive;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
std::atomic<int> Counted::alive{0};

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data fills the table for
// the slot of the same name without the suffix, which then runs once per row. Most tests attach an
// EventRecorder to the facade, drive a handler and compare the recorded entries.
class SocketEventsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void everyNameHasOneHandler();
    void events_data();
    void events();
    void kickFilter_data();
    void kickFilter();
    void reputationLogsBothLines();

    void payloadWithoutReceiverIsFreed();
    void payloadGoesToTheReceiver();
    void groupPageWithoutReceiverFreesItsUsers();
    void payloadRaisedOnAnotherThreadArrivesOnTheFacadeThread();
    void resultsFromTheNetworkThreadKeepTheirOrder_data();
    void resultsFromTheNetworkThreadKeepTheirOrder();

    void badInputOnEveryName_data();
    void badInputOnEveryName();
};

// Qt Test calls this before each test function and before each data row, so core state written by
// one row cannot decide the result of the next.
void SocketEventsTest::init()
{
    resetCore();
}

void SocketEventsTest::everyNameHasOneHandler()
{
    QSet<QString> names;
    for (const auto& binding : CSocketControlImpl::eventBindings()) {
        const QString name = QLatin1String(binding.name);
        // bindingOf stops at the first match, so a second entry with the same name would go
        // untested without this check.
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
        // The two tests must differ: one handler set and the other null. Both set or both null
        // fails, since drive would ignore the second or find nothing to call.
        QVERIFY2((binding.handler != nullptr) != (binding.listHandler != nullptr), qPrintable(name));
    }
    // Adding or removing a binding means changing this number, which is the reminder to add or
    // drop its rows in events_data as well.
    QCOMPARE(names.size(), 93);
    // The result arrives as two separate arguments, a score and a flag, which a handler taking a
    // single message could not receive.
    QVERIFY(bindingOf(QStringLiteral("exam_result"))->listHandler);
}

void SocketEventsTest::events_data()
{
    // The core column is applied before the event and coreAfter is compared after it. Entries in
    // expected have to match in number, order and text, so an extra signal fails a row just as a
    // missing one does.
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("core");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("coreAfter");

    // The core preset and the state afterwards come last with empty defaults, because most rows
    // neither prepare nor check the core.
    auto row = [](const char* tag, const char* event, const char* payload, const QStringList& expected,
                  const char* core = "", const char* after = "") {
        QTest::newRow(tag) << QString::fromUtf8(event) << QByteArray(payload) << QString::fromUtf8(core) << expected
                           << QString::fromUtf8(after);
    };
    // For rows whose event must raise nothing at all; the recorder's list is still compared,
    // against this empty one.
    const QStringList none;

    // Roster.
    row("kicked, no session yet", "user_kicked", R"({"userId":"u1","sessionId":"s1"})",
        {"19 text=u1 status=0 null"});
    row("kicked, not an object", "user_kicked", "[1]", none);
    // One event gives three results in a fixed order: the coded signal with the user record, then
    // the raw payload on two relays. In the record a media flag is listed when it is false, so
    // onMic true leaves no trace while the missing onVideo shows as false.
    row("connect", "user_connect", R"({"userId":"u1","name":"Ann","onMic":true})",
        {R"(20 text= status=0 {"name":"Ann","onVideo":false,"userId":"u1"})",
         R"(wb user_connect {"name":"Ann","onMic":true,"userId":"u1"})",
         R"(conn user_connect {"name":"Ann","onMic":true,"userId":"u1"})"});
    // The record lists no flags because both are true; the relays pass the payload on with both
    // members as sent.
    row("disconnect", "user_disconnect", R"({"userId":"u2","onMic":true,"onVideo":true})",
        {R"(21 text= status=0 {"userId":"u2"})", R"(wb user_disconnect {"onMic":true,"onVideo":true,"userId":"u2"})",
         R"(conn user_disconnect {"onMic":true,"onVideo":true,"userId":"u2"})"});
    row("connect, text", "user_connect", R"("u1")", none);
    // The coin count of 4 is dropped, and the media flags are left alone, so neither shows up as
    // false the way it does after a connect.
    row("edit keeps id and name only", "edit_user_info", R"({"userId":"u2","coinCount":4})",
        {R"(22 text= status=0 {"userId":"u2"})"});
    // The 7 is left out of the list, so positions in the result need not match positions in the
    // payload. The connect chunk below behaves differently.
    row("coins skip non-objects", "update_coin", R"([{"userId":"u1","coinCount":5},7])",
        {R"(23 text= status=0 [{"coinCount":5,"userId":"u1"}])"});
    row("coins, empty", "update_coin", "[]", {"23 text= status=0 []"});
    row("coins, object", "update_coin", "{}", none);
    // The count travels through the core, not through the signal: 7 is stored in
    // onlineStudentCount and code 24 goes out without text, status or payload.
    row("student count", "update_stu_count", R"({"stuCount":7})", {"24 text= status=0 null"}, "",
        "onlineStudentCount=7");
    // A missing count overwrites the 3 with 0 and still raises the code, whereas a payload that is
    // not an object leaves the 3 alone and raises nothing.
    row("student count absent is 0", "update_stu_count", "{}", {"24 text= status=0 null"}, "onlineStudentCount=3",
        "onlineStudentCount=0");
    row("student count, array", "update_stu_count", "[]", none, "onlineStudentCount=3", "onlineStudentCount=3");
    // The event is bound, so the name counts as known, but its handler raises no signal.
    row("refresh stats", "refresh_user_stats", R"({"a":1})", none);
    // The 5 becomes a default record in second place, so the list keeps the length of the payload.
    // Its media flags are not listed, unlike those of the two real users, whose missing flags are
    // read as false.
    row("connect chunk keeps every element", "user_connect_chunk", R"([{"userId":"a"},5,{"userId":"b"}])",
        {R"(25 text= status=0 [{"onMic":false,"onVideo":false,"userId":"a"},{},{"onMic":false,"onVideo":false,"userId":"b"}])"});
    row("disconnect chunk, empty", "user_disconnect_chunk", "[]", {"26 text= status=0 []"});
    // The client kind and the seat occupation survive on every road of a user record.
    const char* kinds = R"([{"userId":"a","ua":"APPLET","occupyStatus":"CONFIRM_ASSIGNED"},{"userId":"b","ua":"QT_MAC"}])";
    // The same two records are expected behind codes 25, 26 and 29, so the three chunk events have
    // to read a user alike.
    const char* kindsRead = R"([{"occupyStatus":"CONFIRM_ASSIGNED","onMic":false,"onVideo":false,"ua":"APPLET","userId":"a"},)"
                            R"({"onMic":false,"onVideo":false,"ua":"QT_MAC","userId":"b"}])";
    row("connect chunk keeps the client kind", "user_connect_chunk", kinds, {QStringLiteral("25 text= status=0 ") + kindsRead});
    row("disconnect chunk keeps the client kind", "user_disconnect_chunk", kinds,
        {QStringLiteral("26 text= status=0 ") + kindsRead});
    row("refresh chunk keeps the client kind", "refresh_user_info_chunk", kinds,
        {QStringLiteral("29 text= status=0 ") + kindsRead});
    row("refresh keeps the client kind", "refresh_user_info", R"({"userId":"a","ua":"APPLET","occupyStatus":"FREE"})",
        {R"(28 text= status=0 {"occupyStatus":"FREE","onMic":false,"onVideo":false,"ua":"APPLET","userId":"a"})"});
    row("refresh chunk, object", "refresh_user_info_chunk", "{}", none);
    row("refresh user", "refresh_user_info", R"({"userId":"u3","coinCount":2,"onMic":true,"onVideo":true})",
        {R"(28 text= status=0 {"coinCount":2,"userId":"u3"})"});
    // The realm moves into the signal's text, and the single group is wrapped in a page numbered
    // 1, the same shape a page of groups has.
    row("realm group", "add_realm_group",
        R"({"lecturerRealm":"TEACHER","seq":4,"name":"G4","students":[{"userId":"s1","onMic":true,"onVideo":true}]})",
        {R"(18 text=TEACHER status=0 {"currPageNum":1,"studentGroups":[{"name":"G4","seq":4,"students":[{"userId":"s1"}]}]})"});
    row("realm group, array", "add_realm_group", "[]", none);

    // Seats.
    row("on table", "on_table", R"({"groupSeq":2,"appletUsers":["a","b"]})",
        {R"(45 text= status=0 {"appletUsers":["a","b"],"groupSeq":2})"});
    // A missing group number is read as -1, so it cannot be taken for a group numbered 0.
    row("on table without group", "on_table", "{}", {R"(45 text= status=0 {"groupSeq":-1})"});
    row("off table skips numbers", "off_table", R"({"offUsers":["a",3]})",
        {R"(47 text= status=0 {"offUsers":["a"]})"});
    // The single ids and the single position become lists of one entry each.
    row("on wall", "on_wall", R"({"onWallUser":"u","offUser":"v","position":{"x":10,"y":20}})",
        {R"(49 text= status=0 {"offUsers":["v"],"onUsers":["u"],"positions":[{"x":10,"y":20}]})"});
    // Absent users still give one empty text in each list, so the lists stay as long as the
    // positions list.
    row("on wall, scales only with scaleLeft", "on_wall", R"({"position":{"scaleLeft":0.5,"scaleWidth":0.25}})",
        {R"(49 text= status=0 {"offUsers":[""],"onUsers":[""],"positions":[{"scaleLeft":0.5,"scaleWidth":0.25}]})"});
    // scaleLeft decides whether the scales are read at all. With scaleTop alone the 0.5 is dropped
    // and the position stays at its defaults.
    row("on wall, scales ignored without scaleLeft", "on_wall", R"({"onWallUser":"u","position":{"scaleTop":0.5}})",
        {R"(49 text= status=0 {"offUsers":[""],"onUsers":["u"],"positions":[{}]})"});
    // Without a position object nothing is raised, even though a user is named.
    row("on wall without position", "on_wall", R"({"onWallUser":"u"})", none);
    row("off wall", "off_wall", R"({"offUsers":["z"]})", {R"(51 text= status=0 {"offUsers":["z"]})"});
    // The inner member named position, here "table", goes into the signal's text; only x and y
    // reach the record.
    row("move", "move_position", R"({"userId":"u1","position":{"position":"table","x":1,"y":2}})",
        {R"(53 text=table status=0 {"onUsers":["u1"],"positions":[{"x":1,"y":2}]})"});
    row("move, array", "move_position", "[1]", none);

    // Praise and lesson flow.
    const char* praiseTwo = R"({"praiseInfos":[{"userId":"A","name":"Ann","avatar":"a.png","groupSeq":2},{"userId":"B","name":"Bob"}],
        "moveType":"2","praiseType":"thumb","supplyRole":"TEACHER","ts":100,"seq":3,"posX":1.5,"posY":2,"type":"t"})";
    // Move type "2" joins the names of all praised users into firstUsername, here Ann and Bob,
    // while username and the ids stay those of the first user. The chat text is built from the
    // payload rather than relayed, and it goes out before code 93.
    row("praise, all names for move type 2", "praise", praiseTwo,
        {QString::fromUtf8(R"(chat praise indented {"avatar":"a.png","firstUserId":"A","firstUsername":"Ann、Bob","groupPraise":false,"praiseType":"thumb","seq":3,"supplyRole":"TEACHER","supplyRoleName":"","ts":100,"userId":"A","username":"Ann"})"),
         R"(93 text= status=0 {"moveType":"2","posX":1.5,"posY":2,"praiseInfos":[{"avatar":"a.png","groupSeq":2,"name":"Ann","userId":"A"},{"name":"Bob","userId":"B"}],"praiseType":"thumb","seq":3,"supplyRole":"TEACHER","ts":100,"type":"t"})"});
    // With another move type the chat text names just the first user, though the record behind
    // code 93 still lists both.
    row("praise, first name otherwise", "praise",
        R"({"praiseInfos":[{"userId":"A","name":"Ann"},{"userId":"B","name":"Bob"}],"moveType":"1","groupPraise":true})",
        {R"(chat praise indented {"avatar":"","firstUserId":"A","firstUsername":"Ann","groupPraise":true,"praiseType":"","seq":0,"supplyRole":"","supplyRoleName":"","ts":0,"userId":"A","username":"Ann"})",
         R"(93 text= status=0 {"groupPraise":true,"moveType":"1","praiseInfos":[{"name":"Ann","userId":"A"},{"name":"Bob","userId":"B"}]})"});
    // With nobody praised, the user members are missing from the chat text altogether. A user who
    // merely lacks a name or avatar, as in the next row, gives empty texts instead.
    row("praise without users", "praise", R"({"praiseInfos":[]})",
        {R"(chat praise indented {"groupPraise":false,"praiseType":"","seq":0,"supplyRole":"","supplyRoleName":"","ts":0})",
         "93 text= status=0 {}"});
    // The first user is the first object in the list, not the first element: the 3 in front of A
    // is passed over.
    row("praise lists only objects", "praise", R"({"praiseInfos":[3,{"userId":"A"},"x"]})",
        {R"(chat praise indented {"avatar":"","firstUserId":"A","firstUsername":"","groupPraise":false,"praiseType":"","seq":0,"supplyRole":"","supplyRoleName":"","ts":0,"userId":"A","username":""})",
         R"(93 text= status=0 {"praiseInfos":[{"userId":"A"}]})"});
    row("praise, text", "praise", R"("x")", none);
    // The member is called count in the payload and thumbUpCount in the record.
    row("praise counts", "update_praise_count", R"([{"userId":"a","count":4},"x"])",
        {R"(94 text= status=0 [{"thumbUpCount":4,"userId":"a"}])"});
    row("praise counts, empty", "update_praise_count", "[]", {"94 text= status=0 []"});
    row("praise counts, object", "update_praise_count", "{}", none);
    // This event and the others up to the near finish, apart from the agreed switch, raise a bare
    // code. The rows vary the payload between absent, object, array and text to show that its kind
    // does not matter.
    row("start", "start_lesson", "<none>", {"32 text= status=0 null"});
    row("end", "end_lesson", "{}", {"34 text= status=0 null"});
    // The compelled form raises the same code 34 as the ordinary end, so a receiver cannot tell
    // them apart. Closing the room and switching to the tutor work the same way.
    row("compelled end", "compel_end_lesson", "[]", {"34 text= status=0 null"});
    row("close room", "close_room", "<none>", {"13 text= status=0 null"});
    row("compelled close room", "compel_close_room", R"("x")", {"13 text= status=0 null"});
    row("to teacher", "switch_to_teacher", "{}", {"37 text= status=0 null"});
    row("to tutor", "switch_to_tutor", "{}", {"38 text= status=0 null"});
    row("compelled to tutor", "compel_switch_to_tutor", "<none>", {"38 text= status=0 null"});
    row("proposed", "propose_switch_to_tutor", "{}", {"39 text= status=0 null"});
    // A plain text payload becomes the signal's text. Another kind, as in the next row, empties
    // the text but does not suppress the signal.
    row("agreed, text", "agree_switch_to_tutor", R"("T")", {"40 text=T status=0 null"});
    row("agreed, object", "agree_switch_to_tutor", R"({"a":"T"})", {"40 text= status=0 null"});
    row("near finish", "near_finish", "<none>", {"41 text= status=0 null"});
    row("live lecturer", "switch_live_lecturer", R"({"userId":"L","role":"TEACHER","onMic":true,"onVideo":true})",
        {R"(42 text= status=0 {"role":"TEACHER","userId":"L"})"});
    row("live lecturer, text", "switch_live_lecturer", R"("L")", none);
    row("authority revoked", "authority_revoked", "{}", {"43 text= status=0 null"});

    // Microphones and cameras.
    const char* twoOff = R"({"groupSeq":3,"offUsers":["A","B"]})";
    // Shared by the versioned and the plain event name, which must give identical results.
    // Microphone events carry 2 in both media members and camera events 1.
    const QStringList micOff{
        R"(55 text= status=0 {"groupSeq":3,"mediaKind":2,"mediaType":2,"off":true,"role":"STUDENT","userIds":["A","B"]})"};
    row("mic off, versioned", "off_user_mic#2.3.0", twoOff, micOff);
    row("mic off", "off_user_mic", twoOff, micOff);
    // An "on" event reads onUsers and ignores offUsers, so B is not reported. The off member is
    // absent because it is false.
    row("mic on", "on_user_mic#2.3.0", R"({"onUsers":["A"],"offUsers":["B"]})",
        {R"(55 text= status=0 {"mediaKind":2,"mediaType":2,"role":"STUDENT","userIds":["A"]})"});
    // The signal goes out even when no user is named, with an empty user list; an array as
    // payload, further down, raises nothing.
    row("video on, nothing named", "on_user_video", "{}",
        {R"(55 text= status=0 {"mediaKind":1,"mediaType":1,"role":"STUDENT"})"});
    row("video on, texts only", "on_user_video", R"({"onUsers":["A",1,"B"]})",
        {R"(55 text= status=0 {"mediaKind":1,"mediaType":1,"role":"STUDENT","userIds":["A","B"]})"});
    row("video off", "off_user_video", R"({"offUsers":["C"],"groupSeq":1})",
        {R"(55 text= status=0 {"groupSeq":1,"mediaKind":1,"mediaType":1,"off":true,"role":"STUDENT","userIds":["C"]})"});
    row("mic on, array", "on_user_mic", "[1]", none);
    // The realm stage is checked before the progress: a lesson that has not started silences the
    // event although progress says IN_LESSON and a teacher is set.
    row("lecturer video before the start", "off_teacher_video", "{}", none,
        "realmStage=LESSON_NOT_START;progress=IN_LESSON;teacher=T1");
    // Who the lecturer is comes from the core and not from the payload, which is absent here.
    // Before class the tutor T9 is reported although a teacher T1 is known too.
    row("lecturer mic before class is the tutor", "on_teacher_mic", "<none>",
        {R"(55 text= status=0 {"mediaKind":2,"mediaType":2,"role":"TUTOR","userIds":["T9"]})"},
        "realmStage=LESSON_STARTED;progress=PRE_LESSON;teacher=T1;tutor=T9");
    row("lecturer mic after class is the tutor", "off_teacher_mic", "{}",
        {R"(55 text= status=0 {"mediaKind":2,"mediaType":2,"off":true,"role":"TUTOR","userIds":["T9"]})"},
        "realmStage=LESSON_STARTED;progress=AFTER_LESSON;teacher=T1;tutor=T9");
    // In class the teacher T1 is reported, and the user X named in the payload is ignored.
    row("lecturer video in class is the teacher", "off_teacher_video", R"({"offUsers":["X"]})",
        {R"(55 text= status=0 {"mediaKind":1,"mediaType":1,"off":true,"role":"TEACHER","userIds":["T1"]})"},
        "realmStage=LESSON_STARTED;progress=IN_LESSON;teacher=T1;tutor=T9");
    // The comparison is case-sensitive, so in_lesson matches none of the known stages. The signal
    // still goes out, but without a role or users.
    row("lecturer video, other stage", "on_teacher_video", "{}",
        {R"(55 text= status=0 {"mediaKind":1,"mediaType":1})"},
        "realmStage=LESSON_STARTED;progress=in_lesson;teacher=T1");

    // Whiteboard, chat and reputations.
    row("whiteboard, text", "whiteboard_data", R"("x")", {R"(wb whiteboard_data "x")"});
    row("whiteboard", "whiteboard_data", R"([{"a":1}])", {R"(wb whiteboard_data [{"a":1}])"});
    row("chat", "chat_message", R"({"m":"hi"})", {R"(chat chat_message {"m":"hi"})"});
    row("chat removal keeps its name", "remove_chat_message", R"({"id":1})", {R"(chat remove_chat_message {"id":1})"});
    // Type ALL sets isAll and leaves out the userId. For one user, in the next row, it is the
    // other way round: the userId is kept and the source name is not. The chat relay repeats the
    // full payload in both cases.
    row("chat on for all", "on_chat", R"({"type":"ALL","offChatRoleType":"TEACHER","sourceUserName":"T","userId":"u"})",
        {R"(177 text= status=0 {"isAll":true,"offChatRoleType":"TEACHER","sourceUserName":"T"})",
         R"(chat on_chat {"offChatRoleType":"TEACHER","sourceUserName":"T","type":"ALL","userId":"u"})"});
    row("chat off for one", "off_chat", R"({"type":"ONE","userId":"u","sourceUserName":"T"})",
        {R"(175 text= status=0 {"userId":"u"})", R"(chat off_chat {"sourceUserName":"T","type":"ONE","userId":"u"})"});
    // An array yields no code, but the chat relay still receives it. The relay does not depend on
    // the payload being readable.
    row("chat off, array", "off_chat", "[1]", {"chat off_chat [1]"});
    // This event and its cancellation raise their two results in opposite orders, and the compared
    // list fixes both orders. Merging the two handlers into one would break a row.
    row("auto ban: code first", "auto_forbid_chat", "{}", {"178 text= status=0 null", "chat auto_forbid_chat {}"});
    row("auto ban cancelled: chat first", "auto_cancel_forbid_chat", "{}",
        {"chat auto_cancel_forbid_chat {}", "179 text= status=0 null"});
    // The own id is "me", so the record of x is skipped and the first match supplies the list. Its
    // number 1 is dropped, giving a and b, and the second record of "me" is not read. The relay
    // comes first and carries everything unfiltered.
    row("own reputations", "update_reputation",
        R"([{"userId":"x","reputations":["r0"]},7,{"userId":"me","reputations":["a",1,"b"]},{"userId":"me","reputations":["c"]}])",
        {R"(chat update_reputation [{"reputations":["r0"],"userId":"x"},7,{"reputations":["a",1,"b"],"userId":"me"},{"reputations":["c"],"userId":"me"}])",
         R"(123 text= status=0 ["a","b"])"},
        "self=me");
    // Without a record for the own id, code 123 is left out instead of being raised with an empty
    // list.
    row("no own reputations", "update_reputation", R"([{"userId":"x","reputations":["r0"]}])",
        {R"(chat update_reputation [{"reputations":["r0"],"userId":"x"}])"}, "self=me");
    row("picture chat on", "stu_pic_chat_switch", R"({"stuPicChatSwitchOn":true})",
        {"pic true", R"(chat stu_pic_chat_switch {"stuPicChatSwitchOn":true})"});
    // A value that is not a boolean counts as off and is signalled as such. With the key missing,
    // in the next row, there is no flag signal, just the chat relay.
    row("picture chat, not a flag", "stu_pic_chat_switch", R"({"stuPicChatSwitchOn":"yes"})",
        {"pic false", R"(chat stu_pic_chat_switch {"stuPicChatSwitchOn":"yes"})"});
    row("picture chat, no key", "stu_pic_chat_switch", "{}", {"chat stu_pic_chat_switch {}"});
    row("video status, empty", "media_status_updated", "[]", none, "video=7", "video7=0");
    // An array with at least one element raises the videos signal even if nothing in it can be
    // used; the empty array above raises nothing.
    row("video status, no objects", "media_status_updated", "[5]", {"videos"}, "video=7", "video7=0");
    // Id 7 is found among the core's videos and its status goes from 0 to 2. Id 8 has no
    // counterpart in the preset.
    row("video status", "media_status_updated", R"([{"fileId":7,"status":2},{"fileId":8,"status":1}])", {"videos"},
        "video=7", "video7=2");
    row("video status, object", "media_status_updated", R"({"fileId":7,"status":2})", none, "video=7", "video7=0");

    // Hands, devices, sign-on and real-time voice.
    row("hands chunk, newest counts", "hands_up_chunk",
        R"([{"userId":"A","handsSum":5,"handsUpCount":2,"ts":100},{"userId":"B","handsSum":6,"handsUpCount":3,"ts":90}])",
        {R"(57 text= status=0 {"handsSum":5,"handsUpCount":2,"userIds":["A","B"]})"});
    // Only a strictly later ts replaces the counts, so on a tie of 100 the 5 of the first entry
    // stays. The text in between adds no user.
    row("hands chunk, same time keeps the first", "hands_up_chunk",
        R"([{"userId":"A","handsSum":5,"ts":100},"x",{"userId":"B","handsSum":6,"ts":100}])",
        {R"(57 text= status=0 {"handsSum":5,"userIds":["A","B"]})"});
    row("hands down chunk, empty", "hands_down_chunk", "[]", {"59 text= status=0 {}"});
    row("hands down chunk, object", "hands_down_chunk", "{}", none);
    // A single hand gives the same record and code as a chunk, with one id in the list.
    row("hand up", "hands_up", R"({"userId":"A"})", {R"(57 text= status=0 {"userIds":["A"]})"});
    row("hand down", "hands_down", R"({"userId":"A","handsSum":1,"handsUpCount":0})",
        {R"(59 text= status=0 {"handsSum":1,"userIds":["A"]})"});
    // The id may be a number or a text in the payload; either way it ends up as the signal's text,
    // 123 as "123". A missing network flag is reported as false.
    row("relayed device state, number id", "emit_to_role",
        R"({"eventName":"device_state_change","data":{"userId":123,"audio":true,"video":false}})",
        {R"(61 text=123 status=0 {"audio":true,"network":false,"video":false})"});
    row("relayed device state, text id", "emit_to_role",
        R"({"eventName":"device_state_change","data":{"userId":"u7","network":true}})",
        {R"(61 text=u7 status=0 {"audio":false,"network":true,"video":false})"});
    row("relayed device state, negative id", "emit_to_role",
        R"({"eventName":"device_state_change","data":{"userId":-42}})",
        {R"(61 text=-42 status=0 {"audio":false,"network":false,"video":false})"});
    // The relay unpacks device_state_change; this other event name is dropped without a signal.
    row("relay of another event", "emit_to_role", R"({"eventName":"teacher_resolution","data":{"userId":1}})", none);
    row("relay without data object", "emit_to_role", R"({"eventName":"device_state_change","data":[1]})", none);
    row("device state", "device_state_change", R"({"userId":"U","audio":true,"video":true,"network":true})",
        {R"(61 text=U status=0 {"audio":true,"network":true,"video":true})"});
    row("device state, absent is false", "device_state_change", "{}",
        {R"(61 text= status=0 {"audio":false,"network":false,"video":false})"});
    // The count goes into the core without a signal. If it is absent, the next row expects the old
    // 4 to survive, whereas a missing student count is stored as 0.
    row("sign on", "sign_on", R"({"signOnCount":12})", none, "", "signOnCount=12");
    row("sign on without count", "sign_on", "{}", none, "signOnCount=4", "signOnCount=4");
    // A payload that is not an object still raises the code, with no list attached.
    row("voice opened, text", "open_rt_voice", R"("x")", {"96 text= status=0 null"});
    // The 7 becomes a default record that is marked as connected like the real one, so the list
    // has two entries.
    row("voice opened", "open_rt_voice", R"({"openRTVoiceUserInfos":[{"userId":"A","name":"Ann"},7]})",
        {R"(96 text= status=0 [{"lianMai":true,"name":"Ann","userId":"A"},{"lianMai":true}])"});
    // An empty list arrives as no payload at all, so a receiver has to expect null here and not an
    // empty list.
    row("voice opened, empty", "open_rt_voice", R"({"openRTVoiceUserInfos":[]})", {"96 text= status=0 null"});
    row("voice closed", "close_rt_voice", R"({"closeRTVoiceUserInfos":[{"userId":"A","avatar":"p"}]})",
        {R"(98 text= status=0 [{"avatar":"p","userId":"A"}])"});
    // The close event reads its own key; a list under the key of the open event is treated as
    // absent.
    row("voice closed, other key", "close_rt_voice", R"({"openRTVoiceUserInfos":[{"userId":"A"}]})",
        {"98 text= status=0 null"});

    // Courseware media, timer and exam result.
    row("media opened", "open_media",
        R"({"mediaId":"m","mediaUrl":"u","mediaName":"n","left":10,"top":1.5,"width":320.5,"height":2,"fullScreen":true,"mediaProgress":5,"mediaProgressMillis":5500})",
        {R"(99 text= status=0 {"fullScreen":true,"height":2,"left":10,"mediaId":"m","mediaName":"n","mediaProgress":5,"mediaProgressMillis":5500,"mediaUrl":"u","paused":false,"top":1.5,"width":320.5})"});
    // The paused member is listed when it is false, as the media flags of a user are, so a paused
    // medium shows no member.
    row("media opened paused", "open_media", R"({"mediaId":"m","paused":true})",
        {R"(99 text= status=0 {"mediaId":"m"})"});
    // A progress update reads the id and the progress; the left edge and the paused flag in the
    // payload are ignored.
    row("media progress", "refresh_media_progress", R"({"mediaId":"m","mediaProgressMillis":9,"left":4,"paused":false})",
        {R"(100 text= status=0 {"mediaId":"m","mediaProgressMillis":9})"});
    // The event itself means paused, so a contradicting paused false in the payload has no effect.
    row("media paused stays paused", "pause_media", R"({"mediaId":"m","paused":false,"mediaProgress":3})",
        {R"(101 text= status=0 {"mediaId":"m","mediaProgress":3})"});
    row("media resumed", "resume_media", R"({"mediaId":"m","mediaProgress":4,"mediaProgressMillis":4100})",
        {R"(102 text= status=0 {"mediaId":"m","mediaProgress":4,"mediaProgressMillis":4100})"});
    // Moving reads the geometry and the full-screen flag, and leaves out the progress and the
    // address of the medium.
    row("media moved", "adjust_media_position",
        R"({"mediaId":"m","left":1,"top":2,"width":3,"height":4,"fullScreen":true,"mediaProgress":7,"mediaUrl":"u"})",
        {R"(103 text= status=0 {"fullScreen":true,"height":4,"left":1,"mediaId":"m","top":2,"width":3})"});
    row("media closed", "close_media", R"({"mediaId":"M","left":5,"paused":false})",
        {R"(104 text= status=0 {"mediaId":"M"})"});
    row("media opened, array", "open_media", "[1]", none);
    // The remaining time travels in the status, without a payload. The text "300" in the next row
    // is not converted, and nothing is raised.
    row("timer begun", "timer_begin", R"({"remainTime":300})", {"106 text= status=300 null"});
    row("timer begun, text", "timer_begin", R"("300")", none);
    row("timer paused", "timer_pause", R"({"remainTime":5})", {"107 text= status=5 null"});
    // A missing remaining time is reported as 0 rather than suppressing the signal.
    row("timer continued", "timer_continue", "{}", {"108 text= status=0 null"});
    row("timer completed", "timer_complete", "<none>", {"109 text= status=0 null"});
    row("timer closed", "timer_close", R"("x")", {"110 text= status=0 null"});
    // The flag selects the code, 131 for true and 132 for false, and the score is the status.
    row("exam result with the flag", "exam_result", "[85,true]", {"131 text= status=85 null"});
    row("exam result without it", "exam_result", "[85,false]", {"132 text= status=85 null"});
    // Zero is a valid score, while the rows below refuse -1 and 85.5. Arguments after the second
    // are ignored.
    row("exam result zero", "exam_result", "[0,true,\"extra\"]", {"131 text= status=0 null"});
    row("exam result negative", "exam_result", "[-1,true]", none);
    row("exam result fraction", "exam_result", "[85.5,true]", none);
    // The flag has to be a real boolean; the text "true" makes the whole event void.
    row("exam result, flag as text", "exam_result", R"([85,"true"])", none);
    row("exam result, one argument", "exam_result", "[85]", none);
    row("exam result, none", "exam_result", "[]", none);
    // The same arguments raise code 131 above; question type 3 in the core suppresses it.
    row("exam result, yql question type 3", "exam_result", "[85,true]", none, "questionTypeId=3");

    // Imitation live, goods, version and flexible blackboard.
    row("lecturer rtc uid", "imitation_refresh_rtc_info", R"({"rtcLecturerUid":4242})", {"140 text=4242 status=0 null"});
    // The uid is read as an unsigned 64-bit number, so -1 wraps to 2^64 - 1 =
    // 18446744073709551615.
    row("lecturer rtc uid, unsigned", "imitation_refresh_rtc_info", R"({"rtcLecturerUid":-1})",
        {"140 text=18446744073709551615 status=0 null"});
    row("lecturer rtc uid, absent", "imitation_refresh_rtc_info", "{}", none);
    // Presence decides, not the value: a progress of 0 is reported, while the missing member two
    // rows below raises nothing.
    row("live progress", "imitation_refresh_live_progress", R"({"liveProgress":0})", {"141 text= status=0 null"});
    row("live progress 9", "imitation_refresh_live_progress", R"({"liveProgress":9})", {"141 text= status=9 null"});
    row("live progress, absent", "imitation_refresh_live_progress", "{}", none);
    // An empty list is raised as an empty list, unlike the voice lists, which turn into no
    // payload. An object in place of the list raises nothing.
    row("live media, empty", "imitation_refresh_live_media_progress", R"({"liveMediaInfos":[]})", {"181 text= status=0 []"});
    row("live media", "imitation_refresh_live_media_progress",
        R"({"liveMediaInfos":[{"userId":"u","role":"TEACHER","liveVideoUrl":"v","liveProgress":9},1]})",
        {R"(181 text= status=0 [{"liveProgress":9,"liveVideoUrl":"v","role":"TEACHER","userId":"u"}])"});
    row("live media, object", "imitation_refresh_live_media_progress", R"({"liveMediaInfos":{}})", none);
    // The progress of 50 is not copied into the record; just the user remains.
    row("live media switched", "imitation_switch_live_media", R"({"userId":"U","liveProgress":50})",
        {R"(182 text= status=0 {"userId":"U"})"});
    // The switch state goes first as status 0 or 1, then the ids. Code 158 follows only when the
    // switch is on, as the next row shows.
    row("goods, off", "set_spu_list", R"({"switchOn":false,"spuIds":["A","B"]})",
        {"157 text= status=0 null", R"(156 text= status=0 ["A","B"])"});
    row("goods, on", "set_spu_list", R"({"switchOn":true,"spuIds":["A"]})",
        {"157 text= status=1 null", R"(156 text= status=0 ["A"])", "158 text= status=0 null"});
    // The number 2 becomes an empty text and keeps its place, unlike the off_table list, where
    // numbers are dropped.
    row("goods window", "spu_window_switch", R"({"switchOn":true,"spuIds":["A",2]})",
        {"157 text= status=1 null", R"(156 text= status=0 ["A",""])", "158 text= status=0 null"});
    row("goods window, no ids", "spu_window_switch", "{}", {"157 text= status=0 null", "156 text= status=0 []"});
    row("version obsolete", "version_obsolete", R"({"alertMsg":"M","supportedVersion":"2"})",
        {"160 text=M status=0 null"});
    row("version obsolete, no text", "version_obsolete", "{}", {"160 text= status=0 null"});
    row("blackboard opened", "open_flexible_blackboard", R"({"seq":3,"pageNum":2})",
        {R"(162 text= status=0 {"pageNum":2,"seq":3})"});
    // The page number 9 in the payload is ignored on closing, so the record carries the sequence
    // number alone.
    row("blackboard closed has no page", "close_flexible_blackboard", R"({"seq":3,"pageNum":9})",
        {R"(164 text= status=0 {"seq":3})"});
    row("blackboard paged", "switch_flexible_blackboard_page", R"({"seq":1,"pageNum":4})",
        {R"(166 text= status=0 {"pageNum":4,"seq":1})"});
    // This relay takes objects and drops an array, while the courseware sync below passes on a
    // text as well.
    row("blackboard data", "flexible_blackboard_data", R"({"d":[1,2]})", {R"(lbb flexible_blackboard_data {"d":[1,2]})"});
    row("blackboard data, array", "flexible_blackboard_data", "[1]", none);
    row("blackboard page", "flexible_blackboard_page", R"({"seq":1,"pageNum":4})", none);
    row("courseware sync, text", "teacher_sync_yql", R"("t")", {R"(wb teacher_sync_yql "t")"});
    row("courseware sync", "teacher_sync_yql", R"({"a":[1]})", {R"(wb teacher_sync_yql {"a":[1]})"});

    // Virtual commodities and answer ranks.
    row("commodities", "refresh_virtual_commodity",
        R"({"userVirtualCommodities":[{"userId":"u","commodityTypes":["A",5,"B"],"portraitWidgets":[{"commodityImg":"p1"},{"commodityImg":"p2"}],"medals":[{"commodityName":"m1","commodityImg":"i1"},{"commodityName":"m2"}]},{"userId":"v","medals":[],"portraitWidgets":["p"]},3]})",
        {R"(211 text= status=0 [{"commodityTypes":["A","B"],"medalImg":"i1","medalName":"m1","portraitWidgetImg":"p1","userId":"u"},{"userId":"v"}])",
         R"(chat refresh_virtual_commodity {"userVirtualCommodities":[{"commodityTypes":["A",5,"B"],"medals":[{"commodityImg":"i1","commodityName":"m1"},{"commodityName":"m2"}],"portraitWidgets":[{"commodityImg":"p1"},{"commodityImg":"p2"}],"userId":"u"},{"medals":[],"portraitWidgets":["p"],"userId":"v"},3]})"});
    row("commodities absent", "refresh_virtual_commodity", R"({"other":1})", none);
    // The key is present, so the chat relay runs, but without a list there is no code 211. With
    // the key absent, in the row above, both are left out.
    row("commodities, text", "refresh_virtual_commodity", R"({"userVirtualCommodities":"x"})",
        {R"(chat refresh_virtual_commodity {"userVirtualCommodities":"x"})"});
    // Covers the borders of a rank: percent 130 is capped to 100 while -5 stays as it is, the 7 is
    // no group, and the own user is matched by exact case, so "me" is marked as self and "ME" is
    // not.
    const char* rank = R"({"rankGroupsCount":4,"myGroupFullCoinAcquired":true,"questionId":"q",
        "rankGroups":[{"percent":130,"rankNo":1,"groupName":"G","groupSeq":2,"coinCount":9},{"percent":-5},7],
        "myUserGroupRanks":[{"userId":"me","coinCount":3,"userName":"Me","userAvatar":"a"},{"userId":"ME"}]})";
    // A rank is raised for a student in a lesson whose mark is 2. The two rows near the end change
    // one of these conditions at a time, and nothing may be raised.
    const char* smallStudent = "role=STUDENT;self=me;courseMark=2";
    // The one count in the payload fills both groupsCount and rankGroupsCount. The questionId is
    // not part of this record, whereas the yql rank below keeps it.
    row("tool rank", "tool_question_rank", rank,
        {R"(212 text= status=0 {"groupsCount":4,"myGroupFullCoinAcquired":true,"myUserGroupRanks":[{"coinCount":3,"isSelf":true,"userAvatar":"a","userId":"me","userName":"Me"},{"userId":"ME"}],"rankGroups":[{"coinCount":9,"groupName":"G","groupSeq":2,"percent":100,"rankNo":1},{"percent":-5}],"rankGroupsCount":4})"},
        smallStudent);
    row("yql rank", "yql_question_rank", R"({"questionId":"q","rankGroupsCount":1})",
        {R"(213 text= status=0 {"groupsCount":1,"questionId":"q","rankGroupsCount":1})"}, smallStudent);
    row("yql rank, question type 3", "yql_question_rank", R"({"questionId":"q"})", none,
        "role=STUDENT;self=me;courseMark=2;questionTypeId=3");
    // Question type 3 silences the yql rank above but not this one. With no ranks in the payload
    // the record is empty, yet it is still raised.
    row("tool rank, question type 3", "tool_question_rank", R"({"questionId":"q"})", {"212 text= status=0 {}"},
        "role=STUDENT;self=me;courseMark=2;questionTypeId=3");
    row("rank, teacher", "tool_question_rank", rank, none, "role=TEACHER;self=me;courseMark=2");
    row("rank, not a small lesson", "yql_question_rank", rank, none, "role=STUDENT;self=me;courseMark=1");
    row("rank, array", "tool_question_rank", "[]", none, smallStudent);
}

void SocketEventsTest::events()
{
    QFETCH(QString, event);
    QFETCH(QByteArray, payload);
    QFETCH(QString, core);
    QFETCH(QStringList, expected);
    QFETCH(QString, coreAfter);

    // The core has to be prepared before the event, because handlers such as the lecturer and rank
    // ones decide from it whether to raise anything.
    applyCore(core);
    // Connected before the handler runs; a result raised with nobody connected would be freed and
    // lost to the comparison.
    EventRecorder recorder(CSocketControl::instance());
    QVERIFY2(drive(event, payload), "not bound, or an acknowledgement was answered");
    // No event loop is run first: a result raised on the facade's own thread is delivered before
    // the handler returns.
    QCOMPARE(recorder.entries(), expected);
    // Rebuilds "key=value" from the actual state, so a failure prints the name of the core member
    // along with both values.
    for (const QString& item : coreAfter.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        QCOMPARE(item.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + coreValue(item.section(QLatin1Char('='), 0, 0)), item);
}

void SocketEventsTest::kickFilter_data()
{
    QTest::addColumn<QString>("kicked");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<bool>("swallowed");

    // Three sessions this client has had, with s3 both the newest in the list and the current one
    // in most rows.
    const QStringList recent{"s1", "s2", "s3"};
    // The current session is in the recent list too, so membership alone must not swallow the
    // kick; otherwise a genuine kick would be lost.
    QTest::newRow("current session") << "s3" << "s3" << recent << false;
    QTest::newRow("earlier session") << "s1" << "s3" << recent << true;
    // Only a kick for a session known to be an earlier one is swallowed. An unknown session is let
    // through.
    QTest::newRow("never ours") << "s9" << "s3" << recent << false;
    QTest::newRow("kick names no session") << "" << "s3" << recent << false;
    // s1 is in the recent list, yet without a current session there is nothing it could be earlier
    // than, so the kick goes through.
    QTest::newRow("no session yet") << "s1" << "" << recent << false;
    QTest::newRow("other letter case") << "S1" << "s3" << recent << false;
}

void SocketEventsTest::kickFilter()
{
    QFETCH(QString, kicked);
    QFETCH(QString, current);
    QFETCH(QStringList, recent);
    QFETCH(bool, swallowed);
    // The decision depends on its three arguments alone, so it can be tested without a connection
    // or a core preset.
    QCOMPARE(CSocketControlImpl::isKickOfEarlierSession(kicked, current, recent), swallowed);
}

void SocketEventsTest::reputationLogsBothLines()
{
    YqLogCapture capture;
    // The empty array holds no reputations, so the two log lines must not depend on the content.
    QVERIFY(drive(QStringLiteral("update_reputation"), "[]"));
    const QStringList lines = capture.lines();
    const int own = lines.indexOf(QStringLiteral("socket event: on_update_reputation_event"));
    const int chat = lines.indexOf(QStringLiteral("socket event: on_chat_message_event"));
    // indexOf gives -1 for a missing line. Without this check, a missing own line would let the
    // order check below pass with the chat line at 0.
    QVERIFY(own >= 0);
    QVERIFY(chat > own);
}

void SocketEventsTest::payloadWithoutReceiverIsFreed()
{
    CSocketControl* facade = CSocketControl::instance();
    // Disconnecting everything returns false when nothing was connected. This proves that no
    // earlier test left a receiver behind, which would have taken the payload and spoiled the
    // counts below.
    QVERIFY(!QObject::disconnect(facade, &CSocketControl::sigSignalResponse, nullptr, nullptr));
    facade->deliverResponse(SE_PRAISE_EVENT, QString(), 0, SocketPayload(std::make_unique<Counted>()));
    // Delivery on the facade's own thread is immediate, so the record is gone as soon as the call
    // returns.
    QCOMPARE(Counted::alive.load(), 0);

    // Raised from another thread: freed on the facade's thread once the delivery runs.
    std::thread network([] { CSocketControlImpl::respond(SE_PRAISE_EVENT, std::make_unique<Counted>()); });
    network.join();
    // The thread has ended and this thread's event loop has not run yet, so the one live record
    // sits in the queued delivery. A count of 0 here would mean it was freed on the wrong thread.
    QCOMPARE(Counted::alive.load(), 1);
    // Runs the event loop until the queued delivery has been handled, or fails after the timeout.
    QTRY_COMPARE(Counted::alive.load(), 0);

    // Previously a request result raised on the network thread with nobody connected leaked.
    // It now travels like any other result and is freed on the facade's thread.
    std::thread acknowledgement([] { CSocketControlImpl::emitResponse(SE_PRAISE_EVENT, QString(), 0, new Counted); });
    // emitResponse is given a raw pointer and owns it from the call on; the test does not delete
    // it.
    acknowledgement.join();
    QTRY_COMPARE(Counted::alive.load(), 0);
}

void SocketEventsTest::payloadGoesToTheReceiver()
{
    CSocketControl* facade = CSocketControl::instance();
    QList<void*> received;
    QObject receiver;
    // The receiver object limits the connection to this function: when it is destroyed at the end,
    // the lambda and its reference to the local list are disconnected with it.
    QObject::connect(facade, &CSocketControl::sigSignalResponse, &receiver,
                     [&received](SignalEventType, QString, int, void* payload) { received.append(payload); });
    auto praise = std::make_unique<PraiseInfo>();
    // Kept before the move empties the unique_ptr, both to compare the address and to delete the
    // record later through its real type, which the void pointer no longer tells.
    PraiseInfo* sent = praise.get();
    facade->deliverResponse(SE_PRAISE_EVENT, QString(), 0, SocketPayload(std::move(praise)));
    facade->deliverResponse(SE_START_LESSON_EVENT, QString(), 0, SocketPayload());
    // A record that is not its code's is not handed to a receiver, which would misread it.
    facade->deliverResponse(SE_PRAISE_EVENT, QString(), 0, SocketPayload(std::make_unique<Counted>()));
    // A mismatched record does not cancel its signal: the code is still raised, with null in place
    // of the record.
    QCOMPARE(received.size(), 3);
    QCOMPARE(received[0], static_cast<void*>(sent)); // the receiver owns it now
    QVERIFY(!received[1]);
    QVERIFY(!received[2]);
    // The mismatched record was freed by the facade, since the receiver got no pointer through
    // which to do it.
    QCOMPARE(Counted::alive.load(), 0);
    // The lambda accepted the pointer without freeing it, so the test does so in the receiver's
    // place.
    delete sent;
}

void SocketEventsTest::groupPageWithoutReceiverFreesItsUsers()
{
    auto page = std::make_unique<StudentPage>();
    StudentGroup group;
    // The user has no parent object, so nothing but the owner of the page can free it.
    group.students.append(new YqUserInfo());
    page->studentGroups.append(group);
    // Watches the user itself, because freeing the page alone would not show whether the raw
    // pointers in its groups were followed.
    QSignalSpy destroyed(group.students.first(), &QObject::destroyed);
    CSocketControl::instance()->deliverResponse(SE_ADD_REALM_GROUP_EVENT, QString(), 0, SocketPayload(std::move(page)));
    // Exactly one signal shows the user was deleted with the page and before the call returned.
    // The local group still holds the old pointer and must not be used from here on.
    QCOMPARE(destroyed.count(), 1);
}

void SocketEventsTest::payloadRaisedOnAnotherThreadArrivesOnTheFacadeThread()
{
    EventRecorder recorder(CSocketControl::instance());
    std::thread network([] {
        CSocketControlImpl::respond(SE_TIMER_BEGIN_EVENT, QString(), 3);
        auto hands = std::make_unique<HandsCountInfo>();
        hands->userIds << QStringLiteral("A");
        CSocketControlImpl::respond(SE_HANDS_UP_EVENT, std::move(hands));
    });
    // Both results are raised before the loop below starts, so they wait in the queue together and
    // their order there is what gets tested.
    network.join();
    QTRY_COMPARE(recorder.entries().size(), 2);
    QCOMPARE(recorder.entries(),
             QStringList({"106 text= status=3 null", R"(57 text= status=0 {"userIds":["A"]})"}));
    // The recorder notes the thread on which each entry arrived; it has to be this one, not the
    // std::thread that raised the results.
    for (QThread* thread : recorder.threads())
        QCOMPARE(thread, QThread::currentThread());
}

void SocketEventsTest::resultsFromTheNetworkThreadKeepTheirOrder_data()
{
    // The rows pick handlers that raise several results or touch the core, where a hop between
    // threads could change the order or read the core too early.
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("core");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("code, then chat") << "auto_forbid_chat" << QByteArray("{}") << QString()
                                     << QStringList{"178 text= status=0 null", "chat auto_forbid_chat {}"};
    QTest::newRow("chat, then code") << "auto_cancel_forbid_chat" << QByteArray("{}") << QString()
                                     << QStringList{"chat auto_cancel_forbid_chat {}", "179 text= status=0 null"};
    // The test below also checks for the value 5 in the core, because a receiver of code 24 finds
    // the count there and not in the signal.
    QTest::newRow("count stored before its code")
        << "update_stu_count" << QByteArray(R"({"stuCount":5})") << QString() << QStringList{"24 text= status=0 null"};
    // The user T1 comes from the preset core, so the entry shows that the lookup still works when
    // the event comes in on another thread.
    QTest::newRow("lecturer read on the core's thread")
        << "on_teacher_video" << QByteArray("{}") << "realmStage=LESSON_STARTED;progress=IN_LESSON;teacher=T1"
        << QStringList{R"(55 text= status=0 {"mediaKind":1,"mediaType":1,"role":"TEACHER","userIds":["T1"]})"};
    QTest::newRow("relays then the user") << "user_connect" << QByteArray(R"({"userId":"u"})") << QString()
                                          << QStringList{R"(20 text= status=0 {"onMic":false,"onVideo":false,"userId":"u"})",
                                                         R"(wb user_connect {"userId":"u"})", R"(conn user_connect {"userId":"u"})"};
}

void SocketEventsTest::resultsFromTheNetworkThreadKeepTheirOrder()
{
    QFETCH(QString, event);
    QFETCH(QByteArray, payload);
    QFETCH(QString, core);
    QFETCH(QStringList, expected);

    // Done before the thread starts, so the preset is not written while a handler runs.
    applyCore(core);
    EventRecorder recorder(CSocketControl::instance());
    bool driven = false;
    // Captures by reference are fine because the thread is joined before the locals go away. The
    // outcome is checked after the join, since a QVERIFY inside the lambda would merely return
    // from the lambda.
    std::thread network([&] { driven = drive(event, payload); });
    network.join();
    QVERIFY(driven);
    QVERIFY(recorder.entries().isEmpty()); // nothing reaches the GUI thread before its loop runs
    // Waits for the number of entries first and compares the contents afterwards, so a wrong entry
    // fails at once with a readable difference instead of after the timeout.
    QTRY_COMPARE(recorder.entries().size(), expected.size());
    QCOMPARE(recorder.entries(), expected);
    if (event == QLatin1String("update_stu_count"))
        QCOMPARE(CYqYavCore::instance()->courseInfo.onlineStudentCount, 5);
    for (QThread* thread : recorder.threads())
        QCOMPARE(thread, QThread::currentThread());
}

void SocketEventsTest::badInputOnEveryName_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("no argument") << QByteArray("<none>");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("number") << QByteArray("9223372036854775807");
    QTest::newRow("fraction") << QByteArray("-1e308");
    QTest::newRow("text") << QByteArray(R"("x")");
    QTest::newRow("empty array") << QByteArray("[]");
    QTest::newRow("empty object") << QByteArray("{}");
    // Numbers just outside the usual integer ranges: 4294967297 is 2^32 + 1, 2147483648 is one
    // above the 32-bit maximum and -2147483649 one below the minimum. 1e19 exceeds the signed
    // 64-bit range and 1e30 the unsigned one. switchOn is a number where a boolean is read.
    QTest::newRow("huge values") << QByteArray(
        R"({"userId":9223372036854775807,"groupSeq":-9223372036854775808,"seq":1e300,"stuCount":4294967297,
            "position":{"x":1e300,"y":-1e300,"scaleLeft":1e300},"ts":-1,"remainTime":1e19,"liveProgress":4294967296,
            "rtcLecturerUid":1e30,"percent":2147483648,"signOnCount":-2147483649,"switchOn":1})");
    // The keys are ones the handlers read, but with another kind of value: an object for the
    // offUsers list, a text for the position object, a number for the event name.
    QTest::newRow("wrong kinds everywhere") << QByteArray(
        R"({"userId":[],"offUsers":{},"onUsers":"a","appletUsers":7,"position":"wall","praiseInfos":{"a":1},
            "openRTVoiceUserInfos":"x","closeRTVoiceUserInfos":{},"liveMediaInfos":"x","spuIds":{},"data":"x",
            "eventName":5,"userVirtualCommodities":{},"rankGroups":{},"myUserGroupRanks":"x","reputations":{}})");
    QTest::newRow("arrays of junk") << QByteArray(R"([null,1,"x",[],{},[[{}]],true,{"userId":{},"ts":"9"}])");
    // A binary event whose placeholders name no attachment: its elements and members are empty.
    const QByteArray empty = R"({"_placeholder":true,"num":0})";
    // The @ is shorthand for the placeholder object, replaced before parsing, so it must not occur
    // in these rows with another meaning.
    QTest::newRow("empty elements") << QByteArray("[@,@,@,{\"userId\":@},[@]]").replace("@", empty);
    QTest::newRow("empty members") << QByteArray(
        R"({"userId":@,"sessionId":@,"offUsers":@,"onUsers":@,"appletUsers":@,"position":@,"praiseInfos":[@,{"userId":@}],
            "openRTVoiceUserInfos":[@],"closeRTVoiceUserInfos":@,"liveMediaInfos":[@,{"mediaId":@}],"spuIds":[@],"data":@,
            "eventName":@,"userVirtualCommodities":[@,{"commodityTypes":[@]}],"rankGroups":[@],"myUserGroupRanks":@,
            "reputations":[@],"students":[@],"handsUpInfos":[@],"userIds":[@],"remainTime":@,"mediaId":@})").replace("@", empty);
    // One id of 1048576 characters, and a text consisting of an escaped zero character, which
    // would end a C string early.
    QTest::newRow("long text") << (QByteArray("{\"userId\":\"") + QByteArray(1 << 20, 'x') + "\",\"alertMsg\":\"\\u0000\"}");
    QByteArray deep;
    // Each round opens an object and an array, so 200 rounds nest 400 levels deep around a single
    // number. The second loop closes them in reverse order.
    for (int i = 0; i < 200; ++i)
        deep += "{\"a\":[";
    deep += "1";
    for (int i = 0; i < 200; ++i)
        deep += "]}";
    QTest::newRow("deep") << deep;
}

// Each bound handler given bad input: no crash, and every payload it raises is one the receiver
// of its code knows (the recorder frees them all).
void SocketEventsTest::badInputOnEveryName()
{
    QFETCH(QByteArray, payload);
    // Chosen so that the rank and lecturer handlers get past their early returns and actually read
    // the bad payload.
    applyCore(QStringLiteral("role=STUDENT;self=me;courseMark=2;realmStage=LESSON_STARTED;progress=IN_LESSON"));
    EventRecorder recorder(CSocketControl::instance());
    // All handlers run in one row on the same core, so later ones also meet whatever values the
    // earlier ones stored from the bad input.
    for (const auto& binding : CSocketControlImpl::eventBindings())
        QVERIFY2(drive(QLatin1String(binding.name), payload), binding.name);
    // The recorder writes this text for a payload it does not recognise for the code. Receivers
    // cast a void pointer by the code, so a record of another type would be misread.
    for (const QString& entry : recorder.entries())
        QVERIFY2(!entry.contains(QLatin1String("unexpected payload")), qPrintable(entry));
}

// Provides an application object without a window system, which is enough for the event loop that
// the queued deliveries need.
QTEST_GUILESS_MAIN(SocketEventsTest)
#include "socket_events_test.moc"
