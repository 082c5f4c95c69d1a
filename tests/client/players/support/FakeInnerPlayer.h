#pragma once
// A seat player back end for tests: it records what reaches it as "play <url>", "seek <ms>",
// "stop", "pause", "mute <0|1>" and "show <0|1>" lines, reports the inner state the test sets, and
// emits the three back-end signals on request. The factory puts one behind every facade of a
// supported type and keeps guarded pointers to them.
#include "CYqYavInnerPlayer.h"
#include "CYqYavPlayer.h"
#include "CYqYavPlayerManager.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <atomic>

class FakeInnerPlayer : public CYqYavInnerPlayer
{
public:
    void play(QString url) override { note(QStringLiteral("play ") + url); }
    void pause() override { note(QStringLiteral("pause")); }
    void stop() override { note(QStringLiteral("stop")); }
    void seek(qint64 positionMs) override { note(QStringLiteral("seek %1").arg(positionMs)); }
    void mute(bool on) override { note(QStringLiteral("mute %1").arg(on ? 1 : 0)); }
    int getYavInnerPlayerState() override { return state; }
    void show(bool visible) override
    {
        visibleNow = visible;
        note(QStringLiteral("show %1").arg(visible ? 1 : 0));
    }
    void update() override {}
    void resize(int width, int height) override { size = QSize(width, height); }
    void setGeometry(int x, int y, int width, int height) override { geometry = QRect(x, y, width, height); }

    void emitFirstFrame() { emit sigYavInnerPlayerShowFirstFrame(); }
    void emitStarted() { emit sigYavInnerPlayerStarted(); }
    void emitError(const QString& error) { emit sigYavInnerPlayerError(error); }

    // Read by the manager's worker thread.
    std::atomic<int> state{3};
    bool visibleNow = false;
    QSize size;
    QRect geometry;
    QStringList calls;
    // Kept by the test, so that it outlives the fake.
    QStringList* journal = nullptr;

private:
    void note(const QString& call)
    {
        calls << call;
        if (journal)
            *journal << call;
    }
};

struct FakeInnerPlayers {
    // Installs the factory; supported types only (0 and 1), as the real one.
    void install()
    {
        CYqYavPlayerManager::instance()->setInnerPlayerFactory(
            [this](CYqYavPlayer::YavPlayerType type, const QString&, QWidget*) -> CYqYavInnerPlayer* {
                if (type != CYqYavPlayer::PlayerTypeQtAV && type != CYqYavPlayer::PlayerTypeAgoraSdk)
                    return nullptr;
                auto* fake = new FakeInnerPlayer;
                fake->state = initialState;
                made << fake;
                return fake;
            });
    }
    void uninstall() { CYqYavPlayerManager::instance()->setInnerPlayerFactory({}); }
    FakeInnerPlayer* last() const { return made.isEmpty() ? nullptr : made.last().data(); }

    int initialState = 3;
    QList<QPointer<FakeInnerPlayer>> made;
};
