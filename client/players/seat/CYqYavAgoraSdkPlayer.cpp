/*
 * Drives a courseware video widget and turns the media kit's notices into the inner player's state
 * and signals. Kit notices are queued to this object's thread, where refreshState() maps the kit's
 * state into the base's atomic. A play resets the cached duration, the held seek target and the
 * first-picture flag; seek() then relies on the first two, and deliverFirstFrame() on the third.
 */
#include "CYqYavAgoraSdkPlayer.h"

#include "CBaseMediaPlayer.h"
#include "CVideoPlayerWidget.h"
#include "CYqYavCore.h"

#include <QDebug>

#include <cstdlib>

int CYqYavAgoraSdkPlayer::m_maxGap = 5;

// The base gets no parent because the visible widget is the child of `parent`, which may delete it
// before this object goes.
CYqYavAgoraSdkPlayer::CYqYavAgoraSdkPlayer(const QString& uid, QWidget* parent)
    : CYqYavInnerPlayer(nullptr)
    , m_uid(uid)
{
    m_videoWidget = new CVideoPlayerWidget(parent);
    m_videoWidget->createMediaPlayerSdk();
    m_videoWidget->setAttribute(Qt::WA_DeleteOnClose, false);
    m_videoWidget->hideAllControl();
    m_videoWidget->setVisableReplayerView(false);
    m_videoWidget->enableRoundRect(false);
    m_videoWidget->hide();
    const int seekTime = CYqYavCore::instance()->appConfig.serverAppConfig.seekTimeMac;
    // The gap is static, so a new player also changes it for those already alive; 0 or a negative
    // setting gives 5.
    m_maxGap = seekTime >= 1 ? seekTime : 5;
    connectKitPlayer();
    refreshState();
}

// deleteLater() lets events already under way finish with the widget; the guarded pointer is null
// if the parent deleted it first.
CYqYavAgoraSdkPlayer::~CYqYavAgoraSdkPlayer()
{
    if (m_videoWidget)
        m_videoWidget->deleteLater();
}

void CYqYavAgoraSdkPlayer::refreshState()
{
    setInnerState(m_videoWidget ? innerStateOf(m_videoWidget->getSdkPlayerState()) : 1);
}

void CYqYavAgoraSdkPlayer::connectKitPlayer()
{
    // Stores the state directly, as no widget is left to ask.
    connect(m_videoWidget, &QObject::destroyed, this, [this] { setInnerState(1); });
    if (QWidget* view = m_videoWidget->videoView())
        connect(view, SIGNAL(sigHasUpdateFrameImage()), this, SLOT(deliverFirstFrame()));
    CBaseMediaPlayer* kit = m_videoWidget->mediaPlayer();
    if (!kit)
        return;
    // The kit's notices come from its media thread; each may follow a change of its state.
    for (const char* notice : {SIGNAL(sigOpenCompleted()), SIGNAL(sigPlayFailed()), SIGNAL(sigUpdatePlayStatus(bool)),
                               SIGNAL(sigPlayCompleted()), SIGNAL(sigDuration(int64_t))})
        connect(kit, notice, this, SLOT(refreshState()), Qt::QueuedConnection);
    connect(
        kit, &CBaseMediaPlayer::sigUpdatePlayStatus, this,
        [this](bool notPlaying) {
            if (!notPlaying)
                emit sigYavInnerPlayerStarted();
        },
        Qt::QueuedConnection);
    connect(
        kit, &CBaseMediaPlayer::sigOpenCompleted, this,
        [this] {
            // Cleared before seeking: with the duration still unknown, seek() stores the target
            // again, and a later reset would lose it.
            const qint64 target = m_seekBeforeOpen;
            m_seekBeforeOpen = 0;
            if (target > 0)
                seek(target);
        },
        Qt::QueuedConnection);
    connect(
        kit, &CBaseMediaPlayer::sigPlayFailed, this,
        [this] {
            qWarning().noquote() << "CYqYavAgoraSdkPlayer play failed, uid:" << m_uid;
            emit sigYavInnerPlayerError(QStringLiteral("media player kit failed to play"));
        },
        Qt::QueuedConnection);
}

// The view signals picture updates repeatedly; the flag set by play() lets only the first one
// through.
void CYqYavAgoraSdkPlayer::deliverFirstFrame()
{
    if (!m_firstFramePending)
        return;
    m_firstFramePending = false;
    emit sigYavInnerPlayerShowFirstFrame();
}

// Kit states not listed, such as 0, 7 or 51, give 1, as if nothing were opened.
int CYqYavAgoraSdkPlayer::innerStateOf(int kitState)
{
    if ((kitState >= 1 && kitState <= 6) || kitState == 50 || kitState == 52 || kitState == 53)
        return 2;
    if (kitState == 54 || kitState == 55 || kitState == 100)
        return 5;
    return 1;
}

// Whole-second division drops the remainder: with a gap of 5, a target of 20000 passes from
// position 14000 (distance 6) but not from 14001 (distance 5), provided the duration is above
// 20005.
bool CYqYavAgoraSdkPlayer::seekPasses(qint64 target, qint64 position, qint64 duration, int gapSeconds)
{
    const qint64 distance = std::llabs(target - position) / 1000;
    // The gap is added to the target as milliseconds, compared to the distance as seconds.
    return distance > gapSeconds && target + gapSeconds < duration;
}

void CYqYavAgoraSdkPlayer::play(QString url)
{
    if (!m_videoWidget)
        return;
    // Reset before opening, so a seek for the new media is neither judged by the old length nor
    // replaced by an old target.
    m_duration = 0;
    m_seekBeforeOpen = 0;
    m_firstFramePending = true;
    m_videoWidget->openVideoFile(url, 0, false);
    refreshState();
}

void CYqYavAgoraSdkPlayer::pause()
{
    if (!m_videoWidget)
        return;
    emit m_videoWidget->sigPauseMediaPlayer();
    refreshState();
}

void CYqYavAgoraSdkPlayer::stop()
{
    if (!m_videoWidget)
        return;
    emit m_videoWidget->sigStopMediaPlayer();
    refreshState();
}

void CYqYavAgoraSdkPlayer::seek(qint64 positionMs)
{
    if (!m_videoWidget)
        return;
    // Asked for once per media, then kept until the next play().
    if (m_duration == 0)
        m_videoWidget->getPlayDuration(m_duration);
    qint64 position = 0;
    // An unknown position counts as the start, so the distance is the target itself.
    if (!m_videoWidget->getPlayPosition(position))
        position = 0;
    // A later early seek replaces the earlier one; a target of 0 leaves nothing to apply.
    if (m_duration <= 0) {
        // Not open yet: the target applies once the media is open.
        m_seekBeforeOpen = positionMs;
        return;
    }
    if (!seekPasses(positionMs, position, m_duration, m_maxGap)) {
        qInfo() << "CYqYavAgoraSdkPlayer::seek skipped, uid:" << m_uid << "target:" << positionMs
                << "position:" << position << "duration:" << m_duration << "gap:" << m_maxGap;
        return;
    }
    emit m_videoWidget->sigSeekMediaPlayer(positionMs);
}

void CYqYavAgoraSdkPlayer::mute(bool on)
{
    if (m_videoWidget)
        m_videoWidget->setMute(on);
}

int CYqYavAgoraSdkPlayer::getYavInnerPlayerState()
{
    return innerState();
}

void CYqYavAgoraSdkPlayer::show(bool visible)
{
    if (m_videoWidget)
        m_videoWidget->setVisible(visible);
}

void CYqYavAgoraSdkPlayer::update() {}

void CYqYavAgoraSdkPlayer::resize(int width, int height)
{
    // Sizes the visible widget; this object itself is never shown.
    if (m_videoWidget)
        m_videoWidget->resize(width, height);
}

void CYqYavAgoraSdkPlayer::setGeometry(int x, int y, int width, int height)
{
    if (m_videoWidget)
        m_videoWidget->setGeometry(x, y, width, height);
}
