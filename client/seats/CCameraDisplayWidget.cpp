#include "CCameraDisplayWidget.h"

#include "CYqYavCore.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

CCameraDisplayWidget::CCameraDisplayWidget(RoleType role, StatusType status, const YqUserInfo& user,
                                           CDovivavMainWindow* window, QWidget* parent)
    : QWidget(parent)
    , onWallState(status == StatusWall ? 1 : 0)
    , shownName(user.name)
    , m_role(role)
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

void CCameraDisplayWidget::lessonStateChange(bool)
{
    if (m_role != RoleLecturer)
        return;
    const CourseInfo& lesson = CYqYavCore::instance()->courseInfo;
    const bool tutorInFront = lesson.progress != QLatin1String("IN_LESSON") && !lesson.tutorInfo.userId.isEmpty();
    const YqUserInfo& lecturer = tutorInFront ? lesson.tutorInfo : lesson.teacherInfo;
    if (lecturer.userId != m_userInfo.userId) {
        m_image = QImage();
        firstFramePending = true;
    }
    m_userInfo = lecturer;
    shownName = lecturer.name;
    update();
}

void CCameraDisplayWidget::setAudioVolumeIndication(int volume)
{
    const int bounded = qBound(0, volume, 255);
    const bool changed = bounded * 10 / 255 != litVolumeBars();
    m_volume = bounded;
    if (changed)
        update();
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
    // The name at the bottom left, the microphone's state and its ten level bars at the right.
    const QRect band(0, height() - 22, width(), 22);
    painter.fillRect(band, QColor(0, 0, 0, 110));
    const int bars = 10, barWidth = 3, gap = 2;
    const int left = band.right() - 6 - bars * (barWidth + gap);
    int nameEnd = left - 6;
    if (!m_userInfo.onMic) {
        const QString muted = QStringLiteral("静音");
        const int mutedWidth = painter.fontMetrics().horizontalAdvance(muted) + 8;
        const QRect mark(left - 4 - mutedWidth, band.top() + 3, mutedWidth, band.height() - 6);
        painter.fillRect(mark, QColor(239, 76, 79));
        painter.setPen(Qt::white);
        painter.drawText(mark, Qt::AlignCenter, muted);
        nameEnd = mark.left() - 4;
    }
    painter.setPen(Qt::white);
    const QRect nameRect(band.left() + 6, band.top(), std::max(0, nameEnd - band.left() - 6), band.height());
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(shownName, Qt::ElideRight, nameRect.width()));
    const int lit = m_userInfo.onMic ? litVolumeBars() : 0;
    for (int i = 0; i < bars; ++i) {
        const int barHeight = 4 + i;
        const QRect bar(left + i * (barWidth + gap), band.bottom() - 5 - barHeight, barWidth, barHeight);
        painter.fillRect(bar, i < lit ? QColor(76, 217, 100) : QColor(255, 255, 255, 70));
    }
}
