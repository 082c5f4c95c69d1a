/*
 * A small widget that offers two buttons and reports a click on either through one signal with the
 * button's id.
 */
#pragma once
// The capture overlay's bar: Cancel (id 11) and OK (id 12).
#include <QWidget>

class QButtonGroup;
class QPushButton;

class CYQScrawlBar : public QWidget
{
    Q_OBJECT
public:
    // Used as the button group's ids, so a click makes scrawlType carry these values.
    enum ButtonId { CancelId = 11, OkId = 12 };

    explicit CYQScrawlBar(QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* okButton() const { return m_ok; }

signals:
    void scrawlType(int id);

public slots:
    void onDealScrawlClicked(int id);

private:
    QWidget* m_background = nullptr;
    QButtonGroup* m_group = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
};
