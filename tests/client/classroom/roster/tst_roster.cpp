// The teacher's roster inside the classroom window, with the hooks the program installs at
// start-up, against the scripted socket.io 2.5.1 room server: every voice request of the roster
// (hover bubble, group strip, search row, hands-up row) passes the on-stage gate, which refuses it
// during a video PK with its tip; a group's voice fills the lesson's voice list; a picked search
// suggestion finishes the search on that student; a search row's red packet opens the pop-up; a
// head drag under way when the lesson ends gives way to the controller's release of the window.
#include "ActivitiesSeatServices.h"
#include "CCoveredMsgWidget.h"
#include "CDovivavMainWindow.h"
#include "CHandsupToolWidget.h"
#include "CHoverToolArrowWidget.h"
#include "CMemoryCredentialStore.h"
#include "CMessageTip.h"
#include "CSocketControl.h"
#include "CSpecificRedPackets.h"
#include "CStudentGroupWidget.h"
#include "CStudentHeadItem.h"
#include "CStudentListWidget.h"
#include "CTableMicController.h"
#include "CTipsButton.h"
#include "CTutorListItem.h"
#include "CVideoPKManager.h"
#include "CYavClientControl.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ClassroomRoomFixture.h"
#include "ClassroomRoomScript.h"
#include "ClassroomRosterSupport.h"
#include "ClassroomSeatServices.h"
#include "ClassroomStudentsHooks.h"
#include "ClassroomTestSupport.h"
#include "RoomRequestRecords.h"
#include "FormHandsUpList.h"
#include "SocketEventRecords.h"
#include "SocketRecords.h"
#include "VideoPKRecords.h"
#include "WebEngineTestSupport.h"
#include "YavClientHooks.h"
#include "YqMacBridget.h"
#include "httpserver/YqTestHttpServer.h"
#include "CCommonSearchEdit.h"
#include "CStudentSearchItem.h"
#include "CStudentSearchListWidget.h"
#include "CStudentSearchWidget.h"
#include "sio_peer.h"

#include <QDrag>
#include <QJsonArray>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QtTest>

#include <functional>

using classroomtest::QuietDetection;

namespace {

void setLesson()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = QStringLiteral("TEACHER");
    core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    core->loginInfo.selfInfo.userId = QStringLiteral("t1");
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
}

PKBasicInfo* readyBasic(int pkId)
{
    auto* info = new PKBasicInfo;
    info->pkId = pkId;
    info->state = QStringLiteral("READY");
    info->vsCount = 1;
    return info;
}

PKUsersInfo* readySides(int pkId)
{
    auto* users = new PKUsersInfo;
    users->pkId = pkId;
    PKUserExtraInfo left;
    left.userId = QStringLiteral("pa");
    PKUserExtraInfo right;
    right.userId = QStringLiteral("pb");
    users->leftUsers << left;
    users->rightUsers << right;
    return users;
}

} // namespace

class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void voiceGoesThroughTheGate_data();
    void voiceGoesThroughTheGate();
    void groupVoiceFillsTheVoiceList_data();
    void groupVoiceFillsTheVoiceList();
    void pickedSuggestionFinishesTheSearch();
    void searchRowRedPacketOpens();
    void goUpTextTurnsBackAfterTheLock();
    void toolsStayWithTheTutorStrip();
    void tutorStripHoldsTheLastAnswer();
    void lessonEndDuringAHeadDrag();

private:
    void makeWindow();
    void prepareWindow();
    void send(SignalEventType code, void* payload = nullptr, int status = 0, const QString& text = QString());
    CStudentListWidget* roster() const { return m_window->m_studentListWidget; }
    // The search box focused and confirmed with `text` (as Return does); the rows come in finished.
    CStudentSearchItem* finishedSearchRow(const QString& text, const QString& userId);
    CStudentSearchItem* searchRow(const QString& userId) const;
    QList<QJsonObject> roomRequests(const QString& name);
    bool waitForRequests(const QString& name, int count, int timeoutMs = 15000);
    // A picture of the screen over the window, without the entry's cover.
    void shoot(const char* name);

    classroomtest::RoomFixture m_room;
    QPointer<CDovivavMainWindow> m_window;
    size_t m_mark = 0;
};

void CDovivavMainWindowTest::initTestCase()
{
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    setLesson();
    classroomtest::installRosterAndSeatHooks();
    const QString notEntered = m_room.enterRoom();
    QVERIFY2(notEntered.isEmpty(), qPrintable(notEntered));
}

void CDovivavMainWindowTest::cleanupTestCase()
{
    CSocketControl::instance()->quit(11);
    m_room.server.stop();
}

void CDovivavMainWindowTest::init()
{
    CVideoPKManager::instance()->clear();
    CYqYavCore::instance()->courseInfo.tableStudentIds.clear();
    makeWindow();
    m_mark = m_room.server.reports().size();
}

void CDovivavMainWindowTest::cleanup()
{
    CVideoPKManager::instance()->clear();
    delete m_window.data();
    QVERIFY(classroomtest::reenterRoom());
}

void CDovivavMainWindowTest::makeWindow()
{
    setLesson();
    m_window = new CDovivavMainWindow();
    prepareWindow();
}

void CDovivavMainWindowTest::prepareWindow()
{
    m_window->m_networkOnline = true;
    m_window->resize(1366, 768);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(roster());
    send(SE_CURRENT_USER_CONNECT_ACK, classroomtest::twoGroups());
    QCOMPARE(roster()->groupRows().size(), 2);
}

void CDovivavMainWindowTest::send(SignalEventType code, void* payload, int status, const QString& text)
{
    m_window->onSignalResponse(code, text, status, payload);
}

QList<QJsonObject> CDovivavMainWindowTest::roomRequests(const QString& name)
{
    return classroomtest::roomRequestsSince(m_room.server, m_mark, name);
}

bool CDovivavMainWindowTest::waitForRequests(const QString& name, int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return roomRequests(name).size() >= count; }, timeoutMs);
}

void CDovivavMainWindowTest::shoot(const char* name)
{
    m_window->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
    QTest::qWait(100);
    classroomtest::shootScreen(m_window, name);
}

CStudentSearchItem* CDovivavMainWindowTest::searchRow(const QString& userId) const
{
    CStudentSearchListWidget* list = roster()->searchList();
    if (!list)
        return nullptr;
    for (CStudentSearchItem* item : list->items())
        if (item->isVisible() && item->userId() == userId)
            return item;
    return nullptr;
}

CStudentSearchItem* CDovivavMainWindowTest::finishedSearchRow(const QString& text, const QString& userId)
{
    CStudentSearchWidget* box = roster()->searchBox();
    emit box->startSearch();
    box->setSearchText(text);
    emit box->finishSearch(text, true);
    CStudentSearchItem* row = nullptr;
    (void)QTest::qWaitFor([&] { return (row = searchRow(userId)) && row->searchFinished(); }, 10000);
    return row && row->searchFinished() ? row : nullptr;
}

// ---- voice through the gate ------------------------------------------------------------------

using RosterAction = std::function<bool(CDovivavMainWindowTest*)>;
Q_DECLARE_METATYPE(RosterAction)

void CDovivavMainWindowTest::voiceGoesThroughTheGate_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("pk");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    for (bool pk : {false, true}) {
        const char* when = pk ? ", video PK ready" : ", no PK";
        QTest::newRow(qPrintable(QStringLiteral("hover bubble") + when)) << "bubble" << pk << "userId" << QJsonValue("s1");
        QTest::newRow(qPrintable(QStringLiteral("group strip") + when)) << "strip" << pk << "groupSeq" << QJsonValue(0);
        QTest::newRow(qPrintable(QStringLiteral("search row") + when)) << "search" << pk << "userId" << QJsonValue("s3");
        QTest::newRow(qPrintable(QStringLiteral("hands-up row") + when)) << "hands" << pk << "userId" << QJsonValue("s2");
    }
}

void CDovivavMainWindowTest::voiceGoesThroughTheGate()
{
    QFETCH(QString, from);
    QFETCH(bool, pk);
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    CStudentListWidget* list = roster();

    // Each "上麦" button as the teacher reaches it.
    QAbstractButton* voice = nullptr;
    if (from == QLatin1String("bubble")) {
        CStudentHeadItem* head = list->getStudentHeadItemByUserId(QStringLiteral("s1"));
        QVERIFY(head && head->isVisible());
        QTest::mouseClick(head, Qt::LeftButton, Qt::NoModifier, head->rect().center());
        QTRY_VERIFY(list->hoverToolEx()->isVisible());
        voice = list->hoverToolEx()->micLinkButton();
    } else if (from == QLatin1String("strip")) {
        voice = list->groupRows().at(0)->micLinkButton();
    } else if (from == QLatin1String("search")) {
        CStudentSearchItem* row = finishedSearchRow(QStringLiteral("王五"), QStringLiteral("s3"));
        QVERIFY(row);
        voice = row->lianMaiButton();
    } else {
        QVERIFY(m_window->m_handsupToolWidget);
        send(SE_HANDS_UP_EVENT, new HandsCountInfo{3, 1, {QStringLiteral("s2")}});
        m_window->m_handsupToolWidget->pushButton()->click();
        QVERIFY(list->handsUpList());
        QPushButton* button = nullptr;
        for (HandsUpListItem* row : list->handsUpList()->findChildren<HandsUpListItem*>())
            if (row->getUserId() == QLatin1String("s2"))
                button = row->findChild<QPushButton*>(QStringLiteral("lian_mai_button"));
        // The list opened after the hand went up: the room's hands-up list reply brings it.
        if (!button) {
            send(SE_HANDS_UP_LIST_ACK, classroomtest::oneRaisedHand(*list->getUserInfoById(QStringLiteral("s2"))));
            for (HandsUpListItem* row : list->handsUpList()->findChildren<HandsUpListItem*>())
                if (row->getUserId() == QLatin1String("s2"))
                    button = row->findChild<QPushButton*>(QStringLiteral("lian_mai_button"));
        }
        voice = button;
    }
    QVERIFY(voice);
    QVERIFY(voice->isVisible());
    QVERIFY(voice->isEnabled());

    if (pk) {
        send(SE_PK_READY_EVENT, readyBasic(57));
        send(SE_PK_USERS_INFO_ACK, readySides(57));
        QCOMPARE(CVideoPKManager::instance()->pkStage(), CVideoPKManager::PkReady);
    }
    m_mark = m_room.server.reports().size();
    voice->click();

    if (!pk) {
        QVERIFY(waitForRequests(QStringLiteral("open_rt_voice"), 1));
        const QList<QJsonObject> sent = roomRequests(QStringLiteral("open_rt_voice"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value(key), value);
        return;
    }
    QVERIFY(m_window->m_centerMessageTip);
    QCOMPARE(m_window->m_centerMessageTip->shownText(), CTableMicController::wallOrVoiceTip());
    QVERIFY(m_window->m_centerMessageTip->isVisible());
    if (qEnvironmentVariableIsSet("YQ_CLASSROOM_SHOTS")) {
        m_window->showCoveredMsgWidget(CCoveredMsgWidget::Hide, QString());
        QTest::qWait(100);
        classroomtest::shootScreen(m_window, qPrintable(QStringLiteral("roster-voice-refused-") + from));
    }
    // A request that the gate never holds back marks where the refused one would have been. The
    // room's road may be reconnecting meanwhile (a loaded machine times its first request out),
    // which drops a request: the marker goes again until the room has it.
    const bool marked = QTest::qWaitFor(
        [this] {
            if (CSocketControl::instance()->isSocketOpened())
                CSocketControl::instance()->closeRTVoice(QStringLiteral("marker"));
            return waitForRequests(QStringLiteral("close_rt_voice"), 1, 2000);
        },
        30000);
    QVERIFY(marked);
    QVERIFY(roomRequests(QStringLiteral("open_rt_voice")).isEmpty());
}

void CDovivavMainWindowTest::groupVoiceFillsTheVoiceList_data()
{
    QTest::addColumn<bool>("pk");
    QTest::addColumn<QStringList>("voiceList");
    QTest::newRow("no PK: the group's ids join, once each") << false << QStringList{"s2", "x", "s1"};
    QTest::newRow("video PK ready: refused, the list unchanged") << true << QStringList{"s2", "x"};
}

void CDovivavMainWindowTest::groupVoiceFillsTheVoiceList()
{
    QFETCH(bool, pk);
    QFETCH(QStringList, voiceList);
    CYqYavCore::instance()->courseInfo.tableStudentIds = QStringList{"s2", "x"};
    if (pk) {
        send(SE_PK_READY_EVENT, readyBasic(58));
        send(SE_PK_USERS_INFO_ACK, readySides(58));
    }
    CTipsButton* voice = roster()->groupRows().at(0)->micLinkButton();
    QVERIFY(voice->isEnabled());
    voice->click();
    QCOMPARE(CYqYavCore::instance()->courseInfo.tableStudentIds, voiceList);
}

// ---- search rows ----------------------------------------------------------------------------

void CDovivavMainWindowTest::pickedSuggestionFinishesTheSearch()
{
    CStudentSearchWidget* box = roster()->searchBox();
    emit box->startSearch();
    emit box->editingSearch(QStringLiteral("李"));
    CStudentSearchItem* row = nullptr;
    QTRY_VERIFY((row = searchRow(QStringLiteral("s2"))));
    QVERIFY(!row->searchFinished());
    QVERIFY(!row->lianMaiButton()->isVisible());

    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
    // The name goes into the box and the search is finished on it: the row shows its actions.
    QCOMPARE(box->searchEdit()->text(), QStringLiteral("李四"));
    QTRY_VERIFY((row = searchRow(QStringLiteral("s2"))) && row->searchFinished());
    QVERIFY(row->lianMaiButton()->isVisible());
    for (CStudentSearchItem* item : roster()->searchList()->items())
        QVERIFY(!item->isVisible() || item->userId() == QLatin1String("s2"));
}

void CDovivavMainWindowTest::searchRowRedPacketOpens()
{
    CStudentSearchItem* row = finishedSearchRow(QStringLiteral("王五"), QStringLiteral("s3"));
    QVERIFY(row);
    QVERIFY(row->redPacketButton()->isVisible());
    QVERIFY(row->redPacketButton()->isEnabled());
    row->redPacketButton()->click();
    CSpecificRedPackets* packet = nullptr;
    QTRY_VERIFY((packet = roster()->searchList()->findChild<CSpecificRedPackets*>()));
    QCOMPARE(packet->userId(), QStringLiteral("s3"));
    QVERIFY(packet->isVisible());
}

// ---- go-up ----------------------------------------------------------------------------------

namespace {

// The alpha of the colour a label draws its text in (its style sheet's colour).
int textAlpha(QLabel* label)
{
    label->ensurePolished();
    return label->palette().color(label->foregroundRole()).alpha();
}

} // namespace

void CDovivavMainWindowTest::goUpTextTurnsBackAfterTheLock()
{
    // Previously the window's queued next-group update greyed the text during the 2000 ms lock
    // and the unlock never brought its colour back.
    auto* page = classroomtest::twoGroups();
    page->studentGroups[0].aliasName = QStringLiteral("第一组");
    page->studentGroups[1].aliasName = QStringLiteral("第二组");
    send(SE_CURRENT_USER_CONNECT_ACK, page);
    m_window->lessonStateChange(false);
    CTipsButton* goUp = roster()->goUpButton();
    QLabel* text = roster()->goUpTextLabel();
    QVERIFY(goUp && text);
    QTRY_VERIFY(goUp->isVisible());
    QVERIFY(goUp->isEnabled());
    QCOMPARE(textAlpha(text), 153);

    QTest::mouseClick(goUp, Qt::LeftButton, Qt::NoModifier, goUp->rect().center());
    QTRY_COMPARE(text->text(), QStringLiteral("第二组上台"));
    QVERIFY(!goUp->isEnabled());
    QCOMPARE(textAlpha(text), 102);
    if (qEnvironmentVariableIsSet("YQ_CLASSROOM_SHOTS"))
        shoot("roster-go-up-locked");

    QTRY_VERIFY_WITH_TIMEOUT(goUp->isEnabled(), 5000);
    QCOMPARE(text->text(), QStringLiteral("第二组上台"));
    QCOMPARE(textAlpha(text), 153);
    if (qEnvironmentVariableIsSet("YQ_CLASSROOM_SHOTS"))
        shoot("roster-go-up-unlocked");
}

void CDovivavMainWindowTest::toolsStayWithTheTutorStrip()
{
    // Previously, in a lesson that is not a big one, the tutor strip counted as the class view:
    // each lesson-state change and each cancelled search hid the go-up and automatic tools.
    QVERIFY(!CYqYavCore::instance()->isBigLesson());
    auto* presence = new LecturerStatusInfo;
    presence->teacherOnline = true;
    for (const char* id : {"tu1", "tu2"}) {
        YqUserInfo tutor;
        tutor.userId = QLatin1String(id);
        tutor.name = QStringLiteral("班主任 ") + QLatin1String(id);
        tutor.role = QStringLiteral("TUTOR");
        tutor.online = true;
        presence->tutors << tutor;
    }
    send(SE_LECTURER_STATUS_ACK, presence);
    QTRY_VERIFY(roster()->tutorStrip()->isVisible());
    QCOMPARE(roster()->tutorItems().size(), 2);
    m_window->lessonStateChange(false);
    QVERIFY(roster()->bottomArea()->isVisible());
    QVERIFY(roster()->goUpButton()->isVisible());

    CStudentSearchWidget* box = roster()->searchBox();
    auto* line = box->searchEdit()->findChild<QLineEdit*>();
    QVERIFY(line);
    QApplication::setActiveWindow(m_window);
    QTRY_VERIFY(m_window->isActiveWindow());
    QTest::mouseClick(line, Qt::LeftButton);
    QTRY_VERIFY(roster()->searchList() && roster()->searchList()->isVisible());
    QVERIFY(!roster()->bottomArea()->isVisible());
    QTRY_VERIFY(box->cancelButton()->isVisible());
    QTest::mouseClick(box->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!roster()->searchList());
    QVERIFY(roster()->tutorStrip()->isVisible());
    QVERIFY(roster()->bottomArea()->isVisible());
    QVERIFY(roster()->goUpButton()->isVisible());
    m_window->lessonStateChange(false);
    QVERIFY(roster()->bottomArea()->isVisible());
    if (qEnvironmentVariableIsSet("YQ_CLASSROOM_SHOTS"))
        shoot("roster-tutor-strip-after-search");
}

void CDovivavMainWindowTest::tutorStripHoldsTheLastAnswer()
{
    // Previously each answer to the tutor view added its tutors to the strip: a teacher who went
    // to the class view, back and to it again before the room had answered got every tutor twice.
    CourseInfo& course = CYqYavCore::instance()->courseInfo;
    const int classType = course.classType;
    const auto restore = qScopeGuard([this, &course, classType] {
        course.classType = classType;
        classroomtest::scriptRoom(m_room.server, QStringLiteral("answer switch_user_group_view [{\"success\":true,\"data\":{}}]"));
    });
    course.classType = 0; // a big lesson: the teacher has the view switch
    delete m_window.data();
    QVERIFY(classroomtest::reenterRoom());
    makeWindow();
    QVERIFY(classroomtest::scriptRoom(
        m_room.server,
        QStringLiteral("late switch_user_group_view 300 [{\"success\":true,\"data\":{\"lecturerInfos\":["
                       "{\"userId\":\"tu1\",\"username\":\"班主任一\",\"role\":\"TUTOR\",\"onlineStuCount\":1,\"stuCount\":2},"
                       "{\"userId\":\"tu2\",\"username\":\"班主任二\",\"role\":\"TUTOR\",\"onlineStuCount\":0,\"stuCount\":1}]}}]")));
    m_window->lessonStateChange(false);
    QTRY_VERIFY(roster()->classViewButton()->isEnabled());

    int answers = 0;
    const QMetaObject::Connection counted = connect(
        CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
        [&answers](SignalEventType code, QString, int, void*) { answers += code == SE_SWITCH_USER_GROUP_VIEW_ACK; });
    const auto disconnectCounter = qScopeGuard([counted] { QObject::disconnect(counted); });
    roster()->classViewButton()->click();
    QTest::qWait(50);
    roster()->allViewButton()->click();
    QTest::qWait(50);
    roster()->classViewButton()->click();
    QVERIFY(roster()->isClassView());
    QVERIFY(waitForRequests(QStringLiteral("switch_user_group_view"), 2));
    QTRY_COMPARE(answers, 2);

    QStringList shown;
    for (CTutorListItem* item : roster()->tutorItems())
        shown << (item->info() ? item->info()->userId : QStringLiteral("none"));
    QCOMPARE(shown, (QStringList{"tu1", "tu2"}));
    if (qEnvironmentVariableIsSet("YQ_CLASSROOM_SHOTS"))
        shoot("roster-tutor-strip-second-answer");
}

// ---- a drag under way ------------------------------------------------------------------------

void CDovivavMainWindowTest::lessonEndDuringAHeadDrag()
{
    // Previously the room's answer to the end of the lesson, arriving while the teacher dragged a
    // head, had the controller release the window inside the drag's loop: the tile and its drag
    // were freed under the tile's own frame, which then read them (a crash on the way out).
    delete m_window.data();
    QVERIFY(classroomtest::reenterRoom());
    // The window as the program opens it: the controller's, from the hook main() installs.
    YavClientHooks::instance().networkDetection = false;
    CDovivavMainWindow::installAsClassroomWindow();
    CYavClientControl control(true);
    m_window = qobject_cast<CDovivavMainWindow*>(control.classroomWindow());
    QVERIFY(m_window);
    prepareWindow();
    CStudentHeadItem* head = roster()->getStudentHeadItemByUserId(QStringLiteral("s1"));
    QVERIFY(head && head->isVisible());
    QSignalSpy ends(roster(), &CStudentListWidget::sigDragEnd);

    bool dragging = false;
    bool wentDuringTheDrag = false;
    connect(m_window, &QObject::destroyed, this, [&] { wentDuringTheDrag = dragging; });
    QTimer answer;
    answer.setSingleShot(true);
    connect(&answer, &QTimer::timeout, this, [this] { send(SE_END_LESSON_ACK); });
    answer.start(300);
    // Nobody releases the pointer here: a drag still running after this long ends by the test.
    bool endedByTheTest = false;
    QTimer fallback;
    fallback.setSingleShot(true);
    connect(&fallback, &QTimer::timeout, this, [&endedByTheTest] {
        endedByTheTest = true;
        QDrag::cancel();
    });
    fallback.start(30000);

    const QPoint from = head->rect().center();
    QTest::mousePress(head, Qt::LeftButton, Qt::NoModifier, from);
    const QPoint to = from + QPoint(QApplication::startDragDistance() + 4, 0);
    QMouseEvent move(QEvent::MouseMove, to, head->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    dragging = true;
    QApplication::sendEvent(head, &move); // the drag's loop runs in here
    dragging = false;
    fallback.stop();

    QVERIFY(!endedByTheTest);  // the lesson's end ended the drag
    QCOMPARE(ends.count(), 1); // the roster heard of it, the window still there
    QVERIFY(!wentDuringTheDrag);
    QTRY_VERIFY(!m_window);    // and then the window went
    QVERIFY(!control.classroomWindow());
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_roster.moc"
