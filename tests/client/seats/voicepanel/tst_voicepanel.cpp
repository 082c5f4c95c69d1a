// The real-time voice panel: one roster tile per student in voice, laid out and sized by count,
// and the microphone requests it sends (only where the own user may operate the class).
#include "CRealTimeVoiceWidget.h"
#include "CStudentHeadItem.h"
#include "CStudentListWidget.h"
#include "CYqYavCore.h"
#include "RealTimeVoiceSeams.h"
#include "SeatRoom.h"
#include "StudentsSeatSeams.h"

#include <QPushButton>
#include <QtTest>

namespace {

// onStage goes into onTableOrWall, the flag that decides whether closing this user's voice sends a
// request to the room server.
YqSimpleUserInfo voiceUser(const QString& id, bool onStage = false)
{
    YqSimpleUserInfo user;
    user.userId = id;
    user.name = QStringLiteral("name ") + id;
    user.onTableOrWall = onStage;
    return user;
}

// The ids run from v1 to vn, so a longer list always contains the shorter ones. Opening
// voiceUsers(3) after voiceUsers(1) therefore repeats v1 and adds two users.
QList<YqSimpleUserInfo> voiceUsers(int n)
{
    QList<YqSimpleUserInfo> users;
    for (int i = 1; i <= n; ++i)
        users << voiceUser(QStringLiteral("v%1").arg(i));
    return users;
}

// loginInfo.role knows only STUDENT and TEACHER here, while selfInfo.role keeps the exact role:
// TUTOR is stored as TEACHER in the first and as TUTOR in the second.
void setRole(const QString& role, const QString& progress)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = role == QLatin1String("STUDENT") ? role : QStringLiteral("TEACHER");
    core->loginInfo.selfInfo.role = role;
    core->courseInfo.progress = progress;
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
}

} // namespace

// init() puts a teacher into a started lesson, the state in which the panel sends microphone
// requests. Cases about other users call setRole() before they build the panel, or call
// lessonStateChange() afterwards so that an existing panel takes the new role in.
class TestVoicePanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_room.open();
        StudentsSeatSeams::install();
    }
    void cleanupTestCase() { m_room.close(); }
    void init()
    {
        setRole(QStringLiteral("TEACHER"), QStringLiteral("IN_LESSON"));
        m_room.mark();
    }

    void layoutByCount_data();
    void layoutByCount();
    void repeatedOpenKeepsTheIdInTheRequest();
    void closeSendsMicCloseOnlyOffStage();
    void studentOnlyShows();
    void holderGetsTheCloseAllButton();
    void retractedPanelKeepsItsTab();
    void dragIsVerticalAndClamped();

private:
    SeatRoom m_room;
};

// Tiles stand 60 pixels apart from x 34 on, and the width is 34 + 60 per tile: 154 for two, 214
// for three. A single tile keeps the width of two and moves to the middle, at 69.
void TestVoicePanel::layoutByCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("xs");
    QTest::newRow("one") << 1 << 154 << QList<int>{69};
    QTest::newRow("two") << 2 << 154 << QList<int>{34, 94};
    QTest::newRow("three") << 3 << 214 << QList<int>{34, 94, 154};
}

void TestVoicePanel::layoutByCount()
{
    QFETCH(int, count);
    QFETCH(int, width);
    QFETCH(QList<int>, xs);
    // Locals are destroyed in reverse order, so the panel goes before the roster it was given and
    // before the window that is the parent of both.
    QWidget window;
    window.resize(1366, 728);
    CStudentListWidget roster(340, 500, &window);
    CRealTimeVoiceWidget panel(&roster, &window);
    panel.openRTVoice(voiceUsers(count));
    panel.show();
    QCOMPARE(panel.width(), width);
    QCOMPARE(panel.content()->width(), width);
    QList<int> placed;
    for (QWidget* item : panel.headItems()) {
        QVERIFY(qobject_cast<CStudentHeadItem*>(item));
        placed << item->x();
    }
    QCOMPARE(placed, xs);
    QCOMPARE(panel.x(), CYqYavCore::instance()->uiMetrics.contentWidth - width);
    // Everybody leaves: the panel hides.
    panel.closeRTVoice(voiceUsers(count));
    QVERIFY(panel.headItems().isEmpty());
    QVERIFY(!panel.isVisible());
    // With no tile left, only the 34 pixels that the tiles are added to remain.
    QCOMPARE(panel.expandedWidth(), 34);
}

// The second call names v1 again. It must not get a second tile, yet the request still has to list
// it next to v2.
void TestVoicePanel::repeatedOpenKeepsTheIdInTheRequest()
{
    QWidget window;
    CRealTimeVoiceWidget panel(nullptr, &window);
    panel.openRTVoice({voiceUser("v1")});
    QStringList sent = m_room.waitForSent(1);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.at(0).startsWith(QStringLiteral("on_user_mic ")) && sent.at(0).contains(QStringLiteral("\"v1\"")),
             qPrintable(sent.join('\n')));
    m_room.mark();
    panel.openRTVoice({voiceUser("v1"), voiceUser("v2")});
    QCOMPARE(panel.headItems().size(), 2);
    sent = m_room.waitForSent(1);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.at(0).contains(QStringLiteral("\"v1\"")) && sent.at(0).contains(QStringLiteral("\"v2\"")),
             qPrintable(sent.join('\n')));
    // Reading the records back clears their video flag, in the panel's records too.
    QList<YqUserInfo> infos;
    panel.getLianMaiUserInfos(infos);
    QCOMPARE(infos.size(), 2);
    QVERIFY(!infos.at(0).onVideo);
    QCOMPARE(infos.at(1).userId, QStringLiteral("v2"));
}

// The flag in the argument counts, not the one from opening: a is opened off stage and closed as
// on stage, so its tile goes without a request. The unknown id next to b must not keep the request
// for b from going out.
void TestVoicePanel::closeSendsMicCloseOnlyOffStage()
{
    QWidget window;
    CRealTimeVoiceWidget panel(nullptr, &window);
    panel.openRTVoice({voiceUser("a"), voiceUser("b")});
    // The request of the opening has to arrive before mark(); coming later, it would count as sent
    // by the close and fail the check below.
    m_room.waitForSent(1);
    m_room.mark();
    panel.closeRTVoice({voiceUser("a", true)});
    QVERIFY2(m_room.sentOnly(QString()), qPrintable(m_room.sent().join('\n')));
    QCOMPARE(panel.headItems().size(), 1);
    m_room.mark();
    panel.closeRTVoice({voiceUser("b", false), voiceUser("unknown", false)});
    const QStringList sent = m_room.waitForSent(1);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.at(0).startsWith(QStringLiteral("off_user_mic ")) && sent.at(0).contains(QStringLiteral("\"b\"")),
             qPrintable(sent.join('\n')));
    QVERIFY(panel.headItems().isEmpty());
}

void TestVoicePanel::studentOnlyShows()
{
    setRole(QStringLiteral("STUDENT"), QStringLiteral("IN_LESSON"));
    QWidget window;
    CRealTimeVoiceWidget panel(nullptr, &window);
    panel.openRTVoice({voiceUser("a")});
    panel.closeRTVoice({voiceUser("a")});
    panel.openRTVoice({voiceUser("b")});
    QVERIFY2(m_room.sentOnly(QString()), qPrintable(m_room.sent().join('\n')));
    QCOMPARE(panel.headItems().size(), 1);
    panel.lessonStateChange();
    // isVisibleTo() tells whether the button would show if the panel did, so these checks work
    // although the panel itself is not on screen.
    QVERIFY(!panel.closeAllButton()->isVisibleTo(&panel));
    QVERIFY(panel.stretchButton()->isVisibleTo(&panel));
    panel.closeAllRTVoice();
    QVERIFY(panel.headItems().isEmpty());
    QVERIFY(!panel.isVisible());
}

void TestVoicePanel::holderGetsTheCloseAllButton()
{
    QWidget window;
    CRealTimeVoiceWidget panel(nullptr, &window);
    QVERIFY(panel.closeAllButton()->isVisibleTo(&panel)); // a teacher in a started lesson
    QVERIFY(!panel.stretchButton()->isVisibleTo(&panel));
    setRole(QStringLiteral("TUTOR"), QStringLiteral("IN_LESSON")); // a tutor does not hold it then
    panel.lessonStateChange();
    QVERIFY(!panel.closeAllButton()->isVisibleTo(&panel));
    QVERIFY(panel.stretchButton()->isVisibleTo(&panel));
}

// Users who join while the panel is retracted change only the width it will expand to, here 214
// for three. The content stays 32 wide and the tab stays where it is until the next click on the
// stretch button.
void TestVoicePanel::retractedPanelKeepsItsTab()
{
    setRole(QStringLiteral("STUDENT"), QString());
    QWidget window;
    window.resize(1366, 728);
    CRealTimeVoiceWidget panel(nullptr, &window);
    panel.openRTVoice(voiceUsers(1));
    panel.show();
    panel.stretchButton()->click();
    QVERIFY(!panel.isExpandView());
    QTRY_COMPARE_WITH_TIMEOUT(panel.content()->width(), 32, 10000);
    const QPoint tabAt = panel.pos();
    panel.openRTVoice(voiceUsers(3));
    QCOMPARE(panel.expandedWidth(), 214);
    QCOMPARE(panel.content()->width(), 32);
    QCOMPARE(panel.pos(), tabAt);
    panel.stretchButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(panel.content()->width(), 214, 10000);
}

void TestVoicePanel::dragIsVerticalAndClamped()
{
    setRole(QStringLiteral("STUDENT"), QString());
    QWidget window;
    window.resize(1366, 728);
    CRealTimeVoiceWidget panel(nullptr, &window);
    panel.openRTVoice(voiceUsers(2));
    window.show();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = panel.pos();
    const QPoint press(80, 35);
    QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, press);
    // The global position is far above the window and 40 pixels to the right. The panel has to
    // ignore the sideways part and stop at its upper limit.
    QMouseEvent up(QEvent::MouseMove, press, panel.mapToGlobal(press) + QPoint(40, -5000), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &up);
    const UiMetrics& m = CYqYavCore::instance()->uiMetrics;
    QCOMPARE(panel.x(), start.x());
    // The upper limit lies 8 pixels below a 4:3 picture of the side panel's width that starts at y
    // 48. For a width of 240 this is 48 + 180 + 8 = 236.
    QCOMPARE(panel.y(), 48 + m.sidePanelWidth * 3 / 4 + 8);
    QMouseEvent down(QEvent::MouseMove, press, panel.mapToGlobal(press) + QPoint(0, 5000), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &down);
    QCOMPARE(panel.y() + panel.height(), window.height() - 50 - 0); // a student's panel: no bottom margin
    // The offset follows the drag, so the panel's remembered position and its real one agree.
    QCOMPARE(panel.offset().y(), panel.y());
    QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, press);
}

QTEST_MAIN(TestVoicePanel)
#include "tst_voicepanel.moc"
