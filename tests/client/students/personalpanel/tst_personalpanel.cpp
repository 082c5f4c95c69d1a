// A student's own panel: names and counts, the capsule that follows the numbers, the shop record
// of the own user only, and the stars' tool tips.
#include "CLabelHead.h"
#include "CStudentPersonalInfoPanel.h"
#include "CYqNetworkRequest.h"
#include "StudentsTestKit.h"
#include "WidgetTestKit.h"

#include <QLabel>
#include <QToolTip>
#include <QtTest>

using namespace studentstest;

namespace {

// The event is delivered synchronously, so it can live on the stack and the caller can check its
// effect on the next line.
void send(QObject* target, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(target, &event);
}

// Both picture addresses name the local machine, so a fetch started by the panel stays on it.
VirtualCommodityInfo shopRecord(const QString& userId, const QString& medal)
{
    VirtualCommodityInfo item;
    item.userId = userId;
    item.medalName = medal;
    item.medalImg = QStringLiteral("http://127.0.0.1:1/medal.png");
    item.portraitWidgetImg = QStringLiteral("http://127.0.0.1:1/wear.png");
    return item;
}

} // namespace

class TestPersonalPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WIDGETTEST_FIXED_FONT();
        // The program's request client, as main() makes it: the panel asks it for the medal.
        m_client = new CYqNetworkRequest(nullptr);
    }
    // The panels are locals of the test functions, so they are gone by the time the client is
    // deleted here.
    void cleanupTestCase() { delete m_client; }
    // Qt Test runs this before each test function. The core is a singleton, so a name or shop
    // record set by one test would otherwise show up in the next. The name has to be in place
    // before a panel is constructed.
    void init()
    {
        setRole(Role::Student);
        CYqYavCore::instance()->loginInfo.selfInfo.name = QStringLiteral("Me");
        CYqYavCore::instance()->headWears.clear();
    }

    void startsWithTheOwnName();
    void updateInfoShowsPlainTexts();
    void capsuleFollowsTheNumbers();
    void shopRecordOfTheOwnUserOnly();
    void starTips();
    void screenshot();

private:
    CYqNetworkRequest* m_client = nullptr;
};

// No updateInfo() is called here, so the name can only come from selfInfo, which init() set to
// "Me".
void TestPersonalPanel::startsWithTheOwnName()
{
    CStudentPersonalInfoPanel panel(nullptr);
    QCOMPARE(panel.nameLabel()->text(), QStringLiteral("Me"));
    QCOMPARE(panel.coinCountLabel()->text(), QStringLiteral("0"));
    QCOMPARE(panel.praiseCountLabel()->text(), QStringLiteral("0"));
    // The casts give the list one element type. isHidden() reads a star's own flag, whereas
    // isVisible() would be false for any child here because the panel is not shown.
    for (QWidget* star : {static_cast<QWidget*>(panel.shoppingStar()), static_cast<QWidget*>(panel.signOnStar()),
                          static_cast<QWidget*>(panel.coinStar()), static_cast<QWidget*>(panel.praiseStar())})
        QVERIFY(star->isHidden());
    QCOMPARE(panel.capsule()->height(), 17);
}

void TestPersonalPanel::updateInfoShowsPlainTexts()
{
    CStudentPersonalInfoPanel panel(nullptr);
    YqUserInfo me = student(QStringLiteral("self"), QStringLiteral("<i>Me</i>"));
    me.tutorRealmGroupName = QStringLiteral("Lions");
    me.coinCount = 7;
    me.thumbUpCount = 3;
    panel.updateInfo(me);
    QCOMPARE(panel.nameLabel()->text(), QStringLiteral("<i>Me</i>"));
    // text() returns the raw string in either format, so the format is checked as well: with
    // Qt::PlainText the tags are drawn as characters.
    QCOMPARE(panel.nameLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(panel.groupLabel()->text(), QStringLiteral("[Lions]"));
    QCOMPARE(panel.coinCountLabel()->text(), QStringLiteral("7"));
    QCOMPARE(panel.praiseCountLabel()->text(), QStringLiteral("3"));
    // A second update has to overwrite the first one: with the group name cleared, "[Lions]"
    // becomes "[]", and the brackets stay.
    me.tutorRealmGroupName.clear();
    panel.updateInfo(me);
    QCOMPARE(panel.groupLabel()->text(), QStringLiteral("[]"));
}

void TestPersonalPanel::capsuleFollowsTheNumbers()
{
    CStudentPersonalInfoPanel panel(nullptr);
    panel.show();
    panel.setCoin(5);
    const int narrow = panel.capsule()->width();
    // Setting the same number again must not change the width, which would catch a capsule that
    // grows with each call.
    panel.setCoin(5);
    QCOMPARE(panel.capsule()->width(), narrow);
    panel.setCoin(12345);
    QCOMPARE(panel.coinCountLabel()->text(), QStringLiteral("12345"));
    const int wide = panel.capsule()->width();
    QVERIFY2(wide > narrow, qPrintable(QStringLiteral("%1 <= %2").arg(wide).arg(narrow)));
    // Going back from five digits to one must give exactly the first width, so the capsule shrinks
    // as well as grows.
    panel.setCoin(5);
    QCOMPARE(panel.capsule()->width(), narrow);
    // The coin count is back at 5 and the width at its narrow value, so the extra width can only
    // come from the praise count.
    panel.setPraise(99999);
    QVERIFY(panel.capsule()->width() > narrow);
    QCOMPARE(panel.capsule()->height(), 17);
}

void TestPersonalPanel::shopRecordOfTheOwnUserOnly()
{
    // "SELF" differs from the own id "self" in case alone. The star staying hidden after
    // updateInfo() shows that ids are compared case-sensitively.
    CYqYavCore::instance()->headWears = {shopRecord(QStringLiteral("SELF"), QStringLiteral("Other's medal")),
                                         shopRecord(QStringLiteral("other"), QStringLiteral("Other"))};
    CStudentPersonalInfoPanel panel(nullptr);
    panel.updateInfo(student(QStringLiteral("self"), QStringLiteral("Me")));
    QVERIFY(panel.shoppingStar()->isHidden());
    QVERIFY(panel.shoppingTip().isEmpty());
    // The matching record is placed behind two that must be skipped, so a lookup that took the
    // first entry would show the wrong medal.
    CYqYavCore::instance()->headWears.append(shopRecord(QStringLiteral("self"), QStringLiteral("Gold")));
    panel.updateHeadWearAndShoppingStar(QStringLiteral("self"));
    QVERIFY(!panel.shoppingStar()->isHidden());
    QCOMPARE(panel.shoppingTip(), QStringLiteral("Gold"));
    // Later records of others, and a user without a record, keep it.
    panel.updateHeadWearAndShoppingStar(QStringLiteral("nobody"));
    QVERIFY(!panel.shoppingStar()->isHidden());
    QCOMPARE(panel.shoppingTip(), QStringLiteral("Gold"));
}

void TestPersonalPanel::starTips()
{
    CStudentPersonalInfoPanel panel(nullptr);
    panel.show();
    // These three tips are fixed texts and are asked for directly. The shopping star's tip follows
    // the medal name and is tested through hover events below.
    QCOMPARE(panel.starTip(panel.signOnStar()), QStringLiteral("签到之星"));
    QCOMPARE(panel.starTip(panel.praiseStar()), QStringLiteral("表扬之星"));
    QCOMPARE(panel.starTip(panel.coinStar()), QStringLiteral("金币之星"));

    // An empty medal name: no tip.
    panel.showShoppingStar(QString(), QString());
    send(static_cast<QLabel*>(panel.shoppingStar()), QEvent::Enter);
    QVERIFY(!QToolTip::isVisible());
    // A medal name with markup is shown as text.
    panel.showShoppingStar(QString(), QStringLiteral("<b>Gold</b>"));
    send(static_cast<QLabel*>(panel.shoppingStar()), QEvent::Enter);
    // A tip may come up some time after the Enter event, so the check polls for up to ten seconds
    // instead of looking once.
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 10000);
    // The tip is itself rich text, as its opening font tag shows, so the name's angle brackets
    // must arrive as entities to be read as characters.
    QVERIFY2(QToolTip::text().contains(QStringLiteral("&lt;b&gt;Gold&lt;/b&gt;")), qPrintable(QToolTip::text()));
    QVERIFY(QToolTip::text().startsWith(QStringLiteral("<font style=\"font-size:12px;color:#666666;")));
    send(static_cast<QLabel*>(panel.shoppingStar()), QEvent::Leave);
    // The first tip has to be gone before the next star is entered, or the following visibility
    // check could pass on the old tip.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 10000);
    send(panel.signOnStar(), QEvent::Enter);
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 10000);
    QVERIFY(QToolTip::text().contains(QStringLiteral("签到之星")));
    send(panel.signOnStar(), QEvent::Leave);
}

void TestPersonalPanel::screenshot()
{
    CYqYavCore::instance()->changeAppTheme(YqGlobal::ThemeDefault, -1, true);
    QWidget back;
    back.setObjectName(QStringLiteral("back"));
    // The selector names the object, so the dark background applies to this widget and is not
    // inherited by the panel inside it.
    back.setStyleSheet(QStringLiteral("QWidget#back{background:#282828;}"));
    back.resize(300, 60);
    // The parent owns the panel and deletes it when it goes out of scope.
    auto* panel = new CStudentPersonalInfoPanel(&back);
    panel->setGeometry(0, 0, 300, 60);
    YqUserInfo me = student(QStringLiteral("self"), QStringLiteral("小明同学"));
    me.tutorRealmGroupName = QStringLiteral("第一组");
    me.coinCount = 12345;
    me.thumbUpCount = 42;
    panel->updateInfo(me);
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    widgettest::saveShot(&back, QStringLiteral("students_personalpanel"));
    // The capsule's geometry is relative to the panel, so it is shifted into the coordinates of
    // the painted parent. The colour repeats #282828 from the style sheet, and the two must change
    // together.
    QVERIFY(widgettest::inkPixels(widgettest::painted(&back), panel->capsule()->geometry().translated(panel->pos()),
                                  QColor(0x28, 0x28, 0x28)) > 0);
}

QTEST_MAIN(TestPersonalPanel)
#include "tst_personalpanel.moc"
