/*
 * Downloads one http or https document into a partial file and renames it once the transfer has
 * proved complete. The expected order is construction, getDownloadPath, the move to another
 * thread, then startDownload, after which the reply's signals drive the rest. Refusal,
 * cancellation, failure and success all finish in end(), which cleans up, emits the result and
 * quits the thread. m_failed carries a write or network error from the handlers to
 * doProcessFinished.
 */
#include "CHttpDownload.h"

#include "CYqYavCore.h"
#include "YqUploadSeams.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMetaEnum>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

namespace {
// Guards g_chooser, which replaces the file dialog when it is set.
QMutex g_chooserMutex;
CHttpDownload::SavePathChooser g_chooser;

QString partPath(const QString& savePath)
{
    return savePath + QStringLiteral(".part");
}
}

void CHttpDownload::setSavePathChooser(SavePathChooser chooser)
{
    QMutexLocker lock(&g_chooserMutex);
    g_chooser = std::move(chooser);
}

CHttpDownload::CHttpDownload(_pdfInfo info)
    : m_url(info.url), m_type(info.type), m_name(info.name)
{
    // The manager and the file are children of this object so that moveToThread takes them along.
    m_network = new QNetworkAccessManager(this);
    m_file = new QFile(this);
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    m_downloadFolder = settings.value(QStringLiteral("user_data/pdf_download_dir"), QString()).toString();
    // The desktop is the first choice and is stored at once, so later downloads find a folder in
    // the settings.
    if (m_downloadFolder.isEmpty()) {
        m_downloadFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        settings.setValue(QStringLiteral("user_data/pdf_download_dir"), m_downloadFolder);
    }
}

CHttpDownload::~CHttpDownload()
{
    // The reply is a child of the manager: deleting the manager first would leave m_reply
    // dangling. It is null if no request was sent.
    delete m_reply;
    delete m_network;
}

void CHttpDownload::getDownloadPath()
{
    QWidget* parent = QApplication::activeWindow();
    const QString title = tr("download");
    const QString start = m_downloadFolder + QLatin1Char('/') + m_name;
    const QString filter = QStringLiteral("*.%1").arg(m_type);
    SavePathChooser chooser;
    {
        // The chooser is copied under the lock and called outside it, so a long dialog does not
        // block setSavePathChooser.
        QMutexLocker lock(&g_chooserMutex);
        chooser = g_chooser;
    }
    QString path;
    if (chooser) {
        path = chooser(parent, title, start, filter);
    } else {
        // On the heap: a quit while the dialog is open deletes the window, and the dialog with it.
        const QPointer<QFileDialog> dialog = new QFileDialog(parent, title, start, filter);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // The pointer is tested again after exec(), because it turns null if the dialog was
        // deleted meanwhile.
        if (dialog->exec() == QDialog::Accepted && dialog)
            path = dialog->selectedFiles().value(0);
        delete dialog.data();
    }
    // A cancelled dialog leaves m_savePath empty, which startDownload takes as a quiet end, and
    // the remembered folder stays as it was.
    if (path.isEmpty())
        return;
    m_downloadFolder = QFileInfo(path).absolutePath();
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("user_data/pdf_download_dir"), m_downloadFolder);
    m_savePath = path;
}

void CHttpDownload::startDownload()
{
    const QUrl url(m_url);
    // Page addresses only: no local files or other schemes.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        qWarning() << "==pdf download refused, scheme:" << url.scheme();
        // No file name is set yet, so end() has no partial file to remove.
        end(false);
        return;
    }
    m_file->setFileName(m_savePath.isEmpty() ? QString() : partPath(m_savePath));
    if (m_savePath.isEmpty() || !m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << "==pdf download open failed";
        // A cancelled dialog is the user's choice, not a failure to report.
        end(false, !m_savePath.isEmpty());
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &CHttpDownload::doProcessReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &CHttpDownload::doProcessFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &CHttpDownload::doProcessDownloadProgress);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &CHttpDownload::doProcessError);
}

void CHttpDownload::doProcessReadyRead()
{
    while (!m_reply->atEnd()) {
        const QByteArray bytes = m_reply->readAll();
        m_written += bytes.size();
        if (m_file->write(bytes) != bytes.size()) {
            // Set before abort(), which triggers doProcessFinished: that must see the failure and
            // not read the reply again.
            m_failed = true;
            m_reply->abort();
            return;
        }
    }
}

void CHttpDownload::doProcessFinished()
{
    // Bytes may still be buffered when the reply finishes. This last read can fail to write too,
    // so m_failed is tested again below.
    if (m_reply->error() == QNetworkReply::NoError && !m_failed)
        doProcessReadyRead();
    // Closed before the rename or removal, because Windows refuses both on an open file.
    m_file->close();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply without an HTTP status gives 0 and so counts as failed.
    bool ok = !m_failed && m_reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    // A connection closed early is not always reported as an error: check the announced length.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // Qt unpacks a compressed body itself, so m_written then counts unpacked bytes and cannot be
    // compared with the announced length. For a plain body, 1000 announced and 800 written is a
    // failure; with no length header the check is skipped.
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").toLower();
    if (ok && length.isValid() && (encoding.isEmpty() || encoding == "identity") && length.toLongLong() != m_written) {
        qWarning() << "==pdf download cut short:" << m_written << "of" << length.toLongLong();
        ok = false;
    }
    if (ok) {
        // QFile::rename does not overwrite, so an earlier file of that name has to go first.
        QFile::remove(m_savePath);
        if (!QFile::rename(m_file->fileName(), m_savePath)) {
            qWarning() << "==pdf download cannot be renamed";
            end(false);
            return;
        }
    }
    end(ok);
}

void CHttpDownload::doProcessDownloadProgress(qint64, qint64)
{
}

void CHttpDownload::doProcessError(QNetworkReply::NetworkError code)
{
    // Only marks the failure; the finished signal follows the error and does the ending.
    m_failed = true;
    qWarning() << "==pdf download error code :" << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
}

void CHttpDownload::end(bool ok, bool tellUser)
{
    // The result is emitted, and the thread quit, at most once.
    if (m_ended)
        return;
    m_ended = true;
    if (!ok) {
        if (!m_file->fileName().isEmpty())
            QFile::remove(m_file->fileName());
        if (tellUser) {
            // Copied because this object may be gone when the queued call runs.
            const QString name = m_name;
            // The user hears of it on the GUI thread, over the active window.
            QMetaObject::invokeMethod(qApp, [name] {
                YqUploadSeams::showToast(QStringLiteral("下载失败：%1").arg(name), QApplication::activeWindow());
            }, Qt::QueuedConnection);
        }
    }
    emit sigDownloadEnded(ok);
    // On the GUI thread, quit() would end the application's own event loop, so only a separate
    // thread is quit.
    if (thread() != QCoreApplication::instance()->thread())
        thread()->quit();
}
