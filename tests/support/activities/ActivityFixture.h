#pragma once
// The stand-in classroom an activity test runs in: a shown window held as the core's classroom
// window, the courseware area inside it (global coordinates), the own user's role, the analytics
// events queued and the room requests the facade logged.
#include "CSocketRequestAnswers.h"
#include "CoreStateFixture.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "TrackerTestAgent.h"
#include "YqLessonWords.h"
#include "logcapture/YqLogCapture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

namespace activitytest {

enum class Role { Teacher, Student, RecordingRoom };

// The own user "me" with the role; the lesson runs.
inline void setRole(Role role)
{
    CoreStateFixture::resetCore();
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.userId = QStringLiteral("me");
    core->loginInfo.selfInfo.name = QStringLiteral("Me");
    core->loginInfo.selfInfo.avatar = QStringLiteral("http://127.0.0.1:1/me.png");
    core->courseInfo.progress = YqLessonWords::inLesson();
    const bool student = role == Role::Student;
    core->loginInfo.role = student ? YqLessonWords::student() : YqLessonWords::teacher();
    core->loginInfo.selfInfo.role = core->loginInfo.role;
    if (role == Role::RecordingRoom) {
        core->courseInfo.courseMark = 4;
        core->courseInfo.grindingScenario = 4;
    }
}

class ActivityRoom
{
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 700;

    explicit ActivityRoom(Role role, bool selfRendering = false)
    {
        setRole(role);
        CYqYavCore::instance()->useCefSelfRendering = selfRendering;
        m_window.reset(new QWidget);
        m_window->setObjectName(QStringLiteral("standInClassroom"));
        m_window->setStyleSheet(QStringLiteral("QWidget#standInClassroom{background:#2B2B2B;}"));
        m_window->resize(kWidth, kHeight);
        m_window->move(40, 40);
        m_window->show();
        CYqYavCore::instance()->classroomWindow = m_window.get();
        QTest::qWaitForWindowExposed(m_window.get(), 10000);
        TrackerWire::startTracker();
        // The head-picture downloader the program makes at start-up, once.
        if (!CYqNetworkRequest::instance())
            new CYqNetworkRequest(qApp);
    }
    ~ActivityRoom()
    {
        CYqYavCore::instance()->classroomWindow = nullptr;
        CYqYavCore::instance()->useCefSelfRendering = false;
    }

    QWidget* window() const { return m_window.get(); }
    // The courseware area, 16:9: right of a 240 px seat column, below a 40 px title bar (global).
    QRect courseware() const { return QRect(m_window->mapToGlobal(QPoint(240, 40)), QSize(1040, 585)); }
    // Analytics "id/code" queued since the last call.
    QStringList takeEvents() const { return TrackerWire::takeEvents(); }
    // The room requests logged since the capture began, by the facade's log words.
    QStringList requests(const QString& word) const
    {
        QStringList found;
        for (const QString& line : m_log.lines())
            if (line.contains(word))
                found.append(line);
        return found;
    }
    // The stand-in room acknowledges every request handed to it so far (it has no server).
    void answerRequests() const
    {
        CSocketRequestAnswers* answers = CSocketRequestAnswers::instance();
        for (quint64 serial = 1; serial <= answers->lastSerial(); ++serial)
            emit answers->sigAnswered(QString(), serial);
    }

private:
    std::unique_ptr<QWidget> m_window;
    YqLogCapture m_log;
};

} // namespace activitytest
