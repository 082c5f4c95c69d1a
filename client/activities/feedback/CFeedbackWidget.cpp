#include "CFeedbackWidget.h"

CFeedbackWidget::CFeedbackWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(800, 465);
}

void CFeedbackWidget::closeFeedback()
{
    emit sigCloseFeedBack();
    close();
}
