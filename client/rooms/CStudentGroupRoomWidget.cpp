#include "CStudentGroupRoomWidget.h"

CStudentGroupRoomWidget::CStudentGroupRoomWidget(QWidget* parent)
    : QWidget(parent)
{
}
