/*
 * Pins down how the core's records behave as values: comparison, copying, moving, conversion,
 * defaults and the properties of ServerAppConfig. One rule runs through the YqUserInfo tests:
 * assigning a copy leaves the target's ua and occupyStatus alone, whereas a move carries them
 * along. List algorithms depend on the second half of that rule, and plain copies lose both
 * fields. The tests build their own records and only read from the CYqYavCore singleton, so they
 * do not depend on their order.
 */
#include "CYqYavCore.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <utility>

class TestCoreRecords : public QObject
{
    Q_OBJECT
private slots:
    void userEqualityIsByIdOnly_data();
    void userEqualityIsByIdOnly();
    void copyKeepsTargetsUaAndOccupyStatus();
    void copyCarriesEveryOtherField();
    void moveCarriesEveryField_data();
    void moveCarriesEveryField();
    void listAlgorithmsKeepEachRecordsKind();
    void listSearchesMatchById();
    void simpleRecordAssignmentTouchesSixFields();
    void newRecordsHaveTheirDefaults();
    void serverConfigProperties_data();
    void serverConfigProperties();
    void serverConfigAliasesIgnoreWrites_data();
    void serverConfigAliasesIgnoreWrites();
    void metaTypesTravelQueued();
};

void TestCoreRecords::userEqualityIsByIdOnly_data()
{
    QTest::addColumn<QString>("leftId");
    QTest::addColumn<QString>("rightId");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same id") << "a" << "a" << true;
    QTest::newRow("case differs") << "a" << "A" << false;
    // Two records without an id are equal, so a probe with no id would match any other record with
    // no id in a list.
    QTest::newRow("both empty") << "" << "" << true;
    QTest::newRow("different") << "12" << "13" << false;
}

void TestCoreRecords::userEqualityIsByIdOnly()
{
    QFETCH(QString, leftId);
    QFETCH(QString, rightId);
    QFETCH(bool, equal);
    YqUserInfo left;
    YqUserInfo right;
    left.userId = leftId;
    right.userId = rightId;
    // The names and coin counts differ in every row, so a true result can only come from the ids.
    left.name = QStringLiteral("Ann");
    right.name = QStringLiteral("Bob");
    right.coinCount = 9;
    QCOMPARE(left == right, equal);
    // operator!= is checked as well, so that it cannot drift apart from operator==.
    QCOMPARE(left != right, !equal);
}

void TestCoreRecords::copyKeepsTargetsUaAndOccupyStatus()
{
    YqUserInfo source;
    source.userId = QStringLiteral("7");
    source.ua = QStringLiteral("mac");
    source.occupyStatus = QStringLiteral("OCCUPIED");

    YqUserInfo target;
    // The target gets values unlike the source's, otherwise a kept field could not be told from a
    // copied one.
    target.ua = QStringLiteral("win");
    target.occupyStatus = QStringLiteral("FREE");
    target = source;
    QCOMPARE(target.userId, QStringLiteral("7"));
    QCOMPARE(target.ua, QStringLiteral("win"));
    QCOMPARE(target.occupyStatus, QStringLiteral("FREE"));

    // A copy-constructed record has no earlier ua or occupyStatus to keep, so both come out empty
    // instead of as "mac" and "OCCUPIED".
    const YqUserInfo copy(source);
    QVERIFY(copy.ua.isEmpty());
    QVERIFY(copy.occupyStatus.isEmpty());
    // The copy starts without a parent, so whoever holds it decides how long it lives.
    QCOMPARE(copy.parent(), nullptr);
}

void TestCoreRecords::copyCarriesEveryOtherField()
{
    YqUserInfo source;
    source.online = true;
    // onMic, onVideo and the three device flags start out true, so they are set to false here: a
    // flag missing from the assignment would keep its true and fail below.
    source.onMic = false;
    source.onVideo = false;
    source.onChat = true;
    source.onTableOrWall = true;
    source.lianMai = true;
    source.handsUp = true;
    source.robot = true;
    // The whole numbers run from 1 to 7 without a repeat, so two fields swapped in the assignment
    // would be caught.
    source.coinCount = 1;
    source.thumbUpCount = 2;
    source.groupSeq = 3;
    source.positionX = 4;
    source.positionY = 5;
    source.teacherRealmGroupSeq = 6;
    source.tutorRealmGroupSeq = 7;
    source.scaleLeft = 0.1f;
    source.scaleTop = 0.2f;
    source.scaleWidth = 0.3f;
    source.scaleHeight = 0.4f;
    source.audioDeviceOk = false;
    source.videoDeviceOk = false;
    source.networkOk = false;
    source.positionKind = QStringLiteral("wall");
    source.userId = QStringLiteral("u");
    source.name = QStringLiteral("n");
    source.role = QStringLiteral("TUTOR");
    source.roleName = QStringLiteral("rn");
    source.avatar = QStringLiteral("av");
    source.groupName = QStringLiteral("g");
    source.rawInfo = QStringLiteral("raw");
    source.tutorId = QStringLiteral("t");
    source.sessionId = QStringLiteral("s");
    source.teacherRealmGroupName = QStringLiteral("trg");
    source.tutorRealmGroupName = QStringLiteral("tug");
    // This value does not fit in 32 bits, so a narrowing on the way would show.
    source.aiVideoTime = 123456789012LL;
    source.aiVideoUrl = QStringLiteral("url");

    // Declaring first and assigning afterwards matters: "YqUserInfo copy = source" would run the
    // copy constructor, not the assignment under test.
    YqUserInfo copy;
    copy = source;
    QCOMPARE(copy.online, true);
    QCOMPARE(copy.onMic, false);
    QCOMPARE(copy.onVideo, false);
    QCOMPARE(copy.onChat, true);
    QCOMPARE(copy.onTableOrWall, true);
    QCOMPARE(copy.lianMai, true);
    QCOMPARE(copy.handsUp, true);
    QCOMPARE(copy.robot, true);
    QCOMPARE(copy.coinCount, 1);
    QCOMPARE(copy.thumbUpCount, 2);
    QCOMPARE(copy.groupSeq, 3);
    QCOMPARE(copy.positionX, 4);
    QCOMPARE(copy.positionY, 5);
    QCOMPARE(copy.teacherRealmGroupSeq, 6);
    QCOMPARE(copy.tutorRealmGroupSeq, 7);
    // QCOMPARE compares floats approximately; the f suffix keeps both sides float.
    QCOMPARE(copy.scaleLeft, 0.1f);
    QCOMPARE(copy.scaleTop, 0.2f);
    QCOMPARE(copy.scaleWidth, 0.3f);
    QCOMPARE(copy.scaleHeight, 0.4f);
    QCOMPARE(copy.audioDeviceOk, false);
    QCOMPARE(copy.videoDeviceOk, false);
    QCOMPARE(copy.networkOk, false);
    QCOMPARE(copy.positionKind, QStringLiteral("wall"));
    QCOMPARE(copy.name, QStringLiteral("n"));
    QCOMPARE(copy.role, QStringLiteral("TUTOR"));
    QCOMPARE(copy.roleName, QStringLiteral("rn"));
    QCOMPARE(copy.avatar, QStringLiteral("av"));
    QCOMPARE(copy.groupName, QStringLiteral("g"));
    QCOMPARE(copy.rawInfo, QStringLiteral("raw"));
    QCOMPARE(copy.tutorId, QStringLiteral("t"));
    QCOMPARE(copy.sessionId, QStringLiteral("s"));
    QCOMPARE(copy.teacherRealmGroupName, QStringLiteral("trg"));
    QCOMPARE(copy.tutorRealmGroupName, QStringLiteral("tug"));
    QCOMPARE(copy.aiVideoTime, 123456789012LL);
    QCOMPARE(copy.aiVideoUrl, QStringLiteral("url"));
}

void TestCoreRecords::moveCarriesEveryField_data()
{
    QTest::addColumn<bool>("construct");
    QTest::newRow("move construction") << true;
    QTest::newRow("move assignment") << false;
}

void TestCoreRecords::moveCarriesEveryField()
{
    QFETCH(bool, construct);
    YqUserInfo source;
    source.userId = QStringLiteral("7");
    source.coinCount = 4;
    source.ua = QStringLiteral("APPLET");
    source.occupyStatus = QStringLiteral("CONFIRM_ASSIGNED");
    YqUserInfo target;
    target.ua = QStringLiteral("QT_MAC");
    target.occupyStatus = QStringLiteral("FREE");
    // Neither branch reads source after std::move, since a moved-from record need not hold
    // anything definite.
    if (construct) {
        // Move construction brings ua and occupyStatus along, unlike the copy constructor, which
        // leaves them empty.
        YqUserInfo moved(std::move(source));
        target = moved; // the copy keeps the target's own two
        QCOMPARE(moved.ua, QStringLiteral("APPLET"));
        QCOMPARE(moved.occupyStatus, QStringLiteral("CONFIRM_ASSIGNED"));
        QCOMPARE(moved.coinCount, 4);
        QCOMPARE(moved.parent(), nullptr);
        QCOMPARE(target.ua, QStringLiteral("QT_MAC"));
    } else {
        // Here the target's own values are overwritten: QT_MAC becomes APPLET and FREE becomes
        // CONFIRM_ASSIGNED.
        target = std::move(source);
        QCOMPARE(target.ua, QStringLiteral("APPLET"));
        QCOMPARE(target.occupyStatus, QStringLiteral("CONFIRM_ASSIGNED"));
        QCOMPARE(target.userId, QStringLiteral("7"));
        QCOMPARE(target.coinCount, 4);
    }
}

// Algorithms move the records inside a list: each record's client kind stays with it.
void TestCoreRecords::listAlgorithmsKeepEachRecordsKind()
{
    QList<YqUserInfo> users;
    for (const char* id : {"a", "b", "c", "d"}) {
        // The record is appended empty and filled in place through last(), because appending a
        // filled one by copy would lose its ua and occupyStatus.
        users.append(YqUserInfo());
        users.last().userId = QLatin1String(id);
        users.last().ua = QStringLiteral("kind-") + QLatin1String(id);
        users.last().occupyStatus = QStringLiteral("seat-") + QLatin1String(id);
    }
    // remove_if shifts b into the slot of a, and d into the next one, by move assignment. With
    // copy assignment b would arrive in the first slot but keep kind-a and seat-a there. erase()
    // then cuts off the two leftover slots.
    users.erase(std::remove_if(users.begin(), users.end(),
                               [](const YqUserInfo& u) { return u.userId == QLatin1String("a") || u.userId == QLatin1String("c"); }),
                users.end());
    // Reversing swaps b and d through a temporary, which exercises move construction as well as
    // move assignment.
    std::reverse(users.begin(), users.end());
    QStringList seen;
    for (const YqUserInfo& u : qAsConst(users))
        seen << u.userId + QLatin1Char(' ') + u.ua + QLatin1Char(' ') + u.occupyStatus;
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    QCOMPARE(seen, (QStringList{"d kind-d seat-d", "b kind-b seat-b"}));
}

void TestCoreRecords::listSearchesMatchById()
{
    QList<YqUserInfo> users;
    YqUserInfo first;
    first.userId = QStringLiteral("1");
    first.name = QStringLiteral("first");
    YqUserInfo second;
    second.userId = QStringLiteral("2");
    // The list holds the ids 1, 2, 1, so a search can be checked for position and for handling a
    // duplicate.
    users << first << second << first;

    YqUserInfo probe;
    probe.userId = QStringLiteral("2");
    probe.name = QStringLiteral("another name");
    // QList searches with operator==, so the probe's different name does not matter.
    QVERIFY(users.contains(probe));
    QCOMPARE(users.indexOf(probe), 1);
    probe.userId = QStringLiteral("1");
    // Both records with id 1 go, leaving the one with id 2. Code that calls removeAll() with a
    // record removes every entry of that user, whatever its other fields hold.
    QCOMPARE(users.removeAll(probe), 2);
    QCOMPARE(users.size(), 1);
}

void TestCoreRecords::simpleRecordAssignmentTouchesSixFields()
{
    YqUserInfo full;
    full.coinCount = 5;
    full.role = QStringLiteral("STUDENT");
    // onMic is true by default, so false here shows whether the assignment resets a field outside
    // the six.
    full.onMic = false;
    YqSimpleUserInfo simple;
    simple.onTableOrWall = true;
    simple.lianMai = true;
    simple.robot = true;
    simple.userId = QStringLiteral("9");
    simple.name = QStringLiteral("Nine");
    simple.avatar = QStringLiteral("a.png");

    full = simple;
    QCOMPARE(full.onTableOrWall, true);
    QCOMPARE(full.lianMai, true);
    QCOMPARE(full.robot, true);
    QCOMPARE(full.userId, QStringLiteral("9"));
    QCOMPARE(full.name, QStringLiteral("Nine"));
    QCOMPARE(full.avatar, QStringLiteral("a.png"));
    QCOMPARE(full.coinCount, 5);
    QCOMPARE(full.role, QStringLiteral("STUDENT"));
    QCOMPARE(full.onMic, false);

    YqSimpleUserInfo back;
    // The new name proves that back is filled from full and does not just repeat what simple held.
    full.name = QStringLiteral("Changed");
    back = full;
    QCOMPARE(back.name, QStringLiteral("Changed"));
    QCOMPARE(back.userId, QStringLiteral("9"));
    QCOMPARE(back.robot, true);
}

void TestCoreRecords::newRecordsHaveTheirDefaults()
{
    const YqUserInfo user;
    QVERIFY(user.onMic);
    QVERIFY(user.onVideo);
    QVERIFY(!user.onChat);
    QVERIFY(user.audioDeviceOk && user.videoDeviceOk && user.networkOk);
    // A fresh id is a null string, which is stricter than being empty.
    QVERIFY(user.userId.isNull());

    const CourseInfo course;
    QCOMPARE(course.classType, 2);
    QCOMPARE(course.progress, QStringLiteral("PRE_LESSON"));
    QCOMPARE(course.realmStage, QStringLiteral("LESSON_NOT_START"));
    QCOMPARE(course.rtcRoomInfo.roomId, 0);
    QVERIFY(course.rtcRoomInfo.appId.isEmpty());
    QVERIFY(course.selfDeviceState.audio && course.selfDeviceState.video && course.selfDeviceState.network);

    const AppTheme theme;
    QCOMPARE(theme.themeId, -1);
    // QSize(-1, -1) is Qt's invalid size, the same as a default-built QSize.
    QCOMPARE(theme.chatBackgroundSize, QSize(-1, -1));
    QVERIFY(theme.darkStyle);

    const CourseWareForTeacher document;
    // A new document counts as one page and stands on page 1: pages are numbered from 1, and a
    // count of 0 does not occur by default.
    QCOMPARE(document.currentPage, 1);
    QCOMPARE(document.pageCount, 1);

    // The singleton is shared by the whole process, so these defaults hold only while no earlier
    // test has written to it. A new test that changes it has to put the values back.
    CYqYavCore* core = CYqYavCore::instance();
    QCOMPARE(core->blackboardSeq, -1);
    QCOMPARE(core->deviceDetectState, 1);
    QCOMPARE(core->groupStudentCapacity, 6);
    // -1 stands for no exam at all; TestCoreRoles::classroomExam shows that it counts as closed
    // unless the exam is reopened.
    QCOMPARE(core->examState.status, -1);
    QCOMPARE(core->currentQuestion.seq, -1);
    QVERIFY(!core->detectHostA.isEmpty());
    QVERIFY(!core->detectHostB.isEmpty());
}

// Every property, in declaration order, with its default.
void TestCoreRecords::serverConfigProperties_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("defaultValue");
    const QList<QPair<const char*, QVariant>> properties = {
        {"uploadTeacherLogs", true}, {"uploadStudentLogs", true}, {"openBlackBoard", true},
        {"openBeautyWin", true}, {"openBeautyMac", true}, {"whiteboardNoCb", true},
        {"netJudgeGreyPoly", true}, {"netJudgeUseRtcStatsV2", true}, {"openAiPlayerWinV2", true},
        {"openAiPlayerMacV2", true}, {"seekTimeWin", 0}, {"seekTimeMac", 0}, {"maxSeekCountWin", 0},
        {"maxSeekCountMac", 0}, {"videoPlayerModeGL", false}, {"openBackgroudWin", false},
        {"openBackgroudMac", false}, {"openVideoPK", true}, {"myGroupAswRankTime", 5},
        {"groupsAswRankTime", 15}, {"openWebOptimize", true}, {"whiteboardMsgOptimize", false},
        {"doubleValueTest", 0.0}, {"userCustomConfigUrl", QVariant()}, {"useNewDeviceDetection", false},
        {"autoDeviceDetectionLimit", 10080}, {"selectDeviceDetectionLimit", 1440}, {"AiPlayerType", 0},
        {"deviceDetectionLimit", QString()}, {"agoraPlayerUseSoftwareDecoding", false},
    };
    // Index 0 belongs to objectName, which QObject itself declares, so the first row has index 1
    // and the thirtieth index 30.
    for (int i = 0; i < properties.size(); ++i)
        QTest::newRow(properties[i].first) << i + 1 << properties[i].second;
}

void TestCoreRecords::serverConfigProperties()
{
    QFETCH(int, index);
    QFETCH(QVariant, defaultValue);
    const ServerAppConfig config;
    const QMetaObject* meta = config.metaObject();
    // Thirty rows plus objectName. A new property needs a row at its place of declaration and a
    // higher count here.
    QCOMPARE(meta->propertyCount(), 31);
    const QMetaProperty property = meta->property(index);
    // The row's tag is the expected property name, so a change in the order of declaration fails
    // with both names shown.
    QCOMPARE(QByteArray(property.name()), QByteArray(QTest::currentDataTag()));
    // Only userCustomConfigUrl has an invalid default: just the end of its address is compared,
    // and what comes before may vary.
    if (defaultValue.isValid())
        QCOMPARE(property.read(&config), defaultValue);
    else
        QVERIFY(property.read(&config).toString().endsWith(QLatin1String("/halbrookyavel/userconfig")));
}

void TestCoreRecords::serverConfigAliasesIgnoreWrites_data()
{
    QTest::addColumn<QByteArray>("alias");
    QTest::addColumn<QByteArray>("twin");
    // Each written value differs from the pair's default, otherwise an ignored write would look
    // the same as one that worked.
    QTest::addColumn<QVariant>("written");
    QTest::newRow("beauty") << QByteArray("openBeautyWin") << QByteArray("openBeautyMac") << QVariant(false);
    QTest::newRow("ai player") << QByteArray("openAiPlayerWinV2") << QByteArray("openAiPlayerMacV2") << QVariant(false);
    QTest::newRow("seek time") << QByteArray("seekTimeWin") << QByteArray("seekTimeMac") << QVariant(33);
    QTest::newRow("seek count") << QByteArray("maxSeekCountWin") << QByteArray("maxSeekCountMac") << QVariant(44);
    QTest::newRow("background") << QByteArray("openBackgroudWin") << QByteArray("openBackgroudMac") << QVariant(true);
}

void TestCoreRecords::serverConfigAliasesIgnoreWrites()
{
    QFETCH(QByteArray, alias);
    QFETCH(QByteArray, twin);
    QFETCH(QVariant, written);
    ServerAppConfig config;
    const QVariant before = config.property(twin.constData());
    // setProperty() on the alias must change neither side. For the seek time, writing 33 to
    // seekTimeWin leaves it and seekTimeMac at 0; writing 33 to seekTimeMac below makes both read
    // 33.
    config.setProperty(alias.constData(), written);
    QCOMPARE(config.property(twin.constData()), before);
    QCOMPARE(config.property(alias.constData()), before);

    // A write of the twin shows through the alias.
    config.setProperty(twin.constData(), written);
    QCOMPARE(config.property(alias.constData()), written);
}

void TestCoreRecords::metaTypesTravelQueued()
{
    // The core is created first, so that types registered during its creation are known even when
    // this test is run alone.
    CYqYavCore::instance();
    for (const char* name : {"YqUserInfo", "QList<YqUserInfo>", "QList<StudentGroup>", "DeviceState",
                             "YqGlobal::MediaType", "YqGlobal::NetworkState", "YqGlobal::SubscribeType"}) {
        // Qt looks up argument types by these names for queued connections; an unknown type makes
        // it drop the call with a warning.
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
    }
    ServerAppConfig config;
    config.setProperty("videoPlayerModeGL", true);
    // Writing this property has no effect: it still reads false after being set to true.
    QCOMPARE(config.property("videoPlayerModeGL").toBool(), false);
}

QTEST_MAIN(TestCoreRecords)
#include "tst_core_records.moc"
