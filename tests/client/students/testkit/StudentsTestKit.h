#pragma once
// What the roster tests share: the own role and the lesson's state in the core, the roster's
// hooks cleared, and a recorder of the stage requests the widgets make.
#include "CYqYavCore.h"
#include "StudentStageActions.h"
#include "StudentsHooks.h"
#include "YqLessonWords.h"
#include "YqUserInfo.h"

#include <QRect>
#include <QString>
#include <QStringList>

namespace studentstest {

enum class Role { Teacher, Tutor, Student };

// Sets the own role (id "self") and a started lesson, held by the own user when asked (a teacher
// holds it in the lesson, a tutor before or after it): the operation control then lets the own
// user act on students.
inline void setRole(Role role, bool holdingTheClass = true)
{
    CYqYavCore* core = CYqYavCore::instance();
    const QString words[] = {YqLessonWords::teacher(), YqLessonWords::tutor(), YqLessonWords::student()};
    core->loginInfo.role = role == Role::Student ? YqLessonWords::student() : YqLessonWords::teacher();
    core->loginInfo.selfInfo.role = words[int(role)];
    core->loginInfo.selfInfo.userId = QStringLiteral("self");
    const QString holding = role == Role::Tutor ? YqLessonWords::preLesson() : YqLessonWords::inLesson();
    core->courseInfo.progress = holdingTheClass ? holding : QString();
    core->courseInfo.realmStage = YqLessonWords::lessonStarted();
    core->examState.status = 0;
    core->inDrillRoomFlag = false;
}

inline void clearHooks()
{
    StudentsHooks::instance() = StudentsHooks();
}

inline YqUserInfo student(const QString& id, const QString& name, bool online = true)
{
    YqUserInfo user;
    user.userId = id;
    user.name = name;
    user.role = YqLessonWords::student();
    user.online = online;
    return user;
}

// Replaces the stage requests with a log of "onTable <id>", "offTable <id>", "openRTVoice <id>"
// and "closeRTVoice <id>"; the program's own requests come back at destruction.
class StageLog
{
public:
    StageLog()
    {
        StudentStageActions& stage = StudentStageActions::instance();
        stage.onTable = [this](YavClientGlobal::StepUpType, const QString& id, int, const QRect&) { calls << "onTable " + id; };
        stage.offTable = [this](const QString& id) { calls << "offTable " + id; };
        stage.openRTVoice = [this](const QString& id, int) {
            calls << "openRTVoice " + id;
            return true;
        };
        stage.closeRTVoice = [this](const QString& id) { calls << "closeRTVoice " + id; };
    }
    ~StageLog() { StudentStageActions::instance() = StudentStageActions::defaults(); }
    StageLog(const StageLog&) = delete;
    StageLog& operator=(const StageLog&) = delete;

    QStringList calls;
};

} // namespace studentstest

#include "TrackerTestAgent.h"

namespace studentstest {

using TrackerWire::startTracker;
using TrackerWire::takeEvents;

// Each case starts as a teacher holding the class, without hooks or queued events.
inline void freshState()
{
    setRole(Role::Teacher);
    clearHooks();
    takeEvents();
}

} // namespace studentstest
