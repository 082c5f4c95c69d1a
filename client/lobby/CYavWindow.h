#pragma once
// The frameless sign-in and lobby window around one web page. The page drives it through page
// messages; the controller reaches it through the lobby window contract (YavClientHooks.h).
// GUI thread only; the address check runs on its own worker thread and answers queued.
#include <QElapsedTimer>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "CYqYavWebView.h"
#include "Request.h"
#include "Response.h"
class CNetworkDetection;
class CYqMessageBox;
class CNoNetworkWidget;
class CReplayWidget;
class ProgressBoard;
class QHBoxLayout;
class QLabel;
class QPainter;
class QThread;
class NetworkInfo;

class CYavWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CYavWindow(QWidget* parent = nullptr);
    ~CYavWindow() override;

    Q_INVOKABLE void logout();
    Q_INVOKABLE void refreshWebView();
    Q_INVOKABLE bool isUploading() const;
    Q_INVOKABLE void screenAvailableGeometryChanged();

    void createYqWebView(const QString& url);
    void maximizeApp();
    void changeSize(int width, int height, int margin);
    void moveToScreenCentre(int = 0);
    double getScreenDpi() const;
    void loginFinished();
    void autoDeviceDetection();
    void createAutoDeviceDetectWidget();
    void checkAudioVirDeviceExist();
    void closePlayer();
    void drawShadow(QPainter& painter);
    /// Writes the class recording profile at lesson entry (teachers and tutors only).
    void resetObsRecordParameter();

    /// Replay of a past lesson in the replay window, in place of this window.
    void openReplay(QString json);
    /// A media player over this window.
    void openPlayer(QString json);
    void createUploadBoard();
    void showUploadBoard();
    void updateUploadBoardPos();
    void showNoNetworkWidget(bool timeout);
    void pdfDownload(const QString& json);

    bool onSignInPage() const { return m_onSignInPage; }
    ProgressBoard* uploadBoard() const;
    CReplayWidget* replayWidget() const;
    CNoNetworkWidget* noNetworkWidget() const;
    bool isMaximised() const { return m_maximised; }
    CYqYavWebView* webView() const { return m_webView; }
    QLabel* dragArea() const { return m_dragArea; }
    const QStringList& callbackEvents() const { return m_callbackEvents; }

    /// The sign-in page's address (@p withUuid adds the user's uuid).
    static QString signInAddress(bool withUuid);
    /// @p base with the role, version, platform, time stamp and (@p withUuid) the user's uuid.
    static QString pageAddress(const QString& base, bool withUuid);
    /// The sign-in JSON as it may be logged: no password, the access token masked.
    static QString signInLogText(const QString& json);
    /// @p url without query and fragment, for logs.
    static QString urlForLog(const QString& url);
    /// Page data as it may be logged: in JSON, every web address (at any depth) without query and
    /// fragment, as signed addresses carry their signature there; other text unchanged.
    static QString dataForLog(const QString& data);
    /// Makes this window the controller's lobby window and declares the lobby's hook.
    static void installAsLobbyWindow();
    static void parseWebMsg(const QString& text, QMap<QString, QVariant>& map);
    /// The network detector that windows made from now on follow (null: the process-wide one).
    /// Tests hand in a detector that probes nothing.
    static void setNetworkDetection(CNetworkDetection* detection);

signals:
    void sigQuitApp();
    void sigEnterDovivav();
    void sigOpenAboutDialog();

public slots:
    void onConfirmQuitClassroom();
    void onAddUploadItem(QString lessonId, QString type, QString lessonName);
    /// Reply of the user's custom configuration (the sender is the QNetworkReply).
    void onGetOSSUserCustomConfigFinished();
    void onCheckSkinPermission(const YqYavCore::Request& request, const YqYavCore::Response& response);

protected slots:
    void onReceivedWebViewMessage(QString method, QString action, QString data);
    void onReceivedWebViewMessageWithCallback(QString method, QString action, QString data, QString msgUuid,
                                              int withoutCallback);
    void onDragAreaMouseDown() {}
    void onQuitApp();
    void onCloseReplayWidget();
    void onReportAbnormalLesson(QString lesson, QString uuid);
    void onReportIfUploadSuccess(QString isOk, QString uuid);
    void onReportIsUploading(QString str, bool isUploading, QString uuid);
    void onLoadEnd(bool bOK);
    void onRecordNormalLesson(QString lesson, QString type, QString lessonName);
    void onIfUploadSuccess(QString lesson, QString type, bool isSuccess);
    void onReportCancelUpload(QString lesson, QString type);
    void onWebviewConfirm();
    void onWebviewCancel();
    void onNetworkStatusChanged(bool bOnline);
    void onRefreshNetwork();
    void onNoNetworkWidgetPosChanged(QPoint pos);
    void onInstallAudioDriver();
    void onDeviceDetectClosed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onLoginSuccess(const QString& data);
    void onEnterDovivav(const QString& data);
    void switchToLobbyPage();
    void openConfirm(const QString& data);
    void sendWebviewConfirmMessage(const QString& uuid, bool ok);
    void checkUrl(const QString& url, const QString& callbackId);
    void stopUrlCheck();
    void sendUrlResult(double delayMs, const QString& callbackId);
    void sendToPage(const QString& name, const QString& data);
    /// An upload answer on the socket channel, with the page's callback id when it asked with one.
    void sendSocketAnswer(const QString& name, const QString& data, const QString& uuid);
    void addUploadLesson(const QString& lessonId, const QString& type, const QString& lessonName);
    struct FormatCheck
    {
        QString url;
        QString path;
        QString formats;
        QString name;
    };
    void formatDetect(const QString& data);
    void answerFormatDetect(const QList<FormatCheck>& checks, const QList<int>& results);
    void terminationCleanUp();
    /// After a repair that went through: the device is looked for until it is there, at most
    /// kAudioDriverCheckMs after the repair.
    void checkRepairedAudioDriver(QElapsedTimer clock);
    void audioDriverRepaired(bool repaired);
    QSize scaled(int width, int height) const;
    void fitTo(const QSize& wanted);

    static constexpr qint64 kAudioDriverCheckMs = 5000;
    QPointer<CYqMessageBox> m_audioDriverBox;
    QPointer<QWidget> m_autoDeviceCheck;
    bool m_repairingAudioDriver = false;
    bool m_onSignInPage = true;
    bool m_maximised = false;
    bool m_shadowEnabled = true;
    int m_shadowMargin = 0;
    QWidget* m_mainWidget = nullptr;
    QHBoxLayout* m_mainLayout = nullptr;
    QPointer<CReplayWidget> m_replayWidget;
    QPointer<CYqYavWebView> m_webView;
    QStringList m_callbackEvents;
    QPointer<ProgressBoard> m_uploadBoard;
    QPointer<CNoNetworkWidget> m_noNetworkWidget;
    QPointer<QThread> m_urlCheckThread;
    QPointer<NetworkInfo> m_urlChecker;
    quint64 m_urlCheckNumber = 0;
    QLabel* m_dragArea = nullptr;
    bool m_dragPressed = false;
    QPoint m_pressPosition;
    QPoint m_windowPositionAtPress;
};
