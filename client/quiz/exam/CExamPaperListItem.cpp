/*
 * Builds a row that is itself a button and holds a second one, the radio. The constructor turns
 * the paper's state into a flag that decides whether the two can be checked. A click on either
 * ends in onClicked, which copies the new state to the other and reports it, or asks for a toast
 * when the paper is barred. The owner changes a row without any report through setItemChecked.
 */
#include "CExamPaperListItem.h"

#include "CElidedRadioButton.h"
#include "WidgetFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVariant>

#include <cmath>

CExamPaperListItem::CExamPaperListItem(const ExamContent& paper, QWidget* parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(39);
    setMinimumWidth(538);
    setMaximumWidth(540);
    // Withdrawn is tested first and wins: a paper with online false and deleted true gets flag 2,
    // not 1. The flag is set only here, so a changed paper needs a new row.
    m_flag = !paper.online ? Withdrawn : (paper.deleted ? Deleted : Selectable);
    setCheckable(m_flag == Selectable);
    setChecked(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(15, 0, 0, 0);
    layout->setSpacing(0);
    m_radio = new CElidedRadioButton(this);
    m_radio->setObjectName(QStringLiteral("paper_check_button"));
    m_radio->setFixedWidth(340);
    m_radio->setTextFont(QFont(QStringLiteral(YQ_UI_FONT_FAMILY), 14));
    m_radio->setCurrentText(paper.title);
    m_radio->setCursor(Qt::PointingHandCursor);
    m_radio->setFocusPolicy(Qt::NoFocus);
    m_radio->setCheckable(m_flag == Selectable);
    m_radio->setChecked(false);
    // Rows are exclusive through the page, not through Qt's auto-exclusive radio buttons.
    m_radio->setAutoExclusive(false);
    layout->addWidget(m_radio);
    layout->addStretch();
    auto* count = new QLabel(tr("%1 questions").arg(paper.questionCount), this);
    count->setObjectName(QStringLiteral("question_count"));
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* separator = new QLabel(QStringLiteral("|"), this);
    separator->setObjectName(QStringLiteral("count_separator"));
    // A NaN or infinite score is shown as 0. Format g drops trailing zeros, so 100.0 reads 100
    // while 87.5 stays 87.5.
    auto* score = new QLabel(tr("%1 points total").arg(QString::number(std::isfinite(paper.sumScore) ? paper.sumScore : 0.0, 'g')), this);
    score->setObjectName(QStringLiteral("total_score"));
    score->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_flagLabel = new QLabel(this);
    m_flagLabel->setObjectName(QStringLiteral("flag_label"));
    m_flagLabel->setProperty("flag", m_flag);
    m_flagLabel->setScaledContents(true);
    m_flagLabel->setFixedSize(44, 18);
    if (m_flag == Deleted)
        m_flagLabel->setPixmap(QPixmap(QStringLiteral(":/res/images/exam/content_delete.png")));
    else if (m_flag == Withdrawn)
        m_flagLabel->setPixmap(QPixmap(QStringLiteral(":/res/images/studyroom/content_under_carrage.png")));
    layout->addWidget(count);
    layout->addSpacing(6);
    layout->addWidget(separator);
    layout->addSpacing(6);
    layout->addWidget(score);
    layout->addSpacing(10);
    layout->addWidget(m_flagLabel);
    layout->addSpacing(10);

    // A checkable button changes its state before it emits clicked, so checked is already the new
    // state. The second argument tells onClicked which of the two was pressed.
    connect(this, &QPushButton::clicked, this, [this](bool checked) { onClicked(checked, false); });
    connect(m_radio, &QAbstractButton::clicked, this, [this](bool checked) { onClicked(checked, true); });
}

void CExamPaperListItem::setItemChecked(bool checked)
{
    // setChecked emits toggled, so both buttons are silenced and then get their earlier blocked
    // state back. On a row that is not checkable setChecked changes nothing.
    const bool blocked = blockSignals(true);
    const bool radioBlocked = m_radio->blockSignals(true);
    setChecked(checked);
    m_radio->setChecked(checked);
    m_radio->blockSignals(radioBlocked);
    blockSignals(blocked);
}

QString CExamPaperListItem::examPaperName() const
{
    return m_radio->text();
}

void CExamPaperListItem::onClicked(bool checked, bool fromRadio)
{
    if (m_radio->isCheckable()) {
        // The pressed button has already changed, so only the other one has to follow. A click
        // that turns the radio on sets the row to true with its signals blocked, and
        // sigPaperSelected(true) goes out once.
        QAbstractButton* other = fromRadio ? static_cast<QAbstractButton*>(this) : m_radio;
        const bool blocked = other->blockSignals(true);
        other->setChecked(checked);
        other->blockSignals(blocked);
        emit sigPaperSelected(checked);
        return;
    }
    emit sigShowToast(m_flag == Withdrawn ? tr("Current paper cannot be select for it has been under carrage")
                                          : tr("Current paper cannot be select for it has been delete"));
}
