/*
 * Splits the look between two painters: a 20 x 20 child button shows the glyph, and paintEvent
 * draws the description beside it. The child lets mouse events through, so a click on the glyph
 * still presses the outer button. SetColor keeps both halves alike by restyling the child and
 * storing the colour that the next paint reads.
 */
#include "CMultiSourceButton.h"

#include "IconGlyph.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QPainter>

namespace {
constexpr ushort kDefaultGlyph = 0xE638;
}

CMultiSourceButton::CMultiSourceButton(QWidget* parent) : QPushButton(parent)
{
    YavClientGlobal::initIconFont();
    m_glyph = new QPushButton(this);
    m_glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_glyph->setFocusPolicy(Qt::NoFocus);
    m_glyph->setFixedSize(20, 20);
    m_glyph->move(0, 0);
    IconGlyph::apply(m_glyph, 18);
    m_glyph->setText(QString(QChar(kDefaultGlyph)));
    m_glyph->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:0px;color:#B4B9C5;}"));
}

CMultiSourceButton::~CMultiSourceButton() = default;

void CMultiSourceButton::SetFontText(QChar glyph)
{
    m_strFontText = glyph;
    if (m_glyph)
        m_glyph->setText(QString(glyph));
}

void CMultiSourceButton::SetColor(QString colour)
{
    m_strColor = colour;
    if (m_glyph)
        m_glyph->setStyleSheet(
            QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:0px;color:%1;}").arg(colour));
    update();
}

void CMultiSourceButton::setBtnDesc(const QString& text)
{
    m_strBtnDesc = text;
    update();
}

void CMultiSourceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor colour(m_strColor);
    painter.setPen(colour);
    painter.setBrush(colour);
    QFont textFont(QStringLiteral(YQ_UI_FONT_FAMILY));
    textFont.setPixelSize(14);
    painter.setFont(textFont);
    // The text is centred in the space right of the glyph, not in the whole button: with the 20 px
    // child it starts at x = 23.
    const int left = (m_glyph ? m_glyph->width() : 0) + 3;
    painter.drawText(QRect(left, 0, width() - left, height()), Qt::AlignCenter, m_strBtnDesc);
}
