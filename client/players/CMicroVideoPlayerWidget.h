#pragma once
// The micro-lecture player: the courseware video player for the videos of a self-study room's
// micro lesson. It keeps the student's list of videos, counts the seconds actually watched and
// reports them through its CSyncMicroVideoPlayerControl (every minute, on completion, on
// opening and on closing), shows a completion view with one action (the next video after a
// 5 s countdown, the room's exam, or leaving) and tells the courseware page when the student
// leaves. Without a control it only plays. GUI thread only.
#include "CSelfStudyRoomSocket.h"
#include "CVideoPlayerWidget.h"

#include <QList>

class CSyncMicroVideoPlayerControl;
class QLabel;
class QPushButton;
class QTimer;

class CMicroVideoPlayerWidget : public CVideoPlayerWidget
{
    Q_OBJECT
public:
    explicit CMicroVideoPlayerWidget(QWidget* parent = nullptr);
    ~CMicroVideoPlayerWidget() override;

    enum OptionMode { NextVideo = 0, GoToExam = 1, Leave = 2 };

    void setSyncMicroVideoPlayerControl(CSyncMicroVideoPlayerControl* control);
    CSyncMicroVideoPlayerControl* syncMicroVideoPlayerControl() const { return m_syncControl; }
    void createCompletedWidget();
    // Entries without a URL or id, later copies of an id and negative durations are dropped.
    void setMicroUserVideoList(const QList<StartStudyMicroUserVideo>& list);
    const QList<StartStudyMicroUserVideo>& microUserVideoList() const { return m_videoList; }
    // The room's answer to the last report: taken, or to be sent again later.
    void microUserVideoAccAck(bool effect);
    void setExistExamTask(bool exist) { m_existExamTask = exist; }
    bool nextMicroUserVideo(const QString& current, StartStudyMicroUserVideo& next) const;
    void openNextMicroUserVideo();
    bool videoIsPlayCompleted(const QString& videoId) const;
    void showPlayCompletedUi();
    void sendJsExitMicroLessonPlayer(const QString& target);

    // For the tests and the screenshots.
    QWidget* completedWidget() const { return m_completedWidget; }
    int optionMode() const { return m_optionMode; }
    int accSeconds() const { return m_accSeconds; }
    bool isWaitingForList() const { return m_waitingForList; }
    bool isCounting() const;
    bool isNextPending() const;
    // Delay before the next retry of a report the room did not take; 0 when none is pending.
    int retryDelayMs() const;

    // The longest wait between retries of a report the room did not take.
    static constexpr int maxRetryDelayMs() { return 60000; }

public slots:
    void openVideoFileNoSync(const QString& path, qint64 startPos, bool pause) override;
    void closeMedia() override;
    void onBtCloseClicked() override;
    void onPlayCompleted() override;
    void onUpdatePlayStatus(bool paused = true) override;
    void onBtOption();
    void onCountAccTime();
    void onNextMicroTime();
    void onRetryViewAcc();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The watch-time report at @p position (ms), by default the slider's.
    void report(bool inProgress, qint64 position = -1);
    void track(const QString& eventId);

    CSyncMicroVideoPlayerControl* m_syncControl = nullptr;
    QWidget* m_completedWidget = nullptr;
    QLabel* m_optionTitleLabel = nullptr;
    QLabel* m_optionContentLabel = nullptr;
    QPushButton* m_optionButton = nullptr;
    int m_optionMode = Leave;
    QList<StartStudyMicroUserVideo> m_videoList;
    QTimer* m_accTimer = nullptr;
    QTimer* m_nextTimer = nullptr;
    int m_accSeconds = 0;
    bool m_waitingForList = false;
    bool m_existExamTask = false;
    // Playing seconds until the next minute's report.
    int m_secondsToReport = 59;
    // A minute's report waits for the room's answer.
    bool m_minuteReportPending = false;
    // Seconds carried by the reports not yet answered.
    int m_reportedSeconds = 0;
    QTimer* m_retryTimer = nullptr;
    int m_retryDelayMs = 0;
    bool m_closed = false;
};
