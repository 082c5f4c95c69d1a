// The server events passed on to web pages, by the room socket itself and by the feature
// channels: each relay writes the whole value it got as JSON (scalars, empty keys, deep nesting,
// 64-bit integers, line separators escaped), driven the way the network thread calls the
// handlers. Every bound event that relays is in the table, so a new relay is checked too.
#include "CClassroomExamSocket.h"
#include "CCompetitiveAnswerSocket.h"
#include "CDrillRoomSocket.h"
#include "CRandomSelectionSocket.h"
#include "CRedPacketsSocket.h"
#include "CAnswerQuestionSocket.h"
#include "CSelfStudyRoomSocket.h"
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CTeamClassSocket.h"
#include "CVideoPKSocket.h"
#include "sio_json.h"

#include <QtTest>

#include <functional>

namespace {

using Drive = std::function<void(const std::string& name, const sio::message::ptr& data)>;

// Handlers belong to different channel classes, so their member pointers have different types and
// can't share one list. The closure in drive hides the class, and a test needs just the event name
// and an argument to call any of them.
struct BoundEvent {
    QString name;
    Drive drive;
};

CSocketControlImpl* impl()
{
    return CSocketControl::instance()->implementation();
}

// Channel is deduced from the pointer passed in, and its static eventBindings() supplies a name, a
// handler and a listHandler for each event. A binding has to fill at least one of the two
// pointers: listHandler is called without a check once handler is null.
template <typename Channel>
void addChannel(QList<BoundEvent>& events, Channel* channel)
{
    for (const auto& binding : Channel::eventBindings()) {
        const auto handler = binding.handler;
        const auto listHandler = binding.listHandler;
        // The closure copies the channel pointer and both member pointers, because it outlives the
        // loop's binding. The channel object itself is not copied, so it has to live as long as
        // the static list that boundEvents() keeps.
        events.append({QString::fromLatin1(binding.name), [channel, handler, listHandler](const std::string& name, const sio::message::ptr& data) {
                           sio::message::list ack;
                           if (handler) {
                               (channel->*handler)(name, data, false, ack);
                           } else {
                               sio::message::list args;
                               // A missing argument reaches a list handler as an empty list, not
                               // as a list holding one null entry. A single-argument handler gets
                               // the null pointer itself. The "no argument" rows depend on this
                               // difference.
                               if (data)
                                   args.push(data);
                               (channel->*listHandler)(name, args, false, ack);
                           }
                       }});
    }
}

// Every event the room binds, its own first, then the channels' in their binding order.
const QList<BoundEvent>& boundEvents()
{
    // Built once, on the first call, and constant from then on, which lets boundEvent() hand out
    // pointers into it. The first call needs the room's implementation and its channels to exist
    // already.
    static const QList<BoundEvent> events = [] {
        QList<BoundEvent> all;
        for (const auto& binding : CSocketControlImpl::eventBindings()) {
            const auto handler = binding.handler;
            const auto listHandler = binding.listHandler;
            // Unlike the channel closures, these capture no object: impl() is looked up each time
            // the event is driven.
            all.append({QString::fromLatin1(binding.name), [handler, listHandler](const std::string& name, const sio::message::ptr& data) {
                            sio::message::list ack;
                            if (handler) {
                                (impl()->*handler)(name, data, false, ack);
                            } else {
                                sio::message::list args;
                                if (data)
                                    args.push(data);
                                (impl()->*listHandler)(name, args, false, ack);
                            }
                        }});
        }
        CSocketControlImpl* room = impl();
        addChannel(all, room->redPacketsSocket());
        addChannel(all, room->randomSelectionSocket());
        addChannel(all, room->competitiveAnswerSocket());
        addChannel(all, room->answerQuestionSocket());
        addChannel(all, room->classroomExamSocket());
        addChannel(all, room->drillRoomSocket());
        addChannel(all, room->selfStudyRoomSocket());
        addChannel(all, room->videoPKSocket());
        addChannel(all, room->teamClassSocket());
        return all;
    }();
    return events;
}

const BoundEvent* boundEvent(const QString& name)
{
    // A linear scan that returns the first match, so if two bindings shared a name only the
    // earlier one, the room's before a channel's, would be driven. An unbound name gives null,
    // which wholeValues() reports as "not bound".
    for (const BoundEvent& event : boundEvents()) {
        if (event.name == name)
            return &event;
    }
    return nullptr;
}

// The page signals, as "<signal> <event> <json>", in arrival order. Results with a payload are
// not taken, so the facade frees them.
class PageRecorder : public QObject
{
public:
    PageRecorder()
    {
        // The recorder is the context object of each connection, so destroying it disconnects them
        // all and one test's recorder can't collect another's signals. The default connection type
        // delivers at once on the same thread and queues across threads.
        CSocketControl* facade = CSocketControl::instance();
        connect(facade, &CSocketControl::sigWhiteboardDataEvent, this, [this](QString e, QString j) { add("wb", e, j); });
        connect(facade, &CSocketControl::sigChatMessageEvent, this, [this](QString e, QString j) { add("chat", e, j); });
        connect(facade, &CSocketControl::sigLittleBlackBoardEvent, this, [this](QString e, QString j) { add("lbb", e, j); });
        connect(facade, &CSocketControl::sigUserConnectStatusEvent, this, [this](QString e, QString j) { add("conn", e, j); });
        connect(facade, &CSocketControl::sigSendYqlMessage, this, [this](QString e, QString j) { add("yql", e, j); });
    }
    QStringList take()
    {
        // Queued deliveries must run before the list is read, or a relay that hops threads would
        // look silent. The exchange then leaves the list empty, so a second take() returns just
        // what arrived after the first.
        QCoreApplication::processEvents();
        return std::exchange(m_entries, {});
    }

private:
    void add(const char* kind, const QString& event, const QString& json)
    {
        // The three-argument arg() fills the places in one pass. Chained calls would also replace
        // a "%2" that happened to stand inside the event name or the JSON.
        m_entries << QStringLiteral("%1 %2 %3").arg(QLatin1String(kind), event, json);
    }
    QStringList m_entries;
};

// The relays: event name, the page signals it raises (in order), and whether it passes on
// objects only (those events describe one record; anything else is not theirs to relay).
struct Relay {
    const char* event;
    // The short names PageRecorder gives its signals. For user_connect the pair "wb", "conn" means
    // two entries with the same JSON, whiteboard first. No row lists "yql", so anything a listed
    // event sends by that signal shows up as an extra entry and fails.
    QStringList signalKinds;
    bool objectsOnly;
};

const QList<Relay>& relays()
{
    static const QList<Relay> table = {
        // The room's own.
        {"whiteboard_data", {"wb"}, false},
        {"chat_message", {"chat"}, false},
        {"remove_chat_message", {"chat"}, false},
        {"stu_pic_chat_switch", {"chat"}, false},
        {"on_chat", {"chat"}, false},
        {"off_chat", {"chat"}, false},
        {"auto_forbid_chat", {"chat"}, false},
        {"auto_cancel_forbid_chat", {"chat"}, false},
        {"update_reputation", {"chat"}, false},
        {"teacher_sync_yql", {"wb"}, false},
        {"flexible_blackboard_data", {"lbb"}, true},
        {"user_connect", {"wb", "conn"}, true},
        {"user_disconnect", {"wb", "conn"}, true},
        // The classroom exam's.
        {"doorexam_start", {"wb"}, false},
        {"studyexam_std_start", {"wb"}, false},
        {"doorexam_ready", {"wb"}, false},
        {"studyexam_std_ready", {"wb"}, false},
        {"doorexam_stat_completed", {"wb"}, false},
        {"doorexam_completed", {"wb"}, false},
        {"doorexam_rank_show", {"wb"}, false},
        {"doorexam_rank_close", {"wb"}, false},
        {"doorexam_commit_count", {"wb"}, false},
        {"doorexam_end", {"wb"}, false},
        {"doorexam_reopenview", {"wb"}, false},
        {"doorexam_question_detail", {"wb"}, false},
        {"doorexam_update_student_answer_review", {"wb"}, false},
        {"doorexam_entered_stu_count", {"wb"}, false},
        {"yql_fbquestion_teacher_correction", {"wb"}, false},
        // The self-study room's.
        {"studyroom_status_change", {"wb"}, false},
        {"studyroom_start", {"wb"}, false},
        {"studyroom_close", {"wb"}, false},
        {"studyroom_end", {"wb"}, false},
        {"studyroom_reopen", {"wb"}, false},
        {"studyexam_std_rank_show", {"wb"}, false},
        {"studyexam_std_rank_close", {"wb"}, false},
        {"studyexam_std_question_detail", {"wb"}, false},
        {"studyexam_std_update_student_answer_review", {"wb"}, false},
    };
    return table;
}

} // namespace

class SocketRelaysTest : public QObject
{
    Q_OBJECT
private slots:
    void everyRelayIsInTheTable();
    void wholeValues_data();
    void wholeValues();
};

void SocketRelaysTest::everyRelayIsInTheTable()
{
    // Whatever passes an object on to a page as it is must be a row of the table.
    const sio::message::ptr probe = sio::read_json(R"({"probe":"p"})");
    // The probe is an object, so the relays that pass on objects only answer it as well. A scalar
    // probe would miss them.
    QStringList relaying;
    for (const BoundEvent& event : boundEvents()) {
        PageRecorder recorder;
        event.drive(event.name.toStdString(), probe);
        for (const QString& entry : recorder.take()) {
            // Matching the end of the entry demands the probe unchanged. A handler that wraps it,
            // as in {"x":{"probe":"p"}}, ends with one brace more and doesn't count as a relay.
            if (entry.endsWith(QLatin1String(R"({"probe":"p"})")))
                relaying << event.name;
        }
    }
    // An event with two signals, such as user_disconnect, was added once per signal.
    relaying.removeDuplicates();
    QStringList listed;
    for (const Relay& relay : relays())
        listed << QString::fromLatin1(relay.event);
    QStringList unlisted;
    for (const QString& name : relaying) {
        if (!listed.contains(name))
            unlisted << name;
    }
    QStringList notRelaying;
    for (const QString& name : listed) {
        if (!relaying.contains(name))
            notRelaying << name;
    }
    // Comparing joined names with an empty string makes a failure print the very events that are
    // missing from the table, or that are listed but pass nothing on.
    QCOMPARE(unlisted.join(","), QString());
    QCOMPARE(notRelaying.join(","), QString());
}

// Crosses each relay with each value, giving 15 rows per relay, plus a "no argument" row for
// relays that are not limited to objects.
void SocketRelaysTest::wholeValues_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QByteArray>("value"); // JSON; "<none>": the event carries no argument
    QTest::addColumn<QString>("relayed"); // "<dropped>": nothing reaches the page

    struct Value {
        const char* tag;
        const char* json;
        const char* relayed;
        bool object;
    };
    // Written as the room socket writes JSON: object keys in ascending order.
    const QList<Value> values = {
        {"integer", "5", "5", false},
        {"negative 64-bit integer", "-9223372036854775808", "-9223372036854775808", false},
        {"integer above 2^53", "9007199254740993", "9007199254740993", false},
        {"double", "0.1", "0.1", false},
        {"text", R"("a\"b\\c")", R"("a\"b\\c")", false},
        {"line separators", "\"a\u2028b\u2029c\"", R"("a\u2028b\u2029c")", false},
        {"true", "true", "true", false},
        {"null", "null", "null", false},
        {"array", R"([1,"s",{"k":[]}])", R"([1,"s",{"k":[]}])", false},
        {"empty keys", R"({"":1,"a":2})", R"({"":1,"a":2})", true},
        {"empty key nested", R"({"a":{"":{"":null}}})", R"({"a":{"":{"":null}}})", true},
        {"nesting", R"({"a":[{"b":{"c":[1,[2,{"d":[]}]]}}],"e":{}})", R"({"a":[{"b":{"c":[1,[2,{"d":[]}]]}}],"e":{}})", true},
        {"big integers in an object", R"({"n":9007199254740993,"m":-9007199254740993,"x":1e300})",
         R"({"m":-9007199254740993,"n":9007199254740993,"x":1e+300})", true},
        {"line separators in keys and values", "{\"k\u2028\":\"v\u2029\",\"t\":\"\\n\\t\"}",
         R"({"k\u2028":"v\u2029","t":"\n\t"})", true},
        {"empty object", "{}", "{}", true},
    };
    for (const Relay& relay : relays()) {
        for (const Value& value : values) {
            // Both conditions are needed: for flexible_blackboard_data the array row expects
            // nothing, while "{}" still has to arrive.
            const bool dropped = relay.objectsOnly && !value.object;
            QTest::newRow(QByteArray(relay.event) + ": " + value.tag)
                << QString::fromLatin1(relay.event) << relay.signalKinds << QByteArray(value.json)
                << (dropped ? QStringLiteral("<dropped>") : QString::fromUtf8(value.relayed));
        }
        // With no argument the signal is still raised, with empty JSON text. The expected entry
        // then ends in the blank after the event name, as in "chat on_chat ".
        if (!relay.objectsOnly)
            QTest::newRow(QByteArray(relay.event) + ": no argument") << QString::fromLatin1(relay.event) << relay.signalKinds
                                                                     << QByteArray("<none>") << QString();
    }
}

void SocketRelaysTest::wholeValues()
{
    QFETCH(QString, event);
    QFETCH(QStringList, kinds);
    QFETCH(QByteArray, value);
    QFETCH(QString, relayed);

    const BoundEvent* bound = boundEvent(event);
    QVERIFY2(bound, "not bound");
    sio::message::ptr message;
    if (value != "<none>") {
        message = sio::read_json(value.constData(), static_cast<size_t>(value.size()));
        QVERIFY2(message, "bad JSON in a row");
    }
    PageRecorder recorder;
    bound->drive(event.toStdString(), message);
    QStringList expected;
    if (relayed != QLatin1String("<dropped>")) {
        for (const QString& kind : kinds)
            expected << QStringLiteral("%1 %2 %3").arg(kind, event, relayed);
    }
    // The whole list is compared, so a missing signal, an extra one or a wrong order each fail.
    // For "<dropped>" the expected list is empty.
    QCOMPARE(recorder.take(), expected);
}

QTEST_GUILESS_MAIN(SocketRelaysTest)
#include "socket_relays_test.moc"
