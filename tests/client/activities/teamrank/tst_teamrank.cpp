/*
 * Feeds made-up rankings to the CTeamRankManager singleton and follows the result windows as a
 * student would, with mouse clicks on Continue or Close. A ranking can bring up a group page and
 * then an own-group page, and the end of that chain shows as one questionnaire request at a local
 * HTTP server. The tests therefore count requests, logged events and living windows. The manager
 * outlives each test, so init() supplies a fresh room and an empty request list, and cleanup()
 * closes whatever is still open. The table-driven tests check tip texts, shortened names and coin
 * counts without running the chain.
 */
#include "ActivityFixture.h"
#include "CMaskWidget.h"
#include "CTeamBoardWidget.h"
#include "CTeamItemWidget.h"
#include "CTeamRankManager.h"
#include "CTeamRankWidget.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "httpserver/YqTestHttpServer.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace activitytest;

namespace {

// Request path that marks the end of a chain; the tests expect it once per chain, however the
// chain ends.
const QString kTrigger = QStringLiteral("/yav-vomble/questionnaire/getQuestionnaireTrigger");

pkGroupInfo group(const QString& name, int rank, bool mine = false, int coins = 0)
{
    pkGroupInfo g;
    g.groupName = name;
    g.rankNo = rank;
    g.isMine = mine;
    g.coinCount = coins;
    g.praisedCount = rank * 3;
    return g;
}

userGroupInfo member(const QString& id, const QString& name, int rank = 0)
{
    userGroupInfo u;
    u.userId = id;
    u.userName = name;
    u.coinCount = 12;
    u.praisedCount = 3;
    u.selfRankNo = rank;
    return u;
}

// A negative count leaves that list as rankData itself sets it up, while 0 attaches an empty list;
// the tests rely on the difference. The second group is the own one, and coins fall with rank:
// ranking(3, 5) gives 300, 200 and 100. The third member is "me" with rank 3, so an own row among
// the members needs at least 3 users.
rankData* ranking(int groups, int users)
{
    auto* data = new rankData;
    if (groups >= 0) {
        data->groupList = new QList<pkGroupInfo>;
        for (int i = 0; i < groups; ++i)
            data->groupList->append(group(QStringLiteral("第%1组").arg(i + 1), i + 1, i == 1, 100 * (groups - i)));
    }
    if (users >= 0) {
        data->userList = new QList<userGroupInfo>;
        for (int i = 0; i < users; ++i)
            data->userList->append(i == 2 ? member(QStringLiteral("me"), QStringLiteral("Me"), 3)
                                          : member(QStringLiteral("u%1").arg(i), QStringLiteral("同学%1").arg(i)));
    }
    return data;
}

// Does nothing unless YQ_SCREENSHOT_DIR is set. The directory has to exist, as saving does not
// create it, and a later data row overwrites the picture of an earlier one.
void saveShot(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The click may lead to the window's deletion, so callers that look at the window afterwards hold
// it in a QPointer.
void clickContinue(CTeamRankWidget* window)
{
    QTest::mouseClick(window->board()->continueButton(), Qt::LeftButton);
}

} // namespace

class TestTeamRank : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void chain_data();
    void chain();
    void closeOnGroupPageSkipsOwnGroup();
    void secondRankingBuildsNothingNew();
    void ownGroupWaitsForTheGroupPage();
    void noWindowStillAsksForQuestionnaire();
    void tips_data();
    void tips();
    void rowsAndCards();
    void names_data();
    void names();
    void counts_data();
    void counts();
    void emptyAndHugeLists();

private:
    // Counts from the last init(), which clears the server's list before each test and each data
    // row.
    int triggers() const { return m_http.requests(kTrigger).size(); }
    // Waits for a possible late request, then for the deleted windows.
    void settle();

    YqTestHttpServer m_http;
    std::unique_ptr<ActivityRoom> m_room;
};

void TestTeamRank::initTestCase()
{
    // A failure here makes Qt Test skip all test functions, so none runs without the server.
    QVERIFY(m_http.start());
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("\"0\"", "", "false"));
}

void TestTeamRank::init()
{
    m_room.reset(new ActivityRoom(Role::Student));
    // Has to be set before a ranking is created, so that the questionnaire request reaches the
    // local server.
    CYqYavCore::instance()->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    m_http.clearRequests();
}

// Qt Test runs this after a failed test too. The windows are children of the room's window, so
// they are closed and their deletion awaited before the room goes.
void TestTeamRank::cleanup()
{
    CTeamRankManager::instance()->closeRankWidget();
    QTRY_VERIFY_WITH_TIMEOUT(m_room->window()->findChildren<CTeamRankWidget*>().isEmpty(), 10000);
    m_room.reset();
}

// A failed wait returns from this helper only, and the calling test runs on to its next check.
void TestTeamRank::settle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!CTeamRankManager::instance()->isShowAfterClassRankWidget(), 10000);
    // Nothing else may follow: an echo of the last request would arrive by now.
    QTest::qWait(300);
}

void TestTeamRank::chain_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<bool>("groupPageFirst");
    QTest::newRow("one group: own group at once") << 1 << false;
    QTest::newRow("two groups: PK page first") << 2 << true;
    QTest::newRow("five groups: PK page first") << 5 << true;
}

void TestTeamRank::chain()
{
    QFETCH(int, groups);
    QFETCH(bool, groupPageFirst);
    CTeamRankManager* ranks = CTeamRankManager::instance();
    ranks->creatRankWidget(ranking(groups, 4));
    QVERIFY(ranks->isShowAfterClassRankWidget());
    // Both pages exist from the start, with the own-group page hidden. The QPointer turns null on
    // deletion, which is what the later !own check reads.
    QPointer<CTeamRankWidget> own = ranks->userGroupWidget();
    QVERIFY(own);
    QCOMPARE(own->kind(), QStringLiteral("userGroup"));
    if (groupPageFirst) {
        QPointer<CTeamRankWidget> pk = ranks->pkGroupWidget();
        QVERIFY(pk);
        QCOMPARE(pk->kind(), QStringLiteral("PKGroup"));
        QVERIFY(pk->isVisible());
        QVERIFY(!own->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(pk));
        saveShot(pk, QStringLiteral("teamrank-pkgroup"));
        clickContinue(pk);
        QTRY_VERIFY(!pk);
        QCOMPARE(m_room->takeEvents().filter(QStringLiteral("stu_zbj_jskczpkph_jx")).size(), 1);
        // Moving from the group page to the own-group page must not ask for the questionnaire yet.
        QCOMPARE(triggers(), 0);
    } else {
        // Passes whether the group page was not built at all or goes away shortly after.
        QTRY_VERIFY(!ranks->pkGroupWidget());
    }
    QVERIFY(own->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(own));
    saveShot(own, QStringLiteral("teamrank-usergroup"));
    clickContinue(own);
    QTRY_COMPARE_WITH_TIMEOUT(triggers(), 1, 10000);
    settle();
    // The wait above stops at the first request, so a duplicate arriving during settle() shows up
    // only in this second count.
    QCOMPARE(triggers(), 1);
    QVERIFY(!own);
    QCOMPARE(m_room->takeEvents().filter(QStringLiteral("stu_zbj_jskcbzpkzj_jx")).size(), 1);
}

// Close on the group page ends the whole chain: the hidden own-group page is deleted too, the
// questionnaire is still requested once, and neither Continue event is logged.
void TestTeamRank::closeOnGroupPageSkipsOwnGroup()
{
    CTeamRankManager* ranks = CTeamRankManager::instance();
    ranks->creatRankWidget(ranking(3, 4));
    QPointer<CTeamRankWidget> pk = ranks->pkGroupWidget();
    QPointer<CTeamRankWidget> own = ranks->userGroupWidget();
    QVERIFY(pk && own);
    QTest::mouseClick(pk->closeButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(triggers(), 1, 10000);
    settle();
    QVERIFY(!pk);
    QVERIFY(!own);
    QCOMPARE(triggers(), 1);
    QVERIFY(m_room->takeEvents().filter(QStringLiteral("stu_zbj_")).isEmpty());
}

void TestTeamRank::secondRankingBuildsNothingNew()
{
    CTeamRankManager* ranks = CTeamRankManager::instance();
    ranks->creatRankWidget(ranking(2, 2));
    QPointer<CTeamRankWidget> pk = ranks->pkGroupWidget();
    QPointer<CTeamRankWidget> own = ranks->userGroupWidget();
    ranks->creatRankWidget(ranking(4, 5));
    QCOMPARE(ranks->pkGroupWidget(), pk.data());
    QCOMPARE(ranks->userGroupWidget(), own.data());
    // The second ranking had 4 groups; the manager still holds the 2 of the first while its
    // windows are up.
    QCOMPARE(ranks->groups().size(), 2);
    QCOMPARE(m_room->window()->findChildren<CTeamRankWidget*>().size(), 2);
    clickContinue(pk);
    QTRY_VERIFY(own->isVisible());
    clickContinue(own);
    QTRY_COMPARE_WITH_TIMEOUT(triggers(), 1, 10000);
    settle();
    QCOMPARE(triggers(), 1); // each confirm is connected once
}

// The group page is up when a ranking with the own group's members arrives: their page waits
// for the group page's Continue.
void TestTeamRank::ownGroupWaitsForTheGroupPage()
{
    CTeamRankManager* ranks = CTeamRankManager::instance();
    // Without a member list only the group page is built.
    ranks->creatRankWidget(ranking(3, -1));
    QPointer<CTeamRankWidget> pk = ranks->pkGroupWidget();
    QVERIFY(pk && pk->isVisible());
    QVERIFY(!ranks->userGroupWidget());
    ranks->creatRankWidget(ranking(2, 4));
    QPointer<CTeamRankWidget> own = ranks->userGroupWidget();
    QVERIFY(own);
    QCOMPARE(ranks->pkGroupWidget(), pk.data());
    QVERIFY(pk->isVisible());
    // Gives a delayed show() time to happen before the page is checked as still hidden.
    QTest::qWait(100);
    QVERIFY(!own->isVisible());
    clickContinue(pk);
    QTRY_VERIFY(!pk);
    QVERIFY(own->isVisible());
    QCOMPARE(triggers(), 0);
    clickContinue(own);
    QTRY_COMPARE_WITH_TIMEOUT(triggers(), 1, 10000);
    settle();
    QCOMPARE(triggers(), 1);
}

void TestTeamRank::noWindowStillAsksForQuestionnaire()
{
    // A single group gets no group page and a missing member list no own-group page, so the
    // request has to go out without any click.
    CTeamRankManager::instance()->creatRankWidget(ranking(1, -1));
    QTRY_COMPARE_WITH_TIMEOUT(triggers(), 1, 10000);
    settle();
    QCOMPARE(triggers(), 1);
}

void TestTeamRank::tips_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("text");
    QTest::newRow("group 1") << "PKGroup" << 1 << QStringLiteral("本组在本次课堂PK中获得NO.1，你们表现都很棒哦！");
    QTest::newRow("group 2") << "PKGroup" << 2 << QStringLiteral("本组在本次课堂PK中获得NO.2，距离冠军仅一步之遥哦～");
    QTest::newRow("group 4") << "PKGroup" << 4 << QStringLiteral("本组在本次课堂PK中获得NO.4，继续加油哦！");
    QTest::newRow("member 1") << "userGroup" << 1 << QStringLiteral("你在本组中，贡献值排名第1，堪称表率！");
    QTest::newRow("member 3") << "userGroup" << 3 << QStringLiteral("你在本组中，贡献值排名第3，还可以做的更好哦!");
    QTest::newRow("other kind") << "other" << 1 << QStringLiteral("unchanged");
}

void TestTeamRank::tips()
{
    QFETCH(QString, kind);
    QFETCH(int, rank);
    QFETCH(QString, text);
    CTeamBoardWidget board;
    // Seeds the label so that the "other kind" row can prove the text is left alone, although
    // kind() still takes the new value.
    board.tipsLabel()->setText(QStringLiteral("unchanged"));
    board.setTipsLabelText(kind, rank);
    QCOMPARE(board.tipsLabel()->text(), text);
    QCOMPARE(board.kind(), kind);
}

void TestTeamRank::rowsAndCards()
{
    CTeamRankManager* ranks = CTeamRankManager::instance();
    ranks->creatRankWidget(ranking(3, 5));
    CTeamRankWidget* pk = ranks->pkGroupWidget();
    const QList<CTeamItemWidget*> rows = pk->findChildren<CTeamItemWidget*>();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1)->teamLabel()->text(), QStringLiteral("第2组"));
    QVERIFY(rows.at(1)->isMainWidget());
    QVERIFY(!rows.at(0)->isMainWidget());
    QVERIFY(!rows.at(0)->rankLabel()->pixmap()->isNull()); // ranks 1 to 3 are medals
    QCOMPARE(rows.at(0)->coinLabel()->text(), QStringLiteral("300"));
    QCOMPARE(pk->board()->tipsLabel()->text(), QStringLiteral("本组在本次课堂PK中获得NO.2，距离冠军仅一步之遥哦～"));
    QCOMPARE(pk->titleLabel()->text(), QStringLiteral("小组PK战绩"));

    CTeamRankWidget* own = ranks->userGroupWidget();
    const QList<CUserItemWidget*> cards = own->findChildren<CUserItemWidget*>();
    QCOMPARE(cards.size(), 5);
    QVERIFY(cards.at(2)->isMainWidget());
    // The page is still hidden, so its layout has not necessarily run; without this the y
    // positions compared below could be stale.
    own->board()->contentWidget()->layout()->activate();
    QCOMPARE(cards.at(0)->y(), cards.at(2)->y()); // three cards a row
    QVERIFY(cards.at(3)->y() > cards.at(0)->y());
    QCOMPARE(own->board()->tipsLabel()->text(), QStringLiteral("你在本组中，贡献值排名第3，还可以做的更好哦!"));
    QCOMPARE(own->titleLabel()->text(), QStringLiteral("本组战绩"));
    QCOMPARE(own->size(), m_room->window()->size());
    QCOMPARE(own->mask()->maskColor(), QColor(Qt::black));

    CTeamItemWidget fourth;
    fourth.setIconLabel(4);
    QCOMPARE(fourth.rankLabel()->text(), QStringLiteral("4"));
}

// The dots come on top of the kept characters: 9 characters with keep 8 become 8 plus "...", while
// a name of exactly 8 stays whole.
void TestTeamRank::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("keep");
    QTest::addColumn<QString>("shown");
    QTest::newRow("group of 8") << "一二三四五六七八" << 8 << "一二三四五六七八";
    QTest::newRow("group of 9") << "一二三四五六七八九" << 8 << "一二三四五六七八...";
    QTest::newRow("member of 5") << "ABCDE" << 5 << "ABCDE";
    QTest::newRow("member of 6") << "ABCDEF" << 5 << "ABCDE...";
    QTest::newRow("empty") << "" << 5 << "";
}

void TestTeamRank::names()
{
    QFETCH(QString, name);
    QFETCH(int, keep);
    QFETCH(QString, shown);
    QCOMPARE(teamrank::shortName(name, keep), shown);
}

// The short form starts at exactly 10000. Negative counts stay as plain digits, however large.
void TestTeamRank::counts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    QTest::newRow("9999") << 9999 << "9999";
    QTest::newRow("10000") << 10000 << "1w+";
    QTest::newRow("negative") << -20000 << "-20000";
    QTest::newRow("zero") << 0 << "0";
}

void TestTeamRank::counts()
{
    QFETCH(int, count);
    QFETCH(QString, shown);
    QCOMPARE(teamrank::countText(count), shown);
}

void TestTeamRank::emptyAndHugeLists()
{
    CTeamRankManager* ranks = CTeamRankManager::instance();
    // An empty member list still builds the own-group page, unlike the missing list in
    // noWindowStillAsksForQuestionnaire().
    ranks->creatRankWidget(ranking(2, 0));
    QPointer<CTeamRankWidget> own = ranks->userGroupWidget();
    QVERIFY(own);
    QVERIFY(own->findChildren<CUserItemWidget*>().isEmpty());
    QVERIFY(own->board()->kind().isEmpty()); // no own row: no tips, no event
    clickContinue(ranks->pkGroupWidget());
    QTRY_VERIFY(own->isVisible());
    clickContinue(own);
    QTRY_COMPARE_WITH_TIMEOUT(triggers(), 1, 10000);
    settle();
    QVERIFY(m_room->takeEvents().filter(QStringLiteral("stu_zbj_jskcbzpkzj_jx")).isEmpty());

    // The first chain has ended by now, so this ranking gets new windows, with one row or card per
    // entry and no upper limit at these sizes. cleanup() closes them.
    ranks->creatRankWidget(ranking(400, 60));
    QCOMPARE(ranks->pkGroupWidget()->findChildren<CTeamItemWidget*>().size(), 400);
    QCOMPARE(ranks->userGroupWidget()->findChildren<CUserItemWidget*>().size(), 60);
}

// Creates the QApplication that the widgets need. The moc include after it is required because a
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestTeamRank)
#include "tst_teamrank.moc"
