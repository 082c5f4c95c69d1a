#include "CWorkOrderServiceEvaluate.h"

#include "DeviceCheckStyle.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

namespace {

const char kRowStyle[] =
    "QPushButton#score_button{min-width:36px;max-width:36px;min-height:36px;max-height:36px;border:none;"
    "background:transparent;}"
    "QPushButton#score_button[state=\"no\"]{border-image:url(:/res/images/evaluate/no.png);}"
    "QPushButton#score_button[state=\"bad\"]{border-image:url(:/res/images/evaluate/bad.png);}"
    "QPushButton#score_button[state=\"poor\"]{border-image:url(:/res/images/evaluate/poor.png);}"
    "QPushButton#score_button[state=\"good\"]{border-image:url(:/res/images/evaluate/good.png);}"
    "QPushButton#score_button[state=\"okay\"]{border-image:url(:/res/images/evaluate/okay.png);}"
    "QPushButton#score_button[state=\"great\"]{border-image:url(:/res/images/evaluate/great.png);}";

} // namespace

CWorkOrderServiceEvaluate::CWorkOrderServiceEvaluate(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    DeviceCheckStyle::registerResources();
}

void CWorkOrderServiceEvaluate::setScoreRange(int min, int max)
{
    m_minScore = min;
    m_maxScore = max;
}

void CWorkOrderServiceEvaluate::clearAll()
{
    if (!m_layout)
        return;
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            if (m_group)
                m_group->removeButton(qobject_cast<QAbstractButton*>(widget));
            delete widget;
        }
        delete item;
    }
}

void CWorkOrderServiceEvaluate::updateScoreIconLayout()
{
    if (!m_layout) {
        m_layout = new QHBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(20);
    }
    clearAll();
    if (!m_group) {
        m_group = new QButtonGroup(this);
        m_group->setExclusive(true);
        connect(m_group, QOverload<int>::of(&QButtonGroup::buttonClicked), this, [this](int id) {
            m_evaluatedScore = id;
            emit sigServiceEvaluated(id);
            updateCheckedState(id);
        });
    }
    for (int score = m_minScore; score <= m_maxScore; ++score) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("score_button"));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setCheckable(true);
        button->setChecked(false);
        button->setProperty("state", QStringLiteral("no"));
        m_group->addButton(button, score);
        m_layout->addWidget(button);
    }
    m_layout->addStretch();
    setStyleSheet(QString::fromLatin1(kRowStyle));
}

void CWorkOrderServiceEvaluate::updateCheckedState(int score)
{
    if (!m_group)
        return;
    const QString word = updateProperty(score);
    for (int id = m_minScore; id <= m_maxScore; ++id) {
        QAbstractButton* button = m_group->button(id);
        if (!button)
            continue;
        button->setProperty("state", id > score ? QStringLiteral("no") : word);
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}

QString CWorkOrderServiceEvaluate::updateProperty(int score)
{
    switch (score) {
    case 1: return QStringLiteral("bad");
    case 2: return QStringLiteral("poor");
    case 3: return QStringLiteral("good");
    case 4: return QStringLiteral("okay");
    case 5: return QStringLiteral("great");
    default: return QStringLiteral("no");
    }
}
