/*
 * Puts the CYqYavCore singleton into chosen states and checks what it answers about roles, lesson
 * phase, lesson kind, exam state and courseware. The tests write straight into its public state,
 * such as loginInfo, courseInfo and coursewareState, and then call the getters. Two roles feed the
 * answers: the user's own role and that of the client program, which steps in while the own role
 * is empty. As all rows share one object, init() resets it before each of them.
 */
#include "CYqYavCore.h"
#include "CoreStateFixture.h"

#include <QtTest>

using namespace CoreStateFixture;

namespace {
YqUserInfo user(const QString& id, const QString& name = QString())
{
    YqUserInfo info;
    info.userId = id;
    info.name = name;
    return info;
}
} // namespace

class TestCoreRoles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void ownRole_data();
    void ownRole();
    void classHolder_data();
    void classHolder();
    void operationControl_data();
    void operationControl();
    void idTests_data();
    void idTests();
    void isTutorSearchesTutorList();
    void lessonKinds_data();
    void lessonKinds();
    void classroomExam_data();
    void classroomExam();
    void roomModeFlags();
    void courseInfoMap_data();
    void courseInfoMap();
    void tutorIdByName();
    void updateVideoStatus();
    void cefSelfRenderingStaysOff();

private:
    // QTEST_MAIN creates the application before the test object, so the core is first requested
    // here with an application in place.
    CYqYavCore* core = CYqYavCore::instance();
    // The first role belongs to the logged-in user, the second to the client program. Passing an
    // empty own role gives the state before login.
    void setRoles(const QString& own, const QString& client)
    {
        core->loginInfo.selfInfo.role = own;
        core->loginInfo.role = client;
    }
};

void TestCoreRoles::init()
{
    removeUserFiles();
    // Also runs before each data row. Without it, entries appended to courseInfo.tutorList or a
    // changed appConfig would carry over into later rows.
    resetCore();
}

void TestCoreRoles::ownRole_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("student");
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<bool>("tutor");
    QTest::addColumn<bool>("teacherClient");
    QTest::addColumn<QString>("shortType");
    // Without an own role the client role decides, and a TEACHER client then counts as teacher and
    // as tutor at once. Code that tests for one of them must expect the other to be true too.
    QTest::newRow("teacher client before login") << "" << "TEACHER" << false << true << true << true << "_t";
    // Roles are compared with case: "teacher" is not recognised, and an unrecognised client
    // without an own role is taken for a student.
    QTest::newRow("lower-case teacher client") << "" << "teacher" << true << false << false << false << "_s";
    QTest::newRow("student client before login") << "" << "STUDENT" << true << false << false << false << "_s";
    QTest::newRow("no roles at all") << "" << "" << true << false << false << false << "_s";
    // isTeacherClient() and the short type look at the client role only, so a student on a teacher
    // client still gets "_t".
    QTest::newRow("student on a teacher client") << "STUDENT" << "TEACHER" << true << false << false << true << "_t";
    QTest::newRow("teacher") << "TEACHER" << "TEACHER" << false << true << false << true << "_t";
    QTest::newRow("tutor") << "TUTOR" << "TEACHER" << false << false << true << true << "_t";
    // Once the own role is set there is no falling back: an unknown one makes all three own-role
    // tests false.
    QTest::newRow("lower-case own role") << "teacher" << "TEACHER" << false << false << false << true << "_t";
}

void TestCoreRoles::ownRole()
{
    QFETCH(QString, own);
    QFETCH(QString, client);
    setRoles(own, client);
    // QTEST fetches the named column itself and compares it with the value, so the expected
    // columns need no QFETCH.
    QTEST(core->isSelfStudent(), "student");
    QTEST(core->isSelfTeacher(), "teacher");
    QTEST(core->isSelfTutor(), "tutor");
    QTEST(core->isTeacherClient(), "teacherClient");
    QTEST(core->getClientLoginShortType(), "shortType");
}

void TestCoreRoles::classHolder_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("stage");
    // The holder changes with the phase: the tutor holds PRE_LESSON and AFTER_LESSON, the teacher
    // IN_LESSON.
    QTest::addColumn<bool>("holder");
    // Being ready needs the holder's role and a started lesson, except after the lesson, where the
    // tutor is ready with LESSON_NOT_START too.
    QTest::addColumn<bool>("ready");
    // True for a teacher while the phase belongs to the tutor; a logged-in tutor gets false even
    // while holding the class.
    QTest::addColumn<bool>("tutorOnClass");
    QTest::addColumn<bool>("guidePage");
    // The client role is "TEACHER" in every row.
    QTest::newRow("teacher before login, pre-lesson") << "" << "PRE_LESSON" << "LESSON_NOT_START" << true << false << true << false;
    QTest::newRow("teacher before login, pre-lesson started") << "" << "PRE_LESSON" << "LESSON_STARTED" << true << true << true << true;
    QTest::newRow("tutor, pre-lesson not started") << "TUTOR" << "PRE_LESSON" << "LESSON_NOT_START" << true << false << false << false;
    QTest::newRow("tutor, pre-lesson started") << "TUTOR" << "PRE_LESSON" << "LESSON_STARTED" << true << true << false << true;
    // The guide needs a started lesson, so it stays hidden here although the tutor is ready.
    QTest::newRow("tutor, after lesson") << "TUTOR" << "AFTER_LESSON" << "LESSON_NOT_START" << true << true << false << false;
    QTest::newRow("tutor, in lesson") << "TUTOR" << "IN_LESSON" << "LESSON_STARTED" << false << false << false << false;
    QTest::newRow("teacher, in lesson started") << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << true << true << false << true;
    QTest::newRow("teacher, in lesson not started") << "TEACHER" << "IN_LESSON" << "LESSON_NOT_START" << true << false << false << false;
    QTest::newRow("teacher, pre-lesson") << "TEACHER" << "PRE_LESSON" << "LESSON_STARTED" << false << false << true << false;
    QTest::newRow("teacher, after lesson") << "TEACHER" << "AFTER_LESSON" << "LESSON_STARTED" << false << false << true << false;
    QTest::newRow("student, in lesson") << "STUDENT" << "IN_LESSON" << "LESSON_STARTED" << false << false << false << false;
    // From here on, progress values that name no held phase are tried: empty, closed and in the
    // wrong case. Nobody holds the class in any of them.
    QTest::newRow("empty progress") << "TEACHER" << "" << "LESSON_STARTED" << false << false << false << false;
    QTest::newRow("closed lesson") << "TUTOR" << "CLOSE_LESSON" << "LESSON_STARTED" << false << false << false << false;
    QTest::newRow("lower-case progress") << "TEACHER" << "in_lesson" << "LESSON_STARTED" << false << false << false << false;
}

void TestCoreRoles::classHolder()
{
    QFETCH(QString, own);
    QFETCH(QString, progress);
    QFETCH(QString, stage);
    setRoles(own, QStringLiteral("TEACHER"));
    core->courseInfo.progress = progress;
    core->courseInfo.realmStage = stage;
    QTEST(core->isSelfClassHolder(), "holder");
    QTEST(core->isSelfClassHolderReady(), "ready");
    QTEST(core->isTutorOnClass(), "tutorOnClass");
    QTEST(core->isShowGuidePage(), "guidePage");
    // Whether the class has started depends on the stage alone, not on role or progress.
    QCOMPARE(core->isClassStarted(), stage == QLatin1String("LESSON_STARTED"));

    // The guide never shows in an AI lesson or once switched off.
    core->courseInfo.playType = 1;
    QCOMPARE(core->isShowGuidePage(), false);
    // playType goes back to 0 so that the next check rests on the switch alone. Both checks matter
    // most in rows where the guide was visible to begin with.
    core->courseInfo.playType = 0;
    core->appConfig.showGuidePage = false;
    QCOMPARE(core->isShowGuidePage(), false);
}

void TestCoreRoles::operationControl_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("stage");
    // Both outputs start with this value, which makes it visible when the call leaves one of them
    // unwritten.
    QTest::addColumn<bool>("initial");
    QTest::addColumn<bool>("show");
    // In each row where show ends false, disabled ends with its starting value. A caller therefore
    // has to initialise both and look at show first.
    QTest::addColumn<bool>("disabled");
    // This row and the next differ only in the starting value: show becomes false in both, while
    // disabled stays true here and false there.
    QTest::newRow("student list, student keeps disabled true") << 1 << "STUDENT" << "STUDENT" << "IN_LESSON" << "LESSON_STARTED" << true << false << true;
    QTest::newRow("student list, student keeps disabled false") << 1 << "STUDENT" << "STUDENT" << "IN_LESSON" << "LESSON_STARTED" << false << false << false;
    QTest::newRow("teacher holding a started lesson") << 1 << "TEACHER" << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << true << true << false;
    // While the tutor holds the class, the teacher still sees the control but cannot use it,
    // although the lesson has started.
    QTest::newRow("teacher, tutor holds the class") << 2 << "TEACHER" << "TEACHER" << "PRE_LESSON" << "LESSON_STARTED" << false << true << true;
    QTest::newRow("general tool, teacher not started") << 0 << "TEACHER" << "TEACHER" << "IN_LESSON" << "LESSON_NOT_START" << false << true << true;
    QTest::newRow("tutor holding a started lesson") << 2 << "TUTOR" << "TEACHER" << "PRE_LESSON" << "LESSON_STARTED" << true << true << false;
    // For a tutor the control is hidden until the lesson starts, whereas the teacher two rows up
    // gets it shown but disabled.
    QTest::newRow("tutor, lesson not started") << 3 << "TUTOR" << "TEACHER" << "PRE_LESSON" << "LESSON_NOT_START" << true << false << true;
    QTest::newRow("tutor, teacher holds the class") << 3 << "TUTOR" << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << false << false << false;
    QTest::newRow("voice, teacher pre-lesson") << 4 << "TEACHER" << "TEACHER" << "PRE_LESSON" << "LESSON_NOT_START" << false << true << true;
    QTest::newRow("voice, teacher in lesson") << 4 << "TEACHER" << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << true << true << false;
    QTest::newRow("voice, tutor keeps disabled") << 4 << "TUTOR" << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << true << false << true;
    // A student gets the voice control enabled in the pre-lesson phase, where the teacher's is
    // disabled.
    QTest::newRow("voice, student") << 4 << "STUDENT" << "STUDENT" << "PRE_LESSON" << "LESSON_STARTED" << true << true << false;
    // Two rows are needed for the unknown type: with a start of true alone, an unwritten output
    // would look the same as one set to true.
    QTest::newRow("unknown type writes nothing") << 5 << "TEACHER" << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << true << true << true;
    QTest::newRow("unknown type writes nothing, false") << 5 << "TEACHER" << "TEACHER" << "IN_LESSON" << "LESSON_STARTED" << false << false << false;
}

void TestCoreRoles::operationControl()
{
    QFETCH(int, type);
    QFETCH(QString, own);
    QFETCH(QString, client);
    QFETCH(QString, progress);
    QFETCH(QString, stage);
    QFETCH(bool, initial);
    setRoles(own, client);
    core->courseInfo.progress = progress;
    core->courseInfo.realmStage = stage;
    bool show = initial;
    bool disabled = initial;
    core->getOperationControl(static_cast<YqGlobal::OperationControlType>(type), show, disabled);
    QTEST(show, "show");
    QTEST(disabled, "disabled");
}

void TestCoreRoles::idTests_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("selfId");
    QTest::addColumn<QString>("teacherId");
    QTest::addColumn<QString>("tutorId");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("isTeacher");
    QTest::addColumn<bool>("isTutor");
    QTest::addColumn<bool>("isSelf");
    // The own id is 1, yet 10 counts as self: for a user with the TEACHER role the course's
    // teacher id is accepted as the own id. The tutor row below does the same with 20.
    QTest::newRow("teacher asks for the teacher id") << "TEACHER" << "1" << "10" << "20" << "10" << true << false << true;
    QTest::newRow("teacher asks for the tutor id") << "TEACHER" << "1" << "10" << "20" << "20" << false << true << false;
    QTest::newRow("tutor asks for the tutor id") << "TUTOR" << "1" << "10" << "20" << "20" << false << true << true;
    // A student gets no such match: the teacher's id is not self.
    QTest::newRow("student asks for the teacher id") << "STUDENT" << "1" << "10" << "20" << "10" << true << false << false;
    QTest::newRow("own id") << "STUDENT" << "1" << "10" << "20" << "1" << false << false << true;
    // An empty id equals an empty teacher id, so isTeacher() says true, while isSelf() still turns
    // the empty id down. Callers of isTeacher() have to rule out empty ids themselves.
    QTest::newRow("empty teacher id is nobody's") << "TEACHER" << "1" << "" << "20" << "" << true << false << false;
    QTest::newRow("id differs in case") << "STUDENT" << "a" << "10" << "20" << "A" << false << false << false;
}

void TestCoreRoles::idTests()
{
    QFETCH(QString, own);
    QFETCH(QString, selfId);
    QFETCH(QString, teacherId);
    QFETCH(QString, tutorId);
    QFETCH(QString, id);
    setRoles(own, QStringLiteral("TEACHER"));
    core->loginInfo.selfInfo.userId = selfId;
    core->courseInfo.teacherInfo.userId = teacherId;
    core->courseInfo.tutorInfo.userId = tutorId;
    QTEST(core->isTeacher(id), "isTeacher");
    QTEST(core->isTutor(id), "isTutor");
    QTEST(core->isSelf(id), "isSelf");
}

void TestCoreRoles::isTutorSearchesTutorList()
{
    core->loginInfo.selfInfo.userId = QStringLiteral("7");
    // Without an argument isTutor() looks for the own id in courseInfo.tutorList. The role is not
    // changed during this test, so the answers follow from the list: 7 is in it, 8 is not.
    QVERIFY(!core->isTutor());
    core->courseInfo.tutorList << user(QStringLiteral("5")) << user(QStringLiteral("7"));
    QVERIFY(core->isTutor());
    core->loginInfo.selfInfo.userId = QStringLiteral("8");
    QVERIFY(!core->isTutor());
}

void TestCoreRoles::lessonKinds_data()
{
    QTest::addColumn<int>("playType");
    QTest::addColumn<int>("classType");
    QTest::addColumn<int>("courseMark");
    QTest::addColumn<int>("grinding");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("progress");
    // Lists the tests that must be true; the ones not named must be false.
    QTest::addColumn<QStringList>("trueTests");
    // aiLessonTutor needs the IN_LESSON phase besides the role: the next row differs only in
    // progress and loses it.
    QTest::newRow("AI lesson, tutor in lesson") << 1 << 2 << 0 << 0 << "TUTOR" << "IN_LESSON"
                                                << QStringList{"ai", "aiTutor", "aiLessonTutor"};
    QTest::newRow("AI lesson, tutor pre-lesson") << 1 << 2 << 0 << 0 << "TUTOR" << "PRE_LESSON" << QStringList{"ai", "aiTutor"};
    QTest::newRow("AI lesson, student") << 1 << 2 << 0 << 0 << "STUDENT" << "IN_LESSON" << QStringList{"ai"};
    QTest::newRow("big lesson") << 0 << 0 << 0 << 0 << "STUDENT" << "IN_LESSON" << QStringList{"big"};
    QTest::newRow("small lesson") << 0 << 2 << 2 << 0 << "STUDENT" << "IN_LESSON" << QStringList{"small"};
    // courseMark 4 marks a special room and grindingScenario says which one: 4 is the recording
    // room, 5 the self-study room. Neither counts as a small lesson, although classType is 2.
    QTest::newRow("recording room") << 0 << 2 << 4 << 4 << "TEACHER" << "IN_LESSON" << QStringList{"rec"};
    QTest::newRow("self-study room, teacher") << 0 << 2 << 4 << 5 << "TEACHER" << "IN_LESSON" << QStringList{"study", "studyTeacher"};
    QTest::newRow("self-study room, student") << 0 << 2 << 4 << 5 << "STUDENT" << "IN_LESSON" << QStringList{"study"};
    // A scenario of 5 means nothing without courseMark 4, so this is an ordinary small lesson.
    QTest::newRow("scenario without special room") << 0 << 2 << 2 << 5 << "TEACHER" << "IN_LESSON" << QStringList{"small"};
}

void TestCoreRoles::lessonKinds()
{
    QFETCH(int, playType);
    QFETCH(int, classType);
    QFETCH(int, courseMark);
    QFETCH(int, grinding);
    QFETCH(QString, own);
    QFETCH(QString, progress);
    QFETCH(QStringList, trueTests);
    setRoles(own, QStringLiteral("TEACHER"));
    core->courseInfo.playType = playType;
    core->courseInfo.classType = classType;
    core->courseInfo.courseMark = courseMark;
    core->courseInfo.grindingScenario = grinding;
    core->courseInfo.progress = progress;
    const QList<QPair<QString, bool>> results = {
        {"ai", core->isAiLesson()}, {"aiTutor", core->isAiTutor()}, {"aiLessonTutor", core->isAILessonTutor()},
        {"big", core->isBigLesson()}, {"small", core->isSmallLesson()}, {"rec", core->isRECRoom()},
        {"study", core->isSelfStudyRoom()}, {"studyTeacher", core->isSelfStudyRoomTeacher()},
    };
    // Comparing the two booleans catches a test that should be true and is not, as well as one
    // that is true unexpectedly.
    for (const auto& result : results)
        QVERIFY2(result.second == trueTests.contains(result.first), qPrintable(result.first));
}

void TestCoreRoles::classroomExam_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("closed");
    QTest::newRow("none") << -1 << false << false << false << true;
    // Reopening cancels only the closed state and does not make the exam started or completed, so
    // all three answers are false. The same holds for the reopened rows with status 3 and 4.
    QTest::newRow("none, reopened") << -1 << true << false << false << false;
    QTest::newRow("ready") << 0 << false << false << false << false;
    QTest::newRow("started") << 1 << false << true << false << false;
    QTest::newRow("committed") << 2 << false << false << true << false;
    QTest::newRow("ended") << 3 << false << false << false << true;
    QTest::newRow("ended, reopened") << 3 << true << false << false << false;
    QTest::newRow("closed") << 4 << false << false << false << true;
    QTest::newRow("closed, reopened") << 4 << true << false << false << false;
}

void TestCoreRoles::classroomExam()
{
    QFETCH(int, status);
    QFETCH(bool, reopen);
    core->examState.status = status;
    core->examState.onReOpen = reopen;
    QTEST(core->isClassroomExamStarted(), "started");
    QTEST(core->isClassroomExamCompleted(), "completed");
    QTEST(core->isClassroomExamClosed(), "closed");
}

void TestCoreRoles::roomModeFlags()
{
    // Setters and getters are paired so that the loops below can check every flag against the
    // others.
    const QList<QPair<std::function<void(bool)>, std::function<bool()>>> flags = {
        {[this](bool b) { core->setInDrillRoom(b); }, [this] { return core->inDrillRoom(); }},
        {[this](bool b) { core->setInSelfStudyRoom(b); }, [this] { return core->isInSelfStudyRoom(); }},
        {[this](bool b) { core->setInSelfStudyRoomExam(b); }, [this] { return core->isInSelfStudyRoomExam(); }},
        {[this](bool b) { core->setSelfStudyRoomUIOpen(b); }, [this] { return core->isSelfStudyRoomUIOpen(); }},
    };
    // The flags are switched on one after another and all are read each time. After the second
    // step flags 0 and 1 must be true and 2 and 3 false, so a setter that touches another flag, or
    // a getter that reads the wrong one, is caught.
    for (int i = 0; i < flags.size(); ++i) {
        flags[i].first(true);
        for (int j = 0; j < flags.size(); ++j)
            QCOMPARE(flags[j].second(), j <= i);
    }
    for (const auto& flag : flags) {
        flag.first(false);
        QCOMPARE(flag.second(), false);
    }
}

void TestCoreRoles::courseInfoMap_data()
{
    // 2 selects the blackboard, 1 a document and 0 a yql courseware; with any other kind the map
    // holds only courseProgress.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("currentId");
    QTest::addColumn<QVariantMap>("expected");
    // The page is the boardPage set in the test; the total of 100 comes from the core, as the test
    // sets none.
    QTest::newRow("blackboard") << 2 << "IN_LESSON" << ""
        << QVariantMap{{"id", "draftboard"}, {"name", QStringLiteral("黑板")}, {"page", 3}, {"pageTotal", 100},
                       {"type", "draftboard"}, {"courseProgress", "IN_LESSON"}};
    // h2 is in the document list, but before the lesson the separate beforeLessonDocument is used
    // and the current id is ignored, giving page 2 of 9.
    QTest::newRow("document before the lesson") << 1 << "PRE_LESSON" << "h2"
        << QVariantMap{{"data", "{\"before\":1}"}, {"id", "before"}, {"name", "PPT"}, {"page", 2}, {"pageTotal", 9},
                       {"courseProgress", "PRE_LESSON"}};
    // Only lesHash is set on the after-lesson document, so its data is empty and its pages are the
    // default 1 of 1.
    QTest::newRow("document after the lesson") << 1 << "AFTER_LESSON" << "h2"
        << QVariantMap{{"data", ""}, {"id", "after"}, {"name", "PPT"}, {"page", 1}, {"pageTotal", 1},
                       {"courseProgress", "AFTER_LESSON"}};
    // During the lesson the current id is looked up by lesHash. h2 occurs twice, and page 4 rather
    // than 99 shows that the first match is taken.
    QTest::newRow("document in the lesson") << 1 << "IN_LESSON" << "h2"
        << QVariantMap{{"data", "{\"doc\":2}"}, {"id", "h2"}, {"name", "PPT"}, {"page", 4}, {"pageTotal", 12},
                       {"courseProgress", "IN_LESSON"}};
    // An id that is not found leaves out the courseware keys altogether, so a reader of the map
    // must expect them to be absent.
    QTest::newRow("unknown document") << 1 << "IN_LESSON" << "h9" << QVariantMap{{"courseProgress", "IN_LESSON"}};
    // The entry is found by stuCoursewareId 31, but the map's id is its coursewareHfiveId, 501,
    // turned into text.
    QTest::newRow("yql courseware") << 0 << "IN_LESSON" << "31"
        << QVariantMap{{"data", "{\"yql\":31}"}, {"id", "501"}, {"name", "YQL"}, {"page", 6}, {"pageTotal", 8},
                       {"type", "yql"}, {"courseProgress", "IN_LESSON"}};
    QTest::newRow("unknown yql") << 0 << "IN_LESSON" << "32" << QVariantMap{{"courseProgress", "IN_LESSON"}};
    QTest::newRow("other kind") << 7 << "IN_LESSON" << "31" << QVariantMap{{"courseProgress", "IN_LESSON"}};
}

void TestCoreRoles::courseInfoMap()
{
    QFETCH(int, kind);
    QFETCH(QString, progress);
    QFETCH(QString, currentId);
    QFETCH(QVariantMap, expected);
    // A reference, so the lines below change the core's own state and not a copy.
    CoursewareState& state = core->coursewareState;
    state.coursewareKind = kind;
    state.boardPage = 3;
    state.currentCoursewareId = currentId;
    state.beforeLessonDocument.lesHash = QStringLiteral("before");
    state.beforeLessonDocument.jsonText = QStringLiteral("{\"before\":1}");
    state.beforeLessonDocument.currentPage = 2;
    state.beforeLessonDocument.pageCount = 9;
    state.afterLessonDocument.lesHash = QStringLiteral("after");
    CourseWareForTeacher first;
    first.lesHash = QStringLiteral("h1");
    CourseWareForTeacher second;
    second.lesHash = QStringLiteral("h2");
    second.jsonText = QStringLiteral("{\"doc\":2}");
    second.currentPage = 4;
    second.pageCount = 12;
    // Same lesHash but another page, so that taking the last match would be noticed.
    CourseWareForTeacher duplicate = second;
    duplicate.currentPage = 99;
    state.documentCoursewares = {first, second, duplicate};
    CourseWareYql yql;
    yql.stuCoursewareId = 31;
    yql.coursewareHfiveId = 501;
    yql.jsonText = QStringLiteral("{\"yql\":31}");
    yql.currentPage = 6;
    yql.pageCount = 8;
    state.yqlCoursewares = {yql};
    core->courseInfo.progress = progress;

    const QVariantMap map = core->GetCourseInfo();
    // A QVariantMap keeps its keys sorted, so the lists can be compared directly; a key too many
    // fails like a missing one.
    QCOMPARE(map.keys(), expected.keys());
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        QVERIFY2(map.value(it.key()) == it.value(), qPrintable(it.key()));
        // QVariant may convert when it compares, so that the text "3" can equal the number 3. The
        // type is checked separately for that reason.
        QCOMPARE(map.value(it.key()).userType(), it.value().userType());
    }
}

void TestCoreRoles::tutorIdByName()
{
    core->courseInfo.tutorList << user(QStringLiteral("1"), QStringLiteral("Li")) << user(QStringLiteral("2"), QStringLiteral("Wang"))
                               << user(QStringLiteral("3"), QStringLiteral("Li"));
    // Two tutors are called Li; the first in the list wins, so the answer is 1 and never 3.
    QCOMPARE(core->getTutorIdByName(QStringLiteral("Li")), QStringLiteral("1"));
    QCOMPARE(core->getTutorIdByName(QStringLiteral("Wang")), QStringLiteral("2"));
    // Names are compared with case, and a miss is reported as a null string.
    QVERIFY(core->getTutorIdByName(QStringLiteral("li")).isNull());
}

void TestCoreRoles::updateVideoStatus()
{
    CourseWareVideo a;
    a.id = 1;
    CourseWareVideo b;
    b.id = 2;
    // The entry with id 2 is listed twice, to see how far an update reaches.
    core->coursewareState.videoCoursewares = {a, b, b};
    core->updateVideoStatus(2, 7);
    QCOMPARE(core->coursewareState.videoCoursewares[0].status, 0);
    QCOMPARE(core->coursewareState.videoCoursewares[1].status, 7);
    // Only the first match is updated; the second entry with the same id keeps status 0.
    QCOMPARE(core->coursewareState.videoCoursewares[2].status, 0);
    // No entry has id 9, so the call has to pass without changing the list.
    core->updateVideoStatus(9, 5);
    QCOMPARE(core->coursewareState.videoCoursewares[0].status, 0);
}

void TestCoreRoles::cefSelfRenderingStaysOff()
{
    core->setUseCefSelfRendering(true);
    // The setter does not turn the mode on: the getter still answers false, so callers must go by
    // the getter and not by what they set.
    QCOMPARE(core->isUseCefSelfRendering(), false);
}

QTEST_MAIN(TestCoreRoles)
#include "tst_core_roles.moc"
