#include "CTeacherLeaveTipsWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

CTeacherLeaveTipsWidget::CTeacherLeaveTipsWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_parent(parent)
{
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget(this);
    inner->setFixedHeight(30);
    inner->setAttribute(Qt::WA_StyledBackground);
    inner->setStyleSheet(QStringLiteral("QWidget{border-radius:15px;background-color:rgba(117,181,254,0.95);}"));
    outer->addWidget(inner);
    auto* layout = new QHBoxLayout(inner);
    layout->setContentsMargins(5, 5, 5, 5);
    m_label = new QLabel(inner);
    m_label->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:14px;color:#ffffff;}"));
    layout->addWidget(m_label);
}

void CTeacherLeaveTipsWidget::setText(const QString& text)
{
    m_label->setText(text);
    adjustSize();
}

QString CTeacherLeaveTipsWidget::text() const
{
    return m_label->text();
}

void CTeacherLeaveTipsWidget::threeSecondAfterDelete()
{
    QTimer::singleShot(3000, this, &QObject::deleteLater);
}

void CTeacherLeaveTipsWidget::onMainWindowPosChange(int, int) {}
