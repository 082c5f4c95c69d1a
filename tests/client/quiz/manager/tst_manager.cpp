// The answer-machine manager: where each window goes and how far it may be dragged, reuse and
// renewal of the result window, closing and forgetting, the recording room's operations (and
// that they do nothing elsewhere), and clear().
#include "CAnswerMachineManager.h"
#include "CIncreaseDecreaseButton.h"
#include "CYqMessageBox.h"
#include "FormCompoundQuestion.h"
#include "FormQuestionNavigation.h"
#include "FormSingleQuestion.h"
#include "MultipleChoiceItem.h"
#include "QuizTestKit.h"
#include "WidgetTestKit.h"

#include <QPushButton>
#include <QLabel>
#include <QtTest>

#include <memory>

using quiztest::HubRecorder;
using quiztest::Role;

// The recording-room window as the manager knows it: by its class name.
class CDovivavStudyRoomWindow : public QWidget
{
    Q_OBJECT
public:
    // Each counter rises once per slot call, so a window connected twice would show up as a count
    // that is too high.
    int starts = 0;
    int ends = 0;
public slots:
    void onAnswerStart()
    {
        ++starts;
        // Calls back into the manager within the slot, so by the time the answer button's click
        // returns, the start time is already 42.
        CAnswerMachineManager::instance()->startAnswerInREC(42);
    }
    // Only counts. The test calls endAnswerInREC() itself, which keeps the request to end apart
    // from the ending.
    void onAnswerEnd() { ++ends; }
};

namespace {

// QRect counts its last pixel as inside: right() is 200 + 1000 - 1 = 1199 and bottom() is 150 +
// 600 - 1 = 749. The expected positions below depend on this.
const QRect area(200, 150, 1000, 600);

// Works for child widgets and for windows of their own. A child's geometry() would be relative to
// its parent and could not be compared with the area.
QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}


} // namespace

// The manager is one object for the whole process, so what a test leaves open would reach the next
// one. init() gives each test a new room, and cleanup() closes the answer windows and resets the
// shared settings.
class TestManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }
    void init();
    void cleanup();

    void studentPanelsInTheirBand_data();
    void studentPanelsInTheirBand();
    void answerPanelCentreAndStack();
    void panelBar();
    void questionSetting();
    void questionSettingForAnAiTutor();
    void resultWindowReusedAndRenewed();
    void hiddenResultWindowIsNotShown();
    void closingForgets();
    void recordingRoomOperationsElsewhere();
    void recordingRoomRound();
    void recordingRoomWithAnotherParent();
    void clearLeavesTheStudentPanels();
    void pictures();

private:
    // Parent of the answer windows in these tests, except in recordingRoomRound, which brings its
    // own room.
    std::unique_ptr<QWidget> m_room;
};

void TestManager::init()
{
    quiztest::setRole(Role::Teacher);
    m_room = std::make_unique<QWidget>();
    quiztest::dressRoom(m_room.get(), area);
    m_room->show();
    // The tests compare screen positions, so the room must be on screen first. A failure in init()
    // keeps the test function from running.
    QVERIFY(QTest::qWaitForWindowExposed(m_room.get()));
}

void TestManager::cleanup()
{
    // Goes before the room is destroyed, while the windows' parent still exists.
    quiztest::closeAnswerWindows();
    // This switch is shared by the whole process. Left true by the tool window rows, it would make
    // the panels of later tests separate windows.
    CYqYavCore::instance()->useCefSelfRendering = false;
    m_room.reset();
}

// A band as high as the panel whose lower edge lies 30 px above the area's bottom; the panel
// starts at its top centre and slides only sideways. Child widgets or tool windows alike.
void TestManager::studentPanelsInTheirBand_data()
{
    QTest::addColumn<bool>("publish");
    QTest::addColumn<bool>("toolWindow");
    QTest::newRow("answer panel") << false << false;
    QTest::newRow("publish panel") << true << false;
    QTest::newRow("answer panel, tool window") << false << true;
    QTest::newRow("publish panel, tool window") << true << true;
}

void TestManager::studentPanelsInTheirBand()
{
    QFETCH(bool, publish);
    QFETCH(bool, toolWindow);
    quiztest::setRole(Role::Student);
    // Must be set before the panel is made, since it decides whether the panel is a child widget
    // or a window.
    CYqYavCore::instance()->useCefSelfRendering = toolWindow;
    quiztest::setQuestion(QStringLiteral("SINGLE"), 5);
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    QWidget* panel = nullptr;
    QRect limit;
    if (publish) {
        manager->showPublishPanel(area, 1, m_room.get());
        panel = manager->publishPanel();
        limit = manager->publishPanel()->limitRect();
        QCOMPARE(manager->publishPanel()->moveAreaHeight(), 0);
    } else {
        manager->showAnswerPanel(area, 1, m_room.get());
        panel = manager->answerPanel();
        limit = manager->answerPanel()->limitRect();
        QCOMPARE(manager->answerPanel()->moveAreaHeight(), 0);
    }
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->isWindow(), toolWindow);
    // In a 1000 px wide area the answer panel starts at x = 200 + (1000 - 420) / 2 = 490, the
    // publish panel at 200 + (1000 - 400) / 2 = 500.
    const QSize size = publish ? QSize(400, 150) : QSize(420, 140);
    QCOMPARE(panel->size(), size);
    QCOMPARE(limit.height(), size.height());
    // The band's last row is 749 - 30 = 719. With a height of 140 its top is 719 - 139 = 580 for
    // the answer panel, and with 150 it is 570 for the publish panel.
    QCOMPARE(limit.bottom(), area.bottom() - 30);
    QCOMPARE(limit.left(), area.left());
    QCOMPARE(limit.right(), area.right());
    QCOMPARE(globalRect(panel).topLeft(), QPoint(area.left() + (area.width() - size.width()) / 2, limit.top()));
    // Sideways only, within the area.
    const auto moveTo = [&](const QPoint& p) {
        if (publish)
            manager->publishPanel()->moveToLimitPos(p);
        else
            manager->answerPanel()->moveToLimitPos(p);
    };
    // Asking for the screen's corner gives the band's left end, (200, 580) for the answer panel: x
    // is clamped to the area, y cannot leave the band.
    moveTo(QPoint(0, 0));
    QCOMPARE(globalRect(panel).topLeft(), limit.topLeft());
    // At the other end the panel's right edge stops at 1199, at the same height as before.
    moveTo(QPoint(5000, 5000));
    QCOMPARE(globalRect(panel).topRight(), limit.topRight());
    // Showing it again in another area reuses it there.
    const QRect other = area.adjusted(0, 0, -200, -100);
    // A QPointer turns null when its object is deleted, so a panel that was thrown away and
    // rebuilt cannot pass as the same one.
    QPointer<QWidget> same = panel;
    if (publish)
        manager->showPublishPanel(other, 1, m_room.get());
    else
        manager->showAnswerPanel(other, 1, m_room.get());
    QCOMPARE(publish ? static_cast<QWidget*>(manager->publishPanel()) : manager->answerPanel(), same.data());
    // For the answer panel this is x = 200 + (800 - 420) / 2 = 390 and y = 649 - 140 - 29 = 480.
    // The 29 is the 30 px gap less one, because bottom() is itself the last row inside.
    QCOMPARE(globalRect(panel).topLeft(), QPoint(other.left() + (other.width() - size.width()) / 2,
                                                 other.bottom() - size.height() - 29));
}

void TestManager::answerPanelCentreAndStack()
{
    quiztest::setRole(Role::Student);
    quiztest::setQuestion(QStringLiteral("SINGLE"), 5);
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    // These three calls come before any panel exists and must simply return.
    manager->moveAnswerPanelCenter();
    manager->raiseAnswerPanel();
    manager->saveQuestion();
    manager->showAnswerPanel(area, 1, m_room.get());
    auto* panel = manager->answerPanel();
    const QPoint centred = globalRect(panel).topLeft();
    // Moves the panel away from its centre, to the left end. The y of 0 is outside the band and is
    // clamped back.
    panel->moveToLimitPos(QPoint(area.left(), 0));
    QVERIFY(globalRect(panel).topLeft() != centred);
    manager->moveAnswerPanelCenter();
    QCOMPARE(globalRect(panel).topLeft(), centred);
    // A new child goes to the end of its parent's list. Qt keeps sibling widgets there in stacking
    // order, so the last entry is the topmost one. The room owns this widget.
    auto* other = new QWidget(m_room.get());
    other->show();
    QCOMPARE(m_room->children().last(), other);
    // raise() moves the panel to the end of the room's child list, lower() to the front, so the
    // other widget is last again after the second call.
    manager->raiseAnswerPanel();
    QCOMPARE(m_room->children().last(), panel);
    manager->lowerAnswerPanel();
    QCOMPARE(m_room->children().last(), other);
}

void TestManager::panelBar()
{
    quiztest::setRole(Role::Student);
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    // A strip 27 px high that starts at y = 749 - 60 = 689. The bar is 90 px wide and so starts at
    // x = 200 + (1000 - 90) / 2 = 655.
    const QRect strip(area.left(), area.bottom() - 60, area.width(), 27);
    const QString title = QStringLiteral("%1 2/4").arg(QChar(0xE606));
    manager->showPanelBar(strip, PanelAnswer, title, m_room.get());
    CAnswerToolWindow<CPanelBar>* bar = manager->panelBar();
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->limitRect(), strip);
    QCOMPARE(bar->moveAreaHeight(), 0);
    QCOMPARE(globalRect(bar).topLeft(), QPoint(strip.left() + (strip.width() - 90) / 2, strip.top()));
    QCOMPARE(bar->panelType(), PanelAnswer);
    // The index is taken from the title: "2/4" gives 2, and "3/4" further down gives 3.
    QCOMPARE(bar->getQuestionIndex(), 2);
    // One bar: a new collapse re-labels it.
    manager->showPanelBar(strip, PanelPublish, QStringLiteral("%1 3/4").arg(QChar(0xE606)), m_room.get());
    // The pointer must be unchanged: the second call updates the type and title of the bar in
    // place.
    QCOMPARE(manager->panelBar(), bar);
    QCOMPARE(bar->panelType(), PanelPublish);
    QCOMPARE(bar->getQuestionIndex(), 3);
}

// Centred when created; later showings keep the position, take the new limit and question type.
void TestManager::questionSetting()
{
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    manager->showQuestionSetting(area, QuestionCategorySingle, m_room.get());
    CAnswerToolWindow<FormQuestionSetting>* setting = manager->questionSetting();
    QVERIFY(setting && setting->isVisible());
    QCOMPARE(setting->moveAreaHeight(), 50);
    QVERIFY(!setting->isCompoundShown());
    const QSize size(500, 370);
    // Gives x = 200 + 250 = 450 and y = 150 + 115 = 265.
    const QPoint centre(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
    QCOMPARE(setting->pos(), centre);
    // The limit is wider than the area so that the window may hang over the edge. It runs from x =
    // -200 to 1199 + 400 = 1599 and from y = 150 to 749 + 270 = 1019; the top is not extended.
    QCOMPARE(setting->limitRect(), QRect(QPoint(area.left() - 500 + 100, area.top()),
                                         QPoint(area.right() + 500 - 100, area.bottom() + 370 - 100)));
    // Dragged: at least 100 px stay inside at the left, right and bottom; never above the top.
    setting->moveToLimitPos(QPoint(-5000, -5000));
    // At x = -200 the 500 px wide window ends at 299, which leaves the 100 px from 200 to 299
    // inside the area.
    QCOMPARE(setting->pos(), QPoint(area.left() - 400, area.top()));
    setting->moveToLimitPos(QPoint(5000, 5000));
    // Gives (1100, 650): the window then covers 1100 to 1599, with 1100 to 1199 inside, and the
    // same 100 px remain at the bottom.
    QCOMPARE(setting->pos(), QPoint(area.right() - 99, area.bottom() - 99));
    setting->moveToLimitPos(centre);
    // An area whose corner is at (300, 200), so the new limit starts at (-100, 200). The window's
    // place is still within it and must not change.
    const QRect other = area.adjusted(100, 50, 0, 0);
    manager->showQuestionSetting(other, QuestionCategoryCompound, m_room.get());
    QCOMPARE(manager->questionSetting(), setting);
    QCOMPARE(setting->pos(), centre);
    QCOMPARE(setting->limitRect().topLeft(), QPoint(other.left() - 400, other.top()));
    QVERIFY(setting->isCompoundShown());
    manager->lowerQuestionSetting();
    manager->closeQuestionSetting();
    // The manager forgets the window at once, although the object itself is deleted later.
    QVERIFY(!manager->questionSetting());
    // deleteLater() waits for the event loop, which this test does not return to. Sending the
    // deferred deletes by hand makes the next check meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_room->findChildren<FormQuestionSetting*>().isEmpty());
}

void TestManager::questionSettingForAnAiTutor()
{
    // Set before the window is made. An AI tutor's window gets a move area of height 0, where the
    // teacher's has 50.
    quiztest::setRole(Role::AiTutor);
    CAnswerMachineManager::instance()->showQuestionSetting(area, QuestionCategorySingle, m_room.get());
    QCOMPARE(CAnswerMachineManager::instance()->questionSetting()->moveAreaHeight(), 0);
}

void TestManager::resultWindowReusedAndRenewed()
{
    // A compound question, so that the question navigation is in view at first and can be seen to
    // vanish later.
    quiztest::setQuestion(QStringLiteral("COMPOUND"), 8, 2);
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    manager->showAnswerResult(area, YqGlobal::AnswerAnswering, m_room.get());
    // Follows the object itself, apart from what the manager remembers: it survives closing and
    // turns null only after clearing and deletion.
    QPointer<CAnswerToolWindow<FormAnswerResult>> first = manager->answerResult();
    QVERIFY(first && manager->isShowAnswerResult());
    QCOMPARE(first->moveAreaHeight(), 50);
    // With a height of 515 this gives x = 450 and y = 150 + 85 / 2 = 192, as the integer division
    // drops the half.
    QCOMPARE(first->pos(), QPoint(area.left() + (area.width() - 500) / 2, area.top() + (area.height() - 515) / 2));
    // Same rule as for the setting window: 100 px stay inside, so the sides reach 400 px beyond
    // the area and the bottom 515 - 100 = 415.
    QCOMPARE(first->limitRect(), QRect(QPoint(area.left() - 400, area.top()), QPoint(area.right() + 400, area.bottom() + 415)));
    QVERIFY(first->isClockRunning());
    QVERIFY(quiztest::shown(first->navigation()));
    // Closed and shown again: the same window, laid out for the question now running.
    manager->closeAnswerResult();
    QVERIFY(first && !first->isVisible());
    QVERIFY(!manager->isShowAnswerResult());
    // Changed while the window is closed. Showing it again must read the current question, or the
    // navigation of the compound one would remain.
    quiztest::setQuestion(QStringLiteral("SINGLE"), 9);
    manager->showAnswerResult(area, YqGlobal::AnswerAnswering, m_room.get());
    QCOMPARE(manager->answerResult(), first.data());
    QVERIFY(manager->isShowAnswerResult());
    QVERIFY(!quiztest::shown(first->navigation()));
    // Ending does two things: it stops the window's clock and marks the shared current question as
    // ended.
    manager->endAnswer();
    QVERIFY(!first->isClockRunning());
    QVERIFY(CYqYavCore::instance()->currentQuestion.questionEnded);
    // Cleared: deleted, and the next showing makes a new one.
    manager->clearAnswerResult();
    QVERIFY(!manager->answerResult());
    // Until this runs, the old window is forgotten by the manager but still exists, so the check
    // on the pointer must come after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    // After clearing, a window can also be made directly in the ended state, without an answering
    // phase before it.
    manager->showAnswerResult(area, YqGlobal::AnswerEnded, m_room.get());
    QVERIFY(manager->answerResult());
    QVERIFY(manager->isShowAnswerResult());
    manager->lowerAnswerResult();
}

void TestManager::hiddenResultWindowIsNotShown()
{
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    QVERIFY(!manager->isShowAnswerResult());
    // There is no result window yet; the call must cope with that.
    manager->endAnswer();
    quiztest::setQuestion(QStringLiteral("SINGLE"), 3);
    manager->showAnswerResult(area, YqGlobal::AnswerAnswering, m_room.get());
    QVERIFY(manager->isShowAnswerResult());
    // Hidden directly, without the manager being told. isShowAnswerResult() must therefore go by
    // the window's real visibility and not by a remembered flag, while the pointer is kept.
    manager->answerResult()->hide();
    QVERIFY(manager->answerResult());
    QVERIFY(!manager->isShowAnswerResult());
    // It follows its room window: hidden with it, back with it.
    manager->answerResult()->show();
    m_room->hide();
    QVERIFY(!manager->isShowAnswerResult());
    m_room->show();
    QVERIFY(manager->isShowAnswerResult());
}

void TestManager::closingForgets()
{
    quiztest::setRole(Role::Student);
    quiztest::setQuestion(QStringLiteral("SINGLE"), 5);
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    manager->showAnswerPanel(area, 1, m_room.get());
    manager->showPublishPanel(area, 1, m_room.get());
    manager->showPanelBar(area, PanelAnswer, QString(), m_room.get());
    manager->closeAnswerPanel();
    manager->closePublishPanel();
    manager->closePanelBar();
    // The pointers are cleared by the close calls themselves, before the objects are deleted.
    QVERIFY(!manager->answerPanel() && !manager->publishPanel() && !manager->panelBar());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_room->findChildren<CQuestionSheetPanel*>().isEmpty());
    QVERIFY(m_room->findChildren<CPanelBar*>().isEmpty());
    // Closing what is absent does nothing.
    manager->closeAnswerPanel();
    manager->lowerPublishPanel();
    manager->lowerPanelBar();
    manager->closeQuestionSetting();
    manager->closeAnswerResult();
    manager->clearAnswerResult();
}

void TestManager::recordingRoomOperationsElsewhere()
{
    quiztest::setQuestion(QStringLiteral("COMPOUND"), 4, 2);
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    // Both windows are opened first, so that each call below has something it could wrongly
    // change.
    manager->showQuestionSetting(area, QuestionCategoryCompound, m_room.get());
    manager->showAnswerResult(area, YqGlobal::AnswerAnswering, m_room.get());
    FormAnswerResult* result = manager->answerResult();
    // The role is teacher and the room a plain widget, so the start is ignored: no start time is
    // taken and the setting window stays open.
    manager->startAnswerInREC(42);
    QCOMPARE(manager->answerStartTime(), 0);
    QVERIFY(manager->questionSetting()->isVisible());
    manager->pauseAnswerInREC(true);
    QVERIFY(result->isClockRunning());
    manager->enableAnswerAnotherQuestion(false);
    // Still enabled after a request to disable it. recordingRoomRound makes the same call and sees
    // the button go off.
    QVERIFY(result->findChild<QPushButton*>("another_question")->isEnabled());
    // Neither the clock nor the shared question may change. endAnswer() is the call that ends the
    // answering here.
    manager->endAnswerInREC();
    QVERIFY(result->isClockRunning());
    QVERIFY(!CYqYavCore::instance()->currentQuestion.questionEnded);
}

// The recording room answers locally: its window starts, pauses and ends the answering.
void TestManager::recordingRoomRound()
{
    quiztest::setRole(Role::RecordingRoom);
    CDovivavStudyRoomWindow room;
    quiztest::dressRoom(&room, area);
    room.show();
    QVERIFY(QTest::qWaitForWindowExposed(&room));
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    // In place of the recording-room window's handling of the hub.
    const QMetaObject::Connection relay = connect(Uifeatures::instance(), &Uifeatures::sigShowAnswerResult, this,
                                                  [&room](bool show, YqGlobal::AnswerState state) {
                                                      if (show)
                                                          CAnswerMachineManager::instance()->showAnswerResult(area, state, &room);
                                                  });
    // The role alone is not enough: with no window opened from the recording room yet, the start
    // is ignored and the time stays 0.
    manager->startAnswerInREC(7);
    QCOMPARE(manager->answerStartTime(), 0);
    manager->showQuestionSetting(area, QuestionCategorySingle, &room);
    manager->questionSetting()->singleEditor()->items().at(2)->click();
    // Made after the setting window is up, so it records what the click causes and nothing
    // earlier.
    HubRecorder hub;
    // The whole chain runs inside this click: the room's slot calls startAnswerInREC(42), the hub
    // signals the result, and the relay above shows the window. The checks below need no waiting.
    manager->questionSetting()->answerButton()->click();
    QCOMPARE(room.starts, 1);
    QCOMPARE(manager->answerStartTime(), 42);
    QCOMPARE(CYqYavCore::instance()->currentQuestion.seq, 1);
    // The order counts: the result window is asked for before the setting window is told to go, so
    // the two swap without a gap.
    QCOMPARE(hub.events, QStringList({"state 2", "result 1 2", "setting 0 -1"}));
    QVERIFY(manager->questionSetting()->isHidden());
    FormAnswerResult* result = manager->answerResult();
    QVERIFY(result && result->isVisible());
    QVERIFY(result->isClockRunning());
    // True stops the clock and false lets it run again; the same window is used throughout.
    manager->pauseAnswerInREC(true);
    QVERIFY(!result->isClockRunning());
    manager->pauseAnswerInREC(false);
    QVERIFY(result->isClockRunning());
    // End confirmed in the window: told to the recording-room window, which ends it.
    result->findChild<QPushButton*>("end_answer")->click();
    result->confirmBox()->rightBt()->click();
    QCOMPARE(room.ends, 1);
    // The room's slot merely counted, so the ending is done here. It stops the clock and sets the
    // start time back to 0.
    manager->endAnswerInREC();
    QCOMPARE(manager->answerStartTime(), 0);
    QVERIFY(!result->isClockRunning());
    manager->enableAnswerAnotherQuestion(false);
    QVERIFY(!result->findChild<QPushButton*>("another_question")->isEnabled());
    // A window made again after being forgotten is connected again.
    manager->clear();
    manager->showQuestionSetting(area, QuestionCategorySingle, &room);
    manager->questionSetting()->singleEditor()->items().at(0)->click();
    manager->questionSetting()->answerButton()->click();
    QCOMPARE(room.starts, 2);
    QCOMPARE(manager->answerStartTime(), 42);
    disconnect(relay);
}

void TestManager::recordingRoomWithAnotherParent()
{
    quiztest::setRole(Role::RecordingRoom);
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    // The role fits, but the parent is a plain widget and not the recording-room window, so there
    // is nobody to start the answering.
    manager->showQuestionSetting(area, QuestionCategorySingle, m_room.get());
    manager->questionSetting()->singleEditor()->items().at(2)->click();
    HubRecorder hub;
    manager->questionSetting()->answerButton()->click();
    // With no room to start it, the click must have no effect at all: no hub event, no start time,
    // and the setting window stays open for another try.
    QVERIFY(hub.events.isEmpty());
    QCOMPARE(manager->answerStartTime(), 0);
    QVERIFY(manager->questionSetting()->isVisible());
}

void TestManager::clearLeavesTheStudentPanels()
{
    quiztest::setQuestion(QStringLiteral("SINGLE"), 5);
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    manager->showQuestionSetting(area, QuestionCategorySingle, m_room.get());
    manager->showAnswerResult(area, YqGlobal::AnswerAnswering, m_room.get());
    manager->showAnswerPanel(area, 1, m_room.get());
    manager->showPublishPanel(area, 1, m_room.get());
    manager->showPanelBar(area, PanelAnswer, QString(), m_room.get());
    // Takes away the setting and result windows and resets the start time. The answer panel,
    // publish panel and bar have their own close calls and must stay visible.
    manager->clear();
    QVERIFY(!manager->questionSetting());
    QVERIFY(!manager->answerResult());
    QCOMPARE(manager->answerStartTime(), 0);
    QVERIFY(manager->answerPanel() && manager->answerPanel()->isVisible());
    QVERIFY(manager->publishPanel() && manager->publishPanel()->isVisible());
    QVERIFY(manager->panelBar() && manager->panelBar()->isVisible());
}

void TestManager::pictures()
{
    for (const bool chinese : {false, true}) {
        // Made anew in each round, before the setting window, so that the window's texts are set
        // in the right language.
        const quiztest::PictureLanguage language = quiztest::pictureLanguage(chinese);
        QVERIFY(!language.missing);
        const QString& suffix = language.suffix;
        CAnswerMachineManager* manager = CAnswerMachineManager::instance();
        manager->showQuestionSetting(area, QuestionCategorySingle, m_room.get());
        FormQuestionSetting* setting = manager->questionSetting();
        // Adds an option first, then picks the first and third. The second stays unchecked, which
        // shows that several answers can be chosen and that only clicked ones are marked.
        setting->singleEditor()->addItem();
        setting->singleEditor()->items().at(0)->click();
        setting->singleEditor()->items().at(2)->click();
        // Lets pending layout and paint events run, so the picture shows the final state.
        QTest::qWait(50);
        // The picture shows the window in its language, with the two chosen answers marked.
        QStringList labels;
        for (QLabel* label : setting->findChildren<QLabel*>())
            labels << label->text();
        // On a failure the message lists the texts that were found, joined by "|", which shows at
        // once whether the translation is missing.
        QVERIFY2(labels.contains(chinese ? QStringLiteral("答题器") : QStringLiteral("Answer Tool")), qPrintable(labels.join(QLatin1Char('|'))));
        QCOMPARE(setting->answerButton()->text(), chinese ? QStringLiteral("开始答题") : QStringLiteral("Answer"));
        const QList<QPushButton*> single = setting->singleEditor()->items();
        QVERIFY(single.at(0)->isChecked() && !single.at(1)->isChecked() && single.at(2)->isChecked());
        QVERIFY(setting->answerButton()->isEnabled());
        widgettest::saveShot(setting, "setting-single" + suffix);
        // Switches the same window to the compound editor; the picture of the single editor has
        // been saved by then.
        setting->updateQuestionType(true);
        setting->countButton()->increaseButton()->click();
        FormCompoundQuestion* compound = setting->compoundEditor();
        compound->row(0)->items().at(1)->click();
        // Row 1 gets an extra option before its fifth, index 4, is clicked. The three rows get
        // different answers, so a mark placed in the wrong row would be noticed.
        compound->row(1)->addItem();
        compound->row(1)->items().at(4)->click();
        compound->row(2)->items().at(3)->click();
        QTest::qWait(50);
        QVERIFY(compound->row(0)->items().at(1)->isChecked());
        QVERIFY(compound->row(1)->items().at(4)->isChecked());
        QVERIFY(compound->row(2)->items().at(3)->isChecked());
        QVERIFY(!compound->row(2)->items().at(0)->isChecked());
        QCOMPARE(setting->answerButton()->text(), chinese ? QStringLiteral("开始答题") : QStringLiteral("Answer"));
        widgettest::saveShot(setting, "setting-compound" + suffix);
        // Closed at the end of the round, so the next one builds a new window in the other
        // language instead of reusing this one.
        manager->closeQuestionSetting();
    }
}

// Creates the application object before the tests run; the fixed font is set by initTestCase()
// after that.
QTEST_MAIN(TestManager)
#include "tst_manager.moc"
