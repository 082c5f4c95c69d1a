/*
 * Feeds settings replies to writeObsRecordSetting in a scratch directory and checks the INI
 * profiles it leaves behind. Qt Test calls init() before every test and data row, so each starts
 * with a new directory holding one seeded obsrecord.ini. The tests then read the profile back
 * through a new QSettings or as raw text. A userinfo.ini in the same directory supplies the CPU
 * load from which the profile name is picked.
 */
#include "YqApiReplyParser.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using YqApiReply::writeObsRecordSetting;

class TestObsRecordSetting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void badInputKeepsTheProfile_data();
    void badInputKeepsTheProfile();
    void writesGroupsAndValues();
    void localProfileKeepsItsOtherEntries();
    void profileByCpuLoad_data();
    void profileByCpuLoad();

private:
    QString profilePath(const char *name) const { return m_dir->filePath(QLatin1String(name)); }
    QString userInfoPath() const { return m_dir->filePath(QStringLiteral("userinfo.ini")); }
    // Replacing the pointer in init() destroys the previous QTemporaryDir, which removes its
    // directory and the files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestObsRecordSetting::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QSettings existing(profilePath("obsrecord.ini"), QSettings::IniFormat);
    // 25 differs from the FPS values the replies carry (30 and 15), so an untouched profile can be
    // told from a rewritten one.
    existing.setValue(QStringLiteral("Video/FPS"), 25);
    existing.sync();
}

void TestObsRecordSetting::badInputKeepsTheProfile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not json") << QByteArray("{Settings:");
    // The array wraps an object that would be accepted by itself, so this row turns on the
    // top-level type alone.
    QTest::newRow("array") << QByteArray(R"([{"Settings":{"Video":{"FPS":30}}}])");
    QTest::newRow("no Settings") << QByteArray(R"({"Local":0})");
    QTest::newRow("Settings empty") << QByteArray(R"({"Settings":{}})");
    QTest::newRow("Settings a list") << QByteArray(R"({"Settings":[{"FPS":30}]})");
    QTest::newRow("Settings a text") << QByteArray(R"({"Settings":"Video"})");
    // Settings is not empty here, yet no group yields a value: Video has no keys and Audio is a
    // number.
    QTest::newRow("only empty or non-object groups") << QByteArray(R"({"Settings":{"Video":{},"Audio":5}})");
}

void TestObsRecordSetting::badInputKeepsTheProfile()
{
    QFETCH(QByteArray, json);
    QVERIFY(!writeObsRecordSetting(json, m_dir->path(), userInfoPath()));
    QSettings profile(profilePath("obsrecord.ini"), QSettings::IniFormat);
    QCOMPARE(profile.value(QStringLiteral("Video/FPS")).toInt(), 25);
    QVERIFY(!QFile::exists(profilePath("obsrecord_local.ini")));
}

void TestObsRecordSetting::writesGroupsAndValues()
{
    // 30.0 and 1.5 go together: a whole number must be written without a fraction, while a real
    // fraction is kept.
    const QByteArray json = R"({"Settings":{"Video":{"FPS":30.0,"Scale":1.5,"Name":"cam","Hw":true},
                                            "Empty":{},"Output":{"Json":"{\"a\":1}"}}})";
    QVERIFY(writeObsRecordSetting(json, m_dir->path(), userInfoPath()));
    QFile file(profilePath("obsrecord.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QLatin1String("[Video]")), qPrintable(text));
    // The line end is part of the search text, so neither FPS=30.0 nor FPS=300 would match.
    QVERIFY2(text.contains(QLatin1String("FPS=30\n")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("Scale=1.5")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("Hw=true")), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("[Empty]")), qPrintable(text));
    QSettings profile(profilePath("obsrecord.ini"), QSettings::IniFormat);
    QCOMPARE(profile.value(QStringLiteral("Video/Name")).toString(), QStringLiteral("cam"));
    // INI text escapes the inner quotes, so this value is compared after QSettings has decoded it.
    QCOMPARE(profile.value(QStringLiteral("Output/Json")).toString(), QStringLiteral("{\"a\":1}"));
    QVERIFY(!profile.contains(QStringLiteral("AppConfig/profile_name")));
}

void TestObsRecordSetting::localProfileKeepsItsOtherEntries()
{
    {
        // The inner block ends this QSettings before the call; its destructor writes the pending
        // value to disk.
        QSettings local(profilePath("obsrecord_local.ini"), QSettings::IniFormat);
        local.setValue(QStringLiteral("Audio/Rate"), 44100);
    }
    QVERIFY(writeObsRecordSetting(R"({"Local":1,"Settings":{"Video":{"FPS":15}}})", m_dir->path(), userInfoPath()));
    QVERIFY2(!QFile::exists(profilePath("obsrecord.ini")), "the class profile is replaced by the local one");
    QSettings local(profilePath("obsrecord_local.ini"), QSettings::IniFormat);
    QCOMPARE(local.value(QStringLiteral("Video/FPS")).toInt(), 15);
    // Audio/Rate is not in the reply, so its survival shows that the values are merged into an
    // existing local profile.
    QCOMPARE(local.value(QStringLiteral("Audio/Rate")).toInt(), 44100);
}

void TestObsRecordSetting::profileByCpuLoad_data()
{
    QTest::addColumn<QVariant>("averageMax"); // invalid: absent from userinfo.ini
    QTest::addColumn<QByteArray>("bands");
    // An empty profile means that the AppConfig/profile_name key must be absent.
    QTest::addColumn<QString>("profile");
    // Both bands include 50, so for that load their order in the list decides.
    const QByteArray lowHigh = R"([{"min":0,"max":50,"name":"low"},{"min":50,"max":100,"name":"high"}])";
    QTest::newRow("absent reads 50: first band wins the shared bound") << QVariant() << lowHigh << "low";
    QTest::newRow("75 gives high") << QVariant(75) << lowHigh << "high";
    QTest::newRow("no band matches") << QVariant(150) << lowHigh << "";
    // Band x has no max and is passed over, so a load of 10 falls to y, which runs from 0 to 20.
    QTest::newRow("incomplete band skipped") << QVariant(10) << QByteArray(R"([{"min":0,"name":"x"},{"min":0,"max":20,"name":"y"}])") << "y";
    QTest::newRow("empty name writes nothing") << QVariant(10) << QByteArray(R"([{"min":0,"max":20,"name":""}])") << "";
    QTest::newRow("CPU not a list") << QVariant(10) << QByteArray(R"({"min":0})") << "";
}

void TestObsRecordSetting::profileByCpuLoad()
{
    QFETCH(QVariant, averageMax);
    QFETCH(QByteArray, bands);
    QFETCH(QString, profile);
    // An invalid average leaves userinfo.ini uncreated, since init() does not make one.
    if (averageMax.isValid()) {
        QSettings userInfo(userInfoPath(), QSettings::IniFormat);
        userInfo.setValue(QStringLiteral("user_data/cpu_average_max"), averageMax);
    }
    // The bands are spliced in as text so that a row can also pass something that is not a list.
    const QByteArray json = R"({"Type":1,"Settings":{"Video":{"FPS":30}},"CPU":)" + bands + "}";
    QVERIFY(writeObsRecordSetting(json, m_dir->path(), userInfoPath()));
    QSettings written(profilePath("obsrecord.ini"), QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("AppConfig/profile_name")).toString(), profile);
    // value() gives an empty string for an absent key and for an empty one alike; contains() tells
    // them apart.
    QCOMPARE(written.contains(QStringLiteral("AppConfig/profile_name")), !profile.isEmpty());
}

QTEST_GUILESS_MAIN(TestObsRecordSetting)
#include "tst_obsrecordsetting.moc"
