/*
 * Draws two kinds of tool button on top of QPushButton. CTipsButton stacks a dot, a glyph and a
 * text as child labels and keeps its own disabled flag, which setDisabled(), changeEvent() and
 * eventFilter() share. While that flag is set and a message exists, Enter creates and places a tip
 * bubble; Leave, or the pointer reaching the bubble, closes it and clears the pointer. StuToolBtn
 * lays a glyph over its right edge in SetupUI(), and SetActiveFlag() swaps that glyph, whether the
 * flag is set before or after.
 */
#include "CTipsButton.h"

#include "CTipsWidget.h"
#include "IconGlyph.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

// Holds no font rules: the icon size goes to IconGlyph::apply() instead.
const char* const kIconStyle =
    "QLabel{background:transparent;border-style:solid;border-width:0px;color:rgba(255,255,255,0.8);}"
    "QLabel:disabled{color:#646464;}";

// The label's "state" property picks one of the first two rules. The disabled rule has the same
// specificity as those, so it must stay last to turn the text grey in either state.
QString textStyle(int size, int weight)
{
    // Each arg() fills the lowest marker left, so size and weight are passed twice: 12 and 500
    // give 12px/500 in both rules.
    return QStringLiteral(
               "QLabel[state=\"0\"]{background:transparent;border-style:solid;border-width:0px;" YQ_UI_FONT_CSS
               "font-size:%1px;font-weight:%2;color:rgba(255,255,255,0.8);}"
               "QLabel[state=\"1\"]{background:transparent;border-style:solid;border-width:0px;" YQ_UI_FONT_CSS
               "font-size:%3px;font-weight:%4;color:rgb(68, 210, 125);}"
               "QLabel:disabled{color:#646464;}")
        .arg(size)
        .arg(weight)
        .arg(size)
        .arg(weight);
}

} // namespace

CTipsButton::CTipsButton(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton{background:transparent;border-style:solid;border-width:0px;color:#FFFFFF;}"
                                 "QPushButton:disabled{color:#646464;}"));

    m_iconLabel = new QLabel(this);
    m_iconLabel->setAlignment(Qt::AlignHCenter);
    m_iconLabel->setTextFormat(Qt::PlainText);
    m_textLabel = new QLabel(this);
    m_textLabel->setAlignment(Qt::AlignHCenter);
    m_textLabel->setTextFormat(Qt::PlainText);
    // Set before the first style sheet arrives, so the normal rule matches from the start.
    m_textLabel->setProperty("state", QStringLiteral("0"));
    m_dotLabel = new QLabel(this);
    m_dotLabel->setObjectName(QStringLiteral("labelDot"));
    m_dotLabel->setStyleSheet(QStringLiteral("QLabel#labelDot{min-width:6px; max-width:6px;min-height:6px;max-height:6px;"
                                             "background:rgba(239,76,79,1);border-radius:3px;}"));
    m_dotLabel->hide();

    // The dot has a row of its own above the glyph. Hidden, it takes no height; shown, its 6px are
    // shared by the two outer stretches, so glyph and text move down by 3px.
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 11, 0);
    top->setSpacing(0);
    top->addStretch();
    top->addWidget(m_dotLabel);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    column->addLayout(top);
    column->addWidget(m_iconLabel, 0, Qt::AlignHCenter);
    column->addSpacing(3);
    column->addWidget(m_textLabel, 0, Qt::AlignHCenter);
    column->addStretch();

    // The button filters its own events, so eventFilter() sees Enter and Leave before the button
    // handles them.
    installEventFilter(this);
}

// Sets both texts and both style sheets. Call it before updateIconAndText() or updateText(), which
// change the texts only and rely on the styles set here.
void CTipsButton::setIconAndText(const QChar& glyph, const QString& text, int iconSize, int textSize, int textWeight)
{
    if (!m_iconLabel || !m_textLabel)
        return;
    YavClientGlobal::initIconFont();
    IconGlyph::apply(m_iconLabel, iconSize);
    m_iconLabel->setText(QString(glyph));
    m_iconLabel->setStyleSheet(QLatin1String(kIconStyle));
    m_textLabel->setText(text);
    m_textLabel->setStyleSheet(textStyle(textSize, textWeight));
}

void CTipsButton::updateIconAndText(const QChar& glyph, const QString& text)
{
    if (m_iconLabel)
        m_iconLabel->setText(QString(glyph));
    updateText(text);
}

void CTipsButton::updateText(const QString& text)
{
    if (m_textLabel)
        m_textLabel->setText(text);
}

// A changed dynamic property does not make Qt evaluate the style sheet again; unpolish and polish
// force that. A state other than "0" or "1" matches neither state rule.
void CTipsButton::updateTextStyle(const QString& state)
{
    if (!m_textLabel)
        return;
    m_textLabel->setProperty("state", state);
    m_textLabel->style()->unpolish(m_textLabel);
    m_textLabel->style()->polish(m_textLabel);
    m_textLabel->update();
}

void CTipsButton::setTipMessage(const QString& message)
{
    m_tipMessage = message;
}

// Hides the non-virtual QWidget version, so it takes effect only when called through a
// CTipsButton.
void CTipsButton::setDisabled(bool disabled)
{
    // Must be set before the base call, which triggers changeEvent() at once: with the old flag
    // still true, enabling would be undone there.
    m_disabledFlag = disabled;
    // Disabled in their own right, the labels stay grey even while the button is briefly enabled
    // from outside.
    if (m_iconLabel)
        m_iconLabel->setDisabled(disabled);
    if (m_textLabel)
        m_textLabel->setDisabled(disabled);
    QPushButton::setDisabled(disabled);
}

void CTipsButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // The nested setEnabled(false) sends another EnabledChange, but isEnabled() is false by then,
    // so the recursion ends after one step.
    if (event->type() == QEvent::EnabledChange && m_disabledFlag && isEnabled())
        QPushButton::setEnabled(false);
}

void CTipsButton::setTipDotVisible(bool visible)
{
    if (m_dotLabel)
        m_dotLabel->setVisible(visible);
}

void CTipsButton::closeTip()
{
    if (!m_tip)
        return;
    // The filter is removed first, so events sent while closing do not come back to eventFilter().
    m_tip->removeEventFilter(this);
    m_tip->close();
    // With the pointer cleared, the next Enter builds a new bubble.
    m_tip = nullptr;
}

bool CTipsButton::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == this) {
        if (type == QEvent::Enter && m_disabledFlag && !m_tipMessage.isEmpty()) {
            if (!m_tip) {
                m_tip = new CTipsWidget(this, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
                m_tip->installEventFilter(this);
            }
            // The text is set on each Enter, so a message changed meanwhile appears the next time
            // the pointer comes in.
            m_tip->setText(m_tipMessage);
            m_tip->show();
            const QPoint global = mapToGlobal(QPoint(0, 0));
            // Placed after setText() and show(), so width and height belong to the current text.
            // The bubble is centred above the button: a button at 100,500 that is 60 wide and a
            // bubble of 100 x 30 give x = 100 + 30 - 50 = 80 and y = 470.
            m_tip->move(global.x() + width() / 2 - m_tip->width() / 2, global.y() - m_tip->height());
        } else if (type == QEvent::Leave) {
            closeTip();
        }
    } else if (m_tip && watched == m_tip.data() && type == QEvent::Enter) {
        m_tip->close();
        m_tip = nullptr;
    }
    return QPushButton::eventFilter(watched, event);
}

StuToolBtn::StuToolBtn(QWidget* parent)
    : QPushButton(parent)
{
}

// Call it once the button has its size; a second call returns early and does not move the glyph.
void StuToolBtn::SetupUI()
{
    if (m_innerButton)
        return;
    YavClientGlobal::initIconFont();
    m_innerButton = new QPushButton(this);
    // Flush right and centred vertically: a button of 100 x 40 puts the glyph at x = 82, y = 10.
    m_innerButton->setGeometry(width() - 18, (height() - 20) / 2, 18, 20);
    IconGlyph::apply(m_innerButton, 13);
    m_innerButton->setText(QString(QChar(0xE614)));
    m_innerButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;text-align:left center;"
                                                "font-size:13px;font-weight:500;color:rgba(255,255,255,0.6);}"));
    m_innerButton->setCheckable(true);
    m_innerButton->setChecked(false);
    // Lets clicks and hovering over the glyph go to the outer button.
    m_innerButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child created after its parent became visible stays hidden until shown explicitly.
    m_innerButton->show();
    // Applies a flag that was set before the glyph existed.
    SetActiveFlag(m_bActive);
}

void StuToolBtn::SetActiveFlag(bool active)
{
    m_bActive = active;
    if (m_innerButton)
        m_innerButton->setText(QString(QChar(active ? 0xE612 : 0xE614)));
    update();
}

// Paints only the push button, through the current style; the glyph is a child widget and draws
// itself on top.
void StuToolBtn::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
}
