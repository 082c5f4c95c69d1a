/*
 * Fills the arrow bubble's main widget with one padded label and can close the bubble by timer.
 * The background colour goes both to the base's fillColor and to the main widget's style sheet, so
 * the two agree.
 */
#include "CTipsWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

CTipsWidget::CTipsWidget(QWidget* parent, bool mouseTransparent, const QString& backgroundColour,
                         const QString& textColour, int radius, bool popup)
    : CArrowWidget(0, CArrowWidget::BottomCenter, parent, popup, mouseTransparent)
{
    this->radius = static_cast<short>(radius);
    fillColor = QColor(backgroundColour);
    mainWidget->setAttribute(Qt::WA_StyledBackground);
    mainWidget->setStyleSheet(QStringLiteral("QWidget{border-radius:%1px;background-color:%2;}").arg(radius).arg(backgroundColour));
    setWindowOpacity(0.8);

    auto* inner = new QHBoxLayout(mainWidget);
    inner->setContentsMargins(10, 10, 10, 10);
    m_label = new QLabel(mainWidget);
    m_label->setStyleSheet(QStringLiteral("QLabel{font-size:12px;font-weight:500;color:%1;}").arg(textColour));
    inner->addWidget(m_label);
}

void CTipsWidget::setText(const QString& text)
{
    m_label->setText(text);
    // Fits the window at once, so a caller can read the new width right after this call, as
    // CTipSlider does to centre the tip.
    adjustSize();
}

QString CTipsWidget::text() const
{
    return m_label->text();
}

void CTipsWidget::setTextAlignment(Qt::Alignment alignment)
{
    if (m_label)
        m_label->setAlignment(alignment);
}

void CTipsWidget::setAutoClose(int ms)
{
    // Timer and connection are made once and reused. Calling with 3000 and again two seconds later
    // closes the tip five seconds after the first call.
    if (!m_autoCloseTimer) {
        m_autoCloseTimer = new QTimer(this);
        connect(m_autoCloseTimer, &QTimer::timeout, this, &QWidget::close);
    }
    m_autoCloseTimer->stop();
    m_autoCloseTimer->setInterval(ms);
    m_autoCloseTimer->setSingleShot(true);
    m_autoCloseTimer->start();
}
