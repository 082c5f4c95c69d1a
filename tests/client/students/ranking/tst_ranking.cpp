// The class ranking without a room: which results it takes, its pages and tabs per lesson kind,
// the rows' places, medals and counts, the pinned own row and the cap on row widgets.
#include "CClassSortListWidget.h"
#include "CElidedLabel.h"
#include "CStudentHeadWidget.h"
#include "StudentsTestKit.h"
#include "WidgetFont.h"
#include "WidgetTestKit.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace studentstest;

namespace {

// Places count up from 1 while coins fall from 100: ranking(3) yields u1, u2 and u3 with 100, 99
// and 98 coins. Beyond 101 entries the coins turn negative. An empty ownId matches none of the
// entries.
RankInfo ranking(int entries, const QString& ownId = QString())
{
    RankInfo info;
    info.userId = ownId;
    info.userName = QStringLiteral("me");
    for (int i = 0; i < entries; ++i) {
        RankUserInfo entry;
        entry.userId = QStringLiteral("u%1").arg(i + 1);
        entry.userName = QStringLiteral("User %1").arg(i + 1);
        entry.rankNo = i + 1;
        entry.coinCount = 100 - i;
        info.rankUsers << entry;
    }
    // The count is a field of its own beside the list, so it has to be kept equal to the number of
    // entries added.
    info.rankUsersCount = entries;
    return info;
}

// Writes to the shared core. Call it before constructing the list widget, whose tabs are already
// checked right after construction.
void setLesson(int classType, int courseMark, const QString& progress)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.classType = classType;
    core->courseInfo.courseMark = courseMark;
    core->courseInfo.progress = progress;
}

} // namespace

class TestRanking : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WIDGETTEST_FIXED_FONT();
        startTracker();
    }
    // The lesson set here equals the "other" data row: no tabs, and the all-class ranking. The
    // tests that pass SortListAllClazz without calling setLesson() depend on it.
    void init()
    {
        freshState();
        setLesson(2, 0, YqLessonWords::inLesson());
    }

    void tabsPerLessonKind_data();
    void tabsPerLessonKind();
    void otherRankingIsRefused();
    void notStartedPage_data();
    void notStartedPage();
    void placesAndCounts_data();
    void placesAndCounts();
    void ownRowPinnedWhileOutOfView();
    void rowWidgetsAreCapped();
};

// The tabs column holds the expected visibility of buttons 0, 1 and 2 in that order, and an empty
// list means there is no tab group. For "big", button 0 is hidden and the ranking starts on 1.
void TestRanking::tabsPerLessonKind_data()
{
    QTest::addColumn<int>("classType");
    QTest::addColumn<int>("courseMark");
    QTest::addColumn<QList<bool>>("tabs");
    QTest::addColumn<int>("selected");
    QTest::newRow("big") << 0 << 0 << QList<bool>{false, true, true} << 1;
    QTest::newRow("small") << 2 << 2 << QList<bool>{true, false, true} << 0;
    QTest::newRow("other") << 2 << 0 << QList<bool>() << 2;
}

void TestRanking::tabsPerLessonKind()
{
    QFETCH(int, classType);
    QFETCH(int, courseMark);
    QFETCH(QList<bool>, tabs);
    setLesson(classType, courseMark, YqLessonWords::inLesson());
    CClassSortListWidget list(nullptr);
    // Before the first refresh the type is the all-class one in all three rows. The lesson kind's
    // own choice, such as 1 for "big", takes effect in refreshRankInfo().
    QCOMPARE(list.sortType(), YqGlobal::SortListAllClazz);
    QList<bool> shown;
    // Without a group the list stays empty and equals the empty list of the "other" row. Button
    // ids double as sort type values, which the checkedId() comparison below relies on.
    if (QButtonGroup* group = list.tabGroup()) {
        for (int id = 0; id < 3; ++id)
            shown << !group->button(id)->isHidden();
    }
    QCOMPARE(shown, tabs);
    list.refreshRankInfo();
    // QTEST looks up the expected value in the data column by its name, so that column needs no
    // QFETCH.
    QTEST(int(list.sortType()), "selected");
    QCOMPARE(list.uiType(), CClassSortListWidget::UiLoading);
    QCOMPARE(list.stateText(), QStringLiteral("排行榜加载中，请稍后"));
    if (list.tabGroup())
        QCOMPARE(list.tabGroup()->checkedId(), int(list.sortType()));
}

void TestRanking::otherRankingIsRefused()
{
    // This is the "big" lesson kind, so the refresh selects button 1, the own class.
    setLesson(0, 0, YqLessonWords::inLesson());
    CClassSortListWidget list(nullptr);
    list.resize(300, 600);
    list.refreshRankInfo();
    QCOMPARE(list.sortType(), YqGlobal::SortListSelfClazz);
    // A reply for a ranking that is not selected is turned down: the call returns false, and
    // neither the page nor the stored data changes. Otherwise a late reply for a tab already left
    // would fill the wrong list.
    QVERIFY(!list.setRankInfo(ranking(3), YqGlobal::SortListAllClazz));
    QCOMPARE(list.uiType(), CClassSortListWidget::UiLoading);
    QVERIFY(list.rankInfo().rankUsers.isEmpty());
    // Clicking the checked tab does nothing; another one asks again through the loading page.
    list.tabGroup()->button(1)->click();
    QCOMPARE(list.sortType(), YqGlobal::SortListSelfClazz);
    list.tabGroup()->button(2)->click();
    QCOMPARE(list.sortType(), YqGlobal::SortListAllClazz);
    QCOMPARE(list.uiType(), CClassSortListWidget::UiLoading);
    // Two clicks leave one event, so the click on the tab that was already checked recorded
    // nothing.
    QCOMPARE(takeEvents(), QStringList{"tea_rank_tab_qb/0090"});
    // The same data that was refused above is accepted now, because the selected ranking has
    // become the all-class one. The page is then switched by a separate call to changeUiType().
    QVERIFY(list.setRankInfo(ranking(3), YqGlobal::SortListAllClazz));
    list.changeUiType(CClassSortListWidget::UiList);
    QCOMPARE(list.rankInfo().rankUsers.size(), 3);
}

void TestRanking::notStartedPage_data()
{
    // The role travels as an int and is cast back in the test, so the enum needs no metatype of
    // its own.
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hint");
    QTest::newRow("teacher") << int(Role::Teacher) << "开始上课后开启排行榜" << false;
    QTest::newRow("student") << int(Role::Student) << "主讲老师开始上课后开启排行榜" << true;
}

void TestRanking::notStartedPage()
{
    QFETCH(int, role);
    setRole(Role(role));
    setLesson(2, 0, YqLessonWords::preLesson());
    CClassSortListWidget list(nullptr);
    list.refreshRankInfo();
    // The same refresh leads to the loading page during a lesson, as tabsPerLessonKind() checks.
    // Before the lesson it leads to this page.
    QCOMPARE(list.uiType(), CClassSortListWidget::UiNotStarted);
    QTEST(list.stateText(), "text");
    // The hint is found by its text among all labels. The list is not shown, so isHidden() is the
    // usable check: isVisible() would be false for both roles.
    bool hintShown = false;
    for (QLabel* label : list.findChildren<QLabel*>())
        hintShown = hintShown || (label->text() == QStringLiteral("上课积极主动排名更靠前哦") && !label->isHidden());
    QTEST(hintShown, "hint");
}

// Places 1 to 3 show a medal and no text. Group medals carry the place plus 10, so place 3 gives
// 13, and 0 means no medal. Places of zero or below read "--". Counts are written out up to 9999,
// become "1w+" at 10000, and are shown as "0" when negative.
void TestRanking::placesAndCounts_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("placeText");
    QTest::addColumn<int>("medal");
    QTest::addColumn<QString>("countText");
    QTest::newRow("gold") << 1 << false << 9999 << "" << 1 << "9999";
    QTest::newRow("bronze of groups") << 3 << true << 10000 << "" << 13 << "1w+";
    QTest::newRow("silver of groups") << 2 << true << 0 << "" << 12 << "0";
    QTest::newRow("fourth") << 4 << false << -7 << "4" << 0 << "0";
    QTest::newRow("no place") << 0 << false << 5 << "--" << 0 << "5";
    QTest::newRow("negative place") << -2 << false << 5 << "--" << 0 << "5";
}

void TestRanking::placesAndCounts()
{
    QFETCH(int, place);
    QFETCH(bool, group);
    QFETCH(int, count);
    QFETCH(int, medal);
    CClassSortListItem item(nullptr);
    RankUserInfo info;
    info.userId = QStringLiteral("u1");
    info.userName = QStringLiteral("<b>Ann</b>");
    info.rankNo = place;
    info.coinCount = count;
    // Coins and praises get the same number, so the one countText column covers both labels.
    info.praisedCount = count;
    item.updateUserInfo(info, group);
    QTEST(item.placeLabel()->text(), "placeText");
    QCOMPARE(!item.medalLabel()->isHidden(), medal != 0);
    if (medal != 0)
        QCOMPARE(item.medalLabel()->property("signed").toInt(), medal);
    QTEST(item.coinCountLabel()->text(), "countText");
    QTEST(item.praiseCountLabel()->text(), "countText");
    QCOMPARE(item.nameLabel()->text(), QStringLiteral("<b>Ann</b>"));
    QCOMPARE(item.nameLabel()->textFormat(), Qt::PlainText);
    // The group ranking shows no head pictures.
    QCOMPARE(item.headWidget()->isHidden(), group);
}

void TestRanking::ownRowPinnedWhileOutOfView()
{
    setRole(Role::Student);
    CClassSortListWidget list(nullptr);
    // Rows are 60 px high, so 40 of them need 2400 px and cannot fit into 400. That leaves room to
    // scroll the second row out of view.
    list.resize(300, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.ownItem());
    QVERIFY(list.ownItem()->isHidden());
    list.refreshRankInfo();
    QVERIFY(list.setRankInfo(ranking(40, QStringLiteral("u2")), YqGlobal::SortListAllClazz));
    // Still on the loading page: nothing pinned yet.
    QVERIFY(list.ownItem()->isHidden());
    list.changeUiType(CClassSortListWidget::UiList);
    // The own row is the second one, in view and highlighted.
    auto ownRow = [&list]() -> CClassSortListItem* {
        for (CClassSortListItem* item : list.items()) {
            if (!item->isHidden() && item->isOwnUser())
                return item;
        }
        return nullptr;
    };
    QVERIFY(ownRow());
    // The second row lies one row height of 60 px further down than the first, plus a 10 px
    // offset.
    QCOMPARE(ownRow()->geometry().top(), 60 + 10);
    // The name in the client's font; previously "Microsoft YaHei", which Debian lacks.
    QCOMPARE(YqPaintedTexts::familiesOf(ownRow(), QStringLiteral("User 2")), QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
    QVERIFY(list.ownItem()->isHidden());
    // At the far end the row of u2 is out of view and the pinned row takes its place. Scrolling
    // back reverses this, so the own user is not shown twice.
    list.scrollArea()->verticalScrollBar()->setValue(list.scrollArea()->verticalScrollBar()->maximum());
    QVERIFY(!ownRow());
    QVERIFY(!list.ownItem()->isHidden());
    list.scrollArea()->verticalScrollBar()->setValue(0);
    QVERIFY(ownRow());
    QVERIFY(list.ownItem()->isHidden());
    list.changeUiType(CClassSortListWidget::UiLoading);
    QVERIFY(list.ownItem()->isHidden());
}

void TestRanking::rowWidgetsAreCapped()
{
    CClassSortListWidget list(nullptr);
    // A height of 8000 px has room for about 133 rows of 60 px, more than the cap of 100.
    list.resize(300, 8000);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.refreshRankInfo();
    QVERIFY(list.setRankInfo(ranking(300), YqGlobal::SortListAllClazz));
    list.changeUiType(CClassSortListWidget::UiList);
    QCOMPARE(list.items().size(), 100);
    // Scrolling reuses the widgets for the rows that come into view.
    const int visibleRows = list.scrollArea()->height() / 60;
    // This guards the check above: since the view could hold over 100 rows, the count of 100 comes
    // from the cap and not from a smaller window.
    QVERIFY(visibleRows > 100);
    list.resize(300, 600);
    // The scroll area may take its new height after resize() has returned, so the test waits
    // before it scrolls.
    QTRY_VERIFY(list.scrollArea()->height() < 700);
    // 300 rows make about 18000 px, so 12000 can be reached. It brings the row with index 200 to
    // the top.
    list.scrollArea()->verticalScrollBar()->setValue(60 * 200);
    QCOMPARE(list.items().size(), 100);
    int shown = 0;
    for (CClassSortListItem* item : list.items()) {
        if (!item->isHidden()) {
            ++shown;
            // One row of slack admits a row cut off at the upper edge: index 199 starts at 199 *
            // 60 + 10 = 11950, which is above the limit of 11940.
            QVERIFY(item->geometry().top() >= 60 * 200 - 60);
        }
    }
    // About ten rows fit into 600 px, and the upper bound leaves some slack. The lower bound keeps
    // the test from passing with no row shown at all.
    QVERIFY(shown > 0 && shown < 15);
}

QTEST_MAIN(TestRanking)
#include "tst_ranking.moc"
