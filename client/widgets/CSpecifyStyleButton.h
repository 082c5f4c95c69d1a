#pragma once
// Push button whose disabled look and behaviour are its own: 30 % opacity, the forbidden cursor
// and no clicks, while Qt still sees it enabled (hover, tool tip and focus keep working).
#include <QPushButton>

class CSpecifyStyleButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CSpecifyStyleButton(QWidget* parent);

    void setEnabled(bool enabled);
    void setDisabled(bool disabled);
    bool isEnabled() const { return m_enabled; }

protected:
    bool hitButton(const QPoint& pos) const override;

private:
    void applyLook();

    bool m_enabled = true;
};
