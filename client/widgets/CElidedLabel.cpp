/*
 * Paints a shortened copy of the text when the full one does not fit, and shows the full text
 * after a hover delay. setText and setTextFont only drop the cached result; the next paintEvent
 * sees a changed width and has checkElidedText rebuild it. Hover events pass through eventFilter,
 * which works with the single-shot timer whose timeout calls showToolTip. There the mode picks the
 * shared QToolTip or a bubble owned by this label.
 */
#include "CElidedLabel.h"

#include "CTipsWidget.h"
#include "WidgetToolTip.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

CElidedLabel::CElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    // Names and texts from the room: shown as written, never as markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    installEventFilter(this);
    m_hoverTimer = new QTimer(this);
    m_hoverTimer->setSingleShot(true);
    m_hoverTimer->setInterval(kHoverToolTipDelayMs);
    connect(m_hoverTimer, &QTimer::timeout, this, &CElidedLabel::showToolTip);
}

CElidedLabel::~CElidedLabel()
{
    delete m_bubble.data();
}

void CElidedLabel::setText(const QString& text)
{
    if (text == QLabel::text())
        return;
    m_elidedText.clear();
    m_toolTipText.clear();
    // A cached width of 0 differs from the width of any label being painted, so the next paint
    // recomputes the cut.
    m_cachedWidth = 0;
    m_cachedHeight = 0;
    QLabel::setText(text);
}

void CElidedLabel::setTextFont(QFont font)
{
    m_elidedText.clear();
    m_cachedWidth = 0;
    m_cachedHeight = 0;
    // pointSize() is -1 for a font set in pixels, which is then left alone. Otherwise the number
    // is reused as pixels: 12 points become 12 pixels.
    if (font.pointSize() > 0)
        font.setPixelSize(font.pointSize());
    setFont(font);
}

bool CElidedLabel::checkNeedElided() const
{
    // With a width of 100 and the default reserve of 10, a text 95 pixels wide is cut (95 > 90)
    // and one of exactly 90 is not.
    return fontMetrics().horizontalAdvance(text().simplified()) > width() - m_elideWidth;
}

void CElidedLabel::checkElidedText()
{
    m_elidedText.clear();
    const QString full = text();
    if (full.isEmpty())
        return;
    if (!m_bubbleMode)
        m_toolTipText = full;
    if (checkNeedElided()) {
        // The reserve can exceed the width of a narrow label; the target width then stops at 0.
        m_elidedText = fontMetrics().elidedText(full, Qt::ElideRight, qMax(0, width() - m_elideWidth));
        if (m_elidedText.isEmpty())
            m_elidedText = QString(QChar(0x2026)); // no room at all: the ellipsis alone
    }
}

void CElidedLabel::paintEvent(QPaintEvent* event)
{
    if (width() != m_cachedWidth) {
        m_cachedWidth = width();
        m_cachedHeight = height();
        checkElidedText();
    }
    // Empty means that the full text fits, so QLabel draws it as usual.
    if (m_elidedText.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.drawText(QRect(m_paddingLeft, 0, width(), height()), int(alignment()), m_elidedText);
}

bool CElidedLabel::eventFilter(QObject* watched, QEvent* event)
{
    // The bubble is a window of its own: it goes when the label's row or panel hides.
    if (watched == this && event->type() == QEvent::Hide) {
        m_hoverTimer->stop();
        // The QPointer turns null with the deletion, so a second hide or the destructor deletes
        // nothing twice.
        delete m_bubble.data();
    }
    if (watched == this && filterHoverEvent(event, m_hoverTimer, [this] {
            if (m_bubbleMode) {
                if (m_bubble) {
                    m_bubble->close();
                    delete m_bubble.data();
                }
            } else if (QToolTip::isVisible()) {
                QToolTip::hideText();
            }
        }))
        return true;
    return QLabel::eventFilter(watched, event);
}

void CElidedLabel::showToolTip()
{
    if (m_bubbleMode) {
        if (!m_bubble && checkNeedElided()) {
            m_bubble = new CTipsWidget(this, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
        }
        if (m_bubble) {
            // The bubble's text is markup, so the label's own text is escaped to keep characters
            // such as < literal.
            m_bubble->setText(QStringLiteral("<font style=\"font-size:12px;color:#FFFFFF;font-weight:400;\">%1</font>").arg(text().toHtmlEscaped()));
            m_bubble->show();
            // Centred above the label, using the bubble's size after show(): a label at x 200, 100
            // wide, with a bubble 60 wide gives 200 + 50 - 30 = 220.
            const QPoint global = mapToGlobal(QPoint(0, 0));
            m_bubble->move(global.x() + width() / 2 - m_bubble->width() / 2, global.y() - m_bubble->height());
        }
        return;
    }
    if (!m_toolTipText.isEmpty())
        QToolTip::showText(QCursor::pos(), greyToolTipHtml(text()), this);
}
