/*
 * Draws the class's answers as a bar chart, one column per option, and shows a tip for the column
 * under the mouse. updateAnswerResult stores the counts and repaints; paintEvent works out the
 * scale, draws axes and bars and records their rectangles in m_bars; eventFilter tests the mouse
 * against those rectangles. The hover test therefore knows what was last painted and nothing
 * newer. The axis maximum and m_divisions are derived together from the largest count.
 */
#include "CAnswerClassHistogram.h"

#include "CAnswerOptionTip.h"
#include "WidgetFont.h"

#include <QCursor>
#include <QEvent>
#include <QHoverEvent>
#include <QPainter>
#include <QStyleOption>

#include <limits>

namespace {

// The key under which the counts hold the students without an answer; the chart shows a translated
// label instead.
const QString kUnanswered = QStringLiteral("UNANSWERED");
const QColor kCorrect(68, 210, 125);
const QColor kUnansweredColor(153, 153, 153);
const QColor kOrdinary(79, 121, 219);

QFont chartFont()
{
    QFont font(QStringLiteral(YQ_UI_FONT_FAMILY));
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

// Step rule of the axis maximum for 11 to 10000.
void stepScale(int m, int step, int* maximum, int* divisions)
{
    // Tries five divisions, then four, and otherwise rounds up to five larger ones. With step 5, m
    // = 40 gives q = 8 and r = 10, so the axis ends at 40 in 4 divisions; m = 37 gives q = 7 and r
    // = 9, so it ends at (7 - 2 + 5) * 5 = 50 in 5.
    const int q = m / 5;
    const int r = m / 4;
    if (q % step == 0) {
        *maximum = m;
        *divisions = 5;
    } else if (r % step == 0) {
        *maximum = m;
        *divisions = 4;
    } else {
        *maximum = (q - q % step + step) * 5;
        *divisions = 5;
    }
}

} // namespace

CAnswerClassHistogram::CAnswerClassHistogram(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_Hover, true);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("background:rgb(69, 69, 69);"));
    m_tip = new CAnswerOptionTip(this);
    m_tip->hide();
    // The widget filters its own events, so hover, enter and leave reach eventFilter first; the
    // tip's events come there too.
    installEventFilter(this);
    m_tip->installEventFilter(this);
}

CAnswerClassHistogram::~CAnswerClassHistogram()
{
    setAttribute(Qt::WA_Hover, false);
    removeEventFilter(this);
    m_counts.clear();
    m_bars.clear();
    if (m_tip) {
        // The filter goes first, so the tip's remaining events no longer come here while the chart
        // is being destroyed.
        m_tip->removeEventFilter(this);
        m_tip->deleteLater();
    }
}

// Picks the axis maximum and its number of divisions for the largest count m. The maximum is not
// below m, so the tallest bar fits, and neither result is 0, even for m = 0, so callers may divide
// by them.
void CAnswerClassHistogram::axisScale(int m, int* maximum, int* divisions)
{
    if (m <= 1) {
        *maximum = 1;
        *divisions = 1;
    } else if (m <= 5) {
        *maximum = 5;
        *divisions = 5;
    } else if (m <= 10) {
        // For example 8 keeps its own maximum with 4 divisions, while 7 is rounded up to 10 with
        // 5.
        if (m % 5 == 0) {
            *maximum = m;
            *divisions = 5;
        } else if (m % 4 == 0) {
            *maximum = m;
            *divisions = 4;
        } else {
            *maximum = m - m % 5 + 5;
            *divisions = 5;
        }
    } else if (m <= 100) {
        stepScale(m, 5, maximum, divisions);
    } else if (m <= 1000) {
        stepScale(m, 10, maximum, divisions);
    } else if (m <= 10000) {
        stepScale(m, 50, maximum, divisions);
    } else {
        // Worked out wide: near the top of int the rounded maximum would not fit.
        const qint64 rounded = (m / 4) % 100 == 0 ? qint64(m) : (qint64(m / 5) - (m / 4) % 100) * 5 + 500;
        *maximum = int(qMin<qint64>(rounded, std::numeric_limits<int>::max()));
        *divisions = 5;
    }
}

int CAnswerClassHistogram::getMaxOptionStuCount() const
{
    // Starting at 0 makes an empty map give 0, which axisScale turns into a maximum of 1.
    int largest = 0;
    for (int count : m_counts)
        largest = qMax(largest, count);
    return largest;
}

// Also sets m_divisions as a side effect. Code that divides by m_divisions has to run after this
// call, or it uses the divisions of the previous counts.
int CAnswerClassHistogram::getBarMaxHeight()
{
    int maximum = 1;
    axisScale(getMaxOptionStuCount(), &maximum, &m_divisions);
    return maximum;
}

int CAnswerClassHistogram::getPerCountSize()
{
    const int maximum = getBarMaxHeight();
    return maximum / m_divisions;
}

float CAnswerClassHistogram::getPerHeight()
{
    if (m_counts.isEmpty())
        return 0;
    // Pixels per student. The 50 px are 10 above the plot and 40 below it: at height 250 and a
    // largest count of 7 the maximum is 10, so a student takes 20 px and the tallest bar 140. A
    // widget lower than 50 px gives 0, not a negative height.
    return qMax(0.0f, float(height() - 50) / float(getBarMaxHeight()));
}

float CAnswerClassHistogram::getPerWidth() const
{
    if (m_counts.isEmpty())
        return 0;
    // The 90 px are 60 left of the plot for the axis labels and 30 on the right: a width of 490
    // with 4 options gives columns of 100 px.
    return qMax(0.0f, float(width() - 90) / float(m_counts.size()));
}

float CAnswerClassHistogram::getSpacingWidth() const
{
    // A column is five parts wide: one part gap, three parts bar, one part gap.
    return getPerWidth() / 5;
}

float CAnswerClassHistogram::getHeightSpacingSize() const
{
    // Uses m_divisions as getBarMaxHeight last left it and does not refresh it.
    return float(height() - 50) / float(m_divisions);
}

void CAnswerClassHistogram::measure()
{
    m_perCountHeight = getPerHeight();
    m_columnWidth = getPerWidth();
}

void CAnswerClassHistogram::updateAnswerResult(const QMap<QString, int>& counts, const YqQuestion& question,
                                               bool unansweredFirst)
{
    m_counts = counts;
    // A question lacking its options or its correct options does not replace the stored one, so
    // the colours go on following the last complete question.
    if (!question.options.isEmpty() && !question.normOptions.isEmpty())
        m_question = question;
    m_unansweredFirst = unansweredFirst;
    // The old rectangles go before the repaint. If the chart is hidden, nothing is painted, and
    // the mouse finds no column until it is.
    m_bars.clear();
    measure();
    repaint();
}

void CAnswerClassHistogram::drawCoordinateSystems(QPainter& painter)
{
    const int w = width();
    const int h = height();
    QPen pen(Qt::white, 0.4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.drawLine(QPointF(60, 10), QPointF(60, h - 35));

    // Has to come before the first use of m_divisions, which this call sets.
    const int maximum = getBarMaxHeight();
    const int step = maximum / m_divisions;
    const QFont font = chartFont();
    painter.setFont(font);
    const int fontHeight = QFontMetrics(font).height();
    for (int i = 0; i <= m_divisions; ++i) {
        const float y = float(h - 40) - (float(h - 50) / float(m_divisions)) * float(i);
        pen.setWidthF(i == 0 ? 0.4 : 0.1);
        painter.setPen(pen);
        painter.drawLine(QPoint(60, int(y)), QPoint(w - 30, int(y)));
        // The label box is centred on its grid line and ends at x = 55, 5 px left of the axis.
        const QRectF labelRect(15, y - fontHeight / 2.0, 40, fontHeight);
        painter.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1").arg(step * i));
    }
}

void CAnswerClassHistogram::drawHoverBar(QPainter& painter, const QRect& rect)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 25));
    painter.drawRect(rect);
}

// The measures are taken again here: a chart filled while hidden, or resized since, draws its
// bars where its axes are.
void CAnswerClassHistogram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // Without counts just the background is drawn; columns could not be sized for zero options.
    if (m_counts.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawCoordinateSystems(painter);
    measure();

    const int h = height();
    const float spacing = m_columnWidth / 5;
    QStringList order;
    if (m_unansweredFirst && m_counts.contains(kUnanswered))
        order << kUnanswered;
    // The remaining options follow in the map's key order, which is alphabetical for the letters.
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
        if (!(m_unansweredFirst && it.key() == kUnanswered))
            order << it.key();
    }

    const QFont font = chartFont();
    const QFontMetrics metrics(font);
    int x = int(60 + spacing);
    m_bars.clear();
    for (const QString& key : order) {
        const int count = m_counts.value(key);
        int kind = 0;
        QColor colour = kOrdinary;
        // Tested first, so a key listed among the correct options is green whatever its name. The
        // kind, 0 for ordinary, 1 for correct and 2 for unanswered, is handed on to the tip.
        if (m_question.normOptions.contains(key)) {
            kind = 1;
            colour = kCorrect;
        } else if (key == kUnanswered) {
            kind = 2;
            colour = kUnansweredColor;
        }
        const QString label = key == kUnanswered ? tr("Unanswered") : key;

        OptionBarInfo bar;
        bar.count = count;
        bar.kind = kind;
        const int barHeight = int(m_perCountHeight * float(count));
        // With columns of 100 px the spacing is 20: the first bar starts at x = 80 and is 60 wide,
        // and its column covers 60 to 159. The next column begins at 160, so neighbours meet
        // without overlapping.
        bar.barRect = QRect(x, int(float(h - 40) - m_perCountHeight * float(count)), int(spacing * 3), barHeight);
        bar.columnRect = QRect(QPoint(int(float(x) - spacing), 10), QPoint(int(float(x) - spacing) + int(m_columnWidth) - 1, h - 41));
        // An option nobody chose gets no bar, but its column is still recorded below, so hovering
        // over it shows a count of 0.
        if (count > 0) {
            painter.setPen(colour);
            painter.setBrush(colour);
            painter.drawRect(bar.barRect);
        }
        m_bars.insert(label, bar);

        // The shade is painted over the finished bar and, being translucent, darkens the column
        // without hiding it.
        if (m_mouseInside && bar.columnRect.contains(m_cursor)) {
            drawHoverBar(painter, bar.columnRect);
            m_hoverPainted = true;
        }

        painter.setFont(font);
        painter.setPen(Qt::white);
        // Centres the label under its bar: a text 10 px wide under a bar of 60 at x = 80 starts at
        // 105. A label wider than the bar sticks out equally on both sides.
        const int textX = int((spacing * 3 - float(metrics.horizontalAdvance(label))) * 0.5f + float(x));
        painter.drawText(QPoint(textX, h - 20), label);

        painter.setPen(QColor(255, 255, 255, 102));
        // Four parts past the bar's start is the column's right edge, so the tick separates two
        // options.
        const int tickX = int(float(x) + spacing * 4);
        painter.drawLine(QPoint(tickX, h - 40), QPoint(tickX, h - 35));

        x = int(float(x) + m_columnWidth);
    }
}

bool CAnswerClassHistogram::containsCursorPos(const QPoint& localPos)
{
    for (auto it = m_bars.cbegin(); it != m_bars.cend(); ++it) {
        // The bar lies within its column and so must be tested first. Both show the same tip; the
        // bar differs in giving the hand cursor.
        if (it->barRect.contains(localPos)) {
            setCursor(Qt::PointingHandCursor);
        } else if (it->columnRect.contains(localPos)) {
            setCursor(Qt::ArrowCursor);
        } else {
            continue;
        }
        showAnswerOptionTip(true, it.key(), it->count, it->kind);
        return true;
    }
    return false;
}

void CAnswerClassHistogram::showAnswerOptionTip(bool show, const QString& label, int count, int kind)
{
    if (!show) {
        if (m_tip)
            m_tip->hide();
        return;
    }
    // Creates the tip again if it has gone, with the same event filter as the first one.
    if (!m_tip) {
        m_tip = new CAnswerOptionTip(this);
        m_tip->installEventFilter(this);
    }
    m_tip->setOptionCount(label, count, kind);
    // Sized after the text is set, since another option's text may need another width.
    m_tip->adjustSize();
    const QPoint global = mapToGlobal(m_cursor);
    m_tip->move(global.x() + 10, global.y());
    m_tip->show();
}

bool CAnswerClassHistogram::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tip) {
        // The mouse has run onto the tip itself; hiding it uncovers the columns beneath.
        if (event->type() == QEvent::Enter)
            showAnswerOptionTip(false);
        return QWidget::eventFilter(watched, event);
    }
    if (watched != this)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::Enter:
        m_mouseInside = true;
        break;
    case QEvent::HoverMove: {
        m_mouseInside = true;
        // Stored before the test, because the tip is placed at m_cursor and the repaint looks
        // there for the column to shade.
        m_cursor = static_cast<QHoverEvent*>(event)->pos();
        if (containsCursorPos(m_cursor)) {
            repaint();
            event->accept();
            return true;
        }
        // The mouse is between or outside the columns: the repaint removes the shade, and cursor
        // and tip are reset.
        if (m_hoverPainted) {
            repaint();
            setCursor(Qt::ArrowCursor);
            showAnswerOptionTip(false);
        }
        event->ignore();
        return false;
    }
    case QEvent::Leave:
        if (m_hoverPainted) {
            // Cleared before the repaint; otherwise paintEvent would shade the column at the last
            // known position again.
            m_mouseInside = false;
            repaint();
            setCursor(Qt::ArrowCursor);
            showAnswerOptionTip(false);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
