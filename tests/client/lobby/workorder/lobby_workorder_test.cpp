// The work-order chat with a real page: its address (values encoded), its start-up answer, the
// two requests to the work-order hub, the screenshot result, and following its parent.
#include "CWorkOrderChatWidget.h"
#include "CYqYavCore.h"
#include "LobbyPanelTest.h"

#include <QtTest>

#include <memory>

using namespace LobbyTest;

namespace {
const QString kQt = QStringLiteral("sendMessageToQt");
} // namespace

// The test methods share one page server, one call recorder and one frame, and each makes its own
// chat through makeChat. initTestCase has to run first, because it sets the role, page address and
// version that the later checks expect to find in the chat's query.
class LobbyWorkOrderTest : public QObject
{
    Q_OBJECT

private:
    WebEngineTest::PageServer m_pages;
    RecordingServices m_services;
    QWidget m_frame;

    // The chat gets m_frame as parent, but the returned pointer owns it. It is destroyed when the
    // test method ends, while the frame still lives, so Qt takes it off the frame's child list and
    // it is not deleted twice.
    std::unique_ptr<CWorkOrderChatWidget> makeChat(const QString& groupId)
    {
        WorkOrderChatInfo info;
        // This number comes back in the hub call "workOrder 1 31" that requestsGoToTheHub expects.
        info.ticketId = 31;
        info.groupId = groupId;
        auto chat = std::make_unique<CWorkOrderChatWidget>(info, QSize(400, 500), &m_frame);
        chat->show();
        return chat;
    }

    // Reads the value as the page itself sees it, after URLSearchParams has decoded it. The key is
    // pasted into a single-quoted script string, so it must not contain a quote.
    QString pageQuery(CYqYavWebView* view, const QString& key)
    {
        return WebEngineTest::runScript(pageOf(view),
                                        QStringLiteral("new URLSearchParams(location.search).get('%1')").arg(key))
            .toString();
    }

private slots:
    void initTestCase()
    {
        prepareCore(QStringLiteral("TEACHER"));
        QVERIFY2(WebEngineTest::startBackend(m_pages), "the page server did not start");
        m_pages.setPage(QStringLiteral("/room-server/work-order.html"), panelPage());
        CYqYavCore* core = CYqYavCore::instance();
        core->appConfig.networkUrl.work_order_chat_url = m_pages.url(QStringLiteral("/room-server/work-order.html"));
        // Both symbols need encoding: a raw "+" is decoded as a space and a raw "&" ends the
        // value, so the page would read "5.1.0 rc".
        core->appConfig.version = QStringLiteral("5.1.0+rc&1");
        CClassroomServices::install(&m_services);
        m_frame.resize(400, 530);
        m_frame.show();
    }

    // The recorder is a member of this object, so it is uninstalled before it is destroyed.
    void cleanupTestCase() { CClassroomServices::install(nullptr); }

    void addressValuesAreEncoded_data()
    {
        QTest::addColumn<QString>("groupId");
        QTest::newRow("plain") << "g-12";
        // Left raw, this would give the page the groupId "g", an extra role=STUDENT and the
        // fragment "#top".
        QTest::newRow("ampersand and hash") << "g&role=STUDENT#top";
        QTest::newRow("empty") << "";
    }

    void addressValuesAreEncoded()
    {
        QFETCH(QString, groupId);
        auto chat = makeChat(groupId);
        QVERIFY(loadPanelPage(chat->webView(), m_pages, QStringLiteral("/room-server/work-order.html"), false));
        CYqYavWebView* view = chat->webView();
        QCOMPARE(pageQuery(view, QStringLiteral("groupId")), groupId);
        QCOMPARE(pageQuery(view, QStringLiteral("role")), QStringLiteral("TEACHER"));
        QCOMPARE(pageQuery(view, QStringLiteral("version")), QStringLiteral("5.1.0+rc&1"));
        QCOMPARE(pageQuery(view, QStringLiteral("platform")), QStringLiteral("QT"));
        // An empty fragment shows that the "#" stayed inside groupId.
        QCOMPARE(WebEngineTest::runScript(pageOf(view), QStringLiteral("location.hash")).toString(), QString());
    }

    void requestsGoToTheHub()
    {
        auto chat = makeChat(QStringLiteral("g-1"));
        QVERIFY(loadPanelPage(chat->webView(), m_pages, QStringLiteral("/room-server/work-order.html"), false));
        CYqYavWebView* view = chat->webView();
        // Drops whatever was recorded earlier, since the list is compared whole and in order
        // below.
        m_services.calls.clear();
        // Six messages go out, yet only two hub calls and one page entry may result. The names
        // differ in letter case and in channel, so the spelling matters.
        pageSends(view, kQt, QStringLiteral("CloseWorkChat"), QString());
        pageSends(view, kQt, QStringLiteral("SCREENSHOT"), QString());
        pageSends(view, kQt, QStringLiteral("ONLOADSUCCESS"), QString());
        pageSends(view, kQt, QStringLiteral("track"), QStringLiteral("{}"));
        pageSendsWithCallback(view, QStringLiteral("dovivav_socket"), QStringLiteral("closeWorkChat"), QString(),
                              QStringLiteral("u"));
        pageSends(view, kQt, QStringLiteral("onLoadSuccess"), QString());
        QVERIFY(waitForPageLog(view, 1));
        settle(view);
        QCOMPARE(m_services.calls, (QStringList{"workOrder 1 31", "workOrder 0 "}));
        // The total and the named count together prove that the single entry is loginInfo.
        QCOMPARE(pageLog(view).size(), 1);
        QCOMPARE(pageLogNamed(view, QStringLiteral("loginInfo")).size(), 1);
        // Emptied so that the wait for two entries counts only the screenshot results, one from an
        // empty string and one from JSON.
        clearPageLog(view);
        chat->onScreenShotAck(QString());
        chat->onScreenShotAck(QStringLiteral(R"({"url":"x","success":true})"));
        QVERIFY(waitForPageLog(view, 2));
        QString why;
        QVERIFY2(matchesGolden(QStringLiteral("screenshot-ack"), pageLog(view), &why), qPrintable(why));
    }

    void followsItsParent()
    {
        auto chat = makeChat(QStringLiteral("g-2"));
        QVERIFY(chat->isVisible());
        m_frame.hide();
        QVERIFY(!chat->isVisible());
        m_frame.show();
        QVERIFY(chat->isVisible());
        // An explicit hide must outlast the frame being hidden and shown again, unlike the hide
        // that came from the frame above.
        chat->hide();
        m_frame.hide();
        m_frame.show();
        QVERIFY(!chat->isVisible()); // hidden by its owner, it stays hidden
        // Optional picture for viewing by eye, taken only when the variable is set and not empty.
        // The chat was hidden above, so it is shown again first.
        if (!qEnvironmentVariableIsEmpty("YQ_PANEL_SCREENSHOT")) {
            chat->show();
            QVERIFY(loadPanelPage(chat->webView(), m_pages, QStringLiteral("/room-server/work-order.html"), false));
            pageSends(chat->webView(), kQt, QStringLiteral("onLoadSuccess"), QString());
            QTest::qWait(1500);
            m_frame.grab().save(QStringLiteral("/tmp/lobby-workorder.png"));
        }
    }
};

YQ_WEBENGINE_TEST_MAIN(LobbyWorkOrderTest)
#include "lobby_workorder_test.moc"
