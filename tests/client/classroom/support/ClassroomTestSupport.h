#pragma once
// What the classroom tests share: a network detector that probes nothing, the toasts shown, the
// open quit confirmations, and pictures of widgets for looking at them (YQ_CLASSROOM_SHOTS=<folder>).
#include "CNetworkDetection.h"
#include "CToastMessage.h"
#include "CYqYavCore.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QUrl>
#include <QWidget>

namespace classroomtest {

// A manager's tool window that exists and was asked to show (it shows with its parent).
template <class ToolWindow>
bool shown(const ToolWindow* window)
{
    return window && window->isShownOnRequest();
}

// Online until told otherwise; offline after as many failed probes as make the real one say so.
class QuietDetection : public CNetworkDetection
{
public:
    QuietDetection()
        : CNetworkDetection(quiet())
    {
    }
    void goOffline()
    {
        for (int i = 0; i < 5; ++i)
            onPingFinished(false);
    }
    void goOnline() { onPingFinished(true); }

private:
    static Setup quiet()
    {
        Setup setup;
        setup.startProber = false;
        setup.lookUpHosts = false;
        setup.checkUrl = QUrl(QStringLiteral("http://127.0.0.1:9/"));
        return setup;
    }
};

// The texts of the toasts shown over the window.
inline QStringList toastTexts(QWidget* parent)
{
    QStringList texts;
    for (const CToastMessage* toast : parent->findChildren<CToastMessage*>())
        for (const QLabel* label : toast->findChildren<QLabel*>(QStringLiteral("tip_text")))
            texts << label->text();
    return texts;
}

// Marks the toasts there now: newToastTexts() leaves them out, so a case counts the toasts it
// raised itself even when an earlier case's toast closes meanwhile.
inline void markToasts(QWidget* parent)
{
    for (CToastMessage* toast : parent->findChildren<CToastMessage*>())
        toast->setProperty("yqTestMarked", true);
}

inline QStringList newToastTexts(QWidget* parent)
{
    QStringList texts;
    for (const CToastMessage* toast : parent->findChildren<CToastMessage*>())
        if (!toast->property("yqTestMarked").toBool())
            for (const QLabel* label : toast->findChildren<QLabel*>(QStringLiteral("tip_text")))
                texts << label->text();
    return texts;
}

inline QList<QWidget*> quitBoxes()
{
    QList<QWidget*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("quitAppMsgBox"))
            boxes << widget;
    }
    return boxes;
}

// The own user as a teacher, tutor or student.
inline void signInAs(const QString& role)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = role == QLatin1String("STUDENT") ? QStringLiteral("STUDENT") : QStringLiteral("TEACHER");
    core->loginInfo.selfInfo.role = role;
    core->loginInfo.selfInfo.userId = QStringLiteral("u-") + role.toLower();
    core->loginInfo.selfInfo.name = QStringLiteral("name of ") + role.toLower();
}

// The new device check, with the server's limits, last run 30 minutes ago: a lesson entered from
// the lobby now is suggested a check first ("DeviceCheckBox").
inline void makeDeviceCheckSuggested()
{
    CYqYavCore* core = CYqYavCore::instance();
    ServerAppConfig& server = core->appConfig.serverAppConfig;
    server.useNewDeviceDetection = true;
    server.autoDeviceDetectionLimit = 1440;
    server.selectDeviceDetectionLimit = 10;
    QSettings local(core->getLocalSettingsFilePath(), QSettings::IniFormat);
    local.setValue(QStringLiteral("user_data/lastAutoDeviceDetectionTime"), QDateTime::currentSecsSinceEpoch() / 60 - 30);
}

// The core's layout metrics for a screen of that size.
inline void useScreen(const QSize& screen)
{
    CYqYavCore::instance()->initUIMess(QRect(QPoint(0, 0), screen), 0, 1.0);
}

// The composed screen over the window: its tool windows and tips too.
inline void shootScreen(QWidget* window, const char* name)
{
    const QString folder = qEnvironmentVariable("YQ_CLASSROOM_SHOTS");
    if (folder.isEmpty() || !window->screen())
        return;
    QDir().mkpath(folder);
    const QRect area = window->frameGeometry();
    window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

inline void shoot(QWidget* widget, const char* name)
{
    const QString folder = qEnvironmentVariable("YQ_CLASSROOM_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace classroomtest
