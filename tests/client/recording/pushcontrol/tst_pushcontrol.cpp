#include "CObsPushControl.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "YavClientGlobal.h"
#include "YqUploadSeams.h"
#include "logcapture/YqLogCapture.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

PingResultData ping(int status, int delay, const QString& host)
{
    PingResultData data;
    data.status = status;
    data.delay = delay;
    data.host = host;
    return data;
}

// The value of `key` in `group` of an INI file as Python's configparser reads it.
QString readWithConfigParser(const QString& ini, const QString& group, const QString& key)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\n"
                                 "c=configparser.ConfigParser()\n"
                                 "c.read(sys.argv[1])\n"
                                 "print(c.get(sys.argv[2],sys.argv[3],fallback='<none>'))"),
                  ini, group, key});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return QStringLiteral("<python failed: %1>").arg(QString::fromUtf8(python.readAllStandardError()));
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

} // namespace

class TestPushControl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void urlHost_data();
    void urlHost();
    void bestPushAddress_data();
    void bestPushAddress();
    void bestAddressOnlyForItsPushAddress();
    void offsetsWithoutARecordingWriteNothing();
    void aiStartWritesRecordIniAndLaterOffsetsReplace();
    void recordFileTime_data();
    void recordFileTime();
    void aiStopAlwaysAsksForResume_data();
    void aiStopAlwaysAsksForResume();

private:
    QTemporaryDir m_home;
};

void TestPushControl::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The local record folder lives below the documents folder of $HOME.
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/.config")).toUtf8());
    QVERIFY(YavClientGlobal::getLocalRecordDir().startsWith(m_home.path()));
}

void TestPushControl::urlHost_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host");
    QTest::newRow("rtmp") << "rtmp://pushhost/live/abc?a=1" << "pushhost";
    QTest::newRow("port kept") << "rtmp://pushhost:1935/live" << "pushhost:1935";
    QTest::newRow("no path") << "rtmp://pushhost" << "";
    QTest::newRow("no scheme") << "pushhost/live/abc" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("empty host") << "rtmp:///live" << "";
}

void TestPushControl::urlHost()
{
    QFETCH(QString, url);
    QFETCH(QString, host);
    QCOMPARE(CObsPushControl::getUrlHost(url), host);
}

void TestPushControl::bestPushAddress_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("pingHost");
    QTest::addColumn<QString>("best"); // "earlier" when left as it was

    const QString push = QStringLiteral("rtmp://pushhost/live/abc?a=1");
    QTest::newRow("tencent") << "TENCENT" << push << 2 << 10 << "10.1.2.3"
                             << "rtmp://10.1.2.3/live/abc?a=1&txHost=pushhost";
    QTest::newRow("tencent, no query") << "TENCENT" << "rtmp://pushhost/live/abc" << 2 << 0 << "10.1.2.3"
                                       << "rtmp://10.1.2.3/live/abc&txHost=pushhost";
    QTest::newRow("tencent, host twice") << "TENCENT" << "rtmp://pushhost/pushhost/abc" << 2 << 5 << "10.1.2.3"
                                         << "rtmp://10.1.2.3/10.1.2.3/abc&txHost=pushhost";
    QTest::newRow("aliyun") << "ALIYUN" << "rtmp://pushhost/live/abc" << 2 << 10 << "10.1.2.3"
                            << "rtmp://10.1.2.3/pushhost/live/abc";
    QTest::newRow("timed out") << "TENCENT" << push << 1 << 10 << "10.1.2.3" << "earlier";
    QTest::newRow("no delay") << "TENCENT" << push << 2 << -1 << "10.1.2.3" << "earlier";
    QTest::newRow("no host") << "TENCENT" << push << 2 << 10 << "" << "earlier";
    QTest::newRow("no path") << "TENCENT" << "rtmp://pushhost" << 2 << 10 << "10.1.2.3" << "earlier";
    QTest::newRow("same host") << "ALIYUN" << push << 2 << 10 << "pushhost" << "earlier";
    QTest::newRow("supplier case") << "tencent" << push << 2 << 10 << "10.1.2.3" << "earlier";
    QTest::newRow("other supplier") << "OTHER" << push << 2 << 10 << "10.1.2.3" << "earlier";
}

void TestPushControl::bestPushAddress()
{
    QFETCH(QString, supplier);
    QFETCH(QString, address);
    QFETCH(int, status);
    QFETCH(int, delay);
    QFETCH(QString, pingHost);
    QFETCH(QString, best);

    CourseInfo& course = CYqYavCore::instance()->courseInfo;
    course.liveSupplier = supplier;
    course.livepushUrl = address;
    course.bestLivePushUrl = QStringLiteral("earlier");
    CObsPushControl::instance()->parseBestLivePushUrl(ping(status, delay, pingHost));
    QCOMPARE(course.bestLivePushUrl, best);
    QCOMPARE(course.livepushUrl, address);
}

void TestPushControl::bestAddressOnlyForItsPushAddress()
{
    CourseInfo& course = CYqYavCore::instance()->courseInfo;
    CObsPushControl* control = CObsPushControl::instance();
    course.liveSupplier = QStringLiteral("TENCENT");
    course.livepushUrl = QStringLiteral("rtmp://pushhost/live/first?a=1");
    control->parseBestLivePushUrl(ping(2, 10, QStringLiteral("10.1.2.3")));
    QCOMPARE(control->pushAddress(), QStringLiteral("rtmp://10.1.2.3/live/first?a=1&txHost=pushhost"));
    // A new push address: the best one of the old address is not used for it.
    course.livepushUrl = QStringLiteral("rtmp://otherhost/live/second");
    QCOMPARE(control->pushAddress(), course.livepushUrl);
    // No address, and no test address in the settings: nothing to push to.
    course.livepushUrl.clear();
    QCOMPARE(control->pushAddress(), QString());
}

void TestPushControl::offsetsWithoutARecordingWriteNothing()
{
    // Runs before any AI start: no recording is current.
    CObsPushControl::instance()->checkAiStartTime(QDateTime::currentMSecsSinceEpoch());
    CObsPushControl::instance()->checkAiStopTime(QDateTime::currentMSecsSinceEpoch());
    QDirIterator it(m_home.path(), {QStringLiteral("record.ini")}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY(!it.hasNext());
}

void TestPushControl::aiStartWritesRecordIniAndLaterOffsetsReplace()
{
    CYqYavCore::instance()->courseInfo.lessonId = 4711;
    const qint64 ahead = 90000; // the server's clock runs 90 s ahead
    CSocketControl::instance()->updateServerTime(quint64(QDateTime::currentMSecsSinceEpoch() + ahead));

    struct Tracked {
        QString id;
        QVariantMap params;
        QString largeType;
    };
    auto tracked = std::make_shared<QList<Tracked>>();
    YqUploadSeams::setEventSink([tracked](const QString& id, const QVariantMap& params, const QString& largeType) {
        tracked->append({id, params, largeType});
    });

    const QDateTime before = QDateTime::currentDateTime();
    CObsPushControl::instance()->startAiLessonRecord();

    const QString dir = YavClientGlobal::getLocalRecordDir() + QLatin1Char('/') + before.toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral("/ai_record/4711");
    const QString ini = dir + QStringLiteral("/record.ini");
    QVERIFY2(QFile::exists(ini), qPrintable(ini));
    const QStringList groups = QSettings(ini, QSettings::IniFormat).childGroups();
    QCOMPARE(groups.size(), 1);
    const QString group = groups.first();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.flv$")).match(group).hasMatch(),
             qPrintable(group));

    for (const char* key : {"offset_start_time", "offset_end_time"}) {
        bool ok = false;
        const qint64 offset = readWithConfigParser(ini, group, QLatin1String(key)).toLongLong(&ok);
        QVERIFY2(ok, key);
        // The server time is read a moment before the local one; allow for a slow machine.
        QVERIFY2(offset <= ahead && offset > ahead - 30000, qPrintable(QString::number(offset)));
    }

    // A later acknowledgement replaces the start offset only.
    const QString endBefore = readWithConfigParser(ini, group, QStringLiteral("offset_end_time"));
    CObsPushControl::instance()->checkAiStartTime(QDateTime::currentMSecsSinceEpoch() - 500000);
    const qint64 start = readWithConfigParser(ini, group, QStringLiteral("offset_start_time")).toLongLong();
    QVERIFY2(start <= -500000 && start > -530000, qPrintable(QString::number(start)));
    QCOMPARE(readWithConfigParser(ini, group, QStringLiteral("offset_end_time")), endBefore);

    CObsPushControl::instance()->stopAiLessonRecord();

    // The frame tap left a stream ffprobe reads, named by the group.
    const QString flv = dir + QLatin1Char('/') + group;
    QVERIFY2(QFile::exists(flv), qPrintable(flv));
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("stream=codec_type"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), flv});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    QVERIFY(QString::fromUtf8(probe.readAllStandardOutput()).contains(QStringLiteral("video")));

    // A second recording whose file is gone by its check.
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".flv") != group, 10000);
    CObsPushControl::instance()->startAiLessonRecord();
    CObsPushControl::instance()->stopAiLessonRecord();
    QStringList flvs = QDir(dir).entryList({QStringLiteral("*.flv")}, QDir::Files, QDir::Name);
    QCOMPARE(flvs.size(), 2);
    QVERIFY(QFile::remove(dir + QLatin1Char('/') + flvs.last()));

    // Each start is checked 30 s later.
    QTRY_COMPARE_WITH_TIMEOUT(tracked->size(), 4, 120000);
    QStringList ids;
    for (const Tracked& event : *tracked) {
        ids << event.id;
        QCOMPARE(event.largeType, QStringLiteral("0090"));
        QCOMPARE(event.params.value(QStringLiteral("videoContentType")).toString(), QStringLiteral("json_int|1"));
    }
    QCOMPARE(ids, (QStringList{"videoRecordStart", "videoRecordSuccess", "videoRecordStart", "videoLocalFailedMessage"}));
    QVERIFY(tracked->last().params.contains(QStringLiteral("errorMessage")));
    QCOMPARE(tracked->last().params.value(QStringLiteral("errorMessage")).toString(), QString());
    YqUploadSeams::setEventSink(nullptr);
}

void TestPushControl::recordFileTime_data()
{
    QTest::addColumn<QString>("group");      // empty: no record.ini
    QTest::addColumn<QString>("startValue"); // empty: key missing
    QTest::addColumn<QString>("endValue");
    QTest::addColumn<qint64>("startShift");
    QTest::addColumn<qint64>("endShift");
    const QString own = QStringLiteral("rec \u00e4.flv");
    QTest::newRow("start offset only") << own << "-2500" << "" << qint64(-2500) << qint64(0);
    QTest::newRow("both offsets") << own << "100" << "-7" << qint64(100) << qint64(-7);
    QTest::newRow("no group") << "other.flv" << "-2500" << "-2500" << qint64(0) << qint64(0);
    QTest::newRow("no ini") << "" << "" << "" << qint64(0) << qint64(0);
    QTest::newRow("not numbers") << own << "abc" << "1x" << qint64(0) << qint64(0);
}

void TestPushControl::recordFileTime()
{
    QFETCH(QString, group);
    QFETCH(QString, startValue);
    QFETCH(QString, endValue);
    QFETCH(qint64, startShift);
    QFETCH(qint64, endShift);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("rec \u00e4.flv"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("FLV");
    out.close();
    const QString ini = dir.filePath(QStringLiteral("record.ini"));
    if (!group.isEmpty()) {
        QSettings settings(ini, QSettings::IniFormat);
        settings.beginGroup(group);
        if (!startValue.isEmpty())
            settings.setValue(QStringLiteral("offset_start_time"), startValue);
        if (!endValue.isEmpty())
            settings.setValue(QStringLiteral("offset_end_time"), endValue);
    }

    const QFileInfo info(file);
    const qint64 born = info.birthTime().isValid() ? info.birthTime().toMSecsSinceEpoch() : info.metadataChangeTime().toMSecsSinceEpoch();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    qint64 start = -1;
    qint64 end = -1;
    QVERIFY(CObsPushControl::getAiRecordFileTime(file, ini, start, end));
    QCOMPARE(start, born + startShift);
    QCOMPARE(end, modified + endShift);

    // A missing file leaves the outputs alone.
    start = end = 42;
    QVERIFY(!CObsPushControl::getAiRecordFileTime(dir.filePath(QStringLiteral("gone.flv")), ini, start, end));
    QCOMPARE(start, qint64(42));
    QCOMPARE(end, qint64(42));
}

void TestPushControl::aiStopAlwaysAsksForResume_data()
{
    // The steps the classroom takes ("start", "stop") and the resume requests sent: one per
    // start and one per stop.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("resumes");
    QTest::newRow("start, stop") << QStringList{"start", "stop"} << 2;
    // Previously a stop with no recording running asked for nothing.
    QTest::newRow("stop with nothing recording") << QStringList{"stop"} << 1;
    QTest::newRow("start, stop, stop") << QStringList{"start", "stop", "stop"} << 3;
}

void TestPushControl::aiStopAlwaysAsksForResume()
{
    QFETCH(QStringList, steps);
    QFETCH(int, resumes);
    CYqYavCore::instance()->courseInfo.lessonId = 4712;
    YqUploadSeams::setEventSink([](const QString&, const QVariantMap&, const QString&) {});
    YqLogCapture log;
    for (const QString& step : steps) {
        if (step == QLatin1String("start"))
            CObsPushControl::instance()->startAiLessonRecord();
        else
            CObsPushControl::instance()->stopAiLessonRecord();
    }
    QCOMPARE(log.lines().filter(QStringLiteral("socket request: resumeLiveRecord")).size(), resumes);
    YqUploadSeams::setEventSink(nullptr);
}

QTEST_GUILESS_MAIN(TestPushControl)
#include "tst_pushcontrol.moc"
