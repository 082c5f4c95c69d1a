/*
 * Uploads one image to the configured service and shows the outcome in its own widget. The
 * constructor builds the waiting view and starts the request at once; the network manager's
 * finished signal then leads to handleReply(). Configuration, encoding, network and reply failures
 * end in fail(), which puts the reason in place of the progress text. On success the image URL is
 * built and onUploadOk() swaps in a preview and buttons, which all work on that URL or the kept
 * pixmap.
 */
#include "imguruploader.h"

#include "confighandler.h"
#include "filenamehandler.h"
#include "imagelabel.h"
#include "loadspinner.h"
#include "notificationwidget.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDrag>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// Shared by all uploaders and read when a request is built, so a change does not affect one
// already sent.
int uploadTimeoutMs = 30000;

// https only; plain http is accepted for a loopback host alone (a local service or test peer).
QUrl serviceUrl(const QString &text)
{
    // Strict parsing rejects malformed text instead of repairing it. A refused URL is returned as
    // an invalid QUrl, which callers detect with isValid(); one with a user name or password is
    // refused too.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return QUrl();
    const QString host = url.host();
    const bool loopback = host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost")
                          || host == QLatin1String("::1");
    if (url.scheme() == QLatin1String("https") || (url.scheme() == QLatin1String("http") && loopback))
        return url;
    return QUrl();
}

bool validClientId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return pattern.match(id).hasMatch();
}

// Trailing slashes are removed so the join has exactly one: a base path of "/api/" plus "/3/image"
// gives "/api/3/image". The base is taken by value, so the caller's URL is unchanged.
QUrl withPath(QUrl base, const QString &path)
{
    QString p = base.path();
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    base.setPath(p + path);
    return base;
}

} // namespace

// Applies the same checks as upload(), so a caller can find out beforehand whether an upload would
// be refused for its settings.
bool ImgurUploader::isConfigured()
{
    ConfigHandler config;
    return serviceUrl(config.uploadApiUrlValue()).isValid() && validClientId(config.uploadClientIdValue());
}

QString ImgurUploader::notConfiguredText()
{
    return tr("Image upload is off: no upload service is set up.");
}

// Zero or a negative value restores the 30000 ms default.
void ImgurUploader::setTimeoutMs(int ms) { uploadTimeoutMs = ms > 0 ? ms : 30000; }
int ImgurUploader::timeoutMs() { return uploadTimeoutMs; }

ImgurUploader::ImgurUploader(const QPixmap &capture, QWidget *parent)
    : QWidget(parent)
    , m_pixmap(capture)
{
    setWindowTitle(tr("Upload to Imgur"));
    m_spinner = new LoadSpinner(this);
    m_spinner->setColor(ConfigHandler().uiMainColorValue());
    m_spinner->start();
    m_infoLabel = new QLabel(tr("Uploading Image"));
    m_vLayout = new QVBoxLayout();
    setLayout(m_vLayout);
    m_vLayout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_vLayout->addWidget(m_infoLabel);

    m_NetworkAM = new QNetworkAccessManager(this);
    connect(m_NetworkAM, &QNetworkAccessManager::finished, this, &ImgurUploader::handleReply);

    // Closing the widget deletes it, so it must be created with new and not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    // Comes last because upload() can call fail() right away, which needs the spinner and label,
    // and because the reply handler must be connected first.
    upload();
}

QString ImgurUploader::infoText() const
{
    return m_infoLabel ? m_infoLabel->text() : QString();
}

void ImgurUploader::upload()
{
    ConfigHandler config;
    const QUrl api = serviceUrl(config.uploadApiUrlValue());
    const QString clientId = config.uploadClientIdValue();
    if (!api.isValid() || !validClientId(clientId)) {
        fail(notConfiguredText());
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is built in memory; a null pixmap or a failed encoding ends here, before a request
    // is made.
    if (m_pixmap.isNull() || !m_pixmap.save(&buffer, "PNG")) {
        fail(tr("The image could not be encoded."));
        return;
    }
    QUrl url = withPath(api, QStringLiteral("/3/image"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("title"), QStringLiteral("snapquill_screenshot"));
    query.addQueryItem(QStringLiteral("description"),
                       FileNameHandler().parsedPattern());
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    // validClientId() has limited the id to characters that Latin-1 can hold, so the conversion
    // loses nothing.
    request.setRawHeader("Authorization", "Client-ID " + clientId.toLatin1());
    // When the time runs out Qt aborts the transfer, which handleReply() sees as
    // OperationCanceledError.
    request.setTransferTimeout(uploadTimeoutMs);
    // The byte array is implicitly shared, so the data outlives the local variable while the
    // request is running.
    m_NetworkAM->post(request, png);
}

// Must run while the progress label still exists, that is before onUploadOk(), since the label is
// used without a check.
void ImgurUploader::fail(const QString &text)
{
    if (m_spinner) {
        m_spinner->deleteLater();
        m_spinner = nullptr;
    }
    m_infoLabel->setText(text);
    // Escape is bound only when the upload has ended, here or in handleReply().
    new QShortcut(Qt::Key_Escape, this, SLOT(close()));
}

void ImgurUploader::handleReply(QNetworkReply *reply)
{
    // The receiver of finished owns the reply. Deletion is deferred because the reply must not be
    // destroyed inside the slot handling its signal.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        fail(reply->error() == QNetworkReply::OperationCanceledError ? tr("The upload service did not answer in time.")
                                                                     : reply->errorString());
        return;
    }
    // Malformed JSON or a missing member yields empty objects and strings along this chain, so no
    // step needs its own check; the empty id then fails the pattern below.
    const QJsonObject data = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("data")).toObject();
    const QString id = data.value(QStringLiteral("id")).toString();
    // The id becomes part of a URL path, so a reply with slashes, dots or other such characters is
    // refused.
    static const QRegularExpression idPattern(QStringLiteral("^[A-Za-z0-9]{1,64}$"));
    ConfigHandler config;
    QUrl imageHost = serviceUrl(config.uploadImageUrlValue());
    // Without a usable image URL in the settings, the image is looked for on the upload service
    // itself.
    if (!imageHost.isValid())
        imageHost = serviceUrl(config.uploadApiUrlValue());
    if (!idPattern.match(id).hasMatch() || !imageHost.isValid()) {
        fail(tr("The upload service sent an unusable reply."));
        return;
    }
    // Drops a query from the configured URL; the final URL ends in the id and ".png".
    imageHost.setQuery(QString());
    m_imageURL = withPath(imageHost, QStringLiteral("/%1.png").arg(id));
    if (m_spinner) {
        m_spinner->deleteLater();
        m_spinner = nullptr;
    }
    new QShortcut(Qt::Key_Escape, this, SLOT(close()));
    onUploadOk();
}

void ImgurUploader::onUploadOk()
{
    m_infoLabel->deleteLater();
    // infoText() tests this pointer and returns an empty string from now on.
    m_infoLabel = nullptr;

    m_notification = new NotificationWidget();
    m_vLayout->addWidget(m_notification);

    auto *imageLabel = new ImageLabel();
    // The preview keeps its own scaled copy, while dragging and copying use the full-size
    // m_pixmap.
    imageLabel->setScreenshot(m_pixmap);
    imageLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(imageLabel, &ImageLabel::dragInitiated, this, &ImgurUploader::startDrag);
    m_vLayout->addWidget(imageLabel);

    m_hLayout = new QHBoxLayout();
    m_vLayout->addLayout(m_hLayout);
    m_copyUrlButton = new QPushButton(tr("Copy URL"));
    m_openUrlButton = new QPushButton(tr("Open URL"));
    m_toClipboardButton = new QPushButton(tr("Image to Clipboard."));
    m_hLayout->addWidget(m_copyUrlButton);
    m_hLayout->addWidget(m_openUrlButton);
    m_hLayout->addWidget(m_toClipboardButton);
    connect(m_copyUrlButton, &QPushButton::clicked, this, &ImgurUploader::copyURL);
    connect(m_openUrlButton, &QPushButton::clicked, this, &ImgurUploader::openURL);
    connect(m_toClipboardButton, &QPushButton::clicked, this, &ImgurUploader::copyImage);
}

void ImgurUploader::startDrag()
{
    auto *mimeData = new QMimeData;
    // The drag offers both forms, so a target can accept the link or the image data.
    mimeData->setUrls(QList<QUrl>{m_imageURL});
    mimeData->setImageData(m_pixmap);
    auto *dragHandler = new QDrag(this);
    // The drag object takes ownership of the MIME data.
    dragHandler->setMimeData(mimeData);
    // The drag image covers 256x256 rather than fitting inside it: a 1024x512 capture becomes
    // 512x256.
    dragHandler->setPixmap(m_pixmap.scaled(256, 256, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    dragHandler->exec();
}

void ImgurUploader::openURL()
{
    // A message appears only when the desktop could not open the URL; success stays silent.
    if (!QDesktopServices::openUrl(m_imageURL))
        m_notification->showMessage(tr("Unable to open the URL."));
}

void ImgurUploader::copyURL()
{
    QApplication::clipboard()->setText(m_imageURL.toString());
    m_notification->showMessage(tr("URL copied to clipboard."));
}

void ImgurUploader::copyImage()
{
    QApplication::clipboard()->setPixmap(m_pixmap);
    m_notification->showMessage(tr("Screenshot copied to clipboard."));
}
