#pragma once
// The 800 x 465 lesson-feedback window over a mask on the parent: a banner, a close button and
// the rating card. Submitting or closing emits sigCloseFeedBack and deletes the window.
#include "CMaskWidget.h"

#include <QPointer>
#include <QWidget>

class CFeedbackCtentWidget;
class QPushButton;

class CFeedbackWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CFeedbackWidget(QWidget* parent);

    CFeedbackCtentWidget* content() const { return m_content; }
    QPushButton* closeButton() const { return m_closeButton; }
    CMaskWidget* mask() const { return m_mask; }

signals:
    void sigCloseFeedBack();

public slots:
    void closeFeedback();

private:
    QPointer<CMaskWidget> m_mask;
    CFeedbackCtentWidget* m_content = nullptr;
    QPushButton* m_closeButton = nullptr;
};
