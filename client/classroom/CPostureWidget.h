#pragma once
// The posture outline over the teacher's video in the right-hand column; mouse events pass
// through it.
#include <QWidget>

class CPostureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CPostureWidget(QWidget* parent);

public slots:
    // The classroom window's global top-left.
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);
};
