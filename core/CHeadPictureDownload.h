#pragma once

#include "yqyavcore_global.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include <functional>

class CPictureObserver;
class QNetworkReply;

/// Downloads each head picture once per wanted size, keeps it for the life of the process and
/// hands the same pixmap to every observer that asks for it. Main thread only.
class YQYAVCORE_EXPORT CHeadPictureDownload : public QObject
{
    Q_OBJECT
public:
    struct DataInfo
    {
        QSize size = QSize(36, 36);
        QSharedPointer<QPixmap> pixmap;
        QList<QPointer<CPictureObserver>> observers;
        bool downloading = false;   ///< a download is in flight for this entry
    };

    /// Starts a plain GET of a URL; the downloader takes the reply.
    using FileGetter = std::function<QNetworkReply*(const QString& url)>;

    explicit CHeadPictureDownload(QObject* parent = nullptr);

    static QString getSaveMapKey(const QString& url, QSize size);
    /// The URL that is downloaded for a picture: the object store converts it to PNG.
    static QString processedUrl(const QString& url);

    void setFileGetter(FileGetter getter);
    void registerObserverObject(const QString& url, CPictureObserver* observer);
    const DataInfo* entry(const QString& key) const;

public slots:
    void onGetHeadPngFinished();

private:
    void startDownload(const QString& key, const QString& url);

    FileGetter m_getFile;
    QHash<QString, DataInfo> m_cache;
};
