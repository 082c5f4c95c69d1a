#pragma once
// Asks the update service whether a newer client is offered for this platform and role and
// presents it in the update window; answers the user's choices there. On this platform the
// update itself happens in the browser: starting it opens the offered download page.
// Everything runs on the GUI thread: requests are sent there and replies arrive there.
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "CUpdateWindow.h"
class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

struct UpdateInfo {
    bool forced = false;
    QString type;        // "NOUPDATE", or "REMIND" for every offered update
    QString content;     // release notes
    QString downloadUrl; // the page opened when the update starts
};

enum UpdateErrorCode {
    UpdateErrorTimeout = 0,
    UpdateErrorNoDownloadUrl = 100014,
};

class CClientUpdate : public QObject
{
    Q_OBJECT
public:
    explicit CClientUpdate(QWidget* parent);
    ~CClientUpdate() override;

    void checkUpdate(bool withGrayscale);
    void showUpdate(bool forceRemind, bool modal);

    const UpdateInfo& updateInfo() const { return m_updateInfo; }
    CUpdateWindow* updateWindow() const { return m_updateWindow; }

    // Request time-out in ms (5000); tests shorten it.
    void setRequestTimeoutMs(int ms) { m_requestTimer.setInterval(ms); }
    // Whether the last check ended without an answer: no reply, an error (HTTP or the service's
    // code), a body that is not a JSON object, or the time-out. Its result reads (false, true) as
    // "no update" does; only an answer says the version is current.
    bool checkFailed() const { return m_checkFailed; }

    // The packet's entry for the version: false (info untouched) when it is not an object.
    static bool parseUpdateInfo(const QJsonValue& value, UpdateInfo& info);
    // The packet address with the time stamp query appended ("?ts=" or "&ts=").
    static QString packetRequestUrl(const QString& packetUrl, qint64 secondsSinceEpoch);

signals:
    void sigCheckUpdateResult(bool bUpdate, bool bEnterClass);
    void sigUpdateFinished(bool bQuit);

public slots:
    void onStartUpdate();
    void onRetryUpdate();
    void onCancelUpdate();
    void onConfirmQuit();

private slots:
    void onRequestGrayscaleFinished();
    void onRequestCheckUpdateFinished();
    void onRequestUpdateConfigFinished();
    void onRequestTimeout();

private:
    void requestUpdateConfig();
    void processUpdateError(UpdateErrorCode code);
    enum class Outcome { Offered, NoUpdate, Failed };
    void finishCheck(Outcome outcome);
    // Sends through the manager, times the reply and connects it to `finished`.
    void send(QNetworkReply* reply, void (CClientUpdate::*finished)());
    // Forgets the reply still awaited, if any: it reports nothing more.
    void dropPendingReply();
    void dropUpdateWindow();
    // Stops the timer and takes the answer of the signal's sender (released later whatever the
    // outcome): false for no reply or a failed one; else logs the body after `finishedLine`
    // and parses it, `error` naming what is wrong with it.
    bool readAnswer(const char* finishedLine, QJsonObject& answer, QString& error);

    QPointer<QWidget> m_guardedParent;
    QString m_currentVersion;
    bool m_deploymentForced = false;
    UpdateInfo m_updateInfo;
    QNetworkAccessManager* m_manager = nullptr;
    QTimer m_requestTimer;
    QPointer<QNetworkReply> m_pendingReply;
    bool m_checkFailed = false;
    QPointer<CUpdateWindow> m_updateWindow;
};
