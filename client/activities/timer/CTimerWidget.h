#pragma once
// The teacher's countdown panel: a title row, the minutes:seconds editor, four pages of buttons
// (setting, paused, running, completed) and a one-second clock. With a sync control every step
// is sent to the room; without one (the recording room) it runs alone and completes by itself.
#include <QTimer>
#include <QWidget>

#include <memory>

class CSyncTimerControl;
class QMediaPlayer;
class QPushButton;
class QStackedWidget;
class TimerTool;

class CTimerWidget : public QWidget
{
    Q_OBJECT
public:
    enum TimerUiStyle { Setting = 0, Paused = 1, Running = 2, Completed = 3 };

    explicit CTimerWidget(QWidget* parent);
    ~CTimerWidget() override;

    void setTime(int seconds);
    void setSyncTimerControl(CSyncTimerControl* control);
    void continueTimer();
    void pauseTimer();
    void closeTimer();
    void updateUiStyle(int style);

    int time() const;
    int uiStyle() const;
    bool isClockRunning() const { return m_clock.isActive(); }
    const QTimer& clock() const { return m_clock; }
    CSyncTimerControl* syncTimerControl() const { return m_syncControl.get(); }
    TimerTool* timerTool() const { return m_timerTool; }
    QMediaPlayer* player() const { return m_player; }
    // How often the completion sound was started.
    int soundsPlayed() const { return m_soundsPlayed; }

public slots:
    // Stops the clock, shows the completed page and plays the sound.
    void onTimerComplete();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private slots:
    void onCloseButtonClick();
    void onStartButtonClick();
    void onContinueButtonClick();
    void onPauseButtonClick();
    void onRestartButtonClick();
    void onContinueCancelButtonClick();
    void onPauseCancelButtonClick();
    void onTimeOut();
    void onTimerValueChanged();

private:
    QPushButton* makeButton(const QString& objectName, const QString& text, int width, const char* colour);
    void backToSetting();

    TimerTool* m_timerTool = nullptr;
    QStackedWidget* m_pages = nullptr;
    QTimer m_clock;
    QMediaPlayer* m_player = nullptr;
    std::unique_ptr<CSyncTimerControl> m_syncControl;
    int m_soundsPlayed = 0;
};
