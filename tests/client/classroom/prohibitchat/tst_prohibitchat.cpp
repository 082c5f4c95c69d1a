// The chat-ban state: the four bans kept apart, what a user is shown as and whether the own user
// may toggle a single ban, for each role; lifting a class ban leaves single bans alone.
#include "CProhibitChatData.h"
#include "CYqYavCore.h"

#include <QtTest>

namespace {

// Each ban is its own bit, so a row can OR several into one int and apply() can test each with &.
// Single | Class is 12, which sets those two and leaves Auto and All off.
enum Ban { None = 0, Auto = 1, All = 2, Class = 4, Single = 8 };

// A state with the bans asked for; the class ban is tutor "t1"'s, the single ban user "u1"'s.
void apply(CProhibitChatData& data, int bans)
{
    data.setAutoForbidChat(bans & Auto);
    // The setter takes the opposite sense: true means chat is open, so a set All bit has to arrive
    // as false.
    data.setOnChat(!(bans & All));
    if (bans & Class)
        data.addOffChatTutorList(QStringLiteral("t1"));
    // Filed under t9, not the class ban's t1, so a state with both bans has no tutor in common
    // between them.
    if (bans & Single)
        data.addOffChatList(QStringLiteral("u1"), QStringLiteral("t9"));
}

// Writes into the process-wide CYqYavCore, so the user stays signed in for later tests until
// another call replaces it.
void signInAs(const QString& role, const QString& userId)
{
    CYqYavCore* core = CYqYavCore::instance();
    // This role stays TEACHER for every row; only selfInfo varies, so differences between rows
    // come from selfInfo.
    core->loginInfo.role = QStringLiteral("TEACHER");
    core->loginInfo.selfInfo.role = role;
    core->loginInfo.selfInfo.userId = userId;
}

} // namespace

// Every test builds its own CProhibitChatData, so only the signed-in user carries over. The last
// four tests sign nobody in and run with whatever user is there.
class TestProhibitChat : public QObject
{
    Q_OBJECT
private slots:
    void freshRecordBansNobody();
    void states_data();
    void states();
    void singleBansAreKeptOncePerUser();
    void liftingAClassBanKeepsSingleBans();
    void removingSingleBans();
    void replacingAndResetting();
};

void TestProhibitChat::freshRecordBansNobody()
{
    signInAs(QStringLiteral("TEACHER"), QStringLiteral("teacher"));
    CProhibitChatData data;
    QVERIFY(data.isOnChat());
    QVERIFY(!data.isAutoForbidChat());
    // True here means "shown as banned", the reverse of isOnChat(), where true means chat is open.
    QVERIFY(!data.isOnChatUi(QStringLiteral("anyone"), QStringLiteral("t1")));
    QString message;
    QVERIFY(data.isCanOperateChat(QStringLiteral("anyone"), QStringLiteral("t1"), message));
    QVERIFY(message.isEmpty());
}

void TestProhibitChat::states_data()
{
    QTest::addColumn<int>("bans");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("selfId");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("tutorId");
    QTest::addColumn<bool>("shownBanned");
    QTest::addColumn<bool>("mayOperate");
    QTest::addColumn<QString>("message");
    const QString T = QStringLiteral("TEACHER");
    const QString R = QStringLiteral("TUTOR");
    const QString S = QStringLiteral("STUDENT");
    auto row = [](const char* name, int bans, const QString& role, const char* self, const char* user, const char* tutor,
                  bool shown, bool may, const char* message) {
        // Values must be streamed in the order and with the types of the columns above, as Qt Test
        // checks each against its column. The message goes through fromUtf8 because it holds
        // Chinese text; the ids are plain ASCII.
        QTest::newRow(name) << bans << role << QString::fromLatin1(self) << QString::fromLatin1(user)
                            << QString::fromLatin1(tutor) << shown << may << QString::fromUtf8(message);
    };
    row("no ban", None, T, "teacher", "u2", "t1", false, true, "");
    // User u2 of tutor t2 is hit by neither the class ban on t1 nor the single ban on u1, so this
    // row sets the automatic ban's message against the one for all.
    row("automatic ban wins over everything", Auto | All | Class | Single, T, "teacher", "u2", "t2", true, false, "系统自动禁言中");
    row("automatic ban alone, tutor", Auto, R, "t1", "u2", "t1", true, false, "系统自动禁言中");
    row("all banned, teacher", All, T, "teacher", "u2", "t2", true, false, "你已开启全员禁言");
    row("all banned, tutor", All, R, "t1", "u2", "t2", true, false, "主讲老师已开启全员禁言");
    // Refused with no reason given: an empty message alone doesn't mean the toggle is allowed.
    row("all banned, neither: message untouched", All, S, "s1", "u2", "t2", true, false, "");
    row("class banned, its own tutor", Class, R, "t1", "u2", "t1", true, false, "你已开启本班全员禁言");
    row("class banned, the teacher", Class, T, "teacher", "u2", "t1", true, false, "班主任已开启该班学生全员禁言");
    // Same role as the row with the class's own tutor, but t2 is not t1, so the wording turns on
    // the user id and not on the role.
    row("class banned, another tutor", Class, R, "t2", "u2", "t1", true, false, "班主任已开启该班学生全员禁言");
    row("class banned, a student of another class", Class, T, "teacher", "u2", "t2", false, true, "");
    // The one ban that shows the user as banned and still allows the toggle, since toggling is how
    // it is lifted.
    row("single ban: shown banned, may be lifted", Single, T, "teacher", "u1", "t9", true, true, "");
    row("single ban of someone else", Single, T, "teacher", "u2", "t9", false, true, "");
    row("single ban under a class ban", Single | Class, R, "t1", "u1", "t1", true, false, "你已开启本班全员禁言");
}

void TestProhibitChat::states()
{
    QFETCH(int, bans);
    QFETCH(QString, role);
    QFETCH(QString, selfId);
    QFETCH(QString, userId);
    QFETCH(QString, tutorId);
    QFETCH(bool, shownBanned);
    QFETCH(bool, mayOperate);
    QFETCH(QString, message);
    signInAs(role, selfId);
    CProhibitChatData data;
    apply(data, bans);
    QCOMPARE(data.isOnChatUi(userId, tutorId), shownBanned);
    // Starts empty, so a call that leaves it untouched matches the rows that expect "".
    QString reason;
    QCOMPARE(data.isCanOperateChat(userId, tutorId, reason), mayOperate);
    QCOMPARE(reason, message);
}

void TestProhibitChat::singleBansAreKeptOncePerUser()
{
    CProhibitChatData data;
    data.addOffChatList(QStringLiteral("u1"), QStringLiteral("t1"));
    // The second add for u1 is dropped, not merged: the entry keeps t1 from the first add.
    data.addOffChatList(QStringLiteral("u1"), QStringLiteral("t2"));
    QCOMPARE(data.offChatList().size(), 1);
    QCOMPARE(data.offChatList().first().tutorId, QStringLiteral("t1"));
    data.addOffChatTutorList(QStringLiteral("t1"));
    data.addOffChatTutorList(QStringLiteral("t1"));
    QCOMPARE(data.offChatTutorList(), QList<QString>{QStringLiteral("t1")});
}

void TestProhibitChat::liftingAClassBanKeepsSingleBans()
{
    CProhibitChatData data;
    data.addOffChatTutorList(QStringLiteral("t1"));
    data.addOffChatList(QStringLiteral("u1"), QStringLiteral("t1"));
    data.addOffChatList(QStringLiteral("u2"), QStringLiteral("t1"));
    data.removeOffChatTutorList(QStringLiteral("t1"));
    QVERIFY(!data.findOffChatTutorList(QStringLiteral("t1")));
    // Both students stay banned one by one, as the room's list says.
    QVERIFY(data.isOffChatSingleUser(QStringLiteral("u1")));
    QVERIFY(data.isOffChatSingleUser(QStringLiteral("u2")));
    QVERIFY(data.isOnChatUi(QStringLiteral("u1"), QStringLiteral("t1")));
    // u3 has no single ban, so this shows the class ban itself has stopped counting for the
    // tutor's students.
    QVERIFY(!data.isOnChatUi(QStringLiteral("u3"), QStringLiteral("t1")));
}

void TestProhibitChat::removingSingleBans()
{
    CProhibitChatData data;
    data.addOffChatList(QStringLiteral("u1"), QStringLiteral("t1"));
    data.addOffChatList(QStringLiteral("u2"), QStringLiteral("t1"));
    data.addOffChatList(QStringLiteral("u3"), QStringLiteral("t2"));
    // One call takes away one entry under the tutor: u1, added first, goes and u2 stays.
    data.removeOffChatListByTutorId(QStringLiteral("t1"));
    QVERIFY(!data.isOffChatSingleUser(QStringLiteral("u1")));
    QVERIFY(data.isOffChatSingleUser(QStringLiteral("u2")));
    data.removeOffChatList(QStringLiteral("u3"));
    // An unknown user changes nothing: of three entries, u1 and u3 are gone and one is left.
    data.removeOffChatList(QStringLiteral("nobody"));
    QCOMPARE(data.offChatList().size(), 1);
    QCOMPARE(data.offChatList().first().userId, QStringLiteral("u2"));
}

void TestProhibitChat::replacingAndResetting()
{
    CProhibitChatData data;
    data.addOffChatList(QStringLiteral("u1"), QStringLiteral("t1"));
    data.setOffChatList({});
    QVERIFY(data.offChatList().isEmpty());
    // The setter stores the list as given, duplicates included, so the size is 2;
    // addOffChatTutorList would have kept one.
    data.setOffChatTutorList({QStringLiteral("t1"), QStringLiteral("t1")});
    QCOMPARE(data.offChatTutorList().size(), 2);
    data.setOnChat(false);
    data.setAutoForbidChat(true);
    data.addOffChatList(QStringLiteral("u1"), QStringLiteral("t1"));
    // By now all four bans are set, the class ban through the list stored above, so each check
    // below would fail if the reset skipped its ban.
    data.resetProhibitChatData();
    QVERIFY(data.isOnChat());
    QVERIFY(!data.isAutoForbidChat());
    QVERIFY(data.offChatList().isEmpty());
    QVERIFY(data.offChatTutorList().isEmpty());
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestProhibitChat)
#include "tst_prohibitchat.moc"
