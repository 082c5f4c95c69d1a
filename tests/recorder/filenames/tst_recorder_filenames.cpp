// Date-time names, format clean-up, de-duplication of output names and the default folder.
#include "FileNames.h"
#include "YqRecorderLogCapture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <obs.h>
#include <obs-nix-platform.h>

#include <X11/Xlib.h>

#include <string>

namespace {

void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TestRecorderFileNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void timeDateName_data();
    void timeDateName();
    void formatString_data();
    void formatString();
    void outputBadPath_data();
    void outputBadPath();
    void outputDeduplicates_data();
    void outputDeduplicates();
    void outputCreatesFormatFolders();
    void outputBackslashFolder();
    void defaultVideoSavePath();

private:
    YqRecorderLogCapture m_log;
    QTemporaryDir m_config;
    Display *m_display = nullptr;
};

void TestRecorderFileNames::initTestCase()
{
    // The engine expands the name formats; no modules or video are needed for that.
    QVERIFY(m_config.isValid());
    m_display = XOpenDisplay(nullptr);
    QVERIFY2(m_display, "no X display: the engine needs one (run under xvfb-run)");
    obs_set_nix_platform(OBS_NIX_PLATFORM_X11_EGL);
    obs_set_nix_platform_display(m_display);
    QVERIFY2(obs_startup("en-US", QFile::encodeName(m_config.path()).constData(), nullptr),
             "libobs did not start");
}

void TestRecorderFileNames::cleanupTestCase()
{
    obs_shutdown();
    if (m_display)
        XCloseDisplay(m_display);
}

void TestRecorderFileNames::init()
{
    m_log.clear();
}

void TestRecorderFileNames::timeDateName_data()
{
    QTest::addColumn<bool>("noSpace");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("space") << false << "^\\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}-\\d{2}\\.txt$";
    QTest::newRow("no space") << true << "^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}\\.txt$";
}

void TestRecorderFileNames::timeDateName()
{
    QFETCH(bool, noSpace);
    QFETCH(QString, pattern);
    const QDate today = QDate::currentDate();
    const QString name = QString::fromStdString(GenerateTimeDateFilename("txt", noSpace));
    QVERIFY2(QRegularExpression(pattern).match(name).hasMatch(), qPrintable(name));
    // Around midnight the date may have moved on by one day.
    const QDate named = QDate::fromString(name.left(10), "yyyy-MM-dd");
    QVERIFY(named == today || named == today.addDays(1));
}

void TestRecorderFileNames::formatString_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("suffix");
    QTest::addColumn<bool>("nullSuffix");
    QTest::addColumn<QString>("expected");
    QTest::newRow("prefix and suffix get spaces") << QByteArray("%CCYY") << QByteArray("Rec")
                                                  << QByteArray("end") << false << "Rec %CCYY end";
    QTest::newRow("no doubled spaces") << QByteArray("%CCYY") << QByteArray("Rec ")
                                       << QByteArray(" end") << false << "Rec %CCYY end";
    QTest::newRow("empty prefix, null suffix") << QByteArray("a:b") << QByteArray() << QByteArray()
                                               << true << "a_b";
    QTest::newRow("forbidden characters") << QByteArray("a*b?c\"d|e:f>g<h") << QByteArray()
                                          << QByteArray() << false << "a_b_c_d_e_f_g_h";
    QTest::newRow("backslash becomes folder") << QByteArray("class\\%hh") << QByteArray()
                                              << QByteArray() << false << "class/%hh";
}

void TestRecorderFileNames::formatString()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, suffix);
    QFETCH(bool, nullSuffix);
    QFETCH(QString, expected);
    const std::string result = GetFormatString(format.constData(), prefix.constData(),
                                               nullSuffix ? nullptr : suffix.constData());
    QCOMPARE(QString::fromStdString(result), expected);
}

void TestRecorderFileNames::outputBadPath_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("null") << 0;
    QTest::newRow("empty") << 1;
    QTest::newRow("missing") << 2;
    QTest::newRow("a file") << 3;
}

void TestRecorderFileNames::outputBadPath()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    touch(dir.filePath("plain"));
    QByteArray path;
    if (kind == 1)
        path = "";
    else if (kind == 2)
        path = QFile::encodeName(dir.filePath("nowhere"));
    else if (kind == 3)
        path = QFile::encodeName(dir.filePath("plain"));
    const std::string result =
        GetOutputFilename(kind == 0 ? nullptr : path.constData(), "mp4", false, false, "x");
    QVERIFY(result.empty());
    QCOMPARE(m_log.texts(LOG_ERROR), QStringList{"GetOutputFilename BadPath"});
    QVERIFY(!QDir(dir.filePath("nowhere")).exists());
}

void TestRecorderFileNames::outputDeduplicates_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("noSpace");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free name") << QStringList() << false << false << "x.mp4";
    QTest::newRow("first copy") << QStringList{"x.mp4"} << false << false << "x (2).mp4";
    QTest::newRow("skips taken copies") << QStringList{"x.mp4", "x (2).mp4"} << false << false
                                        << "x (3).mp4";
    QTest::newRow("no space") << QStringList{"x.mp4"} << true << false << "x_2.mp4";
    QTest::newRow("no space skips") << QStringList{"x.mp4", "x_2.mp4", "x_3.mp4"} << true << false
                                    << "x_4.mp4";
    QTest::newRow("overwrite") << QStringList{"x.mp4"} << false << true << "x.mp4";
}

void TestRecorderFileNames::outputDeduplicates()
{
    QFETCH(QStringList, present);
    QFETCH(bool, noSpace);
    QFETCH(bool, overwrite);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &name : present)
        touch(dir.filePath(name));
    const QByteArray folder = QFile::encodeName(dir.path());
    const std::string result = GetOutputFilename(folder.constData(), "mp4", noSpace, overwrite, "x");
    QCOMPARE(QString::fromStdString(result), dir.path() + "/" + expected);
    QVERIFY(m_log.texts(LOG_ERROR).isEmpty());
}

void TestRecorderFileNames::outputCreatesFormatFolders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path() + "/");
    const std::string result =
        GetOutputFilename(folder.constData(), "mp4", false, false, "lesson %CCYY/part one");
    // Around New Year the year may have moved on.
    const int year = QDate::currentDate().year();
    const QString expected = dir.path() + "/lesson %1/part one.mp4";
    const QString got = QString::fromStdString(result);
    QVERIFY2(got == expected.arg(year) || got == expected.arg(year + 1), qPrintable(got));
    QVERIFY(QFileInfo(QFileInfo(got).path()).isDir());
    QVERIFY(!QFile::exists(got));
}

void TestRecorderFileNames::outputBackslashFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("a\\"));
    // A folder path ending in a backslash gets no extra slash; the backslash turns into one.
    const QByteArray folder = QFile::encodeName(dir.path() + "/a\\");
    const std::string result = GetOutputFilename(folder.constData(), "flv", true, false, "y");
    QCOMPARE(QString::fromStdString(result), dir.path() + "/a/y.flv");
}

void TestRecorderFileNames::defaultVideoSavePath()
{
    // The test's own home has no user-dirs.dirs: the videos folder is the XDG default.
    const QString expected = qEnvironmentVariable("HOME") + QStringLiteral("/Videos");
    QVERIFY(!QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs")));
    const QString path = QString::fromStdString(GetDefaultVideoSavePath());
    QCOMPARE(path, expected);
    QVERIFY(QFileInfo(path).isDir());
}

QTEST_GUILESS_MAIN(TestRecorderFileNames)
#include "tst_recorder_filenames.moc"
