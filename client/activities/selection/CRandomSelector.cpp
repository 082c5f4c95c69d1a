/*
 * Runs the roll on two clocks: a property animation that slides one name to the middle and begins
 * the next step when it finishes, and a single-shot timer that decides when to stop.
 * updateSelectInfo has to come before startSelection, because the checks compare the middle name
 * with the selected one. Painting also changes state: it folds an index or deviation that the
 * steps have pushed past its end.
 */
#include "CRandomSelector.h"

#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "WidgetFont.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>

#include <cmath>

CRandomSelector::CRandomSelector(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("random_selector"));
    m_stepAnimation = new QPropertyAnimation(this, "deviation", this);
    m_stepAnimation->setDuration(10);
    m_stepAnimation->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_stepAnimation, &QPropertyAnimation::finished, this, &CRandomSelector::continueSelection);
}

CRandomSelector::~CRandomSelector()
{
    if (m_spinTimer) {
        m_spinTimer->stop();
        m_spinTimer->disconnect(this);
        m_spinTimer->deleteLater();
    }
    // Disconnected before stop(), so that no finished signal can start another step during
    // destruction.
    if (m_stepAnimation->state() == QAbstractAnimation::Running) {
        m_stepAnimation->disconnect(this);
        m_stepAnimation->stop();
    }
}

void CRandomSelector::updateSelectInfo(const QList<QString>& names, const QString& selected)
{
    QList<QString> given;
    for (const QString& name : names)
        if (!name.isEmpty())
            given.append(name);
    // With no usable name the previous ring and selected user stay in place.
    if (given.isEmpty()) {
        CToastMessage::showMessage(tr("user list is empty"), CToastMessage::TipWarning,
                                   CYqYavCore::instance()->classroomWindow, 3000, QString());
        return;
    }
    m_names.clear();
    const int n = given.size();
    if (n >= kRingSize) {
        m_names = given.mid(0, kRingSize);
    } else {
        m_names = given;
        // Short lists repeat in order: with A, B and C, slot 18 holds A and slot 19 holds B.
        for (int i = 0; i < kRingSize - n; ++i)
            m_names.append(given.at(i % n));
    }
    // The wheel can stop only on a name in the ring. The selected one takes the last slot, which
    // holds a repeat when fewer than 20 names came in.
    if (!selected.isEmpty() && !m_names.contains(selected)) {
        m_names.removeLast();
        m_names.append(selected);
    }
    m_selectedUser = selected;
}

void CRandomSelector::startSelection()
{
    if (!m_spinTimer) {
        m_spinTimer = new QTimer(this);
        m_spinTimer->setSingleShot(true);
        connect(m_spinTimer, &QTimer::timeout, this, [this] {
            repaint();
            checkSelection();
        });
    }
    if (m_spinTimer->isActive())
        m_spinTimer->stop();
    // Steps last 50, 70, 90 ms and so on, so roughly fifteen names pass before this first check. A
    // call during a roll restarts the three seconds.
    m_spinTimer->start(3000);
    m_stepAnimation->setDuration(50);
    m_deviation = -(height() / 3);
    adjustCurrentValueToCenter();
}

void CRandomSelector::checkSelection()
{
    // A hidden wheel is not painted; fold the index as the paint would have.
    wrap();
    const bool found = m_currentIndex >= 0 && m_currentIndex < m_names.size()
                       && m_names.at(m_currentIndex) == m_selectedUser;
    // A name the ring cannot show would keep the wheel rolling for ever: stop at once instead.
    if (found || m_selectedUser.isEmpty() || !m_names.contains(m_selectedUser)) {
        finishSelection();
        return;
    }
    // No match yet: look again in 200 ms and advance one name now, in addition to the steps that
    // the animation chains by itself.
    m_spinTimer->start(200);
    nextStep();
}

void CRandomSelector::continueSelection()
{
    nextStep();
}

// The -15 exceeds a tenth of the height, and so advances the index, only while the widget is lower
// than 150 pixels. The longer duration is set after start() and already applies to the step just
// begun.
void CRandomSelector::nextStep()
{
    m_deviation = -15;
    emit sigDeviationChanged(m_deviation);
    adjustCurrentValueToCenter();
    m_stepAnimation->setDuration(m_stepAnimation->duration() + 20);
}

// Both clocks stop before the signal, so isSpinning() is false for its receivers. Stopping in
// mid-step emits no finished signal, so no further step follows.
void CRandomSelector::finishSelection()
{
    if (m_spinTimer)
        m_spinTimer->stop();
    m_stepAnimation->stop();
    emit sigFinishedSelection();
}

// Turns the deviation into a slide that ends at 0. Beyond a tenth of the height the index moves to
// the neighbour at once, and the start value puts that name off centre so that it appears to roll
// in. At height 80, -15 gives -9 + 15 = 6, six pixels below the middle. The index may leave the
// ring here; wrap() brings it back.
void CRandomSelector::adjustCurrentValueToCenter()
{
    const int h = height();
    const int h1 = h - 1;
    const double d = m_deviation;
    if (d > h / 10) {
        m_stepAnimation->setStartValue(double(h1 / 8) - d);
        m_stepAnimation->setEndValue(0.0);
        m_currentIndex -= m_step;
    } else if (d > -(h / 10)) {
        m_stepAnimation->setStartValue(d);
        m_stepAnimation->setEndValue(0.0);
    } else if (d < -(h / 10)) {
        m_stepAnimation->setStartValue(-double(h1 / 8) - d);
        m_stepAnimation->setEndValue(0.0);
        m_currentIndex += m_step;
    }
    emit sigDeviationChanged(m_deviation);
    m_stepAnimation->start();
}

void CRandomSelector::setSelectedUser(const QString& name)
{
    if (name != m_selectedUser)
        m_selectedUser = name;
}

void CRandomSelector::setRange(int min, int max)
{
    m_minimum = min;
    m_maximum = max;
    m_currentIndex = qBound(min, m_currentIndex, max);
    update();
}

void CRandomSelector::setDeviation(double deviation)
{
    if (deviation != m_deviation)
        m_deviation = deviation;
    update();
}

bool CRandomSelector::isSpinning() const
{
    return (m_spinTimer && m_spinTimer->isActive()) || m_stepAnimation->state() == QAbstractAnimation::Running;
}

int CRandomSelector::stepDuration() const
{
    return m_stepAnimation->duration();
}

// Folds at most one pitch per call. An index past an end goes to the opposite end whatever the
// distance: in the range 0 to 19, both 20 and 23 become 0.
void CRandomSelector::wrap()
{
    const int r = pitch();
    if (m_deviation >= r && m_currentIndex > m_minimum) {
        m_deviation -= r;
        m_currentIndex -= m_step;
    }
    if (m_deviation <= -r && m_currentIndex < m_maximum) {
        m_deviation += r;
        m_currentIndex += m_step;
    }
    if (m_currentIndex > m_maximum)
        m_currentIndex = m_minimum;
    else if (m_currentIndex < m_minimum)
        m_currentIndex = m_maximum;
}

int CRandomSelector::upperIndex() const
{
    if (m_currentIndex == m_minimum)
        return m_maximum;
    const int index = m_currentIndex - m_step;
    return index < m_minimum ? m_maximum : index;
}

int CRandomSelector::lowerIndex() const
{
    if (m_currentIndex == m_maximum)
        return m_minimum;
    return qMin(m_currentIndex + m_step, m_maximum);
}

// At height 80 the pitch is 26. Offset 0 is sized as if it were 9, giving (79 - 9) / 3 = 23 pixels
// at alpha 255; offset 26 gives 17 pixels at alpha 129.
CRandomSelector::RowLook CRandomSelector::rowLook(int index, double offset) const
{
    const int h1 = height() - 1;
    const int r = pitch();
    const double s = (offset >= 0 && offset < 5) ? 9 : offset;
    RowLook look;
    look.pixelSize = qMax(1, int((h1 - std::fabs(s)) / 3));
    look.alpha = qBound(0, int(255 - 1.5 * 255 * std::fabs(offset) / h1), 255);
    const int y = int(h1 / 2 + offset - r / 2);
    look.rect = QRect(0, y, width() - 1, r);
    // The extra 20 pixels keep the lower row visible while it enters across the bottom edge.
    look.drawn = y >= 0 && y + r <= h1 + 20 && index >= 0 && index < m_names.size();
    return look;
}

void CRandomSelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0, 0, 0, 255));
    gradient.setColorAt(0.33, QColor(0, 0, 0, 69));
    gradient.setColorAt(0.666, QColor(0, 0, 0, 115));
    gradient.setColorAt(1, QColor(0, 0, 0, 255));
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(background, gradient);

    wrap();
    const int r = pitch();
    paintUserName(painter, m_currentIndex, m_deviation);
    paintUserName(painter, upperIndex(), m_deviation - r);
    paintUserName(painter, lowerIndex(), m_deviation + r);
}

void CRandomSelector::paintUserName(QPainter& painter, int index, double offset)
{
    const RowLook look = rowLook(index, offset);
    if (!look.drawn)
        return;
    QFont font(QStringLiteral(YQ_UI_FONT_FAMILY));
    font.setPixelSize(look.pixelSize);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, look.alpha));
    const QString text = QFontMetrics(font).elidedText(m_names.at(index), Qt::ElideRight, look.rect.width());
    painter.drawText(look.rect, Qt::AlignCenter, text);
}
