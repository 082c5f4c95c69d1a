#pragma once
// The tutor's side of the hand-over: the lecturer's request with one button that accepts the
// class permission and closes the dialog.
#include <QWidget>

class QPushButton;

class CFormAgreeSwitchToTutor : public QWidget
{
    Q_OBJECT
public:
    explicit CFormAgreeSwitchToTutor(QWidget* parent);

    QPushButton* agreeButton() const { return m_agreeButton; }

public slots:
    void onAgreeSwitchToTutor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_agreeButton = nullptr;
    bool m_agreed = false;
};
