#pragma once
// The grey-on-white tool-tip text of the widget library.
#include <QString>
#include <QTextDocument>
#include <functional>

class QEvent;
class QTimer;

// @p text is plain text (names and answers from the room among them), shown as it is.
inline QString greyToolTipHtml(const QString& text)
{
    return QStringLiteral("<font style=\"font-size:12px;color:#666666;font-weight:400;background:#FFFFFF;\">%1</font>").arg(text.toHtmlEscaped());
}

// A tool tip showing @p text as it stands, also when it looks like markup (tool tips guess).
inline QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

// Hover tool tips wait this long.
constexpr int kHoverToolTipDelayMs = 500;

// Hover handling of the eliding labels: Enter starts the hover timer and is consumed; Leave stops
// it, runs onLeave and is consumed (marked ignored). Returns false for every other event.
bool filterHoverEvent(QEvent* event, QTimer* hoverTimer, const std::function<void()>& onLeave);
