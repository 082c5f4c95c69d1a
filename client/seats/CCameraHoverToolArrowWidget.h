#pragma once
// The pop-up under a student seat: praise and step down, and for a teacher the red packet.
// The seat owns it, shows and hides it, and reacts to its signals.
#include "CArrowWidget.h"

#include <QPushButton>

class CCameraHoverToolArrowWidget : public CArrowWidget
{
    Q_OBJECT
public:
    explicit CCameraHoverToolArrowWidget(QWidget* parent);

    QPushButton* praiseButton() const { return m_praise; }
    QPushButton* stepDownButton() const { return m_stepDown; }
    // Null unless the own user is a teacher.
    QPushButton* redPacketButton() const { return m_redPacket; }

signals:
    void sigStepDown();
    void sigPraise();
    void sigRedPacket();

private:
    QPushButton* m_praise = nullptr;
    QPushButton* m_stepDown = nullptr;
    QPushButton* m_redPacket = nullptr;
};
