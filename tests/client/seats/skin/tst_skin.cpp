// The skin chooser: sizes and selection, the bought-skin list from the test server, package
// downloads with their check and unpacking, refused packages, and theme changes with their events.
#include "CSkinPeelerWidget.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "SkinPackage.h"
#include "TrackerTestAgent.h"
#include "httpserver/YqTestHttpServer.h"
#include "logcapture/YqLogCapture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Reply = YqTestHttpServer::Reply;

// Runs a Python script with arguments; true when it exits 0.
bool python(const QString& script, const QStringList& args = {})
{
    // Arguments after "-c" and the script reach it as sys.argv[1] onwards, so paths and JSON need
    // no quoting inside the script text. A start failure, a run over 60 seconds, a crash or a
    // non-zero exit all give false.
    QProcess process;
    process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + args);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A skin package: config.json and a picture, as Python's zipfile writes it.
bool makeSkinZip(const QString& path, const QByteArray& config = "{\"color1\":\"#112233\",\"name\":\"sea\"}")
{
    // The picture is 'picture' repeated 100 times, 7 * 100 = 700 bytes; downloadVerifiesAndStamps
    // checks that size after unpacking, so the two must change together.
    return python(QStringLiteral("import sys,zipfile\n"
                                 "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
                                 "z.writestr('config.json',sys.argv[2])\n"
                                 "z.writestr('images/bg.png',b'picture'*100)\n"
                                 "z.close()\n"),
                  {path, QString::fromUtf8(config)});
}

// The MD5 of a file as md5sum tells it.
QString md5sum(const QString& path)
{
    // The tool prints the digest, blanks and then the path, so the text before the first blank is
    // the digest. If the tool can't run, the output and so the result are empty, which callers can
    // test for.
    QProcess process;
    process.start(QStringLiteral("md5sum"), {path});
    process.waitForFinished(30000);
    return QString::fromLatin1(process.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
}

// A file that can't be opened gives the same empty array as an empty file, so a check on the
// content also fails when the file is missing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing or malformed file ends as an empty object: its strings read as "" and its numbers as
// 0, so comparisons against real values fail instead of crashing.
QJsonObject readJson(const QString& path)
{
    return QJsonDocument::fromJson(readAll(path)).object();
}

// Asks the core each time, so the tests look in the same folder that the core reports as its skin
// path.
QString skinDir()
{
    return CYqYavCore::instance()->getSkinPath();
}

// One element of the list as the backend sends it. The key serves as the name too, and it comes
// back in the entry's event id: key "sea" is expected as "zbj_jj_pf_sea".
QJsonObject skinRecord(int id, const QString& key, const QString& url, const QString& md5)
{
    return QJsonObject{{"goodsId", id},     {"goodsKey", key}, {"color1", "rgb(10,20,30)"},
                       {"goodsName", key},  {"skinUrl", url},  {"skinMd5", md5}};
}

// Returns the queued ids in queue order and empties the store, so each call tells only what was
// queued since the one before. An expected list therefore covers just the steps between two calls.
QStringList takeEventIds()
{
    QStringList ids;
    for (const auto& row : TrackerWire::queued())
        ids.append(row.event.eid);
    // Must come after the loop, which reads the queue that this empties.
    TrackerWire::drainStore();
    return ids;
}

// Puts a theme in place by assigning the fields, without a click on a cell. The tests call it
// before they construct the chooser whose selection they look at.
void setTheme(YqGlobal::ThemeColor color, int id)
{
    // The reference matters: a copy would leave the shared core's theme as it was.
    AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    theme.themeColor = color;
    theme.themeId = id;
}

} // namespace

// Qt Test runs the private slots in their order here: initTestCase once, init before each test
// function and each of its data rows. A slot ending in _data fills the table for the function of
// the same name. All tests share one server, one core and one tracker store, so whatever a test
// changes there has to be put back by init.
class TestSkin : public QObject
{
    Q_OBJECT

private:
    // Replies stay registered from test to test until another reply is set for the same path; init
    // replaces the list reply for that reason.
    YqTestHttpServer m_server;
    // Holds the zips that the tests build before serving them; it is apart from the skin folder,
    // whose exact content some tests compare.
    QTemporaryDir m_work;

    // Serves the list once per show; the chooser is shown and the list awaited.
    void serveList(const QJsonArray& skins)
    {
        // Set this before the chooser is shown, since showing it is what sends the request. Code
        // "0" is the answer that lets the entries in; badLists shows another code adding none.
        m_server.setReply(QStringLiteral("/yv-lec/mgmt/virtual_commodity/queryUserUsingSkin"),
                          Reply::envelope("0", "ok", QJsonDocument(skins).toJson(QJsonDocument::Compact)));
    }

    // Entries counts the four built-in themes as well: one bought skin means 5. It fails if no
    // request comes within 30 seconds, or if the list has another size 30 seconds after that.
    bool showAndWaitForList(CSkinPeelerWidget& chooser, int entries)
    {
        // Without this, a request left from an earlier test would satisfy the wait below at once.
        m_server.clearRequests();
        chooser.show();
        if (!m_server.waitForRequests(1, 30000))
            return false;
        QElapsedTimer timer;
        timer.start();
        // The request has reached the server, but the reply still has to travel back and be
        // parsed. qWait keeps the event loop running, which a plain sleep would not, and the reply
        // can't be handled without it.
        while (chooser.skins().size() != entries && timer.elapsed() < 30000)
            QTest::qWait(20);
        return chooser.skins().size() == entries;
    }

    // The grid's pool may hold items that are hidden or have no entry, so both are checked before
    // the id is compared. The first match wins, which matters where entries share an id: -1 among
    // the built-in themes, 0 among records of wrong types. Callers use the result without a null
    // check, so the id has to be in the list shown.
    CSkinItem* cellOf(CSkinPeelerWidget& chooser, int goodsId)
    {
        for (CSkinItem* item : chooser.grid()->pooledItems())
            if (item->isVisible() && item->itemInfo() && item->itemInfo()->goodsId == goodsId)
                return item;
        return nullptr;
    }

    // A zip served at /skins/<name>; returns the package's MD5 (md5sum's text).
    QString servePackage(const QString& name, const QByteArray& config = "{\"color1\":\"#112233\"}",
                         YqTestHttpServer::Mode mode = YqTestHttpServer::Mode::Normal, int delayMs = 0)
    {
        // The digest can't be a constant in the tests: Python writes the current time into each
        // zip entry, so the bytes differ from run to run. It is taken from the same file whose
        // bytes are served. If the zip can't be made, the result is empty and no reply is set.
        const QString zip = m_work.filePath(name);
        if (!makeSkinZip(zip, config))
            return QString();
        Reply reply = Reply::typed("application/zip", readAll(zip));
        reply.mode = mode;
        reply.delayMs = delayMs;
        m_server.setReply(QStringLiteral("/skins/") + name, reply);
        return md5sum(zip);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(m_server.start());
        new CYqNetworkRequest(this);
        CYqYavCore* core = CYqYavCore::instance();
        // The server has to be started first, as its address becomes the base of the requests the
        // chooser sends. No list request leaves the machine this way.
        core->appConfig.networkUrl.yav_api_url = m_server.url(QString());
        // badLists searches the log for this very text; the two literals must stay equal, or that
        // check would pass whatever is logged.
        core->loginInfo.accessToken = QStringLiteral("secret-token-123");
        TrackerWire::startTracker();
    }

    void init()
    {
        // Tests compare the folder's whole content and the download states that follow from it, so
        // a package left by an earlier row would change their result. The path is the one the core
        // reports, and everything below it is deleted.
        QDir(skinDir()).removeRecursively();
        setTheme(YqGlobal::ThemeDefault, -1);
        serveList({});
        // The result is dropped on purpose: the call is here to empty the store.
        takeEventIds();
    }

    // Four entries fill a row and each further row adds 70 to the height: 4 entries give 97, 5 to
    // 8 give 97 + 70 = 167, 9 to 12 give 237. From the 13th on the height stays at 237 and the
    // grid scrolls.
    void sizeByCount_data()
    {
        QTest::addColumn<int>("bought");
        QTest::addColumn<int>("height");
        QTest::newRow("built-in only") << 0 << 97;
        QTest::newRow("five entries") << 1 << 167;
        QTest::newRow("eight entries") << 4 << 167;
        QTest::newRow("nine entries") << 5 << 237;
        QTest::newRow("twelve entries") << 8 << 237;
        QTest::newRow("thirteen entries scroll") << 9 << 237;
    }

    void sizeByCount()
    {
        QFETCH(int, bought);
        QFETCH(int, height);
        CSkinPeelerWidget chooser(nullptr);
        QCOMPARE(chooser.size(), QSize(300, 97));
        // The y of 500 leaves room to grow upwards. The bottom edge is at 500 + 97 = 597, so with
        // a height of 237 the top has to move to 597 - 237 = 360.
        chooser.move(100, 500);
        QJsonArray skins;
        for (int i = 0; i < bought; ++i)
            skins.append(skinRecord(100 + i, QStringLiteral("k%1").arg(i), QString(), QString()));
        serveList(skins);
        QVERIFY(showAndWaitForList(chooser, 4 + bought));
        QCOMPARE(chooser.size(), QSize(300, height));
        // The bottom edge (and the arrow on it) stays where it was.
        QCOMPARE(chooser.y() + chooser.height(), 500 + 97);
        // With 8 bought skins the 12 entries fill three rows and there is nothing to scroll; the
        // 9th starts a fourth row. One step of 70 is the height of one row.
        QScrollBar* bar = chooser.grid()->listScrollArea()->verticalScrollBar();
        QCOMPARE(bar->maximum() > 0, bought > 8);
        QCOMPARE(bar->singleStep(), 70);
        // The selection: the black built-in theme in use.
        QCOMPARE(chooser.selectedSkin(), chooser.skins().first());
        QVERIFY(chooser.skins().first()->isSelected);
        // Index 4 is the first bought skin if there is one. With only the four built-in entries, 4
        // % 4 = 0 picks the first of them instead, so the index stays in range.
        QCOMPARE(chooser.skins().at(4 % chooser.skins().size())->trackEventId,
                 bought ? QStringLiteral("zbj_jj_pf_k0") : QStringLiteral("smkthfb"));
    }

    void badLists_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("bought");
        QTest::newRow("not an array") << QByteArray("{\"goodsId\":1}") << QByteArray("0") << 0;
        // Every element gives an entry; fields of the wrong type stay empty.
        QTest::newRow("wrong types") << QByteArray("[{\"goodsId\":\"x\",\"goodsKey\":5},7,\"text\"]") << QByteArray("0") << 3;
        // The data is a well-formed list of one skin, so it is the code alone that keeps it out:
        // the chooser stays at its four built-in entries.
        QTest::newRow("error code keeps entries") << QByteArray("[{\"goodsId\":3}]") << QByteArray("500") << 0;
    }

    // The waiting is written out here instead of using showAndWaitForList, since the error row has
    // to watch the log as well as the list.
    void badLists()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, code);
        QFETCH(int, bought);
        m_server.setReply(QStringLiteral("/yv-lec/mgmt/virtual_commodity/queryUserUsingSkin"),
                          Reply::envelope(code, "refused", data));
        // Has to exist before the chooser is shown, so that the lines written while the request
        // runs are captured.
        YqLogCapture log;
        CSkinPeelerWidget chooser(nullptr);
        m_server.clearRequests();
        chooser.show();
        QVERIFY(m_server.waitForRequests(1, 30000));
        if (code != "0") {
            QTRY_VERIFY_WITH_TIMEOUT(log.anyContains(QStringLiteral("onSkinInfoCallBack")), 30000);
            // The address is logged without the access token.
            for (const QString& line : log.lines())
                QVERIFY2(!line.contains(QStringLiteral("secret-token-123")), qPrintable(line));
        } else {
            // In the "not an array" row the expected size is the four built-in entries, so the
            // comparison below could pass before the reply is even read. The pause gives a wrong
            // entry time to appear.
            QTest::qWait(200);
        }
        QTRY_COMPARE_WITH_TIMEOUT(chooser.skins().size(), 4 + bought, 30000);
        if (bought) {
            // A record of wrong types gives a plain entry that needs a download and fetches nothing.
            QSharedPointer<userSkinInfo> entry = chooser.skins().at(4);
            // Index 4 is the first element, whose goodsId is the text "x" and whose goodsKey is
            // the number 5: they read as 0 and as an empty string. The elements 7 and "text" are
            // no objects at all and still count, which makes the three entries.
            QCOMPARE(entry->goodsId, 0);
            QCOMPARE(entry->goodsKey, QString());
            QVERIFY(entry->needDownload);
            QTest::mouseClick(cellOf(chooser, 0)->swatch(), Qt::LeftButton);
            QCOMPARE(chooser.runningDownloads(), 0);
        }
    }

    // The chooser is not shown here, so what is checked is the selection made at construction,
    // from a theme color that none of its entries stands for.
    void groupThemeSelectsNothing()
    {
        setTheme(YqGlobal::ThemeGroup, -1);
        CSkinPeelerWidget chooser(nullptr);
        for (const auto& entry : chooser.skins())
            QVERIFY(!entry->isSelected);
        QVERIFY(!chooser.selectedSkin());
    }

    void builtInThemes()
    {
        CSkinPeelerWidget chooser(nullptr);
        QVERIFY(showAndWaitForList(chooser, 4));
        // Created after the list has arrived, so a signal sent while the chooser loads is not
        // counted.
        QSignalSpy changed(CYqYavCore::instance(), &CYqYavCore::sigAppThemeColorChanged);
        // The selected cell: no call, no event.
        QTest::mouseClick(cellOf(chooser, -1)->swatch(), Qt::LeftButton);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(takeEventIds(), QStringList());
        // The built-in cells can't be told apart by cellOf, which stops at the first with id -1;
        // the color finds the right one.
        CSkinItem* pink = nullptr;
        for (CSkinItem* item : chooser.grid()->pooledItems())
            if (item->itemInfo() && item->itemInfo()->themeColor == YqGlobal::ThemePink)
                pink = item;
        QVERIFY(pink);
        QCOMPARE(pink->swatch()->text(), QString());
        QTest::mouseClick(pink->swatch(), Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(CYqYavCore::instance()->appConfig.appTheme.themeColor, YqGlobal::ThemePink);
        QCOMPARE(takeEventIds(), QStringList{"smkthp"});
        // The swatch text is the mark of the theme in use: empty on this cell before the click,
        // set after it, while the first entry loses its selection.
        QCOMPARE(pink->swatch()->text(), QString(QChar(0xE60E)));
        QVERIFY(!chooser.skins().first()->isSelected);
    }

    // The list tells the MD5 "abcd" for all four skins, so the state depends only on the disk.
    // Without a readable config.json (21 and 22) the cell offers a download, with "0000" in it
    // (23) an update, and with "abcd" (24) the overlay is hidden.
    void diskStates()
    {
        // 21: no folder; 22: folder without config.json; 23: another MD5; 24: the same MD5.
        for (int id : {22, 23, 24})
            QVERIFY(QDir().mkpath(skinDir() + QStringLiteral("/%1").arg(id)));
        QFile other(skinDir() + QStringLiteral("/23/config.json"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("{\"md5\":\"0000\"}");
        // Closing writes the buffered bytes out; the chooser reads the file through a handle of
        // its own and could otherwise find it empty.
        other.close();
        QFile same(skinDir() + QStringLiteral("/24/config.json"));
        QVERIFY(same.open(QIODevice::WriteOnly));
        same.write("{\"md5\":\"abcd\",\"id\":24}");
        same.close();
        QJsonArray skins;
        for (int id : {21, 22, 23, 24})
            skins.append(skinRecord(id, QStringLiteral("k%1").arg(id), m_server.url("/none.zip"), QStringLiteral("abcd")));
        serveList(skins);
        CSkinPeelerWidget chooser(nullptr);
        QVERIFY(showAndWaitForList(chooser, 8));
        const QString download(QChar(0xE742)), update(QChar(0xE743));
        QCOMPARE(cellOf(chooser, 21)->overlay()->text(), download);
        QCOMPARE(cellOf(chooser, 22)->overlay()->text(), download);
        QCOMPARE(cellOf(chooser, 23)->overlay()->text(), update);
        QVERIFY(!cellOf(chooser, 24)->overlay()->isVisible());
        // An entry is found by id and theme color together: 24 exists as a bought skin, but asking
        // for it as the pink theme gives null.
        QVERIFY(chooser.getSkinInfo(24, YqGlobal::ThemeSkin));
        QVERIFY(!chooser.getSkinInfo(24, YqGlobal::ThemePink));
    }

    void downloadVerifiesAndStamps()
    {
        const QString md5 = servePackage(QStringLiteral("31.zip"), "{\"color1\":\"#112233\",\"name\":\"sea\"}");
        // Stops here if python3 or md5sum could not do its part; an empty digest would otherwise
        // show up later as a puzzling download failure.
        QVERIFY(!md5.isEmpty());
        // The backend tells the MD5 in upper case: it still verifies, and is stamped as told.
        serveList({skinRecord(31, QStringLiteral("sea"), m_server.url("/skins/31.zip"), md5.toUpper())});
        CSkinPeelerWidget chooser(nullptr);
        QVERIFY(showAndWaitForList(chooser, 5));
        QSignalSpy finished(&chooser, &CSkinPeelerWidget::sigDownloadFinished);
        QTest::mouseClick(cellOf(chooser, 31)->swatch(), Qt::LeftButton);
        // The event loop has not run since the click, so this is the state the click itself sets:
        // one download, the timer on and progress 0, which is distinct from the -1 of an entry
        // that is not downloading.
        QCOMPARE(chooser.runningDownloads(), 1);
        QVERIFY(chooser.refreshTimerRunning());
        QCOMPARE(chooser.getSkinInfo(31, YqGlobal::ThemeSkin)->downloadProgress, 0);
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(chooser.runningDownloads(), 0);
        QVERIFY(!chooser.refreshTimerRunning());
        const QString folder = skinDir() + QStringLiteral("/31");
        // After a successful unpacking the zip is gone and the folder named by the id stands in
        // its place.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral(".zip")));
        const QJsonObject config = readJson(folder + QStringLiteral("/config.json"));
        // The package's own config.json held only the color and the name. The id and the MD5 were
        // added on installing and the name was kept; the stored MD5 is what a later list is
        // compared with, as in diskStates.
        QCOMPARE(config.value("id").toInt(), 31);
        QCOMPARE(config.value("md5").toString(), md5.toUpper());
        QCOMPARE(config.value("name").toString(), QStringLiteral("sea"));
        QCOMPARE(readAll(folder + QStringLiteral("/images/bg.png")).size(), 700);
        QSharedPointer<userSkinInfo> entry = chooser.getSkinInfo(31, YqGlobal::ThemeSkin);
        QVERIFY(!entry->needDownload && !entry->needUpdate);
        QCOMPARE(entry->downloadProgress, -1);
        QVERIFY(!cellOf(chooser, 31)->overlay()->isVisible());
        // Ready now: a click applies it with its event.
        QTest::mouseClick(cellOf(chooser, 31)->swatch(), Qt::LeftButton);
        QCOMPARE(CYqYavCore::instance()->appConfig.appTheme.themeColor, YqGlobal::ThemeSkin);
        QCOMPARE(CYqYavCore::instance()->appConfig.appTheme.themeId, 31);
        QCOMPARE(takeEventIds(), QStringList{"zbj_jj_pf_sea"});
    }

    void refusedPackages_data()
    {
        QTest::addColumn<QString>("script"); // writes the zip at argv[1]
        QTest::newRow("not a zip") << "open(__import__('sys').argv[1],'wb').write(b'no zip here'*50)";
        // A zip keeps its directory of entries at the end, so the first half of the file begins
        // like a good zip but has lost that directory.
        QTest::newRow("truncated") << "import sys,zipfile\n"
                                      "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
                                      "z.writestr('config.json','{}')\nz.writestr('a.bin',bytes(range(256))*400)\nz.close()\n"
                                      "d=open(sys.argv[1],'rb').read()\nopen(sys.argv[1],'wb').write(d[:len(d)//2])";
        QTest::newRow("climbs out") << "import sys,zipfile\n"
                                       "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                       "z.writestr('config.json','{}')\nz.writestr('../../escaped.txt','x')\nz.close()";
        QTest::newRow("absolute") << "import sys,zipfile\n"
                                     "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                     "z.writestr('config.json','{}')\n"
                                     "i=zipfile.ZipInfo('x')\ni.filename='/tmp/escaped-abs.txt'\nz.writestr(i,'x')\nz.close()";
        // The upper 16 bits of external_attr hold the Unix mode, and 0o120777 marks a symbolic
        // link; the entry's content, /etc, is the link's target.
        QTest::newRow("link") << "import sys,zipfile\n"
                                 "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                 "z.writestr('config.json','{}')\n"
                                 "i=zipfile.ZipInfo('link')\ni.external_attr=0o120777<<16\nz.writestr(i,'/etc')\nz.close()";
        // 65 MiB of zero bytes deflate to a small file, so the download passes and the size shows
        // only on unpacking. The row depends on 65 MiB being more than
        // SkinPackage::kMaxUnpackedBytes; if that bound is raised, the size here has to follow.
        QTest::newRow("beyond the size limit") << "import sys,zipfile\n"
                                                  "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
                                                  "z.writestr('config.json','{}')\n"
                                                  "z.writestr('big.bin',bytes(65*1024*1024))\nz.close()";
        QTest::newRow("config.json not JSON") << "import sys,zipfile\n"
                                                 "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                                 "z.writestr('config.json','{not json')\nz.close()";
        QTest::newRow("no config.json") << "import sys,zipfile\n"
                                           "z=zipfile.ZipFile(sys.argv[1],'w')\nz.writestr('a.png','x')\nz.close()";
        QTest::newRow("empty zip") << "import sys,zipfile\nzipfile.ZipFile(sys.argv[1],'w').close()";
    }

    void refusedPackages()
    {
        QFETCH(QString, script);
        const QString zip = m_work.filePath(QStringLiteral("bad.zip"));
        // The rows share one file name; removing the file first makes sure that a script which
        // writes nothing can't pass with the zip of the row before.
        QFile::remove(zip);
        QVERIFY(python(script, {zip}));
        m_server.setReply(QStringLiteral("/skins/bad.zip"), Reply::typed("application/zip", readAll(zip)));
        // An older good package is in place and must stay.
        const QString folder = skinDir() + QStringLiteral("/41");
        QVERIFY(QDir().mkpath(folder));
        QFile old(folder + QStringLiteral("/config.json"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("{\"md5\":\"old\",\"id\":41}");
        old.close();
        // The list tells the true MD5 of the bad file, so the digest check passes and the refusal
        // has to come from unpacking or from the check of the content.
        const QString md5 = md5sum(zip);
        serveList({skinRecord(41, QStringLiteral("bad"), m_server.url("/skins/bad.zip"), md5)});
        CSkinPeelerWidget chooser(nullptr);
        QVERIFY(showAndWaitForList(chooser, 5));
        // The installed config.json says "old", which differs from the MD5 told, so the entry
        // starts as an update; after the failure it has to be in that state again.
        QVERIFY(chooser.getSkinInfo(41, YqGlobal::ThemeSkin)->needUpdate);
        QSignalSpy finished(&chooser, &CSkinPeelerWidget::sigDownloadFinished);
        QTest::mouseClick(cellOf(chooser, 41)->swatch(), Qt::LeftButton);
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(md5sum(skinDir() + QStringLiteral("/41.zip")), md5); // the zip stays
        QCOMPARE(readJson(folder + QStringLiteral("/config.json")).value("md5").toString(), QStringLiteral("old"));
        // Two steps up from a folder directly inside the skin folder lead to the skin folder's
        // parent, which is where '../../escaped.txt' would land.
        QVERIFY(!QFileInfo::exists(skinDir() + QStringLiteral("/../escaped.txt")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/escaped-abs.txt")));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/link")));
        const QStringList left = QDir(skinDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(left, (QStringList{"41", "41.zip"})); // no staging folder left behind
        QSharedPointer<userSkinInfo> entry = chooser.getSkinInfo(41, YqGlobal::ThemeSkin);
        QVERIFY(entry->needUpdate);
        QCOMPARE(entry->downloadProgress, -1);
        QCOMPARE(cellOf(chooser, 41)->overlay()->text(), QString(QChar(0xE743)));
    }

    // A package past the unpack's bound is not downloaded whole: a Content-Length over it ends
    // the download at once, a body without one where it passes the bound; nothing of it is kept
    // and the chooser reports the failure. Previously the whole reply was kept in memory and
    // written out, or a stalled one waited for.
    void packagesPastTheBound_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("announced");
        // The header announces one byte more than the bound while only 4096 bytes are sent, so
        // nothing but the announced length can tell that the package is too big.
        QTest::newRow("announces more, sends little") << int(YqTestHttpServer::Mode::Stall) << true;
        // The body is 1 MiB over the bound and no length is given, so the download has to count
        // what arrives.
        QTest::newRow("more without a length") << int(YqTestHttpServer::Mode::NoLength) << false;
    }

    void packagesPastTheBound()
    {
        QFETCH(int, mode);
        QFETCH(bool, announced);
        QByteArray body(announced ? 4096 : int(SkinPackage::kMaxUnpackedBytes + 1024 * 1024), 'z');
        Reply reply = Reply::typed("application/zip", body);
        reply.mode = YqTestHttpServer::Mode(mode);
        if (announced)
            reply.headers.append(qMakePair(QByteArray("Content-Length"), QByteArray::number(SkinPackage::kMaxUnpackedBytes + 1)));
        m_server.setReply(QStringLiteral("/skins/huge.zip"), reply);
        body.clear();
        // The digest is well formed but does not belong to the body. A package refused for its
        // digest leaves its zip behind, as md5MismatchKeepsZip shows, so the empty folder checked
        // at the end proves that the size ended this download.
        serveList({skinRecord(57, QStringLiteral("h"), m_server.url("/skins/huge.zip"), QStringLiteral("0123456789abcdef0123456789abcdef"))});
        CSkinPeelerWidget chooser(nullptr);
        QVERIFY(showAndWaitForList(chooser, 5));
        QSignalSpy finished(&chooser, &CSkinPeelerWidget::sigDownloadFinished);
        QTest::mouseClick(cellOf(chooser, 57)->swatch(), Qt::LeftButton);
        QCOMPARE(chooser.runningDownloads(), 1);
        // The stalled reply never completes by itself, so the signal can come in time only if the
        // chooser ends the download.
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(chooser.runningDownloads(), 0);
        QVERIFY(!chooser.refreshTimerRunning());
        QSharedPointer<userSkinInfo> entry = chooser.getSkinInfo(57, YqGlobal::ThemeSkin);
        QVERIFY(entry->needDownload);
        QCOMPARE(entry->downloadProgress, -1);
        // Leaves time for a late write or a second report before the folder is listed; hidden
        // files are included, so a temporary file would be seen too.
        QTest::qWait(200);
        QCOMPARE(QDir(skinDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // The package itself is good and only the digest told is wrong, which is why the result of
    // servePackage is not used. The zip stays but no folder is made, and so the entry still needs
    // a download, not an update.
    void md5MismatchKeepsZip()
    {
        servePackage(QStringLiteral("51.zip"));
        serveList({skinRecord(51, QStringLiteral("m"), m_server.url("/skins/51.zip"), QStringLiteral("ffffffffffffffffffffffffffffffff"))});
        CSkinPeelerWidget chooser(nullptr);
        QVERIFY(showAndWaitForList(chooser, 5));
        QSignalSpy finished(&chooser, &CSkinPeelerWidget::sigDownloadFinished);
        QTest::mouseClick(cellOf(chooser, 51)->swatch(), Qt::LeftButton);
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(QFileInfo::exists(skinDir() + QStringLiteral("/51.zip")));
        QVERIFY(!QFileInfo::exists(skinDir() + QStringLiteral("/51")));
        QVERIFY(chooser.getSkinInfo(51, YqGlobal::ThemeSkin)->needDownload);
    }

    void onlyWebAddressesFetched_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("ftp") << "ftp://127.0.0.1/skin.zip";
        QTest::newRow("no url") << "";
    }

    // Each address is refused within the click itself: no download is counted, the timer stays off
    // and the progress remains -1, so there is no signal to wait for.
    void onlyWebAddressesFetched()
    {
        QFETCH(QString, url);
        serveList({skinRecord(61, QStringLiteral("f"), url, QStringLiteral("abcd"))});
        CSkinPeelerWidget chooser(nullptr);
        QVERIFY(showAndWaitForList(chooser, 5));
        QTest::mouseClick(cellOf(chooser, 61)->swatch(), Qt::LeftButton);
        QCOMPARE(chooser.runningDownloads(), 0);
        QVERIFY(!chooser.refreshTimerRunning());
        QCOMPARE(chooser.getSkinInfo(61, YqGlobal::ThemeSkin)->downloadProgress, -1);
    }

    void clickStartsCancelsRestarts()
    {
        // The package comes late: the download is still running at the second click.
        const QString md5 = servePackage(QStringLiteral("71.zip"), "{\"a\":1}", YqTestHttpServer::Mode::Normal, 2000);
        serveList({skinRecord(71, QStringLiteral("s"), m_server.url("/skins/71.zip"), md5)});
        CSkinPeelerWidget chooser(nullptr);
        QVERIFY(showAndWaitForList(chooser, 5));
        QSignalSpy finished(&chooser, &CSkinPeelerWidget::sigDownloadFinished);
        // Kept through the whole test: the chooser changes this same shared entry, so the later
        // checks see its progress without another lookup.
        QSharedPointer<userSkinInfo> entry = chooser.getSkinInfo(71, YqGlobal::ThemeSkin);
        QTest::mouseClick(cellOf(chooser, 71)->swatch(), Qt::LeftButton);
        QCOMPARE(chooser.runningDownloads(), 1);
        QVERIFY(chooser.refreshTimerRunning());
        QCOMPARE(entry->downloadProgress, 0);
        QCOMPARE(cellOf(chooser, 71)->overlay()->text(), QString()); // the ring instead of the glyph
        // The second click on a running download cancels it at once: the timer stops, the progress
        // returns to -1 and the download glyph is back.
        QTest::mouseClick(cellOf(chooser, 71)->swatch(), Qt::LeftButton);
        QCOMPARE(chooser.runningDownloads(), 0);
        QVERIFY(!chooser.refreshTimerRunning());
        QCOMPARE(entry->downloadProgress, -1);
        QCOMPARE(cellOf(chooser, 71)->overlay()->text(), QString(QChar(0xE742)));
        QTest::mouseClick(cellOf(chooser, 71)->swatch(), Qt::LeftButton);
        QCOMPARE(chooser.runningDownloads(), 1);
        QVERIFY(chooser.refreshTimerRunning());
        // Only the restarted download reports, once.
        QVERIFY(finished.wait(30000));
        // The cancelled request might still be answered after the restarted one has finished; the
        // extra time would let a wrong second report arrive and be counted.
        QTest::qWait(300);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!entry->needDownload);
    }

    void percent_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        // A total of 0 counts as finished, which also avoids dividing by zero.
        QTest::newRow("nothing of nothing") << qint64(0) << qint64(0) << 100;
        // Qt passes -1 as the total when the length is unknown; the result stays 0 however much
        // has been received.
        QTest::newRow("unknown length") << qint64(500) << qint64(-1) << 0;
        QTest::newRow("half") << qint64(50) << qint64(100) << 50;
        // 999 of 1000 is 99.9 percent and gives 99, so 100 is not shown before the last byte has
        // come.
        QTest::newRow("truncated down") << qint64(999) << qint64(1000) << 99;
        // 150 of 100 would be 150 percent; the result is held at 100.
        QTest::newRow("more than announced") << qint64(150) << qint64(100) << 100;
        QTest::newRow("all") << qint64(1000) << qint64(1000) << 100;
    }

    void percent()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        QCOMPARE(CSkinPeelerWidget::downloadPercent(received, total), percent);
    }

    // The theme in use has an older package on disk. The click updates it, and the new files are
    // applied without another click because the skin is already selected.
    void skinInUseReapplied()
    {
        const QString folder = skinDir() + QStringLiteral("/81");
        QVERIFY(QDir().mkpath(folder));
        QFile config(folder + QStringLiteral("/config.json"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // Any text other than the MD5 of the package served below makes the chooser see an update.
        config.write("{\"md5\":\"older\"}");
        config.close();
        setTheme(YqGlobal::ThemeSkin, 81);
        const QString md5 = servePackage(QStringLiteral("81.zip"), "{\"color1\":\"#445566\"}");
        serveList({skinRecord(81, QStringLiteral("u"), m_server.url("/skins/81.zip"), md5)});
        CSkinPeelerWidget chooser(nullptr);
        QVERIFY(showAndWaitForList(chooser, 5));
        QSharedPointer<userSkinInfo> entry = chooser.getSkinInfo(81, YqGlobal::ThemeSkin);
        QVERIFY(entry->isSelected && entry->needUpdate);
        QCOMPARE(cellOf(chooser, 81)->swatch()->text(), QString()); // no mark while an update waits
        QSignalSpy refreshed(&chooser, &CSkinPeelerWidget::sigRefreshSkin);
        QSignalSpy themed(CYqYavCore::instance(), &CYqYavCore::sigAppThemeColorChanged);
        QTest::mouseClick(cellOf(chooser, 81)->swatch(), Qt::LeftButton);
        QVERIFY(refreshed.wait(30000));
        // The theme signal may come after sigRefreshSkin, so it is waited for on its own; more
        // than one is accepted.
        QTRY_VERIFY_WITH_TIMEOUT(themed.count() >= 1, 30000);
        QCOMPARE(CYqYavCore::instance()->appConfig.appTheme.themeId, 81);
        QCOMPARE(cellOf(chooser, 81)->swatch()->text(), QString(QChar(0xE60E)));
        QCOMPARE(takeEventIds(), QStringList()); // a re-application sends no event
    }

    void twoDownloadsAtOnce()
    {
        // The delays of 300 and 1500 ms keep both downloads open after the two clicks and let the
        // first end well before the second.
        const QString first = servePackage(QStringLiteral("91.zip"), "{\"n\":1}", YqTestHttpServer::Mode::Normal, 300);
        const QString second = servePackage(QStringLiteral("92.zip"), "{\"n\":2}", YqTestHttpServer::Mode::Normal, 1500);
        serveList({skinRecord(91, QStringLiteral("a"), m_server.url("/skins/91.zip"), first),
                   skinRecord(92, QStringLiteral("b"), m_server.url("/skins/92.zip"), second)});
        CSkinPeelerWidget chooser(nullptr);
        QVERIFY(showAndWaitForList(chooser, 6));
        QSignalSpy finished(&chooser, &CSkinPeelerWidget::sigDownloadFinished);
        QTest::mouseClick(cellOf(chooser, 91)->swatch(), Qt::LeftButton);
        QTest::mouseClick(cellOf(chooser, 92)->swatch(), Qt::LeftButton);
        QCOMPARE(chooser.runningDownloads(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        // Guarded because the second download could already have ended on a slow machine, and then
        // the timer is rightly off.
        if (chooser.runningDownloads() == 1)
            QVERIFY(chooser.refreshTimerRunning()); // kept until the second ends
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 30000);
        QVERIFY(!chooser.refreshTimerRunning());
        // Each package carries its own number, so a mix-up of the two downloads would put the
        // wrong n into a folder.
        QCOMPARE(readJson(skinDir() + QStringLiteral("/91/config.json")).value("n").toInt(), 1);
        QCOMPARE(readJson(skinDir() + QStringLiteral("/92/config.json")).value("n").toInt(), 2);
        QCOMPARE(readJson(skinDir() + QStringLiteral("/92/config.json")).value("id").toInt(), 92);
    }

    void entryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "config.json" << true;
        QTest::newRow("nested") << "images/a/b.png" << true;
        // Only a path part that is exactly ".." is refused; two dots within a longer name are
        // allowed.
        QTest::newRow("dots in a name") << "a..b/c" << true;
        QTest::newRow("parent") << "../x" << false;
        QTest::newRow("parent inside") << "a/../../x" << false;
        // Backslashes separate parts as well. This name would resolve to x, inside the folder, and
        // is refused all the same: any ".." part is enough, wherever the path ends up.
        QTest::newRow("backslash parent") << "a\\..\\x" << false;
        QTest::newRow("absolute") << "/etc/x" << false;
        QTest::newRow("drive") << "C:/x" << false;
        QTest::newRow("empty") << "" << false;
    }

    void entryNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(SkinPackage::isSafeEntryName(name), safe);
    }
};

// Supplies main() with an application object, which the widgets and the event loop need. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestSkin)
#include "tst_skin.moc"
