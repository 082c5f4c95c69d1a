// The tutor's bar: each answer state shown once, its text and look, hidden on state 0 with the
// text kept; the roll-call button tracks "hmc" with or without a classroom window.
#include "CCoursewareBtn.h"
#include "CMusterRosterManager.h"
#include "CTutorInLessonToolPanel.h"
#include "CYqYavCore.h"
#include "PaletteTestKit.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Drives a real bar in a real window and reads the results off its buttons. Around each test slot,
// init() builds a new window and bar and cleanup() destroys them, so an answer state never carries
// over to the next case. CYqYavCore, the roster manager and the event tracker outlive a case, so
// init() and cleanup() also reset what the cases touch there.
class TestTutorBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sameStateTwiceChangesOnce();
    void answeringThenEnded();
    void endedThenHiddenKeepsText();
    void firstStateAlwaysTakesEffect();
    void rollCallTracksWithoutWindow();
    void rollCallOpensTheRosterOverTheWindow();

private:
    QWidget* m_window = nullptr;
    CTutorInLessonToolPanel* m_bar = nullptr;
};

void TestTutorBar::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    palettetest::startTracker();
}

void TestTutorBar::init()
{
    m_window = new QWidget;
    m_window->resize(1000, 600);
    m_bar = new CTutorInLessonToolPanel(m_window);
    m_bar->setGeometry(0, 560, 1000, 40);
    m_window->show();
    // A failed check returns from its slot at once, so the reset at the end of
    // rollCallOpensTheRosterOverTheWindow() can be skipped. Clearing the pointer here keeps a
    // deleted window from reaching the next case.
    CYqYavCore::instance()->classroomWindow = nullptr;
    // Drops what was tracked before the case begins, because the roll-call cases expect exactly
    // one event.
    palettetest::takeTrackedEvents();
}

void TestTutorBar::cleanup()
{
    // The last case opens the roster while m_window is the classroom window, so it is closed
    // before that window goes.
    CMusterRosterManager::instance()->closeMusterRoster();
    // The bar was created with m_window as its parent and goes with it, so its pointer is only
    // cleared below, not deleted.
    delete m_window;
    m_window = nullptr;
    m_bar = nullptr;
    // Runs pending deleteLater() calls now, so objects from this case don't die in the middle of
    // the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestTutorBar::sameStateTwiceChangesOnce()
{
    AnswerFormBtn* button = m_bar->answerButton();
    m_bar->updateAnswerState(YqGlobal::AnswerAnswering);
    QCOMPARE(button->text(), QStringLiteral(" Answering"));
    // A change made behind the bar's back shows whether the second call touched the button.
    button->setText(QStringLiteral("marker"));
    button->hide();
    m_bar->updateAnswerState(YqGlobal::AnswerAnswering);
    QCOMPARE(button->text(), QStringLiteral("marker"));
    QVERIFY(button->isHidden());
}

void TestTutorBar::answeringThenEnded()
{
    AnswerFormBtn* button = m_bar->answerButton();
    // isHidden() reads the button's own flag, while isVisible() also needs every ancestor to be
    // shown, which is why init() shows the window.
    QVERIFY(button->isHidden());
    m_bar->updateAnswerState(YqGlobal::AnswerAnswering);
    QVERIFY(button->isVisible());
    QCOMPARE(button->property("state").toString(), QStringLiteral("1"));
    QVERIFY(button->isActive());
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(127, 255, 0));

    m_bar->updateAnswerState(YqGlobal::AnswerEnded);
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Answer Data"));
    QCOMPARE(button->property("state").toString(), QStringLiteral("2"));
    QVERIFY(!button->isActive());
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(160, 160, 160));
    QCOMPARE(button->size(), QSize(60, 26));
}

void TestTutorBar::endedThenHiddenKeepsText()
{
    AnswerFormBtn* button = m_bar->answerButton();
    m_bar->updateAnswerState(YqGlobal::AnswerEnded);
    QVERIFY(button->isVisible());
    m_bar->updateAnswerState(YqGlobal::AnswerHide);
    QVERIFY(button->isHidden());
    QVERIFY(!button->isActive());
    QCOMPARE(button->text(), QStringLiteral("Answer Data"));
    QCOMPARE(button->property("state").toString(), QStringLiteral("2"));
    // Restored after joining: shown again as answer data.
    m_bar->updateAnswerState(YqGlobal::AnswerPublished);
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Answer Data"));
}

// A repeated state is skipped, so the starting value must differ from every real state. With -1,
// the first call always counts as a change.
void TestTutorBar::firstStateAlwaysTakesEffect()
{
    // No state is shown before the first call, not even 0 or 1.
    QCOMPARE(m_bar->answerState(), -1);
    m_bar->updateAnswerState(YqGlobal::AnswerIdle);
    QCOMPARE(m_bar->answerState(), int(YqGlobal::AnswerIdle));
    QVERIFY(m_bar->answerButton()->isVisible());
    QCOMPARE(m_bar->answerButton()->text(), QStringLiteral("Answer Data"));
}

void TestTutorBar::rollCallTracksWithoutWindow()
{
    m_bar->musterRosterButton()->click();
    const QList<palettetest::TrackedEvent> events = palettetest::takeTrackedEvents();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).id, QStringLiteral("hmc"));
    // The click limiter holds the button for a second.
    QVERIFY(!m_bar->musterRosterButton()->isEnabled());
    // The wait keeps the event loop running so the button can be enabled again; ten seconds is
    // only the upper limit.
    QTRY_VERIFY_WITH_TIMEOUT(m_bar->musterRosterButton()->isEnabled(), 10000);
}

void TestTutorBar::rollCallOpensTheRosterOverTheWindow()
{
    CYqYavCore::instance()->classroomWindow = m_window;
    m_bar->showMusterRoster();
    QTRY_VERIFY_WITH_TIMEOUT(CMusterRosterManager::instance()->isMusterRosterShown(), 10000);
    QCOMPARE(palettetest::takeTrackedEvents().size(), 1);
    CYqYavCore::instance()->classroomWindow = nullptr;
}

QTEST_MAIN(TestTutorBar)
#include "tst_tutorbar.moc"
