/*
 * Feeds small JSON replies to the YqApiReply parsers and checks what they make of good, missing,
 * null and wrongly typed values. Qt Test runs the slot ending in _data first, then calls the test
 * of the same name once per row, which fetches the columns by name and type. Parsers that take a
 * whole reply get the raw bytes, while those that take one value out of a reply get it through
 * json(). Several rows pin down differences between the parsers, for example whether a numeric
 * code 0 counts as success, so a rule seen in one table must not be carried over to another.
 */
#include "ServerAppConfig.h"
#include "YqApiReplyParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace YqApiReply;

namespace {
// Turns a piece of JSON text into a value by wrapping it: null becomes {"v":null}, from which v is
// read back. The wrapping lets a fixture be a bare null, which older Qt parsers do not accept as a
// whole document.
QJsonValue json(const char *text)
{
    const QByteArray wrapped = QByteArray("{\"v\":") + text + "}";
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    // A typing mistake in a fixture ends the whole run. Otherwise it would give an undefined value
    // and could pass as one of the "nothing there" rows. Broken JSON can therefore be tested only
    // with the parsers that take bytes.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture %s", text);
    return document.object().value(QLatin1String("v"));
}
} // namespace

// The pairs are tied together by name alone: if a test is renamed without its _data slot, its
// QFETCH calls find no data. deviceObject() has no table, as it goes the other way and builds JSON
// from a struct.
class TestApiReplyParser : public QObject
{
    Q_OBJECT

private slots:
    void codeZeroText_data();
    void codeZeroText();
    void appConfigItems_data();
    void appConfigItems();
    void serverAppConfigByName_data();
    void serverAppConfigByName();
    void workOrderPatterns_data();
    void workOrderPatterns();
    void workOrderEnvRequire_data();
    void workOrderEnvRequire();
    void ticketInfo_data();
    void ticketInfo();
    void deviceObject();
    void confirmCategories_data();
    void confirmCategories();
    void unconfirmTickets_data();
    void unconfirmTickets();
    void indexQuestions_data();
    void indexQuestions();
    void teacherProperties_data();
    void teacherProperties();
    void goodSpuOpen_data();
    void goodSpuOpen();
    void questionnaireTrigger_data();
    void questionnaireTrigger();
    void recordNormal_data();
    void recordNormal();
    void tagReply_data();
    void tagReply();
    void failedUploadLessons_data();
    void failedUploadLessons();
    void emotions_data();
    void emotions();
};

// Success here means an object whose code is the text "0". The number 0 is refused, as are an
// array holding "0" and a body that is no JSON at all.
void TestApiReplyParser::codeZeroText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("zero");
    QTest::newRow("string 0") << QByteArray(R"({"code":"0"})") << true;
    QTest::newRow("number 0") << QByteArray(R"({"code":0})") << false;
    QTest::newRow("string 1") << QByteArray(R"({"code":"1"})") << false;
    QTest::newRow("no code") << QByteArray(R"({"data":1})") << false;
    QTest::newRow("array") << QByteArray(R"(["0"])") << false;
    QTest::newRow("not json") << QByteArray("code=0") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestApiReplyParser::codeZeroText()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, zero);
    QCOMPARE(isCodeZeroText(body), zero);
}

// The count is the number of entries under data.config.items. A break at any step of that path, or
// a code that does not match, gives an empty result and not an error.
void TestApiReplyParser::appConfigItems_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("count");
    QTest::newRow("items") << QByteArray(R"({"code":"0","data":{"config":{"items":{"a":"1","b":"2"}}}})") << 2;
    // Unlike isCodeZeroText(), this parser takes the number 0 as well as the text.
    QTest::newRow("numeric code 0 is read as text 0") << QByteArray(R"({"code":0,"data":{"config":{"items":{"a":"1"}}}})") << 1;
    QTest::newRow("code 1") << QByteArray(R"({"code":"1","data":{"config":{"items":{"a":"1"}}}})") << 0;
    // The code is compared as text: read as a number, 00 would be 0 and let the item through.
    QTest::newRow("code 00") << QByteArray(R"({"code":"00","data":{"config":{"items":{"a":"1"}}}})") << 0;
    QTest::newRow("no code") << QByteArray(R"({"data":{"config":{"items":{"a":"1"}}}})") << 0;
    QTest::newRow("null data") << QByteArray(R"({"code":"0","data":null})") << 0;
    QTest::newRow("no config") << QByteArray(R"({"code":"0","data":{"x":1}})") << 0;
    QTest::newRow("config a list") << QByteArray(R"({"code":"0","data":{"config":[1]}})") << 0;
    QTest::newRow("no items") << QByteArray(R"({"code":"0","data":{"config":{"x":1}}})") << 0;
    QTest::newRow("not an object") << QByteArray(R"([1,2])") << 0;
    QTest::newRow("not json") << QByteArray("<html>") << 0;
}

void TestApiReplyParser::appConfigItems()
{
    QFETCH(QByteArray, body);
    QFETCH(int, count);
    // The namespace has to be written out, because inside this class the plain name means the test
    // slot, which hides the parser function in spite of the using directive.
    QCOMPARE(YqApiReply::appConfigItems(body).size(), count);
}

// "item" is the name the server sends and "property" the one read back afterwards. They differ
// where an alias or an unknown name is tested.
void TestApiReplyParser::serverAppConfigByName_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("bool text 1") << "openVideoPK" << QVariant("1") << "openVideoPK" << QVariant(true);
    QTest::newRow("bool number 1") << "whiteboardMsgOptimize" << QVariant(1.0) << "whiteboardMsgOptimize" << QVariant(true);
    QTest::newRow("bool text 0") << "openVideoPK" << QVariant("0") << "openVideoPK" << QVariant(false);
    // Neither the text "true" nor a JSON true switches a flag on; the text 1 and the number 1 do.
    // openVideoPK starts as true, as the last row shows, so the false expected here means that the
    // value was written and not passed over.
    QTest::newRow("bool text true") << "openVideoPK" << QVariant("true") << "openVideoPK" << QVariant(false);
    QTest::newRow("bool json true") << "openVideoPK" << QVariant(true) << "openVideoPK" << QVariant(false);
    QTest::newRow("bool empty") << "openBlackBoard" << QVariant("") << "openBlackBoard" << QVariant(false);
    // openBeautyWin does not listen to its own name and keeps its true. The next row shows that it
    // is filled from openBeautyMac instead.
    QTest::newRow("Win alias ignored") << "openBeautyWin" << QVariant("0") << "openBeautyWin" << QVariant(true);
    QTest::newRow("Win alias reads Mac") << "openBeautyMac" << QVariant("0") << "openBeautyWin" << QVariant(false);
    // A 1 from the server leaves this property at false.
    QTest::newRow("GL mode never changes") << "videoPlayerModeGL" << QVariant("1") << "videoPlayerModeGL" << QVariant(false);
    QTest::newRow("int text") << "myGroupAswRankTime" << QVariant("30") << "myGroupAswRankTime" << QVariant(30);
    // JSON numbers arrive as doubles, hence 20.0 here, and must end up as the integer 20.
    QTest::newRow("int number") << "groupsAswRankTime" << QVariant(20.0) << "groupsAswRankTime" << QVariant(20);
    // Text that is no number leads to 15, not to the 0 that a failed QString::toInt() returns.
    QTest::newRow("int not a number") << "groupsAswRankTime" << QVariant("abc") << "groupsAswRankTime" << QVariant(15);
    QTest::newRow("double") << "doubleValueTest" << QVariant("2.5") << "doubleValueTest" << QVariant(2.5);
    QTest::newRow("string") << "deviceDetectionLimit" << QVariant("cpu<80") << "deviceDetectionLimit" << QVariant("cpu<80");
    QTest::newRow("objectName") << "objectName" << QVariant("cfg") << "objectName" << QVariant("cfg");
    // A name that matches no property is passed over and leaves the other settings at their
    // defaults.
    QTest::newRow("unknown item") << "noSuchSwitch" << QVariant("1") << "openVideoPK" << QVariant(true);
}

void TestApiReplyParser::serverAppConfigByName()
{
    QFETCH(QString, item);
    QFETCH(QVariant, value);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    // A fresh object per row brings the defaults back; several rows expect a default to survive.
    ServerAppConfig config;
    applyServerAppConfig(config, {{item, value}});
    // property() gives an invalid QVariant for a name it does not know, so a misspelt property
    // fails the comparison. The temporary Latin-1 bytes live until the call is over.
    const QVariant actual = config.property(property.toLatin1().constData());
    QVERIFY2(actual == expected, qPrintable(actual.toString()));
}

// A rule is kept only if its patternTip is a text that is not empty; an otherwise good pattern is
// dropped without it. One bad element does not spoil the list: of 1, "x" and a proper rule, the
// rule remains.
void TestApiReplyParser::workOrderPatterns_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("patterns");
    QTest::newRow("two rules") << QByteArray(R"([{"pattern":"a+","patternTip":"A"},{"pattern":"b","patternTip":"B"}])")
                               << QStringList{"a+", "b"};
    QTest::newRow("empty tip skipped") << QByteArray(R"([{"pattern":"a","patternTip":""}])") << QStringList();
    QTest::newRow("non-objects skipped") << QByteArray(R"([1,"x",{"pattern":"c","patternTip":"C"}])") << QStringList{"c"};
    QTest::newRow("object, not array") << QByteArray(R"({"pattern":"a","patternTip":"A"})") << QStringList();
    QTest::newRow("tip not text") << QByteArray(R"([{"pattern":"a","patternTip":5}])") << QStringList();
    // This parser reads the JSON text itself, so a body that breaks off can be tested here and
    // gives an empty list.
    QTest::newRow("not json") << QByteArray("[") << QStringList();
}

void TestApiReplyParser::workOrderPatterns()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, patterns);
    QStringList got;
    for (const WorkOrderPattern &pattern : parseWorkOrderPatterns(text))
        got << pattern.pattern;
    QCOMPARE(got, patterns);
}

// The parser picks out six known item names and gives each a map of texts. An item stays if its
// value is an object, even an empty one, and is left out otherwise.
void TestApiReplyParser::workOrderEnvRequire_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("netDelayThreshold");
    QTest::newRow("only netDelay") << QByteArray(R"({"netDelay":{"threshold":"300","suggest":"s"}})")
                                   << QStringList{"netDelay"} << "300";
    // The number 80 is not turned into text: the item is kept and its threshold reads as empty.
    QTest::newRow("numeric threshold reads empty") << QByteArray(R"({"netDelay":{"threshold":80}})")
                                                   << QStringList{"netDelay"} << "";
    QTest::newRow("item not an object") << QByteArray(R"({"netDelay":"300","cpuUtility":{}})")
                                        << QStringList{"cpuUtility"} << "";
    QTest::newRow("none of the six") << QByteArray(R"({"other":{"threshold":"1"}})") << QStringList() << "";
    QTest::newRow("data null") << QByteArray("null") << QStringList() << "";
    // keys() are expected in alphabetical order, not in that of the reply: cltVersion is sent
    // fifth and comes first.
    QTest::newRow("all six") << QByteArray(R"({"cpuUtility":{},"memoryOccupancy":{},"netDelay":{},"serverDelay":{},"cltVersion":{},"sysVersion":{}})")
                             << QStringList{"cltVersion", "cpuUtility", "memoryOccupancy", "netDelay", "serverDelay", "sysVersion"} << "";
}

void TestApiReplyParser::workOrderEnvRequire()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, items);
    QFETCH(QString, netDelayThreshold);
    const auto map = parseWorkOrderEnvRequire(json(data.constData()));
    QCOMPARE(map.keys(), items);
    // Rows without netDelay have no threshold to compare; their empty last column is only a
    // filler.
    if (map.contains(QStringLiteral("netDelay"))) {
        QCOMPARE(map.value(QStringLiteral("netDelay")).value(QStringLiteral("threshold")), netDelayThreshold);
        // The suggest key must exist even when the reply has none, as in the row with the numeric
        // threshold, so readers of the map find it for netDelay either way.
        QVERIFY(map.value(QStringLiteral("netDelay")).contains(QStringLiteral("suggest")));
    }
}

// Missing members, an empty object and null lead to the same result: zeros and empty texts, with
// no sign that anything was absent.
void TestApiReplyParser::ticketInfo_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("ticketId");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<qint64>("createdAt");
    // The qint64(0) is needed because the type of each value streamed into a row must match its
    // column; a plain 0 is an int and would stop the test.
    QTest::newRow("id and state only") << QByteArray(R"({"ticketId":7,"state":2})") << 7 << 2 << 0 << "" << qint64(0);
    // A time in milliseconds such as 1703123456789 is far beyond the int limit of 2147483647,
    // which is why createdAt is 64 bits wide all the way.
    QTest::newRow("full") << QByteArray(R"({"ticketId":1,"state":1,"categoryId":3,"userName":"u","createdAt":1703123456789})")
                          << 1 << 1 << 3 << "u" << qint64(1703123456789);
    QTest::newRow("empty object") << QByteArray("{}") << 0 << 0 << 0 << "" << qint64(0);
    QTest::newRow("null data") << QByteArray("null") << 0 << 0 << 0 << "" << qint64(0);
    // Values of the wrong kind are not converted: the text "7" gives ticketId 0, not 7.
    QTest::newRow("wrong kinds") << QByteArray(R"({"ticketId":"7","state":"2","userName":5})") << 0 << 0 << 0 << "" << qint64(0);
}

void TestApiReplyParser::ticketInfo()
{
    QFETCH(QByteArray, data);
    QFETCH(int, ticketId);
    QFETCH(int, state);
    QFETCH(int, categoryId);
    QFETCH(QString, userName);
    QFETCH(qint64, createdAt);
    const GetTicketInfo info = parseTicketInfo(json(data.constData()));
    QCOMPARE(info.ticketId, ticketId);
    QCOMPARE(info.state, state);
    QCOMPARE(info.categoryId, categoryId);
    QCOMPARE(info.userName, userName);
    QCOMPARE(info.createdAt, createdAt);
    // No row sends these two members, so they must be empty throughout.
    QVERIFY(info.groupId.isEmpty() && info.description.isEmpty());
}

void TestApiReplyParser::deviceObject()
{
    DeviceInfo camera;
    camera.currentId = QStringLiteral("c2");
    camera.currentName = QStringLiteral("Cam 2");
    // c2 is put in first on purpose: the array is expected to start with c1, so its order is not
    // that of this list.
    camera.devices = {{QStringLiteral("c2"), QStringLiteral("Cam 2")}, {QStringLiteral("c1"), QStringLiteral("Cam 1")}};
    // Qualified for the same reason as appConfigItems(): the test slot has the same name.
    const QJsonObject object = YqApiReply::deviceObject(camera);
    QCOMPARE(object.value(QLatin1String("currentid")).toString(), QStringLiteral("c2"));
    QCOMPARE(object.value(QLatin1String("currentname")).toString(), QStringLiteral("Cam 2"));
    const QJsonArray devices = object.value(QLatin1String("devices")).toArray();
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices.at(0).toObject().value(QLatin1String("id")).toString(), QStringLiteral("c1"));
    QCOMPARE(devices.at(1).toObject().value(QLatin1String("name")).toString(), QStringLiteral("Cam 2"));

    const QJsonObject none = YqApiReply::deviceObject(DeviceInfo());
    // An empty struct must still give a devices array. The isArray() check tells this apart from a
    // missing member, since toArray() returns an empty array for both.
    QVERIFY(none.value(QLatin1String("devices")).isArray());
    QVERIFY(none.value(QLatin1String("devices")).toArray().isEmpty());
}

// Elements that are not objects are skipped and the rest keep the order of the reply. A single
// object in place of the array is not taken as a list of one.
void TestApiReplyParser::confirmCategories_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("string and object") << QByteArray(R"(["x",{"id":3,"name":"late"}])") << QStringList{"late"};
    QTest::newRow("null") << QByteArray("null") << QStringList();
    QTest::newRow("object, not array") << QByteArray(R"({"id":3,"name":"late"})") << QStringList();
    QTest::newRow("empty array") << QByteArray("[]") << QStringList();
    QTest::newRow("order kept") << QByteArray(R"([{"name":"b"},{"name":"a"}])") << QStringList{"b", "a"};
}

void TestApiReplyParser::confirmCategories()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, names);
    QStringList got;
    for (const ConfirmCategoryInfo &category : parseConfirmCategories(json(data.constData())))
        got << category.name;
    QCOMPARE(got, names);
}

void TestApiReplyParser::unconfirmTickets_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("two tickets") << QByteArray(R"([{"ticketId":4,"lessonUid":"9"},{"ticketId":5}])") << QList<int>{4, 5};
    // An object without an id still counts as a ticket and gets 0, whereas elements that are not
    // objects are skipped, as the next row shows.
    QTest::newRow("missing id gives 0") << QByteArray(R"([{"lessonUid":"9"}])") << QList<int>{0};
    QTest::newRow("non-objects skipped") << QByteArray(R"([1,null,{"ticketId":2}])") << QList<int>{2};
    QTest::newRow("object, not array") << QByteArray(R"({"ticketId":4})") << QList<int>();
    QTest::newRow("null") << QByteArray("null") << QList<int>();
}

void TestApiReplyParser::unconfirmTickets()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<int>, ids);
    QList<int> got;
    for (const UnconfirmTicketInfo &ticket : parseUnconfirmTickets(json(data.constData())))
        got << ticket.ticketId;
    QCOMPARE(got, ids);
    // A ticket that was never parsed has -1, while one parsed without an id has 0, so the two
    // cases can be told apart. This check does not depend on the row.
    QCOMPARE(UnconfirmTicketInfo().ticketId, -1);
}

void TestApiReplyParser::indexQuestions_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("firstTitle");
    QTest::newRow("questions") << QByteArray(R"([{"id":1,"title":"t","content":"c","img":"i"},{"id":2}])") << QList<int>{1, 2} << "t";
    // Unlike the ticket and category lists, this one does not skip an element that is no object:
    // [5] gives one question with id 0 and an empty title, so the count matches the reply.
    QTest::newRow("number element gives empty question") << QByteArray("[5]") << QList<int>{0} << "";
    QTest::newRow("null") << QByteArray("null") << QList<int>() << "";
}

void TestApiReplyParser::indexQuestions()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<int>, ids);
    QFETCH(QString, firstTitle);
    const QVector<IndexQuestionInfo> questions = parseIndexQuestions(json(data.constData()));
    QList<int> got;
    for (const IndexQuestionInfo &question : questions)
        got << question.id;
    QCOMPARE(got, ids);
    // first() must not be called on an empty vector; for the null row the expected title is not
    // looked at.
    if (!questions.isEmpty())
        QCOMPARE(questions.first().title, firstTitle);
}

// The columns are like beep, mirror and the two silent switches. The defaults are seen in the null
// row: the first two off, the silent ones on. A reply that names one switch leaves the others at
// their defaults, so "only mirror 1" gives false, true, true, true.
void TestApiReplyParser::teacherProperties_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("likeBeep");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("silentYql");
    QTest::addColumn<bool>("silentQuestion");
    QTest::newRow("only mirror 1") << QByteArray(R"({"defaultMirrorEnabled":1})") << false << true << true << true;
    // Zeros sent as numbers switch off even the two that are on by default.
    QTest::newRow("all zero") << QByteArray(R"({"defaultLikeBeepEnabled":0,"defaultMirrorEnabled":0,"defaultSilentInYql":0,"defaultSilentInQuestionHandle":0})")
                              << false << false << false << false;
    // Texts are ignored rather than converted: "0" for defaultSilentInYql leaves it on, where the
    // number 0 would switch it off.
    QTest::newRow("text values give defaults") << QByteArray(R"({"defaultLikeBeepEnabled":"1","defaultSilentInYql":"0"})")
                                               << false << false << true << true;
    // A switch is on for exactly 1, not for any number other than zero.
    QTest::newRow("value 2 is not on") << QByteArray(R"({"defaultLikeBeepEnabled":2})") << false << false << true << true;
    QTest::newRow("data null") << QByteArray("null") << false << false << true << true;
    QTest::newRow("data a list") << QByteArray("[1]") << false << false << true << true;
}

void TestApiReplyParser::teacherProperties()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, likeBeep);
    QFETCH(bool, mirror);
    QFETCH(bool, silentYql);
    QFETCH(bool, silentQuestion);
    const TeacherProperties properties = parseTeacherProperties(json(data.constData()));
    QCOMPARE(properties.likeBeepEnabled, likeBeep);
    QCOMPARE(properties.mirrorEnabled, mirror);
    QCOMPARE(properties.silentInYql, silentYql);
    QCOMPARE(properties.silentInQuestionHandle, silentQuestion);
}

void TestApiReplyParser::goodSpuOpen_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("open");
    QTest::newRow("open true") << QByteArray(R"({"open":true})") << true;
    QTest::newRow("open false") << QByteArray(R"({"open":false})") << false;
    // Here a real JSON true is required and 1 does not count, the reverse of the server switches
    // in serverAppConfigByName, where 1 counts and true does not.
    QTest::newRow("open 1 is not a boolean") << QByteArray(R"({"open":1})") << false;
    QTest::newRow("missing") << QByteArray("{}") << false;
    QTest::newRow("data null") << QByteArray("null") << false;
}

void TestApiReplyParser::goodSpuOpen()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, open);
    QCOMPARE(parseGoodSpuOpen(json(data.constData())), open);
}

// Both parts must match in kind as well as value: the code is the text "0" and data the number 1.
// With the kinds swapped in either one, the answer is false.
void TestApiReplyParser::questionnaireTrigger_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("need");
    QTest::newRow("data 1") << QByteArray(R"({"code":"0","data":1})") << true;
    QTest::newRow("data 2") << QByteArray(R"({"code":"0","data":2})") << false;
    QTest::newRow("data text 1") << QByteArray(R"({"code":"0","data":"1"})") << false;
    QTest::newRow("code 1") << QByteArray(R"({"code":"1","data":1})") << false;
    QTest::newRow("numeric code") << QByteArray(R"({"code":0,"data":1})") << false;
    QTest::newRow("not json") << QByteArray("oops") << false;
}

void TestApiReplyParser::questionnaireTrigger()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, need);
    QCOMPARE(parseQuestionnaireTrigger(body), need);
}

// The result depends on how the reply fails. A body that is no JSON object counts as normal, so an
// HTML error page raises no alarm, but an object that lacks liveRecordNormal or has null data
// counts as not normal.
void TestApiReplyParser::recordNormal_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("normal");
    QTest::newRow("normal") << QByteArray(R"({"data":{"liveRecordNormal":true}})") << true;
    QTest::newRow("not normal") << QByteArray(R"({"data":{"liveRecordNormal":false}})") << false;
    QTest::newRow("member missing") << QByteArray(R"({"data":{}})") << false;
    QTest::newRow("data null") << QByteArray(R"({"data":null})") << false;
    QTest::newRow("not json") << QByteArray("<html>") << true;
    QTest::newRow("array") << QByteArray("[1]") << true;
}

void TestApiReplyParser::recordNormal()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, normal);
    QCOMPARE(parseRecordNormal(body), normal);
}

// The message is passed on even when the reply is a failure, as with the numeric code 0. Without a
// JSON object there is no message to read, so the result has an empty one, except for the HTTP
// status page.
void TestApiReplyParser::tagReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::newRow("code string 0") << QByteArray(R"({"code":"0","message":"ok"})") << true << "ok";
    QTest::newRow("code number 0") << QByteArray(R"({"code":0,"message":"ok"})") << false << "ok";
    // This page is recognised and gets the fixed message "Server Error", while the plain text of
    // the next row gets none.
    QTest::newRow("server error page") << QByteArray("<h1>HTTP Status 500 - boom</h1>") << false << "Server Error";
    QTest::newRow("other text") << QByteArray("bad gateway") << false << "";
    QTest::newRow("array") << QByteArray(R"(["0"])") << false << "";
}

void TestApiReplyParser::tagReply()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, success);
    QFETCH(QString, message);
    const TagResult result = parseTagReply(body);
    QCOMPARE(result.success, success);
    QCOMPARE(result.message, message);
}

// "announce" is the return value and "count" the size of the list filled through the pointer. The
// numeric code 0 is accepted here, as in appConfigItems().
void TestApiReplyParser::failedUploadLessons_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("announce");
    QTest::addColumn<int>("count");
    QTest::newRow("string code") << QByteArray(R"({"code":"0","data":[{"id":1},{"id":2}]})") << true << 2;
    QTest::newRow("numeric code 0 matches") << QByteArray(R"({"code":0,"data":[{"id":1}]})") << true << 1;
    // Success without data still returns true, so a caller must be ready for true together with an
    // empty list.
    QTest::newRow("data null") << QByteArray(R"({"code":"0","data":null})") << true << 0;
    // With a failing code the list stays empty although data holds an element.
    QTest::newRow("code 1") << QByteArray(R"({"code":"1","data":[1]})") << false << 0;
    QTest::newRow("empty object") << QByteArray("{}") << false << 0;
    QTest::newRow("not json") << QByteArray("x") << false << 0;
}

void TestApiReplyParser::failedUploadLessons()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, announce);
    QFETCH(int, count);
    // A new list for each row, so the count cannot include lessons of an earlier one.
    QVariantList lessons;
    QCOMPARE(parseFailedUploadLessons(body, &lessons), announce);
    QCOMPARE(lessons.size(), count);
}

void TestApiReplyParser::emotions_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("withPreview");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstId");
    QTest::addColumn<QString>("firstImage");
    // Used by the next two rows, so that the flag is their only difference. The second emoticon
    // has nothing but an id and must still be counted.
    const QByteArray two = R"({"emoticons":[{"id":3,"seriesId":1,"content":"[smile]","alt":"s","previewContent":"p.png"},{"id":4}]})";
    QTest::newRow("all: no image") << two << false << 2 << 3 << "";
    // previewContent reaches imageUrl only when withPreview is set; without it the same reply
    // gives an empty image.
    QTest::newRow("own: image from previewContent") << two << true << 2 << 3 << "p.png";
    // As with the questions, an element that is no object is kept, as an emotion with id 0.
    QTest::newRow("non-object element") << QByteArray(R"({"emoticons":[7]})") << false << 1 << 0 << "";
    QTest::newRow("no emoticons member") << QByteArray(R"({"other":[]})") << false << 0 << 0 << "";
    QTest::newRow("emoticons not an array") << QByteArray(R"({"emoticons":{}})") << false << 0 << 0 << "";
    QTest::newRow("data null") << QByteArray("null") << true << 0 << 0 << "";
}

void TestApiReplyParser::emotions()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, withPreview);
    QFETCH(int, count);
    QFETCH(int, firstId);
    QFETCH(QString, firstImage);
    const QVector<ChatEmotion> emotions = parseEmotions(json(data.constData()), withPreview);
    QCOMPARE(emotions.size(), count);
    // The empty rows have no first element to look at; their zeros and empty texts are fillers.
    if (count) {
        QCOMPARE(emotions.first().emoticonId, firstId);
        QCOMPARE(emotions.first().imageUrl, firstImage);
    }
}

// Starts with a QCoreApplication only, so these tests run without a display, unlike the widget
// tests.
QTEST_GUILESS_MAIN(TestApiReplyParser)
#include "tst_apireplyparser.moc"
