// What a teacher's classroom window keeps of the room's roster events, from the scripted room
// server's events to what the window shows: a student attending from the mini-program keeps
// "小程序上课" in the group-room creator and is not sent into the group room, whichever event
// brought or refreshed the record; the random selection's button and its handle count the
// roster's online students, not the class total; the chat page's stage and voice-link lists
// follow the records' stage and voice-link flags.
#include "CAutoElidedLabel.h"
#include "CChatWidget.h"
#include "CCoveredMsgWidget.h"
#include "CDovivavMainWindow.h"
#include "CGroupRoomCreatorWidget.h"
#include "CGroupRoomManager.h"
#include "CPaletteWidget.h"
#include "CRandomSelectionManager.h"
#include "CSocketControl.h"
#include "CStudentListWidget.h"
#include "CTipsButton.h"
#include "CToolPanel.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "FormRandomSelection.h"
#include "LobbyPanelTest.h"
#include "WebEngineTestSupport.h"
#include "YavClientStartup.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

namespace {

// Puts the shared CYqYavCore instance into a started lesson seen by a teacher, with both student
// counts at zero and nobody on the wall or at the table. It runs before the room is entered and
// again in init(), because that instance outlives each test window and would otherwise carry one
// row's counts and lists into the next.
void setLesson()
{
    CYqYavCore* core = CYqYavCore::instance();
    classroomtest::signInAs(QStringLiteral("TEACHER"));
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    core->courseInfo.onlineStudentCount = 0;
    core->courseInfo.listedStudentCount = 0;
    core->courseInfo.onWallStudentIds.clear();
    core->courseInfo.tableStudentIds.clear();
}

// A student's user object as the room sends it, with the fields given in @p extra.
QString studentJson(const QString& id, const QString& extra = QString())
{
    // The closing brace is left off so that more members can follow. Both %1 markers are filled by
    // the one arg() call: id "ap" gives userId "ap" and name "学生ap", the name creatorRow() later
    // looks for.
    QString json = QStringLiteral(R"({"userId":"%1","name":"学生%1","role":"STUDENT","online":true,"onMic":true,"onVideo":true)").arg(id);
    // The extra text must be bare JSON members without braces, such as "ua":"APPLET". When it is
    // empty no comma is added, as a trailing comma would make the object invalid JSON.
    if (!extra.isEmpty())
        json += QLatin1Char(',') + extra;
    return json + QLatin1Char('}');
}

} // namespace

// Keeps one room server and one room login for the whole run, while init() and cleanup() give each
// data row its own window. Tests script the server's events, then poll the window with QTRY
// checks, because the events reach the client asynchronously.
class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void appletStudentStaysOutOfTheGroupRoom_data();
    void appletStudentStaysOutOfTheGroupRoom();
    void randomSelectionCountsTheRosterOnline_data();
    void randomSelectionCountsTheRosterOnline();
    void chatListsFollowStageAndVoiceLink();

private:
    // A failed check returns from this helper only: the failure is recorded against the running
    // test, whose next statement still executes.
    void script(const QString& line) { QVERIFY2(classroomtest::scriptRoom(m_room.server, line), qPrintable(line)); }
    // Every line of @p lines, one room command each.
    void scriptAll(const QStringList& lines)
    {
        for (const QString& line : lines)
            script(line);
    }
    CStudentListWidget* roster() const { return m_window->m_studentListWidget; }
    // Null while the window has no palette widget, so callers verify the result before using it.
    CToolPanel* toolBar() const { return m_window->m_paletteWidget ? m_window->m_paletteWidget->toolPanel() : nullptr; }
    CCheckStudentItem* creatorRow(CGroupRoomCreatorWidget* creator, const QString& name) const;
    QList<QJsonObject> roomRequests(const QString& name)
    {
        // Only requests reported after m_mark count, so what earlier rows asked of the same server
        // is left out.
        return classroomtest::roomRequestsSince(m_room.server, m_mark, name);
    }
    // The last lists the chat page got, as "onTable=a,b onMic=c".
    QString lastChatLists() const;
    // A picture of the screen over the window, without the entry's cover.
    void shoot(const char* name);

    classroomtest::RoomFixture m_room;
    WebEngineTest::PageServer m_pages;
    // Qt does not take ownership of an installed translator, so it is a member and lives as long
    // as the tests do.
    QTranslator m_translator;
    // Becomes null by itself once the window is destroyed, which keeps the delete in cleanup()
    // harmless if the window has already gone.
    QPointer<CDovivavMainWindow> m_window;
    // Number of server reports at the end of init(); the starting point for roomRequests().
    size_t m_mark = 0;
};

void CDovivavMainWindowTest::initTestCase()
{
    // An empty string means success; otherwise the text is the reason, which becomes the failure
    // message. enterRoom() below follows the same convention.
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(WebEngineTest::startBackend(m_pages));
    YavClientStartup::installTranslator(m_translator);
    // The lesson state and the roster hooks are in place before the room is entered.
    setLesson();
    classroomtest::installRosterAndSeatHooks();
    const QString notEntered = m_room.enterRoom();
    QVERIFY2(notEntered.isEmpty(), qPrintable(notEntered));
}

void CDovivavMainWindowTest::cleanupTestCase()
{
    // The client leaves before the server it is connected to is stopped.
    CSocketControl::instance()->quit(11);
    m_room.server.stop();
}

void CDovivavMainWindowTest::init()
{
    // Reset before the window is constructed, so the window starts from zero counts and empty
    // lists.
    setLesson();
    m_window = new CDovivavMainWindow();
    m_window->m_networkOnline = true;
    m_window->resize(1366, 768);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(roster());
    // Taken last, so requests reported while the window was opening are not counted as the test's
    // own.
    m_mark = m_room.server.reports().size();
}

void CDovivavMainWindowTest::cleanup()
{
    // The selection panel and the group-room creator are reached through singletons, not through
    // the window, so they are closed explicitly before the window is deleted. Qt Test calls
    // cleanup() after a failed row too, so a failure does not leave them open for the next one.
    CRandomSelectionManager::instance()->closeRandomSelection();
    CGroupRoomManager::instance()->closeConnectCreatorWidget();
    delete m_window.data();
    QVERIFY(classroomtest::reenterRoom());
}

CCheckStudentItem* CDovivavMainWindowTest::creatorRow(CGroupRoomCreatorWidget* creator, const QString& name) const
{
    // The pool can hold rows that are not shown, hence the visibility test. isVisibleTo() asks
    // whether the row would show if the creator did, so a hidden creator does not hide its rows
    // from this search. The name is compared with the label's full text, not with what it
    // displays. Null means no such row yet, which callers poll for.
    for (CCheckStudentItem* row : creator->chooseList()->pooledItems()) {
        if (row->isVisibleTo(creator) && row->nameLabel()->fullText() == name)
            return row;
    }
    return nullptr;
}

void CDovivavMainWindowTest::shoot(const char* name)
{
    m_window->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
    // Lets the event loop run, so the window can repaint without the cover before the picture is
    // taken.
    QTest::qWait(100);
    classroomtest::shootScreen(m_window, name);
}

QString CDovivavMainWindowTest::lastChatLists() const
{
    const QStringList sent = LobbyTest::pageLogNamed(m_window->m_chatWidget->webView(), QStringLiteral("updateStuOnTableAndMic"));
    // A readable text instead of calling last() on an empty list; a comparison then fails and
    // shows why.
    if (sent.isEmpty())
        return QStringLiteral("nothing sent");
    // Each log entry has two space-separated fields before the JSON; section() from index 2 keeps
    // everything after them, including spaces inside the JSON. The message's "data" is itself a
    // string of JSON, so it is parsed a second time. Data of {"onTable":["v1"],"onMic":[]} comes
    // out as "onTable=v1 onMic=".
    const QJsonObject message = QJsonDocument::fromJson(sent.last().section(QLatin1Char(' '), 2).toUtf8()).object();
    const QJsonObject lists = QJsonDocument::fromJson(message.value(QStringLiteral("data")).toString().toUtf8()).object();
    // A key that is absent yields an empty array, so a missing list and an empty list read the
    // same.
    auto joined = [&lists](const char* key) {
        QStringList ids;
        for (const QJsonValue& id : lists.value(QLatin1String(key)).toArray())
            ids << id.toString();
        return ids.join(QLatin1Char(','));
    };
    return QStringLiteral("onTable=%1 onMic=%2").arg(joined("onTable"), joined("onMic"));
}

// ---- the client kind on every road of a user record ------------------------------------------

void CDovivavMainWindowTest::appletStudentStaysOutOfTheGroupRoom_data()
{
    QTest::addColumn<QStringList>("beforeTheCreator");
    QTest::addColumn<QStringList>("whileItIsOpen");
    // The applet and plain records share the id "ap" and differ only in "ua", so a row can deliver
    // the client kind at once or add it later.
    const QString applet = studentJson(QStringLiteral("ap"), QStringLiteral(R"("ua":"APPLET")"));
    const QString plain = studentJson(QStringLiteral("ap"));
    const QString desktop = studentJson(QStringLiteral("pc"), QStringLiteral(R"("ua":"QT_MAC")"));
    // Carries nothing but the id and the client kind; the name must survive from the record
    // already listed, since the row is found by name.
    const QString refresh = QStringLiteral(R"({"userId":"ap","ua":"APPLET"})");
    auto emitted = [](const QString& event, const QString& argument) {
        // The brackets form the event's argument list. A chunk therefore ends up doubly bracketed,
        // [[a,b]]: one argument that is itself an array.
        return QStringLiteral("emit %1 [%2]").arg(event, argument);
    };
    QTest::newRow("user_connect") << QStringList{emitted("user_connect", applet), emitted("user_connect", desktop)}
                                  << QStringList();
    QTest::newRow("user_connect_chunk")
        << QStringList{emitted("user_connect_chunk", QStringLiteral("[%1,%2]").arg(applet, desktop))} << QStringList();
    // The second user_connect for "ap" is the first to name the client kind, so it has to be
    // merged into the existing record.
    QTest::newRow("user_connect again, merged into the listed record")
        << QStringList{emitted("user_connect", plain), emitted("user_connect", desktop), emitted("user_connect", applet)}
        << QStringList();
    QTest::newRow("refresh_user_info before the creator")
        << QStringList{emitted("user_connect", plain), emitted("user_connect", desktop), emitted("refresh_user_info", refresh)}
        << QStringList();
    // Here the creator is already listing "ap" as an ordinary student and has to change the row
    // while open.
    QTest::newRow("refresh_user_info while it is open")
        << QStringList{emitted("user_connect", plain), emitted("user_connect", desktop)}
        << QStringList{emitted("refresh_user_info", refresh)};
    QTest::newRow("refresh_user_info_chunk while it is open")
        << QStringList{emitted("user_connect_chunk", QStringLiteral("[%1,%2]").arg(plain, desktop))}
        << QStringList{emitted("refresh_user_info_chunk", QStringLiteral("[%1]").arg(refresh))};
}

void CDovivavMainWindowTest::appletStudentStaysOutOfTheGroupRoom()
{
    QFETCH(QStringList, beforeTheCreator);
    QFETCH(QStringList, whileItIsOpen);
    scriptAll(beforeTheCreator);
    // Both records must be in the roster before the creator is opened from it.
    QTRY_VERIFY(roster()->getUserInfoById(QStringLiteral("ap")) && roster()->getUserInfoById(QStringLiteral("pc")));

    // The tool bar's group room: the room tells its state, the creator lists the roster.
    script(QStringLiteral(R"(answer drill_room_state [{"success":true,"data":{"studentCapacity":6,"unsupportedUserIds":[]}}])"));
    CToolPanel* bar = toolBar();
    QVERIFY(bar);
    m_window->m_paletteWidget->showToolPanel();
    // Has the panel work out its button states again now, so the check that the group-room button
    // is enabled sees the current lesson.
    bar->onUpdateBtStatus();
    CTipsButton* groupRoom = bar->button(CToolPanel::GroupRoom);
    QVERIFY(groupRoom && !groupRoom->disabledFlag());
    groupRoom->click();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    QTRY_VERIFY(rooms->connectCreatorWidget() && rooms->connectCreatorWidget()->isVisible());
    CGroupRoomCreatorWidget* creator = rooms->connectCreatorWidget();
    // The later lines dereference creatorRow() directly, so both rows must exist first.
    QTRY_VERIFY(creatorRow(creator, QStringLiteral("学生ap")) && creatorRow(creator, QStringLiteral("学生pc")));
    scriptAll(whileItIsOpen);

    // Looks the row up again on each poll, because a refresh sent while the creator is open takes
    // a moment to arrive. The row pointers below are fetched only after this has settled.
    QTRY_COMPARE(creatorRow(creator, QStringLiteral("学生ap"))->statusLabel()->text(), QStringLiteral("小程序上课"));
    CCheckStudentItem* appletRow = creatorRow(creator, QStringLiteral("学生ap"));
    CCheckStudentItem* desktopRow = creatorRow(creator, QStringLiteral("学生pc"));
    QVERIFY(!appletRow->isEnabled());
    // The counterpart: a student with another client kind gets no status text.
    QCOMPARE(desktopRow->statusLabel()->text(), QString());
    shoot("records-group-room-creator");

    // Both ticked and started: only the desktop student is asked into the room.
    appletRow->checkBox()->click();
    // click() does nothing on a disabled button, so the tick on the disabled applet row has no
    // effect and this one alone must enable the start button.
    desktopRow->checkBox()->click();
    QVERIFY(creator->startButton()->isEnabled());
    creator->startButton()->click();
    QTRY_COMPARE(roomRequests(QStringLiteral("open_drill_room")).size(), 1);
    const QJsonArray ids = roomRequests(QStringLiteral("open_drill_room")).first().value(QStringLiteral("userIds")).toArray();
    // Compares the whole array, so an extra "ap" fails as surely as a missing "pc".
    QCOMPARE(ids, QJsonArray{QStringLiteral("pc")});
}

// ---- the roster's online count ---------------------------------------------------------------

void CDovivavMainWindowTest::randomSelectionCountsTheRosterOnline_data()
{
    QTest::addColumn<QStringList>("connected");
    QTest::addColumn<QStringList>("disconnected");
    QTest::addColumn<int>("online");
    // The rows 2, 1 and 0 straddle two limits: the tool bar's button needs two online, the panel's
    // handle one. With one online the button is disabled but the handle still works. A count taken
    // from the class total of 30 would pass both limits in every row.
    QTest::newRow("two online") << QStringList{"a", "b"} << QStringList() << 2;
    QTest::newRow("one left of two") << QStringList{"a", "b"} << QStringList{"a"} << 1;
    QTest::newRow("both left") << QStringList{"a", "b"} << QStringList{"a", "b"} << 0;
}

// The class has thirty students ("stuCount"); the roster counts those online.
void CDovivavMainWindowTest::randomSelectionCountsTheRosterOnline()
{
    QFETCH(QStringList, connected);
    QFETCH(QStringList, disconnected);
    QFETCH(int, online);
    script(QStringLiteral(R"(emit update_stu_count [{"stuCount":30}])"));
    for (const QString& id : connected)
        script(QStringLiteral("emit user_connect [%1]").arg(studentJson(id)));
    for (const QString& id : disconnected)
        script(QStringLiteral(R"(emit user_disconnect [{"userId":"%1","role":"STUDENT","online":false}])").arg(id));
    // For "one left of two" the label reads "(1/30)": roster count first, class total second.
    QTRY_COMPARE(roster()->countLabel()->text(), QStringLiteral("(%1/30)").arg(online));

    // The tool bar's button wants two students online.
    CToolPanel* bar = toolBar();
    QVERIFY(bar);
    CTipsButton* choose = bar->button(CToolPanel::RandomSelection);
    QVERIFY(choose);
    QCOMPARE(choose->disabledFlag(), online < 2);
    QCOMPARE(choose->tipMessage(), QStringLiteral("在线人数超过2人时才可使用"));

    // The room begins a selection; the handle wants one.
    script(QStringLiteral(R"(emit selector_begin [{"allUserNames":["学生a","学生b"]}])"));
    CRandomSelectionManager* manager = CRandomSelectionManager::instance();
    QTRY_VERIFY(manager->panel() && manager->panel()->isVisible());
    FormRandomSelection* panel = manager->panel();
    // The handle is enabled even with nobody online; the refusal comes from the click, not from a
    // disabled handle.
    QTRY_VERIFY(panel->handleBar()->isEnabled());
    panel->handleBar()->click();
    if (online < 1) {
        QVERIFY(panel->offlineBox());
        QTRY_VERIFY(panel->offlineBox()->isVisible());
        QCOMPARE(panel->offlineBox()->msgLine()->text(), QStringLiteral("课堂内学生已全部离线\n无法随机选人"));
        shoot("records-selection-offline");
        // Nothing signals that a request was not sent, so time is allowed for a wrong one to reach
        // the server before counting none.
        QTest::qWait(300);
        QCOMPARE(roomRequests(QStringLiteral("selector_student")).size(), 0);
    } else {
        QTRY_COMPARE(roomRequests(QStringLiteral("selector_student")).size(), 1);
        // The box must not exist at all here, not merely be hidden.
        QVERIFY(!panel->offlineBox());
    }
}

// ---- the chat page's stage and voice-link lists ------------------------------------------------

void CDovivavMainWindowTest::chatListsFollowStageAndVoiceLink()
{
    CYqYavWebView* chat = m_window->m_chatWidget->webView();
    QVERIFY(LobbyTest::loadPanelPage(chat, m_pages, QStringLiteral("/room-server/chat")));
    // Drops what was logged while the page loaded, so that sent() counts from zero.
    LobbyTest::clearPageLog(chat);
    // Counts the list updates since the log was cleared. Each step below waits for a higher count
    // before reading the last lists, so as not to compare those of the step before.
    auto sent = [chat] { return LobbyTest::pageLogNamed(chat, QStringLiteral("updateStuOnTableAndMic")).size(); };
    // On stage with the microphone allowed, as nearly every student is; no voice link.
    script(QStringLiteral("emit user_connect [%1]").arg(studentJson(QStringLiteral("v1"), QStringLiteral(R"("position":{"position":"table"})"))));
    QTRY_VERIFY(sent() >= 1);
    // The record has "onMic":true, yet the onMic list stays empty: it follows the voice link, not
    // microphone permission.
    QCOMPARE(lastChatLists(), QStringLiteral("onTable=v1 onMic="));
    script(QStringLiteral("emit user_connect [%1]").arg(studentJson(QStringLiteral("v2"))));
    QTRY_VERIFY(sent() >= 2);
    // v2 has no position and no voice link, so the page is sent the lists again with the same
    // content.
    QCOMPARE(lastChatLists(), QStringLiteral("onTable=v1 onMic="));
    // The teacher links v2's voice; the room's answer refreshes the page.
    CSocketControl::instance()->openRTVoice(QStringLiteral("v2"), -1);
    QTRY_VERIFY(sent() >= 3);
    QCOMPARE(lastChatLists(), QStringLiteral("onTable=v1 onMic=v2"));
    // A chunk names v3 only: v1 stays on stage, v2 on the voice link.
    script(QStringLiteral("emit user_connect_chunk [[%1]]").arg(studentJson(QStringLiteral("v3"))));
    QTRY_VERIFY(sent() >= 4);
    // Students left out of a chunk keep their flags; the chunk does not replace the roster.
    QCOMPARE(lastChatLists(), QStringLiteral("onTable=v1 onMic=v2"));
    // v1 leaves the room and with it the stage.
    script(QStringLiteral(R"(emit user_disconnect [{"userId":"v1","role":"STUDENT","online":false}])"));
    QTRY_VERIFY(sent() >= 5);
    // Only v1's entry goes; v2 keeps the voice link.
    QCOMPARE(lastChatLists(), QStringLiteral("onTable= onMic=v2"));
}

// Supplies main() for the test class. The moc include after it is needed because a Q_OBJECT class
// is defined in this source file rather than in a header.
YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_records.moc"
