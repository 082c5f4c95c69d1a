/*
 * Shortens an answer text to the button's width and font at the moment of the call.
 */
#include "CElidedRadioButton.h"

#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>

CElidedRadioButton::CElidedRadioButton(QWidget* parent)
    : QRadioButton(parent)
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"))) {
        // setStyle() does not take ownership, so the button becomes the style's parent and frees
        // it.
        fusion->setParent(this);
        setStyle(fusion);
    }
}

void CElidedRadioButton::setCurrentText(const QString& text)
{
    if (text.isEmpty())
        return;
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    // At a width of 200, "Option 1" gets 170 pixels and "Option" gets 185.
    const int reserve = text.contains(digit) ? 30 : 15;
    setText(fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, width() - reserve)));
}

void CElidedRadioButton::setTextFont(QFont font)
{
    if (font.pointSize() > 0)
        font.setPixelSize(font.pointSize() + 2);
    setFont(font);
}
