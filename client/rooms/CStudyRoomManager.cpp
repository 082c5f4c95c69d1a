/*
 * Keeps one shared record of the self-study room, mirrors parts of it to flags in CYqYavCore, and
 * drives the teacher's preparation as a chain of steps. checkStudyRoomPrepared() asks for one
 * missing part by signal and returns; the answer comes in through checkMicroLectureReady() or
 * checkSelfStudyExamReady(), which call it again until the start request goes out. Panels and menu
 * are held in QPointers, so a deleted one reads as null and is built anew when next shown.
 */
#include "CStudyRoomManager.h"

#include "CLimitMovePosWidget.h"
#include "CMicroLectureSetting.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CStudySettingMenu.h"
#include "CStudyTaskSetting.h"
#include "CToolControlWidget.h"
#include "CYqYavCore.h"

#include <QDebug>

namespace {
bool same(const QString& text, const char* state)
{
    return text.compare(QLatin1String(state), Qt::CaseInsensitive) == 0;
}

using StudyTaskSettingPanel = CToolControlWidget<CLimitMovePosWidget<CStudyTaskSetting>>;
using MicroLectureSettingPanel = CToolControlWidget<CLimitMovePosWidget<CMicroLectureSetting>>;

// Creates a movable panel over the window when none is alive, and shows it.
template <class Panel, class Base>
void showPanel(QPointer<Base>& panel, const QRect& window, QWidget* parent)
{
    // Position and drag limit are worked out only for a new panel. One that is still alive stays
    // where the user dragged it and is just shown and raised.
    if (!panel) {
        auto* created = new Panel(parent);
        created->setMoveAreaHeight(30);
        created->move(CStudyRoomManager::centredPanelPos(window, created->size()));
        created->setLimitRect(CStudyRoomManager::panelDragLimit(window, created->size()));
        panel = created;
    }
    panel->show();
    panel->raise();
}

template <class Base>
void closePanel(QPointer<Base>& panel)
{
    if (panel)
        panel->close();
    // Clearing the pointer makes the panel count as not shown at once, even if its deletion comes
    // later, and makes the next showPanel() build a new one.
    panel.clear();
}
} // namespace

CStudyRoomManager* CStudyRoomManager::instance()
{
    static CStudyRoomManager manager;
    return &manager;
}

QPoint CStudyRoomManager::centredPanelPos(const QRect& window, const QSize& panel)
{
    // For a 1000 x 800 window at (100, 50) and a 300 x 200 panel this gives (450, 350). A panel
    // larger than the window starts left of it or above it.
    return {window.left() + (window.width() - panel.width()) / 2, window.top() + (window.height() - panel.height()) / 2};
}

QRect CStudyRoomManager::panelDragLimit(const QRect& window, const QSize& panel)
{
    // For a 1000 x 800 window at (0, 0) and a 300 x 200 panel the limit runs from (-200, 0) to
    // (1199, 899). The panel's left edge can then reach 900 and its top 700, which leaves 100
    // pixels over the window.
    return QRect(QPoint(window.left() - panel.width() + 100, window.top()),
                 QPoint(window.right() + panel.width() - 100, window.bottom() + panel.height() - 100));
}

void CStudyRoomManager::showStudyTaskSetting(const QRect& area, QWidget* parent)
{
    showPanel<StudyTaskSettingPanel>(m_taskSetting, area, parent);
}

void CStudyRoomManager::closeStudyTaskSetting()
{
    closePanel(m_taskSetting);
}

void CStudyRoomManager::showMicroLectureSetting(const QRect& area, QWidget* parent)
{
    showPanel<MicroLectureSettingPanel>(m_microLectureSetting, area, parent);
    // Runs on each call, so a panel that was already open is asked for its list again too.
    // showPanel() has made sure the pointer is set.
    m_microLectureSetting->getMicroLectureList();
}

void CStudyRoomManager::closeMicroLectureSetting()
{
    closePanel(m_microLectureSetting);
}

CMicroLectureSetting* CStudyRoomManager::microLectureSetting() const
{
    return m_microLectureSetting.data();
}

CStudyTaskSetting* CStudyRoomManager::studyTaskSetting() const
{
    return m_taskSetting.data();
}

CStudySettingMenu* CStudyRoomManager::studySettingMenu() const
{
    return m_settingMenu.data();
}

void CStudyRoomManager::openStudySettingMenu(const QRect& anchor)
{
    m_studyMenuAnchor = anchor;
    if (anchor.isNull()) {
        if (m_settingMenu)
            m_settingMenu->hide();
        return;
    }
    if (!m_settingMenu)
        m_settingMenu = new CStudySettingMenu(CYqYavCore::instance()->classroomWindow.data());
    // The menu is shown before it is placed because its height goes into the position, and Qt
    // adjusts a widget that was never resized when it is first shown.
    m_settingMenu->show();
    // Lines up the bottom edges. QRect::bottom() is the last row inside the rectangle, hence the +
    // 1: with an anchor bottom of 139 and a menu 120 high, the menu starts at 20 and covers rows
    // 20 to 139.
    m_settingMenu->move(anchor.right() + 5, anchor.bottom() - m_settingMenu->height() + 1);
}

void CStudyRoomManager::resetRoom()
{
    m_current = CurrentStudyRoomInfo();
    // The chosen paper is the room's: the next room starts without it.
    m_examInfo = StudyRoomExamInfo();
}

void CStudyRoomManager::startSelfStudyRoom(StartStudyRoomAck* ack)
{
    // The reset comes before the null check, so a null record still clears the former room. The
    // core's flags are then left alone.
    resetRoom();
    if (!ack)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    core->setInSelfStudyRoom(true);
    selfStudyChosen = true;
    microLectureChosen = false;
    examTaskChosen = false;
    m_current.status = QStringLiteral("START");
    m_current.uiStatus = QStringLiteral("UI_OPEN");
    m_current.id = ack->studyRoomId;
    // Only positive ids count as existing: ids of 7, 0 and 34 give a room and an exam but no micro
    // lesson.
    m_current.selfStudy.exist = ack->studyRoomId > 0;
    m_current.microLesson.id = ack->microLessonId;
    m_current.microLesson.exist = ack->microLessonId > 0;
    m_current.studyRoomExam.id = ack->studyExamId;
    m_current.studyRoomExam.exist = ack->studyExamId > 0;
    // Raised last, so code run by this setter finds the room record complete.
    core->setSelfStudyRoomUIOpen(true);
}

// Takes over a room that is already described in full, with its own status texts. Unlike the other
// overload it leaves the teacher's chosen parts as they are.
void CStudyRoomManager::startSelfStudyRoom(CurrentStudyRoomInfo* room)
{
    resetRoom();
    if (!room)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    core->setInSelfStudyRoom(same(room->status, "START"));
    m_current.status = room->status;
    m_current.uiStatus = room->uiStatus;
    m_current.id = room->id;
    m_current.microLesson = room->microLesson;
    m_current.selfStudy = room->selfStudy;
    m_current.studyRoomExam.exist = room->studyRoomExam.exist;
    m_current.studyRoomExam.id = room->studyRoomExam.id;
    m_current.studyRoomExam.examStatus = room->studyRoomExam.examStatus;
    m_current.studyRoomExam.examUIStatus = room->studyRoomExam.examUIStatus;
    m_current.studyRoomExam.studentStatus = room->studyRoomExam.studentStatus;
    core->setSelfStudyRoomUIOpen(m_current.id != -1 && same(m_current.uiStatus, "UI_OPEN"));
}

void CStudyRoomManager::clear()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->setInSelfStudyRoom(false);
    core->setInSelfStudyRoomExam(false);
    m_examing = false;
    m_inMicroLesson = false;
    m_examId = 0;
    // These four values are the resting state that stopSelfStudyRoomPrepared() also restores, but
    // no signal is sent here.
    m_selfStudyPrepared = true;
    m_microLecturePrepared = false;
    m_examPrepared = false;
    m_preparing = false;
    m_pendingStart = StartStudyRoomInfo();
    core->microLectures.clear();
    core->setSelfStudyRoomUIOpen(false);
    resetRoom();
}

void CStudyRoomManager::endSelfStudyRoom(int roomId)
{
    // A message about another room must not change the current one. On a match the id and the UI
    // status stay, so isSelfStudyRoomClose() can still answer true.
    if (roomId != m_current.id)
        return;
    m_current.status = QStringLiteral("CLOSE");
    CYqYavCore::instance()->setInSelfStudyRoom(false);
}

void CStudyRoomManager::openSelfStudyRoomUI(int roomId)
{
    if (roomId != m_current.id)
        return;
    m_current.uiStatus = QStringLiteral("UI_OPEN");
    CYqYavCore::instance()->setSelfStudyRoomUIOpen(true);
}

void CStudyRoomManager::closeSelfStudyRoomUI(int roomId)
{
    if (roomId != m_current.id)
        return;
    m_current.uiStatus = QStringLiteral("UI_END");
    CYqYavCore::instance()->setSelfStudyRoomUIOpen(false);
}

bool CStudyRoomManager::isSelfStudyRoomStart() const
{
    return m_current.id != -1 && same(m_current.status, "START");
}

bool CStudyRoomManager::isSelfStudyRoomClose() const
{
    return m_current.id != -1 && same(m_current.status, "CLOSE");
}

bool CStudyRoomManager::isSelfStudyRoomUIOpened() const
{
    return m_current.id != -1 && same(m_current.uiStatus, "UI_OPEN");
}

bool CStudyRoomManager::isSelfStudyRoomUIClosed() const
{
    return m_current.id != -1 && same(m_current.uiStatus, "UI_END");
}

void CStudyRoomManager::setInSelfStudyRoomExam(bool in)
{
    CYqYavCore::instance()->setInSelfStudyRoomExam(in);
}

bool CStudyRoomManager::isInSelfStudyRoomExam() const
{
    return CYqYavCore::instance()->isInSelfStudyRoomExam();
}

void CStudyRoomManager::updateStudyRoomExamPaperInfo(const QString& examTypeName, const QString& examTypeId, int durationSeconds,
                                                     int paperId)
{
    m_examInfo.examTypeName = examTypeName;
    m_examInfo.examTypeId = examTypeId;
    m_examInfo.durationSeconds = durationSeconds;
    m_examInfo.paperId = paperId;
}

void CStudyRoomManager::clearSelectSelfStudyInfo()
{
    CYqYavCore::instance()->microLectures.clear();
    m_examInfo = StudyRoomExamInfo();
}

// Each call moves the preparation on by one step. With both parts chosen, the first call asks for
// the micro lecture; a report with id 12 leads to the second, which asks for the exam; a report
// with id 34 leads to the third, which sends both ids. With neither chosen, the first call sends
// the start.
void CStudyRoomManager::checkStudyRoomPrepared()
{
    // Set before any signal, since a slot may answer directly and reports are dropped while this
    // is false.
    m_preparing = true;
    if (!m_selfStudyPrepared && selfStudyChosen)
        m_selfStudyPrepared = true;
    // The parts' snapshots go to the backend, the start to the room.
    if (!m_microLecturePrepared && microLectureChosen) {
        emit sigPreparationStep(CRequestGuard::backendTimeoutMs);
        emit sigPrepareMicroLecture();
        // Nothing may follow the signal here: a direct answer can already have run the remaining
        // steps inside the emit.
        return;
    }
    if (!m_examPrepared && examTaskChosen) {
        emit sigPreparationStep(CRequestGuard::backendTimeoutMs);
        emit sigPrepareSelfStudyExam();
        return;
    }
    emit sigPreparationStep(CRequestGuard::defaultTimeoutMs);
    StartStudyRoomInfo request;
    request.useFreeStudy = true;
    if (microLectureChosen) {
        request.isMicroLessonReady = true;
        request.microLessonId = m_pendingStart.microLessonId;
    } else {
        // Lectures left from an earlier choice are dropped when the part is not chosen; the paper
        // is treated the same way below.
        CYqYavCore::instance()->microLectures.clear();
    }
    if (examTaskChosen) {
        request.isDoorExamReady = true;
        request.doorExamId = m_pendingStart.doorExamId;
    } else {
        m_examInfo = StudyRoomExamInfo();
    }
    CSocketControl::instance()->startStudyRoom(request);
    // Ends the preparation without sigPreparationStopped. The ids are cleared only now, after the
    // request has taken them.
    stopSelfStudyRoomPrepared(true);
}

void CStudyRoomManager::checkMicroLectureReady(bool ready, int microLessonId)
{
    if (!m_preparing) {
        qWarning() << "study room: a micro lecture's readiness without a preparation goes no further";
        return;
    }
    m_pendingStart.isMicroLessonReady = ready;
    m_pendingStart.microLessonId = microLessonId;
    m_microLecturePrepared = true;
    checkStudyRoomPrepared();
}

void CStudyRoomManager::checkSelfStudyExamReady(bool ready, int examId)
{
    // A ready exam's id goes into the room record before the check below, so it is kept even when
    // the rest of the report is dropped.
    if (ready)
        m_current.studyRoomExam.id = examId;
    if (!m_preparing) {
        qWarning() << "study room: an exam's readiness without a preparation goes no further";
        return;
    }
    m_pendingStart.isDoorExamReady = ready;
    m_pendingStart.doorExamId = examId;
    m_examPrepared = true;
    checkStudyRoomPrepared();
}

// With true the collected ids are dropped and nothing is signalled. With false they stay readable
// through pendingStartInfo() and sigPreparationStopped tells listeners that the attempt ended.
void CStudyRoomManager::stopSelfStudyRoomPrepared(bool resetRequest)
{
    m_preparing = false;
    if (resetRequest)
        m_pendingStart = StartStudyRoomInfo();
    m_selfStudyPrepared = true;
    m_microLecturePrepared = false;
    m_examPrepared = false;
    if (!resetRequest)
        emit sigPreparationStopped();
}
