/*
 * Builds the bar, wires its controls and turns clicks, drags and player reports into open, play,
 * pause, stop and seek signals. An open goes through openAudioFile, and onOpenCompleted later
 * starts or pauses playback from the flag stored there. The slider counts milliseconds;
 * m_sliderValue mirrors it and, during a waiting open, feeds m_startPosition. Code that moves the
 * slider blocks its signals, so onChangeAudioProgess does not mistake a progress report for the
 * user's choice. A back end has to be attached before a file is opened, because the player kind
 * decides whether a paused open waits.
 */
#include "CAudioPlayerWidget.h"

#include "CAudioVolumeTool.h"
#include "CBaseMediaPlayer.h"
#include "CElidedLabel.h"
#include "CMediaPlayerRtc.h"
#include "CMediaPlayerSdk.h"
#include "CMediaSlider.h"
#include "CMediaThread.h"
#include "CMuteButton.h"
#include "CYqYavCore.h"
#include "MediaPlayerTime.h"
#include "PlayerBackendWiring.h"
#include "PlayerControls.h"
#include "PlayerPageMessages.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QBoxLayout>
#include <QCursor>
#include <QDebug>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QStyleOption>

#include <limits>

namespace {

// Private-use code points that show as icons only in a font that defines them, which is why the
// constructor calls initIconFont before buildUi.
const QChar kGlyphClose(0xE673);
const QChar kGlyphPlay(0xE71C);
const QChar kGlyphPause(0xE71E);
const QChar kGlyphVolume(0xE71D);
const QChar kGlyphMuted(0xE721);

// The selectors match the class name and the object names given in buildUi, so a renamed object
// silently loses its look. The bar's fixed 440 by 96 size comes from here too. The handle's -4px
// margin lets a 12px knob overhang a 4px groove evenly: 4 + 4 + 4 = 12.
const char* const kStyle = R"(
CAudioPlayerWidget { min-width: 440px; max-width: 440px; min-height: 96px; max-height: 96px;
    background-color: rgba(0, 0, 0, 0.8); border-radius: 4px; }
QLabel#audio_name_label { min-height: 20px; max-height: 20px; font-size: 14px; )" YQ_UI_FONT_CSS R"( color: white; }
QLabel#time_label { min-height: 20px; max-height: 20px; font-size: 12px; )" YQ_UI_FONT_CSS R"( color: white; }
QPushButton#close_button, QPushButton#play_button, QPushButton#mute_button {
    min-width: 20px; max-width: 20px; min-height: 20px; max-height: 20px;
    font-size: 18px; color: white; border: none; background: transparent; }
QPushButton#close_button:hover, QPushButton#play_button:hover, QPushButton#mute_button:hover,
QPushButton#close_button:pressed, QPushButton#play_button:pressed, QPushButton#mute_button:pressed {
    color: rgba(239, 76, 79, 1); }
QSlider#audio_slider { min-height: 16px; max-height: 16px; }
QSlider#audio_slider::groove:horizontal { height: 4px; border-radius: 2px; background: rgba(80, 80, 80, 1); }
QSlider#audio_slider::sub-page:horizontal { height: 4px; border-radius: 2px; background: rgba(239, 76, 79, 1); }
QSlider#audio_slider::add-page:horizontal { height: 4px; border-radius: 2px; background: rgba(80, 80, 80, 1); }
QSlider#audio_slider::handle:horizontal { width: 12px; height: 12px; margin: -4px 0; border-radius: 6px; background: white; }
)";

// QSlider holds an int while media times are 64-bit, so the value is clamped instead of wrapping:
// -5 gives 0, and 3000000000 gives 2147483647.
int sliderUnits(qint64 ms)
{
    return static_cast<int>(qBound<qint64>(0, ms, std::numeric_limits<int>::max()));
}

} // namespace

CAudioPlayerWidget::CAudioPlayerWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CAudioPlayerWidget"));
    // In this mode the bar becomes a frameless top-level tool window; otherwise it stays an
    // ordinary child of its parent. The translucent background lets the rounded, partly
    // transparent style show what lies behind.
    if (CYqYavCore::instance()->isUseCefSelfRendering()) {
        setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_MacAlwaysShowToolWindow);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    setAttribute(Qt::WA_DeleteOnClose);
    YavClientGlobal::initIconFont();
    buildUi();
    initSigSlots();
}

// Runs after any kind of close, since the widget deletes itself on closing. The pop-up may already
// have deleted itself, which the QPointer reveals. The player goes through deleteLater so that it
// is destroyed by the event loop of the thread it belongs to, not in the middle of a call there.
CAudioPlayerWidget::~CAudioPlayerWidget()
{
    sendCloseYqlMediaToJs(m_mediaId);
    if (m_volumeTool)
        delete m_volumeTool.data();
    if (m_mediaPlayer) {
        m_mediaPlayer->deleteLater();
        m_mediaPlayer = nullptr;
    }
    m_mediaThread = nullptr;
}

void CAudioPlayerWidget::buildUi()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    auto* title = new QHBoxLayout;
    title->setContentsMargins(51, 16, 21, 16);
    title->setSpacing(10);
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("audio_name_label"));
    // Names come from the pages and the lesson's lists: never markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setText(tr("this is video name"));
    m_closeButton = playercontrols::setUpGlyphButton(new QPushButton(this), QStringLiteral("close_button"), kGlyphClose);
    title->addWidget(m_nameLabel, 1);
    title->addWidget(m_closeButton);
    main->addLayout(title);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(21, 2, 21, 20);
    controls->setSpacing(0);
    m_playButton = playercontrols::setUpGlyphButton(new QPushButton(this), QStringLiteral("play_button"), kGlyphPlay);
    m_slider = playercontrols::progressSlider(QStringLiteral("audio_slider"), this);
    m_timeLabel = playercontrols::timeLabel(QStringLiteral("00:00/05:00"), this);
    m_muteButton = new CMuteButton(this);
    playercontrols::setUpGlyphButton(m_muteButton, QStringLiteral("mute_button"), kGlyphVolume);
    controls->addWidget(m_playButton);
    controls->addSpacing(14);
    controls->addWidget(m_slider, 1);
    controls->addSpacing(14);
    controls->addWidget(m_timeLabel);
    controls->addSpacing(20);
    controls->addWidget(m_muteButton);
    main->addLayout(controls);

    setStyleSheet(QString::fromLatin1(kStyle));
}

void CAudioPlayerWidget::initSigSlots()
{
    connect(m_closeButton, &QPushButton::clicked, this, [this](bool) { onBtCloseClicked(); });
    connect(m_playButton, &QPushButton::clicked, this, [this](bool) { onBtPlayClicked(); });
    connect(m_muteButton, &QPushButton::clicked, this, [this](bool) { onBtMuteClicked(); });
    connect(m_muteButton, &CMuteButton::sigMouseEnter, this, &CAudioPlayerWidget::onBtMuteMouseEnter);
    connect(m_muteButton, &CMuteButton::sigMouseLeave, this, &CAudioPlayerWidget::onBtMuteMouseLeave);
    connect(m_slider, &QSlider::valueChanged, this, &CAudioPlayerWidget::onChangeAudioProgess);
    connect(m_slider, &CMediaSlider::sigMousePressed, this, &CAudioPlayerWidget::onUpdateAudioProgessPress);
    connect(m_slider, &CMediaSlider::sigMouseReleased, this, &CAudioPlayerWidget::onUpdateAudioProgessRelease);
}

void CAudioPlayerWidget::createMediaPlayerSdk()
{
    if (!m_mediaPlayer)
        attachMediaPlayer(new CMediaPlayerSdk, false);
}

void CAudioPlayerWidget::createMediaPlayerRtc()
{
    if (!m_mediaPlayer)
        attachMediaPlayer(new CMediaPlayerRtc, true);
}

// Accepts one player for the life of the bar. A null or second player is ignored, and the two
// create methods test m_mediaPlayer first so that they don't allocate one that would be turned
// away.
void CAudioPlayerWidget::attachMediaPlayer(CBaseMediaPlayer* player, bool rtc)
{
    if (!player || m_mediaPlayer)
        return;
    m_mediaPlayer = player;
    m_playerKind = rtc ? 1 : 0;
    playerwiring::placeOnMediaThread(this, m_mediaPlayer, m_mediaThread);
    // Queued, so the slots run later in the receiver's thread and not inside the emitting call.
    // The string form compares signature text at run time: int64_t must be spelled the same on
    // both sides, or the connection fails with just a warning.
    connect(player, SIGNAL(sigReplayMediaPlayer()), this, SLOT(onReplayMediaPlayer()), Qt::QueuedConnection);
    connect(player, SIGNAL(sigDuration(int64_t)), this, SLOT(onDuration(int64_t)), Qt::QueuedConnection);
    connect(this, SIGNAL(sigGetDuration(QString)), player, SLOT(onGetDuration(QString)), Qt::QueuedConnection);
    // A player that is heard in the room starts at a moderate volume and unmuted, and the mute
    // icon is then brought into line with it.
    if (rtc) {
        m_mediaPlayer->adjustPlayoutVolume(40);
        m_mediaPlayer->mute(false);
        updateVolumeTool();
    }
}

void CAudioPlayerWidget::setVideoName(const QString& name)
{
    const QSignalBlocker blocker(m_nameLabel);
    m_nameLabel->setText(name);
}

// Stores the request first, because onOpenCompleted, a later play press and a replay all read it
// back. A negative position becomes 0. Only a paused open on the mixing back end takes the waiting
// path below; the rest are emitted at once.
void CAudioPlayerWidget::openAudioFile(const QString& path, qint64 positionMs, bool paused)
{
    m_openPaused = paused;
    m_filePath = path;
    m_startPosition = qMax<qint64>(positionMs, 0);
    if (!isMediaPlayerRtc() || !paused) {
        m_opened = true;
        emit sigOpenMediaPlayer(path, m_startPosition);
        return;
    }
    // Mixing would play into the room at once: wait for the play button, keeping the class's
    // position on the slider so that the file opens there.
    m_opened = false;
    // Asks for the length without opening the file; the answer arrives in onDuration.
    if (m_duration == 0)
        emit sigGetDuration(path);
    // Must be set before the two calls below: the first puts the slider back to this value, the
    // second copies it into m_startPosition.
    m_sliderValue = sliderUnits(m_startPosition);
    setSliderMaximum();
    refreshFromSlider();
}

// The blocker keeps a clamp from reaching m_sliderValue. Example: a waiting open at 90000 with
// unknown duration sets the maximum to 0, so the slider drops to 0 while m_sliderValue stays
// 90000. When onDuration brings 300000, the maximum grows and the slider returns to 90000.
void CAudioPlayerWidget::setSliderMaximum()
{
    const QSignalBlocker blocker(m_slider);
    m_slider->setMaximum(sliderUnits(m_duration));
    // While waiting, the position chosen stays even when the duration was not yet known.
    if (isWaitingForPlay())
        m_slider->setValue(m_sliderValue);
}

// Leaves the handle alone while the user holds it, or each progress report would pull it away from
// the mouse.
void CAudioPlayerWidget::moveSlider(qint64 positionMs)
{
    if (m_slider->sliderIsPressed())
        return;
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(sliderUnits(positionMs));
}

// Shared last step after a drag, a new duration or a finished open. While an open is waiting, the
// slider decides where the file will start.
void CAudioPlayerWidget::refreshFromSlider()
{
    if (!m_slider)
        return;
    if (isWaitingForPlay())
        m_startPosition = m_sliderValue;
    updateTimeLabel(m_sliderValue);
}

void CAudioPlayerWidget::updateTimeLabel(qint64 positionMs)
{
    playercontrols::showTime(m_timeLabel, positionMs, m_duration);
}

// An opened file can report its own length; a zero or failed answer keeps the earlier value. A
// file still waiting has to be asked about by path.
void CAudioPlayerWidget::onOpenCompleted()
{
    if (!isMediaPlayerRtc() || m_opened) {
        qint64 duration = 0;
        if (m_mediaPlayer && m_mediaPlayer->getDuration(duration) && duration > 0)
            m_duration = duration;
    } else if (m_duration == 0) {
        emit sigGetDuration(m_filePath);
    }
    setSliderMaximum();
    refreshFromSlider();
    if (m_openPaused)
        emit sigPauseMediaPlayer();
    else
        emit sigPlayMediaPlayer();
}

void CAudioPlayerWidget::onDuration(int64_t durationMs)
{
    if (durationMs > 0)
        m_duration = durationMs;
    setSliderMaximum();
    refreshFromSlider();
}

void CAudioPlayerWidget::onPlayFailed()
{
    // Nothing plays: the button offers play again, which opens the file anew.
    qWarning() << "audio player: playback failed";
    onUpdatePlayStatus(true);
}

// During a drag m_sliderValue is left as the user's target, so the release can seek to it;
// otherwise it follows the slider, including any clamping to the maximum.
void CAudioPlayerWidget::onUpdatePlayPosition(int64_t positionMs)
{
    if (!m_slider->sliderIsPressed()) {
        moveSlider(positionMs);
        m_sliderValue = m_slider->value();
    }
    updateTimeLabel(positionMs);
}

void CAudioPlayerWidget::onChangeAudioProgess(int value)
{
    m_sliderValue = value;
    refreshFromSlider();
}

void CAudioPlayerWidget::onUpdatePlayStatus(bool notPlaying)
{
    m_playButton->setText(QString(notPlaying ? kGlyphPlay : kGlyphPause));
}

// Handles three cases in order: a waiting open starts now, a finished file is opened again from
// the beginning, and otherwise play and pause alternate.
void CAudioPlayerWidget::onBtPlayClicked()
{
    if (isWaitingForPlay()) {
        m_opened = true;
        emit sigOpenMediaPlayer(m_filePath, m_startPosition);
        // Cleared after the signal has carried the position off. With m_openPaused false,
        // onOpenCompleted will play the file, not pause it.
        m_startPosition = 0;
        m_openPaused = false;
        return;
    }
    if (!m_mediaPlayer)
        return;
    // A finished file needs stop and a fresh open, not play. The slider and time go to 0 first so
    // the bar shows the restart without waiting for a position report.
    if (m_mediaPlayer->isPlayCompleted()) {
        moveSlider(0);
        updateTimeLabel(0);
        m_sliderValue = 0;
        refreshFromSlider();
        emit sigStopMediaPlayer();
        openAudioFile(m_filePath, 0, false);
        return;
    }
    if (m_mediaPlayer->isPlay())
        emit sigPauseMediaPlayer();
    else
        emit sigPlayMediaPlayer();
}

void CAudioPlayerWidget::onUpdateAudioProgessPress()
{
    onUpdateAudioProgess(true);
}

void CAudioPlayerWidget::onUpdateAudioProgessRelease()
{
    onUpdateAudioProgess(false);
}

// Runs on both press and release. For a finished file the press is ignored, so it is reopened
// once, where the handle is let go: released at 120000, it plays from there.
void CAudioPlayerWidget::onUpdateAudioProgess(bool pressed)
{
    if (!m_slider || !m_mediaPlayer)
        return;
    // A waiting open only chooses where it will start.
    if (isWaitingForPlay())
        return;
    if (m_mediaPlayer->isPlayCompleted()) {
        if (pressed)
            return;
        emit sigStopMediaPlayer();
        openAudioFile(m_filePath, m_sliderValue, false);
        return;
    }
    // Stays 0 if the player gives no position, so a nonzero slider value then still seeks. Equal
    // values skip a needless seek.
    qint64 position = 0;
    m_mediaPlayer->getPlayPosition(position);
    if (position != m_sliderValue)
        emit sigSeekMediaPlayer(m_sliderValue);
}

// Position and play state are read before the stop, which could change both. A paused mixing
// player goes back to waiting, with the slider at the same position.
void CAudioPlayerWidget::onReplayMediaPlayer()
{
    const qint64 position = m_slider ? m_slider->sliderPosition() : 0;
    const bool paused = m_mediaPlayer ? !m_mediaPlayer->isPlay() : true;
    emit sigStopMediaPlayer();
    openAudioFile(m_filePath, position, paused);
}

// Stop and release are emitted before close, because closing schedules this object's deletion.
void CAudioPlayerWidget::onBtCloseClicked()
{
    emit sigStopMediaPlayer();
    emit sigReleaseMediaPlayer();
    close();
}

// Toggles, then reads the state again, so the pop-up follows what the player really did. From
// unmuted: mute(true) succeeds, the second read gives true, and the pop-up closes. A failed read
// closes it as well.
void CAudioPlayerWidget::onBtMuteClicked()
{
    if (!m_mediaPlayer)
        return;
    bool muted = false;
    if (m_mediaPlayer->getMute(muted) && m_mediaPlayer->mute(!muted))
        updateVolumeTool();
    if (m_mediaPlayer->getMute(muted) && !muted)
        showAudioVolumeTool();
    else
        closeAudioVolumeTool();
}

void CAudioPlayerWidget::onBtMuteMouseEnter()
{
    showAudioVolumeTool();
}

// Moving from the button onto the pop-up must not close it; from there its own leaveEvent takes
// over.
void CAudioPlayerWidget::onBtMuteMouseLeave()
{
    if (m_volumeTool && !m_volumeTool->frameGeometry().contains(QCursor::pos()))
        closeAudioVolumeTool();
}

// Dragging to 0 also mutes, and any other value unmutes, so raising the slider from 0 brings the
// sound back.
void CAudioPlayerWidget::onAudioVolumeChange(int volume)
{
    if (!m_mediaPlayer)
        return;
    m_mediaPlayer->adjustPlayoutVolume(volume);
    m_mediaPlayer->mute(volume == 0);
    updateVolumeTool();
}

// If the player can't report its state the icon is left as it was; with no player the unmuted icon
// is shown.
void CAudioPlayerWidget::updateVolumeTool()
{
    bool muted = false;
    if (m_mediaPlayer && !m_mediaPlayer->getMute(muted))
        return;
    m_muteButton->setText(QString(muted ? kGlyphMuted : kGlyphVolume));
}

void CAudioPlayerWidget::showAudioVolumeTool()
{
    if (!m_volumeTool) {
        m_volumeTool = new CAudioVolumeTool(this);
        connect(m_volumeTool, &CAudioVolumeTool::sigAudioVolumeChange, this, &CAudioPlayerWidget::onAudioVolumeChange);
    }
    m_volumeTool->show();
    // Centres the pop-up over the button with its bottom edge on the button's top, leaving no gap
    // for the mouse to cross. For a 20 wide button at (500, 300) and a 32 by 100 pop-up: centre
    // 510, so it moves to (494, 200).
    const QPoint buttonTopLeft = m_muteButton->mapToGlobal(QPoint(0, 0));
    const int centre = buttonTopLeft.x() + m_muteButton->width() / 2;
    m_volumeTool->move(centre - m_volumeTool->width() / 2, buttonTopLeft.y() - m_volumeTool->height());
    if (m_mediaPlayer) {
        int volume = 100;
        if (!m_mediaPlayer->getPlayoutVolume(volume))
            volume = 100;
        m_volumeTool->setVolume(volume);
    }
}

// Closing deletes the pop-up only later, so the pointer is cleared now; the next show then creates
// a new one and doesn't revive one about to vanish.
void CAudioPlayerWidget::closeAudioVolumeTool()
{
    if (m_volumeTool) {
        m_volumeTool->close();
        m_volumeTool = nullptr;
    }
}

void CAudioPlayerWidget::sendCloseYqlMediaToJs(const QString& mediaId)
{
    playerpage::sendCloseYqlMediaToJs(mediaId);
}

// A QWidget subclass doesn't draw its style sheet background by itself, so it is painted here.
void CAudioPlayerWidget::paintEvent(QPaintEvent* event)
{
    playercontrols::paintStyledBackground(this);
    QWidget::paintEvent(event);
}

// The mask is in widget coordinates and must be rebuilt for each size. Its radius of 4 matches the
// style sheet's border-radius; a different value would cut into the corners or leave them square.
void CAudioPlayerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 4, 4);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}
