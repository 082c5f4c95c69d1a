// The coin red packet to one student: its input and send rules, the state and award answers as
// the room gives them (64-bit numbers kept whole), the chat text, and one answer acting on one
// pop-up only.
#include "ActivityFixture.h"
#include "CSocketControl.h"
#include "CSpecificRedPackets.h"
#include "CToastMessage.h"
#include "ChannelWireRoom.h"
#include "RedPacketsRecords.h"
#include "WidgetFont.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using activitytest::ActivityRoom;
using activitytest::Role;

// One room and one server connection serve the whole run, while scripts and pop-ups are renewed
// for each case. Most cases go through open(), which scripts the state answer, shows a pop-up and
// waits until the answer has come in. The award is then scripted separately, so a case can decide
// what the room says to the click on Send.
class TestRedPackets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void inputRule_data();
    void inputRule();
    void stateAnswers_data();
    void stateAnswers();
    void awardAnswers_data();
    void awardAnswers();
    void successPostsAndCloses();
    void oneAnswerOnePopup();
    void chatTextGolden();
    void placement_data();
    void placement();
    void closesOnDeactivation();

private:
    CSpecificRedPackets* open(const QString& stateAnswer, const QString& userId = QStringLiteral("stu-1"));
    // field() and send() look children up by object name, so renaming either one in the pop-up
    // gives a null pointer here and the cases crash instead of failing a comparison.
    static QLineEdit* field(CSpecificRedPackets* p) { return p->findChild<QLineEdit*>(QStringLiteral("coinNumEdit")); }
    static QPushButton* send(CSpecificRedPackets* p) { return p->findChild<QPushButton*>(QStringLiteral("sendButton")); }
    // Hidden toasts are collected as well as visible ones, so comparing the whole list also
    // catches a second toast that a case did not expect.
    static QStringList toasts(QWidget* p)
    {
        QStringList texts;
        // The toast label has no meta object of its own.
        for (QLabel* label : p->findChildren<QLabel*>())
            if (auto* t = dynamic_cast<CToastLabel*>(label))
                texts << t->text();
        return texts;
    }

    std::unique_ptr<ActivityRoom> m_room;
    // Counts answers of whatever kind the facade signals. m_wire reads and zeroes it through the
    // two callbacks, so waits compare it with a value taken just before the request and not with a
    // fixed number.
    int m_arrived = 0;
    reqtest::ChannelWireRoom m_wire{[this] { return m_arrived; }, [this] { m_arrived = 0; }};
    // Guarded pointers, because a pop-up deletes itself when it closes; cleanup() would otherwise
    // delete it a second time.
    QList<QPointer<CSpecificRedPackets>> m_popups;
};

void TestRedPackets::initTestCase()
{
    m_room = std::make_unique<ActivityRoom>(Role::Teacher);
    // The role and its name end up in the chat text as supplyRole and supplyRoleName, and
    // chatTextGolden() compares both.
    CYqYavCore::instance()->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    CYqYavCore::instance()->loginInfo.selfInfo.roleName = QStringLiteral("老师");
    connect(CSocketControl::instance(), &CSocketControl::sigRedPacketsResponse, this, [this] { ++m_arrived; });
    m_wire.open();
}

void TestRedPackets::cleanupTestCase()
{
    // The facade's connection ends (its internals are not reachable from here), then the server.
    CSocketControl::instance()->quit(11);
    // The end of the connection is polled, because the server must still be there while the client
    // closes; the room goes last.
    QVERIFY(reqtest::waitUntil([] { return !CSocketControl::instance()->isSocketOpened(); }, 15000));
    m_wire.settle(50);
    m_wire.server().stop();
    m_room.reset();
}

void TestRedPackets::init()
{
    m_wire.beginCase();
    // The result is dropped on purpose: it empties the recorded events, so a case that compares
    // them sees its own alone.
    m_room->takeEvents();
}

void TestRedPackets::cleanup()
{
    // A pop-up that has already closed reads as null here, and deleting null does nothing.
    for (const QPointer<CSpecificRedPackets>& p : qAsConst(m_popups))
        delete p.data();
    m_popups.clear();
}

// Opens a pop-up for `userId` whose state request the room answers with `stateAnswer` ("" leaves
// it unanswered). One student has one pop-up: a case with more opens them for other students.
CSpecificRedPackets* TestRedPackets::open(const QString& stateAnswer, const QString& userId)
{
    m_wire.script(stateAnswer.isEmpty() ? QStringLiteral("never specific_red_packet_state")
                                        : QStringLiteral("answer specific_red_packet_state ") + stateAnswer);
    // Read before the pop-up opens, since opening it sends the state request. Read afterwards, it
    // could already include a quick answer, and the wait below would run its full 10 s.
    const int before = m_arrived;
    auto* p = CSpecificRedPackets::showSpecificRedPackets(m_room->window(), userId,
                                                          QStringLiteral("<b>Ada</b>"), QPoint(100, 100),
                                                          QRect(0, 0, 1280, 720));
    m_popups << p;
    // With no answer due the pop-up is returned at once with its start values, 1 send and 60
    // coins. A timeout of the wait is not reported here; the comparisons in the case show it.
    if (!stateAnswer.isEmpty())
        reqtest::waitUntil([&] { return m_arrived > before; }, 10000);
    return p;
}

void TestRedPackets::inputRule_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("sendable");
    QTest::addColumn<QString>("toast");
    const QString sixty = R"([{"success":true,"data":{"remainAwardQuantity":2,"maxCoinAmount":60}}])";
    QTest::newRow("within") << sixty << "25" << "25" << true << "";
    QTest::newRow("the maximum") << sixty << "60" << "60" << true << "";
    // 75 against a maximum of 60: the field is rewritten to 60, the toast names the limit, and the
    // corrected amount can be sent.
    QTest::newRow("above is cut back") << sixty << "75" << "60" << true << "发送数量不得超过60";
    QTest::newRow("zero clears") << sixty << "0" << "" << false << "";
    QTest::newRow("a lone minus clears") << sixty << "-" << "" << false << "";
    // Contrast with 75 above: a number that does not fit 32 bits is cleared without a toast, not
    // cut back to 60.
    QTest::newRow("above 32 bits counts as 0") << sixty << "99999999999" << "" << false << "";
    // 5 is a good amount within 60, so the 0 sends left are what keeps Send off.
    QTest::newRow("no sends left") << R"([{"success":true,"data":{"remainAwardQuantity":0,"maxCoinAmount":60}}])" << "5" << "5" << false << "";
    // No answer is scripted, so the start maximum of 60 applies: 61 is one too many and becomes
    // 60. Send is on because the start value allows one send.
    QTest::newRow("start values before the answer") << "" << "61" << "60" << true << "发送数量不得超过60";
}

void TestRedPackets::inputRule()
{
    QFETCH(QString, state);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, sendable);
    QFETCH(QString, toast);
    CSpecificRedPackets* p = open(state);
    // setText() emits textChanged but not textEdited, so the rules are met here only if the pop-up
    // listens to the former.
    field(p)->setText(typed);
    QCOMPARE(field(p)->text(), shown);
    QCOMPARE(send(p)->isEnabled(), sendable);
    // Rows with no toast text compare against an empty list, which proves that the pop-up stayed
    // silent.
    QCOMPARE(toasts(p), toast.isEmpty() ? QStringList() : QStringList{toast});
}

void TestRedPackets::stateAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("toast");
    QTest::newRow("answered") << R"([{"success":true,"data":{"remainAwardQuantity":3,"maxCoinAmount":45}}])" << 3 << 45 << "最多可发45棱光币" << "";
    QTest::newRow("refused keeps the start values") << R"([{"success":false,"desc":"x"}])" << 1 << 60
                                                    << "最多可发60棱光币" << "请求失败，请重新打开";
    // One bad figure spoils the whole answer: the good 3 beside -45 is dropped too, and the start
    // values 1 and 60 remain.
    QTest::newRow("a figure that is no count") << R"([{"success":true,"data":{"remainAwardQuantity":3,"maxCoinAmount":-45}}])" << 1 << 60
                                               << "最多可发60棱光币" << "请求失败，请重新打开";
}

void TestRedPackets::stateAnswers()
{
    QFETCH(QString, answer);
    QFETCH(int, remaining);
    QFETCH(int, maximum);
    QFETCH(QString, placeholder);
    QFETCH(QString, toast);
    CSpecificRedPackets* p = open(answer);
    QCOMPARE(p->remainingSends(), remaining);
    QCOMPARE(p->maxCoins(), maximum);
    QCOMPARE(field(p)->placeholderText(), placeholder);
    QCOMPARE(toasts(p), toast.isEmpty() ? QStringList() : QStringList{toast});
    // The student's name in the client's font, not a family Debian lacks.
    QCOMPARE(YqPaintedTexts::familiesOf(p, QStringLiteral("Ada")), QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});

    // A negative maximum handed on by the facade becomes 0: every amount is then cut back and cleared.
    CSpecificRedPackets* q = open(QString(), QStringLiteral("stu-2"));
    // Delivered straight through the facade because the row with -45 shows that such a figure is
    // refused on the way from the room. The second pop-up still waits for its state answer, so it
    // accepts this one and reads the text "-5" as its maximum.
    CSocketControl::instance()->deliverRedPacketsResponse(SE_SPECIFIC_RED_PACKET_STATE_ACK, QStringLiteral("-5"), 2, {});
    QCOMPARE(q->maxCoins(), 0);
    field(q)->setText(QStringLiteral("3"));
    QCOMPARE(field(q)->text(), QString());
    QVERIFY(!send(q)->isEnabled());

    // No sends left: hovering the send button says so.
    CSpecificRedPackets* r = open(R"([{"success":true,"data":{"remainAwardQuantity":0,"maxCoinAmount":60}}])",
                                  QStringLiteral("stu-3"));
    // The event goes directly to the button, so the result does not depend on where the real mouse
    // pointer stands.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(send(r), &enter);
    QCOMPARE(toasts(r), QStringList{QStringLiteral("本堂课发送红包次数已用完")});
}

void TestRedPackets::awardAnswers_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("toast");
    // Builds the script line for a refused award with the given reason. Four reasons have their
    // own words in the rows below; "boom" stands for an unknown one and gets the general text.
    auto refused = [](const char* desc) {
        return QStringLiteral("answer award_specific_red_packet [{\"success\":false,\"desc\":\"%1\"}]").arg(desc);
    };
    QTest::newRow("too much") << refused("red_packet_amount_excess") << "红包金额过大";
    QTest::newRow("too frequent") << refused("red_packet_too_frequent") << "距离上一次发红包超过1分钟才能发哦";
    QTest::newRow("none left") << refused("red_packet_remain_quantity_deficiency") << "红包次数已用完";
    QTest::newRow("offline") << refused("user_offline") << "发送失败，当前学生已离线";
    QTest::newRow("other") << refused("boom") << "请求失败";
    // The room reports success here, but the -1 among the figures makes it count as a failure, so
    // no chat message may follow.
    QTest::newRow("bad figures") << "answer award_specific_red_packet [{\"success\":true,\"data\":[-1,5]}]" << "请求失败";
    QTest::newRow("never answered") << "never award_specific_red_packet" << "请求失败";
}

void TestRedPackets::awardAnswers()
{
    QFETCH(QString, script);
    QFETCH(QString, toast);
    CSpecificRedPackets* p = open(R"([{"success":true,"data":{"remainAwardQuantity":2,"maxCoinAmount":60}}])");
    QSignalSpy chat(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    m_wire.script(script);
    field(p)->setText(QStringLiteral("12"));
    send(p)->click();
    // Checked straight after the click, before the event loop can bring an answer: Send goes off
    // with the request, which stops a second click from sending twice.
    QVERIFY(!send(p)->isEnabled());
    QJsonObject sent;
    // Requests come out in the order they were sent, so the state request from opening the pop-up
    // has to be taken off before the award can be read.
    QVERIFY(m_wire.nextRequest(&sent));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("specific_red_packet_state"));
    QVERIFY(m_wire.nextRequest(&sent));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("award_specific_red_packet"));
    // The student comes first and the amount second, as the number 12 and not as text.
    QCOMPARE(QJsonDocument(sent.value("args").toArray()).toJson(QJsonDocument::Compact), QByteArray(R"(["stu-1",12])"));
    // An unanswered request ends after the facade's 15 s.
    QVERIFY(reqtest::waitUntil([&] { return !toasts(p).isEmpty(); }, 60000));
    QCOMPARE(toasts(p), QStringList{toast});
    QCOMPARE(chat.size(), 0);
    QVERIFY(send(p)->isEnabled()); // the teacher may try again
    QVERIFY(p->isVisible());
}

void TestRedPackets::successPostsAndCloses()
{
    CSpecificRedPackets* p = open(R"([{"success":true,"data":{"remainAwardQuantity":2,"maxCoinAmount":60}}])");
    // The pop-up deletes itself after a success, so its end is watched through a guarded pointer;
    // p must not be used after the last line.
    QPointer<CSpecificRedPackets> alive(p);
    QSignalSpy chat(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    // The second figure is 2^53 + 2. From 2^53 on a double no longer holds each whole number,
    // though this even one still fits.
    m_wire.script(R"(answer award_specific_red_packet [{"success":true,"data":[1700000000123,9007199254740994]}])");
    field(p)->setText(QStringLiteral("7"));
    send(p)->click();
    QTRY_COMPARE_WITH_TIMEOUT(chat.size(), 1, 10000);
    QCOMPARE(chat.at(0).at(0).toString(), QStringLiteral("RED_PACKET"));
    const QString text = chat.at(0).at(1).toString();
    // Searched in the raw text, because parsing the JSON first would turn the number into a double
    // in some Qt versions and hide a badly written one.
    QVERIFY2(text.contains(QStringLiteral("\"seq\": 9007199254740994")), qPrintable(text));
    QCOMPARE(QJsonDocument::fromJson(text.toUtf8()).object().value("ts").toString(), QStringLiteral("1700000000123"));
    QCOMPARE(toasts(p), QStringList{QStringLiteral("红包发送成功")});
    // Here Send stays off, unlike after a refusal, as the pop-up is about to close.
    QVERIFY(!send(p)->isEnabled());
    QCOMPARE(m_room->takeEvents(), QStringList{QStringLiteral("rsrpack/0090")});
    QTRY_VERIFY_WITH_TIMEOUT(!alive, 10000);
}

void TestRedPackets::oneAnswerOnePopup()
{
    // Two pop-ups: only the one that sent takes the award answer, and it posts one chat packet.
    CSpecificRedPackets* idle = open(R"([{"success":true,"data":{"remainAwardQuantity":2,"maxCoinAmount":60}}])");
    CSpecificRedPackets* sender = open(R"([{"success":true,"data":{"remainAwardQuantity":2,"maxCoinAmount":60}}])",
                                       QStringLiteral("stu-2"));
    QSignalSpy chat(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    // 3000000000 is above 2147483647, the largest signed 32-bit number, so a sequence number
    // squeezed through an int would show up wrong in the chat text.
    m_wire.script(R"(answer award_specific_red_packet [{"success":true,"data":[1700000000000,3000000000]}])");
    field(idle)->setText(QStringLiteral("4"));
    field(sender)->setText(QStringLiteral("9"));
    send(sender)->click();
    QTRY_COMPARE_WITH_TIMEOUT(chat.size(), 1, 10000);
    // Leaves time for a second chat packet to turn up; without the pause the count below would be
    // checked too early to catch one.
    m_wire.settle(200);
    QCOMPARE(chat.size(), 1);
    QVERIFY(chat.at(0).at(1).toString().contains(QStringLiteral("\"seq\": 3000000000")));
    QCOMPARE(toasts(idle), QStringList());
    // The 4 typed into the idle pop-up can still be sent, so the other one's award did not lock
    // it.
    QVERIFY(send(idle)->isEnabled());
    // A stray state answer changes nothing on a pop-up that asked nothing.
    CSocketControl::instance()->deliverRedPacketsResponse(SE_SPECIFIC_RED_PACKET_STATE_ACK, QStringLiteral("5"), 0, {});
    QCOMPARE(idle->maxCoins(), 60);
    QCOMPARE(idle->remainingSends(), 2);
}

void TestRedPackets::chatTextGolden()
{
    // 9007199254740995 is 2^53 + 3, which a double cannot hold: it would round to
    // 9007199254740996. The text is therefore right only if the number was written from a 64-bit
    // integer. The tags in the name must come through unchanged.
    const QString text = CSpecificRedPackets::chatText(7, QStringLiteral("<b>Ada</b>"), 9007199254740995LL, 1700000000123LL);
    const QJsonObject golden = QJsonDocument::fromJson(R"({
        "coinAmount": 7, "firstUsername": "<b>Ada</b>", "redPacketSubject": "SPECIFY_USER",
        "seq": 0, "supplyRole": "TEACHER", "supplyRoleName": "老师", "ts": "1700000000123", "type": "RED_PACKET"})")
                                   .object();
    const QJsonObject got = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(got.keys(), golden.keys());
    for (const QString& key : golden.keys()) {
        // Types are compared on their own so that a number sent as text is caught: in this message
        // coinAmount is a number while ts is text.
        QCOMPARE(got.value(key).type(), golden.value(key).type());
        // seq is 0 in the golden object and is left out here; it is checked in the raw text below,
        // where its line also fixes the indented layout.
        if (key != QLatin1String("seq"))
            QCOMPARE(got.value(key), golden.value(key));
    }
    // The number stays whole in the text, past what a double holds.
    QVERIFY2(text.contains(QStringLiteral("\n    \"seq\": 9007199254740995,\n")), qPrintable(text));
}

void TestRedPackets::placement_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("expected");
    // A 244 x 160 pop-up inside (100, 50) 800 x 600: right edge 900, bottom edge 650.
    QTest::newRow("room right and below") << QPoint(300, 200) << QPoint(300, 200);
    // 656 + 244 = 900 and 490 + 160 = 650: touching both edges still counts as fitting.
    QTest::newRow("just fits") << QPoint(656, 490) << QPoint(656, 490);
    // 657 + 244 = 901 is one pixel too far, so the pop-up flips to the left of the point: 657 -
    // 244 = 413. It is not just pushed back to 656.
    QTest::newRow("past the right edge") << QPoint(657, 200) << QPoint(413, 200);
    // The same flip upwards: 491 + 160 = 651 passes 650, so the top becomes 491 - 160 = 331.
    QTest::newRow("past the bottom edge") << QPoint(300, 491) << QPoint(300, 331);
    // The two directions are decided separately and can both flip: 880 - 244 = 636 and 640 - 160 =
    // 480.
    QTest::newRow("past both") << QPoint(880, 640) << QPoint(636, 480);
}

void TestRedPackets::placement()
{
    QFETCH(QPoint, point);
    QFETCH(QPoint, expected);
    QCOMPARE(CSpecificRedPackets::placeFor(QSize(244, 160), point, QRect(100, 50, 800, 600)), expected);
}

void TestRedPackets::closesOnDeactivation()
{
    // Opened near the bottom right corner of its limit: it opens left of and above the point.
    m_wire.script(QStringLiteral("never specific_red_packet_state"));
    const QRect limit = m_room->window()->geometry();
    // QRect::bottomRight() is the last pixel inside the rectangle. 20 px from there is too little
    // room for the pop-up in either direction, so both flips apply.
    const QPoint corner = limit.bottomRight() - QPoint(20, 20);
    QPointer<CSpecificRedPackets> p = CSpecificRedPackets::showSpecificRedPackets(
        m_room->window(), QStringLiteral("stu-2"), QStringLiteral("Bo"), corner, limit);
    m_popups << p.data();
    // The pop-up must really be on screen before its position is read and before another window
    // can take the activation from it.
    QVERIFY(QTest::qWaitForWindowExposed(p.data(), 10000));
    QCOMPARE(p->pos(), corner - QPoint(p->width(), p->height()));
    QVERIFY(p->isVisible());
    // Another window taking the activation closes (and deletes) it.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!p, 10000);
}

QTEST_MAIN(TestRedPackets)
#include "tst_redpackets.moc"
