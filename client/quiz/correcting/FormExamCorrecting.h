#pragma once
// The fill-in correcting window: the question's title, whether its answers are published, the
// submitted, corrected and class counts and the paged table of students. Deletes itself when
// closed.
#include "ClassroomExamRecords.h"

#include <QWidget>

class CEmptyExamInfoTip;
class CExamDataInfo;
class QLabel;
class QPushButton;
class QStackedLayout;

class FormExamCorrecting : public QWidget
{
    Q_OBJECT
public:
    explicit FormExamCorrecting(QWidget* parent = nullptr);

    void setBlankAnswerInfo(BlankAnswerInfo* info);
    void setTitleLabel(const QString& title);
    void setSubTitleLabel(bool published);
    void updateCountInfo(BlankAnswerInfo& info);
    void updateExamDataInfo(const ExamCorrectInfo* info);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subTitleLabel() const { return m_subTitle; }
    QLabel* submittedLabel() const { return m_submitted; }
    QLabel* correctedLabel() const { return m_corrected; }
    QLabel* classTotalLabel() const { return m_classTotal; }
    CExamDataInfo* dataInfo() const { return m_dataInfo; }
    bool isEmptyTipShown() const;

private:
    QLabel* m_title = nullptr;
    QLabel* m_subTitle = nullptr;
    QLabel* m_submitted = nullptr;
    QLabel* m_corrected = nullptr;
    QLabel* m_classTotal = nullptr;
    QStackedLayout* m_stack = nullptr;
    CEmptyExamInfoTip* m_emptyTip = nullptr;
    CExamDataInfo* m_dataInfo = nullptr;
};
