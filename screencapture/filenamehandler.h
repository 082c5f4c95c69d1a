#pragma once

#include "yqscreenshot_global.h"

#include <QObject>

/// Time-based, unique file names and the folder of an interactive save. Keeps nothing between
/// calls; never touches the process-wide locale. GUI thread only.
class YQSCREENSHOT_EXPORT FileNameHandler : public QObject
{
    Q_OBJECT
public:
    explicit FileNameHandler(QObject *parent = nullptr);

    /// The name for the current moment, "yyyy-MM-dd-HH-mm-ss.zzz"; `name` does not change it.
    QString parseFilename(const QString &name);
    QString parsedPattern();
    /// Makes directory + filename unique among ".png" files; both are changed in place.
    void fixPath(QString &directory, QString &filename);
    QString generateAbsolutePath(const QString &path);
    QString absoluteSavePath(QString &directory, QString &filename);
    QString absoluteSavePath();

    /// Copy in the local 8-bit encoding, released by the caller with free().
    static char *QStringTocharArr(const QString &s);
    /// At most 70 bytes of `s` are read.
    static QString charArrToQString(const char *s);

public slots:
    void setPattern(const QString &pattern);
};
