// The courseware tabs bound to a real palette as the room windows bind them: tabs appear with the
// second opened item, follow the course type, close and re-stack, and the tab that looks active
// after a close is the document the palette shows.
#include "CCourseWareItemRadioGroup.h"
#include "CCoursePanel.h"
#include "CCoursewareBtn.h"
#include "CPaletteWidget.h"
#include "CYqYavCore.h"
#include "PaletteTestKit.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

namespace {

// The hash doubles as the tab id and also goes into the name, so document("A", 3) must give a tab
// that reads "doc A.pdf". The opened flag and opening time keep their defaults, which leaves a new
// entry not yet open.
CourseWareForTeacher document(const QString& hash, int pages)
{
    CourseWareForTeacher d;
    d.lesHash = hash;
    d.name = QStringLiteral("doc %1.pdf").arg(hash);
    d.pageCount = pages;
    d.docType = 1;
    // This text has no "id" key, so the id that lastCourseId finds in a message cannot come from
    // here.
    d.jsonText = QStringLiteral("{\"doc\":\"%1\"}").arg(hash);
    return d;
}

// The two ids differ on purpose: yql(7) has stuCoursewareId 7 and coursewareHfiveId 70. The tests
// expect 7 on the tab and in the core, so code that picked the wrong field would fail them.
CourseWareYql yql(int id)
{
    CourseWareYql y;
    y.stuCoursewareId = id;
    y.coursewareHfiveId = id * 10;
    y.pageCount = 5;
    y.name = QStringLiteral("yql %1").arg(id);
    y.jsonText = QStringLiteral("{\"yql\":%1}").arg(id);
    return y;
}

// In the coordinates of m_tabParent. The expected places derive from it: a fresh stack has its
// right edge at x = 300 and its first tab at y = 40 + 30 = 70.
const QPoint kAnchor(300, 40);

} // namespace

// Qt Test calls init and cleanup around each test and each data row, so a test starts with a new
// window, palette and group. A slot whose name ends in _data supplies rows and is not run as a
// test itself.
class TestCoursewareTabs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstDocumentNoTabSecondTwoTabs();
    void closingOneOfTwoRemovesBoth();
    void closingOneOfThreeRestacksUntilTheNextMove();
    void activeTabAfterCloseIsThePalettesChoice();
    void closingATabNotOnShowLeavesOneActive_data();
    void closingATabNotOnShowLeavesOneActive();
    void draftBoardHidesThenDocumentsComeBack();
    void tabClickSwitchesTheWhiteboard();
    void clearItemsKeepsOwnCoursewareTabs();
    void ownCoursewareTabsCloseToTheFirstOpen();
    void idsMissingFromTheCoreDoNothing();
    void tabsOfItemsGoneFromTheCoreStillClose_data();
    void tabsOfItemsGoneFromTheCoreStillClose();

private:
    void pickDocument(const QString& hash);
    void pickYql(int id);
    QStringList tabIds(const QList<CCoursewareBtn*>& tabs) const;
    QStringList activeIds(const QList<CCoursewareBtn*>& tabs) const;
    QString lastCourseId() const;

    QWidget* m_window = nullptr;
    QWidget* m_tabParent = nullptr;
    CPaletteWidget* m_palette = nullptr;
    CCourseWareItemRadioGroup* m_group = nullptr;
    // Records what the palette sends out. A test clears it before the action under test, so that
    // messages from the earlier picks cannot satisfy the check.
    QSignalSpy* m_course = nullptr;
};

void TestCoursewareTabs::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    palettetest::startTracker();
}

void TestCoursewareTabs::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    // The core is a singleton that outlives each test, so opened flags, opening times and the
    // current id would otherwise carry over into the next one.
    core->coursewareState = CoursewareState();
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    // List order matters: tabs stack in this order, whatever the order of the picks, and index 0,
    // 1 and 2 stand for A, B and C in the checks below.
    core->coursewareState.documentCoursewares = {document("A", 3), document("B", 4), document("C", 5)};
    core->coursewareState.yqlCoursewares = {yql(7), yql(8), yql(9)};

    m_window = new QWidget;
    m_window->resize(1280, 720);
    m_tabParent = new QWidget(m_window);
    m_tabParent->setGeometry(0, 0, 1280, 660);
    m_palette = new CPaletteWidget(false, m_window);
    m_palette->setGeometry(0, 660, 1280, 60);
    m_group = new CCourseWareItemRadioGroup(m_tabParent, m_window);
    // The anchor is set before a tab exists, so tabs created later are placed from it.
    m_group->moveCoursewareItemGroup(kAnchor);
    // As the room windows bind the group.
    connect(m_palette, &CPaletteWidget::YqlCourseTypeChanged, m_group, &CCourseWareItemRadioGroup::onCourseTypeChanged);
    connect(m_palette, &CPaletteWidget::sigCoursewareInfoChanged, m_group, &CCourseWareItemRadioGroup::onCoursewareInfoChanged);
    // The id travels as a QVariant, a string for documents and an int for own coursewares, and the
    // type selects the conversion. Types 2 and 3 reach neither palette call. With the palette as
    // context object the connection ends when the palette is destroyed.
    connect(m_group, &CCourseWareItemRadioGroup::sigSetCoursewareStatus, m_palette, [this](int type, int status, QVariant id) {
        if (type < 2)
            m_palette->OnCourseWareChange(status, id.toString());
        else if (type == 4)
            m_palette->OnYqlChange(status, id.toInt());
    });
    m_course = new QSignalSpy(m_palette, &CPaletteWidget::sendYqlMessage);
    // isVisible is true just when the ancestors are shown as well, so the tab checks need the
    // window on screen.
    m_window->show();
    // Drops the events recorded during setup, so a test reads those of its own actions.
    palettetest::takeTrackedEvents();
}

void TestCoursewareTabs::cleanup()
{
    // The spy has no parent and must be deleted by hand. The palette and the group go with the
    // window they were given as parent, which is why their pointers are merely reset.
    delete m_course;
    m_course = nullptr;
    delete m_window;
    m_window = nullptr;
    m_palette = nullptr;
    m_group = nullptr;
    // Objects passed to deleteLater wait for an event loop to run. Sending the deferred deletes
    // here keeps them from lingering into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Stands in for a choice in the course panel. The item is made current first, because the signal
// that follows carries no hash and its receivers have to take the item from the panel. The result
// of the lookup is not needed. Documents are announced as type 1 here, whereas their tabs report
// type 0.
void TestCoursewareTabs::pickDocument(const QString& hash)
{
    CCoursePanel* panel = m_palette->coursePanel();
    panel->GetCourseWareItemById(1, hash);
    emit panel->CourseEventChanged(1, QStringLiteral("{}"));
}

// The same two steps for an own courseware: the panel takes the id as a string and the signal
// carries type 4.
void TestCoursewareTabs::pickYql(int id)
{
    CCoursePanel* panel = m_palette->coursePanel();
    panel->setCurrentYqlItem(QString::number(id));
    emit panel->CourseEventChanged(4, QString());
}

// Keeps the order of the tabs, so comparing the result checks the stacking order along with the
// content.
QStringList TestCoursewareTabs::tabIds(const QList<CCoursewareBtn*>& tabs) const
{
    QStringList ids;
    for (CCoursewareBtn* tab : tabs)
        ids.append(tab->docId());
    return ids;
}

// Returns a list and not a single id, so that two active tabs, or none, fail the comparison too.
QStringList TestCoursewareTabs::activeIds(const QList<CCoursewareBtn*>& tabs) const
{
    QStringList ids;
    for (CCoursewareBtn* tab : tabs)
        if (tab->isActive())
            ids.append(tab->docId());
    return ids;
}

// The second argument of the last message is parsed as JSON. The result is an empty string if
// nothing was sent, if the text is not a JSON object or if its "id" is not a string, so a
// comparison with a real id then fails.
QString TestCoursewareTabs::lastCourseId() const
{
    if (m_course->isEmpty())
        return QString();
    return QJsonDocument::fromJson(m_course->last().at(1).toString().toUtf8()).object().value("id").toString();
}

void TestCoursewareTabs::firstDocumentNoTabSecondTwoTabs()
{
    pickDocument("A");
    QVERIFY(m_group->documentTabs().isEmpty());
    // Looks at the widgets themselves as well, since a tab that was created but left out of the
    // group's list would go unnoticed above.
    QVERIFY(m_tabParent->findChildren<CCoursewareBtn*>().isEmpty());

    pickDocument("B");
    const QList<CCoursewareBtn*> tabs = m_group->documentTabs();
    QCOMPARE(tabIds(tabs), QStringList({"A", "B"}));
    QCOMPARE(activeIds(tabs), QStringList({"B"}));
    // The picked document is the core's current course.
    QCOMPARE(CYqYavCore::instance()->coursewareState.currentCoursewareId, QStringLiteral("B"));
    for (CCoursewareBtn* tab : tabs) {
        QVERIFY(tab->isVisible());
        QCOMPARE(tab->parentWidget(), m_tabParent);
    }
    QCOMPARE(tabs.at(0)->docName(), QStringLiteral("doc A.pdf"));
    // Stacked with their right edge at the anchor, 30 px below it, 3 px apart.
    QCOMPARE(tabs.at(0)->geometry().topRight() + QPoint(1, 0), kAnchor + QPoint(0, 30));
    // The second tab starts one tab height plus the 3 px gap below the first, so at 73 plus that
    // height.
    QCOMPARE(tabs.at(1)->y(), kAnchor.y() + 30 + tabs.at(0)->height() + 3);
}

void TestCoursewareTabs::closingOneOfTwoRemovesBoth()
{
    pickDocument("A");
    pickDocument("B");
    QCOMPARE(m_group->documentTabs().size(), 2);
    // B was picked last, so after this an "A" from lastCourseId can only stem from the close.
    m_course->clear();
    m_group->documentTabs().at(1)->closeButton()->click();
    QVERIFY(m_group->documentTabs().isEmpty());
    // The group's list is empty at once, but the widgets may still be waiting for deletion.
    // findChildren would count them until the deferred deletes are sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_tabParent->findChildren<CCoursewareBtn*>().isEmpty());
    const CoursewareState& state = CYqYavCore::instance()->coursewareState;
    QVERIFY(!state.documentCoursewares[1].opened);
    QCOMPARE(state.documentCoursewares[1].openedAtMs, qint64(0));
    // The palette shows the document left open.
    QCOMPARE(lastCourseId(), QStringLiteral("A"));
}

void TestCoursewareTabs::closingOneOfThreeRestacksUntilTheNextMove()
{
    pickDocument("A");
    pickDocument("B");
    pickDocument("C");
    QCOMPARE(tabIds(m_group->documentTabs()), QStringList({"A", "B", "C"}));
    // Called directly and not through the close button, to pass an id whose case differs from the
    // "B" in the core.
    m_group->closeCourseware(0, QStringLiteral("b")); // case is ignored
    QList<CCoursewareBtn*> tabs = m_group->documentTabs();
    QCOMPARE(tabIds(tabs), QStringList({"A", "C"}));
    const int step = tabs.at(0)->height() + 3;
    // After a close the stack starts 10 px below the anchor, at y = 50, and not at the 70 used
    // when the group is moved. The next move call brings it back to 70.
    QCOMPARE(tabs.at(0)->y(), kAnchor.y() + 10);
    QCOMPARE(tabs.at(1)->y(), kAnchor.y() + 10 + step);
    // Moves the anchor by 5 px to x = 305. The tab pointers fetched before stay in use, so the
    // move must reposition the existing tabs and not recreate them.
    m_group->moveCoursewareItemGroup(kAnchor.x() + 5, kAnchor.y());
    QCOMPARE(tabs.at(0)->y(), kAnchor.y() + 30);
    QCOMPARE(tabs.at(1)->y(), kAnchor.y() + 30 + step);
    // x plus width gives the edge itself, 305, whereas QRect::right would be one less.
    QCOMPARE(tabs.at(0)->x() + tabs.at(0)->width(), kAnchor.x() + 5);
}

void TestCoursewareTabs::activeTabAfterCloseIsThePalettesChoice()
{
    // C opened first, then A, then B: closing B leaves A (opened later than C) on the whiteboard,
    // although C comes first in the list.
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    // Replaces the list before the first pick, so the palette and the group meet the new order
    // from the start.
    state.documentCoursewares = {document("C", 3), document("A", 4), document("B", 5)};
    pickDocument("C");
    pickDocument("A");
    pickDocument("B");
    // Times written by hand make the order certain, as quick picks can get equal ones. With B
    // (300) closed, A (200) beats C (100), while a choice by list position would give C.
    state.documentCoursewares[0].openedAtMs = 100;
    state.documentCoursewares[1].openedAtMs = 200;
    state.documentCoursewares[2].openedAtMs = 300;
    m_group->closeCourseware(0, QStringLiteral("B"));
    QCOMPARE(lastCourseId(), QStringLiteral("A"));
    QCOMPARE(state.currentCoursewareId, QStringLiteral("A"));
    QCOMPARE(activeIds(m_group->documentTabs()), QStringList({"A"}));
}

// The teacher closes a tab other than the one on show: the palette moves to its next item, and
// that tab alone looks active.
void TestCoursewareTabs::closingATabNotOnShowLeavesOneActive_data()
{
    QTest::addColumn<bool>("own");
    // The last pick is the item on show and "closed" names a different one, while "shown" is the
    // item expected afterwards.
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QString>("closed");
    QTest::addColumn<QString>("shown");
    // Picked from the list, the documents share one opening time: the first open one follows.
    QTest::newRow("documents") << false << QStringList{"A", "B", "C"} << "A" << "B";
    // 8 is on show when 9 closes. 7 and 8 stay open, and 7 comes first in the core's list, so the
    // palette leaves 8 for 7.
    QTest::newRow("own coursewares") << true << QStringList{"9", "7", "8"} << "9" << "7";
}

void TestCoursewareTabs::closingATabNotOnShowLeavesOneActive()
{
    QFETCH(bool, own);
    QFETCH(QStringList, picks);
    QFETCH(QString, closed);
    QFETCH(QString, shown);
    for (const QString& pick : picks) {
        if (own)
            pickYql(pick.toInt());
        else
            pickDocument(pick);
    }
    // Asks the group again on each call, because the close changes the list.
    auto tabs = [&] { return own ? m_group->yqlTabs() : m_group->documentTabs(); };
    QCOMPARE(activeIds(tabs()), QStringList{picks.last()});
    // The tab is found by id, since its position follows the core's list: "9" is picked first but
    // its tab is last.
    CCoursewareBtn* closing = nullptr;
    for (CCoursewareBtn* tab : tabs())
        if (tab->docId() == closed)
            closing = tab;
    QVERIFY(closing);
    closing->closeButton()->click();
    QCOMPARE(tabs().size(), 2);
    QCOMPARE(activeIds(tabs()), QStringList{shown});
    // The core, the palette's choice and the highlighted tab have to agree, otherwise the next
    // action would start from the wrong item.
    QCOMPARE(CYqYavCore::instance()->coursewareState.currentCoursewareId, shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    widgettest::saveShot(m_window, QStringLiteral("coursewaretabs-closed-not-on-show-") + (own ? "own" : "documents"));
}

void TestCoursewareTabs::draftBoardHidesThenDocumentsComeBack()
{
    // B is left out, so the tabs that return must skip an item that is in the core's list but was
    // not opened.
    pickDocument("A");
    pickDocument("C");
    // The palette announces the new course type and the group reacts through the connection made
    // in init. The tabs are hidden and kept, not removed.
    m_palette->setYqlCourseType(2, true);
    for (CCoursewareBtn* tab : m_group->documentTabs())
        QVERIFY(tab->isHidden());
    // Changed while the tabs are hidden. C was picked last, so an active A on return shows that
    // the highlight is taken from the core's current id and not remembered by the group.
    CYqYavCore::instance()->coursewareState.currentCoursewareId = QStringLiteral("A");
    m_palette->setYqlCourseType(1, true);
    const QList<CCoursewareBtn*> tabs = m_group->documentTabs();
    QCOMPARE(tabIds(tabs), QStringList({"A", "C"}));
    for (CCoursewareBtn* tab : tabs)
        QVERIFY(tab->isVisible());
    QCOMPARE(activeIds(tabs), QStringList({"A"}));
    // A pick of the other kind hides the document tabs too.
    pickYql(7);
    // These pointers were fetched before the pick, so this also relies on the tabs being hidden
    // and not deleted.
    for (CCoursewareBtn* tab : tabs)
        QVERIFY(tab->isHidden());
}

void TestCoursewareTabs::tabClickSwitchesTheWhiteboard()
{
    pickDocument("A");
    pickDocument("B");
    palettetest::takeTrackedEvents();
    m_course->clear();
    QSignalSpy status(m_group, &CCourseWareItemRadioGroup::sigSetCoursewareStatus);
    m_group->documentTabs().at(0)->click();
    QCOMPARE(status.count(), 1);
    // A click on a document tab reports type 0 with status 0. Closing a tab reports status 1.
    QCOMPARE(status.at(0).at(0).toInt(), 0);
    QCOMPARE(status.at(0).at(1).toInt(), 0);
    QCOMPARE(status.at(0).at(2).toString(), QStringLiteral("A"));
    QCOMPARE(lastCourseId(), QStringLiteral("A"));
    QCOMPARE(activeIds(m_group->documentTabs()), QStringList({"A"}));
    const QList<palettetest::TrackedEvent> events = palettetest::takeTrackedEvents();
    // Other events may be recorded by the same click, so it is enough that one has this id.
    QVERIFY(std::any_of(events.begin(), events.end(), [](const palettetest::TrackedEvent& e) { return e.id == "oflimare"; }));
}

void TestCoursewareTabs::clearItemsKeepsOwnCoursewareTabs()
{
    pickYql(7);
    pickYql(8);
    QCOMPARE(tabIds(m_group->yqlTabs()), QStringList({"7", "8"}));
    QCOMPARE(activeIds(m_group->yqlTabs()), QStringList({"8"}));
    pickDocument("A");
    pickDocument("B");
    QCOMPARE(m_group->documentTabs().size(), 2);
    // Affects the document tabs alone. The own courseware tabs stay although a document is on
    // show.
    m_group->clearItems();
    QVERIFY(m_group->documentTabs().isEmpty());
    QCOMPARE(tabIds(m_group->yqlTabs()), QStringList({"7", "8"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Four tabs existed, two of each kind. Once the deferred deletes have run, the two own
    // courseware tabs must be the ones left.
    QCOMPARE(m_tabParent->findChildren<CCoursewareBtn*>().size(), 2);
}

void TestCoursewareTabs::ownCoursewareTabsCloseToTheFirstOpen()
{
    pickYql(9);
    pickYql(7);
    pickYql(8);
    QCOMPARE(tabIds(m_group->yqlTabs()), QStringList({"7", "8", "9"}));
    QSignalSpy status(m_group, &CCourseWareItemRadioGroup::sigSetCoursewareStatus);
    // Index 1 is 8, because the picks 9, 7, 8 are stacked in list order as 7, 8, 9.
    m_group->yqlTabs().at(1)->closeButton()->click();
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toInt(), 4);
    QCOMPARE(status.at(0).at(1).toInt(), 1);
    // The type of the variant is part of the contract: own coursewares send an int, documents a
    // string.
    QCOMPARE(status.at(0).at(2).type(), QVariant::Int);
    QCOMPARE(status.at(0).at(2).toInt(), 8);
    // The first open one in list order, on the whiteboard and on the tabs.
    QCOMPARE(tabIds(m_group->yqlTabs()), QStringList({"7", "9"}));
    QCOMPARE(activeIds(m_group->yqlTabs()), QStringList({"7"}));
    QCOMPARE(CYqYavCore::instance()->coursewareState.currentCoursewareId, QStringLiteral("7"));
    QCOMPARE(m_group->yqlTabs().at(0)->y(), kAnchor.y() + 10);
}

void TestCoursewareTabs::idsMissingFromTheCoreDoNothing()
{
    pickDocument("A");
    pickDocument("B");
    m_course->clear();
    QSignalSpy status(m_group, &CCourseWareItemRadioGroup::sigSetCoursewareStatus);
    // Neither an unknown document hash nor an unknown own courseware id may create a tab or
    // disturb the existing ones.
    m_group->onCoursewareInfoChanged(1, QStringLiteral("nope"));
    QCOMPARE(tabIds(m_group->documentTabs()), QStringList({"A", "B"}));
    m_group->onCoursewareInfoChanged(4, 12345);
    QVERIFY(m_group->yqlTabs().isEmpty());
    m_group->closeCourseware(0, QStringLiteral("nope"));
    // A null id must match nothing, and in the call with type 3 a valid hash must not help, since
    // that type is neither documents nor own coursewares.
    m_group->closeCourseware(0, QString());
    m_group->closeCourseware(4, 12345);
    m_group->closeCourseware(3, QStringLiteral("A"));
    QCOMPARE(tabIds(m_group->documentTabs()), QStringList({"A", "B"}));
    QVERIFY(CYqYavCore::instance()->coursewareState.documentCoursewares[0].opened);
    // An ignored call must be silent as well: no status for the palette, and so no message from
    // it.
    QCOMPARE(status.count(), 0);
    QCOMPARE(m_course->count(), 0);
}

// The generated main runs the test slots in the order of their declaration, so it does not matter
// that two bodies follow it. The .moc include has to come after the class, because a class with
// Q_OBJECT in a .cpp file needs its meta-object code in the same unit.
QTEST_MAIN(TestCoursewareTabs)
#include "tst_coursewaretabs.moc"

void TestCoursewareTabs::tabsOfItemsGoneFromTheCoreStillClose_data()
{
    QTest::addColumn<bool>("documents");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("gone");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("document, one of three") << true << QStringList{"A", "B", "C"} << "B" << QStringList{"A", "C"};
    // Nothing is left here although A is still open, since a single open item has no tab.
    QTest::newRow("document, one of two") << true << QStringList{"A", "B"} << "B" << QStringList{};
    QTest::newRow("own courseware, one of three") << false << QStringList{"7", "8", "9"} << "8" << QStringList{"7", "9"};
    QTest::newRow("own courseware, one of two") << false << QStringList{"7", "8"} << "8" << QStringList{};
}

void TestCoursewareTabs::tabsOfItemsGoneFromTheCoreStillClose()
{
    // Previously a tab whose item a resource refresh had taken out of the core's list ignored
    // its close button.
    QFETCH(bool, documents);
    QFETCH(QStringList, opened);
    QFETCH(QString, gone);
    QFETCH(QStringList, left);
    for (const QString& id : opened)
        documents ? pickDocument(id) : pickYql(id.toInt());
    // The item is taken out of the core's list directly and the group is not told, so its tab
    // remains while the lookup by id finds nothing.
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    if (documents)
        state.documentCoursewares.erase(std::remove_if(state.documentCoursewares.begin(), state.documentCoursewares.end(),
                                                       [&](const CourseWareForTeacher& d) { return d.lesHash == gone; }),
                                        state.documentCoursewares.end());
    else
        state.yqlCoursewares.erase(std::remove_if(state.yqlCoursewares.begin(), state.yqlCoursewares.end(),
                                                  [&](const CourseWareYql& y) { return y.stuCoursewareId == gone.toInt(); }),
                                   state.yqlCoursewares.end());
    auto tabs = [&] { return documents ? m_group->documentTabs() : m_group->yqlTabs(); };
    CCoursewareBtn* closing = nullptr;
    for (CCoursewareBtn* tab : tabs())
        if (tab->docId() == gone)
            closing = tab;
    QVERIFY(closing);
    QSignalSpy status(m_group, &CCourseWareItemRadioGroup::sigSetCoursewareStatus);
    m_course->clear();
    // sendEvent delivers the event before it returns, so the close button must be showing by the
    // next line, without moving a real pointer.
    QEvent enter(QEvent::Enter); // the pointer comes onto the tab
    QApplication::sendEvent(closing, &enter);
    QVERIFY(closing->closeButton()->isVisible());
    // A simulated press and release, unlike click(), which would trigger the button even while it
    // is hidden.
    QTest::mouseClick(closing->closeButton(), Qt::LeftButton);
    QCOMPARE(tabIds(tabs()), left);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(1).toInt(), 1);
    // The palette moved on to an item still open.
    QVERIFY(left.isEmpty() || left.contains(state.currentCoursewareId));
    // One message is expected in the rows with no tabs left too, since the other item is still
    // open and the palette moves to it.
    QCOMPARE(m_course->count(), 1);
    if (!left.isEmpty())
        QCOMPARE(activeIds(tabs()), QStringList{state.currentCoursewareId});
}
