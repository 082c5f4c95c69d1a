/*
 * Paints a two-coloured bar and runs the clock below it. Both updateProgress overloads of the
 * widget end in the label's updateProgress, which limits the split and schedules a repaint;
 * paintEvent then cuts pieces from pictures scaled once in the constructor. The clock is set from
 * two timestamps in updateTimer and afterwards advanced by onTimerTimeout, which counts timer
 * ticks and reads no time source.
 */
#include "CPkProgressWidget.h"

#include "ActivitiesResources.h"

#include <QPainter>
#include <QPolygon>

namespace {

// Covers the bar: stretched when the bar is relatively wider than the picture, else kept in
// aspect and expanded.
QPixmap scaledToBar(const QString& path, int width, int height)
{
    const QPixmap picture(path);
    // An unreadable picture or an empty bar returns before the divisions below; paintEvent skips
    // null pictures.
    if (picture.isNull() || width <= 0 || height <= 0)
        return picture;
    const bool wider = double(width) / height > double(picture.width()) / picture.height();
    return picture.scaled(width, height, wider ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatioByExpanding,
                          Qt::SmoothTransformation);
}

} // namespace

CPkProgressLabel::CPkProgressLabel(int width, int height, QWidget* parent)
    : QLabel(parent)
{
    initActivitiesResources();
    setFixedSize(width, height);
    // The bar's band takes 100/164 of the height and the clock gets the rest: a height of 82 gives
    // a band of 50 and, less both margins, a bar of 30.
    m_bgTopHeight = height * 100 / 164;
    m_barWidth = width - 2 * m_margin;
    m_barHeight = m_bgTopHeight - 2 * m_margin;
    m_split = width / 2;
    m_blue = scaledToBar(QStringLiteral(":res1/images1/pk/progressblue.png"), m_barWidth, m_barHeight);
    m_red = scaledToBar(QStringLiteral(":res1/images1/pk/progressred.png"), m_barWidth, m_barHeight);
    const QPixmap lightning(QStringLiteral(":res1/images1/pk/pklightning.png"));
    if (!lightning.isNull() && m_bgTopHeight > 0)
        m_lightning = lightning.scaled(lightning.width() * m_bgTopHeight / lightning.height(), m_bgTopHeight,
                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void CPkProgressLabel::updateProgress(double ratio)
{
    m_ratio = ratio;
    // With a bar of 780 px, a ratio of 0.25 splits at 195, 0 at 5 and 1 at 775. Only the split is
    // limited; m_ratio keeps the value as passed.
    int split = int(ratio * m_barWidth);
    if (split < 5)
        split = 5;
    else if (split > m_barWidth - 5)
        split = m_barWidth - 5;
    m_split = split;
    update();
}

void CPkProgressLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, m_alpha));
    const int w = width();
    const int h = height();
    const int band = m_bgTopHeight;
    painter.drawRoundedRect(QRect(0, 0, w, band), band / 2, band / 2);
    const int centre = w / 2;
    // The clock's backing narrows from 150 px at the band to 130 px at the bottom edge.
    painter.drawPolygon(QPolygon({QPoint(centre - 75, band), QPoint(centre - 65, h), QPoint(centre + 65, h),
                                  QPoint(centre + 75, band)}));
    const int barH = band - 2 * m_margin;
    const int redW = w - 2 * m_margin - 10;
    // Red is painted first and blue over it, so moving the boundary only changes the width of
    // blue. The source is taken from the picture's right end, which keeps that end on the bar's
    // right edge.
    if (!m_red.isNull())
        painter.drawPixmap(QRect(m_margin + 10, m_margin, redW, barH), m_red,
                           QRect(m_red.width() - redW, 0, redW, barH));
    // Source and target have the same width, so blue is cut off at the split and not squeezed.
    if (!m_blue.isNull())
        painter.drawPixmap(QRect(m_margin, m_margin, m_split, barH), m_blue, QRect(0, 0, m_split, barH));
    // Painted last and centred on the split, so it covers the seam between the colours.
    if (!m_lightning.isNull())
        painter.drawPixmap(m_margin + m_split - m_lightning.width() / 2, 0, m_lightning);
}

CPkProgressWidget::CPkProgressWidget(int width, int height, QWidget* parent)
    : QWidget(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(width, height);
    m_progress = new CPkProgressLabel(width, height, this);
    m_progress->move(0, 0);
    m_clock = new QLabel(QStringLiteral("00:00"), this);
    m_clock->setObjectName(QStringLiteral("pkClock"));
    const int centre = width / 2;
    const int top = m_progress->getBgTopHeight() - 2;
    // A QRect made of two points includes both, so the clock is 150 px wide, like the top of its
    // backing.
    m_clock->setGeometry(QRect(QPoint(centre - 75, top), QPoint(centre + 74, height - 3)));
    m_clock->setAlignment(Qt::AlignCenter);
    m_clock->setStyleSheet(
        QStringLiteral("QLabel#pkClock{color:white;font-size:22px;font-weight:500;background:transparent;}"));
    updateProgress(0.5);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &CPkProgressWidget::onTimerTimeout);
}

void CPkProgressWidget::updateProgress(const PkResultInfo& info)
{
    m_progress->updateProgress(getPkLeftRatio(info));
}

void CPkProgressWidget::updateProgress(double ratio)
{
    m_progress->updateProgress(ratio);
}

void CPkProgressWidget::updateTimer(quint64 start, quint64 now)
{
    // The subtraction is unsigned and would wrap to a huge value if now lay before start; that
    // case counts as 0.
    const quint64 elapsed = now > start ? (now - start) / 1000 : 0;
    quint64 minutes = elapsed / 60;
    m_hours = int(minutes / 60);
    if (minutes >= 60)
        minutes %= 60;
    m_minutes = int(minutes);
    // One second less, because onTimerTimeout adds it back as it shows the time. For 3725 s this
    // stores 1 h, 2 min and 4 s, and the call shows 5 s; on a full minute the -1 stored here
    // becomes 0.
    m_seconds = int(elapsed % 60) - 1;
    onTimerTimeout();
    // Starting a running timer restarts its interval, so a repeated updateTimer puts the next tick
    // a full second away.
    m_timer.start();
}

void CPkProgressWidget::onTimerTimeout()
{
    // 59 s carries into the minutes and 59 min into the hours, so 0:59:59 becomes 1:00:00. The
    // hours have no upper limit.
    if (m_seconds >= 59) {
        m_seconds = 0;
        if (m_minutes >= 59) {
            m_minutes = 0;
            ++m_hours;
        } else {
            ++m_minutes;
        }
    } else {
        ++m_seconds;
    }
    m_clock->setText(pkClockText(m_hours, m_minutes, m_seconds));
}
