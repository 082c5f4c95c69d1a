/*
 * Shows one number between two arrow buttons that step it round. The label's text is the only
 * store of the value: setValue clamps a number and writes it there, and value() parses it back.
 * Both steps compute the next number in 64 bits, pass it through setValue and then emit
 * sigValueChanged. A direct setValue emits nothing, so code that sets the number gets no echo of
 * its own change.
 */
#include "TimerSpinBox.h"

#include "IconGlyph.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton* makeArrow(QWidget* parent, const char* name, QChar glyph)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    IconGlyph::apply(button, 12); // the size the spin box's style sheet drew them at
    button->setText(glyph);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

TimerSpinBox::TimerSpinBox(QWidget* parent)
    : QWidget(parent)
{
    // The arrows' texts are private-use code points, which an ordinary text font does not draw as
    // arrows.
    YavClientGlobal::initIconFont();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_upHolder = new QWidget(this);
    m_upHolder->setObjectName(QStringLiteral("up_widget"));
    auto* upLayout = new QVBoxLayout(m_upHolder);
    upLayout->setContentsMargins(0, 0, 0, 0);
    upLayout->setSpacing(0);
    m_upButton = makeArrow(m_upHolder, "up-button", QChar(0xE6F3));
    upLayout->addWidget(m_upButton, 0, Qt::AlignHCenter);
    // The 5 pixels lie between arrow and number, so here they follow the button and in the lower
    // holder they come before it.
    upLayout->addSpacing(5);

    m_downHolder = new QWidget(this);
    m_downHolder->setObjectName(QStringLiteral("down_widget"));
    auto* downLayout = new QVBoxLayout(m_downHolder);
    downLayout->setContentsMargins(0, 0, 0, 0);
    downLayout->setSpacing(0);
    downLayout->addSpacing(5);
    m_downButton = makeArrow(m_downHolder, "down-button", QChar(0xE6F5));
    downLayout->addWidget(m_downButton, 0, Qt::AlignHCenter);

    m_label = new QLabel(QStringLiteral("0"), this);
    m_label->setObjectName(QStringLiteral("content-label"));
    m_label->setAlignment(Qt::AlignCenter);

    layout->addWidget(m_upHolder);
    layout->addWidget(m_label);
    layout->addWidget(m_downHolder);

    connect(m_upButton, &QPushButton::clicked, this, &TimerSpinBox::onStepUp);
    connect(m_downButton, &QPushButton::clicked, this, &TimerSpinBox::onStepDown);

    setStyleSheet(QStringLiteral(
        "TimerSpinBox{background:transparent;border:none;}"
        "QWidget#up_widget,QWidget#down_widget{min-height:15px;max-height:15px;background:transparent;border:none;}"
        "QPushButton#up-button,QPushButton#down-button{min-width:20px;max-width:20px;background:transparent;border:none;"
        "font-weight:400;color:rgba(255,255,255,0.3);}"
        "QLabel#content-label{min-width:42px;max-width:42px;min-height:76px;max-height:76px;background:rgba(51,51,51,1);"
        "border:none;font-size:48px;" YQ_UI_FONT_CSS "font-weight:500;color:rgba(255,255,255,1);line-height:67px;border-radius:8px;}"));
}

// Takes effect at the next setValue or step; the number already shown stays as it is.
void TimerSpinBox::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void TimerSpinBox::setValue(int value)
{
    // In the default range 0 to 9, -2 shows 0 and 12 shows 9.
    const int shown = value < m_minimum ? m_minimum : qMin(value, m_maximum);
    const bool blocked = m_label->blockSignals(true);
    m_label->setText(QString::number(shown));
    m_label->blockSignals(blocked);
}

void TimerSpinBox::setValue(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    // Text that is not a decimal integer, the empty string included, counts as 0 and is then
    // clamped like any number.
    setValue(ok ? v : 0);
}

int TimerSpinBox::value() const
{
    // The label gets its text from the constructor's "0" or from setValue, so it parses as a
    // number.
    return m_label->text().toInt(nullptr, 10);
}

QString TimerSpinBox::shownText() const
{
    return m_label->text();
}

void TimerSpinBox::setReadOnly(bool readOnly)
{
    // Only the buttons hide. Their holders keep the 15 pixels of height from the style sheet, so
    // the number does not shift when the arrows go.
    m_upButton->setVisible(!readOnly);
    m_downButton->setVisible(!readOnly);
}

void TimerSpinBox::setTextColor(const QColor& colour)
{
    // A sheet on the label itself wins over the one on the spin box, so this replaces the colour
    // while the size and background rules stay in force.
    m_label->setStyleSheet(QStringLiteral("color:rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha()));
}

void TimerSpinBox::onStepUp()
{
    // A negative maximum has no cycle to step round: the value then only clamps.
    const qint64 cycle = qint64(m_maximum) + 1;
    const qint64 v = value();
    // From 9 in 0 to 9, (9 + 1) % 10 = 0. C++ keeps the sign in %, so adding the cycle and
    // reducing again brings a negative number into 0 to cycle - 1 as well.
    setValue(cycle > 0 ? int(((v + 1) % cycle + cycle) % cycle) : m_maximum);
    emit sigValueChanged();
}

void TimerSpinBox::onStepDown()
{
    // In an int, the largest possible maximum plus 1 would overflow.
    const qint64 cycle = qint64(m_maximum) + 1;
    const qint64 v = value();
    // Adding the maximum equals subtracting 1 modulo the cycle: from 5, 14 % 10 = 4, and from 0, 9
    // % 10 = 9.
    setValue(cycle > 0 ? int(((v + m_maximum) % cycle + cycle) % cycle) : m_maximum);
    emit sigValueChanged();
}
