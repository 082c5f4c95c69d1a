/*
 * Adapts an AvPlayer window to the back-end interface used by the seat player. Calls are passed to
 * the window, while its position, duration and play state are folded into one number that the
 * manager's worker polls to decide what may run. That number is refreshed on the player's notices
 * and after a play. Seeks are filtered by thresholds shared by all instances, which come from the
 * built-in values, the settings file and the server, in rising priority.
 */
#include "CYqYavQtAVPlayer.h"

#include "AVPlayer.h"
#include "CYqYavCore.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QDir>
#include <QSettings>

#include <cstdlib>

// Built-in values, used until handleConfigQtAV replaces them and written to the settings file
// where a key is missing.
int CYqYavQtAVPlayer::m_maxGap = 5;
int CYqYavQtAVPlayer::m_maxSeekCount = 10;

namespace {

// The stored integer, or the current value written for the next start (and kept for this one).
int loadOrWrite(QSettings& settings, const QString& key, int current)
{
    if (settings.contains(key)) {
        bool ok = false;
        const int value = settings.value(key).toInt(&ok);
        if (ok)
            return value;
        // The unusable text stays in the file; only this run falls back to the current value.
        qWarning() << "qtavconfig: not an integer under" << key << "- keeping" << current;
        return current;
    }
    settings.setValue(key, current);
    return current;
}

} // namespace

QString CYqYavQtAVPlayer::configFilePath()
{
    return CYqYavCore::instance()->getExeConfigDir() + QStringLiteral("/qtavconfig.ini");
}

void CYqYavQtAVPlayer::handleConfigQtAV()
{
    const QString path = configFilePath();
    // The directory may not exist yet, and without it the missing keys could not be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings settings(path, QSettings::IniFormat);
    int gap = loadOrWrite(settings, QStringLiteral("qtav_seek_config/maxGap"), m_maxGap);
    int count = loadOrWrite(settings, QStringLiteral("qtav_seek_config/maxSeekCount"), m_maxSeekCount);
    // Writing now, not at destruction, lets the status checks below see a failed write.
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        qWarning() << "qtavconfig: can't write" << path;
    else if (settings.status() == QSettings::FormatError)
        qWarning() << "qtavconfig: unreadable" << path << "- defaults kept";
    // The server's values are applied after the sync and only to the locals, so they never reach
    // the file. With 8 in the file, a server value of 3 gives 3 and a server value of 0 leaves 8.
    const ServerAppConfig& server = CYqYavCore::instance()->appConfig.serverAppConfig;
    if (server.seekTimeMac > 0)
        gap = server.seekTimeMac;
    if (server.maxSeekCountMac > 0)
        count = server.maxSeekCountMac;
    m_maxGap = gap;
    m_maxSeekCount = count;
    qInfo() << "qtavconfig: maxGap" << m_maxGap << "maxSeekCount" << m_maxSeekCount;
}

CYqYavQtAVPlayer::CYqYavQtAVPlayer(const QString& uid, QWidget* parent)
    : CYqYavInnerPlayer(nullptr)
    , m_uid(uid)
{
    // The window becomes a child of the given parent, not of this object, so it can disappear
    // first; the guarded pointer then turns null.
    m_avPlayer = new AvPlayer(parent, 0);
    connect(m_avPlayer, &AvPlayer::sigAvPlayerShowFirstFrame, this, [this] { emit sigYavInnerPlayerShowFirstFrame(); });
    connect(m_avPlayer, &AvPlayer::sigAvPlayerStarted, this, [this] { emit sigYavInnerPlayerStarted(); });
    connect(m_avPlayer, &AvPlayer::sigAvPlayerError, this, [this](QString error) { emit sigYavInnerPlayerError(error); });
    connectPlayer();
    // Sets a state before any notice has come. With position and duration both 0 it is 1, which is
    // enough for the manager to release a first Play.
    refreshState();
}

CYqYavQtAVPlayer::~CYqYavQtAVPlayer()
{
    // A window with a parent is left to that parent. One without has no other owner here, and
    // deleteLater lets events already under way finish first.
    if (m_avPlayer && !m_avPlayer->parent()) {
        qInfo() << "CYqYavQtAVPlayer" << m_uid << "has no parent, call deleteLater here.";
        m_avPlayer->deleteLater();
    }
}

void CYqYavQtAVPlayer::connectPlayer()
{
    // State 0 stops the manager from releasing further actions to a back end whose window is gone.
    connect(m_avPlayer, &QObject::destroyed, this, [this] { setInnerState(0); });
    // Every change of the window's state comes from its player's notices, which the window
    // handles first (its connections are made before it is ready).
    connect(m_avPlayer, &AvPlayer::ready, this, [this] {
        QtAV::AVPlayer* player = m_avPlayer ? m_avPlayer->player() : nullptr;
        if (!player)
            return;
        // Signals given by name let one loop connect different signatures to a slot without
        // arguments. They are connected only at ready, when the inner player can be fetched.
        for (const char* notice : {SIGNAL(started()), SIGNAL(stopped()), SIGNAL(stopFinished()),
                                   SIGNAL(positionChanged(qint64)), SIGNAL(durationChanged(qint64))})
            connect(player, notice, this, SLOT(refreshState()));
        refreshState();
    });
}

void CYqYavQtAVPlayer::refreshState()
{
    setInnerState(m_avPlayer ? innerStateOf(m_avPlayer->mPosition, m_avPlayer->mDuration, m_avPlayer->mPlayState) : 0);
}

// State 1 admits every action but a Seek, 2 to 5 admit a Seek as well, and 0 holds everything
// back. Position 0 with duration 0 gives 1 whatever the play state; play state 2 with a duration
// of 60000 gives 3; play state 5 with that duration gives 0.
int CYqYavQtAVPlayer::innerStateOf(qint64 position, qint64 duration, int playState)
{
    if ((position == 0 && duration == 0) || playState == 0)
        return 1;
    if (playState >= 1 && playState <= 4)
        return playState + 1;
    return 0;
}

bool CYqYavQtAVPlayer::seekPasses(qint64 target, qint64 position, qint64 duration, int gapSeconds)
{
    // Without a known position or duration there is nothing to compare, so the seek goes through,
    // whatever its target.
    if (duration == 0 || position == 0)
        return true;
    // The division drops the fraction. At position 60000 with a gap of 5, a target of 65900 counts
    // as 5 seconds away and is refused, while 66000 counts as 6 and passes if it is far enough
    // from the end.
    const qint64 distance = std::llabs(target - position) / 1000;
    // The gap is added to the target as milliseconds, compared to the distance as seconds.
    return distance > gapSeconds && target + gapSeconds < duration && target > 0 && position > 0;
}

void CYqYavQtAVPlayer::play(QString url)
{
    if (!m_avPlayer || url.isEmpty())
        return;
    m_url = url;
    m_avPlayer->play(url);
    // Reads the state right after the call, so the worker need not wait for the next notice to see
    // a change.
    refreshState();
}

void CYqYavQtAVPlayer::pause() {}

void CYqYavQtAVPlayer::stop()
{
    if (m_avPlayer && m_avPlayer->isPlaying())
        m_avPlayer->stopUnload();
}

void CYqYavQtAVPlayer::seek(qint64 positionMs)
{
    if (!m_avPlayer)
        return;
    const qint64 position = m_avPlayer->mPosition;
    const qint64 duration = m_avPlayer->mDuration;
    if (!seekPasses(positionMs, position, duration, m_maxGap)) {
        qInfo() << "CYqYavQtAVPlayer::seek skipped, uid:" << m_uid << "target:" << positionMs << "position:" << position
                << "duration:" << duration << "gap:" << m_maxGap;
        return;
    }
    m_avPlayer->seekValue(positionMs);
    // A seek that passes the filter also calls OnPlay on a window that is not playing; a refused
    // one has returned before this.
    if (!m_avPlayer->isPlaying())
        m_avPlayer->OnPlay();
    m_avPlayer->OnTimerRefresh();
    YqTrackAgent* tracker = YqTrackAgent::instance();
    tracker->onEventTriger4NormalType(QStringLiteral("ai_play_seek"),
                                      {{QStringLiteral("play_progress"), QStringLiteral("json_int|%1").arg(positionMs)},
                                       {QStringLiteral("play_address"), m_url},
                                       {QStringLiteral("user_id"), m_uid}},
                                      QStringLiteral("0090"));
    // Only seeks that passed the filter are counted, and the count starts again from 0 after a
    // count report.
    const int made = m_seekCount++;
    if (made >= m_maxSeekCount) {
        tracker->onEventTriger4NormalType(QStringLiteral("ai_player_seekcount"),
                                          {{QStringLiteral("seekCount"), QStringLiteral("json_int|%1").arg(m_seekCount)},
                                           {QStringLiteral("play_address"), m_url},
                                           {QStringLiteral("user_id"), m_uid}},
                                          QStringLiteral("0090"));
        m_seekCount = 0;
    }
}

void CYqYavQtAVPlayer::mute(bool on)
{
    if (m_avPlayer)
        m_avPlayer->setMute(on);
}

int CYqYavQtAVPlayer::getYavInnerPlayerState()
{
    return innerState();
}

// The view calls from here on go straight to the window and do not depend on the play state, so
// they also work before the first play.
void CYqYavQtAVPlayer::show(bool visible)
{
    if (m_avPlayer)
        m_avPlayer->setVisible(visible);
}

void CYqYavQtAVPlayer::update()
{
    if (m_avPlayer)
        m_avPlayer->update();
}

void CYqYavQtAVPlayer::resize(int width, int height)
{
    if (m_avPlayer)
        m_avPlayer->resize(width, height);
}

void CYqYavQtAVPlayer::setGeometry(int x, int y, int width, int height)
{
    if (m_avPlayer)
        m_avPlayer->setGeometry(x, y, width, height);
}
