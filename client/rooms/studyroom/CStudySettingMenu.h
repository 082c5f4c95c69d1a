#pragma once
// The pop-up beside the tool bar's study-room button once the last room is closed: view the
// latest room's data again, or start over.
#include <QWidget>

class QPushButton;

class CStudySettingMenu : public QWidget
{
    Q_OBJECT
public:
    explicit CStudySettingMenu(QWidget* parent = nullptr);

public slots:
    void viewRecentSelfStudyData(bool checked = false);
    void reSelfStudy();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_viewData = nullptr;
};
