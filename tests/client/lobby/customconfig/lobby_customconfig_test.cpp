// The user's custom configuration writes and the owned-skin check.
#include "CUserCustomConfig.h"
#include "ServerAppConfig.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace YqLobby;

// Each test hands JSON text to the code under test, then checks what landed on disk or in
// m_server. init() empties the temporary tree and points m_targets into it, so no file outlives
// its test. m_server is one object for the whole run and is not reset there, so a test has to set
// the flags it reads.
class CustomConfigTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;
    CustomConfigTargets m_targets;
    ServerAppConfig m_server;

    QString userDir() const { return m_root.filePath(QStringLiteral("user")); }
    QString outside() const { return m_root.filePath(QStringLiteral("outside")); }
    // Puts the bare array under the "configs" key. The text is spliced in as it is, so configs
    // must itself be valid JSON.
    void apply(const QByteArray& configs)
    {
        applyUserCustomConfig("{\"configs\":" + configs + "}", m_targets);
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        // Removes the root folder itself, including the links that refusedPaths plants; the mkpath
        // calls below create it again along with its subfolders.
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(userDir());
        QDir().mkpath(m_root.filePath(QStringLiteral("exe")));
        QDir().mkpath(outside());
        m_targets.userConfigDir = userDir();
        m_targets.exeConfigDir = m_root.filePath(QStringLiteral("exe"));
        m_targets.serverConfig = &m_server;
    }

    void deleteThenWrite()
    {
        const QString path = userDir() + "/a.ini";
        {
            // The inner scope destroys this QSettings, which writes old/x to disk before apply()
            // works on the same file.
            QSettings s(path, QSettings::IniFormat);
            s.setValue("old/x", 5);
        }
        // DELETE drops what the file held before, so old/x goes. The nested object g becomes a
        // settings group, giving g/k, while "skip" holds a plain 3 instead of an object and yields
        // no key.
        apply("[{\"basePath\":\"LOCAL_CONFIG_PATH\",\"filePath\":\"a.ini\",\"writeType\":\"DELETE\",\"data\":{\"g\":{\"k\":1},\"skip\":3}}]");
        QSettings s(path, QSettings::IniFormat);
        QCOMPARE(s.allKeys(), QStringList{"g/k"});
        // An INI file gives values back as text, so the number is compared after conversion and
        // its written form does not matter.
        QCOMPARE(s.value("g/k").toDouble(), 1.0);
    }

    void stringAppendsEachTime()
    {
        const QByteArray entry = "[{\"basePath\":\"EXE_CONFIG_PATH\",\"filePath\":\"sub/t.txt\",\"data\":\"ab\"}]";
        QDir().mkpath(m_targets.exeConfigDir + "/sub");
        apply(entry);
        apply(entry);
        // The first call leaves "ab" and the second adds to it. An overwrite would leave "ab"
        // here.
        QCOMPARE(read(m_targets.exeConfigDir + "/sub/t.txt"), QByteArray("abab"));
    }

    void entriesWithoutEffect()
    {
        // Three entries that must be passed over: one without data, one with an unknown basePath,
        // and a number where an object belongs.
        apply("[{\"basePath\":\"LOCAL_CONFIG_PATH\",\"filePath\":\"nodata.ini\"}, {\"basePath\":\"OTHER\",\"filePath\":\"o.ini\",\"data\":\"x\"}, 7]");
        QVERIFY(QDir(userDir()).entryList(QDir::Files).isEmpty());
        applyUserCustomConfig("not json", m_targets);
        QVERIFY(QDir(userDir()).entryList(QDir::Files).isEmpty());
    }

    void refusedPaths_data()
    {
        QTest::addColumn<QString>("filePath");
        QTest::addColumn<QString>("link");   // a link in the user folder to the outside folder
        QTest::newRow("climbs") << "../outside/x.ini" << "";
        // The first ".." only cancels "a"; the second leaves the user folder, so looking at the
        // start of the path is not enough.
        QTest::newRow("inner climb") << "a/../../outside/x.ini" << "";
        QTest::newRow("absolute") << "@OUT@/x.ini" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("linked folder") << "ln/x.ini" << "ln";
        QTest::newRow("linked file") << "x.ini" << "x.ini";
    }
    // Each path is tried with two kinds of write, string data and then a DELETE with object data,
    // as a refusal of one would not prove a refusal of the other.
    void refusedPaths()
    {
        QFETCH(QString, filePath);
        QFETCH(QString, link);
        filePath.replace("@OUT@", outside());
        // "ln" points to a folder that exists. The "x.ini" link points to a file that does not
        // exist yet, so a write through it would create outside/x.ini, which the check below looks
        // for.
        if (link == "ln")
            QVERIFY(QFile::link(outside(), userDir() + "/ln"));
        else if (!link.isEmpty())
            QVERIFY(QFile::link(outside() + "/x.ini", userDir() + "/" + link));
        const QJsonObject entry{{"basePath", "LOCAL_CONFIG_PATH"}, {"filePath", filePath}, {"data", "evil"}};
        apply(QJsonDocument(QJsonArray{entry}).toJson());
        QJsonObject del{{"basePath", "LOCAL_CONFIG_PATH"}, {"filePath", filePath}, {"writeType", "DELETE"},
                        {"data", QJsonObject{{"g", QJsonObject{{"k", 1}}}}}};
        apply(QJsonDocument(QJsonArray{del}).toJson());
        QVERIFY(!QFile::exists(outside() + "/x.ini"));
        QCOMPARE(configFileInside(userDir(), filePath), QString());
    }

    void linkInsideAccepted()
    {
        QDir().mkpath(userDir() + "/real");
        QVERIFY(QFile::link(userDir() + "/real", userDir() + "/alias"));
        // A link is fine while its target stays inside the folder. The base comes back in
        // canonical form, as the temporary folder may itself be reached through a link, but
        // "alias" is kept and not replaced by "real".
        QCOMPARE(configFileInside(userDir(), "alias/y.ini"), QFileInfo(userDir()).canonicalFilePath() + "/alias/y.ini");
    }

    void serverConfigInMemoryAndPersisted()
    {
        m_server.openBlackBoard = false;
        apply("[{\"basePath\":\"SERVER_CONFIG\",\"data\":{\"openBlackBoard\":true}}]");
        QVERIFY(m_server.openBlackBoard);

        m_server.openBlackBoard = false;
        m_server.uploadTeacherLogs = false;
        // Aimed at a file, the same setting changes only the disk: the flag stays false until
        // applyPersistedServerConfig reads the server_config group. The unknown property must not
        // disturb the known one.
        apply("[{\"basePath\":\"LOCAL_CONFIG_PATH\",\"filePath\":\"userinfo.ini\", \"data\":{\"server_config\":{\"openBlackBoard\":true,\"noSuchProperty\":2}}}]");
        QVERIFY(!m_server.openBlackBoard);
        applyPersistedServerConfig(userDir() + "/userinfo.ini", &m_server);
        QVERIFY(m_server.openBlackBoard);
        // uploadTeacherLogs is not in the file, so it keeps the value set above.
        QVERIFY(!m_server.uploadTeacherLogs);
    }

    void skinList()
    {
        const QJsonValue value = QJsonDocument::fromJson(
            "[{\"goodsId\":12,\"goodsKey\":\"k\",\"color1\":\"#fff\",\"goodsName\":\"n\",\"skinUrl\":\"u\",\"skinMd5\":\"m\"},{}]").array();
        const QList<userSkinInfo> list = parseUserSkinInfoList(value);
        // The empty object still counts as an entry, with goodsId 0, so list positions match the
        // array.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].goodsId, 12);
        QCOMPARE(list[0].skinMd5, QString("m"));
        QCOMPARE(list[1].goodsId, 0);
        QVERIFY(parseUserSkinInfoList(QJsonObject{{"goodsId", 12}}).isEmpty());
    }

    void skinLost_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("themeId");
        QTest::addColumn<QByteArray>("owned");
        QTest::addColumn<bool>("lost");
        QTest::newRow("owned") << 5 << 12 << QByteArray("[{\"goodsId\":3},{\"goodsId\":12}]") << false;
        QTest::newRow("missing") << 5 << 12 << QByteArray("[{\"goodsId\":3}]") << true;
        QTest::newRow("empty list") << 5 << 12 << QByteArray("[]") << true;
        QTest::newRow("no skin chosen") << 5 << -1 << QByteArray("[]") << false;
        QTest::newRow("other theme") << 2 << 12 << QByteArray("[]") << false;
    }
    // A skin is lost only when three things meet: theme is 5, themeId is not -1, and no owned
    // goodsId equals it. With 5 and 12, owning only 3 gives true and owning 3 and 12 gives false;
    // with theme 2 the empty list gives false.
    void skinLost()
    {
        QFETCH(int, theme);
        QFETCH(int, themeId);
        QFETCH(QByteArray, owned);
        QFETCH(bool, lost);
        const QString path = userDir() + "/userinfo.ini";
        {
            // Scoped so that the values are on disk before chosenSkinLost reads the file by its
            // path.
            QSettings s(path, QSettings::IniFormat);
            s.setValue("config/theme", theme);
            s.setValue("config/themeId", themeId);
        }
        QCOMPARE(chosenSkinLost(path, QJsonDocument::fromJson(owned).array()), lost);
    }
};

QTEST_GUILESS_MAIN(CustomConfigTest)
#include "lobby_customconfig_test.moc"
