#pragma once
// The teacher's posture reminder before the lesson starts: a picture with a text and "我知道了",
// placed beside the right-hand column of the classroom window.
#include <QWidget>

class CPostureRemindWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CPostureRemindWidget(QWidget* parent);

signals:
    void sigIknowClicked();

public slots:
    // The classroom window's global top-left.
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);
};
