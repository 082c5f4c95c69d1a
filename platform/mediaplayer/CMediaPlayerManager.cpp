#include "CMediaPlayerManager.h"

#include "CSocketControl.h"

#include <QFileInfo>

#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace {
const QSize kPlayerSize(480, 320);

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
} // namespace

CMediaPlayerManager* CMediaPlayerManager::instance()
{
    static CMediaPlayerManager manager;
    return &manager;
}

QWidget* CMediaPlayerManager::createPlayer(const MediaInfo& info, QWidget* parent)
{
    closeMediaOutClassRoom();
    m_media = info;
    auto* window = new QWidget(parent, Qt::Tool | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("MediaPlayerWindow"));
    window->setStyleSheet(QStringLiteral("QWidget#MediaPlayerWindow{background:rgb(30,30,30);}"
                                         "QLabel{color:white;} QPushButton{color:white;background:rgb(70,70,70);"
                                         "border:0px;padding:4px 12px;}"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(info.mediaName, window);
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
    player->setMedia(QUrl::fromUserInput(info.mediaUrl));
    if (!info.paused)
        player->play();
    QObject::connect(play, &QPushButton::clicked, window, [player, play] {
        const bool playing = player->state() == QMediaPlayer::PlayingState;
        playing ? player->pause() : player->play();
        play->setText(playing ? QStringLiteral("播放") : QStringLiteral("暂停"));
    });
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
    m_window = window;
    return window;
}

void CMediaPlayerManager::openMediaOutClassRoom(MediaInfo* info, const QPoint& pos, const QRect& area, QWidget* parent)
{
    if (!info)
        return;
    QWidget* window = createPlayer(*info, parent);
    m_masked = false;
    window->resize(kPlayerSize);
    const QPoint global = parent ? parent->mapToGlobal(pos) : pos;
    window->move(insideArea(QRect(global, window->size()), area));
    window->show();
}

void CMediaPlayerManager::openMicroMediaOutClassRoom(MediaInfo* info, const QRect& area, QWidget* parent)
{
    if (!info)
        return;
    QWidget* window = createPlayer(*info, parent);
    m_masked = true;
    // The masked form covers the whole area, its picture in the middle.
    window->setGeometry(area.isValid() ? area : QRect(QPoint(0, 0), kPlayerSize));
    window->show();
}

void CMediaPlayerManager::closeMediaOutClassRoom()
{
    if (m_window) {
        QWidget* window = m_window;
        m_window = nullptr;
        window->hide();
        window->deleteLater();
    }
    m_masked = false;
}

// ---- players in the classroom (least form) -----------------------------------------------------

void CMediaPlayerManager::openMediaInClassRoomRes(MediaInfo* info, const QRect& area, QWidget* parent, bool sync)
{
    if (!info)
        return;
    closeInClassPlayer(false);
    m_inClassMedia = *info;
    // The same player window; the slot of the players outside the classroom stays empty.
    QWidget* window = createPlayer(*info, parent);
    m_window = nullptr;
    m_media = MediaInfo();
    window->resize(kPlayerSize);
    const QRect frame(area.center() - QPoint(kPlayerSize.width() / 2, kPlayerSize.height() / 2), kPlayerSize);
    window->move(insideArea(frame, area));
    m_inClassWindow = window;
    window->show();
    if (sync)
        CSocketControl::instance()->openMedia(*info);
}

void CMediaPlayerManager::closeInClassPlayer(bool sync)
{
    if (!m_inClassWindow)
        return;
    QWidget* window = m_inClassWindow;
    m_inClassWindow = nullptr;
    window->hide();
    window->deleteLater();
    if (sync && !m_inClassMedia.mediaId.isEmpty())
        CSocketControl::instance()->closeMedia(m_inClassMedia.mediaId);
}

bool CMediaPlayerManager::isAudioType(const MediaInfo* info)
{
    if (!info)
        return false;
    if (info->mediaKind == 2)
        return false;
    if (info->mediaKind != 0)
        return true;
    static const QStringList audio = {QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("aac"),
                                      QStringLiteral("m4a"), QStringLiteral("ogg"), QStringLiteral("flac")};
    return audio.contains(QFileInfo(QUrl(info->mediaUrl).path()).suffix().toLower());
}

void CMediaPlayerManager::closeVideoMediaInClassRoom()
{
    if (!isAudioType(&m_inClassMedia))
        closeInClassPlayer(false);
}

void CMediaPlayerManager::closeMicroVideoInClassRoom()
{
    // No micro-lecture player in the least form.
}

void CMediaPlayerManager::closeYqlMediaInClassRoom()
{
    closeInClassPlayer(false);
}

void CMediaPlayerManager::closeVideoMediaAndSyncInClassRoom()
{
    if (!isAudioType(&m_inClassMedia))
        closeInClassPlayer(true);
}

void CMediaPlayerManager::closeMediaAndSync()
{
    closeInClassPlayer(true);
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
