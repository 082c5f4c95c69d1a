#pragma once
// The grey-on-white tool-tip text of the widget library.
#include <QString>

inline QString greyToolTipHtml(const QString& text)
{
    return QStringLiteral("<font style=\"font-size:12px;color:#666666;font-weight:400;background:#FFFFFF;\">%1</font>").arg(text);
}

// Hover tool tips wait this long.
constexpr int kHoverToolTipDelayMs = 500;
