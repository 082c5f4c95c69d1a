#pragma once

#include "yqscreenshot_global.h"

#include <QUrl>
#include <QWidget>

class ImageLabel;
class LoadSpinner;
class NotificationWidget;
class QHBoxLayout;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QVBoxLayout;

/// Uploads one capture to the configured image-upload service and offers the link. The
/// service's URLs and client id are settings without built-in values; with none set the
/// window says that upload is off and sends nothing. Deletes itself when closed.
class YQSCREENSHOT_EXPORT ImgurUploader : public QWidget
{
    Q_OBJECT
public:
    explicit ImgurUploader(const QPixmap &capture, QWidget *parent = nullptr);

    static bool isConfigured();
    static QString notConfiguredText();
    /// Time-out of the upload request.
    static void setTimeoutMs(int ms);
    static int timeoutMs();

    QUrl imageUrl() const { return m_imageURL; }
    QString infoText() const;

private slots:
    void handleReply(QNetworkReply *reply);
    void startDrag();
    void openURL();
    void copyURL();
    void copyImage();

private:
    void upload();
    void fail(const QString &text);
    void onUploadOk();

    QPixmap m_pixmap;
    QNetworkAccessManager *m_NetworkAM = nullptr;
    QVBoxLayout *m_vLayout = nullptr;
    QHBoxLayout *m_hLayout = nullptr;
    QLabel *m_infoLabel = nullptr;
    LoadSpinner *m_spinner = nullptr;
    QPushButton *m_openUrlButton = nullptr;
    QPushButton *m_copyUrlButton = nullptr;
    QPushButton *m_toClipboardButton = nullptr;
    QUrl m_imageURL;
    NotificationWidget *m_notification = nullptr;
};
