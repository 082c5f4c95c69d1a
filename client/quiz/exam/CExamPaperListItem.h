#pragma once
// One paper row of the exam setting page: a radio button with the paper's title, its question
// count and total score, and a tag for a deleted or withdrawn paper, which cannot be chosen.
#include "ClassroomExamRecords.h"

#include <QPushButton>

class CElidedRadioButton;
class QLabel;

class CExamPaperListItem : public QPushButton
{
    Q_OBJECT
public:
    // 0 the paper can be chosen, 1 deleted, 2 withdrawn.
    enum Flag { Selectable = 0, Deleted = 1, Withdrawn = 2 };

    CExamPaperListItem(const ExamContent& paper, QWidget* parent = nullptr);

    void setItemChecked(bool checked);
    QString examPaperName() const;
    int flag() const { return m_flag; }
    CElidedRadioButton* radioButton() const { return m_radio; }

signals:
    void sigPaperSelected(bool checked);
    void sigShowToast(const QString& tip);

private:
    void onClicked(bool checked, bool fromRadio);

    CElidedRadioButton* m_radio = nullptr;
    QLabel* m_flagLabel = nullptr;
    int m_flag = Selectable;
};
