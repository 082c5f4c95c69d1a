/*
 * Sets up a frameless pop-up that is deleted when closed.
 */
#include "CSettingWidget.h"

CSettingWidget::CSettingWidget(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}
