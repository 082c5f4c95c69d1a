#pragma once
// The student list's timed on-table settings: a switch and the rotation interval (15 to 100
// seconds in steps of 5). Every change is announced at once; the switch closes the pop-up.
#include "CArrowWidget.h"

class QLabel;
class QPushButton;

class CAutoOnTablePopupWidget : public CBasePopupWidget
{
    Q_OBJECT
public:
    CAutoOnTablePopupWidget(bool open, int interval, QWidget* parent);

    // Reports the switch to analytics and shows its knob.
    void updateStatus();
    int interval() const { return m_interval; }
    bool isOpen() const;

signals:
    void sigSetAutoOnTableOpen(bool bOpen);
    void sigSetAutoOnTableTime(int nTime);

public slots:
    void onBtOpenClicked();
    void onBtSubClicked();
    void onBtAddClicked();

private:
    void showInterval();

    int m_interval;
    QPushButton* m_btOpen = nullptr;
    QLabel* m_onKnob = nullptr;
    QLabel* m_offKnob = nullptr;
    QPushButton* m_btSub = nullptr;
    QLabel* m_intervalLabel = nullptr;
    QPushButton* m_btAdd = nullptr;
};
