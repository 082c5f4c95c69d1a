/*
 * Extends the video player for a series of lecture videos: it counts the seconds watched, reports
 * them through m_syncControl, and covers the finished video with a panel offering the next video,
 * the exam or leaving. The seconds gather in m_accSeconds, go out through report(), and are
 * subtracted when microUserVideoAccAck() confirms them; a refusal starts a retry with a growing
 * delay. At the end of a video the panel comes up at once if an unfinished one is known. Otherwise
 * a fresh list is asked for, and setMicroUserVideoList() shows the panel when it comes.
 */
#include "CMicroVideoPlayerWidget.h"

#include "CSyncMicroVideoPlayerControl.h"
#include "CYqYavCore.h"
#include "PlayerPageMessages.h"
#include "PlayerStudyRoomSeams.h"
#include "UrlUtility.h"
#include "YqTrackAgent.h"

#include <QBoxLayout>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace {

// The selectors match the object names given in createCompletedWidget(), so a name has to change
// in both places.
const char* const kCompletedStyle = R"(
QWidget#play_completed_widget { background-color: rgba(0, 0, 0, 0.8); }
QLabel#option_title_label { min-height: 22px; max-height: 22px; font-size: 16px; font-weight: 500; color: white; }
QLabel#option_content_label { min-height: 22px; max-height: 22px; font-size: 16px; font-weight: 400; color: rgba(255, 255, 255, 0.5); }
QPushButton#option_button { min-width: 148px; max-width: 148px; min-height: 40px; max-height: 40px;
    background-color: rgba(239, 76, 79, 1); color: white; border: none; border-radius: 20px; font-size: 16px; font-weight: 500; }
)";

// The wait before the first retry; microUserVideoAccAck() doubles it from there up to
// maxRetryDelayMs().
constexpr int kFirstRetryDelayMs = 2000;

} // namespace

CMicroVideoPlayerWidget::CMicroVideoPlayerWidget(QWidget* parent)
    : CVideoPlayerWidget(parent)
{
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &CMicroVideoPlayerWidget::onRetryViewAcc);
}

CMicroVideoPlayerWidget::~CMicroVideoPlayerWidget()
{
    delete m_syncControl;
    m_syncControl = nullptr;
}

// Takes ownership: the previous control is deleted here and the last one in the destructor.
// Passing the current one again keeps it. The seconds timer is created for a student alone, so for
// other users m_accTimer stays null and no time is counted.
void CMicroVideoPlayerWidget::setSyncMicroVideoPlayerControl(CSyncMicroVideoPlayerControl* control)
{
    if (control != m_syncControl) {
        delete m_syncControl;
        m_syncControl = control;
    }
    if (CYqYavCore::instance()->isSelfStudent() && !m_accTimer) {
        m_accTimer = new QTimer(this);
        m_accTimer->setInterval(1000);
        connect(m_accTimer, &QTimer::timeout, this, &CMicroVideoPlayerWidget::onCountAccTime);
    }
}

// Builds the panel once and leaves it hidden. Until it has run, showPlayCompletedUi() does
// nothing.
void CMicroVideoPlayerWidget::createCompletedWidget()
{
    if (m_completedWidget)
        return;
    m_completedWidget = new QWidget(this);
    m_completedWidget->setObjectName(QStringLiteral("play_completed_widget"));
    m_completedWidget->setAttribute(Qt::WA_StyledBackground);
    m_completedWidget->setStyleSheet(QString::fromLatin1(kCompletedStyle));
    auto* layout = new QVBoxLayout(m_completedWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addSpacing(64);
    m_optionTitleLabel = new QLabel(m_completedWidget);
    m_optionTitleLabel->setObjectName(QStringLiteral("option_title_label"));
    // Plain text, because the title includes a video name from the list, and characters in it that
    // look like markup should appear as they are.
    m_optionTitleLabel->setTextFormat(Qt::PlainText);
    m_optionTitleLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_optionTitleLabel);
    layout->addSpacing(14);
    m_optionContentLabel = new QLabel(m_completedWidget);
    m_optionContentLabel->setObjectName(QStringLiteral("option_content_label"));
    m_optionContentLabel->setTextFormat(Qt::PlainText);
    m_optionContentLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_optionContentLabel);
    layout->addSpacing(35);
    m_optionButton = new QPushButton(m_completedWidget);
    m_optionButton->setObjectName(QStringLiteral("option_button"));
    m_optionButton->setFlat(true);
    m_optionButton->setFocusPolicy(Qt::NoFocus);
    m_optionButton->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_optionButton, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    layout->addStretch();
    m_completedWidget->hide();
    connect(m_optionButton, &QPushButton::clicked, this, [this](bool) { onBtOption(); });
    // The panel is a child of this widget, while the view's geometry is relative to the view's own
    // parent. A view at (10, 20) in a parent that starts at (0, 40) here puts the panel at (10,
    // 60).
    if (QWidget* view = videoView())
        m_completedWidget->setGeometry(view->geometry().translated(view->parentWidget()->mapTo(this, QPoint(0, 0))));
}

// Keeps the first entry for an id, so that the lookups by videoId have one answer. The loop works
// on a copy of each entry, which lets it correct negative times without touching the caller's
// list.
void CMicroVideoPlayerWidget::setMicroUserVideoList(const QList<StartStudyMicroUserVideo>& list)
{
    QList<StartStudyMicroUserVideo> kept;
    QSet<QString> ids;
    for (StartStudyMicroUserVideo video : list) {
        if (video.videoId.isEmpty() || video.videoUrl.isEmpty() || ids.contains(video.videoId)) {
            qWarning() << "micro lecture: a video without id or address, or a second copy, left out:" << video.videoId;
            continue;
        }
        if (video.videoDuration < 0 || video.curViewTime < 0) {
            qWarning() << "micro lecture: negative times of video" << video.videoId << "taken as 0";
            video.videoDuration = qMax(video.videoDuration, 0);
            video.curViewTime = qMax(video.curViewTime, 0);
        }
        ids.insert(video.videoId);
        kept.append(video);
    }
    m_videoList = kept;
    // onPlayCompleted() put off the panel until this list came; the flag is cleared so that a
    // later list does not bring the panel up again.
    if (m_waitingForList) {
        m_waitingForList = false;
        showPlayCompletedUi();
    } else if (m_optionMode == NextVideo && m_completedWidget && m_completedWidget->isVisible()) {
        // The announced video may be finished by now: name the one that will play, or offer
        // the exam or leaving when none is left.
        StartStudyMicroUserVideo next;
        if (nextMicroUserVideo(mediaId(), next)) {
            // Just the title changes. A running countdown goes on, and openNextMicroUserVideo()
            // looks up the video afresh when it ends.
            m_optionTitleLabel->setText(tr("next section:") + next.videoName);
        } else {
            // The countdown belongs to a next video; with none left it must not fire behind the
            // exam or leave panel.
            if (m_nextTimer)
                m_nextTimer->stop();
            showPlayCompletedUi();
        }
    }
}

// Handles the answer to a report. If 60 seconds were reported and 63 are counted by the time it is
// confirmed, 3 remain for the next report. Clearing m_reportedSeconds keeps a second confirmation
// from subtracting them again.
void CMicroVideoPlayerWidget::microUserVideoAccAck(bool effect)
{
    if (effect) {
        m_accSeconds = qMax(0, m_accSeconds - m_reportedSeconds);
        m_reportedSeconds = 0;
        m_retryDelayMs = 0;
        m_retryTimer->stop();
        // The next minute counts from the minute's report the room took.
        if (m_minuteReportPending)
            m_secondsToReport = 60;
        m_minuteReportPending = false;
        return;
    }
    // After closeMedia() a refusal starts no new retry.
    if (!m_syncControl || m_closed)
        return;
    // Sent again later, waiting longer each time; the seconds stay counted for the next report.
    m_retryDelayMs = m_retryDelayMs == 0 ? kFirstRetryDelayMs : qMin(m_retryDelayMs * 2, maxRetryDelayMs());
    m_retryTimer->start(m_retryDelayMs);
}

// Gives 0 when no retry is waiting, even if m_retryDelayMs still holds the last delay.
int CMicroVideoPlayerWidget::retryDelayMs() const
{
    return m_retryTimer->isActive() ? m_retryDelayMs : 0;
}

void CMicroVideoPlayerWidget::onRetryViewAcc()
{
    report(true);
}

// Looks for the first unfinished video after the current one and wraps around at the end: with
// four videos and the current one at index 2, it tries 3, 0 and 1. The current video is not a
// candidate. If its id is not in the list, the answer is false and next is left untouched.
bool CMicroVideoPlayerWidget::nextMicroUserVideo(const QString& current, StartStudyMicroUserVideo& next) const
{
    int at = -1;
    for (int i = 0; i < m_videoList.size(); ++i) {
        if (m_videoList.at(i).videoId == current) {
            at = i;
            break;
        }
    }
    const int n = m_videoList.size();
    if (at < 0 || n <= 1)
        return false;
    for (int step = 1; step < n; ++step) {
        const StartStudyMicroUserVideo& candidate = m_videoList.at((at + step) % n);
        if (!candidate.viewCompleted) {
            next = candidate;
            return true;
        }
    }
    return false;
}

void CMicroVideoPlayerWidget::openNextMicroUserVideo()
{
    StartStudyMicroUserVideo next;
    if (!nextMicroUserVideo(mediaId(), next)) {
        showPlayCompletedUi(); // nothing left to play: the exam or leaving
        return;
    }
    // The id has to be in place before the video opens, because openVideoFileNoSync() reports
    // under mediaId().
    setMediaId(next.videoId);
    setVideoName(next.videoName);
    // The list holds seconds and the player takes milliseconds: 95 of 300 seconds viewed starts at
    // 95000, and 300 of 300 starts again from 0. Widening before the multiplication avoids an int
    // overflow.
    const qint64 start = next.curViewTime < next.videoDuration ? qint64(next.curViewTime) * 1000 : 0;
    openVideoFile(UrlUtility::webMediaAddress(next.videoUrl), start, false);
    if (m_syncControl)
        m_syncControl->syncGetBasicInfo();
}

// An id that is not in the list counts as not completed.
bool CMicroVideoPlayerWidget::videoIsPlayCompleted(const QString& videoId) const
{
    for (const StartStudyMicroUserVideo& video : m_videoList)
        if (video.videoId == videoId)
            return video.viewCompleted;
    return false;
}

// Picks the offer in a fixed order: an unfinished video first, then the exam if there is one, then
// leaving. m_optionMode records the choice, and onBtOption() acts on it.
void CMicroVideoPlayerWidget::showPlayCompletedUi()
{
    if (!m_completedWidget)
        return;
    StartStudyMicroUserVideo next;
    if (nextMicroUserVideo(mediaId(), next)) {
        m_optionTitleLabel->setText(tr("next section:") + next.videoName);
        m_optionContentLabel->hide();
        m_optionButton->setText(tr("next section"));
        m_optionMode = NextVideo;
        if (!m_nextTimer) {
            m_nextTimer = new QTimer(this);
            m_nextTimer->setSingleShot(true);
            m_nextTimer->setInterval(5000);
            connect(m_nextTimer, &QTimer::timeout, this, &CMicroVideoPlayerWidget::onNextMicroTime);
        }
        // Without a click the next video opens after 5 seconds, through onNextMicroTime().
        // Starting the timer again while it runs begins the 5 seconds anew.
        m_nextTimer->start();
    } else if (m_existExamTask) {
        // The praise depends on the current video being marked as completed in the list; otherwise
        // the text just states the end of play.
        m_optionTitleLabel->setText(videoIsPlayCompleted(mediaId())
                                        ? tr("that 's great! You've finished all the videos. Go and try to do the next problem")
                                        : tr("End of play, Go and try to do the next problem"));
        m_optionContentLabel->setText(QLatin1Char('[') + PlayerStudyRoomSeams::getStudyExamTitle() + QLatin1Char(']'));
        m_optionContentLabel->show();
        m_optionButton->setText(tr("go question"));
        m_optionMode = GoToExam;
    } else {
        m_optionTitleLabel->setText(videoIsPlayCompleted(mediaId()) ? tr("that's great! You've learned all the videos")
                                                                    : tr("End of play"));
        m_optionContentLabel->hide();
        m_optionButton->setText(tr("exit microLesson"));
        m_optionMode = Leave;
    }
    m_completedWidget->show();
    m_completedWidget->raise();
}

void CMicroVideoPlayerWidget::track(const QString& eventId)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(eventId, QStringLiteral("0000"));
}

void CMicroVideoPlayerWidget::onBtOption()
{
    switch (m_optionMode) {
    case NextVideo:
        // Stopped before opening, so that the countdown does not open a further video after the
        // click.
        if (m_nextTimer)
            m_nextTimer->stop();
        openNextMicroUserVideo();
        track(QStringLiteral("pc_stu_zbj_zxms_bfxgwk"));
        break;
    case GoToExam:
        sendJsExitMicroLessonPlayer(QStringLiteral("exam"));
        track(QStringLiteral("pc_stu_zbj_zxms_djst"));
        closeMedia();
        break;
    default:
        sendJsExitMicroLessonPlayer(QStringLiteral("exit"));
        track(QStringLiteral("pc_stu_zbj_zxms_tcwk"));
        closeMedia();
        break;
    }
}

// The countdown does the same as the click on the button, but is tracked under an event id of its
// own.
void CMicroVideoPlayerWidget::onNextMicroTime()
{
    openNextMicroUserVideo();
    track(QStringLiteral("pc_stu_zbj_zxms_zdbfwk"));
}

// Runs once a second while the video plays. After an open m_secondsToReport is 59, so the first
// report from here comes at the 59th tick, and the next ones 60 ticks apart unless a confirmation
// restarts the count.
void CMicroVideoPlayerWidget::onCountAccTime()
{
    ++m_accSeconds;
    if (--m_secondsToReport > 0)
        return;
    m_secondsToReport = 60;
    if (m_syncControl) {
        report(true);
        // Tells microUserVideoAccAck() to restart the minute from the moment of the confirmation.
        m_minuteReportPending = true;
    }
}

// A negative position means that the slider's position is taken.
void CMicroVideoPlayerWidget::report(bool inProgress, qint64 position)
{
    if (!m_syncControl)
        return;
    // A report carries every second not yet taken: a pending retry is part of it.
    m_retryTimer->stop();
    if (m_syncControl->syncVideoViewAcc(mediaId(), static_cast<int>(position < 0 ? videoSliderPos() : position), m_accSeconds,
                                         inProgress))
        m_reportedSeconds = m_accSeconds;
}

bool CMicroVideoPlayerWidget::isCounting() const
{
    return m_accTimer && m_accTimer->isActive();
}

bool CMicroVideoPlayerWidget::isNextPending() const
{
    return m_nextTimer && m_nextTimer->isActive();
}

// Sends the page a compact JSON object such as {"target":"exam"}; the callers here pass exam, exit
// or microLesson.
void CMicroVideoPlayerWidget::sendJsExitMicroLessonPlayer(const QString& target)
{
    playerpage::sendToClassroomWindow("sigSendMicroVideoJsMessageToWebView(QString,QString)",
                                      QStringLiteral("exit_micro_lesson_player"),
                                      playerpage::compactJson({{QStringLiteral("target"), target}}));
}

void CMicroVideoPlayerWidget::openVideoFileNoSync(const QString& path, qint64 startPos, bool pause)
{
    // A video opened by any route ends the countdown and removes the panel, which would otherwise
    // cover the new video.
    if (m_nextTimer)
        m_nextTimer->stop();
    if (m_completedWidget)
        m_completedWidget->hide();
    CVideoPlayerWidget::openVideoFileNoSync(path, startPos, pause);
    m_secondsToReport = 59;
    // The slider still shows the previous video here: the new one starts at startPos.
    report(true, qMax<qint64>(0, startPos));
}

void CMicroVideoPlayerWidget::closeMedia()
{
    if (m_accTimer)
        m_accTimer->stop();
    if (m_nextTimer)
        m_nextTimer->stop();
    // The final report goes out once, however often this method is called, and before the base
    // class closes the video whose id and position it carries.
    if (!m_closed)
        report(false);
    m_closed = true;
    // Stopped after the final report, so no retry is left running once the player is closed.
    m_retryTimer->stop();
    CVideoPlayerWidget::closeMedia();
}

// The page is told before the base class handles the click, and just when there is a control.
void CMicroVideoPlayerWidget::onBtCloseClicked()
{
    if (m_syncControl)
        sendJsExitMicroLessonPlayer(QStringLiteral("microLesson"));
    CVideoPlayerWidget::onBtCloseClicked();
}

void CMicroVideoPlayerWidget::onPlayCompleted()
{
    CVideoPlayerWidget::onPlayCompleted();
    if (!m_syncControl)
        return;
    report(true);
    StartStudyMicroUserVideo next;
    // The known list is enough to name a next video. With none left, a fresh list is asked for
    // first, since the closing text depends on whether this video is marked as completed.
    if (nextMicroUserVideo(mediaId(), next)) {
        showPlayCompletedUi();
        return;
    }
    if (m_syncControl->syncGetBasicInfo())
        m_waitingForList = true;
}

void CMicroVideoPlayerWidget::onUpdatePlayStatus(bool paused)
{
    CVideoPlayerWidget::onUpdatePlayStatus(paused);
    if (!m_accTimer)
        return;
    if (paused)
        m_accTimer->stop();
    else if (!m_accTimer->isActive())
        m_accTimer->start();
}

// The panel is not a child of the view, so it does not follow by itself and is placed again when
// the view moves or changes size. The event still goes on to the base class.
bool CMicroVideoPlayerWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_completedWidget && watched == videoView()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        QWidget* view = videoView();
        m_completedWidget->setGeometry(view->geometry().translated(view->parentWidget()->mapTo(this, QPoint(0, 0))));
    }
    return CVideoPlayerWidget::eventFilter(watched, event);
}
