// The roster's name search: runs on the worker thread against a snapshot, newest run wins.
#include "CStudentListWidget.h"
#include "CYqNetworkRequest.h"
#include "StudentsTestKit.h"
#include "search/CStudentSearchListWidget.h"
#include "search/CStudentSearchWidget.h"
#include "search/StudentSearchWorker.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace studentstest;

namespace {

StudentGroup group(int seq, const QList<YqUserInfo>& users)
{
    StudentGroup g;
    g.seq = seq;
    for (const YqUserInfo& u : users)
        g.students.append(new YqUserInfo(u));
    return g;
}

YqUserInfo person(const QString& id, const QString& name, bool online, const QString& tutorId = QString(), bool robot = false)
{
    YqUserInfo u = student(id, name, online);
    u.tutorId = tutorId;
    u.robot = robot;
    return u;
}

QStringList names(const QList<QPointer<YqUserInfo>>& results)
{
    QStringList out;
    for (const QPointer<YqUserInfo>& r : results)
        out << (r ? r->name : QStringLiteral("gone"));
    return out;
}

using Results = QList<QPointer<YqUserInfo>>;


} // namespace

class TestRosterSearch : public QObject
{
    Q_OBJECT

private slots:
    // The result rows ask the request client for head pictures, as in the program.
    void initTestCase() { m_client = std::make_unique<CYqNetworkRequest>(nullptr); }
    void cleanupTestCase() { m_client.reset(); }
    void init() { freshState(); }

    void typingBurstEndsInOneResult();
    void keystrokeAsTheRunEndsIsSearched();
    void sameTextAndModeRunsOnce();
    void whoFindsWhom_data();
    void whoFindsWhom();
    void finishedListsOnlineByNameThenOffline();
    void reloadRunsTheOpenSearchAgain();
    void destroyedMidRun();
    void interruptStopsBeforeTheNextGroup();
    void finishedOrder();

private:
    std::unique_ptr<CYqNetworkRequest> m_client;
};

void TestRosterSearch::typingBurstEndsInOneResult()
{
    CStudentListWidget list(340, 500, nullptr);
    QList<YqUserInfo> users;
    for (int i = 0; i < 400; ++i)
        users << person(QString::number(i), i % 2 ? QStringLiteral("abc%1").arg(i) : QStringLiteral("ab%1").arg(i), true);
    QList<StudentGroup> groups;
    for (int g = 0; g * 6 < users.size(); ++g)
        groups << group(g, users.mid(g * 6, 6));
    list.addAllStudentGroup(groups);
    list.onStartSearch();
    QSignalSpy results(&list, &CStudentListWidget::sigSearchCompleted);
    list.createSearchThread(QStringLiteral("A"), false);
    list.createSearchThread(QStringLiteral("Ab"), false);
    list.createSearchThread(QStringLiteral("aBC"), false);
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 20000);
    // The runs share one thread, so an earlier run's result would have come in before this one.
    QVERIFY(list.searchRunCount() <= 3);
    const Results found = results.at(0).at(0).value<Results>();
    QCOMPARE(found.size(), 200);
    for (const QString& name : names(found))
        QVERIFY(name.startsWith(QStringLiteral("abc")));
    QCOMPARE(list.searchList()->content()->height(), 200 * CStudentSearchListWidget::kItemHeight);
}

void TestRosterSearch::keystrokeAsTheRunEndsIsSearched()
{
    // Previously a keystroke that came just as the running search ended asked for a restart
    // after an end that had already been signalled: the list kept the result of the text before
    // it. Short runs and keystrokes at every moment of a run find that moment.
    CStudentListWidget list(340, 500, nullptr);
    list.addAllStudentGroup({group(1, {person("1", "ab one", true), person("2", "abc two", true)}),
                             group(2, {person("3", "b three", true)})});
    list.onStartSearch();
    QSignalSpy results(&list, &CStudentListWidget::sigSearchCompleted);
    int lost = 0;
    for (int round = 0; round < 1500 && lost == 0; ++round) {
        results.clear();
        list.createSearchThread(QStringLiteral("ab"), false);
        // The second keystroke comes 0 to 150 us into the first run.
        QElapsedTimer pause;
        pause.start();
        while (pause.nsecsElapsed() < (round % 16) * 10000)
            ;
        list.createSearchThread(QStringLiteral("abc"), false);
        // Waited for without the usual 10 ms naps, so that the rounds stay quick.
        QElapsedTimer waited;
        waited.start();
        bool found = false;
        while (!(found = !results.isEmpty() && names(results.last().at(0).value<Results>()) == QStringList{"abc two"})
               && waited.elapsed() < 3000) {
            QCoreApplication::processEvents();
            QThread::yieldCurrentThread();
        }
        if (!found)
            ++lost;
    }
    QCOMPARE(lost, 0);
}

void TestRosterSearch::sameTextAndModeRunsOnce()
{
    CStudentListWidget list(340, 500, nullptr);
    list.addAllStudentGroup({group(1, {person("1", "Ann", true)})});
    list.onStartSearch();
    QSignalSpy results(&list, &CStudentListWidget::sigSearchCompleted);
    list.createSearchThread(QStringLiteral("an"), false);
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 20000);
    list.createSearchThread(QStringLiteral("an"), false);
    QCOMPARE(list.searchRunCount(), 1);
    list.createSearchThread(QStringLiteral("an"), true);
    QCOMPARE(list.searchRunCount(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 2, 20000);
    // After cancel the stored text is gone: the same text runs again.
    list.onCancelSearch();
    QTRY_VERIFY_WITH_TIMEOUT(!list.searchList(), 10000);
    list.onStartSearch();
    list.createSearchThread(QStringLiteral("an"), true);
    QCOMPARE(list.searchRunCount(), 3);
}

void TestRosterSearch::whoFindsWhom_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("teacher finds every class") << int(Role::Teacher) << "li" << QStringList{"Li Mine", "Li Other", "Li None"};
    QTest::newRow("tutor finds his own class") << int(Role::Tutor) << "li" << QStringList{"Li Mine"};
    QTest::newRow("student finds nobody") << int(Role::Student) << "li" << QStringList{};
    QTest::newRow("upper case text") << int(Role::Teacher) << "LI M" << QStringList{"Li Mine"};
    QTest::newRow("empty text") << int(Role::Teacher) << "" << QStringList{};
}

void TestRosterSearch::whoFindsWhom()
{
    QFETCH(int, role);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    StudentSearchWorker::Request request;
    request.text = text;
    request.teacher = role == int(Role::Teacher);
    request.tutor = role == int(Role::Tutor);
    request.selfId = QStringLiteral("self");
    YqUserInfo mine = person("1", "Li Mine", true, "self");
    YqUserInfo other = person("2", "Li Other", true, "t2");
    YqUserInfo none = person("3", "Li None", true);
    YqUserInfo robot = person("4", "Li Robot", true, "self", true);
    request.groups = {{{mine.name, mine.tutorId, true, false, &mine}, {other.name, other.tutorId, true, false, &other}},
                      {{none.name, none.tutorId, true, false, &none}, {robot.name, robot.tutorId, true, true, &robot}}};
    QCOMPARE(names(StudentSearchWorker::match(request, [] { return false; })), found);
}

void TestRosterSearch::finishedListsOnlineByNameThenOffline()
{
    CStudentListWidget list(340, 500, nullptr);
    list.addAllStudentGroup({group(1, {person("1", "xd", false), person("2", "xc", true)}),
                             group(2, {person("3", "xb", false), person("4", "xa", true), person("5", "xr", true, "", true)})});
    list.onStartSearch();
    QSignalSpy results(&list, &CStudentListWidget::sigSearchCompleted);
    list.createSearchThread(QStringLiteral("x"), false);
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 20000);
    QCOMPARE(names(results.at(0).at(0).value<Results>()), (QStringList{"xd", "xc", "xb", "xa"})); // roster order
    list.createSearchThread(QStringLiteral("x"), true);
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 2, 20000);
    const QStringList sorted = names(results.at(1).at(0).value<Results>());
    QCOMPARE(sorted.mid(0, 2), (QStringList{"xa", "xc"}));
    QCOMPARE(QSet<QString>(sorted.begin() + 2, sorted.end()), (QSet<QString>{"xb", "xd"}));
}

void TestRosterSearch::reloadRunsTheOpenSearchAgain()
{
    CStudentListWidget list(340, 500, nullptr);
    list.addAllStudentGroup({group(1, {person("1", "old one", true)})});
    list.onStartSearch();
    QSignalSpy results(&list, &CStudentListWidget::sigSearchCompleted);
    list.createSearchThread(QStringLiteral("one"), false);
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 20000);
    list.addAllStudentGroup({group(1, {person("2", "new one", true), person("3", "another one", false)})});
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 2, 20000);
    QCOMPARE(names(results.at(1).at(0).value<Results>()), (QStringList{"new one", "another one"}));
    QCOMPARE(list.searchText(), QStringLiteral("one"));
}

void TestRosterSearch::destroyedMidRun()
{
    QList<YqUserInfo> users;
    for (int i = 0; i < 5000; ++i)
        users << person(QString::number(i), QStringLiteral("student %1").arg(i), true);
    for (int round = 0; round < 3; ++round) {
        auto list = std::make_unique<CStudentListWidget>(340, 500, nullptr);
        QList<StudentGroup> groups;
        for (int g = 0; g * 6 < users.size(); ++g)
            groups << group(g, users.mid(g * 6, 6));
        list->addAllStudentGroup(groups);
        list->onStartSearch();
        list->createSearchThread(QStringLiteral("student"), true);
        list.reset(); // interrupts and waits; the queued result has no receiver left
        QCoreApplication::processEvents();
    }
}

void TestRosterSearch::interruptStopsBeforeTheNextGroup()
{
    StudentSearchWorker::Request request;
    request.text = QStringLiteral("s");
    request.teacher = true;
    for (int g = 0; g < 10; ++g)
        request.groups.append({{QStringLiteral("s%1").arg(g), QString(), true, false, nullptr}});
    int asked = 0;
    const auto found = StudentSearchWorker::match(request, [&asked] { return ++asked > 3; });
    QCOMPARE(found.size(), 3);
}

void TestRosterSearch::finishedOrder()
{
    YqUserInfo ann = person("1", "Ann", true), bob = person("2", "Bob", true), cid = person("3", "Cid", false);
    const QPointer<YqUserInfo> a(&ann), b(&bob), c(&cid), gone;
    QVERIFY(CStudentListWidget::sortSearchCompletedList(a, b));
    QVERIFY(!CStudentListWidget::sortSearchCompletedList(b, a));
    QVERIFY(CStudentListWidget::sortSearchCompletedList(b, c)); // online before offline
    QVERIFY(!CStudentListWidget::sortSearchCompletedList(c, a));
    QVERIFY(!CStudentListWidget::sortSearchCompletedList(c, c));
    QVERIFY(CStudentListWidget::sortSearchCompletedList(c, gone)); // a deleted record goes last
    QVERIFY(!CStudentListWidget::sortSearchCompletedList(gone, a));
}

QTEST_MAIN(TestRosterSearch)
#include "tst_rostersearch.moc"
