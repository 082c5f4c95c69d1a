#pragma once
// The paged per-student answer list of one question: name, time, answer and the step and voice
// buttons of each student.
#include "CAnswerPagedList.h"

class CAnswerDetailInfo : public CAnswerPagedList
{
    Q_OBJECT
public:
    explicit CAnswerDetailInfo(QWidget* parent = nullptr);

protected:
    QWidget* createRow(const StudentAnswerDetail& detail, QWidget* parent) override;
};
