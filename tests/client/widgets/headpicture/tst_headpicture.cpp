// Head pictures served by a local HTTP server: the picture label, the composed head with its
// decoration layer, the student and teacher rules, and pictures that are bad or never arrive.
#include "CLabelHead.h"
#include "CStudentHeadWidget.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "WidgetTestKit.h"
#include "httpserver/YqTestHttpServer.h"

#include <QtTest>

namespace {

using widgettest::pngOf;

// QLabel::pixmap() returns null while the label holds no pixmap, and the result is then a null
// image. Both this helper and resourceImage() convert to ARGB32, so a comparison of the two turns
// on the pixels and not on how each pixmap happened to be stored.
QImage shownImage(const QLabel* label)
{
    const QPixmap* pixmap = label->pixmap();
    return pixmap ? pixmap->toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
}

QImage resourceImage(const char* path)
{
    return QPixmap(QString::fromLatin1(path)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The size is part of the key, so one URL asked for at two sizes makes two entries. A caller must
// pass the size the label asked for, 36 x 36 for the composed head. The result is null as long as
// the downloader has no entry under that key.
const CHeadPictureDownload::DataInfo* entryFor(const QString& url, QSize size)
{
    return CYqNetworkRequest::instance()->headPictureDownload().entry(CHeadPictureDownload::getSaveMapKey(url, size));
}

// Waits until the downloader has finished with a URL (delivered, failed or refused).
bool settled(const QString& url, QSize size)
{
    QElapsedTimer clock;
    clock.start();
    // qWait() runs the event loop between looks, which the download needs to make progress; a
    // plain sleep would stall it. After 5 seconds the loop gives up and the function returns
    // false.
    while (clock.elapsed() < 5000) {
        // Looked up afresh in each round, because the entry may appear or change while qWait()
        // handles events. No entry yet counts as not finished.
        const auto* entry = entryFor(url, size);
        if (entry && !entry->downloading)
            return true;
        QTest::qWait(10);
    }
    return false;
}

} // namespace

// One server and one client serve all the tests, so the request log and the downloaded pictures
// carry over from one test to the next. Tests that count requests therefore compare with a count
// taken earlier, not with zero.
class TestHeadPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase()
    {
        // The client goes first, so that stopping the server cannot reach it with broken
        // connections. If the server did not start, initTestCase() returned early and this deletes
        // a null pointer, which does nothing.
        delete m_client;
        m_server.stop();
    }
    void init();
    void labelReceivesPicture();
    void teacherRules();
    void studentSeesPlainPictures();
    void emptyUrlCancels();
    void decorationLayer();
    void badPictures_data();
    void badPictures();
    void neverArrives();
    void screenshot();

private:
    // The role sits in the shared login information and outlives the test that sets it.
    void setRole(const char* role) { CYqYavCore::instance()->loginInfo.selfInfo.role = QString::fromLatin1(role); }
    QString url(const char* path) const { return m_server.url(QString::fromLatin1(path)); }

    YqTestHttpServer m_server;
    CYqNetworkRequest* m_client = nullptr;
};

void TestHeadPicture::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    QVERIFY2(m_server.start(), "the local HTTP server did not start");
    m_client = new CYqNetworkRequest(nullptr);
    const auto png = [](const QByteArray& body) { return YqTestHttpServer::Reply::typed("image/png", body); };
    m_server.setReply(QStringLiteral("/red.png"), png(pngOf(QSize(40, 40), Qt::red)));
    m_server.setReply(QStringLiteral("/green.png"), png(pngOf(QSize(40, 40), Qt::green)));
    m_server.setReply(QStringLiteral("/blue.png"), png(pngOf(QSize(40, 40), Qt::blue)));
    m_server.setReply(QStringLiteral("/wear.png"), png(pngOf(QSize(50, 50), Qt::yellow)));
    m_server.setReply(QStringLiteral("/student.png"), png(pngOf(QSize(40, 40), Qt::cyan)));
    // The held-back answer leaves emptyUrlCancels() time to withdraw its request before the
    // picture arrives.
    m_server.setReply(QStringLiteral("/late.png"), png(pngOf(QSize(40, 40), Qt::magenta)).delayed(300));
    m_server.setReply(QStringLiteral("/text.png"), YqTestHttpServer::Reply::text("<html>not a picture</html>"));
    // A complete 4 x 4 PNG followed by 5 MiB of zeros. The picture at the front is valid, so it is
    // the byte count, 5,242,880 against a limit of 4,194,304, that has to get it refused.
    QByteArray huge = pngOf(QSize(4, 4), Qt::red);
    huge.append(QByteArray(5 * 1024 * 1024, '\0'));
    m_server.setReply(QStringLiteral("/huge.png"), png(huge));
    // 5000 px breaks the 4096 px side limit, while a single-colour picture of this size compresses
    // to far less than 4 MiB, so the byte limit plays no part.
    m_server.setReply(QStringLiteral("/wide.png"), png(pngOf(QSize(5000, 4), Qt::red)));
    // The lambda is called on the spot: it yields a reply with a valid body whose mode is then
    // switched to truncation.
    m_server.setReply(QStringLiteral("/cut.png"), [] {
        YqTestHttpServer::Reply reply = YqTestHttpServer::Reply::typed("image/png", pngOf(QSize(40, 40), Qt::red));
        reply.mode = YqTestHttpServer::Mode::Truncate;
        return reply;
    }());
    YqTestHttpServer::Reply never;
    never.mode = YqTestHttpServer::Mode::NeverAnswer;
    m_server.setReply(QStringLiteral("/never.png"), never);
}

void TestHeadPicture::init()
{
    // Undoes the STUDENT role that studentSeesPlainPictures() leaves behind, so each test starts
    // under the teacher rules.
    setRole("TEACHER");
}

void TestHeadPicture::labelReceivesPicture()
{
    CLabelHead label(nullptr);
    label.resize(36, 36);
    QVERIFY(label.hasScaledContents());
    QCOMPARE(label.getHeadImageSize(), QSize(36, 36));
    QVERIFY(label.headPixmap().isNull());
    CYqNetworkRequest::instance()->getHeadPicture(url("/red.png"), &label);
    QTRY_VERIFY_WITH_TIMEOUT(!label.headPixmap().isNull(), 5000);
    QCOMPARE(label.headPixmap()->toImage().pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(shownImage(&label).pixelColor(5, 5), QColor(Qt::red));
    // The picture has arrived, so the log holds at least one request and first() is valid.
    // x-oss-process is the image processing parameter of Alibaba Cloud OSS; the log keeps the
    // query apart from the path, which is why the lookup uses the bare path.
    QVERIFY(m_server.requests(QStringLiteral("/red.png")).first().query.contains(QStringLiteral("x-oss-process")));
}

void TestHeadPicture::teacherRules()
{
    CStudentHeadWidget head(nullptr);
    QCOMPARE(head.size(), QSize(50, 50));
    QVERIFY(head.headImage().isNull());
    QCOMPARE(shownImage(head.headLabel()), resourceImage(":res/images/headoffline.png"));

    // The second argument is the online flag and the third the robot flag.
    head.updateHeadImage(url("/green.png"), true, false);
    QTRY_VERIFY_WITH_TIMEOUT(!head.headImage().isNull(), 5000);
    QCOMPARE(head.headImage()->toImage().pixelColor(3, 3), QColor(Qt::green));

    const int requests = m_server.requests(QStringLiteral("/blue.png")).size();
    // The robot flag wins over the online flag: with online false the head still shows ai.png and
    // not headoffline.png.
    head.updateHeadImage(url("/blue.png"), false, true); // robot: the fixed picture, no download
    QCOMPARE(shownImage(head.headLabel()), resourceImage(":res/images/background/ai.png"));
    // Gives a request sent by mistake time to reach the server; without the wait the count could
    // match too early.
    QTest::qWait(100);
    QCOMPARE(m_server.requests(QStringLiteral("/blue.png")).size(), requests);

    head.updateHeadImage(url("/green.png"), false, false); // offline
    QCOMPARE(shownImage(head.headLabel()), resourceImage(":res/images/headoffline.png"));
    head.updateHeadImage(url("/green.png"), true, false); // back online: the cached picture again
    // Compared at once, without a retry, so the cached picture has to be in place when
    // updateHeadImage() returns.
    QCOMPARE(shownImage(head.headLabel()).pixelColor(3, 3), QColor(Qt::green));
}

void TestHeadPicture::studentSeesPlainPictures()
{
    setRole("STUDENT");
    CStudentHeadWidget head(nullptr);
    head.setMySelf(true);
    // The head is not shown in this test, so isVisible() would be false in any case. isVisibleTo()
    // tells whether the layer would appear if the head did.
    QVERIFY(head.wearLabel()->isVisibleTo(&head));
    head.updateHeadImage(url("/student.png"), false, true); // robot and offline flags are not read
    QTRY_VERIFY_WITH_TIMEOUT(!head.headImage().isNull(), 5000);
    QCOMPARE(head.headImage()->toImage().pixelColor(3, 3), QColor(Qt::cyan));
    // For a teacher an offline head hides this layer, as decorationLayer() checks; under the
    // student role the same flag leaves it alone.
    QVERIFY(head.wearLabel()->isVisibleTo(&head)); // decoration left as it was
}

void TestHeadPicture::emptyUrlCancels()
{
    CStudentHeadWidget head(nullptr);
    head.updateHeadImage(url("/late.png"), true, false);
    head.updateHeadImage(url("/late.png"), false, false); // offline asks for nothing
    QVERIFY(m_server.waitForRequests(1, 2000));
    // The download must be over before the checks below mean anything; earlier, the head would
    // lack the picture simply because it was still on its way.
    QVERIFY(settled(url("/late.png"), QSize(36, 36)));
    QVERIFY(head.headImage().isNull());
    QCOMPARE(shownImage(head.headLabel()), resourceImage(":res/images/headoffline.png"));
}

void TestHeadPicture::decorationLayer()
{
    CStudentHeadWidget head(nullptr);
    QVERIFY(!head.wearLabel()->isVisibleTo(&head));
    head.setMySelf(true);
    QVERIFY(head.wearLabel()->isVisibleTo(&head));
    QCOMPARE(shownImage(head.wearLabel()), resourceImage(":res/images/headmy.png"));
    head.setMySelf(false);
    QVERIFY(!head.wearLabel()->isVisibleTo(&head));

    head.setMySelf(true);
    head.setWearImage(url("/wear.png")); // a decoration replaces the own mark
    QTRY_VERIFY_WITH_TIMEOUT(!head.wearLabel()->headPixmap().isNull(), 5000);
    QCOMPARE(shownImage(head.wearLabel()).pixelColor(10, 10), QColor(Qt::yellow));
    QVERIFY(head.wearLabel()->isVisibleTo(&head));
    const int requests = m_server.requests(QStringLiteral("/wear.png")).size();
    head.setWearImage(url("/wear.png")); // unchanged: nothing happens
    head.setMySelf(true);
    QCOMPARE(m_server.requests(QStringLiteral("/wear.png")).size(), requests);

    head.updateHeadImage(url("/red.png"), false, false); // offline hides the layer
    QVERIFY(!head.wearLabel()->isVisibleTo(&head));
    // The decoration is not set again here: its picture is kept while the layer is hidden, so the
    // yellow pixel can be checked immediately.
    head.updateHeadImage(url("/red.png"), true, false); // online restores it
    QVERIFY(head.wearLabel()->isVisibleTo(&head));
    QCOMPARE(shownImage(head.wearLabel()).pixelColor(10, 10), QColor(Qt::yellow));

    // The layer has two reasons to show, the own mark and a decoration. Both are withdrawn before
    // it is expected to be hidden.
    head.setMySelf(false);
    head.setWearImage(QString());
    QVERIFY(!head.wearLabel()->isVisibleTo(&head));
}

void TestHeadPicture::badPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("not an image") << "/text.png";
    QTest::newRow("over 4 MiB") << "/huge.png";
    QTest::newRow("over 4096 px a side") << "/wide.png";
    QTest::newRow("cut short") << "/cut.png";
    // No reply is registered for this path in initTestCase(), unlike the other rows.
    QTest::newRow("404") << "/missing.png";
}

void TestHeadPicture::badPictures()
{
    QFETCH(QString, path);
    CStudentHeadWidget head(nullptr);
    head.updateHeadImage(m_server.url(path), true, false);
    // Separates a refused picture from one still loading, since the head looks the same in both
    // cases.
    QVERIFY(settled(m_server.url(path), QSize(36, 36)));
    QVERIFY(head.headImage().isNull());
    QCOMPARE(shownImage(head.headLabel()), resourceImage(":res/images/headoffline.png"));
}

void TestHeadPicture::neverArrives()
{
    QElapsedTimer clock;
    // The clock also covers the end of the inner block, where the head is destroyed with its
    // download still open. That must not block either.
    clock.start();
    {
        CStudentHeadWidget head(nullptr);
        head.updateHeadImage(url("/never.png"), true, false);
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.requests(QStringLiteral("/never.png")).isEmpty(), 5000);
        QTest::qWait(200);
        QVERIFY(head.headImage().isNull());
        QCOMPARE(shownImage(head.headLabel()), resourceImage(":res/images/headoffline.png"));
    }
    QVERIFY(clock.elapsed() < 5000); // nothing waits for the picture
}

void TestHeadPicture::screenshot()
{
    QWidget row;
    row.setObjectName(QStringLiteral("row"));
    // The selector names the row itself, so the dark background is not inherited as a rule by the
    // heads inside it.
    row.setStyleSheet(QStringLiteral("QWidget#row{background:#2b2d33;}"));
    row.resize(230, 60);
    auto* online = new CStudentHeadWidget(&row);
    online->move(5, 5);
    online->updateHeadImage(url("/green.png"), true, false);
    auto* mine = new CStudentHeadWidget(&row);
    mine->move(60, 5);
    mine->setMySelf(true);
    mine->updateHeadImage(url("/red.png"), true, false);
    auto* robot = new CStudentHeadWidget(&row);
    robot->move(115, 5);
    robot->updateHeadImage(QString(), true, true);
    auto* offline = new CStudentHeadWidget(&row);
    offline->move(170, 5);
    offline->updateHeadImage(url("/green.png"), false, false);
    row.show();
    // Just these two heads wait for a download; the robot and the offline head show fixed
    // pictures.
    QTRY_VERIFY_WITH_TIMEOUT(!online->headImage().isNull() && !mine->headImage().isNull(), 5000);
    widgettest::saveShot(&row, QStringLiteral("heads"));
    // Each head in its own look: the served green and red pictures, the robot and the grey
    // offline head, over the dark row.
    QTest::qWait(50);
    const QImage shot = widgettest::painted(&row);
    QVERIFY2(widgettest::pixelsNear(shot, online->geometry(), Qt::green, 30) > 400, "no green head");
    QVERIFY2(widgettest::pixelsNear(shot, mine->geometry(), Qt::red, 30) > 400, "no red head");
    // This head was given the same green URL as the first one, so a single green pixel would mean
    // that the offline rule was passed over.
    QCOMPARE(widgettest::pixelsNear(shot, offline->geometry(), Qt::green, 30), 0);
    QVERIFY2(widgettest::inkPixels(shot, robot->geometry(), QColor(0x2b, 0x2d, 0x33)) > 400, "no robot head");
    QVERIFY2(widgettest::inkPixels(shot, offline->geometry(), QColor(0x2b, 0x2d, 0x33)) > 400, "no offline head");
}

QTEST_MAIN(TestHeadPicture)
#include "tst_headpicture.moc"
