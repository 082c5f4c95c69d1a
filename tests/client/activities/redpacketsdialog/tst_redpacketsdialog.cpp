// The teacher's red-packet dialog: the input and send rules, the subject list, the state and
// award answers as the room gives them, the chat text, the history tab's paging, and answers
// acting only on the window that asked (64-bit sequence numbers kept whole throughout).
#include "ActivityFixture.h"
#include "CMessageTip.h"
#include "CRedPacketsDialog.h"
#include "CRedPacketsMenu.h"
#include "CSocketControl.h"
#include "CToastMessage.h"
#include "CTipsWidget.h"
#include "ChannelWireRoom.h"
#include "RedPacketsHistoryWidgets.h"
#include "RedPacketsRecords.h"
#include "RedPacketsSendWidgets.h"
#include "WidgetTestKit.h"
#include "WidgetFont.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using activitytest::ActivityRoom;
using activitytest::Role;

namespace {

// Two sends left and at most 10 coins for each student; with the five students of "WHOLE" below
// this gives the limits 5 and 50 that many cases use.
const char kState[] = R"([{"success":true,"data":[2,10]}])";
// Keys come in byte order over the wire; the list puts "WHOLE" first.
const char kSubjects[] = R"([{"success":true,"data":{"EXAM_CORRECT_RATE_100":["a"],"EXAM_CORRECT_RATE_80":["a","b"],)"
                         R"("EXAM_RECENT_CORRECT":["a","b","c"],"TEAM_A":["a","b","c","d"],"WHOLE":["a","b","c","d","e"]}}])";

// Builds the room's answer for one result page. Row i is named stu<i> inside italic tags and got i
// + 1 coins, and row 0 has the best luck; three rows thus hold 1, 2 and 3 coins. The totals (3 of
// 4 students, 30 of 40 coins) are fixed and do not follow the rows, so a label that added up the
// rows would be caught. Zero rows give the page of a packet that nobody has taken.
QString pageAnswer(int pageNum, int totalPage, int rows)
{
    QJsonArray results;
    for (int i = 0; i < rows; ++i)
        results.append(QJsonObject{{"username", QStringLiteral("<i>stu%1</i>").arg(i)}, {"grabCoin", i + 1},
                                   {"grabTS", 1700000000000.0}, {"bestLuck", i == 0}});
    const QJsonObject data{{"grabStuCount", 3}, {"awardStuCount", 4}, {"grabCoinAmount", 30}, {"awardCoinAmount", 40},
                           {"pageNum", pageNum}, {"totalPage", totalPage}, {"redPacketResults", results}};
    return QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{{"success", true}, {"data", data}}}).toJson(QJsonDocument::Compact));
}

} // namespace

// Covers CRedPacketsDialog and, in the cases whose names start with menu, the separate menu with
// its own send and history windows. One room and one connection last for the whole run. A script
// set with m_wire.script() decides how the room answers a named request, so it has to be in place
// before the click or the window that sends the request.
class TestRedPacketsDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void inputRule_data();
    void inputRule();
    void subjectOrder();
    void subjectListBadInput();
    void sendRule();
    void stateAnswers_data();
    void stateAnswers();
    void awardRefusals_data();
    void awardRefusals();
    void awardSuccess();
    void awardPendingKeepsSendOff();
    void oneAnswerOneWindow();
    void chatTextGolden();
    void historyPaging();
    void historyEmptyStates();
    void twoHistoriesOnePayloadEach();
    void testModeSendsNothing();
    void menuSendAmounts();
    void menuTargetRequest();
    void menuSend();
    void menuWithoutHistory();
    void menuHistory();

private:
    CRedPacketsDialog* open(const QString& state = QString::fromLatin1(kState),
                            const QString& subjects = QString::fromLatin1(kSubjects));
    static QLineEdit* amount(CRedPacketsDialog* d) { return d->findChild<QLineEdit*>(QStringLiteral("moneyEdit")); }
    static QPushButton* button(QWidget* d, const char* name) { return d->findChild<QPushButton*>(QLatin1String(name)); }
    static QLabel* label(QWidget* d, const char* name) { return d->findChild<QLabel*>(QLatin1String(name)); }
    // Reads the labels inside each toast, hidden toasts included. The length test drops
    // one-character labels, so a toast text of a single character would be dropped with them.
    static QStringList toasts(QWidget* d)
    {
        QStringList texts;
        for (CToastMessage* toast : d->findChildren<CToastMessage*>())
            for (QLabel* l : toast->findChildren<QLabel*>())
                if (l->text().size() > 1) // not the icon's glyph
                    texts << l->text();
        return texts;
    }
    QStringList requestNames(int quietMs = 300);

    std::unique_ptr<ActivityRoom> m_room;
    // Counts the facade's answers of every kind. Waits compare it with a value taken before the
    // action, because one action can bring one answer or two.
    int m_arrived = 0;
    reqtest::ChannelWireRoom m_wire{[this] { return m_arrived; }, [this] { m_arrived = 0; }};
    // Guarded pointers, because a dialog deletes itself after a successful award and cleanup()
    // must not delete it again.
    QList<QPointer<CRedPacketsDialog>> m_dialogs;
};

void TestRedPacketsDialog::initTestCase()
{
    m_room = std::make_unique<ActivityRoom>(Role::Teacher);
    // chatTextGolden() expects this role and name in the message, so they are set before a case
    // runs.
    CYqYavCore::instance()->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    CYqYavCore::instance()->loginInfo.selfInfo.roleName = QStringLiteral("老师");
    connect(CSocketControl::instance(), &CSocketControl::sigRedPacketsResponse, this, [this] { ++m_arrived; });
    m_wire.open();
}

void TestRedPacketsDialog::cleanupTestCase()
{
    CSocketControl::instance()->quit(11);
    // The client's connection must be seen to end before the server stops and the room goes.
    QVERIFY(reqtest::waitUntil([] { return !CSocketControl::instance()->isSocketOpened(); }, 15000));
    m_wire.settle(50);
    m_wire.server().stop();
    m_room.reset();
}

void TestRedPacketsDialog::init()
{
    m_wire.beginCase();
    m_room->takeEvents();
}

void TestRedPacketsDialog::cleanup()
{
    for (const QPointer<CRedPacketsDialog>& d : qAsConst(m_dialogs))
        delete d.data();
    m_dialogs.clear();
    // testModeSendsNothing() sets this flag. Resetting it here and not in that case also covers a
    // failed check, which leaves the case early and would put later cases in test mode.
    CYqYavCore::instance()->loginInfo.useConfigLoginForTest = false;
}

// A dialog whose state and subject requests the room has answered with `state` and `subjects`.
CRedPacketsDialog* TestRedPacketsDialog::open(const QString& state, const QString& subjects)
{
    // Both scripts come before the dialog, because the dialog sends its two requests by itself
    // while opening.
    m_wire.script(QStringLiteral("answer red_packet_state ") + state);
    m_wire.script(QStringLiteral("answer whole_interact_subject_target_user ") + subjects);
    const int before = m_arrived;
    auto* d = new CRedPacketsDialog(m_room->window());
    m_dialogs << d;
    d->show();
    // Waits for two answers, state and subjects. A refusal counts as an answer too, so cases with
    // a refused state come through here without a delay. A timeout is left for the comparisons in
    // the case to show.
    reqtest::waitUntil([&] { return m_arrived >= before + 2; }, 10000);
    return d;
}

// The names of the requests the server saw since the case began, until it is quiet.
QStringList TestRedPacketsDialog::requestNames(int quietMs)
{
    QStringList names;
    QJsonObject sent;
    // Taking a request removes it from the record. A call therefore also serves to drop older
    // requests, and a later nextRequest() starts with what was sent afterwards. The loop ends when
    // nothing comes for quietMs.
    while (m_wire.nextRequest(&sent, quietMs))
        names << sent.value("name").toString();
    return names;
}

void TestRedPacketsDialog::inputRule_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("valid");
    // 5 students, 10 coins each at most.
    QTest::newRow("random, the count") << "RANDOM" << "5" << 5 << true;
    // The typed amount of a random packet is the total: 5 students at 10 coins each allow up to
    // 50.
    QTest::newRow("random, count x maximum") << "RANDOM" << "50" << 5 << true;
    // Four coins cannot give five students one coin each.
    QTest::newRow("random, below the count") << "RANDOM" << "4" << 5 << false;
    QTest::newRow("random, above count x maximum") << "RANDOM" << "51" << 5 << false;
    // For equal packets the amount is what one student gets, so the limits are 1 and 10 however
    // many students there are.
    QTest::newRow("equal, one each") << "EQUALITY" << "1" << 5 << true;
    QTest::newRow("equal, the maximum") << "EQUALITY" << "10" << 5 << true;
    QTest::newRow("equal, above the maximum") << "EQUALITY" << "11" << 5 << false;
    QTest::newRow("zero") << "EQUALITY" << "0" << 5 << false;
    QTest::newRow("empty") << "RANDOM" << "" << 5 << false;
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would be 1, a valid amount, so this row shows
    // that the number is refused and not wrapped.
    QTest::newRow("above 32 bits counts as 0") << "EQUALITY" << "4294967297" << 5 << false;
    // 1 is a good amount on its own; with nobody to receive it, it is still refused.
    QTest::newRow("no student") << "EQUALITY" << "1" << 0 << false;
    QTest::newRow("negative count") << "RANDOM" << "5" << -5 << false;
}

void TestRedPacketsDialog::inputRule()
{
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(int, count);
    QFETCH(bool, valid);
    // The rule is a static function with the maximum of 10 passed in, so the rows need no window
    // and no room.
    QCOMPARE(CRedPacketsDialog::isInputValid(type, typed, count, 10), valid);
}

void TestRedPacketsDialog::subjectOrder()
{
    CRedPacketsDialog* d = open();
    QStringList rows;
    for (CSelectButton* b : d->subjectPopup()->buttons())
        rows << QStringLiteral("%1 %2 %3").arg(b->getRedPacketsSubject().subject, b->getRedPacketsSubject().subjectName).arg(b->getRedPacketsSubject().userCount);
    // The key decides the order and the name: "WHOLE" moves to the front, the known keys follow in
    // the dialog's own order, and the unknown TEAM_A comes last. TEAM_A has no name, which
    // explains the two spaces before its count. Each count is the length of the user list in the
    // answer.
    QCOMPARE(rows, (QStringList{"WHOLE 全部学生 5", "EXAM_RECENT_CORRECT 本题正确的学生 3", "EXAM_CORRECT_RATE_100 答题准确率100%的学生 1",
                                "EXAM_CORRECT_RATE_80 答题准确率超过80%的学生 2", "TEAM_A  4"}));
    QCOMPARE(d->subjectPopup()->height(), 150);
    QVERIFY(d->subjectPopup()->buttons().first()->isSelected());
    QCOMPARE(d->subjectKey(), QStringLiteral("WHOLE"));
    QCOMPARE(label(d, "subjectNameLabel")->text(), QStringLiteral("全部学生"));
    // A random packet starts at the number of students, the smallest total that can be sent.
    QCOMPARE(amount(d)->text(), QStringLiteral("5"));

    // The popup drops below the subject button; a row chooses and closes it.
    QTest::mouseClick(button(d, "subjectButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(d->subjectPopup()->isVisible(), 10000);
    // The popup's position is in screen coordinates, so the point 37 px below the button's top is
    // mapped to the screen before the comparison.
    QCOMPARE(d->subjectPopup()->pos(), button(d, "subjectButton")->mapToGlobal(QPoint(0, 37)));
    widgettest::saveShot(d->subjectPopup(), QStringLiteral("red-packets-subjects"));
    d->subjectPopup()->buttons().at(1)->click();
    QVERIFY(!d->subjectPopup()->isVisible());
    QCOMPARE(d->subjectKey(), QStringLiteral("EXAM_RECENT_CORRECT"));
    QCOMPARE(amount(d)->text(), QStringLiteral("3")); // RANDOM: the new count
    // The rows exclude each other: choosing the second takes the mark off the first.
    QVERIFY(!d->subjectPopup()->buttons().at(0)->isSelected());
}

void TestRedPacketsDialog::subjectListBadInput()
{
    // Works without a dialog or parent, so the list can be fed entries here directly, without
    // going through an answer from the room.
    CPopupSelectWidget popup(nullptr);
    QSignalSpy chosen(&popup, &CPopupSelectWidget::sigRedPacketsSubjectChanged);
    // Holds one entry for each odd input: a known key with a foreign name, an empty key, a
    // negative count, a repeated key and an unknown key with markup in it.
    QList<RedPacketsSubject> list{{"EXAM_CORRECT_RATE_80", "x", 2}, {"", "empty", 3}, {"WHOLE", "", -4},
                                  {"EXAM_CORRECT_RATE_80", "again", 9}, {"<b>K</b>", "<b>kept</b>", 1}};
    popup.updateItems(&list);
    QStringList rows;
    for (CSelectButton* b : popup.buttons())
        rows << QStringLiteral("%1|%2|%3").arg(b->getRedPacketsSubject().subject, b->getRedPacketsSubject().subjectName).arg(b->getRedPacketsSubject().userCount);
    // Five entries become three rows. The empty key is dropped, and of the repeated key the first
    // entry stays with its count of 2. Known keys get their fixed names in place of "x" and the
    // empty one, and -4 becomes 0. The unknown key keeps the name it came with.
    QCOMPARE(rows, (QStringList{"WHOLE|全部学生|0", "EXAM_CORRECT_RATE_80|答题准确率超过80%的学生|2", "<b>K</b>|<b>kept</b>|1"}));
    // Filling the list chooses its first row by itself and reports that once, so the receiver has
    // a subject without a click.
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).value<RedPacketsSubject>().subject, QStringLiteral("WHOLE"));
    // Names are plain text.
    for (QLabel* l : popup.buttons().last()->findChildren<QLabel*>())
        QCOMPARE(l->textFormat(), Qt::PlainText);
    // A null list chooses the first again; an empty one leaves no rows and 60 px.
    popup.updateItems(nullptr);
    // The null list brought a second signal.
    QCOMPARE(chosen.size(), 2);
    QList<RedPacketsSubject> none;
    popup.updateItems(&none);
    QVERIFY(popup.buttons().isEmpty());
    QCOMPARE(popup.height(), 60);
    // Still two signals: an empty list has no row to choose, so nothing is reported.
    QCOMPARE(chosen.size(), 2);
}

void TestRedPacketsDialog::sendRule()
{
    CRedPacketsDialog* d = open();
    QPushButton* send = button(d, "sendButton");
    widgettest::saveShot(d, QStringLiteral("red-packets-send-random"));
    // The amount's unit in the client's font, not a family Debian lacks.
    QStringList unitFamilies;
    // Goes through what the widget really paints, as the unit is looked for among painted texts
    // and not read from a label.
    for (const YqPaintedTexts::Text& text : YqPaintedTexts::of(d->findChild<QWidget*>(QStringLiteral("moneyWidget"))))
        if (text.text == QStringLiteral("棱光币"))
            unitFamilies << text.family;
    QCOMPARE(unitFamilies, QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
    QVERIFY(send->isEnabled());
    // The limits are 5 and 50. Good and bad amounts take turns, so Send has to go on again after
    // it was off, and an empty field has to turn it off.
    const QList<QPair<QString, bool>> random{{"51", false}, {"4", false}, {"50", true}, {"", false}, {"5", true}};
    for (const auto& row : random) {
        amount(d)->setText(row.first);
        QCOMPARE(send->isEnabled(), row.second);
    }
    // A refused amount opens the prompt over the field and sends nothing.
    amount(d)->setText(QStringLiteral("51"));
    // The slot is called directly because Send is off for 51, and a click on a disabled button
    // does nothing. The slot has to refuse the amount by itself.
    d->onBtSendClicked();
    // Reading the names waits until the server is quiet, so an award sent by mistake would show up
    // as a third entry.
    QCOMPARE(requestNames(), (QStringList{"red_packet_state", "whole_interact_subject_target_user"}));
    // Counts visible prompts alone, as the dialog may keep hidden ones as children.
    auto tips = [&] {
        QStringList texts;
        for (CTipsWidget* t : d->findChildren<CTipsWidget*>())
            if (t->isVisible())
                texts << t->text();
        return texts;
    };
    QTRY_COMPARE_WITH_TIMEOUT(tips(), QStringList{QStringLiteral("金额不可超过50，不可低于5")}, 10000);
    widgettest::saveShot(d->findChild<CTipsWidget*>(), QStringLiteral("red-packets-send-prompt"));

    // Equal packets: one each at first, the total follows the amount; the subject keeps the amount.
    button(d, "typeLink")->click();
    QCOMPARE(d->packetType(), QStringLiteral("EQUALITY"));
    // Switching the type sets a fresh amount: 1 for each student here, where the random packet had
    // the total 5.
    QCOMPARE(amount(d)->text(), QStringLiteral("1"));
    QCOMPARE(label(d, "amountLabel")->text(), QStringLiteral("每人获得"));
    QVERIFY(label(d, "luckyMark")->isHidden());
    QVERIFY(!label(d, "totalLabel")->isHidden());
    amount(d)->setText(QStringLiteral("10"));
    QVERIFY(send->isEnabled());
    // 10 for each of 5 students makes 50. The label holds rich text, so the number is looked for
    // together with the end of its span.
    QVERIFY(label(d, "totalLabel")->text().contains(QStringLiteral(">50</span>")));
    widgettest::saveShot(d, QStringLiteral("red-packets-send-equal"));
    amount(d)->setText(QStringLiteral("11"));
    QVERIFY(!send->isEnabled());
    amount(d)->setText(QStringLiteral("2"));
    d->subjectPopup()->buttons().at(1)->click();
    // Equal packets keep the typed 2 when the subject changes, while a random one starts again at
    // the new count. The total follows the 3 students of the new subject: 2 x 3 = 6.
    QCOMPARE(amount(d)->text(), QStringLiteral("2"));
    QVERIFY(label(d, "totalLabel")->text().contains(QStringLiteral(">6</span>")));
    button(d, "typeLink")->click();
    // Back to random, the amount is set to the student count of the subject chosen in between, 3
    // and not the earlier 5.
    QCOMPARE(amount(d)->text(), QStringLiteral("3"));
    QVERIFY(label(d, "totalLabel")->isHidden());
}

void TestRedPacketsDialog::stateAnswers_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("sendable");
    QTest::addColumn<QString>("toast");
    QTest::newRow("answered") << kState << 2 << 10 << "你还可以发2次" << true << "";
    // The maximum is still good here, so the missing sends are what turns Send off.
    QTest::newRow("none left") << R"([{"success":true,"data":[0,10]}])" << 0 << 10 << "你还可以发0次" << false << "";
    QTest::newRow("refused") << R"([{"success":false,"desc":"busy"}])" << 0 << 0 << "你还可以发0次" << false
                             << "请求失败，请重新打开(busy)";
    // 4294967297 would be 1 if it were cut to 32 bits. The whole answer is refused instead, and
    // the good 2 beside it is dropped, so both values stay 0.
    QTest::newRow("a maximum past 32 bits") << R"([{"success":true,"data":[2,4294967297]}])" << 0 << 0 << "你还可以发0次"
                                            << false << "请求失败，请重新打开";
    // The toast column is left empty because its wording comes from elsewhere; the case checks
    // only that one toast appeared.
    QTest::newRow("a figure that is text") << R"([{"success":true,"data":["x",10]}])" << 0 << 0 << "你还可以发0次" << false
                                           << "";
}

void TestRedPacketsDialog::stateAnswers()
{
    QFETCH(QString, state);
    QFETCH(int, remaining);
    QFETCH(int, maximum);
    QFETCH(QString, line);
    QFETCH(bool, sendable);
    QFETCH(QString, toast);
    CRedPacketsDialog* d = open(state);
    QCOMPARE(d->remainingSends(), remaining);
    QCOMPARE(d->maxCoinsPerStudent(), maximum);
    QCOMPARE(label(d, "remainingLabel")->text(), line);
    QCOMPARE(button(d, "sendButton")->isEnabled(), sendable);
    if (!toast.isEmpty())
        QCOMPARE(toasts(d), QStringList{toast});
    else if (QTest::currentDataTag() != QByteArray("a figure that is text"))
        QCOMPARE(toasts(d), QStringList());
    else
        QVERIFY(toasts(d).size() == 1); // the channel's own words for it
    // Of the rows with no sends, just "none left" gets in here: a failed answer leaves the maximum
    // at 0 too, and then the line about used-up sends would be wrong.
    if (remaining == 0 && maximum > 0) {
        QVERIFY(label(d, "remainingLabel")->styleSheet().contains(QStringLiteral("#EF4F4C")));
        QEvent enter(QEvent::Enter);
        // Sent directly to the button, which is disabled at this point, so the real mouse pointer
        // plays no part.
        QCoreApplication::sendEvent(button(d, "sendButton"), &enter);
        QStringList shown;
        for (CTipsWidget* t : d->findChildren<CTipsWidget*>())
            shown << t->text();
        // Prompts are collected without looking at their visibility, so this also shows that
        // hovering made a single one.
        QCOMPARE(shown, QStringList{QStringLiteral("本课堂发红包次数已用完")});
        widgettest::saveShot(d, QStringLiteral("red-packets-send-none-left"));
    }
}

void TestRedPacketsDialog::awardRefusals_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("toast");
    // Builds the script line for a refused award. Three reasons have their own words in this
    // dialog; the others get the general text, including user_offline, which the pop-up for one
    // student does explain.
    auto refused = [](const char* desc) {
        return QStringLiteral("answer award_red_packet#1.9.0 [{\"success\":false,\"desc\":\"%1\"}]").arg(desc);
    };
    QTest::newRow("too much") << refused("red_packet_amount_excess") << "红包金额过大";
    QTest::newRow("too frequent") << refused("red_packet_too_frequent") << "距离上一次发红包超过1分钟才能发哦";
    QTest::newRow("none left") << refused("red_packet_remain_quantity_deficiency") << "红包次数已用完";
    QTest::newRow("student offline is no class-wide reason") << refused("user_offline") << "请求失败";
    QTest::newRow("other") << refused("boom") << "请求失败";
    // Success with a figure of -1 is treated as a failure: it gives the general toast and no chat
    // message.
    QTest::newRow("bad figures") << "answer award_red_packet#1.9.0 [{\"success\":true,\"data\":[-1,5]}]" << "请求失败";
    QTest::newRow("never answered") << "never award_red_packet#1.9.0" << "请求失败";
}

void TestRedPacketsDialog::awardRefusals()
{
    QFETCH(QString, script);
    QFETCH(QString, toast);
    CRedPacketsDialog* d = open();
    QSignalSpy chat(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    m_wire.script(script);
    // Nothing has to be typed first, as the dialog opens with a random packet of 5 coins for 5
    // students, which can be sent as it is.
    button(d, "sendButton")->click();
    QVERIFY(!button(d, "sendButton")->isEnabled());
    QJsonObject sent;
    // The first two requests belong to opening the dialog; the third is the award that is compared
    // below.
    QVERIFY(m_wire.nextRequest(&sent));
    QVERIFY(m_wire.nextRequest(&sent));
    QVERIFY(m_wire.nextRequest(&sent));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("award_red_packet#1.9.0"));
    QCOMPARE(sent.value("args").toArray().at(0).toObject(),
             (QJsonObject{{"redPacketSubject", "WHOLE"}, {"redPacketType", "RANDOM"}, {"coinAmount", 5}}));
    // An unanswered request ends after the facade's 15 s.
    QVERIFY(reqtest::waitUntil([&] { return !toasts(d).isEmpty(); }, 60000));
    // A list with exactly one entry, so a refusal that is reported twice fails here.
    QCOMPARE(toasts(d), QStringList{toast});
    QCOMPARE(chat.size(), 0);
    QVERIFY(button(d, "sendButton")->isEnabled()); // the teacher may try again
    // A refusal must give back the history tab as well as Send; after a success both stay off.
    QVERIFY(button(d, "historyTab")->isEnabled());
    QVERIFY(d->isVisible());
}

void TestRedPacketsDialog::awardSuccess()
{
    CRedPacketsDialog* d = open();
    QPointer<CRedPacketsDialog> alive(d);
    QSignalSpy chat(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    // The spy is an object of its own and keeps its records after the dialog has gone, which is
    // why it can still be read on the last line.
    QSignalSpy closed(d, &YqBaseMsgBox::sigCloseClicked);
    // The sequence number is 2^53 + 4, past the range in which a double holds each whole number.
    m_wire.script(R"(answer award_red_packet#1.9.0 [{"success":true,"data":[1700000000123,9007199254740996]}])");
    button(d, "typeLink")->click();
    amount(d)->setText(QStringLiteral("7"));
    button(d, "sendButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(chat.size(), 1, 10000);
    QCOMPARE(chat.at(0).at(0).toString(), QStringLiteral("RED_PACKET"));
    const QString text = chat.at(0).at(1).toString();
    QVERIFY2(text.contains(QStringLiteral("\n    \"seq\": 9007199254740996,\n")), qPrintable(text));
    const QJsonObject got = QJsonDocument::fromJson(text.toUtf8()).object();
    // For equal packets the message carries the amount for one student, 7, and not the total of
    // 35. In this dialog's message the amount and the quantity are text, whereas the pop-up for
    // one student sends its amount as a number.
    QCOMPARE(got.value("coinAmount").toString(), QStringLiteral("7"));
    QCOMPARE(got.value("packetQuantity").toString(), QStringLiteral("5"));
    QCOMPARE(got.value("ts").toString(), QStringLiteral("1700000000123"));
    QCOMPARE(toasts(d), QStringList{QStringLiteral(" 红包发送成功 ")});
    widgettest::saveShot(d, QStringLiteral("red-packets-send-success"));
    QVERIFY(!button(d, "historyTab")->isEnabled());
    QVERIFY(!button(d, "sendButton")->isEnabled());
    // 3 is a valid amount, so what keeps Send off here is the finished award and not the input
    // rule.
    amount(d)->setText(QStringLiteral("3"));
    QVERIFY(!button(d, "sendButton")->isEnabled()); // stays disabled until it closes
    // Exactly one event may be recorded for the whole send; init() emptied the list before the
    // case.
    QCOMPARE(m_room->takeEvents(), QStringList{QStringLiteral("rsrpack/0090")});
    QTRY_VERIFY_WITH_TIMEOUT(!alive, 10000);
    QCOMPARE(closed.size(), 1);
}

// While an award is out, no edit of the amount, the subject or the type turns Send on again:
// one award goes out, and its answer's chat message carries the amount sent.
void TestRedPacketsDialog::awardPendingKeepsSendOff()
{
    CRedPacketsDialog* d = open();
    QSignalSpy chat(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    // "late" holds the answer back for 2500 ms, so the edits and clicks below take place while the
    // award is still out.
    m_wire.script(R"(late award_red_packet#1.9.0 2500 [{"success":true,"data":[1700000000123,42]}])");
    QPushButton* send = button(d, "sendButton");
    QVERIFY(send->isEnabled());
    QTest::mouseClick(send, Qt::LeftButton);
    QVERIFY(!send->isEnabled());
    // 10 lies within the limits 5 and 50, so the input rule alone would turn Send on again.
    amount(d)->setText(QStringLiteral("10"));
    QVERIFY(!send->isEnabled());
    // The click does nothing while Send is off. If an edit had turned it on, this would send a
    // second award, and the count near the end would be 2.
    QTest::mouseClick(send, Qt::LeftButton);
    d->subjectPopup()->buttons().at(1)->click();
    QVERIFY(!send->isEnabled());
    QTest::mouseClick(send, Qt::LeftButton);
    button(d, "typeLink")->click();
    amount(d)->setText(QStringLiteral("7"));
    QVERIFY(!send->isEnabled());
    QTest::mouseClick(send, Qt::LeftButton);
    widgettest::saveShot(d, QStringLiteral("red-packets-award-pending"));
    QTRY_COMPARE_WITH_TIMEOUT(chat.size(), 1, 15000);
    const QJsonObject got = QJsonDocument::fromJson(chat.at(0).at(1).toString().toUtf8()).object();
    // The field shows 7 by now, the type is equal, and the subject is another one with 3 students.
    // The message still has 5 coins, 5 packets and "WHOLE", so it has to be built from values kept
    // at the moment of sending.
    QCOMPARE(got.value("coinAmount").toString(), QStringLiteral("5"));
    QCOMPARE(got.value("packetQuantity").toString(), QStringLiteral("5"));
    QCOMPARE(got.value("redPacketSubject").toString(), QStringLiteral("WHOLE"));
    // Drains the record of the whole case and counts the awards in it; the clicks made during the
    // wait must have added none.
    QCOMPARE(requestNames(500).count(QStringLiteral("award_red_packet#1.9.0")), 1);
    m_wire.settle(200);
    QCOMPARE(chat.size(), 1);
    // The answer does not turn Send back on either, because a success ends in closing the dialog.
    QVERIFY(!send->isEnabled());
}

void TestRedPacketsDialog::oneAnswerOneWindow()
{
    // Two dialogs: each takes its own state answer; only the sender takes the award answer.
    CRedPacketsDialog* idle = open(R"([{"success":true,"data":[3,10]}])");
    // The second call replaces the scripted state answer. 3 and 1 sends tell the dialogs apart, so
    // an answer that reached both would change the first one's number.
    CRedPacketsDialog* sender = open(R"([{"success":true,"data":[1,10]}])");
    QCOMPARE(idle->remainingSends(), 3);
    QCOMPARE(sender->remainingSends(), 1);
    QSignalSpy chat(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    m_wire.script(R"(answer award_red_packet#1.9.0 [{"success":true,"data":[1700000000000,3000000000]}])");
    QVERIFY(button(sender, "sendButton")->isEnabled());
    button(sender, "sendButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(chat.size(), 1, 10000);
    // Gives a wrongly doubled chat message time to arrive before the count is checked again.
    m_wire.settle(200);
    QCOMPARE(chat.size(), 1);
    QVERIFY(chat.at(0).at(1).toString().contains(QStringLiteral("\"seq\": 3000000000")));
    QCOMPARE(toasts(idle), QStringList());
    QVERIFY(button(idle, "sendButton")->isEnabled());
    // Answers nobody of them asked for change nothing.
    CSocketControl::instance()->deliverRedPacketsResponse(SE_RED_PACKET_STATE_ACK, QStringLiteral("1"), 0, {});
    CSocketControl::instance()->deliverRedPacketsResponse(SE_AWARD_RED_PACKET_ACK, QStringLiteral("5"), 0, {});
    QCOMPARE(idle->remainingSends(), 3);
    QCOMPARE(idle->maxCoinsPerStudent(), 10);
    QCOMPARE(chat.size(), 1);
}

void TestRedPacketsDialog::chatTextGolden()
{
    // 9007199254740994 is 2^53 + 2, so the number has to be checked in the text itself and not
    // through a double.
    const QString text = CRedPacketsDialog::chatText(12, 5, QStringLiteral("WHOLE"), 9007199254740994LL, 1700000000123LL);
    const QJsonObject golden = QJsonDocument::fromJson(R"({
        "coinAmount": "12", "packetQuantity": "5", "redPacketSubject": "WHOLE", "seq": 0,
        "supplyRole": "TEACHER", "supplyRoleName": "老师", "ts": "1700000000123"})")
                                   .object();
    const QJsonObject got = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(got.keys(), golden.keys());
    for (const QString& key : golden.keys()) {
        // The amount and the quantity are text in this message; comparing types first tells "12"
        // from the number 12.
        QCOMPARE(got.value(key).type(), golden.value(key).type());
        // The golden object holds 0 for seq, so only its type is compared; the value is checked in
        // the text below.
        if (key != QLatin1String("seq"))
            QCOMPARE(got.value(key), golden.value(key));
    }
    // The line break and the four spaces fix the indented layout too. The comma is there because
    // the keys are sorted and supplyRole comes after seq.
    QVERIFY2(text.contains(QStringLiteral("\n    \"seq\": 9007199254740994,\n")), qPrintable(text));
}

// Follows one dialog through a chain of steps, each of which starts from the state the last one
// left. Scripts are replaced just before the click that needs them, and most waits look for a
// value which the new answer changes, so that an old value cannot end the wait too early.
void TestRedPacketsDialog::historyPaging()
{
    CRedPacketsDialog* d = open();
    m_wire.script(R"(answer red_packet_list [{"success":true,"data":[)"
                  R"({"seq":9007199254740994,"ts":1700000000000,"redPacketType":"RANDOM"},)"
                  R"({"seq":3000000000,"ts":1700000060000,"redPacketType":"EQUALITY"}]}])");
    // Scripted together with the list, because the dialog chooses the first packet by itself and
    // asks for its page without a further click.
    m_wire.script(QStringLiteral("answer red_packet_result_page ") + pageAnswer(1, 2, 3));
    requestNames(); // the opening's two
    button(d, "historyTab")->click();
    // The loading cover must be up right after the click, before an answer can have been handled.
    QVERIFY(d->findChild<QWidget*>(QStringLiteral("loading"))->isVisible());
    widgettest::saveShot(d, QStringLiteral("red-packets-history-loading"));
    QTRY_COMPARE_WITH_TIMEOUT(d->resultItems().size(), 3, 10000);
    QVERIFY(!d->findChild<QWidget*>(QStringLiteral("loading"))->isVisible());
    QCOMPARE(d->historyButtons().size(), 2);
    // The button keeps its packet's sequence number as a property; read as a 64-bit value it must
    // still be whole, as the page request is made from it.
    QCOMPARE(d->historyButtons().at(0)->property("red_packets_seq").toLongLong(), 9007199254740994LL);
    QCOMPARE(d->historyButtons().at(1)->property("red_packets_seq").toLongLong(), 3000000000LL);
    QVERIFY(d->historyButtons().at(0)->isChecked());
    // The mark belongs to random packets, so the second one, an equal packet, has none.
    QVERIFY(d->historyButtons().at(0)->hasLuckyMark());
    QVERIFY(!d->historyButtons().at(1)->hasLuckyMark());
    QCOMPARE(d->historyButtons().at(0)->text(), redpackets::clockText(1700000000000LL));
    QJsonObject sent;
    // The opening's requests were drained above, so the first one here is the list and the next
    // the page of its first packet.
    QVERIFY(m_wire.nextRequest(&sent));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("red_packet_list"));
    QVERIFY(m_wire.nextRequest(&sent));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("red_packet_result_page"));
    const QJsonObject asked = sent.value("args").toArray().at(0).toObject();
    QCOMPARE(asked.value("seq").toVariant().toLongLong(), 9007199254740994LL);
    QCOMPARE(asked.value("pageNum").toInt(), 1);
    // The tags are shown as they came, so the name is treated as plain text.
    QCOMPARE(d->resultItems().at(0)->nameText(), QStringLiteral("<i>stu0</i>"));
    QVERIFY(d->resultItems().at(0)->bestLuckIcon() && d->resultItems().at(0)->bestLuckIcon()->isVisible());
    QCOMPARE(d->resultItems().at(2)->coinText(), QStringLiteral("3"));
    // 3 of 4 comes from the totals in the answer and not from the number of rows shown.
    QVERIFY(label(d, "grabCountLabel")->text().contains(QStringLiteral(">3</span>/4人")));
    QVERIFY(label(d, "grabAmountLabel")->text().contains(QStringLiteral(">30</span>/40棱光币")));
    QCOMPARE(label(d, "pageLabel")->text(), QStringLiteral("1/2页"));
    QVERIFY(d->findChild<QWidget*>(QStringLiteral("pagingBar"))->isVisible());
    // Page 1 of 2: there is nothing before it, so only the button for the next page is on.
    QVERIFY(!button(d, "prePage")->isEnabled());
    QVERIFY(button(d, "nextPage")->isEnabled());
    widgettest::saveShot(d, QStringLiteral("red-packets-history-page1"));

    // The last page: one row, the surplus rows hidden, ">" off.
    m_wire.script(QStringLiteral("answer red_packet_result_page ") + pageAnswer(2, 2, 1));
    button(d, "nextPage")->click();
    // The page number changes when the answer has been applied, so this waits for the result and
    // not just for the request.
    QTRY_COMPARE_WITH_TIMEOUT(d->currentPage(), 2, 10000);
    QVERIFY(m_wire.nextRequest(&sent));
    QCOMPARE(sent.value("args").toArray().at(0).toObject().value("seq").toVariant().toLongLong(), 9007199254740994LL);
    QCOMPARE(sent.value("args").toArray().at(0).toObject().value("pageNum").toInt(), 2);
    QVERIFY(d->resultItems().at(0)->isVisible());
    QVERIFY(d->resultItems().at(1)->isHidden() && d->resultItems().at(2)->isHidden());
    // Row widgets are kept and hidden, not deleted. The next page with more rows uses them again,
    // so the size of the list says nothing about how many rows are shown.
    QCOMPARE(d->resultItems().size(), 3);
    QVERIFY(!button(d, "nextPage")->isEnabled());
    QVERIFY(button(d, "prePage")->isEnabled());
    QCOMPARE(label(d, "pageLabel")->text(), QStringLiteral("2/2页"));

    // The other packet, one page only: the paging bar goes; its seq past 2^31 asked whole.
    m_wire.script(QStringLiteral("answer red_packet_result_page ") + pageAnswer(1, 1, 2));
    d->historyButtons().at(1)->click();
    QTRY_COMPARE_WITH_TIMEOUT(d->currentPage(), 1, 10000);
    QVERIFY(m_wire.nextRequest(&sent));
    QCOMPARE(sent.value("args").toArray().at(0).toObject().value("seq").toVariant().toLongLong(), 3000000000LL);
    QCOMPARE(d->chosenSeq(), 3000000000LL);
    // One page needs no paging, so the bar goes away as a whole.
    QVERIFY(d->findChild<QWidget*>(QStringLiteral("pagingBar"))->isHidden());
    QVERIFY(d->resultItems().at(1)->isVisible() && d->resultItems().at(2)->isHidden());

    // A page past its total shows as the last page.
    m_wire.script(QStringLiteral("answer red_packet_result_page ") + pageAnswer(9, 3, 1));
    d->historyButtons().at(0)->click();
    // The packet before had one page in total, so a total of 3 can only come from the new answer.
    // That answer claims page 9 of 3, which is shown as 3 of 3.
    QTRY_COMPARE_WITH_TIMEOUT(d->totalPages(), 3, 10000);
    QCOMPARE(label(d, "pageLabel")->text(), QStringLiteral("3/3页"));

    // Opening the tab again asks for the list again; a shorter list hides the surplus button.
    m_wire.script(R"(answer red_packet_list [{"success":true,"data":[{"seq":5,"ts":1700000000000,"redPacketType":"RANDOM"}]}])");
    m_wire.script(QStringLiteral("answer red_packet_result_page ") + pageAnswer(1, 2, 3));
    button(d, "sendTab")->click();
    // Going back to the send tab hides the history page and keeps it, so the next opening finds
    // its old buttons.
    QVERIFY(d->historyPage()->isHidden());
    button(d, "historyTab")->click();
    // 5 is the sequence number of the new list's only packet, so reaching it means that the list
    // came in and its first packet was chosen.
    QTRY_COMPARE_WITH_TIMEOUT(d->chosenSeq(), 5LL, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(d->currentPage(), 1, 10000);
    QVERIFY(d->historyButtons().at(1)->isHidden());
    QVERIFY(d->historyButtons().at(0)->isChecked());
    // As with the rows, the surplus button stays in the list and is merely hidden.
    QCOMPARE(d->historyButtons().size(), 2);

    // Two packets chosen quickly: each answer is applied as it arrives; the last one wins.
    m_wire.script(QStringLiteral("late red_packet_result_page 1500 ") + pageAnswer(1, 4, 2));
    requestNames(); // what came before
    // Taken before the first click, so that the wait further down covers the answers to both
    // clicks.
    const int before = m_arrived;
    d->historyButtons().at(0)->click();
    QVERIFY(m_wire.nextRequest(&sent)); // the server has it before the next script
    m_wire.script(QStringLiteral("answer red_packet_result_page ") + pageAnswer(1, 5, 3));
    // This second request is answered at once with 5 pages and 3 rows, while the first one's
    // answer, 4 pages and 2 rows, is held back 1500 ms. The answers therefore arrive in the
    // reverse order of the clicks.
    d->historyButtons().at(0)->click();
    const bool both = reqtest::waitUntil([&] { return m_arrived >= before + 2; }, 15000);
    QVERIFY2(both, qPrintable(QString::number(m_arrived - before)));
    // 4 pages and a hidden third row belong to the first click: its answer came last and replaced
    // the other one.
    QCOMPARE(d->totalPages(), 4);
    QVERIFY(d->resultItems().at(2)->isHidden());

    // A refused page leaves the right side as it was.
    m_wire.script(R"(answer red_packet_result_page [{"success":false,"desc":"gone"}])");
    button(d, "nextPage")->click();
    QTRY_COMPARE_WITH_TIMEOUT(toasts(d), QStringList{QStringLiteral("请求失败(gone)")}, 10000);
    // The refused page 2 must not move the page number, and the loading cover has to go although
    // no page was filled.
    QCOMPARE(d->currentPage(), 1);
    QVERIFY(!d->findChild<QWidget*>(QStringLiteral("loading"))->isVisible());
}

void TestRedPacketsDialog::historyEmptyStates()
{
    CRedPacketsDialog* d = open();
    m_wire.script(R"(answer red_packet_list [{"success":true,"data":[{"seq":7,"ts":1700000000000,"redPacketType":"RANDOM"}]}])");
    m_wire.script(QStringLiteral("answer red_packet_result_page ") + pageAnswer(2, 3, 2));
    button(d, "historyTab")->click();
    // Page 2 of 3 is chosen so that the numbers differ from the 1 of 1 in the empty answer that
    // follows.
    QTRY_COMPARE_WITH_TIMEOUT(d->currentPage(), 2, 10000);
    // Nobody received this one: the right side says so; the page numbers stay.
    m_wire.script(QStringLiteral("answer red_packet_result_page ") + pageAnswer(1, 1, 0));
    const int before = m_arrived;
    d->historyButtons().at(0)->click();
    // The page numbers do not change with this answer, so there is no value to wait for; the count
    // of answers is used instead.
    QVERIFY(reqtest::waitUntil([&] { return m_arrived > before; }, 10000));
    QVERIFY(d->findChild<QWidget*>(QStringLiteral("rightEmpty"))->isVisible());
    QVERIFY(!d->findChild<QWidget*>(QStringLiteral("rightContent"))->isVisible());
    // The empty answer says page 1 of 1, yet the numbers of the last filled page are kept.
    QCOMPARE(d->currentPage(), 2);
    QCOMPARE(d->totalPages(), 3);
    widgettest::saveShot(d, QStringLiteral("red-packets-history-no-receiver"));
    // No packet at all.
    m_wire.script(R"(answer red_packet_list [{"success":true,"data":[]}])");
    // Leaving the history tab and opening it again makes the dialog ask for the list again.
    button(d, "sendTab")->click();
    const int again = m_arrived;
    button(d, "historyTab")->click();
    QVERIFY(reqtest::waitUntil([&] { return m_arrived > again; }, 10000));
    QWidget* empty = d->findChild<QWidget*>(QStringLiteral("leftEmpty"));
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->findChild<QLabel*>(QStringLiteral("emptyText"))->text(), QStringLiteral("暂无红包记录"));
    QVERIFY(!d->findChild<QWidget*>(QStringLiteral("leftContent"))->isVisible());
    widgettest::saveShot(d, QStringLiteral("red-packets-history-empty"));
    // A refused list keeps the column and says so.
    m_wire.script(R"(answer red_packet_list [{"success":false,"desc":"later"}])");
    // This time the history tab is already open; clicking it asks for the list once more.
    button(d, "historyTab")->click();
    QTRY_COMPARE_WITH_TIMEOUT(toasts(d), QStringList{QStringLiteral("请求失败，请重新打开(later)")}, 10000);
    // The refusal leaves the left column in the state it had before, here the notice that there
    // are no packets.
    QVERIFY(empty->isVisible());
}

void TestRedPacketsDialog::twoHistoriesOnePayloadEach()
{
    // Two dialogs read their own list and page; neither fills its pages from the other's answers.
    CRedPacketsDialog* first = open();
    CRedPacketsDialog* second = open();
    m_wire.script(R"(answer red_packet_list [{"success":true,"data":[{"seq":9007199254740994,"ts":1700000000000,"redPacketType":"RANDOM"}]}])");
    m_wire.script(QStringLiteral("answer red_packet_result_page ") + pageAnswer(1, 1, 2));
    const int before = m_arrived;
    button(first, "historyTab")->click();
    // Opening the tab brings two answers, first the list and then the page of its first packet.
    QVERIFY(reqtest::waitUntil([&] { return m_arrived >= before + 2; }, 10000));
    // Leaves time for the answers to reach the wrong dialog, so that the checks on the second one
    // mean something.
    m_wire.settle(200);
    QCOMPARE(first->resultItems().size(), 2);
    // The history page is built when its tab is first opened, so an untouched dialog has none at
    // all. A stray answer must not create it.
    QVERIFY(second->historyPage() == nullptr);
    QVERIFY(second->resultItems().isEmpty());
    // One row for the second dialog against two for the first, so a mixed-up answer shows in the
    // row counts.
    m_wire.script(QStringLiteral("answer red_packet_result_page ") + pageAnswer(1, 1, 1));
    const int next = m_arrived;
    button(second, "historyTab")->click();
    QVERIFY(reqtest::waitUntil([&] { return m_arrived >= next + 2; }, 10000));
    m_wire.settle(200);
    QCOMPARE(second->resultItems().size(), 1);
    QVERIFY(first->resultItems().at(1)->isVisible()); // the first kept its two rows
    QCOMPARE(first->chosenSeq(), 9007199254740994LL);
    QCOMPARE(second->chosenSeq(), 9007199254740994LL);
}

void TestRedPacketsDialog::testModeSendsNothing()
{
    // Set before the dialog is made, since it asks for its state while opening. open() is not used
    // here, as it scripts the room and waits for answers from it.
    CYqYavCore::instance()->loginInfo.useConfigLoginForTest = true;
    QSignalSpy chat(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    auto* d = new CRedPacketsDialog(m_room->window());
    m_dialogs << d;
    d->show();
    // The simulated state (no sends left, 5 coins each) and subjects arrive; no room request goes.
    QTRY_COMPARE_WITH_TIMEOUT(d->subjectCount(), 90, 15000);
    // With 0 sends left the button stays off although the subjects have arrived.
    QCOMPARE(d->remainingSends(), 0);
    QCOMPARE(d->maxCoinsPerStudent(), 5);
    QVERIFY(!button(d, "sendButton")->isEnabled());
    // A real award answer meanwhile is not this dialog's.
    CSocketControl::instance()->deliverRedPacketsResponse(SE_AWARD_RED_PACKET_ACK, QStringLiteral("1"), 1, {});
    QCOMPARE(chat.size(), 0);
    // Called directly because Send is off. In test mode this still leads to a simulated award and
    // one chat message.
    d->onBtSendClicked();
    QTRY_COMPARE_WITH_TIMEOUT(chat.size(), 1, 15000);
    // The simulated award has no number from a room, so its sequence number is 0.
    QVERIFY(chat.at(0).at(1).toString().contains(QStringLiteral("\"seq\": 0")));
    // The record has not been read in this case, so an empty list covers opening the dialog as
    // well as sending.
    QVERIFY(requestNames(500).isEmpty());
}

namespace {

// Joins the visible tips with a bar, so two tips at once fail a comparison with a single text. No
// tip gives an empty string.
QString tipText(QWidget* w)
{
    QStringList texts;
    for (CMessageTip* tip : w->findChildren<CMessageTip*>())
        if (tip->isVisible())
            texts << tip->shownText();
    return texts.join(QLatin1Char('|'));
}

// Finds a window that the code under test opened by itself and gave no pointer to. Top-level
// windows are searched first, then all widgets, for the case that the window sits inside another
// one. Hidden ones are skipped, and null means that none is open.
template <typename Window>
QPointer<Window> openedWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Window*>(w); found && found->isVisible())
            return found;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* found = qobject_cast<Window*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

} // namespace

void TestRedPacketsDialog::menuSendAmounts()
{
    // This dialog takes the size of the class from here and not from a subject answer, so it is
    // set before the dialog is made.
    CYqYavCore::instance()->courseInfo.onlineStudentCount = 5;
    m_wire.script(QStringLiteral("answer red_packet_state ") + QLatin1String(kState));
    const int before = m_arrived;
    QScopedPointer<CSendRedPacketsDialog> d(new CSendRedPacketsDialog(m_room->window()));
    d->show();
    QVERIFY(reqtest::waitUntil([&] { return m_arrived > before; }, 10000));
    QCOMPARE(d->remainingSends(), 2);
    QCOMPARE(d->findChild<QLineEdit*>("countField")->text(), QStringLiteral("5"));
    QCOMPARE(d->findChild<QLabel*>("countSuffix")->text(), QStringLiteral("5学生"));
    // 5 students at 10 coins each give 50 as the highest total; the lowest is one coin each, 5.
    QCOMPARE(d->maxAmount(), 50);
    QCOMPARE(d->minAmount(), 5);
    QCOMPARE(d->findChild<QLineEdit*>("amountField")->text(), QStringLiteral("5"));
    QVERIFY(d->rightBt()->isEnabled());
    widgettest::saveShot(d.data(), QStringLiteral("red-packets-menu-send"));
    // Each row holds a student count, the highest and lowest amount it leads to, and whether
    // sending is on. 7 students give 70 and 7; 0 and -3 both give 0 and 0 with the button off.
    const QList<std::tuple<int, int, int, bool>> rows{{0, 0, 0, false}, {-3, 0, 0, false}, {1, 10, 1, true}, {7, 70, 7, true}};
    for (const auto& row : rows) {
        d->updateAmountUI(std::get<0>(row));
        QCOMPARE(d->maxAmount(), std::get<1>(row));
        QCOMPARE(d->minAmount(), std::get<2>(row));
        QCOMPARE(d->rightBt()->isEnabled(), std::get<3>(row));
        // Changing the count also rewrites the field to the lowest amount, so an amount from an
        // earlier count does not stay behind.
        QCOMPARE(d->findChild<QLineEdit*>("amountField")->text(), QString::number(std::get<2>(row)));
    }
    // The count is shared by the whole program, so it is put back for the cases that follow.
    CYqYavCore::instance()->courseInfo.onlineStudentCount = 0;
}

void TestRedPacketsDialog::menuTargetRequest()
{
    CYqYavCore::instance()->courseInfo.onlineStudentCount = 5;
    m_wire.script(QStringLiteral("answer red_packet_state ") + QLatin1String(kState));
    m_wire.script(R"(answer interact_subject_target_user [{"success":true,"data":["a","b","c"]}])");
    QScopedPointer<CSendRedPacketsDialog> d(new CSendRedPacketsDialog(m_room->window()));
    d->show();
    QTRY_COMPARE_WITH_TIMEOUT(d->remainingSends(), 2, 10000);
    auto* correct = d->findChild<QPushButton*>("EXAM_RECENT_CORRECT");
    const int before = m_arrived;
    correct->click();
    // The mark says which subject's answer is awaited: 1 here, 2 for another subject further down,
    // and 0 when nothing is pending.
    QCOMPARE(d->pendingTarget(), 1);
    QVERIFY(d->requestTimerActive());
    // The timer limits how long a missing answer can block the other subjects; it is much shorter
    // than the facade's own timeout.
    QCOMPARE(d->requestTimerInterval(), 2000);
    QVERIFY(d->findChild<QLabel*>("remainingLine")->isHidden());
    QCOMPARE(d->maxAmount(), 0); // nothing known for it yet
    // Another subject while one is pending sends nothing more.
    d->findChild<QPushButton*>("EXAM_CORRECT_RATE_80")->click();
    // The same subject is clicked again as well, and it must not send a second request either.
    d->findChild<QPushButton*>("EXAM_RECENT_CORRECT")->click();
    QVERIFY(reqtest::waitUntil([&] { return m_arrived > before; }, 10000));
    // The answer clears the mark and stops the timer together, so the timer cannot later clear the
    // mark of another request.
    QCOMPARE(d->pendingTarget(), 0);
    QVERIFY(!d->requestTimerActive());
    // Three users in the answer give 3 as the lowest and 3 x 10 = 30 as the highest amount.
    QCOMPARE(d->minAmount(), 3);
    QCOMPARE(d->maxAmount(), 30);
    // A single request for a subject, although there were three clicks on subjects while it was
    // due or pending.
    QCOMPARE(requestNames(), (QStringList{"red_packet_state", "interact_subject_target_user"}));
    // The count stays known for the subject; "全部" goes back to the class.
    d->findChild<QPushButton*>("WHOLE")->click();
    QCOMPARE(d->minAmount(), 5);
    QVERIFY(!d->findChild<QLabel*>("remainingLine")->isHidden());
    d->findChild<QPushButton*>("EXAM_RECENT_CORRECT")->click(); // asks again
    // The known 3 is used at once, while the repeated request is still on its way.
    QCOMPARE(d->minAmount(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(d->pendingTarget(), 0, 10000);
    // An answer that does not come: the timer frees the mark after 2 s; the late failure says so.
    m_wire.script(QStringLiteral("never interact_subject_target_user"));
    d->findChild<QPushButton*>("EXAM_CORRECT_RATE_100")->click();
    QCOMPARE(d->pendingTarget(), 2);
    // The 2 s timer ends this wait, as the script gives no answer.
    QTRY_COMPARE_WITH_TIMEOUT(d->pendingTarget(), 0, 10000);
    // The facade gives up on the request much later than the 2 s timer, so the message comes when
    // the mark has long been cleared; hence the long limit.
    QTRY_VERIFY_WITH_TIMEOUT(tipText(d.data()).startsWith(QStringLiteral("请求失败")), 60000);
    // With no count known for the subject the lowest amount is 0, and the earlier subject's 3 is
    // not kept.
    QCOMPARE(d->minAmount(), 0);
    CYqYavCore::instance()->courseInfo.onlineStudentCount = 0;
}

void TestRedPacketsDialog::menuSend()
{
    CYqYavCore::instance()->courseInfo.onlineStudentCount = 5;
    m_wire.script(QStringLiteral("answer red_packet_state ") + QLatin1String(kState));
    // Held by a plain pointer, because the dialog deletes itself after the success; a scoped
    // pointer would delete it a second time.
    auto* d = new CSendRedPacketsDialog(m_room->window());
    QPointer<CSendRedPacketsDialog> alive(d);
    d->show();
    QTRY_COMPARE_WITH_TIMEOUT(d->remainingSends(), 2, 10000);
    QLineEdit* amountField = d->findChild<QLineEdit*>("amountField");
    // Outside the limits: the prompt, nothing sent.
    for (const char* typed : {"51", "4", ""}) {
        amountField->setText(QLatin1String(typed));
        d->rightBt()->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(d->findChild<CTipsWidget*>() && d->findChild<CTipsWidget*>()->isVisible(), 10000);
    QCOMPARE(d->findChild<CTipsWidget*>()->text(), QStringLiteral("金额不可超过50，不可低于5"));
    widgettest::saveShot(d->findChild<CTipsWidget*>(), QStringLiteral("red-packets-menu-prompt"));
    // This also drains the record, so the requests read further down start with the awards.
    QCOMPARE(requestNames(), QStringList{"red_packet_state"});
    // A refusal keeps it open; then a success posts the packet and closes 1 s later.
    m_wire.script(R"(answer award_red_packet#1.9.0 [{"success":false,"desc":"red_packet_too_frequent"}])");
    amountField->setText(QStringLiteral("20"));
    d->rightBt()->click();
    QTRY_COMPARE_WITH_TIMEOUT(tipText(d), QStringLiteral("距离上一次发红包超过1分钟才能发哦"), 10000);
    widgettest::saveShot(d, QStringLiteral("red-packets-menu-refused"));
    QSignalSpy chat(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    m_wire.script(R"(answer award_red_packet#1.9.0 [{"success":true,"data":[1700000000123,9007199254740994]}])");
    // Sent again without typing: the 20 must have stayed in the field after the refusal.
    d->rightBt()->click();
    QTRY_COMPARE_WITH_TIMEOUT(chat.size(), 1, 10000);
    const QString text = chat.at(0).at(1).toString();
    QVERIFY2(text.contains(QStringLiteral("\n    \"seq\": 9007199254740994,\n")), qPrintable(text));
    const QJsonObject got = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(got.value("coinAmount").toString(), QStringLiteral("20"));
    // The quantity is the class size set at the start of the case, as "WHOLE" is still chosen.
    QCOMPARE(got.value("packetQuantity").toString(), QStringLiteral("5"));
    QCOMPARE(got.value("redPacketSubject").toString(), QStringLiteral("WHOLE"));
    QJsonObject sent;
    // This is the refused award, the first request since the record was drained. It already
    // carries the amount and subject that the retry used.
    QVERIFY(m_wire.nextRequest(&sent));
    QCOMPARE(sent.value("args").toArray().at(0).toObject(),
             (QJsonObject{{"redPacketSubject", "WHOLE"}, {"redPacketType", "RANDOM"}, {"coinAmount", 20}}));
    QCOMPARE(m_room->takeEvents(), QStringList{QStringLiteral("rsrpack/0090")});
    QTRY_VERIFY_WITH_TIMEOUT(!alive, 10000);
    CYqYavCore::instance()->courseInfo.onlineStudentCount = 0;
}

void TestRedPacketsDialog::menuWithoutHistory()
{
    m_wire.script(R"(answer red_packet_list [{"success":true,"data":[]}])");
    const int before = m_arrived;
    // The first argument hides the history entry: false shows it here, true takes it away in the
    // second half of the case.
    auto* menu = new CRedPacketsMenu(false, m_room->window());
    QPointer<CRedPacketsMenu> alive(menu);
    menu->move(m_room->window()->mapToGlobal(QPoint(600, 300)));
    menu->show();
    QVERIFY(reqtest::waitUntil([&] { return m_arrived > before; }, 10000));
    // The menu asks for the list while opening, so it knows before a click whether there is a
    // history.
    QVERIFY(menu->noHistory());
    widgettest::saveShot(menu, QStringLiteral("red-packets-menu"));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(menu->historyButton(), &enter);
    QVERIFY(menu->noDataBubble() && menu->noDataBubble()->isVisible());
    const QPoint left = menu->historyButton()->mapToGlobal(QPoint(0, menu->historyButton()->height() / 2));
    // QRect::right() is the last pixel inside, so 1 is added to get the real edge. The bubble ends
    // 5 px left of the button.
    QCOMPARE(menu->noDataBubble()->geometry().right() + 1, left.x() - 5);
    widgettest::saveShot(menu->noDataBubble(), QStringLiteral("red-packets-menu-no-history"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(menu->historyButton(), &leave);
    QVERIFY(!menu->noDataBubble()->isVisible());
    // With no history the click is still recorded as an event, but it leads to a toast in the main
    // window and opens no dialog.
    menu->historyButton()->click();
    QCOMPARE(toasts(m_room->window()), QStringList{QStringLiteral("暂无红包历史记录")});
    QCOMPARE(m_room->takeEvents(), QStringList{QStringLiteral("rrphistory/0090")});
    QVERIFY(!openedWindow<CRedPacketsHistoryDialog>());
    delete alive.data();
    // A hidden history entry; the send entry opens the send dialog and closes the menu.
    auto* second = new CRedPacketsMenu(true, m_room->window());
    QPointer<CRedPacketsMenu> secondAlive(second);
    second->show();
    QVERIFY(second->historyButton()->isHidden());
    second->findChild<QPushButton*>("menuSend")->click();
    // The menu deletes itself once it has opened the send dialog, so it is watched through a
    // guarded pointer.
    QTRY_VERIFY_WITH_TIMEOUT(!secondAlive, 10000);
    QPointer<CSendRedPacketsDialog> send = openedWindow<CSendRedPacketsDialog>();
    QVERIFY(send);
    QCOMPARE(m_room->takeEvents(), QStringList{QStringLiteral("rrpack/0090")});
    // Lets the new dialog's opening request run its course before the dialog is deleted, so that
    // it does not reach into the next case.
    m_wire.settle(300);
    delete send.data();
}

void TestRedPacketsDialog::menuHistory()
{
    m_wire.script(R"(answer red_packet_list [{"success":true,"data":[)"
                  R"({"seq":9007199254740994,"ts":1700000000000,"redPacketType":"RANDOM"},)"
                  R"({"seq":3000000000,"ts":1700000060000,"redPacketType":"RANDOM"}]}])");
    m_wire.script(QStringLiteral("answer red_packet_result_page ") + pageAnswer(1, 1, 3));
    // The menu sends a list request of its own on opening, and one answer to it is awaited. The
    // page script is not used until the history dialog opens.
    const int before = m_arrived;
    auto* menu = new CRedPacketsMenu(false, m_room->window());
    menu->show();
    QVERIFY(reqtest::waitUntil([&] { return m_arrived > before; }, 10000));
    QJsonObject sent;
    QVERIFY(m_wire.nextRequest(&sent)); // the menu's list
    QCOMPARE(sent.value("name").toString(), QStringLiteral("red_packet_list"));
    QVERIFY(!menu->noHistory());
    menu->historyButton()->click();
    // The dialog is opened from inside the menu, so it has to be looked up among the open windows.
    QPointer<CRedPacketsHistoryDialog> h = openedWindow<CRedPacketsHistoryDialog>();
    QVERIFY(h);
    QTRY_COMPARE_WITH_TIMEOUT(h->userRows().size(), 3, 10000);
    QCOMPARE(h->packetButtons().size(), 2);
    QCOMPARE(h->packetButtons().at(0)->property("red_packets_seq").toLongLong(), 9007199254740994LL);
    QCOMPARE(h->packetButtons().at(0)->text(), redpackets::clockText(1700000000000LL) + QStringLiteral(" 的红包"));
    QVERIFY(h->packetButtons().at(0)->isChecked());
    QCOMPARE(h->heading()->text(), QStringLiteral("红包领取情况:"));
    // The name has 11 characters, so it is cut after ten and gets three dots. The tags count as
    // ordinary characters.
    QCOMPARE(h->userRows().at(0)->nameText(), QStringLiteral("<i>stu0</i...")); // 10 characters, plain text
    QCOMPARE(h->userRows().at(2)->coinText(), QStringLiteral("+3"));
    widgettest::saveShot(h.data(), QStringLiteral("red-packets-menu-history"));
    // The dialog does not take over the list the menu has read; it asks again, and then asks for
    // the page of the first packet.
    QVERIFY(m_wire.nextRequest(&sent)); // the dialog's list
    QVERIFY(m_wire.nextRequest(&sent));
    QCOMPARE(sent.value("args").toArray().at(0).toObject().value("seq").toVariant().toLongLong(), 9007199254740994LL);
    // The other packet with one receiver of a long name: rows reused, the surplus hidden.
    QJsonObject data{{"grabStuCount", 1}, {"awardStuCount", 1}, {"grabCoinAmount", 5}, {"awardCoinAmount", 5},
                     {"pageNum", 1}, {"totalPage", 1},
                     {"redPacketResults", QJsonArray{QJsonObject{{"username", "ABCDEFGHIJKLMN"}, {"grabCoin", 5}, {"grabTS", 1.0}, {"bestLuck", true}}}}};
    m_wire.script(QStringLiteral("answer red_packet_result_page ") +
                  QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{{"success", true}, {"data", data}}}).toJson(QJsonDocument::Compact)));
    h->packetButtons().at(1)->click();
    // The second row goes away when the answer with one receiver has been applied, so this serves
    // as the wait.
    QTRY_VERIFY_WITH_TIMEOUT(h->userRows().at(1)->isHidden(), 10000);
    // 14 letters are cut to the first ten plus three dots.
    QCOMPARE(h->userRows().at(0)->nameText(), QStringLiteral("ABCDEFGHIJ..."));
    // The three row widgets are still there, two of them hidden, ready for a longer page.
    QCOMPARE(h->userRows().size(), 3);
    QVERIFY(m_wire.nextRequest(&sent));
    QCOMPARE(sent.value("args").toArray().at(0).toObject().value("seq").toVariant().toLongLong(), 3000000000LL);
    // Nobody yet.
    m_wire.script(QStringLiteral("answer red_packet_result_page ") + pageAnswer(1, 1, 0));
    h->packetButtons().at(0)->click();
    // With no receiver the heading changes its words, and the rows left from the previous page are
    // hidden.
    QTRY_COMPARE_WITH_TIMEOUT(h->heading()->text(), QStringLiteral("暂无人领取红包"), 10000);
    QVERIFY(h->userRows().at(0)->isHidden());
    // A refused page: the tip.
    m_wire.script(R"(answer red_packet_result_page [{"success":false,"desc":"gone"}])");
    h->packetButtons().at(1)->click();
    QTRY_COMPARE_WITH_TIMEOUT(tipText(h.data()), QStringLiteral("请求失败(gone)"), 10000);
    // Deleted here because this window is not in m_dialogs, so cleanup() does not know it.
    delete h.data();
}

QTEST_MAIN(TestRedPacketsDialog)
#include "tst_redpacketsdialog.moc"
