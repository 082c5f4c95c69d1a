/*
 * Answers who the local user is, which phase the lesson is in and what follows from both for the
 * user interface. The role tests read loginInfo and the phase tests read courseInfo, and the class
 * holder, guide page and operation control rules are combined from them. Nothing is cached, so an
 * answer changes as soon as those structures do. The setters for tips and for the drill room
 * application also pass their values to writeLocalSettings, so that they can be loaded at a later
 * start.
 */
#include "CYqYavCore.h"

#include "YqLessonWords.h"

using namespace YqLessonWords;

// The role in selfInfo decides once it is set; until then the role the client logs in with stands
// in. In that early state anything but a teacher client counts as a student, while afterwards the
// role must match exactly, so a tutor is not a student.
bool CYqYavCore::isSelfStudent() const
{
    const QString& own = loginInfo.selfInfo.role;
    return own.isEmpty() ? loginInfo.role != teacher() : own == student();
}

bool CYqYavCore::isSelfTeacher() const
{
    const QString& own = loginInfo.selfInfo.role;
    return own.isEmpty() ? loginInfo.role == teacher() : own == teacher();
}

// Before login a teacher client counts as tutor too.
bool CYqYavCore::isSelfTutor() const
{
    const QString& own = loginInfo.selfInfo.role;
    return own.isEmpty() ? loginInfo.role == teacher() : own == tutor();
}

bool CYqYavCore::isTeacherClient() const
{
    return loginInfo.role == teacher();
}

QString CYqYavCore::getClientLoginShortType() const
{
    return isTeacherClient() ? QStringLiteral("_t") : QStringLiteral("_s");
}

bool CYqYavCore::isTeacher(const QString& id) const
{
    return id == courseInfo.teacherInfo.userId;
}

bool CYqYavCore::isTutor(const QString& id) const
{
    return id == courseInfo.tutorInfo.userId;
}

// Goes by membership in the course's tutor list, unlike isSelfTutor(), which goes by the role. The
// two can differ.
bool CYqYavCore::isTutor() const
{
    return courseInfo.tutorList.contains(loginInfo.selfInfo);
}

// A teacher or tutor is also recognised by the id the course lists for that role, which may differ
// from the login's own user id. Course ids that are still empty are passed over in those two
// checks.
bool CYqYavCore::isSelf(const QString& id) const
{
    const QString& teacherId = courseInfo.teacherInfo.userId;
    if (isSelfTeacher() && !teacherId.isEmpty() && id == teacherId)
        return true;
    const QString& tutorId = courseInfo.tutorInfo.userId;
    if (isSelfTutor() && !tutorId.isEmpty() && id == tutorId)
        return true;
    return id == loginInfo.selfInfo.userId;
}

// The teacher holds the class during the lesson, the tutor before and after it. While selfInfo has
// no role yet, a teacher client passes both role tests and therefore holds the class in each of
// the three phases.
bool CYqYavCore::isSelfClassHolder() const
{
    if (isSelfStudent())
        return false;
    const QString& progress = courseInfo.progress;
    if (isSelfTeacher() && progress == inLesson())
        return true;
    return isSelfTutor() && (progress == preLesson() || progress == afterLesson());
}

// Narrows isSelfClassHolder() by the realm stage: the teacher needs a started lesson, and the
// tutor before the lesson needs any stage other than not started. After the lesson the tutor is
// ready whatever the stage.
bool CYqYavCore::isSelfClassHolderReady() const
{
    if (isSelfStudent())
        return false;
    const QString& progress = courseInfo.progress;
    const QString& stage = courseInfo.realmStage;
    if (isSelfTeacher() && progress == inLesson() && stage == lessonStarted())
        return true;
    return isSelfTutor() && ((progress == preLesson() && stage != lessonNotStart()) || progress == afterLesson());
}

bool CYqYavCore::isTutorOnClass() const
{
    const QString& progress = courseInfo.progress;
    return isSelfTeacher() && (progress == preLesson() || progress == afterLesson());
}

bool CYqYavCore::isClassStarted() const
{
    return courseInfo.realmStage == lessonStarted();
}

bool CYqYavCore::isAiLesson() const
{
    return courseInfo.playType == 1;
}

bool CYqYavCore::isAiTutor() const
{
    return isAiLesson() && isSelfTutor();
}

bool CYqYavCore::isAILessonTutor() const
{
    return isAiTutor() && courseInfo.progress == inLesson();
}

bool CYqYavCore::isBigLesson() const
{
    return courseInfo.classType == 0;
}

bool CYqYavCore::isSmallLesson() const
{
    return courseInfo.courseMark == 2;
}

// Shares courseMark 4 with the self-study room; grindingScenario tells them apart, 4 here and 5
// there, so a course is never both.
bool CYqYavCore::isRECRoom() const
{
    return courseInfo.courseMark == 4 && courseInfo.grindingScenario == 4;
}

bool CYqYavCore::isSelfStudyRoom() const
{
    return courseInfo.courseMark == 4 && courseInfo.grindingScenario == 5;
}

bool CYqYavCore::isSelfStudyRoomTeacher() const
{
    return isSelfStudyRoom() && isSelfTeacher();
}

bool CYqYavCore::isClassroomExamStarted() const
{
    return examState.status == 1;
}

bool CYqYavCore::isClassroomExamCompleted() const
{
    return examState.status == 2;
}

// While onReOpen is set none of these statuses counts as closed, so status 3 with onReOpen gives
// false.
bool CYqYavCore::isClassroomExamClosed() const
{
    // 4: closed, as the room reports an exam after a rejoin.
    const int status = examState.status;
    return (status == 3 || status == 4 || status == -1) && !examState.onReOpen;
}

void CYqYavCore::setInDrillRoom(bool in) { inDrillRoomFlag = in; }
bool CYqYavCore::inDrillRoom() const { return inDrillRoomFlag; }
// Flags kept by the callers. isInSelfStudyRoom() returns what was last set here, whereas
// isSelfStudyRoom() is derived from the course data, so setting one does not change the other.
void CYqYavCore::setInSelfStudyRoom(bool in) { inSelfStudyRoom = in; }
bool CYqYavCore::isInSelfStudyRoom() const { return inSelfStudyRoom; }
void CYqYavCore::setInSelfStudyRoomExam(bool in) { inSelfStudyRoomExam = in; }
bool CYqYavCore::isInSelfStudyRoomExam() const { return inSelfStudyRoomExam; }
void CYqYavCore::setSelfStudyRoomUIOpen(bool open) { selfStudyRoomUIOpen = open; }
bool CYqYavCore::isSelfStudyRoomUIOpen() const { return selfStudyRoomUIOpen; }

// More than the stored switch: the page also needs a started stage and either the teacher in the
// lesson or the tutor before it. After setShowGuidePage(true) this can still return false.
bool CYqYavCore::isShowGuidePage() const
{
    if (!appConfig.showGuidePage || courseInfo.playType == 1)
        return false;
    const QString& progress = courseInfo.progress;
    const bool started = courseInfo.realmStage == lessonStarted();
    if (isSelfTeacher() && progress == inLesson() && started)
        return true;
    return isSelfTutor() && progress == preLesson() && started;
}

// The member changes first, so the choice holds for this run even when writeLocalSettings() finds
// no file to write to.
void CYqYavCore::setShowGuidePage(bool show)
{
    appConfig.showGuidePage = show;
    writeLocalSettings({{QStringLiteral("app_config/show_guide_page"), show}});
}

bool CYqYavCore::isShowSelfStudyTip() const
{
    return appConfig.showSelfStudyTip;
}

void CYqYavCore::setShowSelfStudyTip(bool show)
{
    appConfig.showSelfStudyTip = show;
    writeLocalSettings({{QStringLiteral("app_config/show_self_study_tip"), show}});
}

bool CYqYavCore::isShowToolPKTip() const
{
    return appConfig.showPkTip;
}

void CYqYavCore::setShowToolPKTip(bool show)
{
    appConfig.showPkTip = show;
    writeLocalSettings({{QStringLiteral("app_config/show_pk_tip"), show}});
}

// The three values describe one application and are written in one call. initAppConfig() reads
// them back under the same keys, so a renamed key has to change in both places.
void CYqYavCore::saveStudentApplyStatus(bool in, unsigned int lid, const QString& drid)
{
    writeLocalSettings({{QStringLiteral("drillroom/stu_apply_in"), in},
                        {QStringLiteral("drillroom/stu_apply_lid"), lid},
                        {QStringLiteral("drillroom/stu_apply_drid"), drid}});
    appConfig.stuApplyIn = in;
    appConfig.stuApplyDrid = drid;
    appConfig.stuApplyLid = lid;
}

// The outputs are not always written: disabled keeps the caller's value when the control is
// hidden, and both stay untouched for a type outside the handled range. Callers must initialise
// them.
void CYqYavCore::getOperationControl(YqGlobal::OperationControlType type, bool& show, bool& disabled) const
{
    const bool started = courseInfo.realmStage == lessonStarted();
    if (type >= 0 && type < YqGlobal::OperationRealTimeVoice) {
        show = false;
        if (isSelfTeacher())
            show = true;
        else if (isSelfTutor() && isSelfClassHolder() && started)
            show = true;
        else
            return;
        // A visible control is usable only for the class holder in a started lesson. A teacher
        // before the lesson therefore sees it disabled.
        disabled = true;
        if (isSelfClassHolder() && started)
            disabled = false;
    } else if (type == YqGlobal::OperationRealTimeVoice) {
        show = true;
        // This also hides voice on a teacher client that has no role in selfInfo yet, as
        // isSelfTutor() is true for it.
        if (isSelfTutor()) {
            show = false;
            return;
        }
        disabled = false;
        if (isSelfTeacher() && courseInfo.progress == preLesson())
            disabled = true;
    }
}

// Describes the courseware on display as a map. With an unknown kind, or when no courseware has
// the current id, the map holds just courseProgress, so readers must expect the other keys to be
// absent. Document entries carry no type key.
QVariantMap CYqYavCore::GetCourseInfo() const
{
    QVariantMap map;
    const CoursewareState& state = coursewareState;
    const QString& progress = courseInfo.progress;
    if (state.coursewareKind == 2) {
        map.insert(QStringLiteral("id"), QStringLiteral("draftboard"));
        map.insert(QStringLiteral("name"), QStringLiteral("黑板"));
        map.insert(QStringLiteral("page"), state.boardPage);
        map.insert(QStringLiteral("pageTotal"), 100);
        map.insert(QStringLiteral("type"), QStringLiteral("draftboard"));
    } else if (state.coursewareKind == 1) {
        // Points into coursewareState and is used only within this call. Before and after the
        // lesson a single document is taken without comparing ids; in any other phase the current
        // id is searched for.
        const CourseWareForTeacher* document = nullptr;
        if (progress == preLesson()) {
            document = &state.beforeLessonDocument;
        } else if (progress == afterLesson()) {
            document = &state.afterLessonDocument;
        } else {
            for (const CourseWareForTeacher& candidate : state.documentCoursewares) {
                if (candidate.lesHash == state.currentCoursewareId) {
                    document = &candidate;
                    break;
                }
            }
        }
        if (document) {
            map.insert(QStringLiteral("data"), document->jsonText);
            map.insert(QStringLiteral("id"), document->lesHash);
            map.insert(QStringLiteral("name"), QStringLiteral("PPT"));
            map.insert(QStringLiteral("page"), document->currentPage);
            map.insert(QStringLiteral("pageTotal"), document->pageCount);
        }
    } else if (state.coursewareKind == 0) {
        for (const CourseWareYql& yql : state.yqlCoursewares) {
            // The entry is found by its stuCoursewareId, but the id reported to the reader is
            // coursewareHfiveId. The numeric id is turned into text because currentCoursewareId is
            // compared as a string.
            if (QString::number(yql.stuCoursewareId) != state.currentCoursewareId)
                continue;
            map.insert(QStringLiteral("data"), yql.jsonText);
            map.insert(QStringLiteral("id"), QString::number(yql.coursewareHfiveId));
            map.insert(QStringLiteral("name"), QStringLiteral("YQL"));
            map.insert(QStringLiteral("page"), yql.currentPage);
            map.insert(QStringLiteral("pageTotal"), yql.pageCount);
            map.insert(QStringLiteral("type"), QStringLiteral("yql"));
            break;
        }
    }
    map.insert(QStringLiteral("courseProgress"), progress);
    return map;
}

// Names need not be unique: the first tutor in list order wins. An unknown name gives an empty
// string.
QString CYqYavCore::getTutorIdByName(const QString& name) const
{
    for (const YqUserInfo& tutorEntry : courseInfo.tutorList) {
        if (tutorEntry.name == name)
            return tutorEntry.userId;
    }
    return QString();
}

// Changes the first video with this id and stops. An id that is not in the list is ignored
// silently.
void CYqYavCore::updateVideoStatus(int id, int status)
{
    for (CourseWareVideo& video : coursewareState.videoCoursewares) {
        if (video.id == id) {
            video.status = status;
            return;
        }
    }
}
