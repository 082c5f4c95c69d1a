#include "CMediaPlayerManager.h"

#include "CLimitMovePosWidget.h"
#include "CMaskWidget.h"
#include "CSocketControl.h"
#include "CToolControlWidget.h"
#include "CVideoPlayerWidget.h"
#include "CYqYavCore.h"
#include "LobbyPlayerHooks.h"
#include "YqMediaInput.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace {

const QSize kLobbyVideoSize(742, 500);
const QSize kAudioWindowSize(480, 320);
const QSize kSmallestPlayer(160, 90);

using LobbyVideoPlayer = CToolControlWidget<CLimitMovePosWidget<CVideoPlayerWidget>>;
using MaskedVideoPlayer = CLimitMovePosWidget<CVideoPlayerWidget>;

QPoint insideArea(QRect frame, const QRect& area)
{
    if (!area.isValid())
        return frame.topLeft();
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame.topLeft();
}

qint64 startPosition(const MediaInfo& info)
{
    return info.mediaProgressMillis > 0 ? info.mediaProgressMillis : info.mediaProgress * 1000;
}

// The audio player of the lobby until the audio widget comes: title, picture area, play/pause
// and close on Qt Multimedia.
QWidget* createAudioWindow(const MediaInfo& info, QWidget* parent)
{
    auto* window = new QWidget(parent, Qt::Tool | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("MediaPlayerWindow"));
    window->setStyleSheet(QStringLiteral("QWidget#MediaPlayerWindow{background:rgb(30,30,30);}"
                                         "QLabel{color:white;} QPushButton{color:white;background:rgb(70,70,70);"
                                         "border:0px;padding:4px 12px;}"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(window);
    title->setTextFormat(Qt::PlainText);
    title->setText(info.mediaName);
    title->setObjectName(QStringLiteral("MediaTitle"));
    auto* close = new QPushButton(QStringLiteral("×"), window);
    close->setObjectName(QStringLiteral("MediaClose"));
    top->addWidget(title, 1);
    top->addWidget(close);
    layout->addLayout(top);
    auto* video = new QVideoWidget(window);
    video->setStyleSheet(QStringLiteral("background:black;"));
    layout->addWidget(video, 1);
    auto* play = new QPushButton(info.paused ? QStringLiteral("播放") : QStringLiteral("暂停"), window);
    play->setObjectName(QStringLiteral("MediaPlay"));
    layout->addWidget(play, 0, Qt::AlignLeft);

    auto* player = new QMediaPlayer(window);
    player->setVideoOutput(video);
    const QByteArray url = info.mediaUrl.toUtf8();
    if (YqMediaInput::classify(url.constData()) != YqMediaInput::Source::Refused) {
        player->setMedia(QUrl::fromUserInput(info.mediaUrl));
        if (!info.paused)
            player->play();
    } else {
        qWarning() << "media player: refused address";
    }
    QObject::connect(play, &QPushButton::clicked, window, [player, play] {
        const bool playing = player->state() == QMediaPlayer::PlayingState;
        playing ? player->pause() : player->play();
        play->setText(playing ? QStringLiteral("播放") : QStringLiteral("暂停"));
    });
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
    return window;
}

} // namespace

CMediaPlayerManager* CMediaPlayerManager::instance()
{
    static CMediaPlayerManager manager;
    return &manager;
}

CMediaPlayerManager::CMediaPlayerManager()
    : m_closeTimer(this)
{
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(500);
    connect(&m_closeTimer, &QTimer::timeout, this, &CMediaPlayerManager::onLaterSendCloseTimeout);
}

void CMediaPlayerManager::installLobbyHooks()
{
    LobbyPlayerHooks& hooks = LobbyPlayerHooks::instance();
    hooks.openMediaOutClassRoom = [](MediaInfo* info, const QPoint& offset, const QRect& rect, QWidget* parent) {
        instance()->openMediaOutClassRoom(info, offset, rect, parent);
    };
    hooks.openMicroMediaOutClassRoom = [](MediaInfo* info, const QRect& rect, QWidget* parent) {
        instance()->openMicroMediaOutClassRoom(info, rect, parent);
    };
    hooks.closeMediaOutClassRoom = [] { instance()->closeMediaOutClassRoom(); };
}

bool CMediaPlayerManager::isAudioType(const MediaInfo* info)
{
    if (!info)
        return true;
    if (info->mediaKind == 2)
        return false;
    if (info->mediaKind != 0)
        return true;
    return isAudioType(info->mediaUrl);
}

bool CMediaPlayerManager::isAudioType(const QString& url)
{
    return url.right(4) != QLatin1String(".mp4");
}

QSize CMediaPlayerManager::fittedNormalSize(const QSize& normal, const QRect& area)
{
    const int W = area.width();
    const int H = area.height();
    if (W >= normal.width() && H >= normal.height())
        return normal;
    // An area of 80 pixels or less in height leaves nothing of the formula.
    if (W <= 0 || H <= 80)
        return kSmallestPlayer;
    const int width = ((W - W * 80 / H) * 70) / 100;
    const int height = (H * 70 - 5600) / 100;
    return QSize(width, height).expandedTo(kSmallestPlayer);
}

QRect CMediaPlayerManager::getOutClassRoomLimitRect(const QRect& rect) const
{
    QRect limit = rect;
    limit.setTopLeft(rect.topLeft() + m_lobbyPageOffset);
    return limit;
}

void CMediaPlayerManager::openMediaOutClassRoom(MediaInfo* info, const QPoint& offset, const QRect& rect,
                                                QWidget* parent)
{
    m_lobbyPageOffset = offset;
    if (!info || isAudioType(info)) {
        // The audio window still takes the place the page gives (relative to the window).
        closeMediaOutClassRoom();
        if (info)
            openLobbyAudio(*info, offset, rect, parent, false);
        return;
    }
    openMediaOutClassRoom(info, getOutClassRoomLimitRect(rect), parent);
}

void CMediaPlayerManager::openMediaOutClassRoom(MediaInfo* info, const QRect& limit, QWidget* parent)
{
    openLobbyVideo(info, limit, parent, false);
}

void CMediaPlayerManager::openMicroMediaOutClassRoom(MediaInfo* info, const QRect& limit, QWidget* parent)
{
    if (info && isAudioType(info)) {
        closeMediaOutClassRoom();
        openLobbyAudio(*info, QPoint(), limit, parent, true);
        return;
    }
    openLobbyVideo(info, limit, parent, true);
}

void CMediaPlayerManager::openLobbyVideo(MediaInfo* info, const QRect& limit, QWidget* parent, bool masked)
{
    bool replaced = false;
    QPoint oldNormalPos;
    QPoint oldTopLeft;
    bool oldMax = false;
    if (CVideoPlayerWidget* old = m_lobbyVideoPlayer) {
        replaced = true;
        oldNormalPos = old->normalPos();
        oldTopLeft = old->isWindow() || !old->parentWidget() ? old->pos() : old->parentWidget()->mapToGlobal(old->pos());
        oldMax = old->isMax();
    }
    closeLobbyVideo();
    closeLobbyAudio();
    if (!info)
        return;
    m_media = *info;
    m_masked = masked;

    CVideoPlayerWidget* player = nullptr;
    if (masked) {
        auto* mask = new CMaskWidget(parent);
        auto* window = new MaskedVideoPlayer(mask);
        window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        mask->installWidget(window);
        window->setMoveAreaHeight(0);
        window->setLimitRect(limit);
        player = window;
        mask->show();
    } else {
        auto* window = new LobbyVideoPlayer(parent);
        window->setMoveAreaHeight(0);
        window->setLimitRect(limit);
        player = window;
    }
    const QSize size = fittedNormalSize(kLobbyVideoSize, limit);
    player->updateNormalSize(size);
    player->createMediaPlayerSdk();
    player->setMaxRect(limit);
    player->setVideoName(info->mediaName);
    player->setMediaId(info->mediaId);
    player->show();
    player->openVideoFile(info->mediaUrl, startPosition(*info), true);

    QPoint target;
    if (replaced) {
        if (oldMax)
            player->updateNormalPos(oldNormalPos);
        info->fullScreen = oldMax;
        target = oldTopLeft;
    } else {
        target = QPoint(limit.left() + (limit.right() - limit.left() - size.width() + 1) / 2,
                        limit.top() + (limit.bottom() - limit.top() - size.height() + 1) / 2);
    }
    player->moveAdjustMediaPosition(target, info->fullScreen);
    m_lobbyVideoPlayer = player;
}

void CMediaPlayerManager::openLobbyAudio(const MediaInfo& info, const QPoint& offset, const QRect& area,
                                         QWidget* parent, bool masked)
{
    m_media = info;
    m_masked = masked;
    QWidget* window = createAudioWindow(info, parent);
    if (masked) {
        // The masked form covers the whole area, its picture in the middle.
        window->setGeometry(area.isValid() ? area : QRect(QPoint(0, 0), kAudioWindowSize));
    } else {
        window->resize(kAudioWindowSize);
        const QPoint global = parent ? parent->mapToGlobal(offset) : offset;
        window->move(insideArea(QRect(global, window->size()), area));
    }
    window->show();
    m_lobbyAudioWindow = window;
}

void CMediaPlayerManager::closeLobbyAudio()
{
    if (m_lobbyAudioWindow) {
        QWidget* window = m_lobbyAudioWindow;
        m_lobbyAudioWindow = nullptr;
        window->hide();
        window->deleteLater();
    }
}

void CMediaPlayerManager::closeLobbyVideo()
{
    if (m_lobbyVideoPlayer) {
        CVideoPlayerWidget* player = m_lobbyVideoPlayer;
        m_lobbyVideoPlayer = nullptr;
        emit player->sigStopMediaPlayer();
        player->onBtCloseClicked();
    }
}

void CMediaPlayerManager::closeMediaOutClassRoom()
{
    closeLobbyVideo();
    closeLobbyAudio();
    m_masked = false;
}

QWidget* CMediaPlayerManager::playerWindow() const
{
    if (m_lobbyVideoPlayer)
        return m_lobbyVideoPlayer;
    return m_lobbyAudioWindow;
}

CVideoPlayerWidget* CMediaPlayerManager::lobbyVideoPlayer() const
{
    return m_lobbyVideoPlayer;
}

void CMediaPlayerManager::syncCloseMedia(const QString& mediaId)
{
    m_pendingCloseMediaId = mediaId;
    m_closeTimer.start();
}

void CMediaPlayerManager::stopLaterSendCloseTimer()
{
    m_pendingCloseMediaId.clear();
    m_closeTimer.stop();
}

void CMediaPlayerManager::onLaterSendCloseTimeout()
{
    CSocketControl::instance()->closeMedia(m_pendingCloseMediaId);
}

// ---- players in the classroom (least form) -----------------------------------------------------

void CMediaPlayerManager::openMediaInClassRoomRes(MediaInfo* info, const QRect& area, QWidget* parent, bool sync)
{
    if (!info)
        return;
    closeInClassPlayer(false);
    m_inClassMedia = *info;
    QWidget* window = nullptr;
    if (isAudioType(info)) {
        window = createAudioWindow(*info, parent);
        window->resize(kAudioWindowSize);
    } else {
        auto* player = new LobbyVideoPlayer(parent);
        player->setMoveAreaHeight(0);
        player->setLimitRect(area);
        player->updateNormalSize(fittedNormalSize(kLobbyVideoSize, area));
        player->createMediaPlayerSdk();
        player->setMaxRect(area);
        player->setVideoName(info->mediaName);
        player->setMediaId(info->mediaId);
        player->openVideoFile(info->mediaUrl, startPosition(*info), true);
        window = player;
    }
    const QSize size = window->size();
    const QRect frame(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
    window->move(insideArea(frame, area));
    window->show();
    m_inClassWindow = window;
    if (sync)
        CSocketControl::instance()->openMedia(*info);
}

void CMediaPlayerManager::closeInClassPlayer(bool sync)
{
    if (!m_inClassWindow)
        return;
    QWidget* window = m_inClassWindow;
    m_inClassWindow = nullptr;
    if (auto* player = qobject_cast<CVideoPlayerWidget*>(window)) {
        emit player->sigStopMediaPlayer();
        player->onBtCloseClicked();
    } else {
        window->hide();
        window->deleteLater();
    }
    if (sync && !m_inClassMedia.mediaId.isEmpty())
        CSocketControl::instance()->closeMedia(m_inClassMedia.mediaId);
}

void CMediaPlayerManager::closeVideoMediaInClassRoom()
{
    if (m_inClassWindow && !isAudioType(&m_inClassMedia))
        closeInClassPlayer(false);
}

void CMediaPlayerManager::closeMicroVideoInClassRoom()
{
    // The least form has no micro-lecture player.
}

void CMediaPlayerManager::closeYqlMediaInClassRoom()
{
    closeInClassPlayer(false);
}

void CMediaPlayerManager::closeVideoMediaAndSyncInClassRoom()
{
    if (m_inClassWindow && !isAudioType(&m_inClassMedia))
        closeInClassPlayer(true);
}

void CMediaPlayerManager::closeMediaAndSync()
{
    closeInClassPlayer(true);
}

void CMediaPlayerManager::syncOpenMediaOnStartLesson()
{
    if (m_inClassWindow && !m_inClassMedia.mediaId.isEmpty() && CYqYavCore::instance()->isSelfClassHolder())
        CSocketControl::instance()->openMedia(m_inClassMedia);
}

void CMediaPlayerManager::raiseAllMediaPlayer()
{
    if (m_inClassWindow)
        m_inClassWindow->raise();
}

void CMediaPlayerManager::lowerAllMediaPlayer()
{
    if (m_inClassWindow)
        m_inClassWindow->lower();
}
