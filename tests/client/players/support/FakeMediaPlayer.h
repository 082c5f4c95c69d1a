/*
 * Commands add one line each to a call list, after setting their field if they have one; queries
 * copy a field out and leave no line. The slots whose names begin with "on" forward to the same
 * commands, so a request made through them and a direct call read alike in the list. The mutex
 * guards that list alone, so lines may be added on one thread and taken on another, while the
 * state fields are plain members.
 */
#pragma once
// A back end for the player widgets' tests: records every command and query it is asked (with
// arguments), answers from fields the test sets, and emits its signals when the test says.
#include "CBaseMediaPlayer.h"

#include <QMutex>
#include <QStringList>

class FakeMediaPlayer : public CBaseMediaPlayer
{
    Q_OBJECT
public:
    // Opening leaves playing, position and completed as they are; a test that needs them changed
    // sets them itself.
    bool open(const QString& path, qint64 startPos) override { return note(QStringLiteral("open(%1,%2)").arg(path).arg(startPos)); }
    bool play() override { playing = true; return note("play"); }
    bool pause() override { playing = false; return note("pause"); }
    bool stop() override { playing = false; return note("stop"); }
    bool seek(qint64 pos) override { return note(QStringLiteral("seek(%1)").arg(pos)); }
    bool mute(bool m) override { muted = m; return note(QStringLiteral("mute(%1)").arg(m)); }
    bool getMute(bool& m) override { m = muted; return true; }
    bool adjustPlayoutVolume(int v) override { volume = v; return note(QStringLiteral("volume(%1)").arg(v)); }
    bool getPlayoutVolume(int& v) override { v = volume; return true; }
    bool getPlayPosition(qint64& p) override { p = position; return true; }
    bool getDuration(qint64& d) override { d = duration; return true; }
    bool isPlay() override { return playing; }
    bool isPlayCompleted() override { return completed; }
    bool setView(void*) override { return true; }
    bool setRenderMode(agora::media::base::RENDER_MODE_TYPE) override { return true; }
    int registerVideoFrameObserver(agora::media::base::IVideoFrameObserver* o) override { observer = o; note("register"); return 1; }
    int unregisterVideoFrameObserver(agora::media::base::IVideoFrameObserver*) override { observer = nullptr; note("unregister"); return 1; }
    int getSdkPlayerState() override { return 3; }

    void onReleaseMediaPlayer() override { note("release"); }
    void onOpenMediaPlayer(const QString& path, int64_t startPos) override { open(path, startPos); }
    void onPlayMediaPlayer() override { play(); }
    void onStopMediaPlayer() override { stop(); }
    void onPauseMediaPlayer() override { pause(); }
    void onSeekMediaPlayer(int64_t pos) override { seek(pos); }

    // Swaps the list out under the lock, so each line is handed over once; a test can also call it
    // just to discard the lines of its set-up.
    QStringList takeCalls()
    {
        QMutexLocker lock(&m_mutex);
        QStringList out;
        out.swap(m_calls);
        return out;
    }

    bool playing = false;
    bool muted = false;
    bool completed = false;
    int volume = 100;
    qint64 position = 0;
    qint64 duration = 0;
    agora::media::base::IVideoFrameObserver* observer = nullptr;

private:
    // Returns true so that a command can return it directly; every bool command therefore reports
    // success.
    bool note(const QString& call)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << call;
        return true;
    }
    QMutex m_mutex;
    QStringList m_calls;
};
