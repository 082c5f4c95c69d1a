#pragma once
// The competitive-answer panel: a dark disc with a countdown ring, the big compete button and the
// result disc. The class holder starts and closes the race; students wait out the ready
// countdown, then press first. GUI thread only.
#include "FeatureRecords.h"
#include "Uifeatures.h"

#include <QPointer>
#include <QWidget>

class CRoundProgressBar;
class CompeteResultPanel;
#include <QPropertyAnimation>
class QPushButton;

class FormCompetitiveAnswer : public QWidget
{
    Q_OBJECT
public:
    explicit FormCompetitiveAnswer(QWidget* parent);

    void setCompetitiveAnswerInfo(const CompetitiveAnswerInfo& info);
    void setCurrentStatus(const CompeteStatus& status);
    void handleCompeteAnswer();
    void beginToCompete();
    void startTimerAnimation();
    void stopTimerAnimation();

    CompeteStatus currentStatus() const { return m_status; }
    const CompetitiveAnswerInfo& currentInfo() const { return m_info; }
    QPushButton* competeButton() const { return m_competeButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    CompeteResultPanel* resultPanel() const { return m_resultPanel; }
    CRoundProgressBar* ring() const { return m_ring; }
    QPropertyAnimation* countdown() const { return m_countdown.data(); }

    static constexpr int kPanelSide = 132;

signals:
    void sigTimerAnimationEnd(bool animated = true);

public slots:
    void restartCompetitiveAnswer();

private:
    void onTimerAnimationEnd(bool animated);
    void onCompeteClicked();
    void onCloseClicked();
    void showCompeteButton(const QString& text);

    QWidget* m_answerPanel = nullptr;
    QWidget* m_answerBackground = nullptr;
    CompetitiveAnswerInfo m_info;
    QPushButton* m_competeButton = nullptr;
    CompeteResultPanel* m_resultPanel = nullptr;
    CRoundProgressBar* m_ring = nullptr;
    QPointer<QPropertyAnimation> m_countdown;
    CompeteStatus m_status = -1;
    QPushButton* m_closeButton = nullptr;
    bool m_holder = false;
};
