/*
 * Finds the test sound below the data path and, when it is missing, copies it there from the
 * program's resources. Failures are only logged.
 */
#include "DeviceTestSound.h"

#include "CYqYavCore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const char kShippedSound[] = ":/res/audio/test.wav";
} // namespace

QString DeviceTestSound::path()
{
    // absoluteFilePath() resolves a relative data path against the program's directory, not the
    // working directory, and leaves an absolute one as it is.
    const QString file = QDir(QCoreApplication::applicationDirPath())
                             .absoluteFilePath(CYqYavCore::instance()->getDataPath() + QStringLiteral("/audio/test.wav"));
    if (QFileInfo::exists(file))
        return file;
    QFile shipped(QString::fromLatin1(kShippedSound));
    if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !shipped.open(QIODevice::ReadOnly)) {
        qWarning() << "device test: cannot write the test sound" << file;
        // The path is returned on failure too, so a caller can get one where no file exists.
        return file;
    }
    // Whole or not at all: a test interrupted half-way must not leave a broken sound behind.
    QSaveFile out(file);
    // A short write skips commit(), and QSaveFile then discards its temporary file.
    if (!out.open(QIODevice::WriteOnly) || out.write(shipped.readAll()) != shipped.size() || !out.commit())
        qWarning() << "device test: cannot write the test sound" << file << out.errorString();
    return file;
}
