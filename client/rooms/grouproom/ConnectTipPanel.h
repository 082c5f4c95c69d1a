#pragma once
// The tip at the bottom right of the courseware area while a group room runs and the local
// student or tutor is outside it: a tutor reads that the lecturer is connecting, a student gets
// the apply button.
#include <QWidget>

class QLabel;
class QPushButton;

class ConnectTipPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ConnectTipPanel(QWidget* parent);

    // true: "Applied" and disabled; false: "Apply join" and enabled.
    void setJoinStates(bool applied);

    QLabel* tutorTipLabel() const { return m_tutorTip; }
    QLabel* connectTipLabel() const { return m_connectTip; }
    QPushButton* joinButton() const { return m_joinButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUI();
    void initStyle();
    void onJoinClicked();

    QLabel* m_showLabel = nullptr;
    QLabel* m_tutorTip = nullptr;
    QLabel* m_connectTip = nullptr;
    QPushButton* m_joinButton = nullptr;
};
