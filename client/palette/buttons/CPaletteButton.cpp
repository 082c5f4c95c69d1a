/*
 * Lets the current style draw the whole button and leaves the tool's colour to a child button,
 * which setColor restyles and reveals.
 */
#include "CPaletteButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

CPaletteButton::CPaletteButton(QWidget* parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_chip = new QPushButton(this);
    // These are the parent's coordinates: a button under 45 px in width or height cuts the chip
    // off.
    m_chip->setGeometry(40, 40, 5, 5);
    m_chip->setFocusPolicy(Qt::NoFocus);
    m_chip->hide();
}

CPaletteButton::~CPaletteButton() = default;

void CPaletteButton::setColor(QString colour)
{
    m_strColor = colour;
    if (m_chip) {
        m_chip->setStyleSheet(QStringLiteral("QPushButton{background:%1;border-radius:0px;border:0px;}").arg(colour));
        m_chip->show();
    }
    update();
}

void CPaletteButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
}
