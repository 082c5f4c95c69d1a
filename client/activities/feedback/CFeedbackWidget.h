#pragma once
// The 800 x 465 lesson-feedback form over the parent. Least form: an empty form that closes
// itself on request and says so.
#include <QWidget>

class CFeedbackWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CFeedbackWidget(QWidget* parent);

signals:
    void sigCloseFeedBack();

public slots:
    void closeFeedback();
};
