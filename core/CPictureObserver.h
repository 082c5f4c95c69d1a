#pragma once

#include "yqyavcore_global.h"

#include <QObject>
#include <QPixmap>
#include <QSharedPointer>
#include <QSize>
#include <QString>

/// Base of every object that shows a head picture: it says which size it wants and receives
/// the shared picture once it has been downloaded.
class YQYAVCORE_EXPORT CPictureObserver : public QObject
{
    Q_OBJECT
public:
    explicit CPictureObserver(QObject* parent);
    ~CPictureObserver() override;

    virtual QSize getHeadImageSize() = 0;
    virtual void updateHeadImage(QSharedPointer<QPixmap> pixmap) = 0;

    /// The picture this observer currently wants; set by CYqNetworkRequest::getHeadPicture.
    QString m_picUrl;
};
