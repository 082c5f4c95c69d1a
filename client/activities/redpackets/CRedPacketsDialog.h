#pragma once
// The teacher's red-packets dialog opened from the classroom tool bar. Least form: the box with
// its title and close; choosing and sending red packets comes with the activity's own work.
#include "YqBaseMsgBox.h"

class CRedPacketsDialog : public YqBaseMsgBox
{
    Q_OBJECT
public:
    explicit CRedPacketsDialog(QWidget* parent);

    // Closes the dialog from outside (a video PK's mode chooser opening, the lesson ending).
    void forceCloseRedPacketDlg();
};
