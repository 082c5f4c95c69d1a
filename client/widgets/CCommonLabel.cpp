#include "CCommonLabel.h"

#include <QFontMetrics>

CCommonLabel::CCommonLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

namespace {
// Whether the simplified text is no wider than width, reading only as much of it as needed.
bool simplifiedFits(const QFontMetrics& metrics, const QStringRef& text, int width)
{
    for (int limit = 64;; limit *= 2) {
        if (limit >= text.size())
            return metrics.horizontalAdvance(text.toString().simplified()) <= width;
        if (metrics.horizontalAdvance(text.left(limit).toString().simplified()) > width)
            return false;
    }
}
} // namespace

void CCommonLabel::setWrapText(const QString& text)
{
    if (!simplifiedFits(fontMetrics(), QStringRef(&text), width()))
        setText(spliteText(text, width()));
    else
        setText(text);
}

QString CCommonLabel::spliteText(const QString& text, int width) const
{
    const QFontMetrics metrics = fontMetrics();
    QString result;
    int pos = 0; // start of the text still to break
    // Each round takes at least one character, so a narrow width cannot stall it.
    while (true) {
        const QStringRef rest = text.midRef(pos);
        if (simplifiedFits(metrics, rest, width))
            return result + rest;
        int sum = 0;
        int reached = -1;
        for (int i = 0; i < rest.size(); ++i) {
            sum += metrics.horizontalAdvance(rest.at(i));
            if (sum >= width) {
                reached = i;
                break;
            }
        }
        if (reached < 0)
            return result + rest;
        const int take = reached <= 1 ? 1 : reached - 1;
        if (take >= rest.size())
            return result + rest;
        result += rest.left(take);
        result += QLatin1Char('\n');
        pos += take;
    }
}

void CCommonLabel::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    emit sigMouseEnter(true);
}

void CCommonLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit sigMouseEnter(false);
}
