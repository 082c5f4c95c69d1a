#include "FormHelpCenter.h"

#include <QCloseEvent>

FormHelpCenter::FormHelpCenter(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
}

void FormHelpCenter::closeEvent(QCloseEvent* event)
{
    emit sigClose();
    QWidget::closeEvent(event);
}
