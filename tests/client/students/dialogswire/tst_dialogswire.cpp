// The teacher dialogs against the scripted room server on 127.0.0.1: the roll call's queries for
// each user action and its replies across the network thread, the ranking's requests and the
// tutor's acceptance of the hand-over.
#include "CClassSortListWidget.h"
#include "CComboLabel.h"
#include "CCommonComboBox.h"
#include "CFormAgreeSwitchToTutor.h"
#include "CMusterRosterManager.h"
#include "CSocketControl.h"
#include "FormMusterRoster.h"
#include "SocketPayloadTable.h"
#include "StudentsTestKit.h"
#include "WidgetTestKit.h"
#include "WireWaits.h"
#include "sio_peer.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace studentstest;

namespace {

// Three pages of two rows, two classes.
const char* const kRosterReply =
    R"([{"success":true,"data":{"stuCount":6,"onlineStuCount":4,"signOnCount":3,"examCount":5,"totalPage":3,)"
    R"("tutors":[{"userId":"tu1","name":"Tutor One","avatar":""},{"userId":"tu2","name":"Tutor Two","avatar":""}],)"
    R"("studentStatises":[{"name":"Ann","online":true,"signOnState":"LATE_SIGN_ON","praiseCount":2,"coinCount":7,)"
    R"("examSubmitCount":4,"examCorrectCount":3,"version":"3.1.0","shouldUpgradeVersion":true,"ua":"QT_MAC"},)"
    R"({"name":"Bob","online":false,"signOnState":"NO_SIGN_ON","praiseCount":0,"coinCount":1,)"
    R"("examSubmitCount":0,"examCorrectCount":0,"version":"","shouldUpgradeVersion":false,"ua":"IPAD"}]}}])";

// Builds the single argument a roll call query is expected to carry. A filter that is not set is
// present as JSON null, not left out; the comparison is exact, so a missing key would not match.
QJsonObject query(int page, const QJsonValue& tutor = QJsonValue::Null, const QJsonValue& ua = QJsonValue::Null,
                  const QJsonValue& online = QJsonValue::Null, const QJsonValue& sign = QJsonValue::Null,
                  const QJsonValue& sort = QJsonValue::Null)
{
    return QJsonObject{{"searchTutorId", tutor}, {"searchUA", ua},       {"searchOnline", online},
                       {"searchSignOnState", sign}, {"sortType", sort}, {"pageNum", page}};
}

// Looks for the button inside its column header, so the same button name under another header
// cannot be picked by mistake. The header must exist, since the first result is used at once.
QAbstractButton* sortButton(FormMusterRoster* form, const char* header, const char* button)
{
    return form->findChild<QWidget*>(QLatin1String(header))->findChild<QAbstractButton*>(QLatin1String(button));
}

} // namespace

// All tests share one scripted server, one socket connection and one parent window, set up in
// initTestCase. Slots run in the order declared, with init before each of them. A test acts on a
// dialog, reads what reached the server through nextRequest, and sees replies either in the
// widgets or in the lists filled by the signal handler.
class TestDialogsWire : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void rollCallQueries();
    void refusalKeepsTheRows();
    void aiTutorAsksTheImitationList();
    void rankingRequests();
    void agreeIsSentOnce();

private:
    bool nextRequest(const QString& name, QJsonObject* found, int timeoutMs = 10000);
    FormMusterRoster* openRollCall();

    sio_peers::NodePeer m_server;
    // Reading position in the server's reports. Requests before it have been dealt with, so a test
    // must read them in the order they were sent.
    size_t m_seen = 0;
    QList<int> m_codes;
    QStringList m_errors;
    // The status that came with each ranking, and the ranking itself, owned here.
    QList<QPair<int, std::shared_ptr<RankInfo>>> m_rankings;
    QWidget* m_classroom = nullptr;
};

void TestDialogsWire::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    startTracker();
    sio_peers::logOtherThreadsToStandardError();
    QString why;
    QVERIFY2(reqtest::startRoomServer(m_server, QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), QStringLiteral("teacher"), &why),
             qPrintable(why));
    // The handler is connected before connectServer so that the SE_SOCKET_OPEN waited for below
    // cannot be missed. With this as its context object it runs in the test's thread even when the
    // signal comes from another one, so the lists need no lock.
    CSocketControl* facade = CSocketControl::instance();
    // In place of the classroom's event handling: codes, error texts and rankings kept.
    connect(facade, &CSocketControl::sigSignalResponse, this, [this](SignalEventType code, const QString& text, int status, void* payload) {
        m_codes << code;
        if (code == SE_GENERIC_ERROR)
            m_errors << text;
        // The shared pointer takes ownership of the ranking, which rankingRequests reads later.
        // The early return matters: without it the same pointer would also go to
        // socketpayload::adopt.
        if (code == SE_RANK_SHOW_ACK && payload) {
            m_rankings << qMakePair(status, std::shared_ptr<RankInfo>(static_cast<RankInfo*>(payload)));
            return;
        }
        socketpayload::adopt(code, payload);
    });
    facade->connectServer();
    QVERIFY(reqtest::waitUntil([this] { return m_codes.contains(SE_SOCKET_OPEN); }, 15000));
    m_classroom = new QWidget;
    m_classroom->resize(1200, 760);
    m_classroom->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_classroom));
}

// The order counts: the roll call goes before the classroom window that was passed as its parent,
// and the server stops last. After quit the wait watches the number of codes received, so signals
// still on their way can reach the handler first.
void TestDialogsWire::cleanupTestCase()
{
    CMusterRosterManager::instance()->closeMusterRoster();
    delete m_classroom;
    CSocketControl::instance()->quit(11);
    reqtest::waitUntilQuiet([this] { return m_codes.size(); }, 200);
    m_server.stop();
}

// Undoes what single tests change, such as the tutor role and play type 1. The class type, course
// mark and progress are not reset here, so a test that changes them must restore what others rely
// on.
void TestDialogsWire::init()
{
    setRole(Role::Teacher);
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.userId = QStringLiteral("teacher");
    core->courseInfo.playType = 0;
    core->courseInfo.tutorList.clear();
    // Moves to the end of the reports, so a request left over from the previous test cannot be
    // taken for one of this test's.
    m_seen = m_server.reports().size();
}

bool TestDialogsWire::nextRequest(const QString& name, QJsonObject* found, int timeoutMs)
{
    return reqtest::nextRequestNamed(m_server, m_seen, name, found, timeoutMs);
}

// Closes any open form first, so each caller starts with page 1 and no filters. The area is the
// classroom window's in global coordinates, which is why that window is shown before the tests
// run. Callers hold the result in a QPointer because the form is deleted after closing.
FormMusterRoster* TestDialogsWire::openRollCall()
{
    CMusterRosterManager* manager = CMusterRosterManager::instance();
    manager->closeMusterRoster();
    manager->showMusterRoster(QRect(m_classroom->mapToGlobal(QPoint(0, 0)), m_classroom->size()), m_classroom);
    return manager->musterRoster();
}

void TestDialogsWire::rollCallQueries()
{
    // Scripted before the form opens, because opening it sends the first query at once.
    QVERIFY(reqtest::scriptServer(m_server, QStringLiteral("answer muster_roster_list ") + QLatin1String(kRosterReply)));
    QPointer<FormMusterRoster> form = openRollCall();
    QVERIFY(form);
    QJsonObject sent;
    QVERIFY(nextRequest(QStringLiteral("muster_roster_list"), &sent));
    QCOMPARE(sent.value("args").toArray(), QJsonArray{query(1)});
    // The reply fills the rows across the network thread.
    auto* rows = form->findChild<QListWidget*>(QStringLiteral("roster_list"));
    QTRY_COMPARE_WITH_TIMEOUT(rows->count(), 2, 10000);
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("muster_page"))->text(), QStringLiteral("No 1/3 Page"));
    auto* combo = form->findChild<CCommonComboBox*>(QStringLiteral("current_class"));
    // The two tutors of the reply plus the "All Class" entry.
    QCOMPARE(combo->count(), 3);

    auto* online = form->findChild<CComboLabel*>(QStringLiteral("header_student"));
    auto* device = form->findChild<CComboLabel*>(QStringLiteral("header_device"));
    auto* sign = form->findChild<CComboLabel*>(QStringLiteral("signed_status"));
    auto* prev = form->findChild<QPushButton*>(QStringLiteral("prev_page_button"));
    auto* next = form->findChild<QPushButton*>(QStringLiteral("next_page_button"));
    auto* clear = form->findChild<QPushButton*>(QStringLiteral("clear_button"));
    // One user action, the query it must send, and a text that names the step when it fails.
    struct Step {
        const char* action;
        std::function<void()> run;
        QJsonObject expected;
    };
    // The steps build on each other: each expected query holds the filters left by the ones
    // before, so a step cannot be moved or removed alone. Changing a filter, sort or class goes
    // back to page 1, while paging keeps them all. Emitting sigSelectionChanged stands in for
    // picking an item; its text "true" or "false" must be sent as a JSON boolean, while device and
    // sign-on state stay strings. Only one sort holds at a time, and a second click on its button
    // sets it back to null.
    const QList<Step> steps = {
        {"next page", [next] { next->click(); }, query(2)},
        {"online filter goes to page 1", [online] { Q_EMIT online->sigSelectionChanged(QStringLiteral("true")); },
         query(1, QJsonValue::Null, QJsonValue::Null, true)},
        {"next page keeps the filter", [next] { next->click(); }, query(2, QJsonValue::Null, QJsonValue::Null, true)},
        {"device filter", [device] { Q_EMIT device->sigSelectionChanged(QStringLiteral("QT_MAC")); },
         query(1, QJsonValue::Null, "QT_MAC", true)},
        {"the same item again", [device] { Q_EMIT device->sigSelectionChanged(QStringLiteral("QT_MAC")); },
         query(1, QJsonValue::Null, "QT_MAC", true)},
        {"sign-on filter", [sign] { Q_EMIT sign->sigSelectionChanged(QStringLiteral("LATE_SIGN_ON")); },
         query(1, QJsonValue::Null, "QT_MAC", true, "LATE_SIGN_ON")},
        {"offline", [online] { Q_EMIT online->sigSelectionChanged(QStringLiteral("false")); },
         query(1, QJsonValue::Null, "QT_MAC", false, "LATE_SIGN_ON")},
        {"coin sort up", [form] { sortButton(form, "prism_coin", "ascend_order_button")->click(); },
         query(1, QJsonValue::Null, "QT_MAC", false, "LATE_SIGN_ON", "COIN_COUNT_ASC")},
        {"praise sort down replaces it", [form] { sortButton(form, "praised_num", "descend_order_button")->click(); },
         query(1, QJsonValue::Null, "QT_MAC", false, "LATE_SIGN_ON", "PRAISE_COUNT_DESC")},
        {"praise sort off", [form] { sortButton(form, "praised_num", "descend_order_button")->click(); },
         query(1, QJsonValue::Null, "QT_MAC", false, "LATE_SIGN_ON")},
        {"prev at the first page re-sends it", [form] { form->gotoPrevPage(); },
         query(1, QJsonValue::Null, "QT_MAC", false, "LATE_SIGN_ON")},
        {"a class keeps the filters", [combo] { combo->setCurrentIndex(2); },
         query(1, "tu2", "QT_MAC", false, "LATE_SIGN_ON")},
        {"to page 2", [next] { next->click(); }, query(2, "tu2", "QT_MAC", false, "LATE_SIGN_ON")},
        {"to page 3", [next] { next->click(); }, query(3, "tu2", "QT_MAC", false, "LATE_SIGN_ON")},
        {"next at the last page re-sends it", [form] { form->gotoNextPage(); },
         query(3, "tu2", "QT_MAC", false, "LATE_SIGN_ON")},
        {"clear permutation", [clear] { clear->click(); }, query(1)},
    };
    for (const Step& step : steps) {
        step.run();
        QVERIFY2(nextRequest(QStringLiteral("muster_roster_list"), &sent), step.action);
        // Compares the whole argument list, so an extra argument or key fails as well as a wrong
        // value. The message shows the query actually sent.
        QVERIFY2(sent.value("args").toArray() == QJsonArray{step.expected},
                 qPrintable(QString::fromLatin1(step.action) + ": "
                            + QString::fromUtf8(QJsonDocument(sent.value("args").toArray()).toJson(QJsonDocument::Compact))));
        // The page count must be 3 before the next action, since the steps around the last page
        // depend on it.
        QTRY_COMPARE_WITH_TIMEOUT(form->totalPageNum(), 3, 10000);
    }
    QVERIFY(!sortButton(form, "prism_coin", "ascend_order_button")->isChecked());
    QCOMPARE(online->selection(), QString());
    // The clear's reply refills the selector with "All Class" chosen.
    QTRY_COMPARE_WITH_TIMEOUT(combo->count(), 3, 10000);
    QCOMPARE(combo->currentIndex(), 0);
    CMusterRosterManager::instance()->closeMusterRoster();
    // Closing does not delete the form at once; the wait runs the event loop until the QPointer
    // turns null.
    QVERIFY(QTest::qWaitFor([&form] { return form.isNull(); }, 10000));
}

void TestDialogsWire::refusalKeepsTheRows()
{
    QVERIFY(reqtest::scriptServer(m_server, QStringLiteral("answer muster_roster_list ") + QLatin1String(kRosterReply)));
    QPointer<FormMusterRoster> form = openRollCall();
    auto* rows = form->findChild<QListWidget*>(QStringLiteral("roster_list"));
    // The rows must have arrived before the script is changed, or the refusal could answer the
    // opening query and there would be nothing to keep.
    QTRY_COMPARE_WITH_TIMEOUT(rows->count(), 2, 10000);
    QVERIFY(reqtest::scriptServer(m_server, QStringLiteral(R"(answer muster_roster_list [{"success":false,"msg":"busy"}])")));
    // The list collects errors across all tests. Emptied here, it can be compared as a whole,
    // which shows that one refusal reports one error.
    m_errors.clear();
    form->gotoNextPage();
    QTRY_COMPARE_WITH_TIMEOUT(m_errors, QStringList{"busy"}, 10000);
    // Rows and totals are still those of the first reply: two students, onlineStuCount 4 and
    // stuCount 6.
    QCOMPARE(rows->count(), 2);
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("online_num"))->text(), QStringLiteral("4"));
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("singed_count"))->text(), QStringLiteral("/6"));
    CMusterRosterManager::instance()->closeMusterRoster();
}

void TestDialogsWire::aiTutorAsksTheImitationList()
{
    setRole(Role::Tutor);
    // Play type 1 together with the tutor role is what makes isAiTutor true; init puts both back
    // for the next test.
    CYqYavCore::instance()->courseInfo.playType = 1;
    QVERIFY(CYqYavCore::instance()->isAiTutor());
    QPointer<FormMusterRoster> form = openRollCall();
    QJsonObject sent;
    QVERIFY(nextRequest(QStringLiteral("imitation_muster_roster_list"), &sent));
    QJsonObject expected = query(1);
    // For this request the tutor key is left out altogether; a null value, as the teacher's query
    // has, would not match.
    expected.remove("searchTutorId");
    QCOMPARE(sent.value("args").toArray(), QJsonArray{expected});
    form->gotoNextPage();
    QVERIFY(nextRequest(QStringLiteral("imitation_muster_roster_list"), &sent));
    // Paging must leave the key out too. The page number is not checked, as this test scripts no
    // reply that would tell the form how many pages there are.
    QVERIFY(!sent.value("args").toArray().at(0).toObject().contains("searchTutorId"));
    CMusterRosterManager::instance()->closeMusterRoster();
}

void TestDialogsWire::rankingRequests()
{
    QVERIFY(reqtest::scriptServer(m_server, QStringLiteral(
        R"(answer rank_show [{"success":true,"data":{"myRankInfo":{"userId":"u2","userName":"Me","rankNo":2},)"
        R"("rankUsersCount":2,"rankUsers":[{"userId":"u1","userName":"Ann","rankNo":1,"coinCount":9},)"
        R"({"userId":"u2","userName":"Me","rankNo":2,"coinCount":4}]}}])")));
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.classType = 0;
    core->courseInfo.courseMark = 0;
    CClassSortListWidget list(nullptr);
    list.resize(300, 500);
    // Before the lesson nothing is asked; the in-lesson refresh right after is the next request.
    core->courseInfo.progress = YqLessonWords::preLesson();
    list.refreshRankInfo();
    QCOMPARE(list.uiType(), CClassSortListWidget::UiNotStarted);
    core->courseInfo.progress = YqLessonWords::inLesson();
    // Emptied so that the count of 1 awaited below can only come from a ranking received from here
    // on.
    m_rankings.clear();
    list.refreshRankInfo();
    QJsonObject sent;
    // Takes the next request whatever its name, unlike the member nextRequest, so an unexpected
    // one sent first would fail the name check.
    QVERIFY(reqtest::nextRequest(m_server, m_seen, &sent, 10000));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("rank_show"));
    QCOMPARE(sent.value("args").toArray(), QJsonDocument::fromJson(R"([{"selfClazz":true}])").array());
    QTRY_COMPARE_WITH_TIMEOUT(m_rankings.size(), 1, 10000);
    // What the classroom window does with the result.
    QCOMPARE(m_rankings.first().first, 1);
    // The status doubles as the list type: 1 came back for selfClazz true, and 2 comes back below
    // for false. setRankInfo accepts a ranking only if its type fits the tab being shown.
    QVERIFY(list.setRankInfo(*m_rankings.first().second, YqGlobal::SortListType(m_rankings.first().first)));
    list.changeUiType(CClassSortListWidget::UiList);
    QCOMPARE(list.rankInfo().rankUsers.size(), 2);

    // Switching the tab sends its own request; no call to refreshRankInfo is needed.
    list.tabGroup()->button(YqGlobal::SortListAllClazz)->click();
    QVERIFY(nextRequest(QStringLiteral("rank_show"), &sent));
    QCOMPARE(sent.value("args").toArray(), QJsonDocument::fromJson(R"([{"selfClazz":false}])").array());
    QTRY_COMPARE_WITH_TIMEOUT(m_rankings.size(), 2, 10000);
    QCOMPARE(m_rankings.last().first, 2);
    // A late own-class answer is refused now that all classes are shown.
    QVERIFY(!list.setRankInfo(*m_rankings.first().second, YqGlobal::SortListSelfClazz));

    // With course mark 2 the same refreshRankInfo asks for the group ranking, under another
    // request name and with another argument.
    core->courseInfo.courseMark = 2;
    CClassSortListWidget groups(nullptr);
    groups.refreshRankInfo();
    QVERIFY(nextRequest(QStringLiteral("rank_group_show"), &sent));
    // The room socket sends the flag as a JSON true.
    const QJsonObject groupArgs = sent.value("args").toArray().at(0).toObject();
    QCOMPARE(groupArgs.keys(), QStringList{"appendSelfGroupRank"});
    // Goes through QVariant because QJsonValue::toInt gives its default, 0, for a boolean. As a
    // variant, true becomes 1, and a plain number 1 would be accepted too.
    QCOMPARE(groupArgs.value("appendSelfGroupRank").toVariant().toInt(), 1);
    // init does not reset the course mark, so it is put back here.
    core->courseInfo.courseMark = 0;
}

void TestDialogsWire::agreeIsSentOnce()
{
    setRole(Role::Tutor);
    // Created with new and not deleted here: the dialog goes away by itself after the agreement,
    // and the QPointer shows when.
    QPointer<CFormAgreeSwitchToTutor> form = new CFormAgreeSwitchToTutor(m_classroom);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->agreeButton()->click();
    // The click hides the dialog at once but it still exists. The direct call below relies on
    // that, so nothing that runs the event loop may come between them.
    QVERIFY(!form->isVisible());
    // A second press before the window is gone sends nothing more; the hands-up request after it
    // is the next one on the wire.
    form->onAgreeSwitchToTutor();
    CSocketControl::instance()->handsUpList(true);
    QJsonObject sent;
    QVERIFY(nextRequest(QStringLiteral("agree_switch_to_tutor"), &sent));
    QCOMPARE(sent.value("args").toArray(), QJsonDocument::fromJson("[{}]").array());
    // Reads without a name filter: a second agree_switch_to_tutor would sit before hands_up_list
    // and fail the next check. Waiting for a name would have passed over it.
    QVERIFY(reqtest::nextRequest(m_server, m_seen, &sent, 10000));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("hands_up_list"));
    QVERIFY(QTest::qWaitFor([&form] { return form.isNull(); }, 10000));
}

QTEST_MAIN(TestDialogsWire)
#include "tst_dialogswire.moc"
