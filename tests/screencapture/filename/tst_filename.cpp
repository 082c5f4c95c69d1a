// Time-based unique file names and the folder of an interactive save.
#include "confighandler.h"
#include "filenamehandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {
// Creates an empty file, enough where only the name matters. QVERIFY returns from this helper
// alone, so the calling test runs on after a failed open.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
} // namespace

class FileNameTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so a pattern or save folder stored by one cannot
    // reach the next.
    void init() { ConfigHandler().setDefaults(); }

    void nameIsCurrentTime();
    void fixPath_data();
    void fixPath();
    void sameMillisecondGivesSuffix();
    void saveFolderFallback_data();
    void saveFolderFallback();
    void patternStoredNotUsed();
    void localeUntouched();
    void eightBitCopies();
};

void FileNameTest::nameIsCurrentTime()
{
    FileNameHandler handler;
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    const QString name = handler.parsedPattern();
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d\\.\\d{3}$").match(name).hasMatch(),
             qPrintable(name));
    const QDateTime parsed = QDateTime::fromString(name, "yyyy-MM-dd-HH-mm-ss.zzz");
    QVERIFY(parsed >= before && parsed <= after);
}

void FileNameTest::fixPath_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList{} << "N";
    QTest::newRow("N taken") << QStringList{"N.png"} << "N_1";
    QTest::newRow("N and N_1 taken") << QStringList{"N.png", "N_1.png"} << "N_2";
    // The search takes the first free number, not the highest plus one: N is taken, N_1 is free,
    // and the existing N_2.png does not matter.
    QTest::newRow("gap at N_1") << QStringList{"N.png", "N_2.png"} << "N_1";
    QTest::newRow("other extension") << QStringList{"N.jpg"} << "N";
    QTest::newRow("only suffixed") << QStringList{"N_1.png"} << "N";
}

void FileNameTest::fixPath()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString &f : existing)
        touch(dir.path() + "/" + f);
    QString directory = dir.path();   // no trailing slash
    QString name = "N";
    // Both arguments are changed in place: the folder gains its trailing slash and the name its
    // suffix, still without an extension.
    FileNameHandler().fixPath(directory, name);
    QCOMPARE(directory, dir.path() + "/");
    QCOMPARE(name, expected);
}

void FileNameTest::sameMillisecondGivesSuffix()
{
    QTemporaryDir dir;
    FileNameHandler handler;
    QString d1 = dir.path(), n1 = "2024-05-06-13-45-12.345";
    handler.fixPath(d1, n1);
    // Works only after fixPath, which has put the slash at the end of d1. The new file is what
    // makes the second, equal name collide.
    touch(d1 + n1 + ".png");
    QString d2 = dir.path(), n2 = "2024-05-06-13-45-12.345";
    handler.fixPath(d2, n2);
    QCOMPARE(n1, QStringLiteral("2024-05-06-13-45-12.345"));
    QCOMPARE(n2, QStringLiteral("2024-05-06-13-45-12.345_1"));
    // and the path the saver uses stays inside the folder
    const QString generated = handler.generateAbsolutePath(dir.path());
    QVERIFY(generated.startsWith(dir.path() + "/"));
}

void FileNameTest::saveFolderFallback_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("usesStored");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("missing") << "/nonexistent/folder/for/shots" << false;
    // FILE and DIR are markers that the test swaps for real paths, because its temporary folder
    // does not exist yet when the rows are built.
    QTest::newRow("a file") << "FILE" << false;
    QTest::newRow("existing") << "DIR" << true;
}

void FileNameTest::saveFolderFallback()
{
    QFETCH(QString, stored);
    QFETCH(bool, usesStored);
    QTemporaryDir dir;
    if (stored == "DIR")
        stored = dir.path();
    if (stored == "FILE") {
        stored = dir.path() + "/plain";
        touch(stored);
    }
    ConfigHandler().setSavePath(stored);
    QString directory, filename;
    // Fills both arguments and returns them joined. A stored folder that is empty, missing or a
    // plain file is passed over for the user's Pictures folder.
    const QString result = FileNameHandler().absoluteSavePath(directory, filename);
    const QString expectedFolder =
        (usesStored ? stored : QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)) + "/";
    QCOMPARE(directory, expectedFolder);
    QCOMPARE(result, directory + filename);
    QVERIFY(!filename.isEmpty());
}

void FileNameTest::patternStoredNotUsed()
{
    FileNameHandler handler;
    handler.setPattern("%Y-%m");
    QCOMPARE(ConfigHandler().filenamePatternValue(), QStringLiteral("%Y-%m"));
    QVERIFY(!handler.parsedPattern().contains('%'));
    // Four digits for the year, five groups of two, three for the milliseconds and six separators:
    // 4 + 10 + 3 + 6 = 23.
    QCOMPARE(handler.parsedPattern().size(), 23);
}

void FileNameTest::localeUntouched()
{
    // the host picked "C"; the user's environment may name another locale
    std::setlocale(LC_ALL, "C");
    // Makes the environment differ from the active "C" locale, so that a setlocale call adopting
    // the environment would show up in the comparison.
    qputenv("LC_ALL", "C.UTF-8");
    const std::string before = std::setlocale(LC_ALL, nullptr);
    FileNameHandler handler;
    handler.parsedPattern();
    QCOMPARE(std::string(std::setlocale(LC_ALL, nullptr)), before);
}

void FileNameTest::eightBitCopies()
{
    char *copy = FileNameHandler::QStringTocharArr("abc");
    QCOMPARE(std::strcmp(copy, "abc"), 0);
    // The caller owns the returned buffer and releases it with free, not delete[].
    std::free(copy);
    const QByteArray longText(100, 'x');
    // The text is cut at 70 characters, so 100 bytes give 70. A null pointer gives an empty
    // string.
    QCOMPARE(FileNameHandler::charArrToQString(longText.constData()).size(), 70);
    QCOMPARE(FileNameHandler::charArrToQString(nullptr), QString());
}

QTEST_MAIN(FileNameTest)
#include "tst_filename.moc"
