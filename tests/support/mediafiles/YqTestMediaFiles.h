#pragma once
// Media files for tests, made by ffmpeg at run time in a folder of the caller's, and what ffprobe
// reads from them. Both programs come with Debian's ffmpeg package; a missing one gives an error
// text that names it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace YqTestMedia {

// Runs ffmpeg with `arguments` writing `dir`/`name` (kept when it already exists). The path, or
// an empty string with `error` set.
inline QString makeFile(const QString& dir, const QString& name, const QStringList& arguments, QString* error)
{
    const QString path = QDir(dir).filePath(name);
    if (QFile::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments
                                               + QStringList{path});
    if (!ffmpeg.waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("ffmpeg can't be started (package ffmpeg)");
        return QString();
    }
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("ffmpeg failed for %1: %2").arg(name, QString::fromUtf8(ffmpeg.readAllStandardError()));
        QFile::remove(path);
        return QString();
    }
    return path;
}

// A clip of `seconds` from lavfi sources: the test picture (size, rate, pixel format) with an
// H.264 key frame every half second, and a sine tone unless `withAudio` is false.
inline QString makeVideo(const QString& dir, const QString& name, const QString& size, int rate,
                         const QString& pixelFormat, double seconds, bool withAudio, QString* error)
{
    QStringList args{"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=%1:rate=%2:duration=%3").arg(size).arg(rate).arg(seconds)};
    if (withAudio)
        args << "-f" << "lavfi" << "-i" << QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds);
    args << "-c:v" << "libx264" << "-preset" << "ultrafast" << "-pix_fmt" << pixelFormat << "-g" << QString::number(rate / 2)
         << "-movflags" << "+faststart";
    if (withAudio)
        args << "-c:a" << "aac" << "-b:a" << "64k" << "-shortest";
    return makeFile(dir, name, args, error);
}

inline QString makeAudio(const QString& dir, const QString& name, double seconds, QString* error)
{
    return makeFile(dir, name,
                    {"-f", "lavfi", "-i", QStringLiteral("sine=frequency=660:sample_rate=44100:duration=%1").arg(seconds),
                     "-c:a", "aac", "-b:a", "64k", "-movflags", "+faststart"},
                    error);
}

// One raw frame of SMPTE colour bars: Y, then U, then V, tightly packed.
inline QByteArray rawBars(const QString& dir, int width, int height, const QString& pixelFormat, QString* error)
{
    const QString path = makeFile(dir, QStringLiteral("bars_%1x%2_%3.yuv").arg(width).arg(height).arg(pixelFormat),
                                  {"-f", "lavfi", "-i", QStringLiteral("smptebars=size=%1x%2").arg(width).arg(height),
                                   "-frames:v", "1", "-pix_fmt", pixelFormat, "-f", "rawvideo"},
                                  error);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The container's duration in milliseconds as ffprobe reads it; -1 when it can't.
inline qint64 probeDurationMs(const QString& path, QString* error = nullptr)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=duration", "-of",
                                              "default=noprint_wrappers=1:nokey=1", path});
    if (!ffprobe.waitForFinished(30000) || ffprobe.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("ffprobe can't read ") + path;
        return -1;
    }
    bool ok = false;
    const double seconds = QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? qRound64(seconds * 1000) : -1;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace YqTestMedia
