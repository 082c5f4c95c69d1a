#pragma once
// The one controller of the client process. It starts the shared services in a fixed order,
// reports an abnormal end of the previous run, owns and swaps the top-level windows (sign-in
// and lobby, classroom or recording room), drives the update check and the about dialog, and
// runs the quit sequence, which ends the event loop once the web views are shut down.
// Everything runs on the GUI thread. Windows of later libraries come through YavClientHooks;
// at construction it logs the hooks still unset (YavClientWiring).
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include "CClientUpdate.h"

class CYqMessageBox;
class QWidget;

class CYavClientControl : public QObject
{
    Q_OBJECT
public:
    explicit CYavClientControl(bool restored);
    ~CYavClientControl() override;

    QWidget* lobbyWindow() const { return m_lobbyWindow; }
    QWidget* classroomWindow() const { return m_classroomWindow; }
    CClientUpdate* updateChecker() const { return m_updateChecker; }
    QWidget* aboutDialog() const { return m_aboutDialog; }
    QWidget* resolutionPrompt() const;
    bool isQuitting() const { return m_quitTimer.isActive(); }

    // Reads and resets the abnormal-exit flags of the local settings file at `settingsPath`
    // and sends "app_exception" when the last run did not end through the quit sequence.
    // Returns the reported type ("exception_mac", "dump_mac", "dump_exception_mac") or empty.
    static QString reportAbnormalExit(const QString& settingsPath);

public slots:
    void onQuitApp();
    void onQuitTimeout();
    void onQuitClassroom(bool quitApp, bool refreshLobby, bool logout);
    void onEnterDovivav();
    void onReLogin();
    void onAvailableGeometryChanged(const QRect& rect);
    void onDesktopResize();
    void onCheckUpdateResult(bool bUpdate, bool bShowLobby, bool bForced = false);
    void onUpdateFinished(bool bQuit);
    void onOpenAboutDialog();
    void onCloseAboutDialog();
    void onStartUpdateFromAboutDialog();
    void onWin7Remind(const QByteArray& type);

private:
    void createYavWindow();
    void createDovivavMainWindow();
    void checkClientUpdate(bool automatic);
    void updateInterfaceMetrics();
    void releaseClassroomWindow();
    void showLobbyWindow();

    bool m_restored = false;
    QPointer<QWidget> m_lobbyWindow;
    QTimer m_quitTimer;
    QPointer<QWidget> m_classroomWindow;
    bool m_classroomIsRecordingRoom = false;
    QPointer<CClientUpdate> m_updateChecker;
    // A child of the lobby window: the quit sequence's deletion of the lobby takes it along.
    QPointer<QWidget> m_aboutDialog;
    QPointer<CYqMessageBox> m_resolutionPrompt;
};
