#pragma once
// The popup over the tool bar's exam button once an exam of the lesson has ended: the type of the
// most recent exam, "View Data" (open that exam's data) and "Retake Exam" (start a new exam).
#include <QWidget>

class QLabel;
class QPushButton;

class CExamSettingMenu : public QWidget
{
    Q_OBJECT
public:
    explicit CExamSettingMenu(QWidget* parent = nullptr);

    void updateExamTypeName();
    void viewRecentExamData(bool checked);
    void retakeExam();

    QLabel* typeNameLabel() const { return m_typeName; }
    QPushButton* viewDataButton() const { return m_viewData; }
    QPushButton* retakeButton() const { return m_retake; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_viewData = nullptr;
    QPushButton* m_retake = nullptr;
    QLabel* m_typeName = nullptr;
};
