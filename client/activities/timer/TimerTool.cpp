/*
 * Splits a number of seconds over four digit spinners and puts it together again. The spinners are
 * the only store of the time, so setTime writes them and time() reads them back. Both rely on the
 * order tens of minutes, minutes, tens of seconds, seconds in m_spinBoxes.
 */
#include "TimerTool.h"

#include "TimerSpinBox.h"
#include "WidgetFont.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>

TimerTool::TimerTool(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int maxima[] = {5, 9, 5, 9};
    for (int maximum : maxima) {
        auto* spin = new TimerSpinBox(this);
        spin->setRange(0, maximum);
        // A change in a single digit is passed on as a change of the whole time.
        connect(spin, &TimerSpinBox::sigValueChanged, this, &TimerTool::sigTimeChanged);
        m_spinBoxes.append(spin);
    }
    auto* colon = new QLabel(QStringLiteral(":"), this);
    colon->setObjectName(QStringLiteral("colon_label"));
    colon->setFixedWidth(22);
    colon->setAlignment(Qt::AlignCenter);
    colon->setStyleSheet(QStringLiteral("QLabel#colon_label{background:transparent;font-size:48px;" YQ_UI_FONT_CSS
                                        "color:rgb(255,255,255);}"));
    layout->addWidget(m_spinBoxes[0]);
    layout->addSpacing(10);
    layout->addWidget(m_spinBoxes[1]);
    layout->addWidget(colon, 0, Qt::AlignVCenter);
    layout->addWidget(m_spinBoxes[2]);
    layout->addSpacing(10);
    layout->addWidget(m_spinBoxes[3]);
}

void TimerTool::setTime(int seconds)
{
    // The tens-of-minutes digit stops at 5: an hour or more shows the editor's largest time.
    const int s = qBound(0, seconds, kMaxSeconds);
    // For 754 seconds the digits are 1, 12 - 10 = 2, 34 / 10 = 3 and 34 % 10 = 4, shown as 12:34;
    // time() adds 600 + 120 + 30 + 4.
    m_spinBoxes[0]->setValue(s / 600);
    m_spinBoxes[1]->setValue(s / 60 - (s / 600) * 10);
    m_spinBoxes[2]->setValue((s % 60) / 10);
    m_spinBoxes[3]->setValue((s % 60) % 10);
    // Sent once all four digits are set, and even if none changed, so the last reading a listener
    // takes is the complete new time.
    emit sigTimeChanged();
}

int TimerTool::time() const
{
    return 600 * m_spinBoxes[0]->value() + 60 * m_spinBoxes[1]->value() + 10 * m_spinBoxes[2]->value()
        + m_spinBoxes[3]->value();
}

void TimerTool::setReadOnly(bool readOnly)
{
    for (TimerSpinBox* spin : qAsConst(m_spinBoxes))
        spin->setReadOnly(readOnly);
}

void TimerTool::setTextColor(const QColor& colour)
{
    for (TimerSpinBox* spin : qAsConst(m_spinBoxes))
        spin->setTextColor(colour);
}
