#include "CFormAgreeSwitchToTutor.h"

CFormAgreeSwitchToTutor::CFormAgreeSwitchToTutor(QWidget* parent)
    : QWidget(parent)
{
}
