#pragma once
// The teacher's in-class settings pop-up. Least form: an empty frameless pop-up, deleted when
// closed, that remembers whether it may show its own toasts.
#include <QWidget>

class CSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSettingWidget(QWidget* parent);

    void setToastVisible(bool visible) { m_toastVisible = visible; }
    bool isToastVisible() const { return m_toastVisible; }

private:
    bool m_toastVisible = true;
};
