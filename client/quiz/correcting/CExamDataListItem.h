#pragma once
// One student's row of the fill-in correcting table: name, time, the right, wrong and partly
// right counts and a button that opens the student's answers.
#include "ClassroomExamRecords.h"

#include <QWidget>

class CElidedLabel;
class CRequestGuard;
class QLabel;
class QPushButton;

class CExamDataListItem : public QWidget
{
    Q_OBJECT
public:
    CExamDataListItem(const ExamCorrectingData& data, QWidget* parent = nullptr);

    QPushButton* operateButton() const { return m_operate; }
    // The table's guard, which holds every row's button while one student's answers are asked for.
    void setRequestGuard(CRequestGuard* guard);
    QString timeText() const;

private:
    void onOperate(const ExamCorrectingData& data);

    CElidedLabel* m_name = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_right = nullptr;
    QLabel* m_wrong = nullptr;
    QLabel* m_partRight = nullptr;
    QPushButton* m_operate = nullptr;
};
