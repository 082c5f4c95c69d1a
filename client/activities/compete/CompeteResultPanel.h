#pragma once
// The result disc of a competitive answer: the winner's name, or nobody. The class holder puts
// the winner on stage or on the microphone and closes the result for the next race; every other
// client counts three seconds down on the close button and then asks to close. GUI thread only.
#include "FeatureRecords.h"
#include "YqUserInfo.h"

#include <QWidget>

class CElidedLabel;
class QLabel;
class QPushButton;
class QTimer;

class CompeteResultPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CompeteResultPanel(QWidget* parent);
    ~CompeteResultPanel() override;

    void setCurrentCompetitiveAnswerInfo(const CompetitiveAnswerInfo& info);
    void showResponder(const CompetitiveAnswerInfo& info);
    void showNoResponder();
    void autoCloseTimer();
    void destroyTimer();
    void restoreUI();
    void updateStepupButtonStatus(const YqUserInfo& user);
    void updateLianmaiButtonStatus(const YqUserInfo& user);
    void updateUserOnTableAndLianmaiStatus(const YqUserInfo& user);

    const CompetitiveAnswerInfo& currentInfo() const { return m_info; }
    int secondsLeft() const { return m_secondsLeft; }
    bool isCountingDown() const;
    QWidget* completeWidget() const { return m_completeWidget; }
    QLabel* noResponderTip() const { return m_noCompeteTip; }
    QLabel* successLabel() const { return m_successLabel; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QPushButton* stepupButton() const { return m_stepupButton; }
    QPushButton* lianmaiButton() const { return m_lianmaiButton; }
    QPushButton* closeButton() const { return m_restartButton; }

signals:
    void sigHideResultPanel();
    void sigAutoClose();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void countDown();

    CompetitiveAnswerInfo m_info;
    QWidget* m_completeWidget = nullptr;
    QLabel* m_noCompeteTip = nullptr;
    QLabel* m_successLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QPushButton* m_stepupButton = nullptr;
    QPushButton* m_lianmaiButton = nullptr;
    QPushButton* m_restartButton = nullptr;
    QTimer* m_autoCloseTimer = nullptr;
    int m_secondsLeft = 3;
    bool m_holder = false;
};
