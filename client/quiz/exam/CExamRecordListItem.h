#pragma once
// One exam of the lesson in the record list: paper, type, whether it runs, its duration and a
// "View" button that opens the exam's data on the courseware page.
#include "ClassroomExamRecords.h"

#include <QWidget>

class CElidedLabel;
class QLabel;
class QPushButton;

class CExamRecordListItem : public QWidget
{
    Q_OBJECT
public:
    CExamRecordListItem(const ExamRecord& record, QWidget* parent = nullptr);

    QPushButton* viewButton() const { return m_view; }
    QString progressText() const;
    QString durationText() const;

signals:
    void sigCloseClassroomExam();

private:
    void onView(const ExamRecord& record);

    CElidedLabel* m_name = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_duration = nullptr;
    QPushButton* m_view = nullptr;
};
