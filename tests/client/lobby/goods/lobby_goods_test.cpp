// The goods box and the shop window with real pages: their page messages, links opened only
// when they are web addresses, the expired token, the box's shape and arrow, the shop window's
// mask, and the shop window's relay through the room server.
#include "CSpuGoodsBoxWidget.h"
#include "CSpuShopWindowWidget.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "LobbyPanelTest.h"

#include <QDesktopServices>
#include <QPointer>
#include <QScreen>
#include <QtTest>

using namespace LobbyTest;

namespace {
// The channel name decides who handles a page message: kQt messages act in the client, while the
// kSocket ones here go on to the room server.
const QString kQt = QStringLiteral("sendMessageToQt");
const QString kSocket = QStringLiteral("dovivav_socket");
} // namespace

// The page server, the room and the classroom window are started once and shared; each test makes
// its own panel, lets the page in it send messages, and checks the effects. These show up in
// m_services.calls, m_room.events(), m_opened and the page's own log. Tests compare whole lists,
// so init() has to empty the recorders before each one.
class LobbyGoodsTest : public QObject
{
    Q_OBJECT

public slots:
    // Called by name through QDesktopServices, so the name must match the string given to
    // setUrlHandler and the method must stay a slot taking one QUrl.
    void openedInBrowser(const QUrl& url) { m_opened << url.toString(); }

private:
    WebEngineTest::PageServer m_pages;
    Room m_room;
    RecordingServices m_services;
    // Declared after the servers and the services, so it and any panel still parented to it are
    // destroyed before them.
    QWidget m_window;
    QStringList m_opened;

    // The box is a child of m_window, but the caller decides its end: a unique_ptr where the test
    // deletes it, a QPointer where the box is expected to delete itself.
    CSpuGoodsBoxWidget* makeBox()
    {
        auto* box = new CSpuGoodsBoxWidget(420, 390, m_pages.url(QStringLiteral("/room-server/goods-box.html")), &m_window);
        box->show();
        return box;
    }
    CSpuShopWindowWidget* makeShop()
    {
        auto* shop = new CSpuShopWindowWidget(650, 560, m_pages.url(QStringLiteral("/room-server/shop.html")), &m_window);
        shop->show();
        return shop;
    }

private slots:
    void initTestCase()
    {
        prepareCore(QStringLiteral("TEACHER"));
        QString why;
        QVERIFY2(m_room.start(&why), qPrintable(why));
        QVERIFY2(WebEngineTest::startBackend(m_pages), "the page server did not start");
        m_pages.setPage(QStringLiteral("/room-server/goods-box.html"), panelPage());
        m_pages.setPage(QStringLiteral("/room-server/shop.html"), panelPage());
        CClassroomServices::install(&m_services);
        // The schemes that must be refused are caught too. Without a handler, a link opened by
        // mistake would go to the system and m_opened would stay empty, so the test would pass.
        for (const char* scheme : {"http", "https", "file", "ftp", "javascript"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "openedInBrowser");
        m_window.resize(1200, 760);
        m_window.setObjectName(QStringLiteral("classroom"));
        m_window.setStyleSheet(QStringLiteral("QWidget#classroom{background:#dfe3ea}"));
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void init()
    {
        m_room.clear();
        m_services.calls.clear();
        m_opened.clear();
        m_services.spuIds = QStringLiteral("[]");
        // expiredTokenClosesOnlyInTheClassroom turns this on; later tests rely on it being off
        // again.
        m_services.liveClassroom = false;
    }

    void cleanupTestCase()
    {
        // Must name the same schemes as initTestCase, so that no handler stays registered for this
        // object.
        for (const char* scheme : {"http", "https", "file", "ftp", "javascript"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        // The installed pointer is the address of a member, so it is withdrawn before this object
        // goes away.
        CClassroomServices::install(nullptr);
        m_room.stop();
    }

    void goodsBoxListsTheGoods()
    {
        std::unique_ptr<CSpuGoodsBoxWidget> box(makeBox());
        // The box adds an 8 pixel column for the arrow on the left: 420 + 8 = 428 wide, with the
        // web view starting at x = 8.
        QCOMPARE(box->size(), QSize(428, 390));
        QCOMPARE(box->webView()->geometry(), QRect(8, 0, 420, 390));
        QVERIFY(loadPanelPage(box->webView(), m_pages, QStringLiteral("/room-server/goods-box.html"), false));
        box->updateGoodsBoxData();
        m_services.spuIds = QStringLiteral("[101,102]");
        pageSends(box->webView(), kQt, QStringLiteral("get_goods_box_send"), QString());
        pageSends(box->webView(), kQt, QStringLiteral("closeShopWindow"), QString()); // not the box's
        QVERIFY(waitForPageLog(box->webView(), 2));
        // Gives closeShopWindow time to take effect if the box wrongly obeyed it; checking
        // visibility at once could pass too early.
        settle(box->webView());
        QVERIFY(box->isVisible());
        QString why;
        QVERIFY2(matchesGolden(QStringLiteral("goods-box"), pageLog(box->webView()), &why), qPrintable(why));
        // Runs after the golden comparison, so the additional onLoadSuccess message cannot change
        // the compared log.
        if (!qEnvironmentVariableIsEmpty("YQ_PANEL_SCREENSHOT")) {
            box->move(m_window.mapToGlobal(QPoint(300, 100)));
            box->setArrowGlobalPos(box->mapToGlobal(QPoint(0, 120)));
            pageSends(box->webView(), kQt, QStringLiteral("onLoadSuccess"), QString());
            QTest::qWait(1500);
            box->grab().save(QStringLiteral("/tmp/lobby-goods-box.png"));
        }
        // The box outlives its web view, so webView() can be null on a live box and code using it
        // has to allow for that.
        box->releaseWebView();
        QVERIFY(!box->webView());
        box->updateGoodsBoxData(); // nothing, and no crash
    }

    void goodsBoxShapeAndArrow()
    {
        std::unique_ptr<CSpuGoodsBoxWidget> box(makeBox());
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QRegion shape = box->mask();
        // In the arrow column the shape starts at y = 8 and ends before y = 390 - 8 = 382. The
        // body begins at x = 8, and x = 427 is the last column of the 428.
        QVERIFY(shape.contains(QPoint(4, 8)));
        QVERIFY(!shape.contains(QPoint(4, 7)));
        QVERIFY(!shape.contains(QPoint(4, 390 - 8)));
        QVERIFY(shape.contains(QPoint(200, 200)));
        QVERIFY(!shape.contains(QPoint(8, 0))); // the rounded corner
        QVERIFY(shape.contains(QPoint(427, 195)));

        // The position is global, so the box's own y = 100 is mapped first. The arrow is then
        // painted around y = 100, and 40 pixels higher the column is transparent.
        box->setArrowGlobalPos(box->mapToGlobal(QPoint(0, 100)));
        box->webView()->hide(); // the arrow column only
        const QImage image = box->grab().toImage();
        QCOMPARE(image.pixelColor(6, 100).rgb(), QColor(253, 253, 253).rgb());
        QCOMPARE(image.pixelColor(6, 60).alpha(), 0);
    }

    void linksOpenOnlyWhenWeb_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("https") << R"({"url":"https://shop.example/item?id=1&x=2"})"
                               << QStringList{"https://shop.example/item?id=1&x=2"};
        QTest::newRow("file") << R"({"url":"file:///etc/passwd"})" << QStringList();
        // The text contains a closing parenthesis followed by a quote, which would end a plain raw
        // string early; the j delimiter prevents that.
        QTest::newRow("javascript") << R"j({"url":"javascript:alert(1)"})j" << QStringList();
        QTest::newRow("ftp") << R"({"url":"ftp://files.example/a"})" << QStringList();
        QTest::newRow("no url") << R"({"link":"https://shop.example/"})" << QStringList();
        QTest::newRow("not an object") << R"(["https://shop.example/"])" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
    }

    void linksOpenOnlyWhenWeb()
    {
        QFETCH(QString, data);
        QFETCH(QStringList, opened);
        std::unique_ptr<CSpuShopWindowWidget> shop(makeShop());
        QVERIFY(loadPanelPage(shop->webView(), m_pages, QStringLiteral("/room-server/shop.html"), false));
        pageSends(shop->webView(), kQt, QStringLiteral("openUrlWithBrowser"), data);
        // Most rows expect an empty list, which would also match before the message was handled,
        // so the wait is what gives the comparison its meaning.
        settle(shop->webView());
        QCOMPARE(m_opened, opened);
    }

    void expiredTokenClosesOnlyInTheClassroom()
    {
        // A QPointer, as the box deletes itself in the second half; a unique_ptr would delete it
        // again.
        QPointer<CSpuGoodsBoxWidget> box(makeBox());
        QVERIFY(loadPanelPage(box->webView(), m_pages, QStringLiteral("/room-server/goods-box.html"), false));
        pageSends(box->webView(), kQt, QStringLiteral("sigTokenExpired"), QStringLiteral("{}"));
        settle(box->webView());
        QVERIFY(box);
        // Outside a live classroom the expiry is reported to the services once and the box stays
        // open.
        QCOMPARE(m_services.calls, QStringList{"tokenExpired"});
        m_services.liveClassroom = true;
        pageSends(box->webView(), kQt, QStringLiteral("sigTokenExpired"), QStringLiteral("{}"));
        // Polled, since the message and the deletion both need the event loop to run.
        QTRY_VERIFY(!box);
    }

    // Data other than an array still goes to the room, without arguments, and its answer comes
    // back to the page. (Previously the shop window dropped it and the page waited for ever.)
    void dataOtherThanAnArrayGoesOutBare()
    {
        std::unique_ptr<CSpuShopWindowWidget> shop(makeShop());
        QVERIFY(loadPanelPage(shop->webView(), m_pages, QStringLiteral("/room-server/shop.html"), false));
        CYqYavWebView* view = shop->webView();
        // The data is an object where the channel expects an array of arguments. The room must see
        // the event name with empty args, so the spuIds are not passed on, and the uuid ties the
        // answer to this request.
        pageSendsWithCallback(view, kSocket, QStringLiteral("set_spu_list"), QStringLiteral(R"({"spuIds":["7"]})"),
                              QStringLiteral("uuid-bare"));
        QVERIFY(m_room.waitForEvents(1));
        QCOMPARE(m_room.events(), QStringList{R"({"args":[],"name":"set_spu_list"})"});
        QTRY_VERIFY_WITH_TIMEOUT(pageAnsweredWithCallback(view, QStringLiteral("uuid-bare")), 10000);
    }

    void shopWindowRelaysToTheRoom()
    {
        QPointer<CSpuShopWindowWidget> shop(makeShop());
        // The height is 560 + 12 = 572. The web view starts at y = 6 and ends at 566, which leaves
        // 6 pixels above and below.
        QCOMPARE(shop->size(), QSize(650, 572));
        QCOMPARE(shop->webView()->geometry(), QRect(-1, 6, 650, 560));
        // Here mask() gives a widget laid over the classroom, unlike the box's mask(), which is
        // QWidget's clipping region. Its parent is m_window, not the shop window, so Qt does not
        // hide or delete it along with the panel.
        QPointer<QWidget> mask = shop->mask();
        QVERIFY(mask);
        QCOMPARE(mask->parentWidget(), &m_window);
        QVERIFY(mask->isVisible());
        QVERIFY(loadPanelPage(shop->webView(), m_pages, QStringLiteral("/room-server/shop.html"), false));
        CYqYavWebView* view = shop->webView();
        pageSendsWithCallback(view, kSocket, QStringLiteral("set_spu_list"), QStringLiteral(R"([{"spuIds":["7","9"]}])"),
                              QStringLiteral("uuid-spu"));
        QVERIFY(m_room.waitForEvents(1));
        // The room's answer must be in the page log before the next signal is emitted; otherwise
        // the order of the golden log would depend on timing.
        QVERIFY(waitForPageLog(view, 1, 10000));
        // Emitted directly, without a request from the page, to check that an acknowledgement with
        // another name and id reaches the page too.
        emit CSocketControl::instance()->sigSetSpuListAck(QStringLiteral("spu_window_switch"), QStringLiteral("{}"),
                                                          QStringLiteral("id-2"));
        QVERIFY(waitForPageLog(view, 2));
        shop->updateGoodsList();
        QVERIFY(waitForPageLog(view, 3));
        QString why;
        // The golden text holds the room's events first and the page log after them, so it covers
        // both directions of the relay.
        QVERIFY2(matchesGolden(QStringLiteral("shop-window"), m_room.events() + pageLog(view), &why), qPrintable(why));
        if (!qEnvironmentVariableIsEmpty("YQ_PANEL_SCREENSHOT")) {
            shop->move(m_window.mapToGlobal(QPoint(275, 90)));
            pageSends(view, kQt, QStringLiteral("onLoadSuccess"), QString());
            QTest::qWait(1500);
            // The mask is a window of its own over the classroom: grab the screen there.
            const QRect area(m_window.mapToGlobal(QPoint(0, 0)), m_window.size());
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                .save(QStringLiteral("/tmp/lobby-shop-mask.png"));
            shop->grab().save(QStringLiteral("/tmp/lobby-shop.png"));
        }
        // The mask goes and comes back with the panel.
        shop->hide();
        QVERIFY(!mask->isVisible());
        shop->show();
        QVERIFY(mask->isVisible());
        pageSends(view, kQt, QStringLiteral("closeShopWindow"), QString());
        // The panel deletes itself on the page's request, hence the QPointer, and the mask has to
        // follow although it is not the panel's child.
        QTRY_VERIFY(!shop);
        QTRY_VERIFY(!mask);
    }
};

YQ_WEBENGINE_TEST_MAIN(LobbyGoodsTest)
#include "lobby_goods_test.moc"
