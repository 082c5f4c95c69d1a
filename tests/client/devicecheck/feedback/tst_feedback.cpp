// The ticket result dialog: Submit waits for a score, the score pictures, the built-in categories'
// ids, server categories (duplicates dropped), the ticket box, a failed confirmation that keeps the
// dialog and a successful one that closes it, one confirmation however the choice changes while it
// is out, the drag band and the program's hook.
#include "CWorkOrderServiceEvaluate.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "DeviceCheckSetup.h"
#include "FormFeedbackResult.h"
#include "Uifeatures.h"
#include "YavClientGlobal.h"
#include "httpserver/YqTestHttpServer.h"
#include "logcapture/YqLogCapture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using Reply = YqTestHttpServer::Reply;

namespace {

// Tests count and read back the requests recorded under this path to learn how many confirmations
// left the dialog and what each carried.
const QString kConfirmPath = QStringLiteral("/yav-device/workOrder/confirmTicket");
const QString kTicketsPath = QStringLiteral("/yav-device/workOrder/getUnconfirmTicket");

// Reads the dynamic property "state" of buttons 1 to 5 in id order. The group must hold all five
// ids: button(id) gives null for an unknown id, and the result is used unchecked.
QStringList states(CWorkOrderServiceEvaluate* row)
{
    QStringList out;
    for (int id = 1; id <= 5; ++id)
        out << row->buttonGroup()->button(id)->property("state").toString();
    return out;
}

// The button id is the score itself, so score has to lie between 1 and 5. A simulated click is
// used instead of a setter so that the row's own click handling and its signal to the dialog run.
void pickScore(FormFeedbackResult* dialog, int score)
{
    QTest::mouseClick(dialog->evaluate()->buttonGroup()->button(score), Qt::LeftButton);
}

} // namespace

// All tests share one HTTP server, one parent window and the core singleton. init() puts back the
// parts a test may change, so a test that alters other shared state has to restore it itself.
class TestFeedback : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void submitWaitsForScore();
    void scorePictures_data();
    void scorePictures();
    void builtInCategories();
    void serverCategories();
    void ticketBox();
    void failedConfirmKeepsDialog();
    void choiceDuringConfirmSendsOnce();
    void successCloses();
    void dragBand();
    void installedHook();

private:
    // Shows a new dialog for the ticket. A closed dialog deletes itself, so callers that close it
    // hold the result in a QPointer and wait for it to become null; the others delete it directly.
    FormFeedbackResult* open(int ticketId);
    void shot(QWidget* widget, const QString& name);

    YqTestHttpServer m_http;
    // Parent of the dialogs. The success label is a child of this window too and not of the
    // dialog, so it is still there after the dialog has gone.
    QWidget m_window;
};

void TestFeedback::initTestCase()
{
    QVERIFY(m_http.start());
    // Paths without a reply of their own get this success envelope with an empty object.
    m_http.setDefaultReply(Reply::envelope("0", "ok", "{}"));
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    // failedConfirmKeepsDialog() searches the captured log for this exact text, so both places
    // have to change together.
    core->loginInfo.accessToken = QStringLiteral("feedback-secret-token");
    // The pointer is not kept: the tests reach the object through CYqNetworkRequest::instance(),
    // and the parent deletes it with the test object.
    new CYqNetworkRequest(this);
    YavClientGlobal::initIconFont();
    m_window.resize(1000, 700);
    m_window.show();
    // A failed check in initTestCase() makes Qt Test skip all the test functions, so none of them
    // runs without a server or an exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    core->classroomWindow = &m_window;
}

void TestFeedback::cleanupTestCase()
{
    // The core is a singleton while m_window goes with the test object, so the pointer is cleared
    // before the window is destroyed.
    CYqYavCore::instance()->classroomWindow = nullptr;
    m_http.stop();
}

void TestFeedback::init()
{
    // With no server categories the dialog falls back to its four built-in ones, which
    // builtInCategories() relies on.
    CYqYavCore::instance()->confirmCategories.clear();
    // Success labels of earlier tests would otherwise still hang on the window: successCloses()
    // expects exactly one and failedConfirmKeepsDialog() expects none.
    qDeleteAll(m_window.findChildren<QLabel*>(QStringLiteral("feedback_result_success")));
    // Undoes the failing or delayed reply that another test may have set for this path.
    m_http.setReply(kConfirmPath, Reply::envelope("0", "ok", "{}"));
    // Request counts start at zero for each test, so waitForRequests(1) cannot be met by a
    // confirmation from the test before.
    m_http.clearRequests();
}

FormFeedbackResult* TestFeedback::open(int ticketId)
{
    auto* dialog = new FormFeedbackResult(ticketId, &m_window);
    dialog->show();
    return dialog;
}

void TestFeedback::shot(QWidget* widget, const QString& name)
{
    // With the variable unset or empty nothing is saved. The folder has to exist, since save()
    // does not create it and its result is not checked.
    const QString folder = qEnvironmentVariable("YQ_DEVICECHECK_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A category is checked from the start, so the score is the one thing missing. Picking category 3
// must leave Submit disabled, and picking score 2 must enable it.
void TestFeedback::submitWaitsForScore()
{
    QPointer<FormFeedbackResult> dialog = open(7);
    QCOMPARE(dialog->size(), QSize(540, 486));
    QVERIFY(dialog->categoryGroup()->checkedButton());
    QVERIFY(!dialog->submitButton()->isEnabled());
    QTest::mouseClick(dialog->categoryGroup()->button(3), Qt::LeftButton);
    QVERIFY(!dialog->submitButton()->isEnabled());
    // The spy is connected before the score is picked; one recorded signal then means one click
    // reports once, with the score as its first argument.
    QSignalSpy evaluated(dialog->evaluate(), &CWorkOrderServiceEvaluate::sigServiceEvaluated);
    pickScore(dialog, 2);
    QCOMPARE(evaluated.count(), 1);
    QCOMPARE(evaluated.first().first().toInt(), 2);
    QVERIFY(dialog->submitButton()->isEnabled());
    shot(dialog, QStringLiteral("feedback_result"));
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
    // A picked score alone sends nothing: closing with the close button drops it.
    QCOMPARE(m_http.requests(kConfirmPath).size(), 0);
}

// Buttons up to the score all take the picture of the score itself, not one of their own, and the
// rest stay "no". Score 4 gives four "okay" and one "no"; score 3 gives three "good" and two "no".
void TestFeedback::scorePictures_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("1") << 1 << QStringList{"bad", "no", "no", "no", "no"};
    QTest::newRow("3") << 3 << QStringList{"good", "good", "good", "no", "no"};
    QTest::newRow("4") << 4 << QStringList{"okay", "okay", "okay", "okay", "no"};
    QTest::newRow("5") << 5 << QStringList{"great", "great", "great", "great", "great"};
}

void TestFeedback::scorePictures()
{
    QFETCH(int, score);
    QFETCH(QStringList, expected);
    CWorkOrderServiceEvaluate row;
    // The range comes first, then the layout is built from it; after both calls the group holds
    // five buttons, one for each score from 1 to 5.
    row.setScoreRange(1, 5);
    row.updateScoreIconLayout();
    QCOMPARE(row.buttonGroup()->buttons().size(), 5);
    // The extra parentheses are needed: braces do not shield commas from the preprocessor, which
    // would split the list into several macro arguments.
    QCOMPARE(states(&row), (QStringList{"no", "no", "no", "no", "no"}));
    row.show();
    QTest::mouseClick(row.buttonGroup()->button(score), Qt::LeftButton);
    QCOMPARE(row.scoreEvaluated(), score);
    QCOMPARE(states(&row), expected);
    // A rebuilt row starts over with five unmarked buttons.
    row.updateScoreIconLayout();
    // Buttons left in the group from the first layout would make this count larger than five.
    QCOMPARE(row.buttonGroup()->buttons().size(), 5);
    QCOMPARE(states(&row), (QStringList{"no", "no", "no", "no", "no"}));
    // A score beyond the row, here 9, maps to the unmarked picture.
    QCOMPARE(CWorkOrderServiceEvaluate::updateProperty(9), QStringLiteral("no"));
}

void TestFeedback::builtInCategories()
{
    QPointer<FormFeedbackResult> dialog = open(7);
    const QList<QAbstractButton*> buttons = dialog->categoryGroup()->buttons();
    QCOMPARE(buttons.size(), 4);
    QStringList names;
    QList<int> ids;
    for (QAbstractButton* button : buttons) {
        names << button->objectName();
        ids << dialog->categoryGroup()->id(button);
    }
    QCOMPARE(names, (QStringList{"solved_option", "external_option", "unsolved_option", "unsolved_button"}));
    // The ids are not consecutive: the fourth button has id 5. They go to the server as answerId,
    // so they cannot be replaced by list positions.
    QCOMPARE(ids, (QList<int>{1, 2, 3, 5}));
    QCOMPARE(dialog->categoryGroup()->checkedId(), 1);

    // The last button tells id from position: it stands at index 3 but has to arrive at the server
    // as answerId 5.
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("unsolved_button")), Qt::LeftButton);
    pickScore(dialog, 4);
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    // The press returns before the request has arrived. Without this wait first() below could be
    // called on an empty list.
    QVERIFY(m_http.waitForRequests(1, 30000));
    const QJsonObject body = QJsonDocument::fromJson(m_http.requests(kConfirmPath).first().body).object();
    QCOMPARE(body.value("answerId").toInt(), 5);
    QCOMPARE(body.value("score").toInt(), 4);
    QCOMPARE(body.value("ticketId").toInt(), 7);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 30000);
}

void TestFeedback::serverCategories()
{
    // The id decides what a duplicate is, not the text. The two entries with id 11 give one
    // button, the first one's "Fixed" stays and "Fixed again" is dropped, which leaves ids 11 and
    // 12.
    CYqYavCore::instance()->confirmCategories = {{11, "Fixed"}, {12, "Still broken"}, {11, "Fixed again"}};
    QPointer<FormFeedbackResult> dialog = open(8);
    const QList<QAbstractButton*> buttons = dialog->categoryGroup()->buttons();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("Fixed"));
    QCOMPARE(buttons.at(1)->text(), QStringLiteral("Still broken"));
    // Server categories share one object name, unlike the built-in ones, so a lookup by name
    // cannot tell them apart; the test goes by position and text.
    for (QAbstractButton* button : buttons)
        QCOMPARE(button->objectName(), QStringLiteral("option_item"));
    // The first category of the server's list starts out checked, as the first built-in one does.
    QCOMPARE(dialog->categoryGroup()->checkedId(), 11);
    QTest::mouseClick(buttons.at(1), Qt::LeftButton);
    pickScore(dialog, 1);
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    QVERIFY(m_http.waitForRequests(1, 30000));
    const QJsonObject body = QJsonDocument::fromJson(m_http.requests(kConfirmPath).first().body).object();
    QCOMPARE(body.value("answerId").toInt(), 12);
    QCOMPARE(body.value("score").toInt(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 30000);
}

void TestFeedback::ticketBox()
{
    QPointer<FormFeedbackResult> dialog = open(42);
    // Connected before the request goes out, so the reply's signal cannot be missed.
    QSignalSpy tickets(CYqNetworkRequest::instance(), &CYqNetworkRequest::sigUnconfirmTickets);
    // Neither another ticket nor entries of the wrong shape fill the box.
    m_http.setReply(kTicketsPath, Reply::envelope("0", "ok", R"([{"ticketId":41,"qcategoryName":"x"},"junk",3])"));
    CYqNetworkRequest::instance()->getUnconfirmTicket();
    // Waits for the signal that follows the parsed reply, not for the request. Before the reply
    // the labels are empty anyway, and checking them then would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(tickets.count(), 1, 30000);
    QVERIFY(dialog->questionTypeLabel()->text().isEmpty());
    QVERIFY(dialog->createTimeLabel()->text().isEmpty());

    // Ticket 42 stands second, so the dialog has to match on ticketId and not take the first
    // entry. The blanks around the values must be gone in the labels.
    m_http.setReply(kTicketsPath,
                    Reply::envelope("0", "ok",
                                    R"([{"ticketId":41,"qcategoryName":"other"},
                                        {"ticketId":42,"createTime":" 2026-12-27 15:00 ",
                                         "qcategoryName":" No sound ","qresultName":" Driver reset "}])"));
    CYqNetworkRequest::instance()->getUnconfirmTicket();
    // The spy still holds the first reply's signal, so the second reply brings the count to 2.
    QTRY_COMPARE_WITH_TIMEOUT(tickets.count(), 2, 30000);
    QCOMPARE(dialog->createTimeLabel()->text(), QStringLiteral("2026-12-27 15:00"));
    QCOMPARE(dialog->questionTypeLabel()->text(), QStringLiteral("No sound"));
    QCOMPARE(dialog->handleResultLabel()->text(), QStringLiteral("Driver reset"));
    shot(dialog, QStringLiteral("feedback_result_ticket"));
    dialog->close();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
}

void TestFeedback::failedConfirmKeepsDialog()
{
    // A code other than "0" marks the failure, and the message beside it is the text the dialog
    // has to show.
    m_http.setReply(kConfirmPath, Reply::envelope("3001", "ticket already closed", "null"));
    QPointer<FormFeedbackResult> dialog = open(9);
    QTest::mouseClick(dialog->categoryGroup()->button(2), Qt::LeftButton);
    pickScore(dialog, 3);
    // Created just before the press, so the log lines of the failed confirmation are among those
    // captured.
    YqLogCapture log;
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    // Checked with no event processing in between: Submit has to be disabled within the click
    // itself, or a second press could follow.
    QVERIFY(!dialog->submitButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->findChild<QLabel*>(QStringLiteral("feedback_result_error")), 30000);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("feedback_result_error"))->text(), QStringLiteral("ticket already closed"));
    QVERIFY(dialog->isVisible());
    // The choice survives the failure, so the user can submit again without picking anything anew.
    QCOMPARE(dialog->categoryGroup()->checkedId(), 2);
    QCOMPARE(dialog->evaluate()->scoreEvaluated(), 3);
    // Enabled again once the press's double click is over.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->submitButton()->isEnabled(), 5000);
    QVERIFY(log.anyContains(QStringLiteral("onRequestConfirmTicketFinished")));
    QVERIFY(log.anyContains(QStringLiteral("ticket already closed")));
    // The failure is logged with the method and the server's message, but the access token must
    // not appear in the log.
    QVERIFY(!log.anyContains(QStringLiteral("feedback-secret-token")));
    QVERIFY(m_window.findChildren<QLabel*>(QStringLiteral("feedback_result_success")).isEmpty());

    // The same choice goes again once the server accepts it.
    m_http.setReply(kConfirmPath, Reply::envelope("0", "ok", "{}"));
    // Nothing is picked again before this press, so the second request shows that the kept
    // category 2 and score 3 are what is sent.
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 30000);
    const QList<YqTestHttpServer::RecordedRequest> sent = m_http.requests(kConfirmPath);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(QJsonDocument::fromJson(sent.last().body).object().value("answerId").toInt(), 2);
    QCOMPARE(QJsonDocument::fromJson(sent.last().body).object().value("score").toInt(), 3);
}

// Picking another category or score while the confirmation is out leaves Submit held: a press
// then sends nothing more. Previously the pick enabled Submit again and a second confirmation went.
void TestFeedback::choiceDuringConfirmSendsOnce()
{
    // The reply is held back for 1.5 seconds so that the clicks below land while the confirmation
    // is still out.
    m_http.setReply(kConfirmPath, Reply::envelope("0", "ok", "{}").delayed(1500));
    QPointer<FormFeedbackResult> dialog = open(13);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    pickScore(dialog, 4);
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->categoryGroup()->button(3), Qt::LeftButton);
    pickScore(dialog, 2);
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    // A second confirmation would have reached the server before the first reply.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 30000);
    const QList<YqTestHttpServer::RecordedRequest> sent = m_http.requests(kConfirmPath);
    QCOMPARE(sent.size(), 1);
    // The request carries score 4, picked before the press; the later pick of 2 has no effect on
    // it.
    QCOMPARE(QJsonDocument::fromJson(sent.first().body).object().value("score").toInt(), 4);
}

void TestFeedback::successCloses()
{
    QPointer<FormFeedbackResult> dialog = open(10);
    pickScore(dialog, 5);
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 30000);
    // Searched on the window after the dialog is gone: a label belonging to the dialog would have
    // been destroyed along with it.
    const QList<QLabel*> toasts = m_window.findChildren<QLabel*>(QStringLiteral("feedback_result_success"));
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->text(), QStringLiteral("Submit success"));
}

void TestFeedback::dragBand()
{
    QPointer<FormFeedbackResult> dialog = open(11);
    dialog->move(100, 100);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Read back after the window is exposed, because the window system may place it elsewhere than
    // (100, 100). The later checks compare with this point.
    const QPoint start = dialog->pos();
    // Below the 48-pixel band nothing moves.
    QTest::mousePress(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(200, 60));
    // Built by hand to say that the left button is held: for a move, `button` is NoButton and the
    // held buttons are passed in the argument after it.
    QMouseEvent below(QEvent::MouseMove, QPoint(230, 90), dialog->mapToGlobal(QPoint(230, 90)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &below);
    QTest::mouseRelease(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(230, 90));
    QCOMPARE(dialog->pos(), start);
    // Inside the band the press point follows the mouse.
    QTest::mousePress(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
    // The move ends at y 50, already below the band. The press at y 20 is what counts, so a drag
    // that began inside goes on outside.
    QMouseEvent inside(QEvent::MouseMove, QPoint(230, 50), dialog->mapToGlobal(QPoint(230, 50)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &inside);
    // The mouse went from (200, 20) to (230, 50), so the dialog moves by (30, 30).
    QCOMPARE(dialog->pos(), start + QPoint(30, 30));
    QTest::mouseRelease(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(230, 50));
    delete dialog;
}

void TestFeedback::installedHook()
{
    DeviceCheckSetup::install();
    const auto& factory = UifeaturesHooks::instance().createFeedbackResult;
    // Checked before the call below, since install() is what has to have set the factory.
    QVERIFY(bool(factory));
    QWidget* made = factory(12, &m_window);
    // The factory returns a plain QWidget; the cast gives null if it made some other type of
    // widget.
    auto* dialog = qobject_cast<FormFeedbackResult*>(made);
    QVERIFY(dialog);
    QCOMPARE(dialog->ticketId(), 12);
    delete dialog;
}

// Supplies main() with an application object. The moc file is included after it because the class
// with Q_OBJECT is declared in this source file, not in a header.
QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
