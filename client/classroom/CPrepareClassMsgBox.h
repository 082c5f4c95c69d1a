#pragma once
// The teacher's prepare-class confirmation: one right button "准备上课"; the caller connects it.
#include "YqBaseMsgBox.h"

class CPrepareClassMsgBox : public YqBaseMsgBox
{
    Q_OBJECT
public:
    explicit CPrepareClassMsgBox(QWidget* parent);
};
