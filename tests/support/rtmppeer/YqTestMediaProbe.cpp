/*
 * Runs the ffprobe and ffmpeg tools as child processes and turns their output into numbers,
 * colours and images. yqProbeMedia asks ffprobe twice, first for the streams and container as
 * JSON, then for one CSV line per video packet, and fills a single result from both. The two frame
 * readers let ffmpeg decode, crop or scale, and read the raw RGB bytes it writes to standard
 * output. Calls block until the tool ends or a time limit passes, and nothing is kept between
 * them.
 */
#include "YqTestMediaProbe.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Leaves *error untouched on success, so a caller can pass the error field of its result directly.
// Once ffprobe has started, *output is replaced, even when the run then counts as failed.
bool runProbe(const QStringList &arguments, QByteArray *output, QString *error)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), arguments);
    if (!probe.waitForStarted(5000)) {
        *error = QStringLiteral("ffprobe can't be started (package ffmpeg)");
        return false;
    }
    probe.waitForFinished(60000);
    *output = probe.readAllStandardOutput();
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        *error = QStringLiteral("ffprobe failed: ") + QString::fromUtf8(probe.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace

YqTestMediaInfo yqProbeMedia(const QString &path)
{
    YqTestMediaInfo info;
    if (!QFile::exists(path)) {
        info.error = QStringLiteral("no file ") + path;
        return info;
    }
    QByteArray output;
    if (!runProbe({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                   QStringLiteral("-show_format"), QStringLiteral("-of"), QStringLiteral("json"), path},
                  &output, &info.error))
        return info;
    const QJsonObject root = QJsonDocument::fromJson(output).object();
    info.durationSeconds = root.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    for (const QJsonValue &value : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QStringLiteral("codec_type")).toString();
        // The first stream of each kind wins: a codec name already filled in keeps later streams
        // out. This matches the v:0 selection of the packet run below.
        if (type == QLatin1String("video") && info.videoCodec.isEmpty()) {
            info.videoCodec = stream.value(QStringLiteral("codec_name")).toString();
            info.videoProfile = stream.value(QStringLiteral("profile")).toString();
            info.width = stream.value(QStringLiteral("width")).toInt();
            info.height = stream.value(QStringLiteral("height")).toInt();
        } else if (type == QLatin1String("audio") && info.audioCodec.isEmpty()) {
            info.audioCodec = stream.value(QStringLiteral("codec_name")).toString();
            info.audioProfile = stream.value(QStringLiteral("profile")).toString();
        }
    }
    // One line per video packet: its size and whether it holds a key frame.
    if (!runProbe({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                   QStringLiteral("-show_entries"), QStringLiteral("packet=size,flags,pts_time"), QStringLiteral("-of"),
                   QStringLiteral("csv=p=0"), path},
                  &output, &info.error))
        return info;
    qint64 bytes = 0;
    qint64 keyFrames = 0;
    qint64 firstKey = -1, lastKey = -1;
    double first = -1, last = 0;
    for (const QByteArray &line : output.split('\n')) {
        // The fields come in ffprobe's own order, not the requested one: time, size, flags, as in
        // "0.040000,1523,K__". The empty piece after the last newline has too few fields and is
        // skipped.
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.size() < 3)
            continue;
        const double pts = fields.at(0).toDouble();
        if (first < 0)
            first = pts;
        // Packets come in decoding order, so with B-frames the last line need not hold the latest
        // time.
        last = qMax(last, pts);
        bytes += fields.at(1).toLongLong();
        if (fields.at(2).contains('K')) {
            ++keyFrames;
            // videoFrames is not yet raised here, so it is the zero-based index of this packet.
            // Key frames at 0, 50 and 100 give a mean group of (100 - 0) / 2 = 50 frames.
            if (firstKey < 0)
                firstKey = info.videoFrames;
            lastKey = info.videoFrames;
        }
        ++info.videoFrames;
    }
    // The times of N packets span only N - 1 frame intervals, so the span is stretched by one. 50
    // packets from 0 to 1.96 s give 1.96 * 50 / 49 = 2 s; with 50000 bytes that makes 200 kbit/s.
    const double span = info.videoFrames > 1 ? (last - first) * info.videoFrames / (info.videoFrames - 1) : 0;
    info.videoBytes = bytes;
    info.videoKbps = span > 0 ? bytes * 8.0 / 1000.0 / span : 0;
    // Whole groups only: from the first key frame to the last.
    info.meanGopFrames = keyFrames > 1 ? double(lastKey - firstKey) / double(keyFrames - 1) : 0;
    // A file with audio alone is reported as an error, though its audio fields stay filled in.
    info.ok = !info.videoCodec.isEmpty();
    if (!info.ok)
        info.error = QStringLiteral("no video stream in ") + path;
    return info;
}

QColor yqFramePixel(const QString &path, double seconds, int x, int y)
{
    QProcess decoder;
    decoder.start(QStringLiteral("ffmpeg"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"), QString::number(seconds),
                   QStringLiteral("-i"), path, QStringLiteral("-frames:v"), QStringLiteral("1"),
                   QStringLiteral("-vf"), QStringLiteral("crop=2:2:%1:%2").arg(x).arg(y), QStringLiteral("-f"),
                   QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"), QStringLiteral("-")});
    if (!decoder.waitForStarted(5000) || !decoder.waitForFinished(30000))
        return QColor();
    // The 2x2 crop yields 12 bytes, of which the first three are its top left pixel. A time past
    // the end yields no frame and so no bytes, which gives the invalid colour.
    const QByteArray rgb = decoder.readAllStandardOutput();
    if (rgb.size() < 3)
        return QColor();
    return QColor(quint8(rgb.at(0)), quint8(rgb.at(1)), quint8(rgb.at(2)));
}

QList<QImage> yqSampleFrames(const QString &path, int perSecond, const QSize &size)
{
    QList<QImage> frames;
    QProcess decoder;
    decoder.start(QStringLiteral("ffmpeg"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-vf"),
                   QStringLiteral("fps=%1,scale=%2:%3").arg(perSecond).arg(size.width()).arg(size.height()),
                   QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                   QStringLiteral("-")});
    if (!decoder.waitForStarted(5000) || !decoder.waitForFinished(120000) || decoder.exitCode() != 0)
        return frames;
    const QByteArray rgb = decoder.readAllStandardOutput();
    const int frameBytes = size.width() * size.height() * 3;
    // Frames follow one another without headers: at 320x180 each takes 320 * 180 * 3 = 172800
    // bytes. The frameBytes test keeps an empty size from looping forever, and an incomplete frame
    // at the end is dropped.
    for (int offset = 0; frameBytes > 0 && offset + frameBytes <= rgb.size(); offset += frameBytes) {
        // This image only borrows the bytes of rgb, so copy() is needed for frames that outlive
        // it. The line length is given because QImage otherwise expects lines padded to four
        // bytes.
        QImage frame(reinterpret_cast<const uchar *>(rgb.constData() + offset), size.width(), size.height(),
                     size.width() * 3, QImage::Format_RGB888);
        frames.append(frame.copy());
    }
    return frames;
}
