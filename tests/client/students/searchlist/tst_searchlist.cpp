// The search box's signals, and the result list: its rows and gaps, the few item widgets it
// reuses while scrolling, its not-found page, the mode it passes on, and the lookups the roster
// makes over it.
#include "CCommonSearchEdit.h"
#include "CStudentListWidget.h"
#include "CStudentSearchItem.h"
#include "CStudentSearchListWidget.h"
#include "CStudentSearchWidget.h"
#include "CYqNetworkRequest.h"
#include "StudentsTestKit.h"
#include "WidgetTestKit.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <deque>

using namespace studentstest;

namespace {

struct Records {
    std::deque<YqUserInfo> users;
    QList<QPointer<YqUserInfo>> make(int count)
    {
        QList<QPointer<YqUserInfo>> out;
        for (int i = 0; i < count; ++i) {
            users.push_back(student(QStringLiteral("u%1").arg(users.size()), QStringLiteral("Name %1").arg(i)));
            out.append(&users.back());
        }
        return out;
    }
};

} // namespace

class TestSearchList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WIDGETTEST_FIXED_FONT();
        startTracker();
        m_client = new CYqNetworkRequest(nullptr);
    }
    void cleanupTestCase() { delete m_client; }
    void init() { freshState(); }

    void boxFocusAndText();
    void boxFocusOut_data();
    void boxFocusOut();
    void rowsAndGaps();
    void notFoundPage();
    void notFoundPagePicture();
    void scrollingReusesItems();
    void modeReachesItemsQueued();
    void lookupsSeeShownRowsOnly();
    void requestsLeaveTheList();

private:
    CYqNetworkRequest* m_client = nullptr;
};

void TestSearchList::boxFocusAndText()
{
    CStudentSearchWidget box(nullptr);
    QCOMPARE(box.height(), 39);
    QVERIFY(box.cancelButton()->isHidden());
    QSignalSpy start(&box, &CStudentSearchWidget::startSearch);
    QSignalSpy editing(&box, &CStudentSearchWidget::editingSearch);
    QSignalSpy finish(&box, &CStudentSearchWidget::finishSearch);
    emit box.searchEdit()->searchFocusIn();
    QCOMPARE(start.size(), 1);
    QVERIFY(!box.cancelButton()->isHidden());
    QCOMPARE(takeEvents(), QStringList{"zbj_bjxx_ss/0090"});
    // Typing is passed on; setSearchText is not.
    emit box.searchEdit()->searchTextChanged(QStringLiteral("An"));
    QCOMPARE(editing.size(), 1);
    box.setSearchText(QStringLiteral("Ann"));
    box.setSearchText(QStringLiteral("Ann"));
    QCOMPARE(box.searchEdit()->text(), QStringLiteral("Ann"));
    QCOMPARE(editing.size(), 1);
    QCOMPARE(finish.size(), 0);
    emit box.searchEdit()->searchReturnPressed();
    QCOMPARE(finish.size(), 1);
    QCOMPARE(finish.at(0).at(0).toString(), QStringLiteral("Ann"));
    QCOMPARE(finish.at(0).at(1).toBool(), true);
    // Cancel empties the box and hides itself.
    QSignalSpy cancel(&box, &CStudentSearchWidget::cancelSearch);
    box.cancelButton()->click();
    QCOMPARE(cancel.size(), 1);
    QVERIFY(box.searchEdit()->text().isEmpty());
    QVERIFY(box.cancelButton()->isHidden());
    QCOMPARE(editing.size(), 1);
}

void TestSearchList::boxFocusOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("overCancel");
    QTest::addColumn<int>("cancels");
    QTest::addColumn<int>("finishes");
    QTest::newRow("empty") << QString() << false << 1 << 0;
    QTest::newRow("text") << QStringLiteral("Bob") << false << 0 << 1;
    QTest::newRow("over cancel") << QStringLiteral("Bob") << true << 0 << 0;
    QTest::newRow("empty over cancel") << QString() << true << 0 << 0;
}

void TestSearchList::boxFocusOut()
{
    QFETCH(QString, text);
    QFETCH(bool, overCancel);
    QFETCH(int, cancels);
    QFETCH(int, finishes);
    CStudentSearchWidget box(nullptr);
    box.setSearchText(text);
    box.cancelButton()->setAttribute(Qt::WA_UnderMouse, overCancel);
    QSignalSpy cancel(&box, &CStudentSearchWidget::cancelSearch);
    QSignalSpy finish(&box, &CStudentSearchWidget::finishSearch);
    emit box.searchEdit()->searchFocusOut();
    QCOMPARE(cancel.size(), cancels);
    QCOMPARE(finish.size(), finishes);
    if (finishes) {
        QCOMPARE(finish.at(0).at(0).toString(), text);
        QCOMPARE(finish.at(0).at(1).toBool(), true);
    }
}

void TestSearchList::rowsAndGaps()
{
    Records records;
    QList<QPointer<YqUserInfo>> results = records.make(3);
    results[1] = nullptr;
    CStudentSearchListWidget list(nullptr, nullptr);
    list.resize(300, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setData(results, QStringLiteral("Name"));
    QCOMPARE(list.content()->height(), 150);
    QCOMPARE(list.items().size(), 2);
    QCOMPARE(list.items().at(0)->y(), 0);
    QCOMPARE(list.items().at(1)->y(), 100);
    QCOMPARE(list.items().at(1)->userId(), records.users.at(2).userId);
    QCOMPARE(list.stack()->currentIndex(), 0);
}

void TestSearchList::notFoundPage()
{
    CStudentSearchListWidget list(nullptr, nullptr);
    list.setData({}, QStringLiteral("zzz"));
    QCOMPARE(list.stack()->currentWidget(), list.notFoundPage());
    list.setData({}, QString());
    QCOMPARE(list.stack()->currentIndex(), 0);
}

// The picture is the list's own: it used to come from the red packets' resources, registered
// only once a red-packet window had been made, so a search before that showed no picture.
void TestSearchList::notFoundPagePicture()
{
    // On the roster's dark column, as the teacher sees it.
    QWidget column;
    column.setObjectName(QStringLiteral("column"));
    column.setStyleSheet(QStringLiteral("QWidget#column{background:#2B2B2B;}"));
    column.resize(300, 400);
    CStudentSearchListWidget list(nullptr, &column);
    list.setGeometry(column.rect());
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    list.setData({}, QStringLiteral("zzz"));
    QCOMPARE(list.stack()->currentWidget(), list.notFoundPage());
    auto* picture = list.notFoundPage()->findChild<QLabel*>(QStringLiteral("notFoundImage"));
    QVERIFY(picture);
    QCOMPARE(picture->size(), QSize(132, 101));
    QVERIFY(picture->pixmap());
    QVERIFY(!picture->pixmap()->isNull());
    widgettest::saveShot(&column, QStringLiteral("search-not-found"));
}

void TestSearchList::scrollingReusesItems()
{
    Records records;
    const QList<QPointer<YqUserInfo>> results = records.make(200);
    CStudentSearchListWidget list(nullptr, nullptr);
    list.resize(300, 260);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setData(results, QStringLiteral("Name"));
    const int viewport = list.scrollArea()->viewport()->height();
    const int mostAtOnce = viewport / CStudentSearchListWidget::kItemHeight + 2;
    QScrollBar* bar = list.scrollArea()->verticalScrollBar();
    for (int value = 0; value <= bar->maximum(); value += 37)
        bar->setValue(value);
    QVERIFY2(list.items().size() <= mostAtOnce, qPrintable(QString::number(list.items().size())));
    // The shown rows are the ones in view, each at its record's row.
    const int top = bar->value() / CStudentSearchListWidget::kItemHeight;
    int shownInView = 0;
    for (CStudentSearchItem* item : list.items()) {
        if (item->isHidden())
            continue;
        const int row = item->y() / CStudentSearchListWidget::kItemHeight;
        QCOMPARE(item->userId(), results.at(row)->userId);
        QVERIFY(row >= top && row <= top + mostAtOnce);
        ++shownInView;
    }
    QVERIFY(shownInView >= viewport / CStudentSearchListWidget::kItemHeight);
    // One step down re-binds at most the rows that came into view.
    QList<QString> before;
    for (CStudentSearchItem* item : list.items())
        before << item->userId();
    bar->setValue(bar->value() - CStudentSearchListWidget::kItemHeight);
    int rebound = 0;
    for (int i = 0; i < list.items().size(); ++i)
        rebound += list.items().at(i)->userId() != before.at(i) ? 1 : 0;
    QVERIFY2(rebound <= 2, qPrintable(QString::number(rebound)));
    // A new result starts from the top.
    list.setData(records.make(10), QStringLiteral("Name"));
    QCOMPARE(bar->value(), 0);
    int shown = 0;
    for (CStudentSearchItem* item : list.items())
        shown += item->isHidden() ? 0 : 1;
    QVERIFY(shown <= 10);
    QCOMPARE(list.getStudentSearchItemByUserId(records.users.at(200).userId)->y(), 0);
}

void TestSearchList::modeReachesItemsQueued()
{
    Records records;
    CStudentSearchListWidget list(nullptr, nullptr);
    list.resize(300, 200);
    list.show();
    list.setData(records.make(2), QStringLiteral("Name"));
    list.setSearchFinished(true);
    // Queued: the rows still show the old mode until the event loop runs.
    QVERIFY(!list.items().first()->searchFinished());
    QTRY_VERIFY_WITH_TIMEOUT(list.items().first()->searchFinished(), 10000);
    QVERIFY(list.items().last()->searchFinished());
    // Whole-class chat off: every row's button lifts the ban.
    StudentsHooks::instance().isOnChatUi = [](const QString&, const QString&) -> std::optional<bool> { return true; };
    list.updateAllBtOnChat();
    for (CStudentSearchItem* item : list.items())
        QCOMPARE(item->tipText(item->onChatButton()), QStringLiteral("取消禁言"));
}

void TestSearchList::lookupsSeeShownRowsOnly()
{
    Records records;
    const QList<QPointer<YqUserInfo>> three = records.make(3);
    CStudentSearchListWidget list(nullptr, nullptr);
    list.resize(300, 300);
    list.move(100, 100);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setData(three, QStringLiteral("Name"));
    CStudentSearchItem* third = list.items().at(2);
    QCOMPARE(list.getStudentSearchItemByUserId(three.at(2)->userId), third);
    QCursor::setPos(third->mapToGlobal(QPoint(20, 20)));
    QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), third->mapToGlobal(QPoint(20, 20)), 10000);
    QVERIFY(list.isExistItemUnderMouse());
    // The result shrinks: the third row is hidden and no longer found, nor under the pointer.
    list.setData(three.mid(0, 1), QStringLiteral("Name"));
    QVERIFY(third->isHidden());
    QVERIFY(!list.getStudentSearchItemByUserId(three.at(2)->userId));
    QVERIFY(!list.isExistItemUnderMouse());
    QVERIFY(list.getStudentSearchItemByUserId(three.at(0)->userId));
    QVERIFY(!list.getStudentSearchItemByUserId(QString()));
}

void TestSearchList::requestsLeaveTheList()
{
    QStringList praised;
    StudentsHooks::instance().onUserPraise = [&](const QString& id, int seq, const QString& type, const QPoint&) {
        praised << QStringLiteral("%1 %2 %3").arg(id).arg(seq).arg(type);
    };
    Records records;
    CStudentListWidget roster(300, 600, nullptr);
    auto* list = new CStudentSearchListWidget(&roster, nullptr);
    QPointer<CStudentSearchListWidget> guard(list);
    list->resize(300, 200);
    list->show();
    list->setData(records.make(1), QStringLiteral("Name"));
    list->setSearchFinished(true);
    CStudentSearchItem* item = list->items().first();
    QTRY_VERIFY_WITH_TIMEOUT(item->searchFinished(), 10000);
    QSignalSpy chat(&roster, &CStudentListWidget::sigOnChat);
    item->onChatButton()->click();
    QCOMPARE(chat.size(), 1);
    item->praiseButton()->click();
    QVERIFY(praised.isEmpty()); // queued
    QTRY_COMPARE_WITH_TIMEOUT(praised, QStringList{"u0 -1 1"}, 10000);
    // Closing deletes the list with its rows.
    list->close();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 10000);
}

QTEST_MAIN(TestSearchList)
#include "tst_searchlist.moc"
