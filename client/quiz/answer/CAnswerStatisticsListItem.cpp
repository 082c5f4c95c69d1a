/*
 * Adds the answered count and the correct rate to the base row, placed by the same measures that
 * CAnswerStatisticsInfo uses for its header; a changed width therefore moves both.
 */
#include "CAnswerStatisticsListItem.h"

#include <QLabel>

const CAnswerListItem::Geometry& CAnswerStatisticsListItem::geometry()
{
    // Name, time, questions answered, correct rate.
    static const Geometry measures{QMargins(8, 0, 8, 0), {72, 56, 40, 52}, {8, 3, 2, 10}, 10, 6};
    return measures;
}

CAnswerStatisticsListItem::CAnswerStatisticsListItem(const StudentAnswerDetail& detail, QWidget* parent)
    : CAnswerListItem(detail, parent)
{
    m_answerNum = new QLabel(QString::number(detail.answerInfo.submitQuestionCount), this);
    m_answerNum->setObjectName(QStringLiteral("answer_num"));
    // arg fills %1 and leaves the last percent sign, so a rate of 85 reads "85%".
    m_correctRate = new QLabel(QStringLiteral("%1%").arg(detail.answerInfo.individualCorrectRate), this);
    m_correctRate->setObjectName(QStringLiteral("correct_rate"));
    buildRow({m_answerNum, m_correctRate}, geometry(), {QStringLiteral("/"), QString()});
    setStyleSheet(sharedStyle());
}
