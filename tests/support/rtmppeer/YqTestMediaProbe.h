#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// What ffprobe reads from a media file (counted frames, not the container's claims).
struct YqTestMediaInfo
{
    bool ok = false;
    QString error;
    QString videoCodec;
    QString videoProfile;
    int width = 0;
    int height = 0;
    qint64 videoFrames = 0;
    double durationSeconds = 0;
    double videoKbps = 0; // from the packet sizes of the video stream over its duration
    qint64 videoBytes = 0;
    double meanGopFrames = 0; // frames from one key frame to the next, on average
    QString audioCodec;
    QString audioProfile;
};

YqTestMediaInfo yqProbeMedia(const QString &path);
// The colour of one pixel of the frame shown at `seconds`; invalid when it can't be read.
QColor yqFramePixel(const QString &path, double seconds, int x, int y);
// The frames shown `perSecond` times a second over the whole file, each scaled to `size`;
// empty when the file can't be decoded.
QList<QImage> yqSampleFrames(const QString &path, int perSecond, const QSize &size);
