// Competitive answer: the panel's statuses, countdowns and buttons, the result disc's close-down,
// the manager's placement and jump, bad race records.
#include "ActivityFixture.h"
#include "CCompetitiveAnswerManager.h"
#include "CElidedLabel.h"
#include "CRoundProgressBar.h"
#include "CSocketControl.h"
#include "CToastMessage.h"
#include "CompeteResultPanel.h"
#include "FormCompetitiveAnswer.h"
#include "WidgetTestKit.h"
#include "YavClientGlobal.h"

#include <QApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <limits>

using activitytest::ActivityRoom;
using activitytest::Role;

namespace {

CompetitiveAnswerInfo race(qint64 remain, qint64 total, qint64 ready, const QString& winner = QString())
{
    CompetitiveAnswerInfo info;
    info.status = QStringLiteral("on");
    info.version = QStringLiteral("v1");
    info.remainTime = remain;
    info.totalTime = total;
    info.readyTime = ready;
    info.userId = winner;
    info.name = winner.isEmpty() ? QString() : QStringLiteral("Winner %1").arg(winner);
    return info;
}

QPoint globalTopLeft(QWidget* w)
{
    return w->mapToGlobal(QPoint(0, 0));
}

int toasts(QWidget* window)
{
    return window->findChildren<CToastMessage*>().size();
}

// Closes the panel when it asks, as the classroom window does.
class CloseOnRequest : public QObject
{
public:
    CloseOnRequest()
    {
        connect(Uifeatures::instance(), &Uifeatures::sigShowCompetitiveAnswer, this, [this](bool visible, CompeteStatus status, CompetitiveAnswerInfo* info) {
            ++requests;
            if (!visible && status == -1 && !info)
                CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
        });
    }
    int requests = 0;
};

} // namespace

class CompeteTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void holderStatuses();
    void studentReadyPhaseJumpsAndShowsTheButton();
    void lateJoinerSeesTheButtonAtOnce();
    void holderIgnoresStatusZero();
    void newerBeginStopsTheOlderCountdown();
    void failedTryToasts();
    void twoClicksSendOneTry();
    void emptyVersionKeepsWaitResult();
    void closeButton();
    void holderResultAndRestart();
    void studentResultClosesAfterThreeSeconds();
    void secondResultKeepsTheCount();
    void otherUsersRecordIgnored();
    void jumpStaysInsideTheLimit();
    void jumpIsBoundedInANarrowLimit_data();
    void jumpIsBoundedInANarrowLimit();
    void badRecords_data();
    void badRecords();
    void textsAreTranslated();

private:
    CCompetitiveAnswerPanel* panel() const { return CCompetitiveAnswerManager::instance()->panel(); }
};

void CompeteTest::init()
{
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    QTRY_VERIFY(!panel());
}

void CompeteTest::cleanup()
{
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
}

void CompeteTest::holderStatuses()
{
    ActivityRoom room(Role::Teacher);
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    const QRect area = room.courseware();
    manager->showCompetitiveAnswer(0, nullptr, area, room.window());
    CCompetitiveAnswerPanel* p = panel();
    QVERIFY(p && p->isVisible());
    QCOMPARE(p->size(), QSize(148, 132));
    QCOMPARE(p->moveAreaHeight(), 132);
    QTRY_COMPARE(globalTopLeft(p), QPoint(area.left() + (area.width() - 148) / 2, area.top() + (area.height() - 132) / 2));
    QVERIFY(p->competeButton()->isVisible());
    QCOMPARE(p->competeButton()->text(), FormCompetitiveAnswer::tr("Start ComAnswer"));
    QVERIFY(p->closeButton()->isVisible());
    QVERIFY(!p->ring()->isVisible() && !p->resultPanel()->isVisible());
    widgettest::saveShot(p, QStringLiteral("compete-0-holder"));
    // 1: the ring counts the whole total time down.
    CompetitiveAnswerInfo running = race(10000, 10000, 3000);
    manager->showCompetitiveAnswer(1, &running, area, room.window());
    QCOMPARE(p->currentStatus(), 1);
    QVERIFY(p->ring()->isVisible() && !p->competeButton()->isVisible());
    QVERIFY(p->countdown());
    QCOMPARE(p->countdown()->duration(), 10000);
    QCOMPARE(p->ring()->geometry(), QRect(9, 9, 114, 114));
    widgettest::saveShot(p, QStringLiteral("compete-1-holder"));
    // 2 on a teacher's client: nothing.
    const int shown = toasts(room.window());
    manager->showCompetitiveAnswer(2, &running, area, room.window());
    QCOMPARE(toasts(room.window()), shown);
    QVERIFY(p->ring()->isVisible());
    // 3 with a winner: the countdown stops, the disc names the winner.
    CompetitiveAnswerInfo won = race(0, 10000, 3000, QStringLiteral("s1"));
    QSignalSpy asked(Uifeatures::instance(), &Uifeatures::sigGetUserInfoById);
    manager->showCompetitiveAnswer(3, &won, area, room.window());
    QVERIFY(!p->countdown());
    QVERIFY(!p->ring()->isVisible() && !p->competeButton()->isVisible());
    QVERIFY(p->resultPanel()->isVisible());
    QCOMPARE(p->resultPanel()->nameLabel()->text(), QStringLiteral("Winner s1"));
    QVERIFY(p->resultPanel()->stepupButton()->isVisible() && p->resultPanel()->lianmaiButton()->isVisible());
    QVERIFY(!p->resultPanel()->successLabel()->isVisible());
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().first().toString(), QStringLiteral("s1"));
    QVERIFY(!p->resultPanel()->isCountingDown()); // a holder's result stays
    widgettest::saveShot(p, QStringLiteral("compete-3-holder"));
    // 3 without a winner.
    CompetitiveAnswerInfo nobody = race(0, 10000, 3000);
    manager->showCompetitiveAnswer(3, &nobody, area, room.window());
    QVERIFY(p->resultPanel()->noResponderTip()->isVisible());
    QVERIFY(!p->resultPanel()->completeWidget()->isVisible());
    widgettest::saveShot(p, QStringLiteral("compete-3-nobody"));
    // 4 when a holder's countdown runs out.
    CompetitiveAnswerInfo shortRace = race(300, 300, 100);
    manager->showCompetitiveAnswer(1, &shortRace, area, room.window());
    QVERIFY(p->ring()->isVisible() && !p->resultPanel()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(p->currentStatus(), 4, 20000);
    QVERIFY(!p->ring()->isVisible());
    QVERIFY(p->resultPanel()->noResponderTip()->isVisible());
    // A later result replaces it with the winner.
    manager->showCompetitiveAnswer(3, &won, area, room.window());
    QCOMPARE(p->resultPanel()->nameLabel()->text(), QStringLiteral("Winner s1"));
    QVERIFY(!p->resultPanel()->noResponderTip()->isVisible());
}

void CompeteTest::studentReadyPhaseJumpsAndShowsTheButton()
{
    ActivityRoom room(Role::Student);
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    const QRect area = room.courseware();
    CompetitiveAnswerInfo running = race(10000, 10000, 400);
    manager->showCompetitiveAnswer(1, &running, area, room.window());
    CCompetitiveAnswerPanel* p = panel();
    QVERIFY(!p->closeButton()->isVisible());
    QVERIFY(p->ring()->isVisible());
    QCOMPARE(p->countdown()->duration(), 400); // the ready time
    widgettest::saveShot(p, QStringLiteral("compete-1-student-ready"));
    const QPoint centre = globalTopLeft(p);
    QTRY_VERIFY_WITH_TIMEOUT(p->competeButton()->isVisible(), 20000);
    QCOMPARE(p->competeButton()->text(), FormCompetitiveAnswer::tr("CompAnswer"));
    QVERIFY(!p->ring()->isVisible());
    const QPoint jumped = globalTopLeft(p);
    const QPoint d = jumped - centre;
    QVERIFY2(qAbs(d.x()) >= 50 && qAbs(d.x()) <= 320 && qAbs(d.y()) >= 50 && qAbs(d.y()) <= 320,
             qPrintable(QStringLiteral("%1,%2").arg(d.x()).arg(d.y())));
    widgettest::saveShot(p, QStringLiteral("compete-1-student-button"));
    // A new begin re-centres a student's panel.
    manager->showCompetitiveAnswer(1, &running, area, room.window());
    QTRY_COMPARE(globalTopLeft(p), centre);
}

void CompeteTest::lateJoinerSeesTheButtonAtOnce()
{
    ActivityRoom room(Role::Student);
    CompetitiveAnswerInfo late = race(5000, 10000, 5000); // remaining = total - ready: ready phase over
    CCompetitiveAnswerManager::instance()->showCompetitiveAnswer(1, &late, room.courseware(), room.window());
    CCompetitiveAnswerPanel* p = panel();
    const QPoint centre = globalTopLeft(p);
    QVERIFY(p->competeButton()->isVisible());
    QVERIFY(!p->ring()->isVisible());
    QVERIFY(!p->countdown());
    QCOMPARE(globalTopLeft(p), centre);
}

void CompeteTest::holderIgnoresStatusZero()
{
    ActivityRoom room(Role::Teacher);
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    manager->showCompetitiveAnswer(0, nullptr, room.courseware(), room.window());
    CompetitiveAnswerInfo running = race(10000, 10000, 3000);
    manager->showCompetitiveAnswer(1, &running, room.courseware(), room.window());
    const QPoint moved = globalTopLeft(panel()) + QPoint(-60, 40);
    panel()->moveToLimitPos(moved);
    manager->showCompetitiveAnswer(0, nullptr, room.courseware(), room.window());
    QCOMPARE(panel()->currentStatus(), 1);
    QVERIFY(panel()->ring()->isVisible() && !panel()->competeButton()->isVisible());
    QCOMPARE(globalTopLeft(panel()), moved);
}

void CompeteTest::newerBeginStopsTheOlderCountdown()
{
    ActivityRoom room(Role::Teacher);
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    CompetitiveAnswerInfo first = race(400, 400, 100);
    manager->showCompetitiveAnswer(1, &first, room.courseware(), room.window());
    QPointer<QPropertyAnimation> older = panel()->countdown();
    QSignalSpy ended(panel(), &FormCompetitiveAnswer::sigTimerAnimationEnd);
    CompetitiveAnswerInfo second = race(60000, 60000, 3000);
    manager->showCompetitiveAnswer(1, &second, room.courseware(), room.window());
    QTRY_VERIFY(!older);
    QVERIFY(panel()->countdown());
    QCOMPARE(panel()->countdown()->duration(), 60000);
    // Well past the first one's end, nothing ended the race.
    QTest::qWait(800);
    QCOMPARE(ended.count(), 0);
    QCOMPARE(panel()->currentStatus(), 1);
    QVERIFY(panel()->ring()->isVisible());
}

void CompeteTest::failedTryToasts()
{
    ActivityRoom room(Role::Student);
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    CompetitiveAnswerInfo late = race(1000, 10000, 3000);
    manager->showCompetitiveAnswer(1, &late, room.courseware(), room.window());
    const int shown = toasts(room.window());
    CompetitiveAnswerInfo lost = late; // neither won nor named
    manager->showCompetitiveAnswer(2, &lost, room.courseware(), room.window());
    QCOMPARE(toasts(room.window()), shown + 1);
    CompetitiveAnswerInfo won = late;
    won.competeSuccess = true;
    manager->showCompetitiveAnswer(2, &won, room.courseware(), room.window());
    QCOMPARE(toasts(room.window()), shown + 1);
}

void CompeteTest::twoClicksSendOneTry()
{
    ActivityRoom room(Role::Student);
    CompetitiveAnswerInfo late = race(1000, 10000, 3000);
    CCompetitiveAnswerManager::instance()->showCompetitiveAnswer(1, &late, room.courseware(), room.window());
    QPushButton* button = panel()->competeButton();
    QVERIFY(button->isVisible());
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1); // the second click finds the button off
    QCOMPARE(button->text(), FormCompetitiveAnswer::tr("Wait Result"));
    QVERIFY(!button->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 10000);
    // Held until the room answers the try.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    room.answerRequests();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 2);
}

void CompeteTest::emptyVersionKeepsWaitResult()
{
    ActivityRoom room(Role::Student);
    CompetitiveAnswerInfo late = race(1000, 10000, 3000);
    late.version.clear();
    CCompetitiveAnswerManager::instance()->showCompetitiveAnswer(1, &late, room.courseware(), room.window());
    QSignalSpy refused(CSocketControl::instance(), &CSocketControl::sigSignalResponse);
    panel()->competeButton()->click();
    QTRY_COMPARE(refused.count(), 1); // the facade's generic error, nothing sent
    QCOMPARE(refused.first().at(0).value<SignalEventType>(), SE_GENERIC_ERROR);
    QCOMPARE(panel()->competeButton()->text(), FormCompetitiveAnswer::tr("Wait Result"));
    // The race's next status replaces it.
    CompetitiveAnswerInfo won = race(0, 10000, 3000, QStringLiteral("s9"));
    CCompetitiveAnswerManager::instance()->showCompetitiveAnswer(3, &won, room.courseware(), room.window());
    QVERIFY(!panel()->competeButton()->isVisible());
    QVERIFY(panel()->resultPanel()->isVisible());
}

void CompeteTest::closeButton()
{
    ActivityRoom room(Role::Teacher);
    CloseOnRequest closer;
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    // Never started: closes here only, sends nothing.
    manager->showCompetitiveAnswer(0, nullptr, room.courseware(), room.window());
    panel()->closeButton()->click();
    QVERIFY(!manager->isCompetitiveAnswerRunning());
    QCOMPARE(closer.requests, 1);
    // Started, the close waits for the room (the request is in the wire test).
    CompetitiveAnswerInfo running = race(10000, 10000, 3000);
    manager->showCompetitiveAnswer(1, &running, room.courseware(), room.window());
    panel()->closeButton()->click();
    QCOMPARE(closer.requests, 1);
    QVERIFY(manager->isCompetitiveAnswerRunning());
}

void CompeteTest::holderResultAndRestart()
{
    ActivityRoom room(Role::Teacher);
    CompetitiveAnswerInfo won = race(0, 10000, 3000, QStringLiteral("s1"));
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    manager->showCompetitiveAnswer(1, &won, room.courseware(), room.window());
    manager->showCompetitiveAnswer(3, &won, room.courseware(), room.window());
    CompeteResultPanel* result = panel()->resultPanel();
    QVERIFY(result->closeButton()->isEnabled());
    QCOMPARE(result->closeButton()->text(), QString(QChar(0xE6F2)));
    // Buttons follow the winner's record.
    YqUserInfo user;
    user.userId = QStringLiteral("s1");
    user.online = true;
    user.onTableOrWall = true;
    emit Uifeatures::instance()->sigUpdateUserInfo(user);
    QCOMPARE(result->stepupButton()->text(), CompeteResultPanel::tr("StepDown"));
    QVERIFY(result->stepupButton()->isEnabled());
    QVERIFY(!result->lianmaiButton()->isEnabled());
    user.onTableOrWall = false;
    user.lianMai = true;
    emit Uifeatures::instance()->sigUpdateUserInfo(user);
    QCOMPARE(result->lianmaiButton()->text(), CompeteResultPanel::tr("MicDown"));
    QVERIFY(result->lianmaiButton()->isEnabled());
    user.online = false;
    emit Uifeatures::instance()->sigUpdateUserInfo(user);
    QVERIFY(!result->stepupButton()->isEnabled() && !result->lianmaiButton()->isEnabled());
    Uifeatures::updateUserOnTableAndLianmai(QStringLiteral("s1"), false, false);
    // Closing the result makes the panel ready for the next race.
    result->closeButton()->click();
    QVERIFY(!result->isVisible());
    QVERIFY(panel()->competeButton()->isVisible());
    QCOMPARE(result->stepupButton()->text(), CompeteResultPanel::tr("StepUp"));
    QVERIFY(result->stepupButton()->isEnabled());
}

void CompeteTest::studentResultClosesAfterThreeSeconds()
{
    ActivityRoom room(Role::Student);
    CloseOnRequest closer;
    CompetitiveAnswerInfo won = race(0, 10000, 3000, QStringLiteral("s1"));
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    manager->showCompetitiveAnswer(3, &won, room.courseware(), room.window());
    CompeteResultPanel* result = panel()->resultPanel();
    QPushButton* close = result->closeButton();
    QVERIFY(!close->isEnabled());
    QCOMPARE(close->text(), CompeteResultPanel::tr("3s Close"));
    QVERIFY(result->successLabel()->isVisible());
    QVERIFY(!result->stepupButton()->isVisible());
    widgettest::saveShot(panel(), QStringLiteral("compete-3-student"));
    QSignalSpy autoClose(result, &CompeteResultPanel::sigAutoClose);
    QTRY_COMPARE_WITH_TIMEOUT(close->text(), QStringLiteral("2s Close"), 10000);
    QCOMPARE(autoClose.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(close->text(), QStringLiteral("1s Close"), 10000);
    QCOMPARE(autoClose.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(autoClose.count(), 1, 10000);
    QTRY_VERIFY(!manager->isCompetitiveAnswerRunning());
    QCOMPARE(closer.requests, 1);
}

void CompeteTest::secondResultKeepsTheCount()
{
    ActivityRoom room(Role::Student);
    CompeteResultPanel result(nullptr);
    CompetitiveAnswerInfo won = race(0, 10000, 3000, QStringLiteral("s1"));
    result.showResponder(won);
    QTRY_COMPARE_WITH_TIMEOUT(result.secondsLeft(), 2, 10000);
    result.showResponder(won);
    QCOMPARE(result.secondsLeft(), 2);
    QVERIFY(result.isCountingDown());
    QTRY_COMPARE_WITH_TIMEOUT(result.secondsLeft(), 1, 10000);
    // Destroyed, the next result counts from 3 again.
    result.destroyTimer();
    QCOMPARE(result.secondsLeft(), 3);
    QVERIFY(!result.isCountingDown());
    QSignalSpy autoClose(&result, &CompeteResultPanel::sigAutoClose);
    result.showNoResponder();
    QVERIFY(!result.noResponderTip()->isHidden());
    QVERIFY(result.completeWidget()->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(autoClose.count(), 1, 15000);
    QCOMPARE(result.secondsLeft(), 3);
}

void CompeteTest::otherUsersRecordIgnored()
{
    ActivityRoom room(Role::Teacher);
    CompeteResultPanel result(nullptr);
    CompetitiveAnswerInfo won = race(0, 10000, 3000, QStringLiteral("s1"));
    result.showResponder(won);
    YqUserInfo other;
    other.userId = QStringLiteral("s2");
    other.onTableOrWall = true;
    other.lianMai = true;
    emit Uifeatures::instance()->sigUpdateUserInfo(other);
    QCOMPARE(result.stepupButton()->text(), CompeteResultPanel::tr("StepUp"));
    QCOMPARE(result.lianmaiButton()->text(), CompeteResultPanel::tr("MicUp"));
    QVERIFY(result.stepupButton()->isEnabled() && result.lianmaiButton()->isEnabled());
    QVERIFY(!Uifeatures::isUserOnTable(QStringLiteral("s2")));
    YqUserInfo empty;
    empty.onTableOrWall = true;
    emit Uifeatures::instance()->sigUpdateUserInfo(empty);
    QCOMPARE(result.stepupButton()->text(), CompeteResultPanel::tr("StepUp"));
}

void CompeteTest::jumpStaysInsideTheLimit()
{
    ActivityRoom room(Role::Student);
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    QCOMPARE(manager->generateRandomData(), 0); // no panel
    manager->moveToRandomPosition();           // no panel: nothing
    const QRect area = room.courseware();
    CompetitiveAnswerInfo late = race(1000, 10000, 3000);
    manager->showCompetitiveAnswer(1, &late, area, room.window());
    CCompetitiveAnswerPanel* p = panel();
    const QRect limit = p->limitRect();
    QSet<int> dxs;
    for (int i = 0; i < 300; ++i) {
        const QPoint before = globalTopLeft(p);
        manager->moveToRandomPosition();
        const QPoint after = globalTopLeft(p);
        const QPoint d = after - before;
        QVERIFY2(qAbs(d.x()) >= 50 && qAbs(d.x()) <= 320 && qAbs(d.y()) >= 50 && qAbs(d.y()) <= 320,
                 qPrintable(QStringLiteral("jump %1: %2,%3").arg(i).arg(d.x()).arg(d.y())));
        QVERIFY(limit.contains(after));
        dxs.insert(d.x());
        const int index = manager->generateRandomData();
        QVERIFY(index >= 0 && index < CCompetitiveAnswerManager::kJumpCount);
    }
    QVERIFY2(dxs.size() > 4, "the jumps vary");
}

void CompeteTest::jumpIsBoundedInANarrowLimit_data()
{
    QTest::addColumn<QSize>("limit");
    QTest::addColumn<QPoint>("offset"); // of the panel from the limit's top-left
    QTest::newRow("narrow") << QSize(40, 400) << QPoint(0, 0);
    QTest::newRow("low") << QSize(700, 30) << QPoint(0, 0);
    QTest::newRow("far outside") << QSize(300, 300) << QPoint(2000, 2000);
}

void CompeteTest::jumpIsBoundedInANarrowLimit()
{
    QFETCH(QSize, limit);
    QFETCH(QPoint, offset);
    ActivityRoom room(Role::Student);
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    CompetitiveAnswerInfo late = race(1000, 10000, 3000);
    manager->showCompetitiveAnswer(1, &late, room.courseware(), room.window());
    CCompetitiveAnswerPanel* p = panel();
    const QRect narrow(room.courseware().topLeft() + QPoint(100, 100), limit);
    p->setLimitRect(narrow);
    p->move(p->parentWidget()->mapFromGlobal(narrow.topLeft() + offset));
    manager->moveToRandomPosition(); // returns
    // Clamped: the top-left lies inside the limit.
    QVERIFY(narrow.contains(globalTopLeft(p)));
}

void CompeteTest::badRecords_data()
{
    QTest::addColumn<bool>("holder");
    QTest::addColumn<qint64>("remain");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("ready");
    QTest::addColumn<bool>("countdown");
    QTest::addColumn<int>("duration");
    const qint64 huge = qint64(std::numeric_limits<int>::max()) * 4;
    QTest::newRow("holder, negative total: ends at once") << true << qint64(-5) << qint64(-1000) << qint64(0) << false << 0;
    QTest::newRow("holder, beyond 32 bits") << true << huge << huge << qint64(0) << true << std::numeric_limits<int>::max();
    QTest::newRow("student, negative ready") << false << qint64(100) << qint64(100) << qint64(-50) << false << -1;
    QTest::newRow("student, remaining above total") << false << qint64(9000) << qint64(1000) << qint64(500) << true << 500;
    QTest::newRow("student, ready above total") << false << qint64(900) << qint64(1000) << qint64(5000) << true << 5000;
    QTest::newRow("student, ready beyond 32 bits") << false << huge << huge << huge << true << std::numeric_limits<int>::max();
}

void CompeteTest::badRecords()
{
    QFETCH(bool, holder);
    QFETCH(qint64, remain);
    QFETCH(qint64, total);
    QFETCH(qint64, ready);
    QFETCH(bool, countdown);
    QFETCH(int, duration);
    ActivityRoom room(holder ? Role::Teacher : Role::Student);
    CompetitiveAnswerInfo info = race(remain, total, ready);
    CCompetitiveAnswerManager::instance()->showCompetitiveAnswer(1, &info, room.courseware(), room.window());
    QCOMPARE(bool(panel()->countdown()), countdown);
    if (countdown)
        QCOMPARE(panel()->countdown()->duration(), duration);
    else if (holder)
        QCOMPARE(panel()->currentStatus(), 4); // a zero countdown: nobody answered
    else
        QVERIFY(panel()->competeButton()->isVisible());
    // A null record keeps the last one.
    CCompetitiveAnswerManager::instance()->showCompetitiveAnswer(3, nullptr, room.courseware(), room.window());
    QCOMPARE(panel()->currentInfo().remainTime, remain);
    QVERIFY(panel()->resultPanel()->isVisible());
}

void CompeteTest::textsAreTranslated()
{
    YavClientGlobal::initIconFont(); // registers the shell's resources
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/res/language/zh.qm")));
    QCoreApplication::installTranslator(&translator);
    {
        ActivityRoom room(Role::Teacher);
        CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
        manager->showCompetitiveAnswer(0, nullptr, room.courseware(), room.window());
        QCOMPARE(panel()->competeButton()->text(), QStringLiteral("开始抢答"));
        widgettest::saveShot(panel(), QStringLiteral("compete-zh-0"));
        CompetitiveAnswerInfo won = race(0, 10000, 3000, QStringLiteral("s1"));
        manager->showCompetitiveAnswer(3, &won, room.courseware(), room.window());
        QCOMPARE(panel()->resultPanel()->stepupButton()->text(), QStringLiteral("上台"));
        QCOMPARE(panel()->resultPanel()->lianmaiButton()->text(), QStringLiteral("连麦"));
        widgettest::saveShot(panel(), QStringLiteral("compete-zh-3-holder"));
        manager->closeCompetitiveAnswer();
    }
    ActivityRoom room(Role::Student);
    CCompetitiveAnswerManager* manager = CCompetitiveAnswerManager::instance();
    CompetitiveAnswerInfo won = race(0, 10000, 3000, QStringLiteral("s1"));
    manager->showCompetitiveAnswer(3, &won, room.courseware(), room.window());
    QCOMPARE(panel()->resultPanel()->successLabel()->text(), QStringLiteral("抢答成功"));
    QCOMPARE(panel()->resultPanel()->closeButton()->text(), QStringLiteral("3s关闭"));
    QCOMPARE(panel()->ring()->shownText(), QStringLiteral("准备抢答"));
    widgettest::saveShot(panel(), QStringLiteral("compete-zh-3-student"));
    CompetitiveAnswerInfo nobody = race(0, 10000, 3000);
    manager->showCompetitiveAnswer(3, &nobody, room.courseware(), room.window());
    QCOMPARE(panel()->resultPanel()->noResponderTip()->text(), QStringLiteral("无人抢答"));
    QCoreApplication::removeTranslator(&translator);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString font = widgettest::useFixedFont();
    if (!font.isEmpty())
        qFatal("%s", qPrintable(font));
    CompeteTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_compete.moc"
