/*
 * Declares a page that swaps between the record list and an empty tip, and relays the list's close
 * request to its owner.
 */
#pragma once
// The exam record page: the lesson's exams, rebuilt from each record reply.
#include "ClassroomExamRecords.h"

#include <QWidget>

class CEmptyExamInfoTip;
class CExamRecordListView;
class QStackedLayout;

class FormExamRecord : public QWidget
{
    Q_OBJECT
public:
    explicit FormExamRecord(QWidget* parent = nullptr);

    void updateExamRecords(const ExamRecordInfo& info);
    CExamRecordListView* listView() const { return m_listView; }
    CEmptyExamInfoTip* emptyTip() const { return m_emptyTip; }
    bool isEmptyTipShown() const;

signals:
    // Forwarded from the list view; the page itself closes nothing.
    void sigCloseClassroomExam();

private:
    QStackedLayout* m_stack = nullptr;
    CEmptyExamInfoTip* m_emptyTip = nullptr;
    CExamRecordListView* m_listView = nullptr;
};
