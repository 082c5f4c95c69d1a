// The batch format on the wire, the queue's settling after sends, its bound, and bad texts.
#include "TrackEvent.h"
#include "TrackerQueue.h"
#include "YqStore.h"
#include "logcapture/YqLogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCodec>
#include <QtTest>

using Params = QMap<QString, QString>;
using TrackerWire::drainStore;

namespace {

// Gives every field that is set a fixed value, so a test can name the exact text it expects. The
// parameter map, the parameter text and the extension pair stay empty, and the tests fill them as
// needed. The counter also serves as the row id.
TrackEvent fullEvent(int counter)
{
    TrackEvent e;
    e.aid = "11783";
    e.appv = "3.2.1";
    e.counter = counter;
    e.csrc = "pc";
    e.ctid = "c0ffee";
    e.did = "DEVICE";
    e.sid = "run";
    e.eid = "lgi";
    e.eventCode = "lgi";
    e.cltVersion = "3.2.1";
    e.eventLargeType = "0090";
    e.yavBizType = "0001";
    e.isYavEvent = "0000";
    e.pushSourceType = "pc";
    e.epRole = "student";
    e.deviceMac = "00:11:22:33:44:55";
    e.userId = "42";
    e.lessonId = "1001";
    e.classId = "77";
    e.parentEventId = "parent";
    e.channelCode = "19608";
    e.yavSource = "1040";
    e.deviceInformation = "Model";
    e.clientSystemVersion = "Debian GNU/Linux 12";
    e.pTime = 1700000000123;
    e.role = "student";
    e.sytime = 1700000000123;
    e.time = 1700000000123;
    e.tt = 2;
    e.tv = "1.0.1";
    e.uid = "42";
    return e;
}

// One event taken apart level by level: the outer object, the JSON text in its "ep" member, that
// text parsed, and the "event_param" text inside it. The "ep" text is kept next to its parsed form
// because parsing loses spacing and key order, which some tests compare.
struct WireEvent {
    QJsonObject outer;
    QByteArray epText;
    QJsonObject inner;
    QString eventParam;
};

// Returns an empty list with a warning when the body is not a JSON array, so a caller should check
// the size before it indexes. An "ep" that does not parse gives an empty inner object instead of
// an error.
QList<WireEvent> parseBatch(const QByteArray& body)
{
    QList<WireEvent> events;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        qWarning() << "batch is not a JSON array:" << error.errorString();
        return events;
    }
    for (const QJsonValue& value : document.array()) {
        WireEvent event;
        event.outer = value.toObject();
        event.epText = event.outer.value("ep").toString().toUtf8();
        event.inner = QJsonDocument::fromJson(event.epText).object();
        event.eventParam = event.inner.value("event_param").toString();
        events.append(event);
    }
    return events;
}

// Goes through the writer alone and leaves the queue untouched.
QByteArray batchOf(const QList<TrackEvent>& events)
{
    std::list<YqStore::EventRow> rows;
    for (const TrackEvent& e : events)
        rows.push_back({e.counter, e});
    return YqStore::instance()->getSerialDataByList(rows);
}

// Both counts are needed: invalidChars reports bad sequences inside the text, remainingChars a
// sequence cut off at the end.
bool isValidUtf8(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// QJsonObject keeps its keys sorted, so this text is the reference for both order and spacing.
QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// The tests work on two sides of YqStore that need no server: turning rows into the batch text,
// and the queue with its order, limit and retry counts. The queue belongs to the process-wide
// instance, so it is emptied before each test and after the last one. Where a test goes through
// the queue, it inserts events and reads them back with getTrackEventList(), which leaves them
// queued.
class TestStore : public QObject
{
    Q_OBJECT
private slots:
    void init() { drainStore(); }
    void cleanupTestCase() { drainStore(); }

    void batchCarriesExactlyTheMembers();
    void batchIsCompactWithKeysAscending();
    void eventParam_data();
    void eventParam();
    void extensionPair_data();
    void extensionPair();
    void settlingAfterSends();
    void frontInsertGoesFirst();
    void queueIsBounded();
    void batchStopsAtTheByteCap();
    void badTextsGiveValidJson_data();
    void badTextsGiveValidJson();
    void textsAreCutAtTheStatedLength();
};

// Compares the complete key lists, so an added member fails the test just as a missing one does.
void TestStore::batchCarriesExactlyTheMembers()
{
    const QList<WireEvent> events = parseBatch(batchOf({fullEvent(7)}));
    QCOMPARE(events.size(), 1);
    const QJsonObject& o = events[0].outer;
    QStringList outerKeys = {"aid", "appv", "counter", "csrc", "ctid", "did", "eid", "ep", "p_time", "pid",
                             "puid", "role", "sid", "sytime", "tid", "time", "tt", "tv", "uid"};
    // keys() is in ascending order, so the lists have to be as well. Capitals sort before the
    // underscore, which puts "deviceInformation" ahead of "device_id".
    QCOMPARE(o.keys(), outerKeys);
    QCOMPARE(o.value("aid").toString(), QString("11783"));
    // The type is checked first because toInt() returns 0 for a string and does not report the
    // mismatch.
    QVERIFY(o.value("counter").isDouble());
    QCOMPARE(o.value("counter").toInt(), 7);
    QCOMPARE(o.value("tt").toInt(), 2);
    QVERIFY(o.value("p_time").isDouble());
    QCOMPARE(qint64(o.value("p_time").toDouble()), Q_INT64_C(1700000000123));
    QCOMPARE(qint64(o.value("sytime").toDouble()), Q_INT64_C(1700000000123));
    QCOMPARE(qint64(o.value("time").toDouble()), Q_INT64_C(1700000000123));
    // toString() gives an empty text for a missing or null member too, so only the type check
    // proves that an empty string was written.
    QVERIFY(o.value("pid").isString());
    QCOMPARE(o.value("pid").toString(), QString());
    QVERIFY(o.value("ep").isString());

    const QJsonObject& in = events[0].inner;
    QStringList innerKeys = {"channelcode", "class_id", "clientSystemVersion", "cltVersion", "deviceInformation",
                             "device_id", "event_code", "event_id", "event_large_type", "event_param",
                             "event_time_end", "event_time_start", "is_yav_event", "lesson_id", "parent_event_id",
                             "push_source_type", "role", "user_id", "yav_biz_type", "yavsource"};
    QCOMPARE(in.keys(), innerKeys);
    // isNull() is false for an absent key, so these members must be present and hold null.
    QVERIFY(in.value("event_id").isNull());
    QVERIFY(in.value("event_time_end").isNull());
    QVERIFY(in.value("event_time_start").isNull());
    QCOMPARE(in.value("device_id").toString(), QString("00:11:22:33:44:55"));
    QCOMPARE(in.value("deviceInformation").toString(), QString("Model"));
    QCOMPARE(in.value("lesson_id").toString(), QString("1001"));
    QCOMPARE(in.value("yavsource").toString(), QString("1040"));
    QCOMPARE(events[0].eventParam, QString("{}"));
}

// Parses the batch with Qt and writes it again; equal bytes mean that the order, the spacing and
// the escapes agree with Qt's own. The odd event id makes this cover text outside ASCII as well.
void TestStore::batchIsCompactWithKeysAscending()
{
    TrackEvent second = fullEvent(8);
    second.params.insert("b", "two");
    second.params.insert("a", "json_int|1");
    second.eid = "Ünïcode ✓ 𝄞";
    const QByteArray body = batchOf({fullEvent(7), second});
    // Qt writes sorted compact JSON: the batch, each "ep" and each "event_param" must equal it.
    const QJsonArray array = QJsonDocument::fromJson(body).array();
    QCOMPARE(array.size(), 2);
    QCOMPARE(body, QJsonDocument(array).toJson(QJsonDocument::Compact));
    for (const WireEvent& event : parseBatch(body)) {
        QCOMPARE(event.epText, compact(event.inner));
        QCOMPARE(event.eventParam.toUtf8(), compact(QJsonDocument::fromJson(event.eventParam.toUtf8()).object()));
    }
    // The number stands without quotes: "json_int|1" has become 1, while "two" has no type prefix
    // and stays a string.
    QCOMPARE(parseBatch(body)[1].eventParam, QString(R"({"a":1,"b":"two"})"));
    QCOMPARE(parseBatch(body)[1].outer.value("eid").toString(), QString("Ünïcode ✓ 𝄞"));
}

// A typed value has exactly two parts split at the bar, the type word and the value. "json_int|5"
// gives the number 5 and "jsonbool|false" gives false; a value without a type word stays a string.
void TestStore::eventParam_data()
{
    using Map = QMap<QString, QString>;
    QTest::addColumn<Params>("params");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed values") << Map{{"a", "json_int|5"}, {"b", "jsonbool|false"}, {"c", "jsonbool|yes"}, {"d", "x"}}
                                  << "" << R"({"a":5,"b":false,"c":true,"d":"x"})";
    // "json_int|5|6" has three parts and "JSON_INT" only one. Both name a type without fitting the
    // form, so the key is left out altogether.
    QTest::newRow("three parts or no bar leave the member out")
        << Map{{"a", "json_int|5|6"}, {"b", "JSON_INT"}, {"c", "keep"}} << "" << R"({"c":"keep"})";
    QTest::newRow("unparsable integer is 0") << Map{{"a", "json_int|abc"}} << "" << R"({"a":0})";
    QTest::newRow("case is ignored") << Map{{"a", "Jsonbool|false"}, {"b", "JSON_INT|9"}} << ""
                                     << R"({"a":false,"b":9})";
    // Case is ignored in the type word but not in the value, so "False" is not the word false and
    // counts as true.
    QTest::newRow("only the exact word false is false") << Map{{"a", "jsonbool|False"}} << "" << R"({"a":true})";
    // The value contains both type words. Read as an integer, its second part is no number and
    // gives 0; read as a boolean it would have been left out or true.
    QTest::newRow("the integer test comes first") << Map{{"a", "json_int|jsonbool"}} << "" << R"({"a":0})";
    QTest::newRow("empty parts are kept") << Map{{"a", "json_int|"}} << "" << R"({"a":0})";
    // The value lies beyond the 32-bit limit of 2147483647, so a conversion through int would fail
    // here.
    QTest::newRow("milliseconds fit") << Map{{"t", "json_int|1700000000123"}} << "" << R"({"t":1700000000123})";
    QTest::newRow("negative") << Map{{"t", "json_int|-12"}} << "" << R"({"t":-12})";
    QTest::newRow("every pair left out") << Map{{"a", "jsonbool"}} << "" << "{}";
    QTest::newRow("map wins over the text") << Map{{"k", "v"}} << "abc" << R"({"k":"v"})";
    QTest::newRow("empty map, empty text") << Map{} << "" << "{}";
    QTest::newRow("empty map, text sent unchanged") << Map{} << "abc" << "abc";
    // The space after the colon has to survive, which shows that the text is passed on and not
    // parsed and written again.
    QTest::newRow("page JSON text unchanged") << Map{} << R"({"x": 1})" << R"({"x": 1})";
}

void TestStore::eventParam()
{
    // The alias is needed because QFETCH is a macro, and the comma in QMap<QString, QString> would
    // split its argument.
    QFETCH(Params, params);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TrackEvent e = fullEvent(1);
    e.params = params;
    e.eventParam = text;
    const QList<WireEvent> events = parseBatch(batchOf({e}));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events[0].eventParam, expected);
}

// The pair adds one member to "ep" or replaces a member of the same name. Two cases differ:
// "event_param" keeps its own value, and a pair with an empty key or an empty value is ignored.
void TestStore::extensionPair_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("checkKey");
    QTest::addColumn<QString>("expected"); // empty: the key is absent
    QTest::newRow("new key") << "zone" << "north" << "zone" << "north";
    // The key falls directly after "lesson_id", so it has to be merged into the middle and not
    // appended.
    QTest::newRow("sorts between standard keys") << "lesson_idx" << "v" << "lesson_idx" << "v";
    QTest::newRow("replaces a standard key") << "role" << "observer" << "role" << "observer";
    QTest::newRow("replaces a null key") << "event_id" << "e1" << "event_id" << "e1";
    QTest::newRow("event_param stays") << "event_param" << "lost" << "event_param" << "{}";
    QTest::newRow("empty value adds nothing") << "zone" << "" << "zone" << "";
    QTest::newRow("empty key adds nothing") << "" << "north" << "" << "";
}

void TestStore::extensionPair()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, checkKey);
    QFETCH(QString, expected);
    TrackEvent e = fullEvent(1);
    e.extentionKey = key;
    e.extentionValue = value;
    const QByteArray body = batchOf({e});
    const QList<WireEvent> events = parseBatch(body);
    QCOMPARE(events.size(), 1);
    const QJsonObject& inner = events[0].inner;
    // Writing the parsed object again would drop a repeated key or move a misplaced one, and the
    // two texts would differ.
    QCOMPARE(events[0].epText, compact(inner)); // still sorted, still one member per key
    if (expected.isEmpty()) {
        // These are the 20 standard members of "ep".
        QCOMPARE(inner.size(), 20);
        if (!checkKey.isEmpty())
            QVERIFY(!inner.contains(checkKey));
    } else {
        QCOMPARE(inner.value(checkKey).toString(), expected);
        // "zone" and "lesson_idx" are new names and make 21 members. "role", "event_id" and
        // "event_param" exist already, so the number stays at 20.
        QCOMPARE(inner.size(), inner.contains(key) && key != "zone" && key != "lesson_idx" ? 20 : 21);
    }
}

// Walks three rows through the retry count: inserted with 1, raised to 2 by a first failure,
// removed by a second. The ids 1, 2 and 3 come from the counter of each event.
void TestStore::settlingAfterSends()
{
    YqStore* store = YqStore::instance();
    for (int id : {1, 2, 3}) {
        TrackEvent e = fullEvent(id);
        e.ctid = QString("ctid%1").arg(id);
        e.eventCode = QString("code%1").arg(id);
        store->insertTrackEvent(e, false);
    }
    // First failure: every row stays, marked for its last try.
    store->delTrackEventById({1, 2}, false);
    std::list<YqStore::EventRow> rows;
    store->getTrackEventList(&rows);
    QCOMPARE(int(rows.size()), 3);
    QCOMPARE(rows.front().event.retryCount, 2);
    QCOMPARE(std::next(rows.begin())->event.retryCount, 2);
    // Row 3 was not part of the failed batch, so its count has not moved.
    QCOMPARE(rows.back().event.retryCount, 1);

    // Second failure: dropped with one debug line each; an unknown id changes nothing.
    YqLogCapture capture;
    store->delTrackEventById({1, 99}, false);
    // Row 1 is gone after its second failure; rows 2 and 3 remain.
    QCOMPARE(store->queuedCount(), 2);
    QVERIFY(capture.anyContains(
        "YqStore clearNodeDataById, track request failed even http retrans, and event info: \"ctid1\" \"code1\""));

    // Success removes at once, whatever the retry count.
    store->delTrackEventById({2, 3}, true);
    // Row 2 was on its last try and row 3 on its first, and success removes both.
    QCOMPARE(store->queuedCount(), 0);
}

// The second argument of insertTrackEvent() chooses the end of the queue: true puts the event in
// front of those already waiting.
void TestStore::frontInsertGoesFirst()
{
    YqStore* store = YqStore::instance();
    TrackEvent a = fullEvent(10), b = fullEvent(11), c = fullEvent(12);
    store->insertTrackEvent(a, false);
    store->insertTrackEvent(b, false);
    store->insertTrackEvent(c, true);
    std::list<YqStore::EventRow> rows;
    store->getTrackEventList(&rows);
    QList<int> ids;
    for (const auto& row : rows)
        ids << row.id;
    QCOMPARE(ids, QList<int>({12, 10, 11}));
    // Emptied so that the size below counts only what the limited read returns.
    rows.clear();
    store->getTrackEventList(&rows, 2);
    QCOMPARE(int(rows.size()), 2);
}

// A full queue gives up its oldest event for each new one, so its length stays at the maximum.
// After max + 5 inserts, ids 1 to 5 are gone.
void TestStore::queueIsBounded()
{
    YqStore* store = YqStore::instance();
    const int max = YqStore::kMaxQueuedEvents;
    for (int id = 1; id <= max + 5; ++id) {
        TrackEvent e = fullEvent(id);
        store->insertTrackEvent(e, false);
    }
    QCOMPARE(store->queuedCount(), max);
    std::list<YqStore::EventRow> rows;
    store->getTrackEventList(&rows, 1);
    QCOMPARE(rows.front().id, 6); // the five oldest went
    // An urgent event at the head of a full queue stays; the oldest behind it goes.
    TrackEvent urgent = fullEvent(max + 100);
    store->insertTrackEvent(urgent, true);
    rows.clear();
    store->getTrackEventList(&rows, 2);
    QCOMPARE(rows.front().id, max + 100);
    // Id 6 was the oldest and made room for the urgent event, which leaves 7 right behind the
    // head.
    QCOMPARE(std::next(rows.begin())->id, 7);
    QCOMPARE(store->queuedCount(), max);
}

// serialiseBatch() takes rows from the front for as long as the text fits, and shortens the list
// it was given to the rows it wrote. A caller relies on that list to know which events the batch
// contains.
void TestStore::batchStopsAtTheByteCap()
{
    std::list<YqStore::EventRow> rows;
    for (int id = 1; id <= 10; ++id)
        rows.push_back({id, fullEvent(id)});
    // The size of a batch of one row, brackets included. Three rows take 3 * one - 2 bytes, since
    // they share the brackets and need two commas; four take 4 * one - 3, which is over the limit
    // of 3 * one + 10.
    const int one = YqStore::instance()->getSerialDataByList({rows.front()}).size();
    // A copy, because the call removes the rows that did not fit and the full list is used again
    // below.
    std::list<YqStore::EventRow> capped = rows;
    const QByteArray body = YqStore::serialiseBatch(capped, one * 3 + 10);
    QVERIFY(body.size() <= one * 3 + 10);
    QCOMPARE(int(capped.size()), 3);
    const QList<WireEvent> events = parseBatch(body);
    QCOMPARE(events.size(), 3);
    QCOMPARE(events.last().outer.value("counter").toInt(), 3);
    // The first row always goes, even when it alone is over the cap.
    std::list<YqStore::EventRow> tiny = rows;
    // A limit of 10 bytes fits no event. An empty batch would leave an oversized event at the head
    // of the queue and block those behind it.
    QCOMPARE(parseBatch(YqStore::serialiseBatch(tiny, 10)).size(), 1);
    QCOMPARE(int(tiny.size()), 1);
}

void TestStore::badTextsGiveValidJson_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes and backslashes") << QString(R"(say "hi" \ \" \\u0041 </script>)");
    // Includes NUL, which a QString can hold. JSON requires the characters below 0x20 to be
    // escaped; 0x7f is added as the neighbour that needs no escape.
    QString controls;
    for (int c = 0; c < 0x20; ++c)
        controls.append(QChar(c));
    controls.append(QChar(0x7f));
    QTest::newRow("every control character") << controls;
    // fromUtf8() already replaces bytes it cannot read with U+FFFD, so the writer receives a valid
    // text here. Lone surrogates have a row of their own.
    QTest::newRow("invalid UTF-8 read in") << QString::fromUtf8("\xff\xfe\xc3 ok \xed\xa0\x80 \xf4\x90\x80\x80");
    // All three surrogates are unpaired. The last two stand next to each other, but low before
    // high, which does not make a pair.
    QTest::newRow("lone surrogates") << (QString("a") + QChar(0xd800) + "b" + QChar(0xdc00) + QChar(0xdbff));
    QTest::newRow("supplementary characters") << QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9d\x84\x9e");
    // If the quotes were written without escapes, this text would close the string and the object
    // and start new ones.
    QTest::newRow("JSON look-alike") << QString(R"(","aid":"evil"}],[{)");
}

// Puts the same text into every place where outside text can end up: event id, extension key and
// value, parameter key and value, and, in a second event without a map, the parameter text that is
// passed on as it is.
void TestStore::badTextsGiveValidJson()
{
    QFETCH(QString, text);
    TrackEvent e = fullEvent(1);
    e.eid = text;
    e.extentionKey = text;
    e.extentionValue = text;
    e.params.insert(text, text);
    e.params.insert("plain", text);
    TrackEvent pageEvent = fullEvent(2);
    pageEvent.eventParam = text;
    const QByteArray body = batchOf({e, pageEvent});
    QVERIFY(isValidUtf8(body));
    const QList<WireEvent> events = parseBatch(body);
    QCOMPARE(events.size(), 2);
    // The same 19 members as in a normal event, so the text has not added any of its own.
    QCOMPARE(events[0].outer.size(), 19);
    // What parses back is the text itself, except that a lone surrogate becomes U+FFFD.
    QString expected = text;
    // Works out what the reader should see. A high surrogate followed by a low one is stepped over
    // as a pair, any other surrogate is replaced: a, D800, b, DC00, DBFF becomes a, FFFD, b, FFFD,
    // FFFD.
    for (int i = 0; i < expected.size(); ++i) {
        const QChar c = expected.at(i);
        if (c.isHighSurrogate() && i + 1 < expected.size() && expected.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            expected[i] = QChar(0xfffd);
    }
    QCOMPARE(events[0].outer.value("eid").toString(), expected);
    QCOMPARE(events[0].inner.value(expected).toString(), expected);
    const QJsonObject params = QJsonDocument::fromJson(events[0].eventParam.toUtf8()).object();
    QCOMPARE(params.value("plain").toString(), expected);
    QVERIFY(events[1].inner.value("event_param").isString());
    // The event after the bad one still has its own counter, so the damage of one text would not
    // stay unnoticed in the next.
    QCOMPARE(events[1].outer.value("counter").toInt(), 2);
}

// limitTexts() shortens the event in place, parameter keys as well as values, and has to run
// before the event is written. The test measures each field first and then the size of the batch.
void TestStore::textsAreCutAtTheStatedLength()
{
    const int max = TrackEvent::kMaxTextLength;
    TrackEvent e = fullEvent(1);
    e.eid = QString(max * 25, QChar('x'));
    e.eventParam = QString(max + 1, QChar('p'));
    e.params.insert("big", QString(max * 3, QChar('v')));
    e.params.insert(QString(max + 7, QChar('k')), "v");
    // A surrogate pair across the cut is not split.
    e.extentionKey = "ext";
    // The emoji takes two UTF-16 units, at positions max - 1 and max. A plain cut at max would
    // keep only its first half.
    e.extentionValue = QString(max - 1, QChar('e')) + QString::fromUtf8("\xf0\x9f\x98\x80") + "tail";
    e.limitTexts();
    QCOMPARE(e.eid.size(), max);
    QCOMPARE(e.eventParam.size(), max);
    QCOMPARE(e.params.value("big").size(), max);
    QVERIFY(e.params.contains(QString(max, QChar('k'))));
    // One unit shorter than the limit, because the whole pair is dropped.
    QCOMPARE(e.extentionValue.size(), max - 1);
    const QByteArray body = batchOf({e});
    QVERIFY(isValidUtf8(body));
    QCOMPARE(parseBatch(body).size(), 1);
    // The bound is 12 * max. The event id alone had 25 * max characters, so the body would exceed
    // it if that text had not been cut.
    QVERIFY(body.size() < 6 * max * 2);
}

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
