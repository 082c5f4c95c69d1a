#pragma once
// One student's row of a question's detail list: time and the chosen answer (green when
// correct), with the step and voice buttons.
#include "CAnswerListItem.h"

class CAnswerDetailListItem : public CAnswerListItem
{
    Q_OBJECT
public:
    CAnswerDetailListItem(const StudentAnswerDetail& detail, QWidget* parent = nullptr);

    static const Geometry& geometry();

protected:
    void aboutToStep(const QString& userId, bool stepDown) override;

private:
    CElidedLabel* m_answer = nullptr;
};
