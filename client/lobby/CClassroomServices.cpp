/*
 * Decides which object answers the panels' requests and supplies the behaviour used when nothing
 * else is installed. instance() returns the installed object while it exists and a static one of
 * this class otherwise. Player and work-order requests are passed to Uifeatures, the other
 * commands just log a line, and the queries return neutral values that callers can act on. A
 * subclass inherits these defaults for each method it does not override.
 */
#include "CClassroomServices.h"

#include "CYqYavCore.h"
#include "Uifeatures.h"

#include <QDebug>
#include <QPointer>

namespace {
// QPointer turns null when the object is deleted, so instance() returns to the fallback by itself
// and no dangling pointer is left behind.
QPointer<CClassroomServices> g_installed;

void notAvailable(const char* what)
{
    qInfo().noquote() << "classroom services:" << what << "is not available here";
}
} // namespace

CClassroomServices* CClassroomServices::instance()
{
    // Created on the first call and kept until the program ends, so a caller gets an object in
    // either case and need not test for null.
    static CClassroomServices fallback;
    return g_installed ? g_installed.data() : &fallback;
}

// Replaces the pointer and nothing more: the previous object is not deleted, and connections made
// to its signals stay with it instead of moving to the new one.
void CClassroomServices::install(CClassroomServices* services)
{
    g_installed = services;
}

bool CClassroomServices::isInstalled()
{
    return !g_installed.isNull();
}

// The player openers and the work-order requests belong to the shell's feature hub.
void CClassroomServices::coursewareOpenPlayer(const QString& data, QWidget* parent)
{
    Uifeatures::instance()->onCoursewareOpenPlayer(data, parent);
}
void CClassroomServices::coursewareClosePlayer(const QString& data)
{
    Uifeatures::instance()->onCoursewareClosePlayer(data);
}
void CClassroomServices::coursewareStartMicroLessonPlayer(const QString& data, QWidget* parent)
{
    Uifeatures::instance()->onCoursewareStartMicroLessonPlayer(data, parent);
}
void CClassroomServices::coursewareEndMicroLessonPlayer()
{
    Uifeatures::instance()->onCoursewareEndMicroLessonPlayer();
}
void CClassroomServices::workOrderChatRequest(int kind, const QString& ticketId)
{
    // The number is converted without a range check, so callers must pass a value of
    // WorkOrderChatRequestType.
    Uifeatures::instance()->onWorkOrderChatRequest(WorkOrderChatRequestType(kind), ticketId);
}
// From here on the commands log and return, so a panel keeps working when the classroom part
// behind a request is absent.
void CClassroomServices::onTable(int, const QString&, int, const QRect&) { notAvailable("the seat controller"); }
void CClassroomServices::offTable(const QString&) { notAvailable("the seat controller"); }
void CClassroomServices::openRTVoice(const QString&, int) { notAvailable("the seat controller"); }
void CClassroomServices::closeRTVoice(const QString&) { notAvailable("the seat controller"); }
void CClassroomServices::saveScreenShotParam(const QString&, bool) { notAvailable("the screen-capture tool"); }
void CClassroomServices::openScreenShot(int) { notAvailable("the screen-capture tool"); }
void CClassroomServices::showImageTool(const QString&) { notAvailable("the picture viewer"); }
void CClassroomServices::reSendImage(const QString&, const QString&) { notAvailable("the screen-capture tool"); }
void CClassroomServices::addStuPicChatRequest(const QString&, const QString&) { notAvailable("the screen-capture tool"); }
void CClassroomServices::onStuPicChatAck(const QString&, const QString&) { notAvailable("the screen-capture tool"); }
void CClassroomServices::showSpecificRedPackets(QWidget*, const QString&, const QString&, const QPoint&, const QRect&)
{
    notAvailable("the red-packet pop-up");
}
// False for both activity queries means that CCoursewareWidget::onExamStatusChanged has nothing to
// close.
bool CClassroomServices::isRandomSelectionRunning() { return false; }
bool CClassroomServices::isCompetitiveAnswerRunning() { return false; }
void CClassroomServices::endSelfStudyRoom(int) { notAvailable("the self-study room"); }
void CClassroomServices::closeSelfStudyRoomUI(int) { notAvailable("the self-study room"); }
void CClassroomServices::setInMicroLesson(bool) { notAvailable("the self-study room"); }
void CClassroomServices::setInSelfStudyRoomExaming(bool) { notAvailable("the self-study room"); }
void CClassroomServices::setGroupRoomInExaming(bool) { notAvailable("the group room"); }
// An empty JSON array, so a page that parses the list meets valid JSON with no ids.
QString CClassroomServices::jsSpuIds() { return QStringLiteral("[]"); }
// False makes handleGoodsPageMethod leave its panel open, since no classroom window has taken over
// the expired token.
bool CClassroomServices::classroomTokenExpired() { return false; }
QWidget* CClassroomServices::recNativeWidget() { return CYqYavCore::instance()->classroomWindow.data(); }
