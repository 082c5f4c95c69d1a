/*
 * Gives the host one access point for taking screenshots, opening the settings and information
 * windows, and running the tray icon. A capture request closes open modal widgets, builds the
 * capture screen and passes its result signals on as the controller's own. At most one screen
 * exists at a time, and the settings and information windows are likewise reused while open. The
 * tray menu and a click on the icon lead to the same capture method as a direct call.
 */
#include "controller.h"

#include "capturewidget.h"
#include "confighandler.h"
#include "configwindow.h"
#include "infowindow.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// Guards against a modal widget that refuses to close or reopens itself.
constexpr int maxModalCloses = 16;

} // namespace

// Built on the first call, and the object then belongs to the calling thread, so that call must
// come from the GUI thread once the application object exists.
Controller *Controller::getInstance()
{
    static Controller controller;
    return &controller;
}

Controller::Controller()
{
    // This holds for the whole host application: without it, closing a capture screen that is the
    // last visible window could end the process.
    QApplication::setQuitOnLastWindowClosed(false);
}

Controller::~Controller() = default;

CaptureWidget *Controller::captureWindow() const
{
    return m_captureWindow;
}

QSystemTrayIcon *Controller::trayIcon() const
{
    return m_trayIcon;
}

// An open modal widget would keep mouse and keys from the capture screen. Nested ones are closed
// from the top: first a message box, then the dialog beneath it. The loop ends when none is left,
// when a widget already closed is active again, or after 16 rounds.
void Controller::closeModalWidgets()
{
    QSet<QWidget *> closed;
    for (int i = 0; i < maxModalCloses; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || closed.contains(modal))
            return;
        closed.insert(modal);
        // Logged before closing, because a widget may delete itself when closed.
        qDebug() << "closing the host's modal widget" << modal->metaObject()->className();
        modal->close();
    }
}

void Controller::createVisualCapture(int type, uint id, const QString &forcedSavePath)
{
    // A request during a running capture is dropped, and no signal is emitted for its id.
    if (m_captureWindow)
        return;
    closeModalWidgets();
    m_captureWindow = new CaptureWidget(type, id, forcedSavePath, true, nullptr);
    connect(m_captureWindow.data(), &CaptureWidget::captureFailed, this, &Controller::captureFailed);
    connect(m_captureWindow.data(), &CaptureWidget::captureTaken, this, &Controller::captureTaken);
    m_captureWindow->show();
    // Keys (Esc, Return, arrows) must reach the screen, which bypasses the window manager.
    m_captureWindow->activateWindow();
}

void Controller::destroy()
{
    if (!m_captureWindow)
        return;
    CaptureWidget *window = m_captureWindow;
    // The screen is created without a parent, but the host can reach it through captureWindow().
    // Detaching it keeps a parent's destruction from deleting it while it is still busy.
    window->setParent(nullptr);
    // From the host's callback, or while a save dialog is open, the screen's own code is still
    // running: it goes as soon as that has returned.
    window->destroyWhenIdle();
}

void Controller::openConfigWindow()
{
    // Open already: brought forward.
    if (m_configWindow) {
        m_configWindow->raise();
        m_configWindow->activateWindow();
        return;
    }
    m_configWindow = new ConfigWindow();
    m_configWindow->show();
}

void Controller::openInfoWindow()
{
    if (m_infoWindow) {
        m_infoWindow->raise();
        m_infoWindow->activateWindow();
        return;
    }
    m_infoWindow = new InfoWindow();   // shows itself
}

// Has no effect while the settings window is closed; otherwise the pages re-read the store as they
// do after a file change.
void Controller::updateConfigComponents()
{
    if (m_configWindow)
        emit m_configWindow->updateChildren();
}

void Controller::enableTrayIcon()
{
    if (m_trayIcon)
        return;
    // Showing the icon also records it as enabled in the settings; a call while the icon exists
    // returns before this.
    ConfigHandler().setDisabledTrayIcon(false);
    auto *captureAction = new QAction(tr("&Take Screenshot"), this);
    // The 400 ms let the tray menu disappear before the desktop is grabbed; otherwise it could end
    // up in the picture.
    connect(captureAction, &QAction::triggered, this,
            [this] { doLater(400, this, [this] { createVisualCapture(0, 0, QString()); }); });
    auto *configAction = new QAction(tr("&Configuration"), this);
    connect(configAction, &QAction::triggered, this, &Controller::openConfigWindow);
    auto *infoAction = new QAction(tr("&Information"), this);
    connect(infoAction, &QAction::triggered, this, &Controller::openInfoWindow);
    auto *quitAction = new QAction(tr("&Quit"), this);
    connect(quitAction, &QAction::triggered, qApp, &QCoreApplication::quit);

    // Lives until the process ends, as the tray icon does.
    auto *menu = new QMenu();
    menu->addAction(captureAction);
    menu->addAction(configAction);
    menu->addAction(infoAction);
    menu->addSeparator();
    menu->addAction(quitAction);

    m_trayIcon = new QSystemTrayIcon();
    m_trayIcon->setToolTip(QStringLiteral("Snapquill"));
    m_trayIcon->setContextMenu(menu);
    m_trayIcon->setIcon(QIcon::fromTheme(QStringLiteral("snapquill-tray"), QIcon(QStringLiteral(":img/snapquill.png"))));
    connect(m_trayIcon.data(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // Only a plain click starts a capture; opening the context menu also raises this signal
        // and must not.
        if (r == QSystemTrayIcon::Trigger)
            createVisualCapture(0, 0, QString());
    });
    m_trayIcon->show();
}

void Controller::disableTrayIcon() {}

// Without a tray icon the message is dropped silently. Note the order: text comes first here,
// title first in showMessage.
void Controller::sendTrayNotification(const QString &text, const QString &title, int timeout)
{
    if (m_trayIcon)
        m_trayIcon->showMessage(title, text, QSystemTrayIcon::Information, timeout);
}

void doLater(int msec, QObject *receiver, std::function<void()> func)
{
    // Throwing from inside the event loop would end the host: refuse an empty function here.
    if (!func || !receiver) {
        qWarning() << "doLater: nothing to run or no receiver";
        return;
    }
    // As a child of the receiver, the timer dies with it, so `func` does not run if the receiver
    // is destroyed before the time is up.
    auto *timer = new QTimer(receiver);
    QObject::connect(timer, &QTimer::timeout, receiver, [timer, func = std::move(func)] {
        func();
        // Deferred, because the timer is still emitting its signal and owns the connection whose
        // lambda is running.
        timer->deleteLater();
    });
    timer->setInterval(msec);
    timer->start();
}
