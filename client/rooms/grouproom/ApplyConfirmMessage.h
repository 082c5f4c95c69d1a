#pragma once
// The student's confirm box before applying to a group room, over a mask on the window. It only
// answers; its owner closes it.
#include <QWidget>

class QLabel;
class QPushButton;

class ApplyConfirmMessage : public QWidget
{
    Q_OBJECT
public:
    explicit ApplyConfirmMessage(QWidget* window);

    QLabel* contentLabel() const { return m_content; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void sigApplyConfirmed(bool confirmed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUI();
    void initStyle();

    QLabel* m_head = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_content = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
};
