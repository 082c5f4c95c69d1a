#include "CTipsWidget.h"

#include <QHBoxLayout>
#include <QLabel>

CTipsWidget::CTipsWidget(QWidget* parent, bool mouseTransparent, const QString& backgroundColour,
                         const QString& textColour, int radius, bool popup)
    : QWidget(parent, Qt::FramelessWindowHint | (popup ? Qt::Popup : Qt::Tool))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    if (mouseTransparent)
        setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowOpacity(0.8);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget(this);
    m_body->setAttribute(Qt::WA_StyledBackground);
    m_body->setStyleSheet(QStringLiteral("QWidget{border-radius:%1px;background-color:%2;}").arg(radius).arg(backgroundColour));
    outer->addWidget(m_body);

    auto* inner = new QHBoxLayout(m_body);
    inner->setContentsMargins(10, 10, 10, 10);
    m_label = new QLabel(m_body);
    m_label->setStyleSheet(QStringLiteral("QLabel{font-size:12px;font-weight:500;color:%1;}").arg(textColour));
    inner->addWidget(m_label);
}

void CTipsWidget::setText(const QString& text)
{
    m_label->setText(text);
    adjustSize();
}

QString CTipsWidget::text() const
{
    return m_label->text();
}

void CTipsWidget::setTextAlignment(Qt::Alignment alignment)
{
    if (m_label)
        m_label->setAlignment(alignment);
}
