#pragma once
// The "apng" image format: files with that suffix, or any PNG stream that carries an animation
// control chunk, are read frame by frame (QMovie plays them).
#include <QImageIOPlugin>

class YqApngImagePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "apng.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};
