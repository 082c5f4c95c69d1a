/*
 * Maps a step number to one scenario that fills sample records and hands them to the classroom
 * window, one of its child widgets or a singleton. Several scenarios keep a static counter or
 * flag, so repeating the same step moves on to its next variant. The lesson-state and AI-lesson
 * steps write into the core's shared courseInfo, and their values stay there for whatever runs
 * next. Child widgets that may not exist yet are checked for null before use.
 */
#include "CMainProcessTest.h"

#include "CCoursewareWidget.h"
#include "CDeviceDetectWidget.h"
#include "CDovivavMainWindow.h"
#include "CHandsupToolWidget.h"
#include "CMediaPlayerManager.h"
#include "CMessageTip.h"
#include "CObsPushControl.h"
#include "CPkProgressWidget.h"
#include "CRealTimeVoiceWidget.h"
#include "CStudentListWidget.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "CYqYavPlayerManager.h"
#include "CfaceBeauty.h"
#include "ClassroomLessonWords.h"
#include "SocketEventRecords.h"
#include "SocketPayload.h"
#include "YavClientGlobal.h"

#include <QLabel>

namespace {

// Returns a heap record without a parent, so the caller owns it until something else takes it
// over; testUpdateStudentGroup() shows the full cycle.
YqUserInfo* madeUpUser(const QString& id, const QString& name, const QString& avatar, bool online)
{
    auto* user = new YqUserInfo;
    user->userId = id;
    user->name = name;
    user->avatar = avatar;
    user->online = online;
    return user;
}

// The group starts without students; seq 100 gives the name "第100组".
StudentGroup madeUpGroup(int seq)
{
    StudentGroup group;
    group.seq = seq;
    group.name = QStringLiteral("第%1组").arg(seq);
    return group;
}

} // namespace

CMainProcessTest::CMainProcessTest(CDovivavMainWindow* window)
    : QObject(window)
    , m_window(window)
{
}

// The reserved domain never resolves; the paths name no one's machine.
QString CMainProcessTest::avatarUrl(int which)
{
    return which == 0 ? QStringLiteral("https://assets.example.invalid/avatar/selftest-1.png")
                      : QStringLiteral("https://assets.example.invalid/avatar/selftest-2.png");
}

QString CMainProcessTest::coursewarePageUrl()
{
    return QStringLiteral("https://courseware.example.invalid/selftest/index.html");
}

QString CMainProcessTest::coursewareVideoUrl()
{
    return QStringLiteral("https://courseware.example.invalid/selftest/video.mp4");
}

QString CMainProcessTest::aiLessonVideoUrl()
{
    return QStringLiteral("https://media.example.invalid/selftest/ai-lesson.mp4");
}

QString CMainProcessTest::recordedFilePath()
{
    return QStringLiteral("/tmp/yqyav-selftest/record/lesson.mp4");
}

QString CMainProcessTest::recordIniPath()
{
    return QStringLiteral("/tmp/yqyav-selftest/record/record.ini");
}

void CMainProcessTest::test(int step)
{
    CDovivavMainWindow* w = m_window;
    switch (step) {
    case 0: testMainProcess(); break;
    case 1: testUserOnTabelAndWall(); break;
    case 2: testLessonStateChange(); break;
    case 3: testCoveredMsgWidget(); break;
    case 4: testUpdateStudentGroup(); break;
    case 5: testCreateRealTimeVoiceWidget(); break;
    case 6: testAiLesson(); break;
    case 7: testGetAiRecordFileTime(); break;
    case 8: testStartAiLessonRecord(); break;
    case 9: testGlobalToastMsg(); break;
    case 10: testOpenMediaInClassRoomRes(); break;
    case 11: testUpdateReputations(); break;
    case 12: w->onUserTimer(); break;
    case 13:
        // The pointer is declared in the condition, so without an instance the step sends nothing.
        if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
            request->queryCommonTeacherProperties();
        break;
    case 14:
        if (w->m_handsupToolWidget)
            w->m_handsupToolWidget->updateHandsUpCount(2, 10);
        break;
    case 15: testPraise(); break;
    case 16: tesetCoursewareWidget(); break;
    case 17: tesetPKWidget(); break;
    case 18: testAutoTest(); break;
    case 19: testPlayer(); break;
    default: break;
    }
}

void CMainProcessTest::testMainProcess()
{
    // The window is the parent and deletes the widget with itself; each run creates another one.
    auto* beauty = new CfaceBeauty(m_window);
    beauty->show();
}

void CMainProcessTest::testUserOnTabelAndWall()
{
    // Six users with the ids "0" to "5" and names such as "我们0". They are plain values, so nothing
    // has to be freed after the call.
    QList<YqUserInfo> users;
    for (int i = 0; i < 6; ++i) {
        YqUserInfo user;
        user.userId = QString::number(i);
        user.name = QStringLiteral("我们") + user.userId;
        user.avatar = avatarUrl(0);
        user.online = true;
        users << user;
    }
    m_window->manageUserOnTabelAndWall(users, false, false);
}

void CMainProcessTest::testLessonStateChange()
{
    using namespace classroomroad;
    // Static, so the position survives between calls. Five calls apply the rows in order; the
    // sixth just rewinds to 0 and changes nothing, and the seventh starts again with the first
    // row.
    static int phase = 0;
    static const QPair<QString, QString> phases[] = {
        {kPreLesson, kNotStarted}, {kPreLesson, kStarted}, {kInLesson, kNotStarted},
        {kInLesson, kStarted},     {kAfterLesson, kStarted},
    };
    // The 5 is the number of rows in phases and must change with the table, or the index would run
    // past it or leave rows out.
    if (phase == 5) {
        phase = 0;
        return;
    }
    // The new state goes into the shared course info before lessonStateChange() runs, because that
    // call carries neither value itself.
    CourseInfo& course = CYqYavCore::instance()->courseInfo;
    course.progress = phases[phase].first;
    course.realmStage = phases[phase].second;
    ++phase;
    if (m_window->m_lessonNameLabel)
        m_window->m_lessonNameLabel->setText(course.progress + QStringLiteral("_") + course.realmStage);
    m_window->lessonStateChange(false);
}

void CMainProcessTest::testCoveredMsgWidget()
{
    m_window->showCoveredMsgWidget(CCoveredMsgWidget::LessonEndAnimation, QString());
}

void CMainProcessTest::testUpdateStudentGroup()
{
    // The counters are static so that each run brings ids not used by the run before: the first
    // makes groups 100 to 104 with students 100 to 129, the second starts at group 105 and student
    // 130. Without a student list the method returns before they move.
    static int groupCounter = 100;
    static int userCounter = 100;
    if (!m_window->m_studentListWidget)
        return;
    QList<StudentGroup> groups;
    for (int g = 0; g < 5; ++g) {
        StudentGroup group = madeUpGroup(groupCounter++);
        for (int i = 0; i < 6; ++i) {
            const QString id = QString::number(userCounter++);
            group.students << madeUpUser(id, QStringLiteral("这是一个很长很长的测试学生名字") + id, avatarUrl(1), true);
        }
        groups << group;
    }
    // The list is passed as a modifiable variable so that adopted slots can be emptied. Deleting a
    // null pointer does nothing, so the cleanup below passes over those slots and frees just what
    // is still here.
    m_window->m_studentListWidget->updateStudentGroup(groups);
    // The list adopts the records it keeps (their slots come back empty); the rest go here.
    for (const StudentGroup& group : std::as_const(groups))
        qDeleteAll(group.students);
}

void CMainProcessTest::testCreateRealTimeVoiceWidget()
{
    // Has to come before the check: the member tested next is the widget this call is meant to
    // provide.
    m_window->createRealTimeVoiceWidget();
    if (!m_window->m_realTimeVoiceWidget)
        return;
    YqSimpleUserInfo user;
    user.userId = QStringLiteral("1");
    user.name = QStringLiteral("test");
    user.avatar = avatarUrl(0);
    user.robot = true;
    m_window->m_realTimeVoiceWidget->openRTVoice({user});
    m_window->m_realTimeVoiceWidget->show();
    m_window->processWidgetLevel();
}

void CMainProcessTest::testAiLesson()
{
    // The course fields are filled first because the acknowledgement below is handed over with a
    // payload that nothing was put into.
    CourseInfo& course = CYqYavCore::instance()->courseInfo;
    course.playType = 1;
    course.recordDegree = QStringLiteral("INTACT_RECORD");
    course.liveVideoUrl = aiLessonVideoUrl();
    SocketPayload none;
    m_window->handleAiLessonResponse(SE_IMITATION_LIVE_META_ACK, QString(), 0, none);
}

void CMainProcessTest::testGetAiRecordFileTime()
{
    // Both values start at 0 and are not read after the call; the step just runs the lookup on the
    // two placeholder paths.
    qint64 start = 0;
    qint64 end = 0;
    CObsPushControl::getAiRecordFileTime(recordedFilePath(), recordIniPath(), start, end);
}

void CMainProcessTest::testStartAiLessonRecord()
{
    // Remembers what this step did last, not what the recorder is doing: odd calls start a
    // recording, even calls stop it, whatever else has started or stopped one in between.
    static bool started = false;
    started = !started;
    if (started)
        CObsPushControl::instance()->startAiLessonRecord();
    else
        CObsPushControl::instance()->stopAiLessonRecord();
}

void CMainProcessTest::testGlobalToastMsg()
{
    static int icon = 0;
    // Keeps the value for this run before the counter moves on. Over five runs the tip goes
    // through icon values 0 to 4, and runs 0 to 2 also send the toast with the same index; runs 3
    // and 4 show the tip alone.
    const int shown = icon;
    icon = (icon + 1) % 5;
    // Counting down, the tip hides itself after its 3 s.
    if (CMessageTip* tip = m_window->m_centerMessageTip)
        tip->showText(QStringLiteral("这是测试的的问题再"), m_window, true, CMessageTip::IconType(shown), QString());
    // The raw literals keep the JSON quotes unescaped, and the text is plain ASCII, so
    // fromLatin1() loses nothing.
    static const char* const toasts[] = {
        R"({"msgType":"Error","msgText":"test","msgPos":"Top"})",
        R"({"msgType":"Tips","msgText":"test","msgPos":"Center"})",
        R"({"msgType":"Tips","msgText":"test","msgPos":"Bottom"})",
    };
    if (shown < 3)
        YavClientGlobal::toastMsgWebToQt(QString::fromLatin1(toasts[shown]));
}

void CMainProcessTest::testOpenMediaInClassRoomRes()
{
    CCoursewareWidget* courseware = m_window->m_coursewareWidget;
    if (!courseware)
        return;
    MediaInfo info;
    info.mediaId = QStringLiteral("126");
    info.mediaUrl = coursewareVideoUrl();
    info.mediaName = QStringLiteral("dfadt");
    info.width = 160;
    info.height = 90;
    info.paused = false;
    // The rectangle is in screen coordinates: the courseware's top-left mapped to global, with the
    // courseware's own size.
    CMediaPlayerManager::instance()->openMediaInClassRoomRes(
        &info, QRect(courseware->mapToGlobal(QPoint(0, 0)), courseware->size()), m_window, true);
}

void CMainProcessTest::testUpdateReputations()
{
    static int state = 0;
    // The lists first grow from one code to three and then lose the first one, so a round of four
    // runs covers both added and removed codes. The 4 in the modulo below must match the number of
    // lists.
    static const QStringList lists[] = {
        {QStringLiteral("SIGN_ON_STAR")},
        {QStringLiteral("SIGN_ON_STAR"), QStringLiteral("PRAISE_STAR")},
        {QStringLiteral("SIGN_ON_STAR"), QStringLiteral("PRAISE_STAR"), QStringLiteral("COIN_STAR")},
        {QStringLiteral("PRAISE_STAR"), QStringLiteral("COIN_STAR")},
    };
    const QStringList& codes = lists[state];
    // Moves on even when there is no student list to update, so a skipped run still uses up its
    // variant.
    state = (state + 1) % 4;
    if (m_window->m_studentListWidget)
        m_window->m_studentListWidget->updateReputations(codes);
}

void CMainProcessTest::testPraise()
{
    auto* info = new PraiseInfo;
    info->type = QStringLiteral("0");
    for (const char* id : {"1", "2", "3"}) {
        PraiseUserInfo user;
        user.userId = QString::fromLatin1(id);
        user.name = QStringLiteral("1");
        user.avatar = QStringLiteral("1");
        user.clazz = QStringLiteral("1");
        user.groupSeq = 1;
        info->praiseInfos << user;
    }
    // The record is still owned here and is deleted right after the call, so processUserPraise()
    // must neither delete it nor keep the pointer.
    m_window->processUserPraise(info);
    delete info;
}

void CMainProcessTest::tesetCoursewareWidget()
{
    CCoursewareWidget* courseware = m_window->m_coursewareWidget;
    if (!courseware)
        return;
    courseware->navigateToUrl(coursewarePageUrl());
    // Works from the current width, so each run takes off another 100: 900 becomes 800, then 700.
    courseware->resize(courseware->width() - 100, courseware->height());
    courseware->show();
}

void CMainProcessTest::tesetPKWidget()
{
    // Owned by the window; each run adds a further bar at the same place.
    auto* progress = new CPkProgressWidget(500, 80, m_window);
    progress->move(150, 150);
    progress->show();
}

void CMainProcessTest::testAutoTest()
{
    auto* detect = new CDeviceDetectWidget(false, false, m_window);
    // deleteLater() waits for the event loop, so the widget still exists while its own close
    // signal is being delivered.
    connect(detect, &CDeviceDetectWidget::sigCloseDeviceDetect, detect, &QObject::deleteLater);
    detect->show();
}

void CMainProcessTest::testPlayer()
{
    CYqYavPlayerManager::instance()->TestCase_3();
}
