#include "CAutoElidedLabel.h"

#include "WidgetToolTip.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QStringList>
#include <QTimer>
#include <QToolTip>

CAutoElidedLabel::CAutoElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    // Names and texts from the room: shown as written, never as markup.
    setTextFormat(Qt::PlainText);
    installEventFilter(this);
    m_hoverTimer = new QTimer(this);
    m_hoverTimer->setSingleShot(true);
    m_hoverTimer->setInterval(kHoverToolTipDelayMs);
    connect(m_hoverTimer, &QTimer::timeout, this, &CAutoElidedLabel::showToolTip);
}

void CAutoElidedLabel::setText(const QString& text)
{
    if (text == m_fullText)
        return;
    m_fullText = text;
    if (text.isEmpty())
        QLabel::setText(QString()); // a reused row must not keep the last name
    adjustSize();
    setElidedText();
}

void CAutoElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    if (mode == m_elideMode)
        return;
    m_elideMode = mode;
    setElidedText();
}

void CAutoElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    setElidedText();
}

QSize CAutoElidedLabel::sizeHint() const
{
    if (m_fullText.isEmpty() || wordWrap())
        return QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    return QSize(margins.left() + margins.right() + fontMetrics().horizontalAdvance(m_fullText), QLabel::sizeHint().height());
}

void CAutoElidedLabel::setElidedText()
{
    if (m_fullText.isEmpty())
        return;
    const QMargins margins = contentsMargins();
    const int available = width() - margins.left() - margins.right();
    const QFontMetrics metrics = fontMetrics();
    if (wordWrap()) {
        const int lineHeight = qMax(1, metrics.height());
        const int lines = (height() - margins.top() - margins.bottom()) / lineHeight;
        if (lines >= 2) {
            QLabel::setText(multiLineElided(available, lines));
            return;
        }
    }
    QLabel::setText(metrics.elidedText(m_fullText, m_elideMode, qMax(0, available)));
}

QString CAutoElidedLabel::multiLineElided(int availableWidth, int lineCount) const
{
    const QFontMetrics metrics = fontMetrics();
    auto widthOf = [&metrics](const QString& s) { return metrics.horizontalAdvance(s); };

    // Longest prefixes that fit, at least one character each.
    // Longest prefix that fits, at least one character: the bound doubles until it no longer
    // fits, then a binary search between the last two bounds.
    auto fittingPrefix = [&](const QStringRef& rest) {
        auto fits = [&](int n) { return metrics.horizontalAdvance(rest.left(n).toString()) <= availableWidth; };
        int good = 1;
        int bad = rest.size() + 1;
        for (int n = 2; n <= rest.size(); n *= 2) {
            if (!fits(n)) {
                bad = n;
                break;
            }
            good = n;
        }
        if (bad == rest.size() + 1 && good < rest.size()) {
            if (fits(rest.size()))
                return rest.size();
            bad = rest.size();
        }
        while (bad - good > 1) {
            const int mid = good + (bad - good) / 2;
            (fits(mid) ? good : bad) = mid;
        }
        return good;
    };

    QStringList lines;
    for (int pos = 0; pos < m_fullText.size();) {
        const QStringRef rest = m_fullText.midRef(pos);
        const int take = fittingPrefix(rest);
        lines << rest.left(take).toString();
        pos += take;
    }

    bool dropped = false;
    while (lines.size() > lineCount && m_elideMode != Qt::ElideNone) {
        if (m_elideMode == Qt::ElideLeft)
            lines.removeFirst();
        else if (m_elideMode == Qt::ElideRight)
            lines.removeLast();
        else
            lines.removeAt(lines.size() / 2);
        dropped = true;
    }

    if (dropped && !lines.isEmpty()) {
        const QString dots = QStringLiteral("...");
        const int room = availableWidth - widthOf(dots);
        if (m_elideMode == Qt::ElideLeft) {
            QString& line = lines.first();
            while (!line.isEmpty() && widthOf(line) >= room)
                line.remove(0, 1);
            line.prepend(dots);
        } else if (m_elideMode == Qt::ElideRight) {
            QString& line = lines.last();
            while (!line.isEmpty() && widthOf(line) >= room)
                line.chop(1);
            line.append(dots);
        } else {
            QString& line = lines[lines.size() / 2];
            while (!line.isEmpty() && widthOf(line) >= room)
                line.remove(line.size() / 2, 1);
            line.insert(line.size() / 2, dots);
        }
    }
    return lines.join(QString());
}

bool CAutoElidedLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && filterHoverEvent(event, m_hoverTimer, [] {
            if (QToolTip::isVisible())
                QToolTip::hideText();
        }))
        return true;
    return QLabel::eventFilter(watched, event);
}

void CAutoElidedLabel::showToolTip()
{
    if (!m_fullText.isEmpty())
        QToolTip::showText(QCursor::pos(), greyToolTipHtml(m_fullText), this);
}
