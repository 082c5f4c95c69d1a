#pragma once
// What the classroom window's benchmarks set up around the application: the web engine's
// switches (its panels need them before the application exists), no network detection, and the
// core's theme and 1920x1080 layout with the own user (id 42) in a role.
#include "CYqYavCore.h"

#include <QCoreApplication>
#include <QRect>
#include <QString>

#include <unistd.h>

namespace benchclassroom {

// Before the QApplication.
inline void prepareProcess()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qputenv("YQ_CLIENT_NETWORK_DETECTION", "0");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// After the QApplication: "STUDENT" or "TEACHER".
inline void signInAs(const QString& role)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    core->initUIMess(QRect(0, 0, 1920, 1080), 1080, 1.0);
    core->loginInfo.role = role;
    core->loginInfo.selfInfo.role = role;
    core->loginInfo.selfInfo.userId = QStringLiteral("42");
}

} // namespace benchclassroom
