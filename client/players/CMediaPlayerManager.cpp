/*
 * Turns requests to open, close, move and synchronise courseware media into player widgets, one
 * per slot. Each open path settles what becomes of the slot's old player, builds and places a new
 * one, and stores it in the slot's QPointer last, so the slot stays empty during set-up. Close
 * paths work the other way round: the slot is emptied first, then the player is stopped and
 * closed. Room events and area changes then act on whatever the slots hold and do nothing for an
 * empty one. The two resource flags record which function opened the classroom item, and decide
 * whether courseware media may displace or close it.
 */
#include "CMediaPlayerManager.h"

#include "CAudioPlayerWidget.h"
#include "CLimitMovePosWidget.h"
#include "CMaskWidget.h"
#include "CMicroVideoPlayerWidget.h"
#include "CSocketControl.h"
#include "CSyncMicroVideoPlayerControl.h"
#include "CSyncVideoPlayerControl.h"
#include "CToolControlWidget.h"
#include "CVideoPlayerWidget.h"
#include "CWebViewRectManager.h"
#include "CYqYavCore.h"
#include "LobbyPlayerHooks.h"
#include "PlayerStudyRoomSeams.h"
#include "Uifeatures.h"
#include "UrlUtility.h"

#include <QDebug>
#include <QUrl>

#include <cmath>

namespace {

// The two video sizes are upper bounds that fittedNormalSize() shrinks for small areas, and
// kSmallestPlayer is its floor. kAudioBarSize only serves to centre the lobby's audio bar; it does
// not resize the bar.
const QSize kLobbyVideoSize(742, 500);
const QSize kClassRoomVideoSize(640, 448);
const QSize kSmallestPlayer(160, 90);
const QSize kAudioBarSize(439, 95);

using FollowingVideoPlayer = CToolControlWidget<CLimitMovePosWidget<CVideoPlayerWidget>>;
using MovableVideoPlayer = CLimitMovePosWidget<CVideoPlayerWidget>;
using FollowingAudioPlayer = CToolControlWidget<CLimitMovePosWidget<CAudioPlayerWidget>>;
using MovableAudioPlayer = CLimitMovePosWidget<CAudioPlayerWidget>;
using MovableMicroPlayer = CLimitMovePosWidget<CMicroVideoPlayerWidget>;

// A child's pos() is relative to its parent and has to be mapped, while a top-level widget's is
// already global. moveGlobal() is the inverse, so a position read here can be handed to a player
// with another parent.
QPoint globalTopLeft(const QWidget* widget)
{
    return widget->isWindow() || !widget->parentWidget() ? widget->pos() : widget->parentWidget()->mapToGlobal(widget->pos());
}

// Moves `widget` to the global point `pos`, in its parent's coordinates when it is a child.
void moveGlobal(QWidget* widget, const QPoint& pos)
{
    widget->move(widget->isWindow() || !widget->parentWidget() ? pos : widget->parentWidget()->mapFromGlobal(pos));
}

// Gives the top-left corner that centres `size` in `limit`. A size larger than the limit gives a
// corner outside it.
QPoint centred(const QRect& limit, const QSize& size)
{
    // QRect::right() is left() + width() - 1, so the + 1 restores the true width. For a limit 1000
    // wide at 0 and a player 742 wide: (999 - 0 - 742 + 1) / 2 = 129.
    return QPoint(limit.left() + (limit.right() - limit.left() - size.width() + 1) / 2,
                  limit.top() + (limit.bottom() - limit.top() - size.height() + 1) / 2);
}

// A record with all four values 0 counts as carrying no geometry. One value other than 0 is
// enough, so left 0, top 0, width 50 is a real position in the corner.
bool hasGeometry(const MediaInfo& info)
{
    return info.left != 0 || info.top != 0 || info.width != 0 || info.height != 0;
}

// A percentage from the room or a page, kept within the area.
double boundedPercent(double percent, const char* what)
{
    // The finite test comes first because NaN fails both range comparisons and would pass through.
    // So 120 becomes 100 and -5 becomes 0, while NaN and either infinity become 0.
    if (!std::isfinite(percent) || percent < 0 || percent > 100) {
        qWarning().noquote() << "media player: geometry" << what << percent << "is out of range, clamped";
        return std::isfinite(percent) ? qBound(0.0, percent, 100.0) : 0.0;
    }
    return percent;
}

// Audio opens on a teacher's client only. Elsewhere nothing opens, and the refusal is logged as
// on a teacher's client: an address that is no web one gets its own line.
bool audioOpensHere(const MediaInfo& info)
{
    if (CYqYavCore::instance()->isSelfTeacher())
        return true;
    // The returned address is dropped; the call is made for the line it logs.
    UrlUtility::webMediaAddress(info.mediaUrl);
    qInfo() << "media player: audio opens on a teacher's client only";
    return false;
}

// Sends the stop ahead of the close. Callers empty their slot before calling, so code that runs
// during the close no longer finds this player in the manager.
template <typename Player>
void stopAndClose(Player* player)
{
    emit player->sigStopMediaPlayer();
    player->onBtCloseClicked();
}

} // namespace

// The manager is built on the first call, which is also when it starts observing area changes.
CMediaPlayerManager* CMediaPlayerManager::instance()
{
    static CMediaPlayerManager manager;
    return &manager;
}

CMediaPlayerManager::CMediaPlayerManager()
    : m_closeTimer(this)
{
    // One shot per start: a close notice is sent once, 500 ms after the last syncCloseMedia(),
    // unless it is cancelled in between.
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(500);
    connect(&m_closeTimer, &QTimer::timeout, this, &CMediaPlayerManager::onLaterSendCloseTimeout);
    CWebViewRectManager::instance()->registerObserver(this);
}

// The observer was registered as a plain pointer to this object, so it must be withdrawn before
// the object goes.
CMediaPlayerManager::~CMediaPlayerManager()
{
    CWebViewRectManager::instance()->unregisterObserver(this);
}

// The lambdas capture nothing and look the manager up when they are called, so installing the
// hooks does not build it. A later call overwrites the same hooks with equal ones.
void CMediaPlayerManager::installHooks()
{
    LobbyPlayerHooks& lobby = LobbyPlayerHooks::instance();
    lobby.openMediaOutClassRoom = [](MediaInfo* info, const QPoint& offset, const QRect& rect, QWidget* parent) {
        instance()->openMediaOutClassRoom(info, offset, rect, parent);
    };
    lobby.openMicroMediaOutClassRoom = [](MediaInfo* info, const QRect& rect, QWidget* parent) {
        instance()->openMicroMediaOutClassRoom(info, rect, parent);
    };
    lobby.closeMediaOutClassRoom = [] { instance()->closeMediaOutClassRoom(); };

    UifeaturesHooks& hub = UifeaturesHooks::instance();
    hub.isAudioType = [](const MediaInfo* info) { return isAudioType(info); };
    hub.openMediaInClassRoom = [](MediaInfo* info, const QRect& rect, QWidget* parent) {
        instance()->openMediaInClassRoomYql(info, rect, parent);
    };
    hub.openMediaInClassRoomWithForce = [](MediaInfo* info, const QRect& rect, QWidget* parent) {
        instance()->openMediaInClassRoomYqlWidthForce(info, rect, parent);
    };
    hub.closeMediaInClassRoom = [] { instance()->closeYqlMediaInClassRoom(); };
    hub.openMicroVideo = [](MediaInfo* info, const QRect& geometry, const QRect& maxRect, QWidget* parent) {
        instance()->openMicroVideoInClassRoom(info, geometry, maxRect, parent);
    };
    hub.closeMicroVideo = [] { instance()->closeMicroVideoInClassRoom(); };
    hub.setExistExamTask = [](bool exist) { instance()->setExistExamTask(exist); };
}

// The order of the tests matters: a kind other than 0 decides alone, and the URL is consulted only
// for kind 0. A record of kind 2 is thus video whatever its URL ends in.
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
    // The last four characters are compared with case, so "a.MP4" and "a.mp4?x=1" both count as
    // audio, as does an empty URL.
    return url.right(4) != QLatin1String(".mp4");
}

// With millis 1500 the result is 1500 whatever the seconds say; with millis 0 and 12 seconds it is
// 12000. A negative result becomes 0, so callers can pass it on as a seek target.
qint64 CMediaPlayerManager::startPosition(const MediaInfo& info)
{
    const qint64 ms = info.mediaProgressMillis > 0 ? info.mediaProgressMillis : info.mediaProgress * 1000;
    return qMax<qint64>(ms, 0);
}

// The area must hold `normal` in both directions for it to be returned unchanged; being short in
// one is enough to shrink both. The early return for flat areas also keeps a height of 0 out of
// the division below.
QSize CMediaPlayerManager::fittedNormalSize(const QSize& normal, const QRect& area)
{
    const int W = area.width();
    const int H = area.height();
    if (W >= normal.width() && H >= normal.height())
        return normal;
    // An area of 80 pixels or less in height leaves nothing of the formula.
    if (W <= 0 || H <= 80)
        return kSmallestPlayer;
    // Takes 80 pixels off the height and the matching share off the width, then 70 % of both; 5600
    // is 80 * 70. An area of 1000 x 480 gives (1000 - 166) * 70 / 100 = 583 by (33600 - 5600) /
    // 100 = 280, close to the area's own ratio.
    const int width = ((W - W * 80 / H) * 70) / 100;
    const int height = (H * 70 - 5600) / 100;
    // Each side is raised on its own, so the ratio can be lost here: an area of 300 x 200 computes
    // 126 x 84 and returns 160 x 90.
    return QSize(width, height).expandedTo(kSmallestPlayer);
}

// Opening lobby media closes both lobby slots first, so no more than one of them is filled and the
// order of the tests hides nothing.
QWidget* CMediaPlayerManager::playerWindow() const
{
    if (m_lobbyVideoPlayer)
        return m_lobbyVideoPlayer;
    return m_lobbyAudioPlayer;
}

// The slots are QPointers, so these accessors also return null once a player widget has been
// destroyed by someone else.
CVideoPlayerWidget* CMediaPlayerManager::lobbyVideoPlayer() const { return m_lobbyVideoPlayer; }
CAudioPlayerWidget* CMediaPlayerManager::lobbyAudioPlayer() const { return m_lobbyAudioPlayer; }
CVideoPlayerWidget* CMediaPlayerManager::classRoomVideoPlayer() const { return m_videoPlayer; }
CAudioPlayerWidget* CMediaPlayerManager::classRoomAudioPlayer() const { return m_audioPlayer; }
CMicroVideoPlayerWidget* CMediaPlayerManager::microVideoPlayer() const { return m_microVideoPlayer; }

// ---- lobby -------------------------------------------------------------------------------------

QRect CMediaPlayerManager::getOutClassRoomLimitRect(const QRect& rect) const
{
    // setTopLeft() moves that corner alone and leaves the bottom right where it is, so the area
    // shrinks by the inset. A window of 1000 x 700 with an inset of (60, 40) leaves 940 x 660.
    QRect limit = rect;
    limit.setTopLeft(rect.topLeft() + m_lobbyPageOffset);
    return limit;
}

// The inset is kept because yavwebViewChangeRect() later receives only the window's rectangle and
// has to derive the limit again. The overload that takes a ready limit leaves the stored inset as
// it was.
void CMediaPlayerManager::openMediaOutClassRoom(MediaInfo* info, const QPoint& offset, const QRect& rect,
                                                QWidget* parent)
{
    m_lobbyPageOffset = offset;
    openMediaOutClassRoom(info, getOutClassRoomLimitRect(rect), parent);
}

void CMediaPlayerManager::openMediaOutClassRoom(MediaInfo* info, const QRect& limit, QWidget* parent)
{
    openLobbyVideo(info, limit, parent, false);
}

void CMediaPlayerManager::openMicroMediaOutClassRoom(MediaInfo* info, const QRect& limit, QWidget* parent)
{
    openLobbyVideo(info, limit, parent, true);
}

// Replaces whatever the lobby plays. The old video's place and maximised state are read before it
// is closed, so that the new window can appear where the old one was.
void CMediaPlayerManager::openLobbyVideo(MediaInfo* info, const QRect& limit, QWidget* parent, bool masked)
{
    bool replaced = false;
    QPoint oldNormalPos;
    QPoint oldTopLeft;
    bool oldMax = false;
    if (CVideoPlayerWidget* old = m_lobbyVideoPlayer) {
        replaced = true;
        oldNormalPos = old->normalPos();
        oldTopLeft = globalTopLeft(old);
        oldMax = old->isMax();
    }
    // Both slots are closed before the record is looked at, so a null record simply empties the
    // lobby. An audio item also ends up unmasked, even when the mask was asked for.
    closeLobbyVideo();
    closeLobbyAudio();
    m_masked = false;
    if (!info)
        return;
    if (isAudioType(info)) {
        openLobbyAudio(info, limit, parent);
        return;
    }
    // This copy is taken before `fullScreen` may be changed below, so media() keeps the value the
    // caller passed in.
    m_media = *info;
    m_masked = masked;

    CVideoPlayerWidget* player = nullptr;
    if (masked) {
        // The video window is a child of the mask, but Qt::Tool makes it a top-level window of its
        // own, so its position is global and not relative to the mask.
        auto* mask = new CMaskWidget(parent);
        auto* window = new MovableVideoPlayer(mask);
        window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        mask->installWidget(window);
        window->setMoveAreaHeight(0);
        window->setLimitRect(limit);
        player = window;
        mask->show();
    } else {
        auto* window = new FollowingVideoPlayer(parent);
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
    // The lobby passes a fixed true as the last argument, where the classroom passes the record's
    // `paused`.
    player->openVideoFile(UrlUtility::webMediaAddress(info->mediaUrl), startPosition(*info), true);

    QPoint target;
    if (replaced) {
        // A maximised player's top left is not the place it returns to, so its normal position is
        // carried over separately.
        if (oldMax)
            player->updateNormalPos(oldNormalPos);
        // Writes to the caller's record: a replaced player's state wins over the requested one,
        // for the caller too.
        info->fullScreen = oldMax;
        target = oldTopLeft;
    } else {
        target = centred(limit, size);
    }
    player->moveAdjustMediaPosition(target, info->fullScreen);
    m_lobbyVideoPlayer = player;
}

// The caller has already closed the previous players, so a refused item leaves the lobby empty,
// and m_media still describes the item before it.
void CMediaPlayerManager::openLobbyAudio(MediaInfo* info, const QRect& limit, QWidget* parent)
{
    if (!audioOpensHere(*info))
        return;
    m_media = *info;
    auto* player = new FollowingAudioPlayer(parent);
    player->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    player->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    player->createMediaPlayerSdk();
    player->setMoveAreaHeight(0);
    player->setLimitRect(limit);
    // Has no + 1, unlike centred(), so the bar can lie one pixel further left or up: for a width
    // of 1001 it gives 280 where centred() gives 281.
    const QPoint target(limit.left() + (limit.right() - limit.left() - kAudioBarSize.width()) / 2,
                        limit.top() + (limit.bottom() - limit.top() - kAudioBarSize.height()) / 2);
    player->setMediaId(info->mediaId);
    player->openAudioFile(UrlUtility::webMediaAddress(info->mediaUrl), startPosition(*info), true);
    player->setVideoName(info->mediaName);
    player->show();
    moveGlobal(player, target);
    m_lobbyAudioPlayer = player;
}

// Emptying the slot before the stop also makes a second call during the close a no-op.
void CMediaPlayerManager::closeLobbyVideo()
{
    if (CVideoPlayerWidget* player = m_lobbyVideoPlayer) {
        m_lobbyVideoPlayer = nullptr;
        stopAndClose(player);
    }
}

void CMediaPlayerManager::closeLobbyAudio()
{
    if (CAudioPlayerWidget* player = m_lobbyAudioPlayer) {
        m_lobbyAudioPlayer = nullptr;
        stopAndClose(player);
    }
}

void CMediaPlayerManager::closeMediaOutClassRoom()
{
    closeLobbyVideo();
    closeLobbyAudio();
    m_masked = false;
}

// ---- classroom ---------------------------------------------------------------------------------

void CMediaPlayerManager::openMediaInClassRoom(MediaInfo* info, const QRect& courseware, QWidget* parent)
{
    // Unlike in the lobby, a null record leaves the current players open. Audio and video have
    // separate slots, so opening one kind does not close the other.
    if (!info)
        return;
    if (isAudioType(info))
        openClassRoomAudio(info, courseware, parent);
    else
        openClassRoomVideo(info, courseware, parent);
}

// Replaces the classroom video, if any, and places the new one by the first rule that applies: the
// record's geometry, the replaced player's place, or the centre of the courseware area.
void CMediaPlayerManager::openClassRoomVideo(MediaInfo* info, const QRect& courseware, QWidget* parent)
{
    bool replaced = false;
    QPoint oldNormalPos;
    QPoint oldTopLeft;
    bool oldMax = false;
    if (CVideoPlayerWidget* old = m_videoPlayer) {
        replaced = true;
        oldNormalPos = old->normalPos();
        oldTopLeft = globalTopLeft(old);
        oldMax = old->isMax();
        m_videoPlayer = nullptr;
        emit old->sigStopMediaPlayer();
        // The room is not told: the new item takes its place.
        old->closeMedia();
    }
    auto* player = new MovableVideoPlayer(parent);
    player->setMediaId(info->mediaId);
    CYqYavCore* core = CYqYavCore::instance();
    // Only the teacher gets controls and a 40-pixel strip to drag the player by. The
    // synchronisation control is left out in a recording room.
    if (core->isSelfTeacher()) {
        if (!core->isRECRoom())
            player->setSyncVideoPlayerControl(new CSyncVideoPlayerControl(info, player));
        player->setMoveAreaHeight(40);
    } else {
        player->setMoveAreaHeight(0);
        player->hideAllControl();
    }
    // The limit is set first and read back for the maximum rectangle, so both stay the same;
    // updateMediaLimitRect() repeats the pair when the area moves.
    player->updateLimitRect(courseware);
    player->setMaxRect(player->limitRect());
    player->createMediaPlayerSdk();
    player->setVideoName(info->mediaName);
    player->updateNormalSize(fittedNormalSize(kClassRoomVideoSize, courseware));

    // Geometry from the room overrides the replaced player's place, maximised state included. The
    // values are percentages and are clamped one by one, so a single bad value does not discard
    // the rest.
    if (hasGeometry(*info)) {
        player->adjustMediaPosition(boundedPercent(info->left, "left"), boundedPercent(info->top, "top"),
                                    boundedPercent(info->width, "width"), boundedPercent(info->height, "height"),
                                    info->fullScreen);
    } else if (replaced) {
        if (oldMax)
            player->updateNormalPos(oldNormalPos);
        info->fullScreen = oldMax;
        player->moveAdjustMediaPosition(oldTopLeft, oldMax);
    } else {
        const QPoint target = centred(courseware, player->normalSize());
        // A player that opens in full screen needs a normal position as well, or it would have no
        // centred place to return to.
        if (info->fullScreen)
            player->updateNormalPos(target);
        player->moveAdjustMediaPosition(target, info->fullScreen);
    }
    player->show();
    player->openVideoFile(UrlUtility::webMediaAddress(info->mediaUrl), startPosition(*info), info->paused);
    m_videoPlayer = player;
}

// The refusal comes before the close, so it leaves the slot as it was. Replacing audio goes
// through the ordinary close, without the silent variant that video has.
void CMediaPlayerManager::openClassRoomAudio(MediaInfo* info, const QRect& courseware, QWidget* parent)
{
    if (!audioOpensHere(*info))
        return;
    closeClassRoomAudio();
    auto* player = new MovableAudioPlayer(parent);
    player->setMediaId(info->mediaId);
    // A recording room plays through the SDK back end; elsewhere the RTC one is used, which
    // carries the sound into the teacher's published audio.
    if (CYqYavCore::instance()->isRECRoom())
        player->createMediaPlayerSdk();
    else
        player->createMediaPlayerRtc();
    player->setMoveAreaHeight(40);
    player->updateLimitRect(courseware);
    player->openAudioFile(UrlUtility::webMediaAddress(info->mediaUrl), startPosition(*info), info->paused);
    player->setVideoName(info->mediaName);
    player->show();
    QPoint target;
    if (hasGeometry(*info)) {
        // Only left and top are used, as the bar keeps its own size. The result is cut to whole
        // pixels: 25 % of 1023 is 255.75 and gives 255. A record with just a width set puts the
        // bar in the area's top left corner.
        const double left = boundedPercent(info->left, "left");
        const double top = boundedPercent(info->top, "top");
        target = QPoint(courseware.left() + static_cast<int>(left * courseware.width() / 100.0),
                        courseware.top() + static_cast<int>(top * courseware.height() / 100.0));
    } else {
        // Without geometry the bar sits in the lower left corner. At 95 pixels high it covers the
        // rows from bottom - 106 to bottom - 12.
        target = QPoint(courseware.left() + 10, courseware.bottom() - 106);
    }
    moveGlobal(player, target);
    m_audioPlayer = player;
}

void CMediaPlayerManager::openMediaInClassRoomRes(MediaInfo* info, const QRect& courseware, QWidget* parent, bool sync)
{
    if (!info)
        return;
    // The flag of this kind is set before opening and stays set if audio is refused, so it means
    // something only together with a filled slot.
    const bool audio = isAudioType(info);
    if (audio)
        m_audioResource = true;
    else
        m_videoResource = true;
    openMediaInClassRoom(info, courseware, parent);
    // Only video is announced through the player, and the slot is tested again because opening may
    // not have filled it.
    if (sync && !audio && m_videoPlayer)
        m_videoPlayer->syncOpenMedia(startPosition(*info), info->paused);
}

void CMediaPlayerManager::openMediaInClassRoomYql(MediaInfo* info, const QRect& courseware, QWidget* parent)
{
    openMediaInClassRoomYql(info, courseware, parent, false);
}

void CMediaPlayerManager::openMediaInClassRoomYqlWidthForce(MediaInfo* info, const QRect& courseware, QWidget* parent)
{
    openMediaInClassRoomYql(info, courseware, parent, true);
}

// Opens courseware media. It gives way only to a resource item of its own kind: an audio item
// still opens beside a resource video. The test needs both the flag and a live player, since a
// flag can outlast its player.
void CMediaPlayerManager::openMediaInClassRoomYql(MediaInfo* info, const QRect& courseware, QWidget* parent, bool force)
{
    if (!info)
        return;
    const bool audio = isAudioType(info);
    if (!force && ((audio && m_audioPlayer && m_audioResource) || (!audio && m_videoPlayer && m_videoResource)))
        return;
    if (audio)
        m_audioResource = false;
    else
        m_videoResource = false;
    openMediaInClassRoom(info, courseware, parent);
    if (!audio && m_videoPlayer)
        m_videoPlayer->syncOpenMedia(startPosition(*info), info->paused);
}

void CMediaPlayerManager::openMicroVideoInClassRoom(MediaInfo* info, const QRect& geometry, const QRect& maxRect,
                                                    QWidget* parent)
{
    // Returns before the old player is touched, so an unsuitable record leaves the current lecture
    // running.
    if (!info || isAudioType(info))
        return;
    // Only the maximised state is carried over; the place comes from `geometry` each time.
    bool oldMax = false;
    if (CMicroVideoPlayerWidget* old = m_microVideoPlayer) {
        oldMax = old->isMax();
        m_microVideoPlayer = nullptr;
        emit old->sigStopMediaPlayer();
        old->closeMedia();
    }
    auto* player = new MovableMicroPlayer(parent);
    player->setMediaId(info->mediaId);
    if (!CYqYavCore::instance()->isRECRoom())
        player->setSyncMicroVideoPlayerControl(new CSyncMicroVideoPlayerControl);
    player->enableRoundRect(false);
    player->setMoveAreaHeight(0);
    player->createCompletedWidget();
    player->setMaxRect(maxRect);
    player->createMediaPlayerSdk();
    player->setVideoName(info->mediaName);
    // The normal place and size are set before the move, so a player that opens maximised has them
    // ready to return to.
    player->updateNormalPos(geometry.topLeft());
    player->updateNormalSize(geometry.size().expandedTo(kSmallestPlayer));
    player->moveAdjustMediaPosition(geometry.topLeft(), oldMax);
    player->show();
    player->openVideoFile(UrlUtility::webMediaAddress(info->mediaUrl), startPosition(*info), info->paused);
    m_microVideoPlayer = player;
    // The request goes out after the slot is filled, because the functions that pass micro lecture
    // results on drop them while it is empty.
    if (CYqYavCore::instance()->isSelfStudent())
        CSocketControl::instance()->microlessonGetBasicInfo(PlayerStudyRoomSeams::getMicroLessonId());
}

// `notify` picks the way out: true takes the close button's path, false closes without telling the
// room, as a room event or a replacement needs.
void CMediaPlayerManager::closeClassRoomVideo(bool notify)
{
    if (CVideoPlayerWidget* player = m_videoPlayer) {
        m_videoPlayer = nullptr;
        emit player->sigStopMediaPlayer();
        if (notify)
            player->onBtCloseClicked();
        else
            player->closeMedia();
    }
}

void CMediaPlayerManager::closeClassRoomAudio()
{
    if (CAudioPlayerWidget* player = m_audioPlayer) {
        m_audioPlayer = nullptr;
        stopAndClose(player);
    }
}

// Closes courseware media only. Items opened as resources stay, which is the other half of the
// rule in openMediaInClassRoomYql().
void CMediaPlayerManager::closeYqlMediaInClassRoom()
{
    if (!CYqYavCore::instance()->isSelfTeacher())
        return;
    if (!m_videoResource)
        closeClassRoomVideo(true);
    if (!m_audioResource)
        closeClassRoomAudio();
}

void CMediaPlayerManager::closeVideoMediaInClassRoom()
{
    closeClassRoomVideo(false);
}

void CMediaPlayerManager::closeVideoMediaAndSyncInClassRoom()
{
    closeClassRoomVideo(true);
}

// Closes both kinds whatever the resource flags say, in contrast to closeYqlMediaInClassRoom().
void CMediaPlayerManager::closeMediaAndSync()
{
    closeClassRoomVideo(true);
    closeClassRoomAudio();
}

void CMediaPlayerManager::closeMicroVideoInClassRoom()
{
    if (CMicroVideoPlayerWidget* player = m_microVideoPlayer) {
        m_microVideoPlayer = nullptr;
        stopAndClose(player);
    }
}

// Only child widgets are restacked; players that are windows of their own are skipped. The video
// is lowered last and so ends up beneath the audio bar.
void CMediaPlayerManager::lowerAllMediaPlayer()
{
    for (QWidget* player : {static_cast<QWidget*>(m_audioPlayer.data()), static_cast<QWidget*>(m_videoPlayer.data())})
        if (player && !player->isWindow() && player->parentWidget())
            player->lower();
}

// The same order as above here leaves the video on top, since it is raised last.
void CMediaPlayerManager::raiseAllMediaPlayer()
{
    for (QWidget* player : {static_cast<QWidget*>(m_audioPlayer.data()), static_cast<QWidget*>(m_videoPlayer.data())})
        if (player && !player->isWindow() && player->parentWidget())
            player->raise();
}

// The id must be a decimal number that fits an int; anything else, an empty id included, is not
// found. Entries with a video type other than 2 or 3 are ignored even when the id matches.
bool CMediaPlayerManager::mediaIsInClassRoomRes(const QString& mediaId)
{
    bool ok = false;
    const int id = mediaId.toInt(&ok, 10);
    if (!ok)
        return false;
    for (const CourseWareVideo& item : CYqYavCore::instance()->coursewareState.videoCoursewares)
        if ((item.videoType == 2 || item.videoType == 3) && item.id == id)
            return true;
    return false;
}

// Clears flags and never sets them: an item no longer in the room's list turns into ordinary
// courseware media, which can then be displaced or closed.
void CMediaPlayerManager::updateMediaInClassRoomType()
{
    if (m_videoPlayer && !mediaIsInClassRoomRes(m_videoPlayer->mediaId()))
        m_videoResource = false;
    if (m_audioPlayer && !mediaIsInClassRoomRes(m_audioPlayer->mediaId()))
        m_audioResource = false;
}

// With no micro player the value is dropped, not kept for the next one. The two functions below
// behave the same way.
void CMediaPlayerManager::setExistExamTask(bool exist)
{
    if (m_microVideoPlayer)
        m_microVideoPlayer->setExistExamTask(exist);
}

void CMediaPlayerManager::setMicroUserVideoList(const QList<StartStudyMicroUserVideo>& videos)
{
    if (m_microVideoPlayer)
        m_microVideoPlayer->setMicroUserVideoList(videos);
}

void CMediaPlayerManager::microlessonViewAccAck(bool effect)
{
    if (m_microVideoPlayer)
        m_microVideoPlayer->microUserVideoAccAck(effect);
}

// ---- room events -------------------------------------------------------------------------------

namespace {

// The classroom video an event addresses; an id other than the player's is logged (the event
// still applies: the room names what the teacher plays).
CVideoPlayerWidget* eventTarget(CVideoPlayerWidget* player, const MediaInfo* info, const char* event)
{
    // Covers the empty slot and the null record at once, so callers need a single test.
    if (!player || !info)
        return nullptr;
    if (info->mediaId != player->mediaId())
        qInfo().noquote() << "media player:" << event << "for" << (info->mediaId.isEmpty() ? QStringLiteral("no id") : info->mediaId)
                          << "while" << player->mediaId() << "plays";
    return player;
}

} // namespace

void CMediaPlayerManager::refreshMediaProgress(MediaInfo* info)
{
    CVideoPlayerWidget* player = eventTarget(m_videoPlayer, info, "refresh");
    if (!player)
        return;
    // The teacher's position every few seconds: a playing video already that close goes on
    // without the stall of a seek.
    const qint64 target = startPosition(*info);
    qint64 position = 0;
    // The tolerance applies only while playing and with a readable position; a paused player
    // always seeks. For a target of 60000, a position of 59200 is left alone and 58500 causes a
    // seek.
    if (player->isPlay() && player->getPlayPosition(position) && qAbs(position - target) <= refreshToleranceMs())
        return;
    emit player->sigSeekMediaPlayer(target);
}

// Pauses first and seeks second, so the picture comes to rest at the teacher's position.
void CMediaPlayerManager::pauseMedia(MediaInfo* info)
{
    if (CVideoPlayerWidget* player = eventTarget(m_videoPlayer, info, "pause")) {
        emit player->sigPauseMediaPlayer();
        emit player->sigSeekMediaPlayer(startPosition(*info));
    }
}

// The reverse order of pauseMedia(): seeking first keeps playback from starting at the old
// position.
void CMediaPlayerManager::resumeMedia(MediaInfo* info)
{
    if (CVideoPlayerWidget* player = eventTarget(m_videoPlayer, info, "resume")) {
        emit player->sigSeekMediaPlayer(startPosition(*info));
        emit player->sigPlayMediaPlayer();
    }
}

// There is no hasGeometry() test here, so a record of zeros is applied as it stands.
void CMediaPlayerManager::adjustMediaPosition(MediaInfo* info)
{
    if (CVideoPlayerWidget* player = eventTarget(m_videoPlayer, info, "adjust"))
        player->adjustMediaPosition(boundedPercent(info->left, "left"), boundedPercent(info->top, "top"),
                                    boundedPercent(info->width, "width"), boundedPercent(info->height, "height"),
                                    info->fullScreen);
}

// Unlike the other events this one needs a matching id, so a late close for the previous item
// cannot shut its replacement. The close is silent, since the room itself asked for it.
void CMediaPlayerManager::closeMedia(MediaInfo* info)
{
    if (!info || !m_videoPlayer)
        return;
    if (m_videoPlayer->mediaId() != info->mediaId) {
        qInfo().noquote() << "media player: close for" << info->mediaId << "leaves" << m_videoPlayer->mediaId() << "open";
        return;
    }
    closeClassRoomVideo(false);
}

// ---- synchronisation ---------------------------------------------------------------------------

void CMediaPlayerManager::syncRefreshMediaProgress(MediaInfo* info, bool broadcast)
{
    if (m_videoPlayer && info && !isAudioType(info))
        m_videoPlayer->syncRefreshMediaProgress(static_cast<int>(startPosition(*info)), broadcast, false);
}

// The argument is the paused state, hence the negation: a playing video is announced as not
// paused.
void CMediaPlayerManager::syncOpenMediaOnStartLesson()
{
    if (m_videoPlayer)
        m_videoPlayer->syncOpenMedia(!m_videoPlayer->isPlay());
}

// A further call within the 500 ms replaces the id and restarts the wait, so one notice goes out,
// for the last id.
void CMediaPlayerManager::syncCloseMedia(const QString& mediaId)
{
    m_pendingCloseMediaId = mediaId;
    m_closeTimer.start();
}

// Cancels a notice that has not been sent yet and forgets its id.
void CMediaPlayerManager::stopLaterSendCloseTimer()
{
    m_pendingCloseMediaId.clear();
    m_closeTimer.stop();
}

// The id is not cleared after sending, so pendingCloseMediaId() goes on returning it until the
// next call that sets or clears it.
void CMediaPlayerManager::onLaterSendCloseTimeout()
{
    CSocketControl::instance()->closeMedia(m_pendingCloseMediaId);
}

// ---- area changes ------------------------------------------------------------------------------

void CMediaPlayerManager::coursewareChangeRect(const QRect& courseware)
{
    updateMediaLimitRect(courseware);
}

// The slots hold base class pointers, and the cast reaches the limit functions of the movable
// wrapper. It yields null for an empty slot, which therefore needs no test of its own.
void CMediaPlayerManager::updateMediaLimitRect(const QRect& courseware)
{
    if (auto* video = dynamic_cast<MovableVideoPlayer*>(m_videoPlayer.data())) {
        video->updateLimitRect(courseware);
        video->setMaxRect(video->limitRect());
    }
    // The micro player fills the whole courseware area, so it takes a new size as well as a new
    // place, and stays maximised if it was.
    if (CMicroVideoPlayerWidget* micro = m_microVideoPlayer) {
        micro->updateNormalPos(courseware.topLeft());
        micro->updateNormalSize(courseware.size().expandedTo(kSmallestPlayer));
        micro->moveAdjustMediaPosition(courseware.topLeft(), micro->isMax());
    }
    if (auto* audio = dynamic_cast<MovableAudioPlayer*>(m_audioPlayer.data()))
        audio->updateLimitRect(courseware);
}

// Rebuilds the limit from the inset stored at the last open and centres the lobby player again, so
// a place the user dragged it to is not kept.
void CMediaPlayerManager::yavwebViewChangeRect(const QRect& rect)
{
    const QRect limit = getOutClassRoomLimitRect(rect);
    if (auto* video = dynamic_cast<MovableVideoPlayer*>(m_lobbyVideoPlayer.data())) {
        video->setLimitRect(limit);
        video->setMaxRect(limit);
        const QSize frame = video->frameGeometry().size();
        video->moveAdjustMediaPosition(centred(limit, frame), video->isMax());
        // 741 and 499 are kLobbyVideoSize less one, which makes this equal to centred() for the
        // full 742 x 500, whatever size the player has now. It follows the move so that this
        // normal position is the one that remains.
        video->updateNormalPos(QPoint(limit.left() + (limit.right() - limit.left() - 741) / 2,
                                      limit.top() + (limit.bottom() - limit.top() - 499) / 2));
    }
    // Uses the bar's real frame size, whereas opening relied on kAudioBarSize.
    if (auto* audio = dynamic_cast<MovableAudioPlayer*>(m_lobbyAudioPlayer.data())) {
        audio->setLimitRect(limit);
        moveGlobal(audio, centred(limit, audio->frameGeometry().size()));
    }
}
