#pragma once
// The teacher's and tutor's hands-up button window beside the classroom window. Least form: the
// counts it shows and its place relative to the window.
#include <QWidget>

class CHandsupToolWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CHandsupToolWidget(QWidget* parent);

    int handsUpCount() const { return m_handsUpCount; }
    int handsSum() const { return m_handsSum; }
    // A negative count becomes 0.
    void updateHandsUpCount(int handsUpCount, int handsSum);

public slots:
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);

signals:
    void sigHandsupClicked();

private:
    int m_handsUpCount = 0;
    int m_handsSum = 0;
};
