/*
 * Drives a QtAV player from a widget: play() stores the URL, hands it over with the current Config
 * settings, and the player's signals come back as play states, position, duration and the widget's
 * own signals. Construction only queues initPlayer(); until that has run there is no player, and
 * play() leaves its URL for processPendingActions(). Changes of frame rate and buffer size in
 * Config reach the player while it exists.
 */
#include "AvPlayer.h"

#include "AVPlayer.h"
#include "AvPlayerConfig.h"
#include "CYqYavCore.h"
#include "VideoRenderer.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* boolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

AvPlayer::AvPlayer(QWidget* parent, int mode)
    : QWidget(parent)
    , mMode(mode)
{
    // Connected before setupUi() queues initPlayer(), whose last act is to emit ready().
    connect(this, &AvPlayer::ready, this, &AvPlayer::processPendingActions);
    setupUi();
}

void AvPlayer::setupUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    setWindowFlags(Qt::FramelessWindowHint);
    mRendererLayout = new QVBoxLayout;
    outer->addLayout(mRendererLayout);
    // The zero timer fires from the event loop, after the constructor, so the owner can connect
    // signals and call play() first. With `this` as context nothing runs if the widget is gone by
    // then.
    QTimer::singleShot(0, this, &AvPlayer::initPlayer);
}

void AvPlayer::initPlayer()
{
    mpPlayer = new QtAV::AVPlayer(this);
    qInfo() << this << "new" << mpPlayer;
    mReady = true;
    // Only mode 0 gets a renderer here.
    if (mMode == 0) {
        QtAV::VideoRenderer* renderer = QtAV::VideoRenderer::create(QtAV::VideoRendererId_Widget);
        if (!renderer || !renderer->isAvailable() || !renderer->widget())
            QMessageBox::critical(nullptr, QStringLiteral("QtAV"),
                                  tr("Video renderer is ") + tr("not availabe on your platform!"), QMessageBox::Ok);
        setRenderer(renderer);
    }
    Config* config = &Config::instance();
    connect(config, SIGNAL(forceFrameRateChanged()), this, SLOT(setFrameRate()));
    connect(config, SIGNAL(bufferValueChanged()), this, SLOT(onBufferValueChanged()));
    connect(mpPlayer, SIGNAL(seekFinished(qint64)), this, SLOT(onSeekFinished(qint64)));
    connect(mpPlayer, SIGNAL(mediaStatusChanged(QtAV::MediaStatus)), this, SLOT(onMediaStatusChanged()));
    connect(mpPlayer, SIGNAL(error(QtAV::AVError)), this, SLOT(handleError(QtAV::AVError)));
    connect(mpPlayer, SIGNAL(started()), this, SLOT(onStartPlay()));
    connect(mpPlayer, SIGNAL(stopped()), this, SLOT(onStopPlay()));
    connect(mpPlayer, SIGNAL(positionChanged(qint64)), this, SLOT(onPositionChange(qint64)));

    connect(mpPlayer, &QtAV::AVPlayer::renderer_show_first_image, this, &AvPlayer::sigAvPlayerShowFirstFrame);
    // A duration of 0 or less is ignored and the last known one stays; seekValue() uses it as its
    // upper limit.
    connect(mpPlayer, &QtAV::AVPlayer::durationChanged, this, [this](qint64 d) {
        qInfo() << mpPlayer << "triggered durationChanged(" << d << "ms)";
        if (d > 0)
            mDuration = int(d);
    });
    // onStartPlay() was connected to started() earlier and so runs first: mFile is up to date when
    // sigAvPlayerStarted goes out.
    connect(mpPlayer, &QtAV::AVPlayer::started, this, [this] {
        mPlayState = 2;
        emit sigAvPlayerStarted();
    });
    // Direct, so the state has changed before the player's emit returns, whichever thread it comes
    // from. sigAvPlayerStopEnterUnload is then emitted in that thread as well.
    connect(
        mpPlayer, &QtAV::AVPlayer::stopped, this,
        [this] {
            mPlayState = 3;
            emit sigAvPlayerStopEnterUnload();
        },
        Qt::DirectConnection);
    connect(
        mpPlayer, &QtAV::AVPlayer::stopFinished, this,
        [this] {
            mPlayState = 4;
            emit sigAvPlayerStopExitUnload();
        },
        Qt::DirectConnection);
    // Last, so that a waiting play finds the renderer set and the player's signals connected.
    emit ready();
}

// mReady is set by now, so play() goes through to the player instead of marking the URL as waiting
// again.
void AvPlayer::processPendingActions()
{
    if (!mPlayPending)
        return;
    mPlayPending = false;
    play(mFile);
}

// A null renderer or one without a widget is refused, and the current one stays in use.
bool AvPlayer::setRenderer(QtAV::VideoRenderer* renderer)
{
    if (!renderer)
        return false;
    if (!renderer->widget()) {
        QMessageBox::warning(nullptr, QStringLiteral("QtAV"), tr("Can not use this renderer"), QMessageBox::Ok);
        return false;
    }
    renderer->widget()->setAttribute(Qt::WA_MouseTracking);
    // The player is given the new renderer before the old one's widget is closed and deleted
    // below.
    mpPlayer->setRenderer(renderer);
    if (mpRenderer && mpRenderer->widget()) {
        QWidget* old = mpRenderer->widget();
        mRendererLayout->removeWidget(old);
        // Read before close(), since close() itself disposes of a widget with this attribute;
        // other widgets are deleted here.
        const bool deletesItself = old->testAttribute(Qt::WA_DeleteOnClose);
        old->close();
        if (!deletesItself)
            delete old;
    }
    mpRenderer = renderer;
    mRendererLayout->addWidget(renderer->widget());
    const QtAV::VideoRendererId id = renderer->id();
    // The three OpenGL renderers are made to use their preferred pixel format; of the others only
    // XV is.
    if (id == QtAV::VideoRendererId_GLWidget || id == QtAV::VideoRendererId_GLWidget2
        || id == QtAV::VideoRendererId_OpenGLWidget)
        renderer->forcePreferredPixelFormat(true);
    else
        renderer->forcePreferredPixelFormat(id == QtAV::VideoRendererId_XV);
    return true;
}

// An empty name changes nothing. Before the player exists the name is only kept, and a later call
// replaces it.
void AvPlayer::play(const QString& name)
{
    qDebug() << "into AvPlayer::play, fileName:" << name << ",isReady:" << boolText(mReady) << ",isPlaying"
             << boolText(isPlaying());
    if (name.isEmpty()) {
        qInfo() << this << "does NOT support playing with null url!";
        return;
    }
    mFile = name;
    if (!mReady) {
        mPlayPending = true;
        return;
    }
    mPlayState = 1;
    // The former play is stopped first, then the settings are read afresh from Config, so a change
    // there counts from the next play on.
    mpPlayer->stop();
    const Config& config = Config::instance();
    mpPlayer->setFrameRate(config.forceFrameRate());
    mpPlayer->setInterruptOnTimeout(config.abortOnTimeout());
    // Config holds seconds and the player takes milliseconds: 30.0 becomes 30000.
    mpPlayer->setInterruptTimeout(qint64(config.timeout() * 1000.0));
    mpPlayer->setBufferMode(QtAV::BufferPackets);
    mpPlayer->setBufferValue(config.bufferValue());
    mpPlayer->setRepeat(0);
    if (config.avformatOptionsEnabled())
        mpPlayer->setOptionsForFormat(config.avformatOptions());
    qDebug() << config.avformatOptions();
    mpPlayer->play(name);
    // Forgets the last seek, so the first seek in this file is not measured against one in the
    // file before.
    mLastSeekValue = 0;
}

bool AvPlayer::isPlaying() const
{
    return mpPlayer && mpPlayer->isPlaying();
}

void AvPlayer::stopUnload()
{
    if (mpPlayer)
        mpPlayer->stop();
}

// Plays the stored file again unless it is playing. Unlike play(), a call made before the player
// exists is dropped and not kept for later.
void AvPlayer::OnPlay()
{
    if (!mpPlayer)
        return;
    qDebug() << "into AvPlayer::OnPlay, and isPlaying:" << boolText(mpPlayer->isPlaying());
    if (mpPlayer->isPlaying() || mFile.isEmpty())
        return;
    play(mFile);
    mpPlayer->startNotifyTimer();
}

void AvPlayer::OnTimerRefresh()
{
    if (mpPlayer)
        mpPlayer->startNotifyTimer();
}

// Takes milliseconds above 0 and up to the duration; while no duration is known, each seek is
// refused.
void AvPlayer::seekValue(qint64 mtime)
{
    if (mtime <= 0 || mtime > mDuration) {
        qDebug() << "into AvPlayer::seekValue,mtime:" << mtime << ", duration:" << mDuration.load();
        return;
    }
    const qint64 last = mLastSeekValue;
    const qint64 window = qint64(CYqYavCore::instance()->appConfig.serverAppConfig.seekTimeMac) * 1000;
    // Skips short forward steps. With seekTimeMac 5 and a last seek at 10000, targets 10001 to
    // 15000 are ignored, while 15001 or a step back to 9000 is carried out.
    if (last > 0 && last < mtime && mtime - last <= window) {
        qDebug() << "into AvPlayer::seekValue,last seek is inner 5sec and ignore, mtime:" << mtime
                 << ", position:" << mPosition.load() << ",mLastSeekValue:" << last;
        return;
    }
    if (!mpPlayer)
        return;
    qInfo() << "into AvPlayer::seekValue, mtime:" << mtime << ",mFile:" << mFile;
    mpPlayer->setSeekType(QtAV::KeyFrameSeek);
    mpPlayer->seek(mtime);
    // Stored only for a seek that was issued, so ignored small steps add up until one leaves the
    // window.
    mLastSeekValue = int(mtime);
}

void AvPlayer::setMute(bool value)
{
    if (mpPlayer && mpPlayer->audio())
        mpPlayer->audio()->setMute(value);
}

void AvPlayer::onStartPlay()
{
    if (mMode == 0 && mpRenderer)
        mpRenderer->setRegionOfInterest(QRectF());
    // Takes over the name the player reports, which OnPlay() will use to play again.
    mFile = mpPlayer->file();
}

// Loads the settings for the next play. The decoder priority is handed over only here; play() sets
// the frame rate and format options itself.
void AvPlayer::onStopPlay()
{
    qInfo("AvPlayer(%p)::onStopPlay calling mpPlayer(%p)->setPriority", static_cast<void*>(this),
          static_cast<void*>(mpPlayer));
    const Config& config = Config::instance();
    mpPlayer->setPriority(idsFromNames(config.decoderPriorityNames()));
    qInfo("AvPlayer(%p)::onStopPlay mpPlayer(%p) repeat: %d/%d", static_cast<void*>(this),
          static_cast<void*>(mpPlayer), mpPlayer->currentRepeat(), mpPlayer->repeat());
    mpPlayer->setFrameRate(config.forceFrameRate());
    if (config.avformatOptionsEnabled())
        mpPlayer->setOptionsForFormat(config.avformatOptions());
}

void AvPlayer::onSeekFinished(qint64 pos)
{
    qDebug("seek finished at %lld/%lld", static_cast<long long>(pos), static_cast<long long>(mpPlayer->position()));
    // A key frame seek may land beside the requested time, so in mode 0 the window of seekValue()
    // starts from the real position.
    if (mMode == 0)
        mLastSeekValue = int(mpPlayer->position());
}

void AvPlayer::onPositionChange(qint64 pos)
{
    mPosition = pos;
}

// Works only as a slot, because it finds the player through sender(). A status without a case is
// logged with an empty text.
void AvPlayer::onMediaStatusChanged()
{
    auto* player = qobject_cast<QtAV::AVPlayer*>(sender());
    if (!player) {
        qWarning() << "invalid sender() " << sender();
        return;
    }
    const int status = player->mediaStatus();
    qInfo() << this << "player->mediaStatus" << status;
    QString text;
    switch (status) {
    case QtAV::NoMedia: text = tr("No media"); break;
    case QtAV::LoadingMedia: text = tr("Loading..."); break;
    case QtAV::LoadedMedia: text = tr("Loaded"); break;
    case QtAV::StalledMedia: text = tr("Stalled"); break;
    case QtAV::BufferingMedia: text = tr("Buffering..."); break;
    case QtAV::BufferedMedia: text = tr("Buffered"); break;
    case QtAV::EndOfMedia: text = tr("End"); break;
    case QtAV::InvalidMedia: text = tr("Invalid meida"); break;
    default: break;
    }
    qInfo() << this << "status changed" << text << ",mFile:" << mFile;
    // A stall is the one status that is also reported as a tracking event.
    if (status == QtAV::StalledMedia)
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("player_qtav_stalled"), QStringLiteral("0090"));
}

void AvPlayer::handleError(const QtAV::AVError& e)
{
    qCritical() << mpPlayer << "error -- " << e.string();
    emit sigAvPlayerError(e.string());
}

void AvPlayer::setFrameRate()
{
    if (mpPlayer)
        mpPlayer->setFrameRate(Config::instance().forceFrameRate());
}

void AvPlayer::onBufferValueChanged()
{
    if (mpPlayer)
        mpPlayer->setBufferValue(Config::instance().bufferValue());
}

// Accepting the event keeps it from being passed on to the parent widget; the other mouse and key
// handlers do the same.
void AvPlayer::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void AvPlayer::mouseMoveEvent(QMouseEvent* event)
{
    // Drops a cursor set on this widget, so the parent's cursor shows again.
    unsetCursor();
    event->accept();
}

void AvPlayer::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

void AvPlayer::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

void AvPlayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}
