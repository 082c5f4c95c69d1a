#pragma once
// The teacher's and tutor's hands-up button over the bottom-right corner of the courseware: how
// many hands are up, out of how many, with a bouncing hand while one is up. A click asks the
// roster to open the hands-up list. GUI thread only.
#include <QPushButton>
#include <QWidget>

class CHandsAnimationButton;
class QLabel;

class CHandsupPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CHandsupPushButton(QWidget* parent);

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }
    CHandsAnimationButton* animationButton() const { return m_animation; }

public slots:
    void startHands();
    void stopHands();
    // "count/sum", each "99+" from 100 up and never below 0; disabled while the count is 0.
    void updateHandsUpCount(int handsUpCount, int handsSum);

private:
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    CHandsAnimationButton* m_animation = nullptr;
};

class CHandsupToolWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CHandsupToolWidget(QWidget* parent);

    int handsUpCount() const { return m_handsUpCount; }
    // A negative count becomes 0.
    void updateHandsUpCount(int handsUpCount, int handsSum);
    CHandsupPushButton* pushButton() const { return m_button; }

public slots:
    // Places the button 10 px inside the bottom-right corner of the courseware area.
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);

signals:
    void sigHandsupClicked();

private:
    CHandsupPushButton* m_button = nullptr;
    int m_handsUpCount = 0;
};
