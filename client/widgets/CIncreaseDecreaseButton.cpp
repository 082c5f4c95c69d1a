/*
 * Steps an integer by one within a range and shows it followed by its unit. Clicks arrive in
 * decreaseValue or increaseValue, which pass the new number to setCurrentValue; that one clamps
 * and stores it, then refreshes the label and the buttons. The signal is sent only by the two step
 * methods, so a value set by code makes no signal.
 */
#include "CIncreaseDecreaseButton.h"

#include "IconGlyph.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
QPushButton* makeStepButton(QWidget* parent, const char* name, QChar glyph)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    IconGlyph::apply(button, 8);
    button->setText(glyph);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    // Clicking a step button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

CIncreaseDecreaseButton::CIncreaseDecreaseButton(const QString& unit, QWidget* parent)
    : QWidget(parent)
    , m_unit(unit)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    YavClientGlobal::initIconFont();
    m_decreaseButton = makeStepButton(this, "decrease_button", QChar(0xE689));
    m_showLabel = new QLabel(QStringLiteral("%1%2").arg(m_value).arg(m_unit), this);
    m_showLabel->setObjectName(QStringLiteral("show_label"));
    m_showLabel->setAlignment(Qt::AlignCenter);
    m_increaseButton = makeStepButton(this, "increase_button", QChar(0xE6D0));

    layout->addWidget(m_decreaseButton);
    layout->addWidget(m_showLabel);
    layout->addWidget(m_increaseButton);
    layout->addStretch();
    connect(m_decreaseButton, &QPushButton::clicked, this, &CIncreaseDecreaseButton::decreaseValue);
    connect(m_increaseButton, &QPushButton::clicked, this, &CIncreaseDecreaseButton::increaseValue);

    const QString button = QStringLiteral("min-width:20px;max-width:20px;min-height:22px;max-height:22px;background:transparent;"
                                          "border:1px solid rgba(255,255,255,0.2);color:rgba(255,255,255,1);line-height:7px;");
    // The shared border style stands at %1 in two rules, and a single arg() call fills both
    // places.
    setStyleSheet(QStringLiteral(
        "QPushButton#decrease_button{%1border-top-left-radius:4px;border-bottom-left-radius:4px;}"
        "QPushButton#increase_button{%1border-top-right-radius:4px;border-bottom-right-radius:4px;}"
        "QPushButton#decrease_button:disabled,QPushButton#increase_button:disabled{color:rgba(255,255,255,0.2);}"
        "QLabel#show_label{min-width:48px;min-height:22px;max-height:22px;background:transparent;"
        "border-top:1px solid rgba(255,255,255,0.2);border-bottom:1px solid rgba(255,255,255,0.2);"
        "font-size:12px;" YQ_UI_FONT_CSS "font-weight:400;color:rgba(255,255,255,1);line-height:17px;}")
                      .arg(button));
}

void CIncreaseDecreaseButton::decreaseValue()
{
    // Stepping down stops at 0 even when the minimum is negative.
    if (m_value > 0 && m_value > m_minimum) {
        setCurrentValue(m_value - 1);
        // Sent after the value is stored, so a handler that reads value() gets the new number.
        emit sigValueChanged(false);
    }
}

void CIncreaseDecreaseButton::increaseValue()
{
    if (m_value < m_maximum) {
        setCurrentValue(m_value + 1);
        emit sigValueChanged(true);
    }
}

void CIncreaseDecreaseButton::setCurrentValue(int value)
{
    // The maximum is applied last and so wins if the bounds cross. In a range of 0 to 10, 14
    // becomes 10. If the clamped number equals the stored one, neither label nor buttons are
    // touched.
    int v = qMax(value, m_minimum);
    v = qMin(v, m_maximum);
    if (v == m_value)
        return;
    m_value = v;
    updateShowText(v);
    updateButtonState();
}

void CIncreaseDecreaseButton::updateButtonState()
{
    // The earlier blocking state is put back, not simply cleared, so a block set by a caller
    // outlives this method.
    bool blocked = m_decreaseButton->blockSignals(true);
    m_decreaseButton->setEnabled(m_value > m_minimum);
    m_decreaseButton->blockSignals(blocked);
    blocked = m_increaseButton->blockSignals(true);
    m_increaseButton->setEnabled(m_value < m_maximum);
    m_increaseButton->blockSignals(blocked);
}

void CIncreaseDecreaseButton::setValueRange(int a, int b)
{
    // The bounds may come in either order: 10 and 2 give the range 2 to 10.
    const int minimum = qMin(a, b);
    const int maximum = qMax(a, b);
    // With an unchanged minimum the current value is left alone, so repeating the same range does
    // not reset it.
    if (minimum != m_minimum) {
        m_minimum = minimum;
        setCurrentValue(minimum);
    }
    setMaxValue(maximum);
}

void CIncreaseDecreaseButton::setMinValue(int minimum)
{
    if (minimum == m_minimum)
        return;
    m_minimum = minimum;
    setCurrentValue(minimum);
}

void CIncreaseDecreaseButton::setMaxValue(int maximum)
{
    if (maximum == m_maximum)
        return;
    m_maximum = maximum;
    // Only the buttons are refreshed; the stored value is not clamped here.
    updateButtonState();
}

// Draws the number it is given and leaves the stored value as it is.
void CIncreaseDecreaseButton::updateShowText(int value)
{
    const bool blocked = m_showLabel->blockSignals(true);
    m_showLabel->setText(QStringLiteral("%1%2").arg(value).arg(m_unit));
    m_showLabel->blockSignals(blocked);
}

void CIncreaseDecreaseButton::setShowText(const QString& unit)
{
    // Stores the unit only; the label shows it from the next updateShowText on.
    m_unit = unit;
}

QString CIncreaseDecreaseButton::shownText() const
{
    return m_showLabel->text();
}
