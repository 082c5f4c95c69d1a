#include "CfaceBeauty.h"

CfaceBeauty::CfaceBeauty(QWidget* parent)
    : QWidget(parent)
{
}
