// The hands-up button's click on the wire: the roster opens its list and asks the room for the
// raised hands with "hands_up_list", against the scripted room server on 127.0.0.1.
#include "CHandsupToolWidget.h"
#include "CSocketControl.h"
#include "CStudentListWidget.h"
#include "FormHandsUpList.h"
#include "SocketPayloadTable.h"
#include "StudentsTestKit.h"
#include "WidgetTestKit.h"
#include "WireWaits.h"
#include "sio_peer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QtTest>

using namespace studentstest;

// Connects CSocketControl to the scripted server once for the whole class, then clicks a real
// button and reads what the server reports back. A click counts only if it passes through the
// button's signal, the roster's slot and the socket, so a break in any of them shows up as a
// missing request.
class TestHandsUpWire : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void buttonClickAsksTheRoom();

private:
    // Gives true with the request in found, or false when a wait ends without one. The timeout
    // goes afresh to each inner wait, so passing requests can stretch the total beyond timeoutMs.
    bool nextRequest(const QString& name, QJsonObject* found, int timeoutMs = 10000);

    sio_peers::NodePeer m_server;
    size_t m_seen = 0;
    QList<int> m_codes;
};

void TestHandsUpWire::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    startTracker();
    sio_peers::logOtherThreadsToStandardError();
    QString why;
    QVERIFY2(reqtest::startRoomServer(m_server, QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), QStringLiteral("teacher"), &why),
             qPrintable(why));
    CSocketControl* facade = CSocketControl::instance();
    // In place of the classroom's event handling: the codes kept, the payloads freed.
    connect(facade, &CSocketControl::sigSignalResponse, this, [this](SignalEventType code, const QString&, int, void* payload) {
        m_codes << code;
        socketpayload::adopt(code, payload);
    });
    facade->connectServer();
    // The click must find an open connection, so the set-up ends only when the open code has
    // arrived.
    QVERIFY(reqtest::waitUntil([this] { return m_codes.contains(SE_SOCKET_OPEN); }, 15000));
}

void TestHandsUpWire::cleanupTestCase()
{
    CSocketControl::instance()->quit(11);
    // Late responses still have to reach the handler that adopts their payloads, so the count of
    // codes must rest before the server stops.
    reqtest::waitUntilQuiet([this] { return m_codes.size(); }, 200);
    m_server.stop();
}

bool TestHandsUpWire::nextRequest(const QString& name, QJsonObject* found, int timeoutMs)
{
    // Other requests of the connection (its entry) pass by.
    while (reqtest::nextRequest(m_server, m_seen, found, timeoutMs)) {
        if (found->value("name").toString() == name)
            return true;
    }
    return false;
}

void TestHandsUpWire::buttonClickAsksTheRoom()
{
    setRole(Role::Teacher);
    CStudentListWidget roster(300, 600, nullptr);
    CHandsupToolWidget button(nullptr);
    QObject::connect(&button, &CHandsupToolWidget::sigHandsupClicked, &roster, &CStudentListWidget::onBtHandsUpListClicked);
    button.updateHandsUpCount(2, 3);
    // Skips all reports made so far; only a request sent after this point can satisfy the search.
    m_seen = m_server.reports().size();
    button.pushButton()->click();
    QJsonObject sent;
    QVERIFY(nextRequest(QStringLiteral("hands_up_list"), &sent));
    QCOMPARE(sent.value("args").toArray(), QJsonDocument::fromJson(R"([{"readOnly":false}])").array());
    QVERIFY(sent.value("ack").toBool());
    QVERIFY(roster.handsUpList());
    QVERIFY(roster.handsUpList()->isVisible());
    roster.closeHandsUpList();
}

QTEST_MAIN(TestHandsUpWire)
#include "tst_handsupwire.moc"
