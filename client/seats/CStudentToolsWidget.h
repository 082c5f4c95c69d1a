#pragma once
// The student's tool bar: hand, note screenshot, countdown timer, skins. Least form: the hand and
// timer states the classroom window drives, and the note-screenshot signal.
#include <QWidget>

class CStudentToolsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CStudentToolsWidget(QWidget* parent);

    void startHands();
    void stopHands();
    bool isHandsUp() const { return m_handsUp; }
    void timerPause(int remainSeconds);
    void timerContinue(int remainSeconds);
    void timerComplete();
    void timerClose();
    // -1 while no countdown is shown.
    int timerRemainSeconds() const { return m_timerRemain; }
    void lessonStateChange();
    void appThemeColorChanged();

signals:
    void sigGrabCourseware();

private:
    bool m_handsUp = false;
    int m_timerRemain = -1;
};
