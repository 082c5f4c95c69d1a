#pragma once
// Process-wide keeper of the centre tip and the bottom tip, each bound to one window at a time:
// a new message on the same window reuses its tip, another window gets a fresh one. GUI thread only.
#include "CMessageTip.h"

#include <QObject>

class CGlobalMessageTipManage : public QObject
{
    Q_OBJECT
public:
    static CGlobalMessageTipManage* instance();
    ~CGlobalMessageTipManage() override;

    // Null for a null window.
    CMessageTip* getCenterMessageTip(QWidget* window, CMessageTip::IconType icon);
    // A null window gives a parentless tip, placed on the screen.
    CMessageTip* getBottomMessageTip(QWidget* window, CMessageTip::IconType icon);

    CMessageTip* centerTip() const { return m_centerTip; }
    CMessageTip* bottomTip() const { return m_bottomTip; }

private:
    CGlobalMessageTipManage() = default;
    CMessageTip* tipFor(CMessageTip*& slot, QWidget* window, CMessageTip::IconType icon);

    CMessageTip* m_centerTip = nullptr;
    CMessageTip* m_bottomTip = nullptr;
};
