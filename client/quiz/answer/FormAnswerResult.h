#pragma once
// The teacher's live results window of the answer machine: the elapsed answering time, End,
// Another, Publish Answer and Hide Answer, and the result views (the whole paper and one
// question). Everything it knows of the question comes from the core's current question;
// results arrive through the feature hub, requests go to the room socket. Three variants: the
// teacher of a lesson, an AI lesson's tutor (a read-only status in place of End) and the
// recording room (answering is local; End is reported by sigAnswerEnd). GUI thread only.
#include "AnswerQuestionRecords.h"
#include "SignalEventType.h"
#include "YqGlobal.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include "CLimitDClickPushButton.h"
#include "CYqMessageBox.h"

class CLoadingWidget;
class FormEndAnswerTip;
class FormPartQuestionResult;
class FormQuestionNavigation;
class FormTotalQuestionResult;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTimer;

class FormAnswerResult : public QWidget
{
    Q_OBJECT
public:
    explicit FormAnswerResult(QWidget* parent = nullptr);
    ~FormAnswerResult() override;

    // Lays the window out for the core's current question.
    void resetUI();
    // Shows @p state; with @p requestStatistics and a running question asks for its statistics.
    void setAnswerState(const YqGlobal::AnswerState& state, bool requestStatistics);
    void answerEnded();
    // The room refused or did not answer the end: End can be pressed again.
    void endFailed();
    void setQuestionNavigationVisible(bool visible);
    void showLoadingWidget(bool show);
    // Recording room: stops or restarts the answer clock; the shown time stays.
    void answerTimerPause(bool pause);
    // Recording room.
    void enableAnotherQuestion(bool enable);

    int elapsedSeconds() const { return m_elapsedSeconds; }
    bool isClockRunning() const;
    FormPartQuestionResult* partView() const { return m_partView; }
    FormTotalQuestionResult* totalView() const { return m_totalView; }
    FormQuestionNavigation* navigation() const { return m_navigation; }
    CLoadingWidget* loadingWidget() const { return m_loading; }
    // The open End or Another confirmation, if any.
    CYqMessageBox* confirmBox() const { return m_confirmBox; }

public slots:
    void onEndAnswer();
    void onAnotherQuestion();
    void onPublishAnswer();
    void onHideAnswer();
    void updateTiming();
    void updateAnswerStatistics(const QuestionStatistics& statistics);
    void updateAnswerStatisticsList(const QuestionStatisticsList& statisticsList);
    void updateAnswerResultPage(const QuestionResultPage& results);

signals:
    // Recording room: the teacher confirmed the end.
    void sigAnswerEnd();

protected:
    void updateAnswerState(const YqGlobal::AnswerState& state);
    void updateAIAnswerState(const YqGlobal::AnswerState& state);
    void startTimer();
    void stopTimer();

private:
    QPushButton* createActionButton(const QString& text, const char* name);
    // A result reached the compound question's views: the loading overlay has done its work.
    void loadingDone();
    void routeResult(const std::function<void()>& toPartView, const std::function<void()>& toTotalView);
    void onQuestionIndexChanged(int index);
    void onRoomResult(SignalEventType code);
    void askConfirmation(const QString& message, const QString& tip, void (FormAnswerResult::*confirmed)());
    void endConfirmed();
    void anotherConfirmed();
    // End stays disabled from a confirmed end until the answering has ended or the end failed.
    void lockEndButton();
    void unlockEndButton();

    QTimer* m_clock = nullptr;
    QLabel* m_timerLabel = nullptr;
    FormQuestionNavigation* m_navigation = nullptr;
    FormEndAnswerTip* m_endTip = nullptr;
    QLabel* m_navigationSeparator = nullptr;
    QStackedLayout* m_pages = nullptr;
    FormPartQuestionResult* m_partView = nullptr;
    FormTotalQuestionResult* m_totalView = nullptr;
    CLoadingWidget* m_loading = nullptr;
    QWidget* m_bottom = nullptr;
    QPushButton* m_end = nullptr;
    QPushButton* m_another = nullptr;
    QPushButton* m_publish = nullptr;
    QPushButton* m_hide = nullptr;
    QLabel* m_status = nullptr;
    int m_elapsedSeconds = 0;
    bool m_loadingShown = false;
    QPointer<CLimitDClickPushButton> m_endLimiter;
    QPointer<CYqMessageBox> m_confirmBox;
};
