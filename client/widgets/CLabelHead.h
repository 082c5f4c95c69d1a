#pragma once
// A picture label that is also a head-picture observer: asking the core for a URL on its behalf
// makes the picture appear in it when it arrives (scaled to the label).
#include "CPictureObserver.h"

#include <QLabel>
#include <QSharedPointer>

class CLabelHead : public CPictureObserver, public QLabel
{
public:
    explicit CLabelHead(QWidget* parent);

    QSize getHeadImageSize() override;
    void updateHeadImage(QSharedPointer<QPixmap> pixmap) override;

    QSharedPointer<QPixmap> headPixmap() const { return m_headPixmap; }

private:
    QSharedPointer<QPixmap> m_headPixmap;
};
