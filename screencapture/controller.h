#pragma once

#include "yqscreenshot_global.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CaptureWidget;
class ConfigWindow;
class InfoWindow;
class QSystemTrayIcon;

/// The one controller behind the exported entry points: opens at most one capture screen at a
/// time and relays its outcome. Owns none of its windows (they delete themselves when closed);
/// the pointers turn null when they go. GUI thread only.
class YQSCREENSHOT_EXPORT Controller : public QObject
{
    Q_OBJECT
public:
    static Controller *getInstance();

    Controller(const Controller &) = delete;
    Controller &operator=(const Controller &) = delete;

    /// The open capture screen, or null.
    CaptureWidget *captureWindow() const;
    QSystemTrayIcon *trayIcon() const;

signals:
    void captureTaken(uint id, QByteArray p);
    void captureFailed(uint id);

public slots:
    void createVisualCapture(int type = 0, uint id = 0, const QString &forcedSavePath = QString());
    void destroy();
    void openConfigWindow();
    void openInfoWindow();
    void enableTrayIcon();
    void disableTrayIcon();
    void sendTrayNotification(const QString &text, const QString &title = QStringLiteral("Snapquill Info"),
                              int timeout = 5000);
    void updateConfigComponents();

private:
    Controller();
    ~Controller() override;

    /// Closes each active modal widget of the host once; deletes none of them.
    void closeModalWidgets();

    QPointer<CaptureWidget> m_captureWindow;
    QPointer<InfoWindow> m_infoWindow;
    QPointer<ConfigWindow> m_configWindow;
    QPointer<QSystemTrayIcon> m_trayIcon;
};

/// Runs `func` once, about `msec` ms later, on `receiver`'s thread; never if `receiver` goes first.
YQSCREENSHOT_EXPORT void doLater(int msec, QObject *receiver, std::function<void()> func);
