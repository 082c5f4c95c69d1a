/*
 * Offers Qt's image loading a reader for animated PNG; the plug-in reports reading at most, never
 * writing.
 */
#include "YqApngImagePlugin.h"

#include "YqApngImageHandler.h"

QImageIOPlugin::Capabilities YqApngImagePlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    if (format == "apng")
        return CanRead;
    // Without a format name the content decides, which takes an open, readable device to look
    // into.
    if (!format.isEmpty() || !device || !device->isOpen() || !device->isReadable())
        return {};
    return YqApngImageHandler::canRead(device) ? CanRead : Capabilities();
}

QImageIOHandler* YqApngImagePlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new YqApngImageHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? QByteArrayLiteral("apng") : format);
    return handler;
}
