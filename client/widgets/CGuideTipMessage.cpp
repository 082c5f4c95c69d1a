/*
 * Fills the arrow bubble of its base class with a wrapped text and a button, and passes the
 * button's click on as its own signal. Colour and shape settings go to the base through
 * guideLook(), while the style sheet covers only the label and the button.
 */
#include "CGuideTipMessage.h"

#include "WidgetFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
CArrowBubble::Look guideLook()
{
    return {QColor(QStringLiteral("#6FB2FF")), 0, 6,
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform, 12, 12, false};
}
} // namespace

CGuideTipMessage::CGuideTipMessage(QWidget* parent)
    : CArrowBubble(parent, guideLook(), QPoint(50, 50), QSize(12, 12), 10, ArrowRight)
{
    // Added to the flags already present, so those set by the base class stay.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Pixels that nothing paints stay see-through, which leaves no rectangle around the bubble.
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(10, 10, 10, 10);
    m_layout->setSpacing(0);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("tip_text"));
    m_text->setWordWrap(true);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("tip_button"));
    m_button->setFlat(true);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(m_button);
    m_layout->addWidget(m_text);
    // Spare height goes between text and button, keeping the button at the bottom right.
    m_layout->addStretch();
    m_layout->addLayout(row);
    setBubbleLayout(m_layout);
    // Signal to signal: the bubble does not close itself on a click.
    connect(m_button, &QPushButton::clicked, this, &CGuideTipMessage::sigTipButtonClicked);

    setStyleSheet(QStringLiteral(
        "CGuideTipMessage{background:transparent;border:none;}"
        "QLabel#tip_text{background:transparent;border:none;" YQ_UI_FONT_CSS "font-size:14px;font-weight:400;color:#FFFFFF;line-height:20px;}"
        "QPushButton#tip_button{min-width:78px;max-width:78px;min-height:30px;max-height:30px;background:#FFFCFC;border-radius:15px;"
        YQ_UI_FONT_CSS "font-size:14px;font-weight:400;color:#6FB2FF;border:none;}"));
}

void CGuideTipMessage::setTipContent(const QString& text)
{
    // The previous blocking state is restored afterwards, so a caller's own block survives.
    const bool blocked = m_text->blockSignals(true);
    m_text->setText(text);
    m_text->blockSignals(blocked);
}

void CGuideTipMessage::setTipButtonText(const QString& text)
{
    const bool blocked = m_button->blockSignals(true);
    m_button->setText(text);
    m_button->blockSignals(blocked);
}
