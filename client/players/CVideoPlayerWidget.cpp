/*
 * Builds the player window and translates between three parties: the user's clicks and drags, the
 * back end that plays, and the optional sync control that informs the room. Commands leave as
 * signals, so a player has to be attached before a file is opened; the answers come back to the
 * on... slots, which move the slider, time label and glyphs. Slider values are positions
 * multiplied by the slider's expansion factor, and m_sliderValue holds the last one for seeks and
 * room messages. Geometry is remembered as a global normal position and size, and travels to and
 * from the room as percentages of m_maxRect.
 */
#include "CVideoPlayerWidget.h"

#include "CBaseMediaPlayer.h"
#include "CElidedLabel.h"
#include "CLimitDClickPushButton.h"
#include "CMediaPlayerSdk.h"
#include "CMediaSlider.h"
#include "CMediaThread.h"
#include "CRequestGuard.h"
#include "CSyncVideoPlayerControl.h"
#include "CVideoPlayerView.h"
#include "CVideoPlayerViewGL.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "MediaPlayerTime.h"
#include "PlayerBackendWiring.h"
#include "PlayerControls.h"
#include "PlayerPageMessages.h"
#include "PlayerResources.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QBoxLayout>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QStackedWidget>
#include <QStyleOption>

#include <cmath>

namespace {

// Code points in Unicode's private use area: they show as symbols only in the icon font, so a
// widget that displays one needs that font applied.
const QChar kGlyphClose(0xE673);
const QChar kGlyphMaximise(0xE720);
const QChar kGlyphRestore(0xE71F);
const QChar kGlyphPlay(0xE71C);
const QChar kGlyphPause(0xE71E);
const QChar kGlyphVolume(0xE71D);
const QChar kGlyphMuted(0xE721);
const QChar kGlyphReplay(0xE6A7);

// Most selectors go by object name, so these names must match the setObjectName calls in buildUi;
// a renamed widget silently loses its look. The raw string is interrupted once so that the font
// macro joins in by literal concatenation.
const char* const kStyle = R"(
CVideoPlayerWidget { background-color: rgba(30, 30, 30, 1); border: none; }
CVideoPlayerWidget QLabel { )" YQ_UI_FONT_CSS R"( }
QStackedWidget, QWidget#play_widget, QWidget#replay_widget { background: transparent; }
QLabel#video_name_label { font-size: 14px; color: white; }
QLabel#time_label { font-size: 12px; color: white; }
QLabel#video_error_label { font-size: 14px; color: rgba(153, 153, 153, 1); }
QWidget#open_loading_widget { background-color: black; }
QLabel#loading_text_label { font-size: 16px; color: rgba(255, 255, 255, 0.5); }
QPushButton#max_restore_button, QPushButton#close_button, QPushButton#play_button, QPushButton#mute_button {
    min-width: 20px; max-width: 20px; min-height: 20px; max-height: 20px;
    color: white; border: none; background: transparent; }
QPushButton#max_restore_button:hover, QPushButton#close_button:hover, QPushButton#play_button:hover,
QPushButton#mute_button:hover, QPushButton#max_restore_button:pressed, QPushButton#close_button:pressed,
QPushButton#play_button:pressed, QPushButton#mute_button:pressed { color: rgba(239, 76, 79, 1); }
QPushButton#replay_video_button { min-width: 60px; max-width: 60px; min-height: 20px; max-height: 20px;
    padding-left: 31px; font-size: 12px; color: rgba(239, 76, 79, 1); border: none; background: transparent; text-align: left; }
QLabel#replay_video_label { color: rgba(239, 76, 79, 1); background: transparent; }
QSlider#video_slider::groove:horizontal, QSlider#volume_slider::groove:horizontal {
    height: 4px; border-radius: 2px; background: rgba(80, 80, 80, 1); }
QSlider#video_slider::sub-page:horizontal, QSlider#volume_slider::sub-page:horizontal {
    height: 4px; border-radius: 2px; background: rgba(239, 76, 79, 1); }
QSlider#video_slider::add-page:horizontal, QSlider#volume_slider::add-page:horizontal {
    height: 4px; border-radius: 2px; background: rgba(80, 80, 80, 1); }
QSlider#video_slider::handle:horizontal { width: 16px; height: 16px; margin: -6px 0; border-radius: 8px; background: white; }
QSlider#volume_slider { min-width: 82px; max-width: 82px; }
QSlider#volume_slider::handle:horizontal { width: 10px; height: 10px; margin: -3px 0; border-radius: 5px; background: white; }
)";

QPushButton* glyphButton(const QString& name, QChar glyph, QWidget* parent)
{
    return playercontrols::setUpGlyphButton(new QPushButton(parent), name, glyph);
}

// A percentage from the room as a size or an offset in pixels of `extent`: not-a-number counts
// as 0 and the result stays within what an int holds around the rectangle.
int fromPercent(double percent, int extent)
{
    // Casting a NaN or an out-of-range double to int is undefined behaviour in C++, hence this
    // test and the bound below. Infinity is also turned into 0 here.
    if (!std::isfinite(percent))
        return 0;
    // For example 25 percent of an extent of 1000 gives 250, and -10 percent gives -100, a valid
    // offset to the left of the rectangle.
    const double pixels = percent * extent / 100.0;
    return static_cast<int>(qBound(-1.0e6, pixels, 1.0e6));
}

} // namespace

// The icon font and the player resources are set up before buildUi, which creates glyph buttons
// and loads its loading animation from a resource path.
CVideoPlayerWidget::CVideoPlayerWidget(QWidget* parent)
    : QWidget(parent)
{
    if (CYqYavCore::instance()->isUseCefSelfRendering()) {
        setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    }
    // close() is therefore also the end of the object: Qt schedules its deletion, and the
    // destructor does the remaining teardown. Owners should hold the window through a guarded
    // pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    YavClientGlobal::initIconFont();
    initPlayerResources();
    buildUi();
}

// Runs however the window goes away, so it repeats the observer removal that closeMedia does on
// the normal path.
CVideoPlayerWidget::~CVideoPlayerWidget()
{
    sendCloseYqlMediaToJs(m_mediaId);
    if (m_mediaPlayer) {
        // The view is a child widget and dies in the QWidget destructor right after this body,
        // while deleteLater lets the player live a little longer. Left registered, the player
        // could hand a frame to a destroyed view.
        if (agora::media::base::IVideoFrameObserver* observer = viewObserver())
            m_mediaPlayer->unregisterVideoFrameObserver(observer);
        // The player lives on the media thread, so its deletion is left to that thread's event
        // loop instead of being done directly from the GUI thread.
        m_mediaPlayer->deleteLater();
        m_mediaPlayer = nullptr;
    }
    m_mediaThread = nullptr;
    // The sync control belongs to this window since setSyncVideoPlayerControl; deleting null is
    // harmless when none was set.
    delete m_syncControl;
    m_syncControl = nullptr;
}

// Creates the title bar, a stack with the player at index 0 and the error page at index 1, and the
// loading cover. The cover is in no layout: openVideoFileNoSync and eventFilter place it over the
// picture.
void CVideoPlayerWidget::buildUi()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    m_titleLayout = new QHBoxLayout;
    m_titleLayout->setContentsMargins(81, 10, 21, 10);
    m_titleLayout->setSpacing(10);
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("video_name_label"));
    // Names come from the room and the pages: never markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setText(tr("this is video name"));
    m_maxButton = glyphButton(QStringLiteral("max_restore_button"), kGlyphMaximise, this);
    m_closeButton = glyphButton(QStringLiteral("close_button"), kGlyphClose, this);
    m_titleLayout->addWidget(m_nameLabel, 1);
    m_titleLayout->addWidget(m_maxButton);
    m_titleLayout->addWidget(m_closeButton);
    main->addLayout(m_titleLayout);

    m_pages = new QStackedWidget(this);
    main->addWidget(m_pages, 1);

    auto* playPage = new QWidget(m_pages);
    playPage->setObjectName(QStringLiteral("play_widget"));
    auto* playLayout = new QVBoxLayout(playPage);
    playLayout->setContentsMargins(0, 0, 0, 0);
    playLayout->setSpacing(0);
    // The setting is read once per window, so a change affects only windows created later. Both
    // views offer the same signal and observer interface, and m_view keeps just the QWidget part;
    // viewObserver and setViewLoading recover the concrete type.
    const bool gl = CYqYavCore::instance()->appConfig.serverAppConfig.videoPlayerModeGL;
    qInfo().noquote() << "CVideoPlayerWidget::videoPlayerModeGL:" << (gl ? "true" : "false");
    if (gl) {
        auto* view = new CVideoPlayerViewGL(playPage);
        // The OpenGL view emits this on the kit's thread. The default connection type sees that
        // the receiver lives on the GUI thread and queues the call, so the slot may touch widgets.
        connect(view, &CVideoPlayerViewGL::sigHasUpdateFrameImage, this, &CVideoPlayerWidget::onHasUpdateFrameImage);
        m_view = view;
    } else {
        auto* view = new CVideoPlayerView(playPage);
        connect(view, &CVideoPlayerView::sigHasUpdateFrameImage, this, &CVideoPlayerWidget::onHasUpdateFrameImage);
        m_view = view;
    }
    // Lets eventFilter keep the loading cover aligned when the layout moves or resizes the
    // picture.
    m_view->installEventFilter(this);
    playLayout->addWidget(m_view, 1);

    m_controlLayout = new QHBoxLayout;
    m_controlLayout->setContentsMargins(0, 10, 0, 10);
    m_controlLayout->setSpacing(0);
    m_playButton = glyphButton(QStringLiteral("play_button"), kGlyphPlay, playPage);
    // From a press to the room's answer to its pause or resume; the press turns play into pause,
    // so its double click's second press is taken whatever it sends.
    m_playGuard = new CRequestGuard({m_playButton}, this);
    new CLimitDClickPushButton(m_playButton, 300);
    m_slider = playercontrols::progressSlider(QStringLiteral("video_slider"), playPage);
    m_timeLabel = playercontrols::timeLabel(tr("00:00/05:00"), playPage);
    m_muteButton = glyphButton(QStringLiteral("mute_button"), kGlyphVolume, playPage);
    m_volumeSlider = new CVolumeSlider(playPage);
    m_volumeSlider->setObjectName(QStringLiteral("volume_slider"));
    m_volumeSlider->setOrientation(Qt::Horizontal);
    m_volumeSlider->setRange(0, 100);
    // Set before the connections at the end of this method, so the initial value does not run
    // onChangeVolume.
    m_volumeSlider->setValue(100);
    m_volumeSlider->setCursor(Qt::PointingHandCursor);
    m_controlLayout->addSpacing(21);
    m_controlLayout->addWidget(m_playButton);
    m_controlLayout->addSpacing(14);
    m_controlLayout->addWidget(m_slider, 1);
    m_controlLayout->addSpacing(14);
    m_controlLayout->addWidget(m_timeLabel);
    m_controlLayout->addSpacing(20);
    m_controlLayout->addWidget(m_muteButton);
    m_controlLayout->addSpacing(14);
    m_controlLayout->addWidget(m_volumeSlider);
    m_controlLayout->addSpacing(15);
    playLayout->addLayout(m_controlLayout);
    m_pages->addWidget(playPage);

    auto* replayPage = new QWidget(m_pages);
    replayPage->setObjectName(QStringLiteral("replay_widget"));
    auto* replayLayout = new QVBoxLayout(replayPage);
    replayLayout->setContentsMargins(0, 0, 0, 0);
    replayLayout->setSpacing(0);
    replayLayout->addStretch();
    auto* errorLabel = new QLabel(tr("video error message"), replayPage);
    errorLabel->setObjectName(QStringLiteral("video_error_label"));
    errorLabel->setAlignment(Qt::AlignCenter);
    replayLayout->addWidget(errorLabel);
    replayLayout->addSpacing(4);
    auto* replayRow = new QHBoxLayout;
    replayRow->setContentsMargins(0, 0, 0, 0);
    m_replayButton = new QPushButton(tr("replay"), replayPage);
    m_replayButton->setObjectName(QStringLiteral("replay_video_button"));
    m_replayButton->setFlat(true);
    m_replayButton->setFocusPolicy(Qt::NoFocus);
    m_replayButton->setCursor(Qt::PointingHandCursor);
    // The glyph is a label laid over the button, because it needs a different font from the text.
    // It covers x 7 to 27, and the style's left padding of 31 pixels keeps the text clear of it.
    auto* replayGlyph = new QLabel(QString(kGlyphReplay), m_replayButton);
    replayGlyph->setObjectName(QStringLiteral("replay_video_label"));
    replayGlyph->setGeometry(7, 0, 20, 20);
    replayGlyph->setAlignment(Qt::AlignCenter);
    IconGlyph::apply(replayGlyph, 14);
    replayRow->addStretch();
    replayRow->addWidget(m_replayButton);
    replayRow->addStretch();
    replayLayout->addLayout(replayRow);
    replayLayout->addStretch();
    m_pages->addWidget(replayPage);
    m_pages->setCurrentIndex(0);

    m_loadingPage = new QWidget(this);
    m_loadingPage->setObjectName(QStringLiteral("open_loading_widget"));
    m_loadingPage->setAttribute(Qt::WA_StyledBackground);
    auto* loadingLayout = new QVBoxLayout(m_loadingPage);
    loadingLayout->addStretch();
    auto* loadingIcon = new QLabel(m_loadingPage);
    loadingIcon->setObjectName(QStringLiteral("loading_icon_label"));
    loadingIcon->setFixedSize(25, 25);
    loadingIcon->setScaledContents(true);
    auto* movie = new QMovie(QStringLiteral(":/res/gif/wait2.gif"), QByteArray(), loadingIcon);
    movie->setScaledSize(QSize(25, 25));
    loadingIcon->setMovie(movie);
    loadingLayout->addWidget(loadingIcon, 0, Qt::AlignHCenter);
    loadingLayout->addSpacing(14);
    auto* loadingText = new QLabel(tr("loading..."), m_loadingPage);
    loadingText->setObjectName(QStringLiteral("loading_text_label"));
    loadingText->setAlignment(Qt::AlignCenter);
    loadingLayout->addWidget(loadingText);
    loadingLayout->addStretch();
    m_loadingPage->hide();

    setStyleSheet(QString::fromLatin1(kStyle));

    connect(m_maxButton, &QPushButton::clicked, this, [this](bool) { onBtMaxClicked(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this](bool) { onBtCloseClicked(); });
    connect(m_playButton, &QPushButton::clicked, this, [this](bool) { onBtPlayClicked(); });
    connect(m_muteButton, &QPushButton::clicked, this, [this](bool) { onBtMuteClicked(); });
    connect(m_replayButton, &QPushButton::clicked, this, [this](bool) { onBtReplayVideo(); });
    // valueChanged only records the value and refreshes the time; seeking hangs on the press and
    // release signals, so a drag does not send a seek for each pixel.
    connect(m_slider, &QSlider::valueChanged, this, &CVideoPlayerWidget::onChangeVideoProgess);
    connect(m_slider, &CMediaSlider::sigMousePressed, this, &CVideoPlayerWidget::onUpdateAudioProgessPress);
    connect(m_slider, &CMediaSlider::sigMouseReleased, this, &CVideoPlayerWidget::onUpdateAudioProgessRelease);
    connect(m_volumeSlider, &QSlider::valueChanged, this, &CVideoPlayerWidget::onChangeVolume);
}

// The observer is a second base class of the view, so its address can differ from the QWidget
// pointer. Casting to the concrete class first lets the compiler adjust it; a reinterpret_cast
// from m_view would give a wrong pointer.
agora::media::base::IVideoFrameObserver* CVideoPlayerWidget::viewObserver() const
{
    if (auto* view = qobject_cast<CVideoPlayerView*>(m_view))
        return view;
    if (auto* view = qobject_cast<CVideoPlayerViewGL*>(m_view))
        return view;
    return nullptr;
}

void CVideoPlayerWidget::setViewLoading(bool loading)
{
    if (auto* view = qobject_cast<CVideoPlayerView*>(m_view))
        view->setLoadingState(loading);
    else if (auto* view = qobject_cast<CVideoPlayerViewGL*>(m_view))
        view->setLoadingState(loading);
}

// Tests for an existing player before allocating, since attachMediaPlayer would ignore a second
// one.
void CVideoPlayerWidget::createMediaPlayerSdk()
{
    if (!m_mediaPlayer)
        attachMediaPlayer(new CMediaPlayerSdk);
}

// Takes effect once: a null player, or any player after the first, is ignored, so the wiring and
// the observer registration are never doubled.
void CVideoPlayerWidget::attachMediaPlayer(CBaseMediaPlayer* player)
{
    if (!player || m_mediaPlayer)
        return;
    m_mediaPlayer = player;
    playerwiring::placeOnMediaThread(this, m_mediaPlayer, m_mediaThread);
    if (agora::media::base::IVideoFrameObserver* observer = viewObserver())
        m_mediaPlayer->registerVideoFrameObserver(observer);
    // Queued, so the slot runs on the GUI thread although the player lives on another. The SIGNAL
    // and SLOT strings are matched at run time: renaming either side still compiles, but the
    // connection then fails with just a warning.
    connect(m_mediaPlayer, SIGNAL(sigPlayCompleted()), this, SLOT(onPlayCompleted()), Qt::QueuedConnection);
}

void CVideoPlayerWidget::openVideoFile(const QString& path, qint64 startPos, bool pause)
{
    openVideoFileNoSync(path, startPos, pause);
}

// Shows the cover, then sends stop, open and finally pause or play, in that order, so the old file
// ends before the new one starts. The room is not told; callers that need it do so themselves. The
// path is kept for replay and for restarting after completion.
void CVideoPlayerWidget::openVideoFileNoSync(const QString& path, qint64 startPos, bool pause)
{
    // The view's geometry is relative to the player page, while the cover is a child of the
    // window. Adding the page's origin converts it: a view at (0, 0) in a page at (0, 40) puts the
    // cover at (0, 40).
    m_loadingPage->setGeometry(m_view->geometry().translated(m_view->parentWidget()->mapTo(this, QPoint(0, 0))));
    m_loadingPage->show();
    m_loadingPage->raise();
    if (auto* movie = m_loadingPage->findChild<QLabel*>(QStringLiteral("loading_icon_label"))->movie())
        movie->start();
    setViewLoading(true);
    m_filePath = path;
    emit sigStopMediaPlayer();
    emit sigOpenMediaPlayer(path, startPos);
    if (pause)
        emit sigPauseMediaPlayer();
    else
        emit sigPlayMediaPlayer();
}

// Stops frame delivery first, then releases the back end, then closes, which leads to the window's
// deletion. It sends nothing to the room, so it also suits a close that the room itself asked for.
void CVideoPlayerWidget::closeMedia()
{
    if (m_mediaPlayer) {
        if (agora::media::base::IVideoFrameObserver* observer = viewObserver())
            m_mediaPlayer->unregisterVideoFrameObserver(observer);
    }
    emit sigReleaseMediaPlayer();
    close();
}

void CVideoPlayerWidget::onBtCloseClicked()
{
    // The room is told first, while the window and its sync control are certainly alive.
    syncCloseMedia();
    closeMedia();
}

void CVideoPlayerWidget::setVideoName(const QString& name)
{
    const QSignalBlocker blocker(m_nameLabel);
    m_nameLabel->setText(name);
}

// A changed position also sets m_moved, so the next mouse release reports the geometry to the
// room. The window itself does not move here.
void CVideoPlayerWidget::updateNormalPos(const QPoint& pos)
{
    if (pos != m_normalPos)
        m_moved = true;
    m_normalPos = pos;
}

void CVideoPlayerWidget::updateNormalSize(const QSize& size)
{
    m_normalSize = size;
}

// Takes a global position and applies either the maximise rectangle or the normal size. The normal
// position is not overwritten when maximising, which is what lets onBtMaxClicked restore it later.
void CVideoPlayerWidget::moveAdjustMediaPosition(const QPoint& pos, bool max)
{
    // Set before setGeometry, because moveEvent reads it: with the old value, maximising would
    // record the rectangle's corner as the normal position.
    m_isMax = max;
    updateMaxRestoreStatus();
    QRect geometry;
    if (max) {
        geometry = m_maxRect;
    } else {
        QPoint topLeft = pos;
        // Without a maximise rectangle there is nothing to limit against, and the position is used
        // as given.
        if (!m_maxRect.isNull())
            topLeft = YavClientGlobal::getLimitMovePos(QRect(pos, m_normalSize), m_maxRect);
        geometry = QRect(topLeft, m_normalSize);
    }
    // Positions are kept in global coordinates, but setGeometry on an embedded widget expects the
    // parent's; moveEvent does the reverse conversion.
    if (!isWindow() && parentWidget())
        geometry.moveTopLeft(parentWidget()->mapFromGlobal(geometry.topLeft()));
    setGeometry(geometry);
    updateMask();
}

// The inverse of geometryPercent. With a rectangle at (100, 50) of 1000 x 800, left 25 and top 10
// give (350, 130), and 50 by 50 percent gives 500 x 400.
void CVideoPlayerWidget::adjustMediaPosition(double left, double top, double width, double height, bool fullScreen)
{
    const QRect& r = m_maxRect;
    const QPoint pos(fromPercent(left, r.width()) + r.left(), fromPercent(top, r.height()) + r.top());
    // moveEvent ignores moves while maximised, so in full screen the normal position has to be
    // stored here, or a later restore would use the old one.
    if (fullScreen && pos != m_normalPos) {
        m_normalPos = pos;
        m_moved = true;
    }
    // An absurd size from the room: no larger than the rectangle; none at all keeps the old one.
    QSize size(fromPercent(width, r.width()), fromPercent(height, r.height()));
    // With the 1000 x 800 rectangle above, a width of 150 percent is cut from 1500 to 1000 pixels.
    if (!r.isEmpty())
        size = size.boundedTo(r.size());
    if (size.width() > 0 && size.height() > 0)
        m_normalSize = size;
    moveAdjustMediaPosition(pos, fullScreen);
}

// Hides both bars' widgets and removes the margins, so that the bars collapse and the picture gets
// their height.
void CVideoPlayerWidget::hideAllControl()
{
    m_titleLayout->setContentsMargins(0, 0, 0, 0);
    m_controlLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_nameLabel, m_maxButton, m_closeButton, m_playButton,
                                                           m_slider, m_timeLabel, m_muteButton, m_volumeSlider})
        widget->hide();
}

void CVideoPlayerWidget::enableRoundRect(bool enable)
{
    m_roundRect = enable;
    updateMask();
}

// Clips the window to corners of radius 4, or to its plain rectangle when maximised or when
// rounding is off. The mask has a fixed size, so it must be rebuilt after each resize; otherwise a
// grown window would stay cut to its former area.
void CVideoPlayerWidget::updateMask()
{
    const int radius = (m_isMax || !m_roundRect) ? 0 : 4;
    if (radius == 0) {
        setMask(QRegion(rect()));
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// Takes ownership and deletes the previous control; null detaches it. The equality test matters,
// since passing the current control again would otherwise delete it and keep a dangling pointer.
void CVideoPlayerWidget::setSyncVideoPlayerControl(CSyncVideoPlayerControl* control)
{
    if (control == m_syncControl)
        return;
    delete m_syncControl;
    m_syncControl = control;
}

// The volume controls are refreshed only if the back end accepted the change, so they keep showing
// its real state.
void CVideoPlayerWidget::setMute(bool muted)
{
    if (m_mediaPlayer && m_mediaPlayer->mute(muted))
        updateVolumeTool();
}

bool CVideoPlayerWidget::getPlayPosition(qint64& position)
{
    return m_mediaPlayer && m_mediaPlayer->getPlayPosition(position);
}

bool CVideoPlayerWidget::getPlayDuration(qint64& duration)
{
    return m_mediaPlayer && m_mediaPlayer->getDuration(duration);
}

bool CVideoPlayerWidget::isPlay()
{
    return m_mediaPlayer && m_mediaPlayer->isPlay();
}

// Without a player the result is 0, which a caller can't tell apart from a back end state of 0.
int CVideoPlayerWidget::getSdkPlayerState()
{
    return m_mediaPlayer ? m_mediaPlayer->getSdkPlayerState() : 0;
}

// Converts the slider value back to a position by integer division: with a factor of 10, value
// 1234 gives 123. A factor of zero or less gives 0 instead of dividing.
qint64 CVideoPlayerWidget::videoSliderPos() const
{
    const int factor = m_slider->sliderRangExpandValue();
    return factor > 0 ? m_sliderValue / factor : 0;
}

// isVisible is also false while the window itself is hidden, even if the cover was shown.
bool CVideoPlayerWidget::isLoadingShown() const
{
    return m_loadingPage->isVisible();
}

int CVideoPlayerWidget::currentPage() const
{
    return m_pages->currentIndex();
}

// Describes the normal geometry even while maximised; the maximised flag goes to the room
// separately. For a rectangle at (100, 50) of 1000 x 800, a window at (350, 130) yields left 25
// and top 10. A rectangle without width or height returns false and leaves the outputs untouched,
// and callers then send nothing.
bool CVideoPlayerWidget::geometryPercent(double& left, double& top, double& width, double& height) const
{
    const QRect& r = m_maxRect;
    if (r.width() == 0 || r.height() == 0)
        return false;
    left = static_cast<float>((m_normalPos.x() - r.left()) * 100.0f / r.width());
    top = static_cast<float>((m_normalPos.y() - r.top()) * 100.0f / r.height());
    width = static_cast<float>(m_normalSize.width() * 100.0f / r.width());
    height = static_cast<float>(m_normalSize.height() * 100.0f / r.height());
    return true;
}

// Uses the player's current position, which stays 0 if there is no player or the query leaves it
// unset.
void CVideoPlayerWidget::syncOpenMedia(bool pause)
{
    qint64 position = 0;
    if (m_mediaPlayer)
        m_mediaPlayer->getPlayPosition(position);
    syncOpenMedia(position, pause);
}

void CVideoPlayerWidget::syncOpenMedia(qint64 pos, bool pause)
{
    double left = 0, top = 0, width = 0, height = 0;
    if (m_syncControl && geometryPercent(left, top, width, height))
        m_syncControl->syncOpenMedia(static_cast<int>(pos), left, top, width, height, m_isMax, pause);
}

void CVideoPlayerWidget::syncRefreshMediaProgress(int pos, bool broadcast, bool forceExec)
{
    if (m_syncControl)
        m_syncControl->syncVideoProgess(pos, broadcast, forceExec);
}

void CVideoPlayerWidget::syncMoveAdjustMediaPosition()
{
    double left = 0, top = 0, width = 0, height = 0;
    if (m_syncControl && geometryPercent(left, top, width, height))
        m_syncControl->syncMoveAdjustMediaPosition(left, top, width, height, m_isMax);
}

void CVideoPlayerWidget::syncCloseMedia()
{
    if (m_syncControl)
        m_syncControl->syncCloseMedia();
}

// Passing the normal position serves both directions: it is ignored when maximising and is the
// place to return to when restoring.
void CVideoPlayerWidget::onBtMaxClicked()
{
    moveAdjustMediaPosition(m_normalPos, !m_isMax);
    syncMoveAdjustMediaPosition();
}

// Picks one of three actions from the back end's state: restart a completed video from 0, pause a
// playing one, or play a paused one. The local command goes out before the room message. The glyph
// is not changed here but in onUpdatePlayStatus.
void CVideoPlayerWidget::onBtPlayClicked()
{
    if (!m_mediaPlayer)
        return;
    m_playGuard->holdThroughDoubleClick();
    if (m_mediaPlayer->isPlayCompleted()) {
        openVideoFileNoSync(m_filePath, 0, false);
        if (m_syncControl)
            m_syncControl->syncVideoProgess(0, true, true);
        return;
    }
    if (m_mediaPlayer->isPlay()) {
        qInfo() << "CVideoPlayerWidget::onBtPlayClicked  sigPauseMediaPlayer";
        emit sigPauseMediaPlayer();
        if (m_syncControl)
            m_syncControl->syncMediaPlayState(false, static_cast<int>(videoSliderPos()));
        return;
    }
    qInfo() << "CVideoPlayerWidget::onBtPlayClicked  sigPlayMediaPlayer";
    emit sigPlayMediaPlayer();
    if (m_syncControl)
        m_syncControl->syncMediaPlayState(true, static_cast<int>(videoSliderPos()));
}

void CVideoPlayerWidget::onBtMuteClicked()
{
    if (!m_mediaPlayer)
        return;
    bool muted = false;
    // Both calls must succeed: if the current state can't be read, nothing is toggled.
    if (m_mediaPlayer->getMute(muted) && m_mediaPlayer->mute(!muted))
        updateVolumeTool();
}

void CVideoPlayerWidget::onUpdateAudioProgessPress()
{
    onUpdateVideoProgess(true);
}

void CVideoPlayerWidget::onUpdateAudioProgessRelease()
{
    onUpdateVideoProgess(false);
}

// Runs on both press and release of the slider. An unfinished video seeks each time. A completed
// one can't simply seek, so it is reopened at the chosen position, and only on release, or one
// click would open it twice.
void CVideoPlayerWidget::onUpdateVideoProgess(bool isPressed)
{
    if (m_slider && m_slider->sliderRangExpandValue() != 0 && m_mediaPlayer) {
        if (!m_mediaPlayer->isPlayCompleted()) {
            emit sigSeekMediaPlayer(videoSliderPos());
        } else if (!isPressed) {
            emit sigStopMediaPlayer();
            openVideoFileNoSync(m_filePath, videoSliderPos(), false);
            // False selects the pause glyph, as the reopened video is playing.
            onUpdatePlayStatus(false);
            if (m_syncControl)
                m_syncControl->syncMediaPlayState(true, static_cast<int>(videoSliderPos()));
        }
    }
    // Runs in each case, even without a player, so the room gets the position on press and on
    // release.
    if (m_syncControl)
        m_syncControl->syncVideoProgess(static_cast<int>(videoSliderPos()), true, true);
}

void CVideoPlayerWidget::onChangeVideoProgess(int value)
{
    m_sliderValue = value;
    updateTimeLabel(videoSliderPos());
}

// Volume and mute are tied together: dragging to 0 mutes, and any value above 0 lifts the mute,
// even one set with the mute button.
void CVideoPlayerWidget::onChangeVolume(int volume)
{
    if (!m_mediaPlayer)
        return;
    m_mediaPlayer->adjustPlayoutVolume(volume);
    m_mediaPlayer->mute(volume == 0);
    updateVolumeTool();
}

void CVideoPlayerWidget::onBtReplayVideo()
{
    m_pages->setCurrentIndex(0);
    openVideoFileNoSync(m_filePath, 0, false);
}

// Scales the slider to the new duration: 5000 with a factor of 10 gives a maximum of 50000. The
// product is formed in 64 bits and then limited to int, since a long video could overflow the
// slider's range. With no known duration the maximum is 0.
void CVideoPlayerWidget::onOpenCompleted()
{
    qint64 duration = 0;
    if (m_mediaPlayer)
        m_mediaPlayer->getDuration(duration);
    const qint64 maximum = duration * m_slider->sliderRangExpandValue();
    m_slider->setMaximum(static_cast<int>(qBound<qint64>(0, maximum, std::numeric_limits<int>::max())));
    updateTimeLabel(videoSliderPos());
}

// With the error page disabled, the player page stays in front and the loading cover is left as it
// is.
void CVideoPlayerWidget::onPlayFailed()
{
    m_pages->setCurrentIndex(m_replayPageEnabled ? 1 : 0);
    // The error page says what happened; the loading cover no longer applies.
    if (m_replayPageEnabled)
        m_loadingPage->hide();
}

void CVideoPlayerWidget::onPlayCompleted()
{
    if (m_syncControl)
        m_syncControl->syncMediaPauseToServer(static_cast<int>(videoSliderPos()));
}

// The flag names the action the button offers, not the current state: true shows the play glyph,
// for a video that is not playing, and false shows pause.
void CVideoPlayerWidget::onUpdatePlayStatus(bool bPlay)
{
    m_playButton->setText(QString(bPlay ? kGlyphPlay : kGlyphPause));
}

// Follows playback, but leaves the slider alone while the user holds it, or the handle would be
// pulled away from the mouse.
void CVideoPlayerWidget::onUpdatePlayPosition(int64_t position)
{
    const int factor = m_slider ? m_slider->sliderRangExpandValue() : 0;
    if (!m_slider || m_slider->sliderIsPressed() || factor == 0)
        return;
    // Compares in whole positions: with a factor of 10, a slider at 1234 already stands for
    // position 123, so that update is skipped.
    if (position == m_slider->sliderPosition() / factor)
        return;
    {
        // Blocking the signals keeps this programmatic move from looking like a user change.
        // onChangeVideoProgess therefore does not run, and its two jobs, storing m_sliderValue and
        // refreshing the label, are done by hand here.
        const QSignalBlocker blocker(m_slider);
        const int value = static_cast<int>(qBound<qint64>(0, position * factor, std::numeric_limits<int>::max()));
        m_slider->setValue(value);
        m_slider->setSliderPosition(value);
        m_sliderValue = value;
    }
    updateTimeLabel(position);
}

// A new picture has arrived, so the cover that openVideoFileNoSync raised can go. Later frames
// call this too, when hiding has no effect.
void CVideoPlayerWidget::onHasUpdateFrameImage()
{
    m_loadingPage->hide();
}

void CVideoPlayerWidget::updateTimeLabel(qint64 pos)
{
    qint64 duration = 0;
    if (m_mediaPlayer)
        m_mediaPlayer->getDuration(duration);
    playercontrols::showTime(m_timeLabel, pos, duration);
}

// Reads volume and mute back from the player, with 100 and unmuted as the fallback. The slider
// keeps showing the volume while muted; only the glyph changes.
void CVideoPlayerWidget::updateVolumeTool()
{
    int volume = 100;
    bool muted = false;
    if (m_mediaPlayer) {
        m_mediaPlayer->getPlayoutVolume(volume);
        m_mediaPlayer->getMute(muted);
    }
    {
        // Without the blocker, setValue would call onChangeVolume, which would write to the
        // player, change its mute state and come back here.
        const QSignalBlocker blocker(m_volumeSlider);
        m_volumeSlider->setValue(volume);
    }
    m_muteButton->setText(QString(muted || volume == 0 ? kGlyphMuted : kGlyphVolume));
}

void CVideoPlayerWidget::updateMaxRestoreStatus()
{
    m_maxButton->setText(QString(m_isMax ? kGlyphRestore : kGlyphMaximise));
}

void CVideoPlayerWidget::sendCloseYqlMediaToJs(const QString& mediaId)
{
    playerpage::sendCloseYqlMediaToJs(mediaId);
}

// Keeps the cover on the picture as the layout changes. The event is only observed, and the base
// class result lets it continue to the view.
bool CVideoPlayerWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        m_loadingPage->setGeometry(m_view->geometry().translated(m_view->parentWidget()->mapTo(this, QPoint(0, 0))));
    return QWidget::eventFilter(watched, event);
}

// Reports the geometry once, at the end of a drag, instead of on every move event. Clearing
// m_moved keeps a plain click from sending anything.
void CVideoPlayerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (m_moved) {
        syncMoveAdjustMediaPosition();
        m_moved = false;
    }
}

void CVideoPlayerWidget::paintEvent(QPaintEvent* event)
{
    // A QWidget subclass does not draw its style sheet background by itself, so it is painted
    // explicitly.
    playercontrols::paintStyledBackground(this);
    QWidget::paintEvent(event);
}

// Records where the normal window is, in global coordinates whether it is a window or embedded.
// Moves while maximised are ignored, so the place to restore to survives.
void CVideoPlayerWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_isMax)
        return;
    const QPoint global = isWindow() || !parentWidget() ? pos() : parentWidget()->mapToGlobal(pos());
    if (global != m_normalPos) {
        m_normalPos = global;
        m_moved = true;
    }
}

void CVideoPlayerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMask();
}
