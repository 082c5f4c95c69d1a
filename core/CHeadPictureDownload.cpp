/*
 * Caches pictures by URL and wanted size, and joins requests for the same key onto one download.
 * registerObserverObject answers from the cache, puts the observer on the entry's waiting list or
 * starts a download; onGetHeadPngFinished checks the bytes, stores the pixmap and serves that
 * list. A failed download leaves the entry and its waiting observers in place, so they are served
 * if a later request for the key succeeds.
 */
#include "CHeadPictureDownload.h"

#include "CPictureObserver.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QTimer>

Q_LOGGING_CATEGORY(lcHeadPicture, "yq.core.headpicture")

namespace {

const char* const kKeyProperty = "pic_url_key";
const char* const kUrlProperty = "pic_url";

// Head pictures are small; anything larger is refused and the observer keeps its default head.
constexpr qint64 kMaxPictureBytes = 4 * 1024 * 1024;
constexpr int kMaxPictureSide = 4096;
// A picture that never arrives is given up, so that a later request can try again.
constexpr int kDownloadTimeoutMs = 20000;

} // namespace

CHeadPictureDownload::CHeadPictureDownload(QObject* parent) : QObject(parent) {}

QString CHeadPictureDownload::getSaveMapKey(const QString& url, QSize size)
{
    if (url.isEmpty())
        return QString();
    // "a.png" wanted at 36 by 36 gives "a.png?size=36_36", so the same picture in two sizes takes
    // two entries and two downloads.
    return QStringLiteral("%1?size=%2_%3").arg(url).arg(size.width()).arg(size.height());
}

QString CHeadPictureDownload::processedUrl(const QString& url)
{
    // A URL that already has a query gets the processing as one more item.
    const QChar separator = url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return url + separator + QStringLiteral("x-oss-process=image/format,png");
}

void CHeadPictureDownload::setFileGetter(FileGetter getter)
{
    m_getFile = std::move(getter);
}

const CHeadPictureDownload::DataInfo* CHeadPictureDownload::entry(const QString& key) const
{
    // The pointer leads into the hash itself, so use it before the cache changes again.
    const auto it = m_cache.constFind(key);
    return it == m_cache.constEnd() ? nullptr : &it.value();
}

void CHeadPictureDownload::registerObserverObject(const QString& url, CPictureObserver* observer)
{
    if (url.isEmpty() || !observer)
        return;
    const QSize size = observer->getHeadImageSize();
    const QString key = getSaveMapKey(url, size);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        DataInfo info;
        info.size = size;
        info.observers.append(observer);
        // The entry must exist before startDownload, which sets the downloading flag on it. The
        // observer stays listed even if no download could be started.
        m_cache.insert(key, info);
        startDownload(key, url);
        return;
    }
    // No picture yet: a download is running, or the earlier ones brought nothing. An observer that
    // is already waiting is not added twice, so it gets one update.
    if (!it->pixmap || it->pixmap->isNull()) {
        bool known = false;
        for (const auto& waiting : qAsConst(it->observers))
            known = known || waiting == observer;
        if (!known)
            it->observers.append(observer);
        // An earlier download failed: try again for this request.
        if (!it->downloading)
            startDownload(key, url);
        return;
    }
    // m_picUrl must already hold this URL when the observer registers, otherwise a cached picture
    // is not handed over.
    if (observer->m_picUrl == url)
        observer->updateHeadImage(it->pixmap);
}

void CHeadPictureDownload::startDownload(const QString& key, const QString& url)
{
    QNetworkReply* reply = m_getFile ? m_getFile(processedUrl(url)) : nullptr;
    if (!reply) {
        qCWarning(lcHeadPicture) << "head picture: no download could be started";
        return;
    }
    // Set only once there is a reply: without one no finished signal would clear the flag, and
    // later requests would wait forever.
    m_cache[key].downloading = true;
    reply->setProperty(kKeyProperty, key);
    // The URL as requested, not the processed one, because it is compared with the observers'
    // m_picUrl later.
    reply->setProperty(kUrlProperty, url);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The total is -1 while the server has not told the length, so the received bytes are
        // checked too. abort() still emits finished, which ends the download as failed.
        if (received > kMaxPictureBytes || total > kMaxPictureBytes) {
            qCWarning(lcHeadPicture) << "head picture refused: larger than" << kMaxPictureBytes << "bytes";
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &CHeadPictureDownload::onGetHeadPngFinished);
    // The reply is the timer's context, so the callback is dropped if the reply is deleted first.
    QTimer::singleShot(kDownloadTimeoutMs, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
}

void CHeadPictureDownload::onGetHeadPngFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    const QString key = reply->property(kKeyProperty).toString();
    const QString url = reply->property(kUrlProperty).toString();
    auto it = m_cache.find(key);
    if (it == m_cache.end())
        return;
    // Cleared before the checks below, so that a download refused by one of them can be tried
    // again.
    it->downloading = false;
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcHeadPicture) << "head picture download failed:" << reply->error();
        return;
    }
    // One byte over the limit is enough to tell an oversized body from one of exactly 4194304
    // bytes.
    const QByteArray body = reply->read(kMaxPictureBytes + 1);
    if (key.isEmpty() || body.isEmpty() || body.size() > kMaxPictureBytes)
        return;
    QBuffer buffer;
    buffer.setData(body);
    QImageReader reader(&buffer);
    // The size is asked for before the full decoding, so that a small file claiming huge
    // dimensions is refused before memory is taken for its pixels.
    const QSize side = reader.size();
    if (side.width() > kMaxPictureSide || side.height() > kMaxPictureSide) {
        qCWarning(lcHeadPicture) << "head picture refused: larger than" << kMaxPictureSide << "pixels a side";
        return;
    }
    auto pixmap = QSharedPointer<QPixmap>::create();
    if (!pixmap->loadFromData(body)) {
        qCWarning(lcHeadPicture) << "head picture download gave no picture," << body.size() << "bytes";
        return;
    }
    it->pixmap = pixmap;
    // Observers may register again from inside updateHeadImage; work on a copy.
    const QList<QPointer<CPictureObserver>> observers = it->observers;
    // The pixmap is stored by now, so an observer registering again from its callback is served
    // from the cache. Such a callback may also insert entries, so the iterator is not used after
    // this line.
    it->observers.clear();
    for (const auto& observer : observers)
        if (observer && observer->m_picUrl == url)
            observer->updateHeadImage(pixmap);
}
