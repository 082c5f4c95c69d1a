/*
 * Checks how head pictures are fetched, shared between observers and retried, against a local HTTP
 * server that counts requests. An observer registers through getHeadPicture(); the download keeps
 * an entry under a key made of URL and size, and the finished pixmap goes to the observers waiting
 * in that entry. The server lives for the whole run and its request record is cleared before each
 * test function, so the counts belong to one case. Each download case has its own client, so it
 * starts without entries from the case before.
 */
#include "CHeadPictureDownload.h"
#include "CPictureObserver.h"
#include "CYqNetworkRequest.h"

#include "httpserver/YqTestHttpServer.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QTest>

using Reply = YqTestHttpServer::Reply;

namespace {

// Stands in for a widget that shows a head picture. It keeps every pixmap it is given rather than
// the last one, so a second delivery shows up in the size of the list.
class Observer : public CPictureObserver
{
public:
    // The size becomes part of the download's key, so observers with the default 40x40 share an
    // entry when their URLs are equal.
    explicit Observer(QSize size = QSize(40, 40)) : CPictureObserver(nullptr), size(size) {}
    QSize getHeadImageSize() override { return size; }
    void updateHeadImage(QSharedPointer<QPixmap> pixmap) override { received.append(pixmap); }

    QSize size;
    QList<QSharedPointer<QPixmap>> received;
};

// Encodes a plain square in memory, so the tests need no picture files.
QByteArray pngBytes(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Reply pngReply(int side = 8)
{
    return Reply::typed("image/png", pngBytes(side));
}

} // namespace

class TestHeadPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void saveMapKey_data();
    void saveMapKey();
    void processedUrl_data();
    void processedUrl();
    void oneDownloadForTwoObservers();
    void twoSizesTwoDownloads();
    void readyPictureGivenAtOnce();
    void sameObserverWaitsOnce();
    void emptyUrlDoesNothing();
    void changedOrDestroyedObserversSkipped();
    void failedDownloadRetried_data();
    void failedDownloadRetried();

private:
    // Started once and shared by the test functions, which keep apart by using different paths.
    YqTestHttpServer server;
};

void TestHeadPicture::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, which could not work without the
    // server.
    QVERIFY(server.start());
}

void TestHeadPicture::init()
{
    server.clearRequests();
}

void TestHeadPicture::saveMapKey_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("key");
    // An empty URL gives an empty key, without the size part.
    QTest::newRow("empty") << "" << QSize(10, 10) << "";
    QTest::newRow("plain") << "http://h/a.jpg" << QSize(40, 30) << "http://h/a.jpg?size=40_30";
    // The size is added with a second "?" even after a query. The result only has to be a distinct
    // map key; it is not a URL to request.
    QTest::newRow("with query") << "http://h/a.jpg?v=2" << QSize(36, 36) << "http://h/a.jpg?v=2?size=36_36";
}

void TestHeadPicture::saveMapKey()
{
    QFETCH(QString, url);
    QFETCH(QSize, size);
    QFETCH(QString, key);
    QCOMPARE(CHeadPictureDownload::getSaveMapKey(url, size), key);
}

void TestHeadPicture::processedUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("processed");
    QTest::newRow("no query") << "http://h/a.jpg" << "http://h/a.jpg?x-oss-process=image/format,png";
    // With a query already present the new item is joined by "&", and the existing items keep
    // their text and order, so the signature value stays as it was.
    QTest::newRow("query") << "http://h/a.jpg?Expires=1&Signature=s"
                           << "http://h/a.jpg?Expires=1&Signature=s&x-oss-process=image/format,png";
}

void TestHeadPicture::processedUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, processed);
    QCOMPARE(CHeadPictureDownload::processedUrl(url), processed);
}

void TestHeadPicture::oneDownloadForTwoObservers()
{
    // The delay keeps the first download running while the second observer registers; a quick
    // reply could turn this into the ready-picture case.
    server.setReply("/one.png", pngReply().delayed(100));
    CYqNetworkRequest client(nullptr);
    Observer a, b;
    const QString url = server.url("/one.png?v=1");
    client.getHeadPicture(url, &a);
    client.getHeadPicture(url, &b);
    // Registration stores the URL in the observer. changedOrDestroyedObserversSkipped() relies on
    // this field to tell that an observer has moved on.
    QCOMPARE(a.m_picUrl, url);
    QTRY_VERIFY_WITH_TIMEOUT(a.received.size() == 1 && b.received.size() == 1, 5000);
    QCOMPARE(a.received.first(), b.received.first());   // the same shared pixmap
    // The observers asked for 40x40 but the server sent 8x8: the pixmap arrives in the size it was
    // sent.
    QCOMPARE(a.received.first()->size(), QSize(8, 8));
    QCOMPARE(server.requestCount(), 1);
    // The request carries both the URL's own item and the added processing item, so the server
    // sees the processed URL while the observer keeps the plain one.
    const auto recorded = server.lastRequest();
    QCOMPARE(recorded.queryItem("v"), QStringLiteral("1"));
    QCOMPARE(recorded.queryItem("x-oss-process"), QStringLiteral("image/format,png"));
}

void TestHeadPicture::twoSizesTwoDownloads()
{
    server.setReply("/sizes.png", pngReply());
    CYqNetworkRequest client(nullptr);
    // One URL with two sizes gives keys ending in "?size=20_20" and "?size=80_80", hence two
    // entries and two requests.
    Observer small(QSize(20, 20)), large(QSize(80, 80));
    const QString url = server.url("/sizes.png");
    client.getHeadPicture(url, &small);
    client.getHeadPicture(url, &large);
    QTRY_VERIFY_WITH_TIMEOUT(small.received.size() == 1 && large.received.size() == 1, 5000);
    QCOMPARE(server.requestCount(), 2);
    QVERIFY(client.headPictureDownload().entry(CHeadPictureDownload::getSaveMapKey(url, QSize(20, 20))));
    QVERIFY(client.headPictureDownload().entry(CHeadPictureDownload::getSaveMapKey(url, QSize(80, 80))));
    QCOMPARE(client.headPictureDownload().entry(CHeadPictureDownload::getSaveMapKey(url, QSize(80, 80)))->size,
             QSize(80, 80));
}

void TestHeadPicture::readyPictureGivenAtOnce()
{
    server.setReply("/ready.png", pngReply());
    CYqNetworkRequest client(nullptr);
    Observer first, later;
    const QString url = server.url("/ready.png");
    client.getHeadPicture(url, &first);
    QTRY_COMPARE_WITH_TIMEOUT(first.received.size(), 1, 5000);
    // No event loop runs between this call and the next check, so the picture has to be handed
    // over before getHeadPicture() returns.
    client.getHeadPicture(url, &later);
    QCOMPARE(later.received.size(), 1);   // inside the registration
    QCOMPARE(later.received.first(), first.received.first());
    QCOMPARE(server.requestCount(), 1);
}

void TestHeadPicture::sameObserverWaitsOnce()
{
    server.setReply("/twice.png", pngReply().delayed(100));
    CYqNetworkRequest client(nullptr);
    Observer a;
    const QString url = server.url("/twice.png");
    client.getHeadPicture(url, &a);
    client.getHeadPicture(url, &a);
    // Looked up while the delayed reply is still pending, when the observer is still in the
    // waiting list.
    const auto* entry = client.headPictureDownload().entry(CHeadPictureDownload::getSaveMapKey(url, a.size));
    QVERIFY(entry);
    QCOMPARE(entry->observers.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(a.received.size(), 1, 5000);
    // Leaves time for a wrong second delivery to arrive; without the wait the next check could
    // pass too early.
    QTest::qWait(50);
    QCOMPARE(a.received.size(), 1);
    QCOMPARE(server.requestCount(), 1);
}

void TestHeadPicture::emptyUrlDoesNothing()
{
    CYqNetworkRequest client(nullptr);
    Observer a;
    client.getHeadPicture(QString(), &a);
    // Lets the event loop run, so that a request sent by mistake would reach the server and be
    // counted.
    QTest::qWait(50);
    QCOMPARE(server.requestCount(), 0);
    QVERIFY(!client.headPictureDownload().entry(QString()));
}

void TestHeadPicture::changedOrDestroyedObserversSkipped()
{
    server.setReply("/skip.png", pngReply().delayed(150));
    CYqNetworkRequest client(nullptr);
    Observer reused, kept;
    // On the heap so that it can be destroyed while the download still has it registered.
    auto* gone = new Observer;
    const QString url = server.url("/skip.png");
    client.getHeadPicture(url, &reused);
    client.getHeadPicture(url, gone);
    client.getHeadPicture(url, &kept);
    reused.m_picUrl = QStringLiteral("http://elsewhere/b.png");   // a list item shown again for someone else
    delete gone;
    // The picture reaching this observer shows that the download succeeded, so the empty list of
    // the reused one means it was passed over.
    QTRY_COMPARE_WITH_TIMEOUT(kept.received.size(), 1, 5000);
    QCOMPARE(reused.received.size(), 0);
}

void TestHeadPicture::failedDownloadRetried_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // Three kinds of failure: an HTTP error, a success status with a body that is no picture, and
    // a success status with no body at all.
    QTest::newRow("server error") << 500 << QByteArray("oops");
    QTest::newRow("not a picture") << 200 << QByteArray("<html>no</html>");
    QTest::newRow("empty body") << 200 << QByteArray();
}

void TestHeadPicture::failedDownloadRetried()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // The replies are served in turn: the first request gets the failure, the second a good
    // picture.
    server.setReplies("/retry.png", {Reply::text(body, status), pngReply()});
    CYqNetworkRequest client(nullptr);
    Observer first, second;
    const QString url = server.url("/retry.png");
    client.getHeadPicture(url, &first);
    // Two waits are needed: first for the request to reach the server, then for the client to
    // finish handling the failure. Registering the second observer earlier would only join the
    // running download, and no retry would be seen.
    QVERIFY(server.waitForRequests(1, 3000));
    const QString key = CHeadPictureDownload::getSaveMapKey(url, first.size);
    QTRY_VERIFY_WITH_TIMEOUT(!client.headPictureDownload().entry(key)->downloading, 5000);
    QCOMPARE(first.received.size(), 0);
    // Previously a failed picture was never asked for again.
    client.getHeadPicture(url, &second);
    // The second registration starts the retry, and the first observer, still waiting in the
    // entry, gets its picture from it too.
    QTRY_VERIFY_WITH_TIMEOUT(first.received.size() == 1 && second.received.size() == 1, 5000);
    QCOMPARE(server.requestCount(), 2);
}

// The test handles QPixmap, which needs the GUI application object this macro creates.
QTEST_MAIN(TestHeadPicture)
#include "tst_headpicture.moc"
