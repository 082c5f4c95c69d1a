// A page's whiteboard data reaches a real room server through the room-socket library on each
// of its three roads: the forward emitter, a send without acknowledgement, a send with one
// (whose acknowledgement comes back with the page's uuid).
#include "CQWebEngineWidget.h"
#include "CSocketControl.h"
#include "CSocketForwardEmitter.h"
#include "CYqWebEngineView.h"
#include "CYqYavWebView.h"
#include "WebEngineTestSupport.h"
#include "sio_peer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace WebEngineTest;

class WebViewRoomSocketTest : public QObject
{
    Q_OBJECT

private:
    PageServer m_pages;
    sio_peers::NodePeer m_room;
    std::unique_ptr<CYqYavWebView> m_view;

    QWebEnginePage* page() const { return m_view->engineWidget()->view()->page(); }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
        sio_peers::logOtherThreadsToStandardError();
        QVERIFY2(m_room.start(QStringLiteral(YQ_ROOM_SERVER), {}), "the room server did not start");
        QVERIFY2(startBackend(m_pages), "the page server did not start");
        m_pages.setPage(QStringLiteral("/room-server/board.html"), bridgePage());

        CYqYavCore* core = CYqYavCore::instance();
        core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_room.url());
        core->courseInfo.lessonId = 77;
        core->loginInfo.selfInfo.role = QStringLiteral("STUDENT");
        core->loginInfo.accessToken = QStringLiteral("room-token");
        core->appConfig.demandVersion = QStringLiteral("2.3.0");
        CSocketControl::instance()->connectServer();
        QTRY_VERIFY_WITH_TIMEOUT(CSocketControl::instance()->isSocketOpened(), 15000);
        CSocketForwardEmitter::instance()->start();

        m_view = std::make_unique<CYqYavWebView>(m_pages.url(QStringLiteral("/room-server/board.html")), nullptr,
                                                 CYqYavWebViewConfig{});
        m_view->show();
        QVERIFY(waitForScript(page(), QStringLiteral("window.bridgeReady === true"), 20000));
    }

    void cleanupTestCase()
    {
        m_view.reset();
        CSocketForwardEmitter::instance()->stop();
        CSocketControl::instance()->quit(11);
        m_room.stop();
    }

    void whiteboardDataReachesTheRoom_data()
    {
        QTest::addColumn<int>("withoutCallback");
        QTest::addColumn<bool>("throughEmitter");
        QTest::addColumn<bool>("acknowledged");
        QTest::newRow("forward emitter") << 1 << true << false;
        QTest::newRow("without acknowledgement") << 1 << false << false;
        QTest::newRow("with acknowledgement") << 0 << false << true;
    }

    void whiteboardDataReachesTheRoom()
    {
        QFETCH(int, withoutCallback);
        QFETCH(bool, throughEmitter);
        QFETCH(bool, acknowledged);
        setWhiteboardSwitches(true, throughEmitter);
        QSignalSpy acks(CSocketControl::instance(), &CSocketControl::sigWhiteboardDataAck);
        const QString uuid = QStringLiteral("uuid-%1").arg(QTest::currentDataTag()).replace(' ', '-');
        const QString call = QStringLiteral(
            "QBridge.invokeMethodWhithCallback('dovivav_socket', JSON.stringify({method:'whiteboard_data',"
            "param:JSON.stringify([{stroke:[1,2,3],tag:'%1'}]), uuid:'%1', withoutCallback:%2}))")
                                 .arg(uuid)
                                 .arg(withoutCallback);
        runScript(page(), call);

        QJsonObject event;
        QVERIFY2(m_room.waitFor(QStringLiteral("event"), 10000, &event,
                                [&](const QJsonObject& report) {
                                    const QJsonArray args = report.value("args").toArray();
                                    return report.value("name").toString() == QLatin1String("whiteboard_data")
                                        && args.size() == 1
                                        && args.at(0).toObject().value("tag").toString() == uuid;
                                }),
                 "the room server did not receive the page's whiteboard data");
        QCOMPARE(event.value("args").toArray().at(0).toObject().value("stroke").toArray(), (QJsonArray{1, 2, 3}));
        if (acknowledged) {
            QTRY_COMPARE_WITH_TIMEOUT(acks.count(), 1, 10000);
            QCOMPARE(acks.at(0).at(0).toString(), QStringLiteral("whiteboard_data"));
            QCOMPARE(acks.at(0).at(2).toString(), uuid);
        } else {
            QTest::qWait(300);
            QCOMPARE(acks.count(), 0);
        }
    }
};

YQ_WEBENGINE_TEST_MAIN(WebViewRoomSocketTest)
#include "webview_roomsocket_test.moc"
