#pragma once
// The right-hand group-room panel. Least form: an empty panel.
#include <QWidget>

class CStudentGroupRoomWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CStudentGroupRoomWidget(QWidget* parent);
    void appThemeColorChanged() {}
};
