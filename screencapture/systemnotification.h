#pragma once

#include "yqscreenshot_global.h"

#include <QObject>

/// Outcome messages of saving. Plain messages are only logged. Errors reach the user: as a
/// desktop notification when the setting allows it and a notification service answers,
/// otherwise as a log line and a (non-blocking) message box.
class YQSCREENSHOT_EXPORT SystemNotification : public QObject
{
    Q_OBJECT
public:
    explicit SystemNotification(QObject *parent = nullptr);

    void sendMessage(const QString &text);
    void sendMessage(const QString &text, const QString &title, int timeout = 5000);
    void sendError(const QString &text, const QString &title = QString());

private:
    bool notifyDesktop(const QString &text, const QString &title, int timeout);
};
