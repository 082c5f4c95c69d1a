// Masked dialogs, the click limiter and the request guard.
#include "CCommonTipDialog.h"
#include "CLimitDClickPushButton.h"
#include "CMaskWidget.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CSocketRequestAnswers.h"
#include "CWidgetToast.h"
#include "CommonDialog.h"
#include "WidgetTestKit.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void limiterDisablesForItsTime_data();
    void limiterDisablesForItsTime();
    void limiterOnOtherParentIsInert();
    void limiterWithoutParentDeletesItself();
    void limiterLeavesTheOwnersState();
    void guardHoldsUntilReleased_data();
    void guardHoldsUntilReleased();
    void guardHoldsAPressUntilItsRequestIsAnswered();
    void guardHoldsASwappedPairAsOne();
    void guardTakesOnlyTheDoubleClickOnceAnswered();
    void guardOutlastsADoubleClick();
    void guardLeavesEnabledToTheOwner();
    void guardKeepsTheOwnersCursor();
    void guardFollowsWorkHandedOn_data();
    void guardFollowsWorkHandedOn();
    void guardsAskingTheSameShareTheHold();
    void guardsGoingWithTheirRowAskItNothing();
    void guardTellsItsTimeOutOnce();
    void tipDialogButtons();
    void dialogsSitOnMasks();
    void screenshot();
};

void TestDialogs::limiterDisablesForItsTime_data()
{
    QTest::addColumn<int>("msec");
    QTest::newRow("request buttons") << 1000;
    QTest::newRow("video player") << 300;
}

void TestDialogs::limiterDisablesForItsTime()
{
    QFETCH(int, msec);
    QPushButton button(QStringLiteral("Send"));
    new CLimitDClickPushButton(&button, msec);
    QSignalSpy clicks(&button, &QPushButton::clicked);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton); // the second click of a double click
    QCOMPARE(clicks.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(button.isEnabled(), msec + 1000);
    QVERIFY2(clock.elapsed() >= msec - 20, qPrintable(QString::number(clock.elapsed())));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 2);
}

void TestDialogs::limiterOnOtherParentIsInert()
{
    QLabel label;
    auto* limiter = new CLimitDClickPushButton(&label, 1000);
    QCOMPARE(limiter->parent(), &label);
    limiter->onLimitDClick(); // nothing to disable
    QVERIFY(label.isEnabled());
}

void TestDialogs::limiterWithoutParentDeletesItself()
{
    QPointer<CLimitDClickPushButton> limiter = new CLimitDClickPushButton(nullptr, 1000);
    QVERIFY(limiter);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!limiter);
}

// The pause gives back only what it took: a button its owner disabled meanwhile, or in an
// earlier handler of the same click, stays disabled. Previously the pause's end enabled it.
void TestDialogs::limiterLeavesTheOwnersState()
{
    QPushButton button(QStringLiteral("Send"));
    bool ownerDisables = false;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (ownerDisables)
            button.setEnabled(false);
    });
    new CLimitDClickPushButton(&button, 200);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    // Disabled by the owner during the pause: one enable and one disable between.
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!button.isEnabled());
    button.setEnabled(true);
    button.setEnabled(false);
    QTest::qWait(400);
    QVERIFY(!button.isEnabled());

    // Disabled by the click's own handler before the limiter's.
    button.setEnabled(true);
    ownerDisables = true;
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::qWait(400);
    QVERIFY(!button.isEnabled());

    // Left alone: enabled after the pause.
    button.setEnabled(true);
    ownerDisables = false;
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!button.isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(button.isEnabled(), 2000);
}

namespace {

// A panel whose button sends a request on each press, through a guard; a press made while the
// panel "cannot send" sends nothing and holds nothing.
struct RequestPanel {
    QWidget window;
    QPushButton* send = new QPushButton(QStringLiteral("Send"), &window);
    CRequestGuard* guard = new CRequestGuard({send}, &window, 1500);
    int sent = 0;
    bool canSend = true;

    RequestPanel()
    {
        window.resize(200, 80);
        send->setGeometry(10, 10, 120, 40);
        QObject::connect(send, &QPushButton::clicked, [this] {
            if (!canSend)
                return;
            ++sent;
            guard->hold();
        });
    }
};

enum class Release { Answer, RoomResult, Signal, TimeOut };

} // namespace
Q_DECLARE_METATYPE(Release)

void TestDialogs::guardHoldsUntilReleased_data()
{
    QTest::addColumn<Release>("release");
    QTest::newRow("the answer") << Release::Answer;
    QTest::newRow("the room's result of its code") << Release::RoomResult;
    QTest::newRow("a signal it is released on") << Release::Signal;
    QTest::newRow("the time-out") << Release::TimeOut;
}

void TestDialogs::guardHoldsUntilReleased()
{
    QFETCH(Release, release);
    RequestPanel panel;
    QTimer answer; // stands for whatever signal ends the request
    panel.guard->releaseOnRoomResult({SE_TIMER_PAUSE_ACK});
    panel.guard->releaseOn(&answer, &QTimer::timeout);
    panel.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));

    // A press that does not hold is over with its double click.
    panel.canSend = false;
    QTest::mouseClick(panel.send, Qt::LeftButton);
    QTRY_VERIFY(!panel.guard->isHeld());
    panel.canSend = true;

    QTest::mouseClick(panel.send, Qt::LeftButton);
    QTest::mouseClick(panel.send, Qt::LeftButton); // the second press of a double click
    QTest::keyClick(panel.send, Qt::Key_Space);
    QCOMPARE(panel.sent, 1);
    QVERIFY(panel.guard->isHeld());
    QVERIFY(panel.send->isEnabled()); // held, not disabled
    QCOMPARE(panel.send->cursor().shape(), Qt::BusyCursor);

    // A result of another code leaves it held.
    emit CSocketControl::instance()->sigSignalResponse(SE_TIMER_CONTINUE_ACK, QString(), 0, nullptr);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QVERIFY(panel.guard->isHeld());
    switch (release) {
    case Release::Answer:
        panel.guard->release();
        break;
    case Release::RoomResult:
        emit CSocketControl::instance()->sigSignalResponse(SE_TIMER_PAUSE_ACK, QStringLiteral("refused"), -1, nullptr);
        break;
    case Release::Signal:
        emit answer.timeout({});
        break;
    case Release::TimeOut:
        break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!panel.guard->isHeld(), 5000);
    QTest::mouseClick(panel.send, Qt::LeftButton);
    QCOMPARE(panel.sent, 2);
}

// A press that hands the room a request holds the button until the room answers that request;
// a press that sends nothing holds it no longer than a double click.
void TestDialogs::guardHoldsAPressUntilItsRequestIsAnswered()
{
    QWidget window;
    window.resize(200, 80);
    auto* pause = new QPushButton(QStringLiteral("Pause"), &window);
    pause->setGeometry(10, 10, 120, 40);
    new CRequestGuard({pause}, &window);
    CSocketControl* room = CSocketControl::instance();
    CSocketRequestAnswers* answers = CSocketRequestAnswers::instance();
    bool canSend = false;
    QObject::connect(pause, &QPushButton::clicked, [&canSend, room] {
        if (canSend)
            room->timerPause(30);
    });
    auto* guard = window.findChild<CRequestGuard*>();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(pause, Qt::LeftButton);
    QVERIFY(guard->isHeld());
    QTRY_VERIFY(!guard->isHeld());

    canSend = true;
    const quint64 before = answers->lastSerial();
    QTest::mouseClick(pause, Qt::LeftButton);
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(answers->lastSerial(), before + 1);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    emit answers->sigAnswered(QStringLiteral("timer_pause"), before + 7); // somebody else's
    QVERIFY(guard->isHeld());
    emit answers->sigAnswered(QStringLiteral("timer_pause"), before + 1);
    QVERIFY(!guard->isHeld());
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(answers->lastSerial(), before + 2);
}

// Start swaps itself for Pause in the same spot: the second press of a double click lands on
// Pause and must not pause.
void TestDialogs::guardHoldsASwappedPairAsOne()
{
    QWidget window;
    window.resize(200, 80);
    auto* start = new QPushButton(QStringLiteral("Start"), &window);
    auto* pause = new QPushButton(QStringLiteral("Pause"), &window);
    for (QPushButton* button : {start, pause})
        button->setGeometry(10, 10, 120, 40);
    pause->hide();
    auto* guard = new CRequestGuard({start, pause}, &window);
    QStringList sent;
    const auto swap = [&](QPushButton* from, QPushButton* to) {
        QObject::connect(from, &QPushButton::clicked, [&sent, from, to, guard] {
            sent << from->text();
            from->hide();
            to->show();
            guard->hold();
        });
    };
    swap(start, pause);
    swap(pause, start);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(start, Qt::LeftButton);
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(sent, QStringList{QStringLiteral("Start")});
    guard->release();
    QTRY_VERIFY(!guard->isHeld());
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(sent, (QStringList{QStringLiteral("Start"), QStringLiteral("Pause")}));
    guard->release();
    QTRY_VERIFY(!guard->isHeld());

    // A press that sends nothing (Restart) and leaves another button in its spot (Start): the
    // double click's second press does not start.
    auto* restart = new QPushButton(QStringLiteral("Restart"), &window);
    restart->setGeometry(10, 10, 120, 40);
    restart->show();
    start->hide();
    guard->addButton(restart);
    QObject::connect(restart, &QPushButton::clicked, [&sent, restart, start] {
        sent << restart->text();
        restart->hide();
        start->show();
    });
    QTest::mouseClick(restart, Qt::LeftButton);
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(sent.mid(2), QStringList{QStringLiteral("Restart")});
    QTRY_VERIFY(!guard->isHeld());

    // A verdict that gives its own button to the next item: its double click's second press
    // does not judge that item.
    auto* verdict = new QPushButton(QStringLiteral("Well"), &window);
    verdict->setGeometry(10, 10, 120, 40);
    verdict->show();
    guard->addButton(verdict);
    int item = 0;
    QObject::connect(verdict, &QPushButton::clicked, [&item, guard] {
        ++item;
        guard->holdThroughDoubleClick();
    });
    QTest::mouseClick(verdict, Qt::LeftButton);
    QTest::mouseClick(verdict, Qt::LeftButton);
    QCOMPARE(item, 1);
    QTRY_VERIFY(!guard->isHeld());
    QTest::mouseClick(verdict, Qt::LeftButton);
    QCOMPARE(item, 2);
}

// Cards that each ask for themselves: while one card's request is out every card waits; once it
// is answered, only the second press of its double click is taken, and another card can be
// pressed at once. A press that sent nothing holds no card.
void TestDialogs::guardTakesOnlyTheDoubleClickOnceAnswered()
{
    QWidget window;
    window.resize(300, 80);
    auto* first = new QPushButton(QStringLiteral("First"), &window);
    auto* second = new QPushButton(QStringLiteral("Second"), &window);
    first->setGeometry(10, 10, 120, 40);
    second->setGeometry(150, 10, 120, 40);
    auto* guard = new CRequestGuard({first, second}, &window);
    CSocketControl* room = CSocketControl::instance();
    CSocketRequestAnswers* answers = CSocketRequestAnswers::instance();
    QStringList pressed;
    bool send = false;
    for (QPushButton* card : {first, second})
        QObject::connect(card, &QPushButton::clicked, [&pressed, &send, room, card] {
            pressed << card->text();
            if (send)
                room->timerPause(30);
        });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(first, Qt::LeftButton);  // sends nothing
    QTest::mouseClick(first, Qt::LeftButton);  // nothing to undo
    QTest::mouseClick(second, Qt::LeftButton); // another card, at once
    QCOMPARE(pressed, (QStringList{QStringLiteral("First"), QStringLiteral("First"), QStringLiteral("Second")}));
    QTRY_VERIFY(!guard->isHeld());
    pressed.clear();

    send = true;
    const quint64 before = answers->lastSerial();
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::mouseClick(second, Qt::LeftButton); // the request is out
    QCOMPARE(answers->lastSerial(), before + 1);
    emit answers->sigAnswered(QStringLiteral("timer_pause"), before + 1);
    QVERIFY(guard->isHeld());
    QTest::mouseClick(first, Qt::LeftButton);  // still its double click
    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(pressed, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    QCOMPARE(answers->lastSerial(), before + 2);
}

void TestDialogs::guardLeavesEnabledToTheOwner()
{
    RequestPanel panel;
    panel.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    QTest::mouseClick(panel.send, Qt::LeftButton);
    QVERIFY(panel.guard->isHeld());
    // The owner disables it while the request is out: still disabled after the answer.
    panel.send->setEnabled(false);
    panel.guard->release();
    QTRY_VERIFY(!panel.guard->isHeld());
    QVERIFY(!panel.send->isEnabled());
    // The owner enables it while held: the hold still takes the presses.
    panel.guard->hold();
    panel.send->setEnabled(true);
    QTest::mouseClick(panel.send, Qt::LeftButton);
    QCOMPARE(panel.sent, 1);
    panel.guard->release();
    QTRY_VERIFY(!panel.guard->isHeld());
    QVERIFY(panel.send->isEnabled());
}

// An answer faster than a double click does not let its second press through.
void TestDialogs::guardOutlastsADoubleClick()
{
    RequestPanel panel;
    QElapsedTimer clock;
    clock.start();
    panel.guard->hold();
    panel.guard->release();
    QVERIFY(panel.guard->isHeld());
    QTRY_VERIFY(!panel.guard->isHeld());
    QVERIFY2(clock.elapsed() >= QApplication::doubleClickInterval() - 20, qPrintable(QString::number(clock.elapsed())));
}

void TestDialogs::guardKeepsTheOwnersCursor()
{
    RequestPanel panel;
    panel.send->setCursor(Qt::PointingHandCursor);
    panel.guard->hold();
    QCOMPARE(panel.send->cursor().shape(), Qt::BusyCursor);
    panel.guard->release();
    QTRY_COMPARE(panel.send->cursor().shape(), Qt::PointingHandCursor);
    // A cursor the owner sets during the hold stays.
    panel.guard->hold();
    panel.send->setCursor(Qt::ForbiddenCursor);
    panel.guard->release();
    QTRY_VERIFY(!panel.guard->isHeld());
    QCOMPARE(panel.send->cursor().shape(), Qt::ForbiddenCursor);
    // A guard that goes while holding gives the cursor back.
    panel.send->setCursor(Qt::PointingHandCursor);
    panel.guard->hold();
    delete panel.guard;
    QCOMPARE(panel.send->cursor().shape(), Qt::PointingHandCursor);
}

// A button whose press hands its request on: queued to the panel (as the classroom window's
// roads do), or to a timer.
struct HandingOnPanel : QObject {
    Q_OBJECT
public:
    QWidget window;
    QPushButton* send = new QPushButton(QStringLiteral("Step up"), &window);
    CRequestGuard* guard = new CRequestGuard({send}, &window);
    int asked = 0;
    int sent = 0;

signals:
    void sigAsk();

public:
    explicit HandingOnPanel(bool timer)
    {
        window.resize(200, 80);
        send->setGeometry(10, 10, 120, 40);
        const auto request = [this] {
            ++sent;
            CSocketControl::instance()->timerPause(30);
        };
        if (timer) {
            QObject::connect(send, &QPushButton::clicked, [this, request] {
                ++asked;
                QTimer::singleShot(200, &window, CSocketRequestAnswers::carry(request));
            });
        } else {
            QObject::connect(send, &QPushButton::clicked, [this] {
                ++asked;
                emit sigAsk();
            });
            CRequestGuard::connectQueued(this, &HandingOnPanel::sigAsk, &window, request);
        }
    }
};

void TestDialogs::guardFollowsWorkHandedOn_data()
{
    QTest::addColumn<bool>("timer");
    QTest::newRow("a queued connection") << false;
    QTest::newRow("a timer") << true;
}

// The request leaves after the click has returned: the press holds until its answer, so the
// second press of a double click sends nothing. Previously it was held for the double click's
// time only and the second press sent again.
void TestDialogs::guardFollowsWorkHandedOn()
{
    QFETCH(bool, timer);
    HandingOnPanel panel(timer);
    panel.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    CSocketRequestAnswers* answers = CSocketRequestAnswers::instance();
    const quint64 before = answers->lastSerial();
    QTest::mouseClick(panel.send, Qt::LeftButton);
    QCOMPARE(panel.sent, 0); // not yet
    QTRY_COMPARE(panel.sent, 1);
    QCOMPARE(answers->lastSerial(), before + 1);
    // Past the double click's time, the request still out.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QVERIFY(panel.guard->isHeld());
    QTest::mouseClick(panel.send, Qt::LeftButton);
    QTest::qWait(300);
    QCOMPARE(panel.asked, 1);
    QCOMPARE(panel.sent, 1);
    emit answers->sigAnswered(QStringLiteral("timer_pause"), before + 1);
    QVERIFY(!panel.guard->isHeld());
    QTest::mouseClick(panel.send, Qt::LeftButton);
    QCOMPARE(panel.asked, 2);
}

// Two buttons asking for the same thing (one student's seat from two lists): while one holds,
// the other takes no press and shows busy; a button asking for something else is free.
void TestDialogs::guardsAskingTheSameShareTheHold()
{
    QWidget window;
    window.resize(400, 80);
    QList<QPushButton*> buttons;
    QList<CRequestGuard*> guards;
    QStringList pressed;
    const QStringList asks{QStringLiteral("stage:s1"), QStringLiteral("stage:s1"), QStringLiteral("stage:s2")};
    for (int i = 0; i < asks.size(); ++i) {
        auto* button = new QPushButton(QString::number(i), &window);
        button->setGeometry(10 + 130 * i, 10, 120, 40);
        auto* guard = new CRequestGuard({button}, &window);
        const QString ask = asks.at(i);
        guard->setAsk([ask] { return ask; });
        QObject::connect(button, &QPushButton::clicked, [&pressed, button, guard] {
            pressed << button->text();
            guard->hold();
        });
        buttons << button;
        guards << guard;
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(buttons.at(0), Qt::LeftButton);
    QVERIFY(guards.at(1)->takesPresses());
    QCOMPARE(buttons.at(1)->cursor().shape(), Qt::BusyCursor);
    QTest::mouseClick(buttons.at(1), Qt::LeftButton);
    QTest::mouseClick(buttons.at(2), Qt::LeftButton);
    QCOMPARE(pressed, (QStringList{QStringLiteral("0"), QStringLiteral("2")}));
    guards.at(0)->release();
    QTRY_VERIFY(!guards.at(0)->isHeld());
    QVERIFY(!guards.at(1)->takesPresses());
    QCOMPARE(buttons.at(1)->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(buttons.at(1), Qt::LeftButton);
    QCOMPARE(pressed.last(), QStringLiteral("1"));
}

namespace {

// A list row whose buttons ask for its student, as the hands-up list's and a seat's do.
class AskingRow : public QWidget
{
public:
    AskingRow(QWidget* parent, bool* askedGoing) : QWidget(parent), m_askedGoing(askedGoing)
    {
        for (int i = 0; i < 2; ++i) {
            auto* guard = new CRequestGuard({new QPushButton(this)}, this);
            guard->setAsk([this] {
                if (m_going)
                    *m_askedGoing = true;
                return m_user;
            });
            guards << guard;
        }
    }
    ~AskingRow() override { m_going = true; }

    QList<CRequestGuard*> guards;

private:
    QString m_user = QStringLiteral("stage:s1");
    bool m_going = false;
    bool* m_askedGoing;
};

} // namespace

// A row that goes while one of its buttons holds (a list reloaded): its guards go after the
// row's own part, so nothing may ask the row then; a button elsewhere asking the same is free
// once the row has gone.
void TestDialogs::guardsGoingWithTheirRowAskItNothing()
{
    QWidget window;
    auto* elsewhere = new QPushButton(&window);
    auto* other = new CRequestGuard({elsewhere}, &window);
    other->setAsk([] { return QStringLiteral("stage:s1"); });
    bool askedGoing = false;
    auto* row = new AskingRow(&window, &askedGoing);
    row->guards.at(0)->hold();
    QVERIFY(other->takesPresses());
    delete row;
    QTRY_VERIFY(!other->takesPresses());
    QVERIFY2(!askedGoing, "a guard asked its row while the row was being destroyed");
}

// A hold that ends by its time-out tells the user once: the guard's own toast, or the report
// its owner gave in its place.
void TestDialogs::guardTellsItsTimeOutOnce()
{
    QStringList toasts;
    CWidgetToast::setHandler([&toasts](const QString& text, int, QWidget*, int) { toasts << text; });
    RequestPanel panel;
    panel.guard->setTimeoutMs(300);
    panel.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    QTest::mouseClick(panel.send, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!panel.guard->isHeld(), 5000);
    QTest::qWait(300);
    QCOMPARE(toasts, QStringList{CRequestGuard::timeoutText()});
    QCOMPARE(CRequestGuard::timeoutText(), QStringLiteral("请求超时，请重试"));

    int reported = 0;
    panel.guard->setTimeoutReport([&reported] { ++reported; });
    QTest::mouseClick(panel.send, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!panel.guard->isHeld(), 5000);
    QTest::qWait(300);
    QCOMPARE(reported, 1);
    QCOMPARE(toasts.size(), 1);
    CWidgetToast::setHandler({});
}

void TestDialogs::tipDialogButtons()
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* dialog = new CCommonTipDialog(&window);
    QCOMPARE(dialog->size(), QSize(360, 272));
    QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
    QVERIFY(dialog->confirmButton()->text().isEmpty());
    dialog->setConfirmButtonText(QStringLiteral("Leave"));
    QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Leave"));
    dialog->setTipText(QStringLiteral("Leave the classroom?"));
    QCOMPARE(dialog->tipLabel()->text(), QStringLiteral("Leave the classroom?"));

    QSignalSpy confirm(dialog, &CCommonTipDialog::sigConfirm);
    QSignalSpy cancel(dialog, &CCommonTipDialog::sigCancel);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->cancelButton()->click();
    dialog->confirmButton()->click();
    QCOMPARE(cancel.count(), 1);
    QCOMPARE(confirm.count(), 1);
    QVERIFY(dialog->isVisible()); // the owner decides when it closes

    auto* mask = qobject_cast<CMaskWidget*>(dialog->parentWidget());
    QVERIFY(mask);
    QCOMPARE(mask->coveredWidget(), dialog);
    QVERIFY(mask->isVisible()); // shown with the dialog
    dialog->hide();
    QVERIFY(!mask->isVisible());
    widgettest::saveShot(dialog, QStringLiteral("tipdialog"));

    QPointer<CMaskWidget> guard = mask;
    dialog->close(); // deletes itself; the mask closes (and goes) on the next turn
    QTRY_VERIFY(!guard);
}

void TestDialogs::dialogsSitOnMasks()
{
    QWidget window;
    window.resize(500, 300);
    auto* dialog = new CommonDialog(&window, Qt::Tool);
    auto* mask = qobject_cast<CMaskWidget*>(dialog->parentWidget());
    QVERIFY(mask);
    QCOMPARE(mask->parentWidget(), &window);
    QCOMPARE(mask->coveredWidget(), dialog);
    QVERIFY(dialog->contentWidget());
    QCOMPARE(dialog->contentWidget()->objectName(), QStringLiteral("client_content"));
    QVERIFY(dialog->isWindow());
    QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
    QPointer<CMaskWidget> guard = mask;
    delete dialog;
    QVERIFY(guard); // queued: the mask goes on the next turn of the event loop
    QTRY_VERIFY(!guard);
}

void TestDialogs::screenshot()
{
    QWidget window;
    window.resize(500, 300);
    auto* dialog = new CommonDialog(&window, Qt::Tool);
    dialog->contentWidget()->setStyleSheet(QStringLiteral("background:white;border-radius:6px;"));
    dialog->resize(300, 200);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    widgettest::saveShot(dialog, QStringLiteral("commondialog"));
    // The white rounded content inside a soft shadow that fades towards the dialog's edge.
    const QImage shot = widgettest::painted(dialog);
    const QRect content(dialog->contentWidget()->mapTo(dialog, QPoint(0, 0)), dialog->contentWidget()->size());
    QCOMPARE(widgettest::pixelsNear(shot, content.adjusted(8, 8, -8, -8), Qt::white, 2), (content.width() - 16) * (content.height() - 16));
    // The shadow is translucent: denser beside the content than at the dialog's edge.
    const QImage alpha = dialog->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int middle = content.center().y();
    QVERIFY2(qAlpha(alpha.pixel(content.left() - 2, middle)) > qAlpha(alpha.pixel(1, middle)), "no shadow beside the content");
    QVERIFY2(qAlpha(alpha.pixel(content.left() - 2, middle)) < 255, "the shadow is not translucent");
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
