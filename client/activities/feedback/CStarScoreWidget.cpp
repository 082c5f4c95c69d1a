/*
 * Builds a row of clickable stars and keeps the chosen score, the star colours and the word beside
 * them in step. A click runs the lambda in the constructor: it stores the id, recolours the row
 * through updateStarState and only then emits sigStarClicked, so a connected slot already reads
 * the new curScore and evaluate. A star's button id is its score, and its dynamic property "state"
 * picks its colour from the style sheet set on the whole widget.
 */
#include "CStarScoreWidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

CStarScoreWidget::CStarScoreWidget(QWidget* parent)
    : QWidget(parent)
{
    m_starLayout = new QHBoxLayout(this);
    m_starLayout->setContentsMargins(0, 0, 0, 0);
    m_starLayout->setSpacing(10);
    m_typeLabel = new QLabel(this);
    m_typeLabel->setFixedWidth(64);
    m_typeLabel->setStyleSheet(QStringLiteral("QLabel{color:#333333;font-size:14px;}"));
    m_evaluateLabel = new QLabel(this);
    m_evaluateLabel->setFixedWidth(70);
    m_evaluateLabel->setStyleSheet(QStringLiteral("QLabel{color:#999999;font-size:13px;}"));
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    setStyleSheet(QStringLiteral("QPushButton#star_button{border:none;background:transparent;font-size:24px;color:#DDDDDD;}"
                                 "QPushButton#star_button[state=\"yes\"]{color:#FFB400;}"));
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        m_curScore = id;
        updateStarState(id);
        emit sigStarClicked();
    });
    updateScoreIconLayout();
}

void CStarScoreWidget::setType(const QString& type)
{
    m_typeLabel->setText(type);
}

void CStarScoreWidget::setEvaluate(const QString& evaluate)
{
    m_evaluateLabel->setText(evaluate);
}

QString CStarScoreWidget::evaluate() const
{
    return m_evaluateLabel->text();
}

void CStarScoreWidget::setScoreRange(int minimum, int maximum)
{
    m_minScore = minimum;
    m_maxScore = maximum;
}

void CStarScoreWidget::updateScoreIconLayout()
{
    m_minScore = 1;
    m_maxScore = 5;
    // buttons() returns the list by value, so removing and deleting buttons inside the loop does
    // not disturb the iteration.
    for (QAbstractButton* button : m_group->buttons()) {
        m_group->removeButton(button);
        delete button;
    }
    // The labels are children and survive; only the layout items go.
    while (QLayoutItem* item = m_starLayout->takeAt(0))
        delete item;
    m_starLayout->addWidget(m_typeLabel);
    for (int id = m_minScore; id <= m_maxScore; ++id) {
        auto* star = new QPushButton(QStringLiteral("★"), this);
        star->setObjectName(QStringLiteral("star_button"));
        star->setFixedSize(26, 26);
        star->setFlat(true);
        // The stars hold no checked state: their colour comes from "state" alone, and the group
        // reports clicks on uncheckable buttons too.
        star->setCheckable(false);
        star->setFocusPolicy(Qt::NoFocus);
        star->setCursor(Qt::PointingHandCursor);
        star->setProperty("state", QStringLiteral("no"));
        m_group->addButton(star, id);
        m_starLayout->addWidget(star);
    }
    m_starLayout->addWidget(m_evaluateLabel);
    m_starLayout->addStretch();
}

QString CStarScoreWidget::getEvaluate(int score)
{
    switch (score) {
    case 1:
        return tr("Too Poor");
    case 2:
        return tr("Not Good");
    case 3:
        return tr("SoSo");
    case 4:
        return tr("Not Bad");
    case 5:
        return tr("Awesome");
    default:
        // A score outside 1 to 5, such as 0, gives an empty word, which blanks the label.
        return QString();
    }
}

// Lights the stars up to the score: 3 sets "yes" on ids 1 to 3 and "no" on 4 and 5, and 0 darkens
// the row. It leaves m_curScore as it is.
void CStarScoreWidget::updateStarState(int score)
{
    setEvaluate(getEvaluate(score));
    for (QAbstractButton* star : m_group->buttons()) {
        star->setProperty("state", m_group->id(star) <= score ? QStringLiteral("yes") : QStringLiteral("no"));
        // Qt does not re-evaluate a property selector when the property changes, so without this
        // unpolish and polish the star would keep its old colour.
        star->style()->unpolish(star);
        star->style()->polish(star);
        star->update();
    }
}
