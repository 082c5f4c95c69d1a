#include "CCameraDisplayWidget.h"

#include "CYqYavCore.h"

#include <QPainter>
#include <QTimer>

CCameraDisplayWidget::CCameraDisplayWidget(RoleType role, StatusType status, const YqUserInfo& user,
                                           CDovivavMainWindow* window, QWidget* parent)
    : QWidget(parent)
    , onWallState(status == StatusWall ? 1 : 0)
    , shownName(user.name)
    , m_role(role)
    , m_status(status)
    , m_userInfo(user)
    , m_window(window)
{
    setObjectName(QStringLiteral("CameraDisplayWidget"));
    changeDefaultSize();
}

void CCameraDisplayWidget::changeSize(int width, int height)
{
    resize(width, height);
}

void CCameraDisplayWidget::changeDefaultSize()
{
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    if (m_role == RoleLecturer)
        resize(ui.sidePanelWidth, ui.sidePanelVideoHeight);
    else if (onWallState == 1)
        resize(ui.zoomSeatWidth, ui.zoomSeatHeight);
    else
        resize(ui.seatWidth, ui.seatHeight);
}

void CCameraDisplayWidget::changeWindowFlags()
{
    windowMode = onWallState == 1 && CYqYavCore::instance()->isUseCefSelfRendering();
}

void CCameraDisplayWidget::updateMediaInfo(YqGlobal::MediaType type, bool off)
{
    if (type == YqGlobal::MediaCamera)
        m_userInfo.onVideo = !off;
    else if (type == YqGlobal::MediaMicrophone)
        m_userInfo.onMic = !off;
    update();
}

void CCameraDisplayWidget::updateHandsUpStatus()
{
    update();
}

void CCameraDisplayWidget::deviceStateChange(DeviceState* state)
{
    if (!state)
        return;
    m_userInfo.audioDeviceOk = state->audio;
    m_userInfo.videoDeviceOk = state->video;
    m_userInfo.networkOk = state->network;
}

void CCameraDisplayWidget::lessonStateChange(bool) {}

void CCameraDisplayWidget::setAudioVolumeIndication(int volume)
{
    m_volume = qBound(0, volume, 255);
}

void CCameraDisplayWidget::showOrHidePlayer(bool) {}

void CCameraDisplayWidget::muteQtAvAudio(bool) {}

void CCameraDisplayWidget::handleAiVideoManualStop()
{
    aiVideoManualStop = true;
}

void CCameraDisplayWidget::handleAiVideoPlay(YqUserInfo&) {}

void CCameraDisplayWidget::handleAiVideoSwitch(YqUserInfo&) {}

void CCameraDisplayWidget::handleAiVideoSync(YqUserInfo&) {}

void CCameraDisplayWidget::setImage(const QString& uid, const QImage& image)
{
    if (uid != m_userInfo.userId)
        return;
    m_image = image;
    update();
    if (firstFramePending) {
        firstFramePending = false;
        if (!restored) {
            const auto type = onWallState == 1 ? YavClientGlobal::StepUpSingleToWall : YavClientGlobal::StepUpSingleToTable;
            QTimer::singleShot(2000, this, [this, type] { emit sigFirstImageDisplay(type, m_userInfo.userId); });
        }
    }
}

void CCameraDisplayWidget::updateUI()
{
    update();
}

void CCameraDisplayWidget::showDrillRoomTipImage(bool) {}

void CCameraDisplayWidget::appThemeColorChanged()
{
    update();
}

void CCameraDisplayWidget::onPraiseIconAnimation() {}

void CCameraDisplayWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(40, 40, 40));
    if (!m_image.isNull())
        painter.drawImage(rect(), m_image);
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(6, 0, -6, -4), Qt::AlignLeft | Qt::AlignBottom, shownName);
}
