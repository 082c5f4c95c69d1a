#pragma once
// The exam record list: a header and one row per exam of the lesson.
#include "ClassroomExamRecords.h"

#include <QWidget>

class QListWidget;

class CExamRecordListView : public QWidget
{
    Q_OBJECT
public:
    explicit CExamRecordListView(QWidget* parent = nullptr);
    ~CExamRecordListView() override;

    void updateRecordDetails(const QList<ExamRecord>& records);
    void addItems(const QList<ExamRecord>& records);
    void addItem(const ExamRecord& record);
    void clearRecordDetail();
    QListWidget* recordList() const { return m_list; }

signals:
    void sigCloseClassroomExam();

private:
    QListWidget* m_list = nullptr;
};
