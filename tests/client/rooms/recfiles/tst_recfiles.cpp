// Record folder and file names, and which recordings are set aside into "bak".
#include "RECFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Creates a file with some content; the content matters only where a test has to tell two files of
// the same name apart.
void touch(const QString& path, const QByteArray& content = "x")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Lists files without folders, so "bak" itself does not appear, and sorts them so that the
// comparison does not depend on the file system.
QStringList files(const QString& path)
{
    QStringList names = QDir(path).entryList(QDir::Files);
    names.sort();
    return names;
}
}

class TestRecFiles : public QObject
{
    Q_OBJECT
private slots:
    void names();
    void setsAsideOnlyMp4();
    void missingFolderAndFailedRename();
};

// The folder takes its day from the date and ends in the id, while the file name comes from the
// full time. Single digits are padded: 9:05:02 becomes 09-05-02.
void TestRecFiles::names()
{
    const QString folder = recRecordFolder(QStringLiteral("/home/t/Documents/yavel_record_files"), QDate(2026, 3, 7), 4021);
    QCOMPARE(folder, QStringLiteral("/home/t/Documents/yavel_record_files/2026-03-07/studyroom_record/4021"));
    QCOMPARE(recRecordFile(folder, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2))),
             QDir::toNativeSeparators(folder + QStringLiteral("/2026-03-07_09-05-02.mp4")));
}

// The suffix is matched in any case, but a name with a further dot, such as a.b.mp4, stays where
// it is. The result counts the files moved.
void TestRecFiles::setsAsideOnlyMp4()
{
    QTemporaryDir dir;
    for (const char* name : {"a.mp4", "b.MP4", "a.b.mp4", "x.mp4.tmp", "dotinfo.json"})
        touch(dir.filePath(QString::fromLatin1(name)));
    QCOMPARE(removeRECFiles(dir.path()), 2);
    QCOMPARE(files(dir.path()), QStringList({"a.b.mp4", "dotinfo.json", "x.mp4.tmp"}));
    QCOMPARE(files(dir.filePath(QStringLiteral("bak"))), QStringList({"a.mp4", "b.MP4"}));
}

void TestRecFiles::missingFolderAndFailedRename()
{
    QCOMPARE(removeRECFiles(QString()), 0);
    QTemporaryDir dir;
    QCOMPARE(removeRECFiles(dir.filePath(QStringLiteral("missing"))), 0);
    QVERIFY(!QDir(dir.filePath(QStringLiteral("missing"))).exists());

    // The name is taken in bak: the new recording stays, the one set aside earlier is kept.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bak")));
    // The two contents differ, so reading the file in bak shows whether it was overwritten.
    touch(dir.filePath(QStringLiteral("bak/a.mp4")), "old");
    touch(dir.filePath(QStringLiteral("a.mp4")), "new");
    // A file that could not be moved is not counted.
    QCOMPARE(removeRECFiles(dir.path()), 0);
    QFile kept(dir.filePath(QStringLiteral("bak/a.mp4")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a.mp4"))));
}

// No widgets are involved, so the test runs without a display.
QTEST_GUILESS_MAIN(TestRecFiles)
#include "tst_recfiles.moc"
