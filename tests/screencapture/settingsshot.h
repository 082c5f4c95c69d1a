#pragma once
// Test helpers of the settings windows.
// Saves a picture of a settings window for looking at by hand, when YQ_SHOT_DIR names a folder.
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWindow>
#include <QWidget>

inline void saveSettingsShot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("YQ_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Xvfb runs no window manager, so a shown window is made active by hand.
inline bool activateSettingsWindow(QWidget *w)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    w->activateWindow();   // without a window manager the focus is set directly
    return QTest::qWaitForWindowActive(w);
}
