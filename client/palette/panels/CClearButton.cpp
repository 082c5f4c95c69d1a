/*
 * Composes a button from its own background and child buttons at fixed positions for the glyph,
 * the description and an optional detail line. setupUI creates the children and sets the first
 * look; enterEvent and leaveEvent then switch background, glyph and description colours through
 * setLook. The text setters store the value and pass it to the matching child if there is one.
 */
#include "CClearButton.h"

#include "IconGlyph.h"
#include "PalettePanelFrame.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

namespace {
QPushButton* makeChild(QWidget* parent, const QRect& geometry)
{
    auto* child = new QPushButton(parent);
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
    child->setFocusPolicy(Qt::NoFocus);
    child->setGeometry(geometry);
    return child;
}

QString textStyle(int pixelSize, const QString& colour)
{
    // The font macro is joined in as a string literal, so it must not hold %1 or %2 markers of its
    // own. A size of 12 with #737883 ends as font-size:12px;color:#737883;.
    return QStringLiteral("QPushButton{background:transparent;border:0px;" YQ_UI_FONT_CSS
                          "font-size:%1px;color:%2;}")
        .arg(pixelSize)
        .arg(colour);
}
} // namespace

CClearButton::CClearButton(bool withDetail, QWidget* parent) : QPushButton(parent), m_withDetail(withDetail)
{
    setupUI();
}

CClearButton::~CClearButton() = default;

void CClearButton::setupUI()
{
    YavClientGlobal::initIconFont();
    // Has to match the #ClearButton selector used in the setLook calls; the id keeps that
    // background off the child buttons, which also inherit the sheet.
    setObjectName(QStringLiteral("ClearButton"));
    m_glyph = makeChild(this, QRect(18, 12, 22, 22));
    IconGlyph::apply(m_glyph, 18);
    m_desc = makeChild(this, m_withDetail ? QRect(52, 12, 56, 20) : QRect(52, 13, 56, 20));
    if (m_withDetail) {
        m_detail = makeChild(this, QRect(52, 38, 150, 16));
        m_detail->setStyleSheet(textStyle(12, QStringLiteral("#737883")));
    }
    setLook(QStringLiteral("#ClearButton{background-color:rgb(45,45,45);border-radius:2px;border:0px;}"),
            QStringLiteral("rgb(180,185,197)"), QStringLiteral("rgb(227,231,239)"));
}

void CClearButton::setLook(const QString& background, const QString& glyphColour, const QString& descColour)
{
    setStyleSheet(background);
    if (m_glyph)
        m_glyph->setStyleSheet(
            QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:0px;color:%1;}").arg(glyphColour));
    if (m_desc)
        m_desc->setStyleSheet(textStyle(14, descColour));
}

void CClearButton::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    setLook(QStringLiteral("#ClearButton{background:rgb(0, 0, 0);border-radius:2px;border:0px;}"),
            QStringLiteral("#ffffff"), QStringLiteral("#ffffff"));
}

void CClearButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    setLook(QStringLiteral("#ClearButton{background-color:rgba(51,51,51,0.7);border-radius:2px;border:0px;}"),
            QStringLiteral("rgb(180,185,197)"), QStringLiteral("rgb(227,231,239)"));
    if (m_detail)
        m_detail->setStyleSheet(
            QStringLiteral("QPushButton{background:transparent;font-size:12px;border:0px;color:#737883;}"));
}

void CClearButton::paintEvent(QPaintEvent*)
{
    // QPushButton::paintEvent is not called, so a text set on this button itself is not drawn by
    // it; the visible texts belong to the children.
    PalettePanelFrame::paintStyledBackground(this);
}

void CClearButton::SetFontText(QChar glyph)
{
    m_strFontText = glyph;
    if (m_glyph)
        m_glyph->setText(QString(glyph));
}

void CClearButton::SetIconDesc(QString text)
{
    m_strIconDesc = text;
    if (m_desc)
        m_desc->setText(text);
}

void CClearButton::SetIconDescDetail(QString text)
{
    // Kept even without a detail line: the property then returns the text although no child shows
    // it.
    m_strIconDescDetail = text;
    if (m_detail)
        m_detail->setText(text);
}
