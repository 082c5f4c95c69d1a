#pragma once
// The back end behind a seat player: a parentless, never-shown QWidget whose view lives in the
// parent given at creation. getYavInnerPlayerState() tells the manager's worker thread whether an
// action may run: 0 the view is gone, 1 nothing is opened, 2 to 5 opening, open, playing or
// stopping, stopped. The worker calls it on its own thread: a back end keeps that state in one
// atomic, which it updates on the GUI thread wherever its state changes.
#include <QString>
#include <QWidget>

#include <atomic>

class CYqYavInnerPlayer : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void play(QString url) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 positionMs) = 0;
    virtual void mute(bool on) = 0;
    virtual int getYavInnerPlayerState() = 0;
    virtual void show(bool visible) = 0;
    virtual void update() = 0;
    virtual void resize(int width, int height) = 0;
    virtual void setGeometry(int x, int y, int width, int height) = 0;
    // The user whose video it plays, as named in its reports; GUI thread.
    virtual void setUid(const QString& uid) { Q_UNUSED(uid) }

    // Any thread.
    int innerState() const { return m_innerState.load(); }

signals:
    void sigYavInnerPlayerShowFirstFrame();
    void sigYavInnerPlayerStarted();
    void sigYavInnerPlayerError(QString error);

protected:
    void setInnerState(int state) { m_innerState.store(state); }

private:
    std::atomic<int> m_innerState{1};
};
