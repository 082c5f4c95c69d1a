/*
 * Passes the requests made on the CClassroomServices interface to the singletons that carry them
 * out, and returns their answers. install() puts one shared instance behind the interface and
 * joins its screenshot signals to CScreenShotManager; the calls after that are direct and hold no
 * state here. Where a plain int stands for an enum, it is checked before the cast, and a bad value
 * is logged and dropped. The last two methods need the live classroom window, which they look up
 * on each call and may not find.
 */
#include "CClassroomWindowServices.h"

#include "CCompetitiveAnswerManager.h"
#include "CDovivavMainWindow.h"
#include "CGroupRoomManager.h"
#include "CRandomSelectionManager.h"
#include "CScreenShotManager.h"
#include "CSpecificRedPackets.h"
#include "CSpuManager.h"
#include "CStudyRoomManager.h"
#include "CTableMicController.h"
#include "CYqYavCore.h"
#include "Uifeatures.h"

#include <QDebug>

namespace {

// Returns null when no window is registered and also when the registered object is not a
// CDovivavBaseWindow, since qobject_cast gives null in both cases. Callers must test the result,
// and should look it up again for each request rather than keep it.
CDovivavBaseWindow* classroomWindow()
{
    return qobject_cast<CDovivavBaseWindow*>(CYqYavCore::instance()->classroomWindow.data());
}

} // namespace

void CClassroomWindowServices::install()
{
    // Built on the first call and kept until the program exits, so the pointer handed to
    // CClassroomServices::install stays valid while the application runs.
    static CClassroomWindowServices services;
    CClassroomServices::install(&services);
    // The chat panel speaks to the services; the capture's signals come from the manager.
    CScreenShotManager* shots = CScreenShotManager::instance();
    // The request to minimise travels from the services to the manager, while the two connections
    // below bring the start and finish of a capture back. UniqueConnection keeps a second
    // install() from doubling them; otherwise one capture would be reported twice to each
    // listener.
    connect(&services, &CClassroomServices::sigScreenshotMin, shots, &CScreenShotManager::sigScreenshotMin,
            Qt::UniqueConnection);
    connect(shots, &CScreenShotManager::sigStartScreenshot, &services, &CClassroomServices::sigStartScreenshot,
            Qt::UniqueConnection);
    connect(shots, &CScreenShotManager::sigScreenshotFinished, &services, &CClassroomServices::sigScreenshotFinished,
            Qt::UniqueConnection);
}

void CClassroomWindowServices::coursewareOpenPlayer(const QString& data, QWidget* parent)
{
    Uifeatures::instance()->onCoursewareOpenPlayer(data, parent);
}

void CClassroomWindowServices::coursewareClosePlayer(const QString& data)
{
    Uifeatures::instance()->onCoursewareClosePlayer(data);
}

void CClassroomWindowServices::coursewareStartMicroLessonPlayer(const QString& data, QWidget* parent)
{
    Uifeatures::instance()->onCoursewareStartMicroLessonPlayer(data, parent);
}

void CClassroomWindowServices::coursewareEndMicroLessonPlayer()
{
    Uifeatures::instance()->onCoursewareEndMicroLessonPlayer();
}

void CClassroomWindowServices::workOrderChatRequest(int kind, const QString& ticketId)
{
    // The kind arrives as a plain int, so only the two known values reach the cast below. A new
    // kind must be added to this test as well, or it is logged and dropped here.
    if (kind != WorkOrderScreenShot && kind != WorkOrderCloseChat) {
        qWarning() << "classroom services: unknown work-order request" << kind;
        return;
    }
    Uifeatures::instance()->onWorkOrderChatRequest(WorkOrderChatRequestType(kind), ticketId);
}

void CClassroomWindowServices::onTable(int stepUpKind, const QString& userId, int group, const QRect& rect)
{
    // Both ends of the range are accepted. A step-up kind added to the enum passes only if its
    // value lies between these two, so one added after StepUpToPkSeat needs a new upper bound.
    if (stepUpKind < YavClientGlobal::StepUpSingleToTable || stepUpKind > YavClientGlobal::StepUpToPkSeat) {
        qWarning() << "classroom services: unknown step-up kind" << stepUpKind;
        return;
    }
    CTableMicController::instance()->onTable(YavClientGlobal::StepUpType(stepUpKind), userId, group, rect);
}

void CClassroomWindowServices::offTable(const QString& userId)
{
    CTableMicController::instance()->offTable(userId);
}

void CClassroomWindowServices::openRTVoice(const QString& userId, int group)
{
    CTableMicController::instance()->openRTVoice(userId, group);
}

void CClassroomWindowServices::closeRTVoice(const QString& userId)
{
    CTableMicController::instance()->closeRTVoice(userId);
}

void CClassroomWindowServices::saveScreenShotParam(const QString& target, bool showDovivAv)
{
    CScreenShotManager::instance()->saveParam(target, showDovivAv);
}

void CClassroomWindowServices::openScreenShot(int type)
{
    CScreenShotManager::instance()->OpenScreenShot(type);
}

void CClassroomWindowServices::showImageTool(const QString& url)
{
    CScreenShotManager::instance()->showTool(url);
}

void CClassroomWindowServices::reSendImage(const QString& id, const QString& imageUrl)
{
    CScreenShotManager::instance()->reSendImage(id, imageUrl);
}

void CClassroomWindowServices::addStuPicChatRequest(const QString& data, const QString& uuid)
{
    CScreenShotManager::instance()->addStuPicChatRequest(data, uuid);
}

void CClassroomWindowServices::onStuPicChatAck(const QString& json, const QString& uuid)
{
    CScreenShotManager::instance()->onStuPicChatAck(json, uuid);
}

void CClassroomWindowServices::showSpecificRedPackets(QWidget* parent, const QString& uid, const QString& name,
                                                      const QPoint& pos, const QRect& limitRect)
{
    // A static call: no manager instance is involved, and the parent, position and limits go
    // through as given.
    CSpecificRedPackets::showSpecificRedPackets(parent, uid, name, pos, limitRect);
}

bool CClassroomWindowServices::isRandomSelectionRunning()
{
    return CRandomSelectionManager::instance()->isRandomSelectionRunning();
}

bool CClassroomWindowServices::isCompetitiveAnswerRunning()
{
    return CCompetitiveAnswerManager::instance()->isCompetitiveAnswerRunning();
}

void CClassroomWindowServices::endSelfStudyRoom(int studyRoomId)
{
    CStudyRoomManager::instance()->endSelfStudyRoom(studyRoomId);
}

void CClassroomWindowServices::closeSelfStudyRoomUI(int studyRoomId)
{
    CStudyRoomManager::instance()->closeSelfStudyRoomUI(studyRoomId);
}

void CClassroomWindowServices::setInMicroLesson(bool in)
{
    CStudyRoomManager::instance()->setInMicroLesson(in);
}

void CClassroomWindowServices::setInSelfStudyRoomExaming(bool in)
{
    CStudyRoomManager::instance()->setInSelfStudyRoomExaming(in);
}

void CClassroomWindowServices::setGroupRoomInExaming(bool in)
{
    CGroupRoomManager::instance()->setInExaming(in);
}

QString CClassroomWindowServices::jsSpuIds()
{
    return CSpuManager::instance()->getJsSpuIds();
}

bool CClassroomWindowServices::classroomTokenExpired()
{
    // Needs the main window type, not just the base, because the signal belongs to it. A classroom
    // window of another kind gives false, the same answer as having no window.
    auto* window = qobject_cast<CDovivavMainWindow*>(classroomWindow());
    if (!window)
        return false;
    // Emitted on the window's behalf. True tells the caller that a window was there to announce
    // the expiry, not that anything has dealt with it.
    emit window->sigTokenExpired();
    return true;
}

QWidget* CClassroomWindowServices::recNativeWidget()
{
    // The base type is enough here, so this works for classroom windows that classroomTokenExpired
    // turns down.
    CDovivavBaseWindow* window = classroomWindow();
    return window ? window->getRECNativeWidget() : nullptr;
}
