// The work-order chat frame: it starts collapsed; left presses on the frame toggle it (emitting the
// arrow's state before the toggle), right presses and presses inside the open panel do not; the
// core's screenshot acknowledgement reaches the chat page.
#include "CWorkOrderChatWidget.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "FormWorkOrderChat.h"
#include "LobbyPanelTest.h"

#include <QFrame>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace LobbyTest;

namespace {
// Drives the chat frame with synthetic mouse presses and a web page from a local server.
// initTestCase starts that server, puts the page's address into the core and installs the
// recording services, and the frames made later depend on all of this. Each test makes its own
// frame over one shared window. The toggle test watches the frame's signal and sizes; the
// acknowledgement test follows a message from the network object into the page and reads it back
// from the page's log.
const QString kPage = QStringLiteral("/room-server/work-order.html");
} // namespace

class TestChatFrame : public QObject
{
    Q_OBJECT

private:
    WebEngineTest::PageServer m_pages;
    RecordingServices m_services;
    QWidget m_window;

    // The frame has m_window as parent but belongs to the returned pointer. It is destroyed at the
    // end of the test, which also takes it off the window's list of children, so it is not deleted
    // twice.
    std::unique_ptr<FormWorkOrderChat> makeFrame()
    {
        WorkOrderChatInfo info;
        info.ticketId = 51;
        info.groupId = QStringLiteral("g-51");
        auto frame = std::make_unique<FormWorkOrderChat>(info, QSize(320, 430), &m_window);
        frame->move(m_window.mapToGlobal(QPoint(600, 60)));
        frame->show();
        return frame;
    }

    static void press(QWidget* target, Qt::MouseButton button)
    {
        // The point is relative to the target, near its top left corner. The release completes the
        // click, so no button stays down for the next press.
        QTest::mousePress(target, button, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(target, button, Qt::NoModifier, QPoint(5, 5));
    }

    void shot(QWidget* widget, const QString& name)
    {
        const QString folder = qEnvironmentVariable("YQ_DEVICECHECK_SHOTS");
        if (!folder.isEmpty())
            widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void initTestCase()
    {
        prepareCore(QStringLiteral("STUDENT"));
        QVERIFY2(WebEngineTest::startBackend(m_pages), "the page server did not start");
        m_pages.setPage(kPage, panelPage());
        // The address is asked for after the server has started, and set before the first frame is
        // made.
        CYqYavCore::instance()->appConfig.networkUrl.work_order_chat_url = m_pages.url(kPage);
        CClassroomServices::install(&m_services);
        if (!CYqNetworkRequest::instance())
            new CYqNetworkRequest(this);
        m_window.resize(1000, 600);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // The services are a member of this object, so the pointer to them is withdrawn before they
    // are destroyed.
    void cleanupTestCase() { CClassroomServices::install(nullptr); }

    void leftPressesToggle()
    {
        auto frame = makeFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QCOMPARE(frame->width(), 320);
        QVERIFY(!frame->chatArea()->isVisible());
        // The starting height is kept as the measure for both toggles: opening must add more than
        // 300 to it, and closing must come back to it exactly.
        const int collapsed = frame->height();
        shot(frame.get(), QStringLiteral("chat_frame_collapsed"));
        QSignalSpy expand(frame.get(), &FormWorkOrderChat::sigExpandWorkOrderChat);

        press(frame.get(), Qt::RightButton);
        QCOMPARE(expand.count(), 0);
        QVERIFY(!frame->chatArea()->isVisible());

        press(frame.get(), Qt::LeftButton);
        QCOMPARE(expand.count(), 1);
        // The argument tells the state before the press: false when the frame opens, true when it
        // closes again. isExpanded already gives the new state.
        QCOMPARE(expand.last().first().toBool(), false);
        QVERIFY(frame->isExpanded());
        QVERIFY(frame->chatArea()->isVisible());
        QCOMPARE(frame->chatPanel()->height(), 400);
        QVERIFY(frame->height() > collapsed + 300);

        // Presses inside the open panel belong to the chat.
        press(frame->chatArea(), Qt::LeftButton);
        QCOMPARE(expand.count(), 1);
        QVERIFY(frame->chatArea()->isVisible());

        press(frame.get(), Qt::LeftButton);
        QCOMPARE(expand.count(), 2);
        QCOMPARE(expand.last().first().toBool(), true);
        QVERIFY(!frame->isExpanded());
        QVERIFY(!frame->chatArea()->isVisible());
        QCOMPARE(frame->height(), collapsed);
    }

    void screenshotAckReachesPage()
    {
        auto frame = makeFrame();
        press(frame.get(), Qt::LeftButton);
        CYqYavWebView* view = frame->chatPanel()->webView();
        QVERIFY(loadPanelPage(view, m_pages, kPage, false));
        // The page reports itself loaded first. The one log entry this causes is awaited and
        // cleared, so the next entry can only come from what follows, the acknowledgement.
        pageSends(view, QStringLiteral("sendMessageToQt"), QStringLiteral("onLoadSuccess"), QString());
        QVERIFY(waitForPageLog(view, 1, 30000));
        clearPageLog(view);
        // The signal is emitted directly on the network object, so no screenshot is uploaded; the
        // test covers the way from this signal to the page.
        emit CYqNetworkRequest::instance()->sigScreenShotAck(QStringLiteral(R"({"url":"x","success":true})"));
        QVERIFY(waitForPageLog(view, 1, 30000));
        const QString log = pageLog(view).join('\n');
        QVERIFY2(log.contains(QStringLiteral("screenShot")) && log.contains(QStringLiteral("success")), qPrintable(log));
        shot(frame.get(), QStringLiteral("chat_frame_open"));
    }
};

YQ_WEBENGINE_TEST_MAIN(TestChatFrame)
#include "tst_chatframe.moc"
