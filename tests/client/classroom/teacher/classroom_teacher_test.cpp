// The scripted teacher of the local run (tests/support/localbackend/teacher) in the scripted room
// server: its answers to the lesson road per role and phase, the phase requests and the events it
// spreads, a student's lesson starting by itself, scenes (a step of each kind, waitFor and its
// time-out with or without its own steps, the pick, "play", the pace of the waits), the room closing after a student's scenes, and the loading of every
// scene file with the refusal of one that does not load.
#include "sio_client_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <map>
#include <thread>

namespace {

// Upper limit in milliseconds for one wait. The scripted start of a student's lesson takes about 3
// s and fits in it; waits for close_room pass 15000 instead, because whole scenes play before the
// room closes.
constexpr int waitMs = 10000;

// YQ_SOURCE_DIR has to be set: when it is not, the variable reads as empty and the path starts at
// the file system's root.
QString teacherSource()
{
    return qEnvironmentVariable("YQ_SOURCE_DIR") + QStringLiteral("/tests/support/localbackend/teacher");
}

QString roomServer()
{
    return qEnvironmentVariable("YQ_SOURCE_DIR") + QStringLiteral("/tests/socket/requests_wire/scripted-room-server.js");
}

// One client of a lesson, as the classroom connects: the lesson, its role and its token.
class Participant
{
public:
    // The lesson, role and token travel as the query of the connection, so they are fixed for the
    // life of the client. The constructor does not wait for the connection; call opened() before
    // sending anything.
    Participant(const std::string& url, const std::string& lesson, const std::string& role, const std::string& token)
    {
        m_client.client->connect(url, {{"lessonUID", lesson}, {"role", role}, {"token", token}});
    }
    // The close is synchronous because the event callbacks write to the recorder in m_client
    // through a raw pointer. The body runs before the member is destroyed, so no callback can find
    // the recorder gone.
    ~Participant() { m_client.client->sync_close(); }

    bool opened() { return m_client.rec.waitFor("socket open ", waitMs); }
    // Records every event of the names given as "event NAME JSON".
    void listen(std::initializer_list<const char*> names)
    {
        // Only events that arrive after this call are recorded. The tests therefore listen before
        // the request or command whose events they want to see.
        for (const char* name : names) {
            // The callback outlives this function, so it captures the recorder's address and a
            // copy of the name by value, not the loop's variables by reference.
            sio_peers::Recorder* rec = &m_client.rec;
            const std::string event = name;
            m_client.client->socket()->on(event, sio::socket::event_listener([rec, event](sio::event& e) {
                rec->add("event " + event + " " + json(e.get_messages()));
            }));
        }
    }
    // Sends a request and waits for its answer: the first element of the acknowledgement.
    QJsonObject ask(const std::string& name, sio::message::ptr argument = sio::object_message::create())
    {
        // The promise is shared with the acknowledgement's callback: an answer that comes after
        // the time-out still finds it alive, although ask() has returned by then.
        auto answered = std::make_shared<std::promise<std::string>>();
        std::future<std::string> answer = answered->get_future();
        m_client.client->socket()->emit(name, sio::message::list(argument),
                                        [answered](const sio::message::list& ack) { answered->set_value(json(ack)); });
        // A missing answer becomes {"timedOut": true}. It has neither "success" nor "data", so a
        // check for success or for a member with a value fails on it instead of hanging.
        if (answer.wait_for(std::chrono::milliseconds(waitMs)) != std::future_status::ready)
            return QJsonObject{{QStringLiteral("timedOut"), true}};
        // The acknowledgement is recorded as a JSON array of its arguments. An empty list or a
        // first argument that is no object gives an empty object.
        return QJsonDocument::fromJson(QByteArray::fromStdString(answer.get())).array().at(0).toObject();
    }
    // Sends without asking for an acknowledgement, for requests where only the scene's reaction
    // matters, such as those that end a waitFor.
    void send(const std::string& name) { m_client.client->socket()->emit(name, sio::message::list(sio::object_message::create())); }
    // The JSON arguments of the first recorded event of that name, waiting for it.
    QJsonArray event(const std::string& name, int timeoutMs = waitMs)
    {
        // The space after the name keeps apart names that begin alike: "closed " does not match an
        // entry of "closed_seen". On a time-out the result is ["none"], which differs from an
        // event sent without arguments, an empty array.
        if (!m_client.rec.waitFor("event " + name + " ", timeoutMs))
            return QJsonArray{QStringLiteral("none")};
        // The search starts at the oldest entry and removes nothing. An event recorded before the
        // call is found at once, and a second call with the same name gives the same arguments
        // again; count() tells repeats.
        for (const std::string& entry : m_client.rec.entries()) {
            const std::string prefix = "event " + name + " ";
            if (entry.rfind(prefix, 0) == 0)
                return QJsonDocument::fromJson(QByteArray::fromStdString(entry.substr(prefix.size()))).array();
        }
        return QJsonArray();
    }
    // Counts what is recorded at this moment, without waiting. A count of 0 says something only
    // after a pause or after a later event has been seen, which is how the tests use it.
    size_t count(const std::string& name) { return m_client.rec.count("event " + name + " "); }

private:
    RecordedClient m_client;
};

// An answer without "data", or with one that is no object, gives an empty object, so the lookups
// chained on it give their defaults and do not fail themselves.
QJsonObject data(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("data")).toObject();
}

// GoogleTest builds a new fixture object for each test, so each one has its own teacher folder and
// its own server; no phase or scene carries over from test to test.
class ScriptedTeacher : public ::testing::Test
{
protected:
    // A teacher folder of the test: the real teacher.js and lesson.json, the scenes given.
    void makeTeacher(const std::map<QString, QByteArray>& scenes)
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("scenes"))));
        // QFile::copy does not overwrite: a second makeTeacher() in the same test would fail here,
        // so a test gives all its scenes in one call.
        for (const char* file : {"teacher.js", "lesson.json"})
            ASSERT_TRUE(QFile::copy(teacherSource() + QLatin1Char('/') + QLatin1String(file), m_dir.filePath(QLatin1String(file))));
        for (const auto& scene : scenes) {
            QFile out(m_dir.filePath(QStringLiteral("scenes/") + scene.first));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // The file is flushed and closed when "out" leaves the loop's scope, so it is complete
            // before a server or the checker reads it.
            out.write(scene.second);
        }
    }
    void start(const std::map<QString, QByteArray>& scenes, const QStringList& extra = {})
    {
        REQUIRE_HARNESS();
        makeTeacher(scenes);
        // An ASSERT leaves only the function it stands in. Without this check the server would be
        // started on a half-made folder after makeTeacher() failed.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_server.start(roomServer(), QStringList{QStringLiteral("--teacher=") + m_dir.path()} + extra));
    }
    // Picks the server's reports of one kind and keeps their order, so at(0) is the earliest. It
    // does not wait: tests call waitForCount() first when the reports may still be on their way.
    QList<QJsonObject> reports(const QString& event)
    {
        QList<QJsonObject> found;
        for (const QJsonObject& report : m_server.reports())
            if (report.value(QStringLiteral("event")).toString() == event)
                found << report;
        return found;
    }

    // Declared before the server on purpose of order: members are destroyed in reverse, so the
    // server object goes before the folder it was started on is deleted.
    QTemporaryDir m_dir;
    sio_peers::NodePeer m_server;
};

const QByteArray kNoScenes;

} // namespace

// ---- the road --------------------------------------------------------------------------------

struct RoadRow {
    const char* role;
    const char* token;
    // Digits as text; the test turns them into a number to compare them with the "uid" of the
    // rtcRoom.
    const char* userId;
    // The progress in the first init_connect, before any phase request. It differs by role: a
    // student is already IN_LESSON where teacher and tutor are in PRE_LESSON.
    const char* progress;
    bool startButton;
};

// TEST_P needs a fixture that carries a parameter, so the plain ScriptedTeacher stays free for the
// TEST_F cases.
class RoadAnswers : public ScriptedTeacher, public ::testing::WithParamInterface<RoadRow>
{
};

TEST_P(RoadAnswers, AnswerTheRoadFromTheLessonsFirstPhase)
{
    const RoadRow row = GetParam();
    // With no scene picked, no scene's answer can stand in front of the road's, so the checks
    // below see the road alone.
    start({}, {QStringLiteral("--scenes=none")});
    Participant client(m_server.url(), "2001", row.role, row.token);
    ASSERT_TRUE(client.opened());
    const QJsonObject allocation = data(client.ask("group_allocate_status"));
    // The default is true, so an answer that lacks the member fails as well as one that says true.
    EXPECT_FALSE(allocation.value(QStringLiteral("showGroupPanel")).toBool(true));
    EXPECT_EQ(allocation.value(QStringLiteral("groupStudentCapacity")).toInt(), 6);

    const QJsonObject init = client.ask("init_connect");
    EXPECT_TRUE(init.value(QStringLiteral("success")).toBool());
    // The text is converted to std::string so that the comparison with the row's char pointer is
    // one of contents, not of addresses.
    EXPECT_EQ(data(init).value(QStringLiteral("progress")).toString().toStdString(), row.progress);
    EXPECT_EQ(data(init).value(QStringLiteral("realmStage")).toString(), QStringLiteral("LESSON_NOT_START"));
    EXPECT_EQ(data(init).value(QStringLiteral("showStartBtn")).toBool(), row.startButton);
    const QJsonObject rtc = data(init).value(QStringLiteral("rtcRoom")).toObject();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(rtc.value(QStringLiteral("appId")).toString()).hasMatch());
    EXPECT_EQ(rtc.value(QStringLiteral("roomId")).toInt(), 2001);
    EXPECT_EQ(rtc.value(QStringLiteral("uid")).toInt(), QByteArray(row.userId).toInt());

    const QJsonObject lecturer = data(client.ask("lecturer_status"));
    EXPECT_TRUE(lecturer.value(QStringLiteral("teacherOnline")).toBool());
    // The time is in milliseconds: the same moment in seconds would be about a thousand times
    // smaller and fail. It is read as a double because it does not fit in an int, for which
    // toInt() would give 0.
    EXPECT_GT(lecturer.value(QStringLiteral("time")).toDouble(), 1.6e12);
    EXPECT_EQ(lecturer.value(QStringLiteral("lecturerStartTime")).toDouble(), 0);
    EXPECT_EQ(lecturer.value(QStringLiteral("tutors")).toArray().size(), 1);
    const QJsonArray groups = data(client.ask("current_user_connect")).value(QStringLiteral("studentGroups")).toArray();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).toObject().value(QStringLiteral("students")).toArray().at(0).toObject().value(QStringLiteral("userId")).toString(),
              QStringLiteral("90001"));
    // A request the road does not know gets the room server's answer.
    EXPECT_EQ(client.ask("no_such_request"), (QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), QJsonObject()}}));
}

INSTANTIATE_TEST_SUITE_P(PerRole, RoadAnswers,
                         ::testing::Values(RoadRow{"STUDENT", "local-token", "90001", "IN_LESSON", false},
                                           RoadRow{"TEACHER", "local-teacher-token", "70001", "PRE_LESSON", false},
                                           RoadRow{"TUTOR", "local-tutor-token", "80001", "PRE_LESSON", true}));

TEST_F(ScriptedTeacher, PhaseRequestsMoveTheLessonAndSpreadTheirEvents)
{
    start({}, {QStringLiteral("--scenes=none")});
    Participant teacher(m_server.url(), "2001", "TEACHER", "local-teacher-token");
    ASSERT_TRUE(teacher.opened());
    EXPECT_EQ(data(teacher.ask("init_connect")).value(QStringLiteral("progress")).toString(), QStringLiteral("PRE_LESSON"));
    // A second client of the lesson: the tutor, who sees the teacher's phases.
    Participant tutor(m_server.url(), "2001", "TUTOR", "local-tutor-token");
    ASSERT_TRUE(tutor.opened());
    // Both clients listen before the first phase request, as an event spread earlier would be lost
    // to the record.
    tutor.listen({"switch_to_teacher", "start_lesson", "end_lesson", "close_room"});
    // The teacher listens to the event of its own request so that the count of 0 at the end means
    // "not sent" and not "not recorded". By then it has had answers to several later requests.
    teacher.listen({"start_lesson"});

    // The rows are one sequence, not separate cases: each starts from the phase the row before
    // left, so their order matters. Progress and stage move apart: obtain_mastery changes only the
    // progress to IN_LESSON, start_lesson only the stage to LESSON_STARTED, and the stage then
    // stays through the end and the closing.
    const struct {
        const char* request;
        const char* progress;
        const char* stage;
        bool startButton;
        bool finishButton;
        const char* spread;
    } steps[] = {
        {"obtain_mastery", "IN_LESSON", "LESSON_NOT_START", true, false, "switch_to_teacher"},
        {"start_lesson", "IN_LESSON", "LESSON_STARTED", false, true, "start_lesson"},
        {"end_lesson", "AFTER_LESSON", "LESSON_STARTED", false, false, "end_lesson"},
        {"close_room", "CLOSE_LESSON", "LESSON_STARTED", false, false, "close_room"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.request);
        EXPECT_TRUE(teacher.ask(step.request).value(QStringLiteral("success")).toBool());
        // The event reaches the tutor over another connection than the teacher's answer, so it may
        // come later and is waited for.
        EXPECT_NE(tutor.event(step.spread), QJsonArray{QStringLiteral("none")});
        // Asking init_connect again only reads the state; the next row still finds the phase this
        // one reached.
        const QJsonObject init = data(teacher.ask("init_connect"));
        EXPECT_EQ(init.value(QStringLiteral("progress")).toString().toStdString(), step.progress);
        EXPECT_EQ(init.value(QStringLiteral("realmStage")).toString().toStdString(), step.stage);
        EXPECT_EQ(init.value(QStringLiteral("showStartBtn")).toBool(), step.startButton);
        EXPECT_EQ(init.value(QStringLiteral("showFinishBtn")).toBool(), step.finishButton);
    }
    // The one who asked is not told again; the lecturer status knows when the lesson started.
    EXPECT_EQ(teacher.count("start_lesson"), 0u);
    // The same member was 0 before a start in the road's test; now it holds a time in
    // milliseconds.
    EXPECT_GT(data(teacher.ask("lecturer_status")).value(QStringLiteral("lecturerStartTime")).toDouble(), 1.6e12);
}

TEST_F(ScriptedTeacher, ALessonLeftByEveryoneStartsAgainAsLessonJsonSays)
{
    start({}, {QStringLiteral("--scenes=none")});
    {
        // The inner block ends this client: its destructor closes the connection at the brace,
        // which leaves the lesson empty.
        Participant teacher(m_server.url(), "2002", "TEACHER", "local-teacher-token");
        ASSERT_TRUE(teacher.opened());
        teacher.ask("obtain_mastery");
        EXPECT_EQ(data(teacher.ask("init_connect")).value(QStringLiteral("progress")).toString(), QStringLiteral("IN_LESSON"));
    }
    // The server learns of the departure on its own time.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The same lesson id as before is needed. Another lesson would be in its first phase anyway
    // and show nothing about a restart.
    Participant again(m_server.url(), "2002", "TEACHER", "local-teacher-token");
    ASSERT_TRUE(again.opened());
    EXPECT_EQ(data(again.ask("init_connect")).value(QStringLiteral("progress")).toString(), QStringLiteral("PRE_LESSON"));
}

// ---- scenes ----------------------------------------------------------------------------------

const QByteArray kProbeScene = R"({"scene": "probe", "for": ["STUDENT"], "steps": [
  {"answer": "current_activity", "args": [{"success": true, "data": {"probe": "$self", "teacher": "$teacher"}}]},
  {"emit": "probe_event", "args": [{"who": "$self", "at": "$now", "room": "r-$self-$now"}]},
  {"waitFor": "probe_request", "timeoutMs": 5000},
  {"relay": "relayed_request", "event": "relayed_event", "args": [{"by": "$self"}]},
  {"late": "late_request", "ms": 400, "args": [{"success": true, "data": {"late": true}}]},
  {"emit": "probe_done", "args": [{}]},
  {"waitFor": "finish_probe"}
]})";
// No test sends never_sent, so the wait runs out after 300 ms. The emit behind it is there to show
// that the remaining steps are dropped.
const QByteArray kTimeoutScene = R"({"scene": "timeout", "for": ["STUDENT"], "steps": [
  {"waitFor": "never_sent", "timeoutMs": 300},
  {"emit": "after_timeout", "args": [{}]}
]})";
// Given to a student's run as the counterexample of "for": its event must not arrive.
const QByteArray kTeacherScene = R"({"scene": "for-teachers", "for": ["TEACHER"], "steps": [
  {"emit": "teacher_scene", "args": [{}]}
]})";

TEST_F(ScriptedTeacher, AStudentsLessonStartsByItselfAndItsScenesPlayInOrder)
{
    // The number at the start of the file names gives the order of play; the reports at the end of
    // the test show "probe" before "timeout".
    start({{QStringLiteral("10-probe.json"), kProbeScene},
           {QStringLiteral("20-timeout.json"), kTimeoutScene},
           {QStringLiteral("30-for-teachers.json"), kTeacherScene}});
    Participant student(m_server.url(), "2001", "STUDENT", "local-token");
    ASSERT_TRUE(student.opened());
    student.listen({"start_lesson", "probe_event", "probe_done", "relayed_event", "after_timeout", "teacher_scene", "close_room"});
    // Before the lesson starts the scenes wait, and the road answers.
    EXPECT_EQ(data(student.ask("init_connect")).value(QStringLiteral("realmStage")).toString(), QStringLiteral("LESSON_NOT_START"));
    // The clock starts once the answer is back, a little after the server handled the request, so
    // the measured time can be slightly shorter than the server's own delay. The bounds leave room
    // for that and for a loaded machine.
    const auto entered = std::chrono::steady_clock::now();
    EXPECT_EQ(student.event("start_lesson"), QJsonArray{QJsonObject()});
    const auto started = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - entered).count();
    EXPECT_GE(started, 2800);
    EXPECT_LT(started, 5000);
    EXPECT_EQ(data(student.ask("init_connect")).value(QStringLiteral("realmStage")).toString(), QStringLiteral("LESSON_STARTED"));

    // The probe: "$self", "$teacher" and "$now" filled in, the scene's answer over the road's.
    const QJsonObject probe = student.event("probe_event").at(0).toObject();
    EXPECT_EQ(probe.value(QStringLiteral("who")).toString(), QStringLiteral("90001"));
    const double now = probe.value(QStringLiteral("at")).toDouble();
    EXPECT_GT(now, 1.6e12);
    // "$now" alone stays a number, while inside a longer string it becomes text, and both come
    // from the same moment: an "at" of 1700000000000 goes with "r-90001-1700000000000". The cast
    // to qint64 keeps arg() from writing the double in exponent form.
    EXPECT_EQ(probe.value(QStringLiteral("room")).toString(), QStringLiteral("r-90001-%1").arg(qint64(now)));
    EXPECT_EQ(data(student.ask("current_activity")),
              (QJsonObject{{QStringLiteral("probe"), QStringLiteral("90001")}, {QStringLiteral("teacher"), QStringLiteral("70001")}}));
    // Waiting for the client's request: nothing goes on before it comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(student.count("probe_done"), 0u);
    student.send("probe_request");
    // probe_done stands behind the relay and late steps in the scene, so once it is here both
    // requests have their scripted answers. Asked earlier, they could still go to the road.
    EXPECT_EQ(student.event("probe_done"), QJsonArray{QJsonObject()});
    // The relay and the late answer of the scene.
    EXPECT_TRUE(student.ask("relayed_request").value(QStringLiteral("success")).toBool());
    EXPECT_EQ(student.event("relayed_event").at(0).toObject().value(QStringLiteral("by")).toString(), QStringLiteral("90001"));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_TRUE(data(student.ask("late_request")).value(QStringLiteral("late")).toBool());
    // The step delays its answer by 400 ms; 50 ms less are accepted for the timers' tolerance.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count(), 350);
    // The scene's last step waits for this request. It keeps the scene open, and with it the
    // scene's answers, until the checks above are through.
    student.send("finish_probe");

    // The next scene's waitFor times out: the scene ends there, and after the last scene the room
    // closes. The teachers' scene is not played to a student.
    EXPECT_EQ(student.event("close_room", 15000), QJsonArray{QJsonObject()});
    EXPECT_EQ(student.count("after_timeout"), 0u);
    EXPECT_EQ(student.count("teacher_scene"), 0u);
    // Once the scene is over its answers are gone: the road answers again.
    EXPECT_EQ(data(student.ask("current_activity")), QJsonObject());
    // The server's reports do not come over the client's socket, so having seen close_room does
    // not mean that they have all been read.
    ASSERT_TRUE(m_server.waitForCount(QStringLiteral("scene-end"), 2, waitMs));
    const QList<QJsonObject> ends = reports(QStringLiteral("scene-end"));
    ASSERT_EQ(ends.size(), 2);
    EXPECT_EQ(ends.at(0).value(QStringLiteral("scene")).toString(), QStringLiteral("probe"));
    EXPECT_EQ(ends.at(0).value(QStringLiteral("result")).toString(), QStringLiteral("done"));
    EXPECT_EQ(ends.at(1).value(QStringLiteral("scene")).toString(), QStringLiteral("timeout"));
    EXPECT_EQ(ends.at(1).value(QStringLiteral("result")).toString(), QStringLiteral("timeout"));
    // Steps count from 1: the wait that ran out is the first of its scene.
    EXPECT_EQ(ends.at(1).value(QStringLiteral("step")).toInt(), 1);
    // Seven steps of the probe and the one waitFor of the time-out scene make 8. Neither the emit
    // after the time-out nor the teachers' scene adds a report.
    EXPECT_EQ(reports(QStringLiteral("scene-step")).size(), 8);
    EXPECT_EQ(data(student.ask("init_connect")).value(QStringLiteral("progress")).toString(), QStringLiteral("CLOSE_LESSON"));
}

// A wait that times out with its own steps: they close what the scene opened (and may wait in
// turn); the steps after the wait are not played, and the scene ends as timed out.
const QByteArray kOtherwiseScene = R"({"scene": "otherwise", "for": ["STUDENT"], "steps": [
  {"answer": "current_activity", "args": [{"success": true, "data": {"opened": "$self"}}]},
  {"emit": "opened", "args": [{}]},
  {"waitFor": "never_sent", "timeoutMs": 300, "otherwise": [
    {"answer": "current_activity", "args": [{"success": true, "data": {"closed": "$self"}}]},
    {"emit": "closed", "args": [{"room": "r-$self"}]},
    {"waitFor": "closed_seen", "timeoutMs": 5000},
    {"emit": "close_done", "args": [{}]}]},
  {"emit": "after_timeout", "args": [{}]}
]})";

TEST_F(ScriptedTeacher, AWaitThatTimesOutPlaysItsOwnStepsThenTheSceneEnds)
{
    start({{QStringLiteral("10-otherwise.json"), kOtherwiseScene}});
    Participant student(m_server.url(), "2001", "STUDENT", "local-token");
    ASSERT_TRUE(student.opened());
    student.listen({"opened", "closed", "close_done", "after_timeout", "close_room"});
    student.ask("init_connect");
    EXPECT_EQ(student.event("opened"), QJsonArray{QJsonObject()});
    // Asked within the 300 ms of the scene's wait; after that the time-out's own answer takes the
    // place of this one.
    EXPECT_EQ(data(student.ask("current_activity")), (QJsonObject{{QStringLiteral("opened"), QStringLiteral("90001")}}));
    // The time-out's steps: their answer over the scene's, filled in, and their own wait.
    EXPECT_EQ(student.event("closed").at(0).toObject().value(QStringLiteral("room")).toString(), QStringLiteral("r-90001"));
    // The new answer is set one step before "closed" is emitted, so having seen that event is
    // enough to know that it is in force.
    EXPECT_EQ(data(student.ask("current_activity")), (QJsonObject{{QStringLiteral("closed"), QStringLiteral("90001")}}));
    // Half a second is well inside the 5000 ms of the nested wait, so close_done can be missing
    // only because that wait holds it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(student.count("close_done"), 0u);
    student.send("closed_seen");
    EXPECT_EQ(student.event("close_done"), QJsonArray{QJsonObject()});
    EXPECT_EQ(student.event("close_room", 15000), QJsonArray{QJsonObject()});
    EXPECT_EQ(student.count("after_timeout"), 0u);
    ASSERT_TRUE(m_server.waitForCount(QStringLiteral("scene-end"), 1, waitMs));
    const QList<QJsonObject> timeouts = reports(QStringLiteral("scene-timeout"));
    ASSERT_EQ(timeouts.size(), 1);
    // The number is that of the wait in the scene itself: answer is 1, emit is 2, waitFor is 3.
    // The steps under "otherwise" do not change it.
    EXPECT_EQ(timeouts.at(0).value(QStringLiteral("step")).toInt(), 3);
    const QList<QJsonObject> ends = reports(QStringLiteral("scene-end"));
    ASSERT_EQ(ends.size(), 1);
    // The result stays "timeout" although the steps under "otherwise" were played to their end.
    EXPECT_EQ(ends.at(0).value(QStringLiteral("result")).toString(), QStringLiteral("timeout"));
}

TEST_F(ScriptedTeacher, ThePickChoosesScenesAndPlayPlaysOne)
{
    start({{QStringLiteral("10-probe.json"), kProbeScene}, {QStringLiteral("20-timeout.json"), kTimeoutScene}},
          {QStringLiteral("--scenes=timeout")});
    Participant student(m_server.url(), "2001", "STUDENT", "local-token");
    ASSERT_TRUE(student.opened());
    student.listen({"probe_event", "close_room", "after_timeout"});
    student.ask("init_connect");
    // The picked scene has no event that a client sees, so the closing of the room is the sign
    // that it is over and that the count below can be trusted to be final.
    EXPECT_EQ(student.event("close_room", 15000), QJsonArray{QJsonObject()});
    EXPECT_EQ(student.count("probe_event"), 0u);
    // "play NAME" plays a scene to the clients it is for, picked or not.
    m_server.command(QStringLiteral("play probe"));
    // The room has already closed by now, but the client is still connected, and that is enough
    // for the command to play the scene to it.
    EXPECT_NE(student.event("probe_event"), QJsonArray{QStringLiteral("none")});
    EXPECT_TRUE(m_server.waitForMember(QStringLiteral("scene"), QStringLiteral("scene"), QStringLiteral("probe"), waitMs));
}

// The pace scales a scene's numeric waits only, and shortens none below 2 s: a waitFor's time-out
// and a wait named after a request's seconds keep their time.
const QByteArray kPacedScene = R"({"scene": "paced", "for": ["STUDENT"], "steps": [
  {"emit": "before_wait", "args": [{}]},
  {"wait": 6000},
  {"emit": "after_wait", "args": [{}]},
  {"wait": 1000},
  {"emit": "after_short_wait", "args": [{}]},
  {"waitFor": "never_sent", "timeoutMs": 1200, "otherwise": [
    {"emit": "timed_out", "args": [{}]},
    {"waitFor": "timed_request", "timeoutMs": 10000},
    {"wait": "seconds"},
    {"emit": "after_seconds", "args": [{}]}]}
]})";

struct PaceRow {
    const char* pace; // YQ_LOCAL_PACE, or null for none
    // Bounds for the 6000 ms wait as the client measures it, between the events before and after
    // it. The lower one is the expected time less 50 ms.
    qint64 minWaitMs;
    qint64 maxWaitMs;
    // Lower bound for the 1000 ms wait, which is already under the 2 s floor: a pace below 1
    // leaves it at 1000 ms, a pace of 1.5 makes it 1500 ms.
    qint64 minShortMs;
};

class PacedWaits : public ScriptedTeacher, public ::testing::WithParamInterface<PaceRow>
{
};

TEST_P(PacedWaits, ScaleTheNumericWaitsOnly)
{
    const PaceRow row = GetParam();
    // The server is a child process and takes the environment as it is when it starts, so the
    // variable has to be set before start().
    if (row.pace)
        qputenv("YQ_LOCAL_PACE", row.pace);
    start({{QStringLiteral("10-paced.json"), kPacedScene}});
    // Removed before the early return below, so that it is gone after a failed start too and does
    // not reach the servers of later tests.
    qunsetenv("YQ_LOCAL_PACE");
    if (HasFatalFailure())
        return;
    Participant student(m_server.url(), "2001", "STUDENT", "local-token");
    ASSERT_TRUE(student.opened());
    student.listen({"before_wait", "after_wait", "after_short_wait", "timed_out", "after_seconds"});
    student.ask("init_connect");
    using clock = std::chrono::steady_clock;
    const auto since = [](clock::time_point from) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - from).count();
    };
    // ASSERT and not EXPECT, as each measurement starts at the event before it; with one missing
    // the later times would mean nothing.
    ASSERT_EQ(student.event("before_wait"), QJsonArray{QJsonObject()});
    const auto before = clock::now();
    ASSERT_EQ(student.event("after_wait"), QJsonArray{QJsonObject()});
    const qint64 waited = since(before);
    EXPECT_GE(waited, row.minWaitMs);
    EXPECT_LT(waited, row.maxWaitMs);
    const auto shortWait = clock::now();
    ASSERT_EQ(student.event("after_short_wait"), QJsonArray{QJsonObject()});
    EXPECT_GE(since(shortWait), row.minShortMs);
    const auto afterWait = clock::now();
    ASSERT_EQ(student.event("timed_out"), QJsonArray{QJsonObject()});
    // The time-out is 1200 ms in each row, whatever the pace, less some tolerance. The bound is
    // therefore not part of PaceRow.
    EXPECT_GE(since(afterWait), 1100);
    // The request carries its seconds: the wait named after them keeps them whole.
    sio::message::ptr seconds = sio::object_message::create();
    // The step {"wait": "seconds"} takes its length from this member of the request that ended the
    // waitFor before it: 1 gives 1000 ms, checked below as at least 950.
    seconds->get_map()["seconds"] = sio::int_message::create(1);
    const auto asked = clock::now();
    student.ask("timed_request", seconds);
    ASSERT_EQ(student.event("after_seconds"), QJsonArray{QJsonObject()});
    EXPECT_GE(since(asked), 950);
}

// How the bounds follow from the 6000 ms wait: no pace gives 6000; 0.5 gives 3000; 0.25 would give
// 1500 and is held at 2000; 1.5 gives 9000. The upper bound of one shorter pace stays under the
// expected time of the next longer one, so a wait scaled wrongly lands outside its row.
INSTANTIATE_TEST_SUITE_P(Pace, PacedWaits,
                         ::testing::Values(PaceRow{nullptr, 5950, 8000, 950}, PaceRow{"0.5", 2950, 4500, 950},
                                           PaceRow{"0.25", 1950, 2900, 950}, PaceRow{"1.5", 8950, 11000, 1450}));

// A pace that is no positive number is refused: the room server does not start with it.
TEST_F(ScriptedTeacher, APaceThatIsNoPositiveNumberIsRefused)
{
    REQUIRE_HARNESS();
    makeTeacher({});
    // "0" and "-1" are numbers but not positive. "0x2" and "Infinity" are there because
    // JavaScript's Number() accepts both, so a check by conversion alone would let them pass.
    for (const char* pace : {"fast", "0", "-1", "0x2", "Infinity"}) {
        SCOPED_TRACE(pace);
        // Run as a plain process and not through start(), since here the server is expected to
        // exit instead of listening.
        QProcess server;
        server.setWorkingDirectory(sio_peers::harnessDir());
        server.start(QStringLiteral("node"), {roomServer(), QStringLiteral("--certs=") + sio_peers::certificateDir(),
                                              QStringLiteral("--teacher=") + m_dir.path(), QStringLiteral("--pace=") + QLatin1String(pace)});
        // A server that took the pace would go on running; the wait then ends after 30 s and the
        // test fails here.
        ASSERT_TRUE(server.waitForFinished(30000));
        EXPECT_EQ(server.exitCode(), 1);
        const QString said = QString::fromUtf8(server.readAllStandardOutput() + server.readAllStandardError());
        EXPECT_TRUE(said.contains(QStringLiteral("is not a positive number"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("\"listening\"")));
    }
}

TEST_F(ScriptedTeacher, AScenePlaysOnlyInTheLessonsItNamesAndLessonAnswersFillTheMedia)
{
    // The address is only compared as text in the answers below; the test fetches nothing from it.
    qputenv("YQ_LOCAL_MEDIA_URL", "http://127.0.0.1:9/local/media");
    // The first scene names its lesson as a number, though the client gives its lesson as text
    // when it connects. The second has no "lessons" and plays in both, which shows that a missing
    // "two_only" is due to the lesson and not to scenes failing to play.
    start({{QStringLiteral("10-lesson-two.json"),
            R"({"scene": "lesson-two", "for": ["STUDENT"], "lessons": [2002], "steps": [{"emit": "two_only", "args": [{}]}]})"},
           {QStringLiteral("20-everywhere.json"),
            R"({"scene": "everywhere", "for": ["STUDENT"], "steps": [{"emit": "everywhere", "args": [{}]}]})"}});
    qunsetenv("YQ_LOCAL_MEDIA_URL");
    const struct {
        const char* lesson;
        size_t lessonTwoScene;
    } rows[] = {{"2001", 0}, {"2002", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lesson);
        Participant student(m_server.url(), row.lesson, "STUDENT", "local-token");
        ASSERT_TRUE(student.opened());
        student.listen({"two_only", "everywhere", "close_room"});
        student.ask("init_connect");
        // Once the room has closed the scenes are over, so the two counts below are final.
        EXPECT_EQ(student.event("close_room", 15000), QJsonArray{QJsonObject()});
        EXPECT_EQ(student.count("everywhere"), 1u);
        EXPECT_EQ(student.count("two_only"), row.lessonTwoScene);
    }
    // Lesson two is an AI lesson: its own answers name the run's clips.
    Participant student(m_server.url(), "2002", "STUDENT", "local-token");
    ASSERT_TRUE(student.opened());
    const QJsonObject meta = data(student.ask("imitation_live_meta"));
    EXPECT_EQ(meta.value(QStringLiteral("recordDegree")).toString(), QStringLiteral("INTACT_RECORD"));
    EXPECT_EQ(meta.value(QStringLiteral("liveVideoUrl")).toString(), QStringLiteral("http://127.0.0.1:9/local/media/ai-lesson.mp4"));
    const QJsonArray media = data(student.ask("imitation_live_media_progress")).value(QStringLiteral("liveMediaInfos")).toArray();
    ASSERT_EQ(media.size(), 2);
    EXPECT_EQ(media.at(0).toObject().value(QStringLiteral("role")).toString(), QStringLiteral("TEACHER"));
    EXPECT_EQ(media.at(1).toObject().value(QStringLiteral("liveVideoUrl")).toString(),
              QStringLiteral("http://127.0.0.1:9/local/media/ai-student.mp4"));
}

TEST_F(ScriptedTeacher, AScriptOfTheRoomServerStillAnswersFirst)
{
    start({}, {QStringLiteral("--scenes=none")});
    Participant student(m_server.url(), "2001", "STUDENT", "local-token");
    ASSERT_TRUE(student.opened());
    m_server.command(QStringLiteral(R"(answer init_connect [{"success":false,"desc":"scripted"}])"));
    // The command and the client's request take different ways to the server. Without this wait
    // the request could arrive first and get the road's answer.
    ASSERT_TRUE(m_server.waitFor(QStringLiteral("scripted"), waitMs));
    EXPECT_EQ(student.ask("init_connect").value(QStringLiteral("desc")).toString(), QStringLiteral("scripted"));
}

// ---- scene files -----------------------------------------------------------------------------

TEST(SceneFiles, EveryFileOfTheLocalRunLoads)
{
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    // Without a file as argument the checker goes through the scenes of the local run; the refusal
    // test below passes it one file.
    check.start(QStringLiteral("node"), {teacherSource() + QStringLiteral("/check-scenes.js")});
    ASSERT_TRUE(check.waitForFinished(30000));
    const QString output = QString::fromUtf8(check.readAll());
    EXPECT_EQ(check.exitCode(), 0) << output.toStdString();
    // The names are read from the folder itself, so a new scene file is covered without a change
    // here. An empty list is refused below, as the loop would then check nothing and pass.
    const QStringList files = QDir(teacherSource() + QStringLiteral("/scenes")).entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files)
        EXPECT_TRUE(output.contains(QStringLiteral("ok ") + file + QLatin1Char(' '))) << output.toStdString();
}

struct BadScene {
    const char* file;
    const char* text;
    // Looked for as a part of the output, first in the checker's and then in the room server's, so
    // both have to report a bad scene in the same words.
    const char* error;
};

class BadScenes : public ScriptedTeacher, public ::testing::WithParamInterface<BadScene>
{
};

TEST_P(BadScenes, AreRefusedNamingFileAndStep)
{
    const BadScene row = GetParam();
    REQUIRE_HARNESS();
    // The bad scene is the only one in the folder, so the refusal can come from no other file.
    makeTeacher({{QString::fromLatin1(row.file), QByteArray(row.text)}});
    // The checker says why.
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    // The script is the one in the source folder, while the scene it is given lies in the test's
    // folder.
    check.start(QStringLiteral("node"), {teacherSource() + QStringLiteral("/check-scenes.js"),
                                          m_dir.filePath(QStringLiteral("scenes/")) + QLatin1String(row.file)});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(check.readAll()).contains(QLatin1String(row.error)));
    // The room server does not start with it.
    QProcess server;
    server.setWorkingDirectory(sio_peers::harnessDir());
    server.start(QStringLiteral("node"), {roomServer(), QStringLiteral("--certs=") + sio_peers::certificateDir(),
                                          QStringLiteral("--teacher=") + m_dir.path()});
    ASSERT_TRUE(server.waitForFinished(30000));
    EXPECT_EQ(server.exitCode(), 1);
    // Both channels are joined, so it does not matter on which one the server reports the error.
    const QString said = QString::fromUtf8(server.readAllStandardOutput() + server.readAllStandardError());
    EXPECT_TRUE(said.contains(QLatin1String(row.error))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("\"listening\"")));
}

INSTANTIATE_TEST_SUITE_P(
    Refused, BadScenes,
    ::testing::Values(BadScene{"10-bad.json", "{\"scene\":\"bad\",\"for\":[\"STUDENT\"],\"steps\":[{\"wait\":1},{\"emit\":3}]}",
                               "10-bad.json: step 2: \"emit\" names an event"},
                      BadScene{"11-bad.json", "{\"scene\":\"bad\",\"for\":[\"PARENT\"],\"steps\":[]}", "11-bad.json: \"for\" lists roles"},
                      BadScene{"12-bad.json", "{\"scene\":", "12-bad.json: not JSON"},
                      BadScene{"13-bad.json", "{\"scene\":\"bad\",\"for\":[\"TUTOR\"],\"steps\":[{\"wait\":5,\"emit\":\"x\"}]}",
                               "13-bad.json: step 1: a step has exactly one of"},
                      BadScene{"14-bad.json", "{\"scene\":\"bad\",\"for\":[\"TUTOR\"],\"steps\":[{\"answer\":\"x\"}]}",
                               "14-bad.json: step 1: \"answer\" needs \"args\""},
                      BadScene{"15-bad.json", "{\"scene\":\"bad\",\"for\":[\"TUTOR\"],\"lessons\":[\"2002\"],\"steps\":[]}",
                               "15-bad.json: \"lessons\" lists lesson ids"},
                      BadScene{"16-bad.json", "{\"scene\":\"bad\",\"for\":[\"TUTOR\"],\"steps\":[{\"waitFor\":\"x\",\"otherwise\":[]}]}",
                               "16-bad.json: step 1: \"otherwise\" lists the steps played on a time-out"},
                      BadScene{"17-bad.json",
                               "{\"scene\":\"bad\",\"for\":[\"TUTOR\"],\"steps\":[{\"waitFor\":\"x\",\"otherwise\":[{\"wait\":1},{\"emit\":3}]}]}",
                               "17-bad.json: step 1: \"otherwise\" step 2: \"emit\" names an event"},
                      BadScene{"18-bad.json", "{\"scene\":\"bad\",\"for\":[\"TUTOR\"],\"steps\":[{\"emit\":\"x\",\"otherwise\":[{\"wait\":1}]}]}",
                               "18-bad.json: step 1: \"emit\" takes no \"otherwise\""},
                      BadScene{"badname.json", "{\"scene\":\"bad\",\"for\":[\"TUTOR\"],\"steps\":[]}",
                               "badname.json: a scene file is named NN-name.json"}));
