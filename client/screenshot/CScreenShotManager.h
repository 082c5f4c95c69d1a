#pragma once
// The classroom chat's screenshots: opens the capture overlay, saves and uploads the picture, has
// a student's picture checked, builds the "CHAT_SCREENSHOT" message, re-sends, hosts the picture
// viewer and follows the students' picture-chat switch. GUI thread only.
#include "OssInfo.h"
#include "YqSocketRecords.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class CYQScreenShot;
class ImageTool;
class QWidget;

namespace YqYavCore {
struct Request;
struct Response;
} // namespace YqYavCore

// A teacher's request to switch students' pictures, waiting for the room's acknowledgement.
struct PicChatSwitchRequest {
    bool on = true;
    qint64 requestTime = 0;
};

class CScreenShotManager : public QObject
{
    Q_OBJECT
public:
    static CScreenShotManager* instance();

    // Opens the capture overlay for type 1 or 2; any other type does nothing.
    void OpenScreenShot(int _screenType);
    void saveParam(const QString& target, bool showDovivAv);
    // Opens the picture viewer on an http or https picture.
    void showTool(const QString& url);
    void reSendImage(const QString& id, const QString& imageUrl);
    // The folder offered for downloaded pictures; stored in the user's settings.
    QString screenshotPath() const { return m_screenshotDir; }
    void setScreenshotPath(const QString& path);
    void creatSendInfo(const QString& url, const QString& id, int width, int height);

    void addStuPicChatRequest(const QString& data, const QString& callbackId);
    void onStuPicChatAck(const QString& ack, const QString& callbackId);
    // A new lesson starts with pictures allowed until the room says otherwise.
    void onLessonEntered();

    bool isPicChatAllowed() const { return m_picChatAllowed; }
    QString chatTarget() const { return m_chatTarget; }
    CYQScreenShot* screenShot() const { return m_screenShot; }
    // The picture viewer now open; null when none.
    ImageTool* imageTool() const;

    // The capture file name for @p now: local time to the millisecond, made unique in @p dir.
    static QString captureFilePath(const QString& dir, const QDateTime& now);
    // @p url without its query and fragment, for log lines (tokens stay out of the log).
    static QString loggableUrl(const QString& url);

signals:
    // Ask the classroom window to minimise itself before a capture and to come back after it.
    void sigScreenshotMin();
    void sigScreenshotMax();
    void sigStartScreenshot(const QString& filePath, int width, int height);
    void sigScreenshotFinished(const QString& strUrl, const QString& id);

public slots:
    // Deletes the viewer when there is one and forgets it.
    void onImageToolHide();
    void onwindowMinToImageToolHide();
    void onWindowMaxToImageToolShow();

private slots:
    void onOSSImageUploadFinished(OSSUploadInfo uploadInfo);
    void onDeleteImageTool();
    void onDealScreenShot(int type);
    void onPicChatSwitch(bool on);
    void onVerifyImageCompliance(const YqYavCore::Request& request, const YqYavCore::Response& response);

private:
    CScreenShotManager();
    void requestCompliance(const ChatScreenshotInfo& record);
    void sendComplianceFailure(const ChatScreenshotInfo& record);
    static void toast(const QString& text, int tipType);

    bool m_uploadConnected = false;
    bool m_showDovivAv = true;
    QString m_chatTarget = QStringLiteral("ALL");
    QPointer<ImageTool> m_imageTool;
    int m_captureWidth = 0;
    int m_captureHeight = 0;
    CYQScreenShot* m_screenShot = nullptr;
    QString m_screenshotDir;
    QMap<int, ChatScreenshotInfo> m_pendingChecks;
    QMap<QString, PicChatSwitchRequest> m_pendingSwitchRequests;
    qint64 m_lastSwitchTime = 0;
    qint64 m_lastRequestTime = 0;
    bool m_picChatAllowed = true;
};
