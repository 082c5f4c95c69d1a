// Names and messages from the room that look like markup reach the windows that show them through
// the scripted room server and the classroom window's chain: each is shown as written, as plain
// text, and nothing it names is loaded (no picture file, no /dev/zero, no link). Previously the
// labels guessed rich text: a picture's path showed that picture, and /dev/zero was read into
// memory until the panel closed.
#include "CCameraDisplayWidget.h"
#include "CCompetitiveAnswerManager.h"
#include "CDovivavMainWindow.h"
#include "CElidedLabel.h"
#include "CMemoryCredentialStore.h"
#include "CSocketControl.h"
#include "CTeamClassListWidget.h"
#include "CTeamClassWidget.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "CompeteResultPanel.h"
#include "FormCompetitiveAnswer.h"
#include "YqMacBridget.h"
#include "sio_peer.h"

#include "WebEngineTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <unistd.h>

namespace {

// Wraps the value in a one-element array, the same shape as the raw answers written out in the
// tests below: an object {"a":1} becomes [{"a":1}]. The compact form has no line breaks, so a
// script command stays on one line.
QString compact(const QJsonValue& value)
{
    const QJsonArray args{value};
    return QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
}

// Reads the second field of statm, the resident pages, and multiplies it by the page size: 1200
// pages of 4096 bytes give 4,915,200. If the file can't be opened the result is 0. Callers use the
// difference of two readings, not the value itself.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Whether a label under @p root shows exactly @p text.
bool labelShows(const QWidget* root, const QString& text)
{
    // The search goes down through all descendants and counts hidden labels too. The comparison is
    // exact, so a label that adds a prefix or shortens the text doesn't match.
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->text() == text)
            return true;
    return false;
}

// The most the process may grow while a name is shown: the name's own copies (and, under the
// address sanitizer, its quarantine of freed ones), far below a read of /dev/zero (2 GiB a source).
constexpr qint64 kGrowthBytes = 1024LL * 1024 * 1024;

} // namespace

// The test functions share one window and one scripted room, and run in the order they are
// declared. A test that opens a race or fills a seat therefore undoes it before its next row. Each
// of the four tests runs once per row of the same table of six names.
class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // QtTest calls a _data slot after initTestCase, so m_picture is already filled in when the
    // table is built from it. The other _data slots below rely on the same order.
    void raceWinner_data() { hostileNames(); }
    void raceWinner();
    void seatOnTheTable_data() { hostileNames(); }
    void seatOnTheTable();
    void failedRequestsMessage_data() { hostileNames(); }
    void failedRequestsMessage();
    // Last: it enters the room again, held in the team choice.
    void teamChoiceClassmate_data() { hostileNames(); }
    void teamChoiceClassmate();

private:
    void hostileNames();
    // QVERIFY2 returns from this helper alone: a refused line is recorded as a failure, but the
    // calling test carries on to its next statement. The message is cut to 300 characters because
    // a line may carry a name of more than 1 MiB.
    void script(const QString& line) { QVERIFY2(classroomtest::scriptRoom(m_server, line, 20000), qPrintable(line.left(300))); }
    // Every label that shows `name` shows it as written, as plain text, with no document laid out
    // for it once painted; at least one does.
    void expectShownAsWritten(const QString& name);
    CDovivavMainWindow* enterAsStudent(const QString& groupStatus);

    sio_peers::NodePeer m_server;
    // Handed over by address in initTestCase, as is m_detection. Both are members so that they
    // last as long as the test object, beyond the window that is deleted in cleanupTestCase.
    CMemoryCredentialStore m_credentials;
    classroomtest::QuietDetection m_detection;
    QTemporaryDir m_folder;
    QString m_picture;
    CDovivavMainWindow* m_window = nullptr;
    // Counts the race rows, so that each race gets a version of its own: h1, h2 and so on.
    int m_round = 0;
    // The seq of the team the classmate sits in, kept from row to row. It starts at 3 because the
    // scripted group answer puts user 3001 there.
    int m_classmateGroup = 3;
};

void CDovivavMainWindowTest::hostileNames()
{
    QTest::addColumn<QString>("name");
    // The path is that of a real picture saved in initTestCase. A label that took the name for
    // markup would therefore have something to load.
    QTest::newRow("a local picture") << QStringLiteral("<img src=\"%1\">Ann").arg(m_picture);
    QTest::newRow("the zero device") << QStringLiteral("<img src=\"/dev/zero#a\"><img src=\"/dev/zero#b\">");
    QTest::newRow("a link") << QStringLiteral("<a href=\"file:///etc/passwd\">Bob</a>");
    // 400 tables, each inside the cell of the one before, with the text in the innermost cell. The
    // depth would cost a layout engine its time if the name were parsed.
    QTest::newRow("nested tables") << QStringLiteral("<table><tr><td>").repeated(400) + QStringLiteral("Cid")
                                          + QStringLiteral("</td></tr></table>").repeated(400);
    QTest::newRow("1 MiB of text") << QStringLiteral("<b>") + QString(1024 * 1024, QLatin1Char('D'));
    // The direction override, its end mark and the right-to-left mark are part of the expected
    // text. The exact comparisons in the tests fail if a label drops one of them.
    QTest::newRow("right-to-left marks") << QString::fromUtf8("\u202Egnp.exe\u202C Eve\u200F <i>x</i>");
}

// Looks at every widget in the application, not just those under the window, since the name may be
// shown in a panel of its own. Containing the name is enough here, so a label that puts other
// words around it is held to the same rules.
void CDovivavMainWindowTest::expectShownAsWritten(const QString& name)
{
    int shown = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (!label || !label->text().contains(name))
            continue;
        ++shown;
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->metaObject()->className()));
        // Painting happens inside grab(), so a document that a label builds only when it is first
        // painted exists before the search on the next line.
        label->grab();
        QVERIFY2(label->findChildren<QTextDocument*>().isEmpty(), qPrintable(label->metaObject()->className()));
    }
    // Without this count the loop would pass when no label carries the name at all.
    QVERIFY(shown > 0);
}

// The identity and the scripted group answer are set before the window exists, so that its
// connection already finds them. Returns null if the room refuses the script line; otherwise the
// caller owns the window. A window that isn't exposed, or whose socket doesn't open within 15 s,
// is still returned, so callers wait for the state they need themselves.
CDovivavMainWindow* CDovivavMainWindowTest::enterAsStudent(const QString& groupStatus)
{
    CYqYavCore* core = CYqYavCore::instance();
    classroomtest::signInAs(QStringLiteral("STUDENT"));
    core->loginInfo.selfInfo.userId = QStringLiteral("1002");
    if (!classroomtest::scriptRoom(m_server, QStringLiteral("answer group_allocate_status ") + groupStatus))
        return nullptr;
    auto* window = new CDovivavMainWindow();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return window;
    QTest::qWaitFor([] { return CSocketControl::instance()->isSocketOpened(); }, 15000);
    return window;
}

void CDovivavMainWindowTest::initTestCase()
{
    QString why;
    QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
    QVERIFY(m_folder.isValid());
    m_picture = m_folder.filePath(QStringLiteral("face.png"));
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_picture));
    sio_peers::logOtherThreadsToStandardError();
    QVERIFY(m_server.start(QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), {}));
    // The store and the network detection are replaced before anything signs in or a window is
    // created, so neither step starts with the real ones.
    YqMacBridget::setCredentialStore(&m_credentials);
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    // The core pointed at the room, whose init-connect finds the lesson going on; then as a student.
    QVERIFY(classroomtest::signInTeacherForLesson(m_server, 12, QStringLiteral("names-token")));
    m_window = enterAsStudent(QStringLiteral(R"([{"success":true,"data":{}}])"));
    QVERIFY(m_window);
    QTRY_VERIFY_WITH_TIMEOUT(CYqAgoraControl::instance()->isInChannel(), 15000);
    // Set directly, since the phase is part of the shared core that the window reads.
    CYqYavCore::instance()->courseInfo.progress = QStringLiteral("IN_LESSON");
}

// The race is closed and the socket left while the window still exists. The server stops last,
// after its clients have gone.
void CDovivavMainWindowTest::cleanupTestCase()
{
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    CSocketControl::instance()->quit(11);
    delete m_window;
    CYqAgoraControl::instance()->leaveChannel();
    m_server.stop();
}

// Begins a race, completes it with the hostile name as the winner's and reads the result panel.
// The begin and completed events carry the same version, which ties the result to the race just
// opened.
void CDovivavMainWindowTest::raceWinner()
{
    QFETCH(QString, name);
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    const QString version = QStringLiteral("h%1").arg(++m_round);
    const qint64 before = residentBytes();
    script(QStringLiteral("emit competitive_answer_begin ")
           + compact(QJsonObject{{"status", "on"}, {"version", version}, {"totalTime", 60000}, {"readyTime", 1000}, {"remainTime", 30000}}));
    QTRY_VERIFY_WITH_TIMEOUT(manager->panel(), 10000);
    CCompetitiveAnswerPanel* panel = manager->panel();
    script(QStringLiteral("emit competitive_answer_completed ")
           + compact(QJsonObject{{"status", "complete"}, {"version", version}, {"userId", "s2"}, {"name", name}}));
    // The events arrive through the socket, so the label is read only once the panel has reached
    // the completed state.
    QTRY_COMPARE_WITH_TIMEOUT(panel->currentStatus(), 3, 10000);
    QCOMPARE(panel->resultPanel()->nameLabel()->text(), name);
    expectShownAsWritten(name);
    // Measured after expectShownAsWritten has painted the labels, so that anything loaded during
    // painting counts too.
    QVERIFY(residentBytes() - before < kGrowthBytes);
    if (QTest::currentDataTag() == QLatin1String("a local picture"))
        classroomtest::shoot(panel, "hostile-race-winner");
    // The next row waits for manager->panel() and must not start while this race is still running.
    script(QStringLiteral(R"(emit competitive_answer_closed [{"success":true}])"));
    QTRY_VERIFY_WITH_TIMEOUT(!manager->isCompetitiveAnswerRunning(), 10000);
}

void CDovivavMainWindowTest::seatOnTheTable()
{
    QFETCH(QString, name);
    const qint64 before = residentBytes();
    const QJsonObject user{{"userId", "90002"}, {"name", name}, {"role", "STUDENT"}, {"online", true}, {"onMic", true},
                           {"onVideo", true}, {"position", QJsonObject{{"position", "table"}, {"x", 0}, {"y", 0}}}};
    // The seated user's name is only in this answer; the on_table event below has an empty list.
    // The answer must be in place before the event is sent.
    script(QStringLiteral("answer wall_users#1.15.0 ")
           + compact(QJsonObject{{"success", true}, {"data", QJsonObject{{"wallUsers", QJsonArray{user}}}}}));
    script(QStringLiteral(R"(emit on_table [{"appletUsers":[]}])"));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->getCameraDisplayWidget(QStringLiteral("90002"))
                                 && m_window->getCameraDisplayWidget(QStringLiteral("90002"))->nameLabel()->text() == name,
                             10000);
    expectShownAsWritten(name);
    QVERIFY(residentBytes() - before < kGrowthBytes);
    if (QTest::currentDataTag() == QLatin1String("a local picture"))
        classroomtest::shoot(m_window->getCameraDisplayWidget(QStringLiteral("90002")), "hostile-seat");
    // The empty list replaces the answer before the user is taken off, so a request made
    // afterwards doesn't bring the seat back. The wait at the end keeps the next row from finding
    // this row's widget.
    script(QStringLiteral(R"(answer wall_users#1.15.0 [{"success":true,"data":{"wallUsers":[]}}])"));
    script(QStringLiteral(R"(emit off_table [{"offUsers":["90002"]}])"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->getCameraDisplayWidget(QStringLiteral("90002")), 10000);
}

void CDovivavMainWindowTest::failedRequestsMessage()
{
    QFETCH(QString, name);
    const qint64 before = residentBytes();
    // The server's failure text is the hostile name. The request sent next gets this answer, and
    // its message has to appear in a label of the window. Rows need no clean-up between them
    // because the names differ.
    script(QStringLiteral("answer muster_roster_list ") + compact(QJsonObject{{"success", false}, {"msg", name}}));
    CSocketControl::instance()->getMusterRoster(false, 1, QString(), QString(), QString(), QString(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(labelShows(m_window, name), 10000);
    expectShownAsWritten(name);
    QVERIFY(residentBytes() - before < kGrowthBytes);
}

void CDovivavMainWindowTest::teamChoiceClassmate()
{
    QFETCH(QString, name);
    if (!m_window->m_teamClassWidget) {
        // The room again, this time holding the student in the team choice.
        CSocketControl::instance()->quit(11);
        delete m_window;
        // Cleared at once: if the wait below fails and ends the test, cleanupTestCase deletes a
        // null pointer and not the same window again.
        m_window = nullptr;
        // enterAsStudent waits for an open socket. With the old connection still open that wait
        // would end too early.
        QTRY_VERIFY_WITH_TIMEOUT(!CSocketControl::instance()->isSocketOpened(), 5000);
        m_window = enterAsStudent(QStringLiteral(
            R"([{"success":true,"data":{"showGroupPanel":true,"openManualChooseGroup":true,"groupStudentCapacity":4,)"
            R"("time":1000,"standardStartTime":301000,"allocatedStudentGroups":[)"
            R"({"seq":1,"name":"A","students":[{"userId":"1002","name":"Me"}]},)"
            R"({"seq":2,"name":"B","students":[]},{"seq":3,"name":"C","students":[{"userId":"3001","name":"Three"}]}]}}])"));
        QVERIFY(m_window);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->m_teamClassWidget && m_window->m_teamClassWidget->isVisible(), 15000);
        m_classmateGroup = 3;
    }
    CTeamClassListWidget* list = m_window->m_teamClassWidget->listWidget();
    const qint64 before = residentBytes();
    // The classmate moves to the other team's first seat, under the name.
    const int to = m_classmateGroup == 3 ? 2 : 3;
    script(QStringLiteral("emit choose_allocated_group ")
           + compact(QJsonObject{{"userId", "3001"}, {"name", name}, {"leaveGroupSeq", m_classmateGroup},
                                 {"allocatedGroupSeq", to}, {"allocatedGroupSeatIndex", 1}}));
    m_classmateGroup = to;
    // Team seqs count from 1 and the list from 0, so team 2 is at index 1. Likewise seat index 1
    // in the event is the student at index 0.
    QTRY_COMPARE_WITH_TIMEOUT(list->records().at(to - 1).students.at(0).userId, QStringLiteral("3001"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(labelShows(m_window->m_teamClassWidget, name), 10000);
    expectShownAsWritten(name);
    QVERIFY(residentBytes() - before < kGrowthBytes);
    if (QTest::currentDataTag() == QLatin1String("a local picture"))
        classroomtest::shoot(m_window->m_teamClassWidget, "hostile-team-choice");
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_hostilenames.moc"
