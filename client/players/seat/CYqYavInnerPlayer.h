#pragma once
// The back end behind a seat player: a parentless, never-shown QWidget whose view lives in the
// parent given at creation. getYavInnerPlayerState() tells the manager's queue whether an action
// may run: 0 the view is gone, 1 nothing is opened, 2 to 5 opening, open, playing or stopping,
// stopped. It only reads plain state and changes nothing.
#include <QString>
#include <QWidget>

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

signals:
    void sigYavInnerPlayerShowFirstFrame();
    void sigYavInnerPlayerStarted();
    void sigYavInnerPlayerError(QString error);
};
