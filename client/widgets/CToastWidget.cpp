/*
 * Builds the white bubble around one wrapped label and hides it when the mouse moves over it. The
 * label goes into a row layout, which is then handed to the base class through setBubbleLayout().
 */
#include "CToastWidget.h"

#include "WidgetFont.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>

namespace {
CArrowBubble::Look toastLook()
{
    return {QColor(QStringLiteral("#FFFFFF")), 5, 5, QPainter::Antialiasing | QPainter::SmoothPixmapTransform, 10, 15, true};
}
} // namespace

CToastWidget::CToastWidget(QWidget* parent)
    : CArrowBubble(parent, toastLook(), QPoint(50, 50), QSize(15, 10), 15, ArrowTop)
{
    // Replaces whatever flags the base constructor set, so it has to run after it.
    setWindowFlags(Qt::FramelessWindowHint);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    // With no offset the blur spreads evenly to all four sides.
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::gray);
    shadow->setBlurRadius(5);
    setGraphicsEffect(shadow);

    m_label = new QLabel(this);
    // Markup in the text is shown as typed and not interpreted.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("background:rgba(255,255,255,1);" YQ_UI_FONT_CSS
                                          "font-size:14px;font-weight:400;color:rgba(150,150,150,1);border-radius:5px;line-height:15px;"));
    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_label);
    setBubbleLayout(m_layout);
}

void CToastWidget::setText(const QString& text)
{
    const bool blocked = m_label->blockSignals(true);
    m_label->setText(text);
    m_label->blockSignals(blocked);
}

QString CToastWidget::text() const
{
    return m_label->text();
}

void CToastWidget::setTextAlignment(const Qt::Alignment& alignment)
{
    m_label->setAlignment(alignment);
}

bool CToastWidget::event(QEvent* event)
{
    // Hides without closing, so the same object can be shown again; the event still goes on to the
    // base class.
    if (event->type() == QEvent::MouseMove)
        hide();
    return CArrowBubble::event(event);
}
