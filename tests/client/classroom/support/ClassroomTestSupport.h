#pragma once
// What the classroom tests share: a network detector that probes nothing, the open quit
// confirmations, and pictures of widgets for looking at them (YQ_CLASSROOM_SHOTS=<folder>).
#include "CNetworkDetection.h"

#include <QApplication>
#include <QDir>
#include <QList>
#include <QUrl>
#include <QWidget>

namespace classroomtest {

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

inline QList<QWidget*> quitBoxes()
{
    QList<QWidget*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("quitAppMsgBox"))
            boxes << widget;
    }
    return boxes;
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
