#include "CCommonLabel.h"

#include <QFontMetrics>

CCommonLabel::CCommonLabel(QWidget* parent)
    : QLabel(parent)
{
}

void CCommonLabel::setWrapText(const QString& text)
{
    if (fontMetrics().horizontalAdvance(text.simplified()) > width())
        setText(spliteText(text, width()));
    else
        setText(text);
}

QString CCommonLabel::spliteText(const QString& text, int width) const
{
    const QFontMetrics metrics = fontMetrics();
    QString result;
    QString rest = text;
    // Iterative form of the line cutting: each round takes at least one character.
    while (true) {
        if (metrics.horizontalAdvance(rest.simplified()) <= width)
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
        result += rest.left(take) + QLatin1Char('\n');
        rest = rest.mid(take);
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
