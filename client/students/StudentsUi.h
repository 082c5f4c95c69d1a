#pragma once
// What the roster's widgets share: the current theme, the device-trouble texts of a student,
// tool-tip text and the analytics calls. GUI thread only.
#include "AppTheme.h"

#include <QMap>
#include <QString>

class YqUserInfo;

namespace StudentsUi {

// The core's current theme.
const AppTheme& theme();

// What is wrong with a student's devices: "学生已离线" when offline; otherwise "学生网络不佳"
// when the network is poor, then (after "\r\n" when both) the media line; empty when all is well.
QString deviceTroubleText(const YqUserInfo& user);

// The grey tool-tip text for plain @p text, line breaks kept.
QString toolTipHtml(const QString& text);

// Analytics: one event of the roster with the code fixed at the call site.
void track(const QString& eventId, const QString& code = QStringLiteral("0090"));
void track(const QString& eventId, const QMap<QString, QString>& params, const QString& code = QStringLiteral("0090"));

// "99+" from 100 up, else the decimal number (never below 0).
QString shortCount(int count);

} // namespace StudentsUi
