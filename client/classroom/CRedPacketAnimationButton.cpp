/*
 * Paints the name into the loaded picture once, in updateImageInfo(), and later just draws that
 * finished picture over the button. Text and picture therefore scale together when the button's
 * size changes.
 */
#include "CRedPacketAnimationButton.h"

#include "Utility.h"

#include <QPainter>

CRedPacketAnimationButton::CRedPacketAnimationButton(QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("redPacketButton"));
}

void CRedPacketAnimationButton::updateImageInfo(const QString& imagePath, const QString& name, const QString& suffix)
{
    m_image = QImage(imagePath);
    // Cleared before the load is checked, so a picture that fails to load leaves no old text
    // behind.
    m_paintedText.clear();
    if (!m_image.isNull()) {
        QFont font;
        font.setPixelSize(42);
        font.setWeight(75);
        // Just the name is shortened, to 336 for a picture 400 wide; the suffix is added
        // afterwards and stays whole.
        m_paintedText = Utility::getElidedText(font, name, m_image.width() - 64) + suffix;
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(QColor(QStringLiteral("#FFEFD5")));
        QString shown = m_paintedText;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        painter.drawText(QRect(32, 100, m_image.width() - 64, 170), Qt::AlignCenter, shown);
    }
    // Also needed after a failed load, to remove the previous picture.
    update();
}

void CRedPacketAnimationButton::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_image, m_image.rect());
}
