/*
 * Offers the label's size as picture size; a missing or null pixmap is ignored and the previous
 * picture stays.
 */
#include "CLabelHead.h"

CLabelHead::CLabelHead(QWidget* parent)
    : CPictureObserver(nullptr)
    , QLabel(parent)
{
    setScaledContents(true);
}

QSize CLabelHead::getHeadImageSize()
{
    return size();
}

void CLabelHead::updateHeadImage(QSharedPointer<QPixmap> pixmap)
{
    if (!pixmap || pixmap->isNull())
        return;
    m_headPixmap = pixmap;
    setPixmap(*m_headPixmap);
}
