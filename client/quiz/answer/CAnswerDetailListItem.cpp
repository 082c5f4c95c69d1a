/*
 * Adds the answer column to the shared student row: the constructor makes the label, then has
 * buildRow() lay it out after the name and the time.
 */
#include "CAnswerDetailListItem.h"

#include "CElidedLabel.h"
#include "Utility.h"

#include <QDebug>

namespace {

const char* const kStyle = R"(
QLabel#answer_label[correct="true"] { color: #44D27D; }
QLabel#answer_label[correct="true"]:disabled { color: rgba(68, 210, 125, 0.4); }
)";

} // namespace

// Columns and gaps take 44+35+52+25+44+10 = 210 px and the margins 12, so the 340 px list leaves
// 118 px for the buttons while no scroll bar is shown.
const CAnswerListItem::Geometry& CAnswerDetailListItem::geometry()
{
    // Name, time, answer; the list is 340 px wide.
    static const Geometry measures{QMargins(6, 0, 6, 0), {44, 52, 44}, {35, 25, 10}, 2, 4};
    return measures;
}

CAnswerDetailListItem::CAnswerDetailListItem(const StudentAnswerDetail& detail, QWidget* parent)
    : CAnswerListItem(detail, parent)
{
    const QString answer = Utility::listToString(detail.resultOptions);
    m_answer = new CElidedLabel(this);
    m_answer->setObjectName(QStringLiteral("answer_label"));
    m_answer->setTextFormat(Qt::PlainText);
    m_answer->setElideWidth(0);
    m_answer->setText(answer.isEmpty() ? text("Not Answer") : answer);
    // Set before the style sheet below is applied, so the [correct="true"] rule matches without a
    // repolish.
    m_answer->setProperty("correct", detail.correct);
    buildRow({m_answer}, geometry(),
             {QStringLiteral("--"), QStringLiteral("QLabel{background:transparent;font-size:12px;color:rgba(255,255,255,0.2);}")});
    setStyleSheet(sharedStyle() + QString::fromLatin1(kStyle));
}

// Logs the direction the click handler chose, before the action runs.
void CAnswerDetailListItem::aboutToStep(const QString& userId, bool stepDown)
{
    qInfo() << "answer detail" << (stepDown ? "step down" : "step up") << userId;
}
