// The classroom's three message overlays over a stand-in classroom window: the covering kinds (what
// each shows, the final ones holding the screen, sizes and places), the sliding notices (kinds,
// the call-trouble lock, the 5 s hide and its restart, the answer-time buttons), and the brief
// kinds (coins, the wrong-answer box, each overlay's own countdown, sign-in, the red-packet queue
// with 64-bit ids, praise flights, the PK result). YQ_CLASSROOM_SHOTS=<folder> saves pictures.
#include "CBriefCoveredMsgWidget.h"
#include "CCoveredMsgWidget.h"
#include "CGrabWidget.h"
#include "CRedPacketAnimationButton.h"
#include "CSlideMsgWidget.h"
#include "CSmoothImageLabel.h"
#include "CToolControlWidget.h"
#include "CYqYavCore.h"
#include "ClassroomTestSupport.h"
#include "SocketEventRecords.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

using classroomtest::shoot;
// The overlays' texts are checked for fonts this machine has (they named "Microsoft YaHei").
using classroomtest::signInAs;
using classroomtest::useScreen;

using Covered = CToolControlWidget<CCoveredMsgWidget>;
using Slide = CToolControlWidget<CSlideMsgWidget>;

// Qt Test runs the private slots in declaration order, each data row between its own init() and
// cleanup(), and pairs every X_data() with the X() it feeds. Overlays are created as children of
// m_window, so those that don't close themselves are deleted with it. The CYqYavCore singleton
// outlives the rows: whatever a test writes there stays until something overwrites it.
class ClassroomOverlaysTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void coveringKinds_data();
    void coveringKinds();
    void finalKindsHoldTheScreen_data();
    void finalKindsHoldTheScreen();
    void coveringButtonsSayWhatTheyMean();
    void groupRoomKindPerRole_data();
    void groupRoomKindPerRole();
    void coveringSitsBelowTheTitleUnlessAsTall();

    void slideKinds_data();
    void slideKinds();
    void callTroubleBlocksUntilClosed();
    void fairNetworkGoesAfterFiveSecondsAndARepeatRestarts();
    void answerTimeButtons();
    void slideInFromTheLeftAtTheCoursewareCorner();

    void answerCoins_data();
    void answerCoins();
    void wrongAnswerBox_data();
    void wrongAnswerBox();
    void answerViewsAndTheirTexts_data();
    void answerViewsAndTheirTexts();
    void eachAnswerOverlayCountsItsOwnSeconds();
    void signInPromptStaysUntilClicked();
    void signedInShowsTheCoins();
    void redPacketsQueueByTheTick();
    void redPacketPictureAndName_data();
    void redPacketPictureAndName();
    void grabKeepsTheWholeId();
    void grabResultKinds();
    void threePraiseFlightsEndOnce_data();
    void threePraiseFlightsEndOnce();
    void pkResultSideSpace_data();
    void pkResultSideSpace();
    void pkResultPops();
    void unknownBriefKindClosesByTimer();
    // Keep this slot last. It deletes right.apng from the data folder, and the rows that play that
    // file, such as kind 3 of answerViewsAndTheirTexts(), would find no valid movie if they ran
    // after it.
    void missingAnimationLeavesTheLabelEmpty();

private:
    // Searches the whole tree below root by object name and gives null when there is no match.
    // Most callers dereference the result at once, so renaming one of these labels in an overlay
    // crashes the test instead of failing a comparison.
    QLabel* label(QWidget* root, const char* name) const { return root->findChild<QLabel*>(QLatin1String(name)); }
    // A null label or a label without a movie gives an empty string, so the comparison at the
    // caller fails with a readable message instead of crashing.
    static QString movieFile(QLabel* label) { return label && label->movie() ? label->movie()->fileName() : QString(); }

    // Parent and owner of the overlays, made anew for every test and data row and null in between.
    QWidget* m_window = nullptr;
};

void ClassroomOverlaysTest::initTestCase()
{
    // Comes before any overlay exists: coveringKinds() looks for appConfig.appTheme.color1 in the
    // overlay's style sheet.
    CYqYavCore::instance()->initAppTheme();
    useScreen(QSize(1366, 768));
}

// Every test starts as a student over a fresh window. A test that needs another role signs in
// again itself, before it creates its overlay.
void ClassroomOverlaysTest::init()
{
    signInAs(QStringLiteral("STUDENT"));
    // A stand-in classroom window, as large as the layout metrics make it.
    m_window = new QWidget(nullptr, Qt::FramelessWindowHint);
    // The expected sizes in the data tables follow from these numbers: 728 is 768 less the 40 high
    // title bar, and centred items are computed from 1366 and 768. Changing the size here means
    // recomputing them.
    m_window->setFixedSize(1366, 768);
    // Away from the screen's corner, so that window coordinates and global ones differ. An overlay
    // placed with the wrong kind of coordinates would otherwise still land in the expected spot.
    m_window->move(60, 40);
    // Painted by a child, as the classroom window is: a sheet on the window would reach the
    // overlays, which are its children.
    auto* background = new QWidget(m_window);
    background->setGeometry(0, 0, 1366, 768);
    background->setStyleSheet(QStringLiteral("background:#445;"));
    m_window->show();
    // Positions are compared through mapToGlobal() and visibility through isVisible(), so the
    // window has to be on screen before a test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Set again for each test, because cleanup() deletes the window the core was given before.
    CYqYavCore::instance()->classroomWindow = m_window;
}

void ClassroomOverlaysTest::cleanup()
{
    // Takes along the overlays that are still its children, including those with running timers or
    // animations, so that none of them fires into the next test.
    delete m_window;
    m_window = nullptr;
    // Objects that asked for deleteLater() go now. Without this they would linger until the next
    // test's event loop picked them up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- covering --------------------------------------------------------------------------------

void ClassroomOverlaysTest::coveringKinds_data()
{
    // The values streamed into a row have to follow the order and types of these columns, and
    // QFETCH finds them by the same names. The kind is a plain int, cast to the enum at the call.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("textView");
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QSize>("animation");
    const QSize full(1366, 768);
    // The title bar takes the top 40 pixels: 768 - 40 = 728. The overlays of this height leave the
    // bar uncovered.
    const QSize belowTitle(1366, 728);
    // The main area: the window less the right-hand column and its gap.
    const QSize mainArea(1366 - 320 - 8, 728);
    // In these rows an empty button text means that the button is hidden, and an empty QSize goes
    // with the text view, where no animation is checked.
    QTest::newRow("1 too early") << 1 << full << true << true << "太早了，老师还没来" << "先去预习下吧" << "" << "退出课堂" << QSize();
    QTest::newRow("2 login expired") << 2 << full << true << true << "登录过期" << "请重新登录" << "" << "重新登录" << QSize();
    QTest::newRow("3 chosen lesson ended") << 3 << full << true << true << "该课程已结束" << "请选择其他课程" << "" << "退出课堂" << QSize();
    QTest::newRow("4 lesson ended") << 4 << full << true << true << "课程已结束" << "" << "" << "退出课堂" << QSize();
    // The one animation row that has a button. Its text is in the "right" column although the view
    // shows it on m_btAnimation, and the empty title means that the text label is hidden.
    QTest::newRow("5 end animation") << 5 << full << false << false << "" << "" << "" << "退出课堂" << QSize(316, 175);
    QTest::newRow("6 no network: full width below the title") << 6 << belowTitle << true << false << "当前网络不可用"
                                                               << "请检查网络设置" << "" << "" << QSize();
    QTest::newRow("7 load failed: the main area below the title") << 7 << mainArea << true << false << "加载失败"
                                                                   << "请刷新课堂或退出重进" << "退出课堂" << "刷新课堂" << QSize();
    // Neither a text nor a button: the user can do nothing but wait, and the title bar stays free.
    QTest::newRow("8 reconnecting") << 8 << belowTitle << false << false << "" << "" << "" << "" << QSize(200, 200);
    QTest::newRow("9 entering") << 9 << full << false << true << "正在进入课堂..." << "" << "" << "" << QSize(316, 200);
}

void ClassroomOverlaysTest::coveringKinds()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(bool, textView);
    QFETCH(bool, back);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QSize, animation);
    // No delete is needed: the overlay belongs to m_window and goes in cleanup().
    auto* overlay = new Covered(m_window);
    overlay->showWidget(CCoveredMsgWidget::WidgetType(kind), QString());
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->currentType(), CCoveredMsgWidget::WidgetType(kind));
    QCOMPARE(overlay->size(), size);
    // Qt::Tool is a value of several bits, some of them shared with other window types. Comparing
    // the masked flags with the whole value asks for all the bits, which a test for non-zero would
    // not.
    QCOMPARE(overlay->windowFlags() & (Qt::Tool | Qt::FramelessWindowHint), Qt::Tool | Qt::FramelessWindowHint);
    QCOMPARE(overlay->m_btBack->isVisible(), back);
    if (textView) {
        QVERIFY(overlay->m_textWidget->isVisible());
        // The two views are built when a kind first needs them, so the one not in use may still be
        // null, and the pointer is tested before its visibility.
        QVERIFY(!overlay->m_animationWidget || !overlay->m_animationWidget->isVisible());
        QCOMPARE(overlay->m_textWidget->size(), QSize(266, 334));
        QCOMPARE(overlay->m_titleLabel->text(), title);
        QCOMPARE(overlay->m_subtitleLabel->text(), subtitle);
        // A hidden button counts as empty whatever text it holds, so one column covers both the
        // text and the visibility.
        QCOMPARE(overlay->m_btLeft->isVisible() ? overlay->m_btLeft->text() : QString(), left);
        QCOMPARE(overlay->m_btRight->isVisible() ? overlay->m_btRight->text() : QString(), right);
        // The spacer separates two buttons, so it shows together with the left one. Of the rows
        // here that is kind 7 alone.
        QCOMPARE(overlay->m_spacerLabel->isVisible(), !left.isEmpty());
        QVERIFY(overlay->m_pictureLabel->styleSheet().contains(QStringLiteral(":res/images/message/")));
    } else {
        QVERIFY(overlay->m_animationWidget->isVisible());
        QVERIFY(!overlay->m_textWidget || !overlay->m_textWidget->isVisible());
        QCOMPARE(overlay->m_animationLabel->size(), animation);
        // The label and the frames have to agree: a movie scaled to another size would be cut off
        // or leave part of the label empty.
        QCOMPARE(overlay->m_movie->scaledSize(), animation);
        // Fails when the file is missing or no image plug-in reads its format; the message names
        // the file that was tried.
        QVERIFY2(overlay->m_movie->isValid(), qPrintable(overlay->m_movie->fileName()));
        QCOMPARE(overlay->m_movie->state(), QMovie::Running);
        QCOMPARE(overlay->m_textLabel->isVisible() ? overlay->m_textLabel->text() : QString(), title);
        QCOMPARE(overlay->m_buttonRow->isVisible() ? overlay->m_btAnimation->text() : QString(), right);
    }
    // The reconnecting layer is nearly transparent; the others have the theme's background.
    const QString background = overlay->m_mainBgWidget->styleSheet();
    QVERIFY2(background.contains(kind == 8 ? QStringLiteral("rgba(255,255,255,0.01)")
                                           : CYqYavCore::instance()->appConfig.appTheme.color1),
             qPrintable(background));
    shoot(overlay, qPrintable(QStringLiteral("covering-%1").arg(kind)));
}

void ClassroomOverlaysTest::finalKindsHoldTheScreen_data()
{
    // Each row gives the kinds shown one after another, the kind expected to be current at the
    // end, and whether the overlay is then visible.
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("visible");
    // Kind 0 is the request to hide. Here neither the reconnecting layer (8) nor that request
    // displaces the end animation, so the current kind is still 5 after three calls.
    QTest::newRow("5 then 8 and 0: the end animation stays") << QList<int>{5, 8, 0} << 5 << true;
    QTest::newRow("1 then 9: too early stays") << QList<int>{1, 9} << 1 << true;
    QTest::newRow("4 then 0: lesson ended stays") << QList<int>{4, 0} << 4 << true;
    // The counterpart of the rows above: entering (9) is transient, so hiding works, and the
    // current kind becomes 0 as well.
    QTest::newRow("9 then 0 hides") << QList<int>{9, 0} << 0 << false;
    // The new kind moves from the text view to the animation view, so the text view built for 6
    // has to disappear. The last check of the test looks at that.
    QTest::newRow("6 then 9: entering replaces no network") << QList<int>{6, 9} << 9 << true;
    QTest::newRow("8, 0, 7: the transient kinds follow freely") << QList<int>{8, 0, 7} << 7 << true;
    QTest::newRow("an unknown kind shows the background alone") << QList<int>{42} << 42 << true;
}

void ClassroomOverlaysTest::finalKindsHoldTheScreen()
{
    QFETCH(QList<int>, kinds);
    QFETCH(int, shown);
    QFETCH(bool, visible);
    // A single overlay takes the whole sequence, because which kind holds the screen is state of
    // that one object.
    auto* overlay = new Covered(m_window);
    for (int kind : kinds)
        overlay->showWidget(CCoveredMsgWidget::WidgetType(kind), QString());
    QCOMPARE(int(overlay->currentType()), shown);
    QCOMPARE(overlay->isVisible(), visible);
    // An unknown kind builds neither view, so both pointers are still null while the overlay
    // itself is shown.
    if (shown == 42) {
        QVERIFY(!overlay->m_textWidget && !overlay->m_animationWidget);
        QVERIFY(!overlay->m_btBack->isVisible());
    }
    // The text view exists here because kind 6 came first in the row. A new row that ends in 9
    // without an earlier text kind may find a null pointer.
    if (shown == 9)
        QVERIFY(!overlay->m_textWidget->isVisible());
}

void ClassroomOverlaysTest::coveringButtonsSayWhatTheyMean()
{
    // One overlay goes through two kinds that reuse the same left and right buttons, with a spy on
    // each of its four signals. A handler left over from the first kind would show up as an extra
    // count on one of them.
    auto* overlay = new Covered(m_window);
    QSignalSpy refresh(overlay, &CCoveredMsgWidget::sigRefreshClass);
    QSignalSpy quit(overlay, &CCoveredMsgWidget::sigQuitClass);
    QSignalSpy relogin(overlay, &CCoveredMsgWidget::sigReLogin);
    QSignalSpy back(overlay, &CCoveredMsgWidget::sigBack);
    overlay->showWidget(CCoveredMsgWidget::LoadFailed, QString());
    // For this kind the left button leaves the classroom and the right one refreshes it.
    QTest::mouseClick(overlay->m_btLeft, Qt::LeftButton);
    QTest::mouseClick(overlay->m_btRight, Qt::LeftButton);
    QCOMPARE(quit.count(), 1);
    QCOMPARE(refresh.count(), 1);
    // Each kind connects its own buttons: the earlier ones' connections are gone, and only those
    // (previously every connection of the buttons went, Qt's own on destroyed() too).
    QSignalSpy rightClicks(overlay->m_btRight, &QPushButton::clicked);
    // The destroyed() counters are connected before the kind changes, since what matters is
    // whether they outlive the change. They are read at the very end, once the overlay is gone.
    int buttonsGone = 0;
    for (QPushButton* button : {overlay->m_btLeft, overlay->m_btRight})
        connect(button, &QObject::destroyed, this, [&buttonsGone] { ++buttonsGone; });
    overlay->showWidget(CCoveredMsgWidget::LoginExpired, QString());
    QTest::mouseClick(overlay->m_btRight, Qt::LeftButton);
    QCOMPARE(relogin.count(), 1);
    // Still 1 after a second click on the same button object: the refresh handler of the
    // load-failed kind is gone, and the click now means logging in again.
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(rightClicks.count(), 1);
    QTest::mouseClick(overlay->m_btBack, Qt::LeftButton);
    QCOMPARE(back.count(), 1);

    // The end animation has a button of its own, m_btAnimation, which emits the same quit signal
    // as the text view's left button does above.
    auto* end = new Covered(m_window);
    QSignalSpy endQuit(end, &CCoveredMsgWidget::sigQuitClass);
    end->showWidget(CCoveredMsgWidget::LessonEndAnimation, QString());
    QTest::mouseClick(end->m_btAnimation, Qt::LeftButton);
    QCOMPARE(endQuit.count(), 1);
    // Deleted here and not left to cleanup(), because buttonsGone is a local variable and has to
    // be read after the buttons die. The count of 2 shows that both outside connections survived
    // the change of kind.
    delete overlay;
    QCOMPARE(buttonsGone, 2);
}

void ClassroomOverlaysTest::groupRoomKindPerRole_data()
{
    // The role decides the size, the movie and the background; the text argument replaces the
    // default sentence when it isn't empty.
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("animation");
    QTest::addColumn<QString>("movie");
    QTest::addColumn<QString>("shown");
    // The empty text falls back to the default sentence, so "text" and "shown" differ in this row
    // and agree in the next one.
    QTest::newRow("student, no text") << "STUDENT" << "" << QSize(215, 175) << "entergroup.gif" << "正在前往小组教室...";
    QTest::newRow("student, a text") << "STUDENT" << "正在退出小组教室..." << QSize(215, 175) << "entergroup.gif"
                                     << "正在退出小组教室...";
    QTest::newRow("teacher") << "TEACHER" << "" << QSize(316, 200) << "enterclass.gif" << "正在前往小组教室...";
}

void ClassroomOverlaysTest::groupRoomKindPerRole()
{
    QFETCH(QString, role);
    QFETCH(QString, text);
    QFETCH(QSize, animation);
    QFETCH(QString, movie);
    QFETCH(QString, shown);
    // Replaces the student that init() signed in. It comes before the overlay is created, so the
    // overlay sees the row's role whenever it reads it.
    signInAs(role);
    auto* overlay = new Covered(m_window);
    overlay->showWidget(CCoveredMsgWidget::GoingToGroupRoom, text);
    QCOMPARE(overlay->size(), QSize(1366, 768));
    QCOMPARE(overlay->m_animationLabel->size(), animation);
    // Compares just the end of the path, as the folder in front of it isn't the point here.
    QVERIFY(overlay->m_movie->fileName().endsWith(movie));
    QCOMPARE(overlay->m_textLabel->text(), shown);
    QVERIFY(overlay->m_textLabel->isVisible());
    const bool student = role == QLatin1String("STUDENT");
    // The group room picture belongs to the student's view alone, so for a teacher its absence is
    // checked too.
    QCOMPARE(overlay->m_mainBgWidget->styleSheet().contains(QStringLiteral("bg_entergroup.png")), student);
    shoot(overlay, student ? "covering-10-student" : "covering-10-teacher");
}

void ClassroomOverlaysTest::coveringSitsBelowTheTitleUnlessAsTall()
{
    auto* overlay = new Covered(m_window);
    // Taken before the window moves; all later positions are worked out from it.
    const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
    // This kind is 768 high, as tall as the window, so it starts at the window's own corner. The
    // next one is 728 high and starts 40 lower, under the title bar.
    overlay->showWidget(CCoveredMsgWidget::EnteringClassroom, QString());
    QCOMPARE(overlay->pos(), origin);
    overlay->showWidget(CCoveredMsgWidget::NoNetwork, QString());
    QCOMPARE(overlay->pos(), origin + QPoint(0, 40));
    // It follows the window when told.
    m_window->move(m_window->pos() + QPoint(35, 20));
    // The window system may carry out a move later than the call, and posChange() would then work
    // from the old position. So the new one is awaited first.
    QTRY_COMPARE(m_window->mapToGlobal(QPoint(0, 0)), origin + QPoint(35, 20));
    // The same overlay has to keep its offset below the title bar: the window moved down by 20,
    // and 20 + 40 gives the 60 expected next.
    overlay->posChange();
    QCOMPARE(overlay->pos(), origin + QPoint(35, 60));
}

// ---- sliding ---------------------------------------------------------------------------------

void ClassroomOverlaysTest::slideKinds_data()
{
    // The last column says whether the notice hides by itself. That holds for the two network
    // notices; the others wait for a click.
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("hideTimer");
    // Shared by call trouble and by the teacher's version of device trouble. The student's version
    // of kind 4 has a text about being called up by the teacher.
    const QString retry = QStringLiteral("可能音视频连接有问题，\r\n请刷新试试");
    QTest::newRow("1 poor") << "STUDENT" << 1 << QSize(250, 40) << "较差" << "" << true;
    QTest::newRow("2 fair") << "STUDENT" << 2 << QSize(250, 40) << "一般" << "" << true;
    QTest::newRow("3 call trouble") << "STUDENT" << 3 << QSize(285, 120) << "看不到画面或听不到声音？" << retry << false;
    QTest::newRow("4 device trouble, student") << "STUDENT" << 4 << QSize(285, 120) << "系统检测到你的音视频设备异常"
                                                << "可能会影响老师请你上台或连麦，\r\n请刷新试试" << false;
    QTest::newRow("4 device trouble, teacher") << "TEACHER" << 4 << QSize(285, 120) << "系统检测到你的音视频设备异常" << retry
                                                << false;
    QTest::newRow("5 help") << "STUDENT" << 5 << QSize(190, 96) << "" << "" << false;
    // These two titles are the English source texts, since no translator is installed while the
    // rows run. answerTimeButtons() checks kind 6 in Chinese.
    QTest::newRow("6 answer time") << "TEACHER" << 6 << QSize(330, 120) << "Do you need to end answer?" << "" << false;
    QTest::newRow("7 YQL answer time") << "TEACHER" << 7 << QSize(350, 120) << "Do you need to end YQL answer?" << "" << false;
}

void ClassroomOverlaysTest::slideKinds()
{
    QFETCH(QString, role);
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    QFETCH(bool, hideTimer);
    signInAs(role);
    auto* notice = new Slide(m_window);
    notice->showWidget(CSlideMsgWidget::WidgetType(kind));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->size(), size);
    QCOMPARE(notice->m_backgroundPanel->size(), size);
    // The timer is tested for null first, because kinds that never hide by themselves need not
    // have one.
    QCOMPARE(bool(notice->m_hideTimer && notice->m_hideTimer->isActive()), hideTimer);
    // The label may hold more than the rating, so it is searched for the word and not compared as
    // a whole.
    if (kind <= 2)
        QVERIFY(notice->m_networkLabel->isVisible() && notice->m_networkLabel->text().contains(title));
    if (kind == 3 || kind == 4) {
        QCOMPARE(notice->m_callTitleLabel->text(), title);
        QCOMPARE(notice->m_callDetailLabel->text(), detail);
    }
    if (kind == 5)
        QVERIFY(notice->m_helpPanel->isVisible());
    // The two answer-time kinds share the title label and the buttons and differ in their texts:
    // the second button postpones for 6 and opens the answers for 7.
    if (kind >= 6) {
        QCOMPARE(notice->m_answerTitleLabel->text(), title);
        QCOMPARE(notice->m_btSecond->text(), QLatin1String(kind == 6 ? "Deal Later" : "Goto view"));
    }
    // Longer than the 500 ms slide, so the text check and the picture see the panel at rest and
    // not half outside the notice.
    QTest::qWait(600);
    QVERIFY2(YqPaintedTexts::inMissingFamilies(notice).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(notice).join(", ")));
    shoot(notice, qPrintable(QStringLiteral("sliding-%1-%2").arg(kind).arg(role.toLower())));
}

// Call trouble locks the notice: until it is closed, a network notice is dropped. Both ways out
// are tried, the close button first and then, with device trouble, the refresh button.
void ClassroomOverlaysTest::callTroubleBlocksUntilClosed()
{
    auto* notice = new Slide(m_window);
    notice->showWidget(CSlideMsgWidget::CallTrouble);
    notice->showWidget(CSlideMsgWidget::NetworkPoor);
    // The second showWidget() call was ignored: the kind and the visible panel are still those of
    // the call trouble.
    QCOMPARE(notice->currentType(), CSlideMsgWidget::CallTrouble);
    QVERIFY(notice->m_callTroublePanel->isVisible());
    // Its close button ends it; then the network notice shows.
    auto* close = notice->m_callTroublePanel->findChildren<QPushButton*>().first();
    // The close button is found as the first QPushButton in the panel, so a button added before it
    // would be clicked in its place.
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!notice->isVisible());
    notice->showWidget(CSlideMsgWidget::NetworkPoor);
    QCOMPARE(notice->currentType(), CSlideMsgWidget::NetworkPoor);
    QVERIFY(notice->m_networkLabel->isVisible());
    // The same notice is used again, so the panel of the earlier kind has to be hidden explicitly
    // and not just covered.
    QVERIFY(!notice->m_callTroublePanel->isVisible());
    // The refresh button hides the notice and asks for a refresh.
    notice->showWidget(CSlideMsgWidget::Hide);
    notice->showWidget(CSlideMsgWidget::DeviceTrouble);
    QSignalSpy refresh(notice, &CSlideMsgWidget::sigRefreshClass);
    QTest::mouseClick(notice->m_btRefresh, Qt::LeftButton);
    QCOMPARE(refresh.count(), 1);
    QVERIFY(!notice->isVisible());
}

void ClassroomOverlaysTest::fairNetworkGoesAfterFiveSecondsAndARepeatRestarts()
{
    auto* notice = new Slide(m_window);
    notice->showWidget(CSlideMsgWidget::NetworkFair);
    // Half of the five seconds pass, so that a restarted timer can be told from one that simply
    // runs on.
    QTest::qWait(2500);
    QElapsedTimer sinceRepeat;
    // Started before the repeat, so the time measured can't come out shorter than the time the
    // timer really ran.
    sinceRepeat.start();
    notice->showWidget(CSlideMsgWidget::NetworkFair);
    // Without a restart about 2500 ms would be left here; with one it is close to 5000.
    QVERIFY(notice->m_hideTimer->remainingTime() > 4500);
    // Past the first show's five seconds it is still there; it goes five seconds after the repeat
    // (a coarse timer may fire up to 5 % early).
    QTest::qWait(3000);
    // By now 2500 + 3000 = 5500 ms have passed since the first show but about 3000 since the
    // repeat, so a notice that is still visible proves the restart.
    QVERIFY(notice->isVisible());
    // About two seconds remain at this point; the timeout of three leaves room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 3000);
    // 4750 is 5000 less the 5 % that a coarse timer may be early.
    QVERIFY2(sinceRepeat.elapsed() >= 4750, qPrintable(QString::number(sinceRepeat.elapsed())));
}

void ClassroomOverlaysTest::answerTimeButtons()
{
    // Sets the core to "no question", whatever value the singleton held before. The click on "End
    // Now" below depends on it.
    CYqYavCore::instance()->currentQuestion.seq = -1;
    auto* notice = new Slide(m_window);
    notice->showWidget(CSlideMsgWidget::AnswerTimeExceeded);
    // "End Now" with no question: nothing is sent and the notice stays.
    QTest::mouseClick(notice->m_btEndNow, Qt::LeftButton);
    QVERIFY(notice->isVisible());
    // "Deal Later" hides it.
    QTest::mouseClick(notice->m_btSecond, Qt::LeftButton);
    QVERIFY(!notice->isVisible());

    // The notice hidden just before is shown again with the other kind, whose buttons emit signals
    // to the classroom.
    notice->showWidget(CSlideMsgWidget::YqlAnswerTimeExceeded);
    QSignalSpy end(notice, &CSlideMsgWidget::sigEndYQLQuestion);
    QSignalSpy view(notice, &CSlideMsgWidget::sigGotoViewYQLAnswer);
    QTest::mouseClick(notice->m_btEndNow, Qt::LeftButton);
    QTest::mouseClick(notice->m_btSecond, Qt::LeftButton);
    // Each button gave its own signal once, though both were clicked on the same showing.
    QCOMPARE(end.count(), 1);
    QCOMPARE(view.count(), 1);
    // Neither answer button hides the notice; the close button does.
    QVERIFY(notice->isVisible());
    QTest::mouseClick(notice->m_answerCloseButton, Qt::LeftButton);
    QVERIFY(!notice->isVisible());
    // With the client's catalogue the texts read in Chinese.
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/res/language/zh.qm")));
    // The notice and its panel were built while the texts were English. Showing it again has to
    // fetch the texts anew, or the old ones would remain.
    QCoreApplication::installTranslator(&chinese);
    notice->showWidget(CSlideMsgWidget::AnswerTimeExceeded);
    QCOMPARE(notice->m_answerTitleLabel->text(), QStringLiteral("答题器开启时间过长，是否需要结束？"));
    QCOMPARE(notice->m_btEndNow->text(), QStringLiteral("立即结束"));
    QCOMPARE(notice->m_btSecond->text(), QStringLiteral("稍后处理"));
    QTest::qWait(600);
    QVERIFY2(YqPaintedTexts::inMissingFamilies(notice).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(notice).join(", ")));
    shoot(notice, "sliding-6-chinese");
    // Translators apply to the whole application, and this one is a local variable. It is taken
    // out so that later tests see the source texts again.
    QCoreApplication::removeTranslator(&chinese);
}

void ClassroomOverlaysTest::slideInFromTheLeftAtTheCoursewareCorner()
{
    auto* notice = new Slide(m_window);
    notice->showWidget(CSlideMsgWidget::ConnectHelp);
    // The courseware's left edge comes from the core's layout metrics; the notice stands 10 pixels
    // to the right of it.
    const int boardX = CYqYavCore::instance()->uiMetrics.boardX;
    // The notice takes its final place at once, and the panel inside it does the sliding. For the
    // help notice, 96 high, the top is 768 - 96 - 60 = 612 below the window's own top.
    QCOMPARE(notice->pos(), m_window->mapToGlobal(QPoint(boardX + 10, 768 - notice->height() - 60)));
    QCOMPARE(notice->m_slideAnimation->duration(), 500);
    // One full width to the left, -190 for this notice, so the panel starts completely outside the
    // notice that clips it.
    QCOMPARE(notice->m_slideAnimation->startValue().toPoint(), QPoint(-notice->width(), 0));
    QCOMPARE(notice->m_slideAnimation->endValue().toPoint(), QPoint(0, 0));
    QTRY_COMPARE(notice->m_backgroundPanel->pos(), QPoint(0, 0));
    QSignalSpy help(notice, &CSlideMsgWidget::sigHelp);
    // The help button is taken as the last one in the panel, so a button added after it would be
    // clicked instead.
    QTest::mouseClick(notice->m_helpPanel->findChildren<QPushButton*>().last(), Qt::LeftButton);
    QCOMPARE(help.count(), 1);
    QVERIFY(!notice->isVisible());
}

// ---- brief -----------------------------------------------------------------------------------

void ClassroomOverlaysTest::answerCoins_data()
{
    // Kinds 3 and 12 shorten the number from 10000 on: 9999 still reads "+9999", 10000 already
    // "1w+". Kinds 4 and 13 write it in full, so 12345 reads "+12345".
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("coins");
    QTest::addColumn<QString>("shown");
    QTest::newRow("3 with 12345") << 3 << 12345 << "1w+";
    QTest::newRow("3 with 9999") << 3 << 9999 << "+9999";
    QTest::newRow("12 with 10000") << 12 << 10000 << "1w+";
    QTest::newRow("4 with 12345") << 4 << 12345 << "+12345";
    QTest::newRow("13 with 5") << 13 << 5 << "+5";
}

void ClassroomOverlaysTest::answerCoins()
{
    QFETCH(int, kind);
    QFETCH(int, coins);
    QFETCH(QString, shown);
    auto* overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::WidgetType(kind), m_window);
    overlay->showWidget(CBriefCoveredMsgWidget::WidgetType(kind), coins, QString(), QString());
    // The text is set by showWidget() itself, so it can be read while the row around it is still
    // hidden.
    QCOMPARE(label(overlay, "answerCoinCount")->text(), shown);
    // The coins show up after the animation has started.
    QVERIFY(!overlay->findChild<QWidget*>(QStringLiteral("answerCoinRow"))->isVisible());
    // Lets the event loop run until the delayed row appears.
    QTRY_VERIFY(overlay->findChild<QWidget*>(QStringLiteral("answerCoinRow"))->isVisible());
}

void ClassroomOverlaysTest::wrongAnswerBox_data()
{
    // Both labels get the same width, 12 pixels per letter of the longer answer: two letters in
    // "AB" make 24, three in "ACD" make 36, and the one-letter own answer is as wide.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("own");
    QTest::addColumn<int>("width");
    QTest::newRow("answer machine: B, A and own C") << 4 << "AB" << "C" << 24;
    QTest::newRow("YQL question") << 13 << "ACD" << "B" << 36;
}

void ClassroomOverlaysTest::wrongAnswerBox()
{
    QFETCH(int, kind);
    QFETCH(QString, correct);
    QFETCH(QString, own);
    QFETCH(int, width);
    // Both sources of answers are filled for every row, with different letters, so the result
    // shows which one the kind reads: 4 takes the question options, 13 the blank question.
    CYqYavCore* core = CYqYavCore::instance();
    // Deliberately out of order: the box has to show "AB", so the letters are sorted before they
    // are joined.
    core->questionNormOptions = QStringList{QStringLiteral("B"), QStringLiteral("A")};
    core->questionSubmittedOptions = QStringList{QStringLiteral("C")};
    core->questionResultText = QStringLiteral("B");
    core->yqlBlankQuestion.rightAnswer = QStringLiteral("ACD");
    core->yqlBlankQuestion.answerStr = QStringLiteral("B");
    auto* overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::WidgetType(kind), m_window);
    overlay->showWidget(CBriefCoveredMsgWidget::WidgetType(kind), 3, QString(), QString());
    QCOMPARE(label(overlay, "correctAnswer")->text(), correct);
    QCOMPARE(label(overlay, "ownAnswer")->text(), own);
    QCOMPARE(label(overlay, "correctAnswer")->size(), QSize(width, 18));
    QCOMPARE(label(overlay, "ownAnswer")->size(), QSize(width, 18));
    QTRY_VERIFY(overlay->findChild<QWidget*>(QStringLiteral("answerBox"))->isVisible());
    // The stored answers are spent by the view.
    QVERIFY(core->questionNormOptions.isEmpty());
    // Cleared in the row for kind 13 as well, although its texts came from yqlBlankQuestion.
    QVERIFY(core->questionSubmittedOptions.isEmpty());
    // isNull() asks for more than isEmpty(): a text replaced by "" would not pass.
    QVERIFY(core->questionResultText.isNull());
    QTest::qWait(400);
    QVERIFY2(YqPaintedTexts::inMissingFamilies(overlay).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(overlay).join(", ")));
    shoot(overlay, qPrintable(QStringLiteral("brief-%1").arg(kind)));
}

void ClassroomOverlaysTest::answerViewsAndTheirTexts_data()
{
    // Kinds 5 and 6 share a view, and so do 15 and 16. They get separate rows so that a change to
    // one of a pair is noticed.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("movie");
    QTest::addColumn<QString>("message");
    QTest::newRow("3") << 3 << "/apng/right.apng" << "棒棒哒，继续保持哦！";
    QTest::newRow("5") << 5 << "/apng/success.apng" << "提前交卷的你，真优秀!";
    QTest::newRow("6") << 6 << "/apng/success.apng" << "提前交卷的你，真优秀!";
    QTest::newRow("7") << 7 << "/apng/finish.apng" << "老师已收到你的答卷\n下次再早一点点提交哦!";
    QTest::newRow("15") << 15 << "/apng/notAnswer.apng" << "积极作答，才能获得奖励哦!";
    QTest::newRow("16") << 16 << "/apng/notAnswer.apng" << "积极作答，才能获得奖励哦!";
}

void ClassroomOverlaysTest::answerViewsAndTheirTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, movie);
    QFETCH(QString, message);
    auto* overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::WidgetType(kind), m_window);
    overlay->showWidget(CBriefCoveredMsgWidget::WidgetType(kind), 0, QString(), QString());
    QLabel* animation = label(overlay, "answerAnimation");
    // The whole path is compared: the movie plays from the file in the data folder.
    // missingAnimationLeavesTheLabelEmpty() relies on that when it removes the file.
    QCOMPARE(movieFile(animation), CYqYavCore::instance()->getDataPath() + movie);
    // The animation plays through the image-format plug-in: 480 x 480 frames.
    QVERIFY(animation->movie()->isValid());
    QCOMPARE(animation->movie()->scaledSize(), QSize(480, 480));
    // A frame may not be decoded yet right after the start, so the first one is awaited before its
    // size is read.
    QTRY_VERIFY(!animation->movie()->currentImage().isNull());
    QCOMPARE(animation->movie()->currentImage().size(), QSize(480, 480));
    QLabel* text = label(overlay, "answerMessage");
    QCOMPARE(text->text(), message);
    // A two-line message is not cut.
    QVERIFY(text->height() >= text->sizeHint().height());
    QCOMPARE(label(overlay, "answerSeconds")->text(), QStringLiteral("3S"));
    // Answer views end through their own countdown of 3S, 2S, 1S. The general close timer stays
    // off, or there would be two clocks to close one overlay.
    QVERIFY(!overlay->m_closeTimer.isActive());
    QTest::qWait(400);
    QVERIFY2(YqPaintedTexts::inMissingFamilies(overlay).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(overlay).join(", ")));
    shoot(overlay, qPrintable(QStringLiteral("brief-%1").arg(kind)));
}

void ClassroomOverlaysTest::eachAnswerOverlayCountsItsOwnSeconds()
{
    // Two at once: each reads 3S, 2S, 1S and closes itself.
    QPointer<CBriefCoveredMsgWidget> first = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::AnswerRight, m_window);
    // In seconds, roughly: at 0 the first reads 3S; at 1 it reads 2S and the second starts with
    // 3S; at 2 the first reads 1S; at 3 it is gone while the second reads 1S; at 4 the second goes
    // too. The QPointers become null when the overlays delete themselves.
    first->showWidget(CBriefCoveredMsgWidget::AnswerRight, 1, QString(), QString());
    // The second comes a tick later, so the two stay a second apart whatever the load.
    QTRY_COMPARE_WITH_TIMEOUT(label(first, "answerSeconds")->text(), QStringLiteral("2S"), 3000);
    QPointer<CBriefCoveredMsgWidget> second = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::AnswerHandedIn, m_window);
    second->showWidget(CBriefCoveredMsgWidget::AnswerHandedIn, 0, QString(), QString());
    QCOMPARE(label(second, "answerSeconds")->text(), QStringLiteral("3S"));
    // Starting the second overlay must not set the first one back, nor may it take over the first
    // one's count.
    QCOMPARE(label(first, "answerSeconds")->text(), QStringLiteral("2S"));
    QTRY_COMPARE_WITH_TIMEOUT(label(first, "answerSeconds")->text(), QStringLiteral("1S"), 3000);
    // Says no more than "not 1S": the second started just after a tick of the first, so at this
    // moment it may read 3S or already 2S.
    QVERIFY(label(second, "answerSeconds")->text() != QStringLiteral("1S"));
    QTRY_COMPARE_WITH_TIMEOUT(label(second, "answerSeconds")->text(), QStringLiteral("2S"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!first, 3000);
    // The first one's end must leave the second alone; a shared countdown would have closed both.
    QVERIFY(second);
    QTRY_COMPARE_WITH_TIMEOUT(label(second, "answerSeconds")->text(), QStringLiteral("1S"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!second, 3000);

    // Closed early by its button: the next one starts at 3S again.
    QPointer<CBriefCoveredMsgWidget> early = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::AnswerRight, m_window);
    early->showWidget(CBriefCoveredMsgWidget::AnswerRight, 1, QString(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(label(early, "answerSeconds")->text(), QStringLiteral("2S"), 3000);
    QTest::mouseClick(early->findChild<QPushButton*>(QStringLiteral("answerClose")), Qt::LeftButton);
    // The overlay may be deleted through the event loop after the click, so its end is awaited and
    // not checked at once.
    QTRY_VERIFY(!early);
    QPointer<CBriefCoveredMsgWidget> next = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::AnswerWrong, m_window);
    next->showWidget(CBriefCoveredMsgWidget::AnswerWrong, 1, QString(), QString());
    // Created about a second into a countdown that was cut short, and yet it starts from the top:
    // nothing is left over from the closed overlay.
    QCOMPARE(label(next, "answerSeconds")->text(), QStringLiteral("3S"));
    QTRY_COMPARE_WITH_TIMEOUT(label(next, "answerSeconds")->text(), QStringLiteral("2S"), 3000);
}

void ClassroomOverlaysTest::signInPromptStaysUntilClicked()
{
    QPointer<CBriefCoveredMsgWidget> overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::SignInPrompt, m_window);
    overlay->showWidget(CBriefCoveredMsgWidget::SignInPrompt, 0, QString(), QString());
    // The prompt asks for a click, so no timer may take it away.
    QVERIFY(!overlay->m_closeTimer.isActive());
    // As large as the window and at its corner, so the title bar is covered as well, unlike with
    // the red packets.
    QCOMPARE(overlay->size(), QSize(1366, 768));
    QCOMPARE(overlay->pos(), m_window->mapToGlobal(QPoint(0, 0)));
    QVERIFY(movieFile(overlay->findChild<QWidget*>(QStringLiteral("signInView"))->findChild<QLabel*>())
                .endsWith(QStringLiteral("/gif/sign_in.gif")));
    QCOMPARE(label(overlay, "signInText")->text(), QStringLiteral("养成准时上课好习惯～ \r\n还可获得棱光币哟"));
    QTest::qWait(300);
    QVERIFY2(YqPaintedTexts::inMissingFamilies(overlay).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(overlay).join(", ")));
    shoot(overlay, "brief-0");
    QTest::qWait(200);
    // Half a second of waiting in all has not closed it.
    QVERIFY(overlay);
    QTest::mouseClick(overlay->findChild<QPushButton*>(QStringLiteral("btSignIn")), Qt::LeftButton);
    QTRY_VERIFY(!overlay);
}

void ClassroomOverlaysTest::signedInShowsTheCoins()
{
    // Both kinds go through the same checks and differ in the sentence. Each overlay stays open
    // until cleanup().
    for (auto kind : {CBriefCoveredMsgWidget::SignedInOnTime, CBriefCoveredMsgWidget::SignedInLate}) {
        auto* overlay = new CBriefCoveredMsgWidget(kind, m_window);
        overlay->showWidget(kind, 8, QString(), QString());
        QVERIFY(label(overlay, "signInText")->text().contains(QStringLiteral("+8")));
        QVERIFY(label(overlay, "signInText")->text().contains(
            kind == CBriefCoveredMsgWidget::SignedInLate ? QStringLiteral("迟到啦") : QStringLiteral("准时上课")));
        QVERIFY(overlay->m_closeTimer.isActive());
        QCOMPARE(overlay->m_closeTimer.interval(), 5000);
        // These kinds report a result, so there is no button to sign in with, and the five-second
        // timer closes them.
        QVERIFY(!overlay->findChild<QPushButton*>(QStringLiteral("btSignIn")));
    }
}

void ClassroomOverlaysTest::redPacketsQueueByTheTick()
{
    QPointer<CBriefCoveredMsgWidget> overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketsArrived, m_window);
    // Builds the red-packet view and starts its one-second timer, before any packet exists. The
    // red-packet tests call it ahead of the first showWidget().
    overlay->createRedPacketsReceivedWidget();
    // Below the title bar, as wide as the window.
    QCOMPARE(overlay->size(), QSize(1366, 728));
    QVERIFY(overlay->m_redPacketTimer->isActive());
    QCOMPARE(overlay->m_redPacketTimer->interval(), 1000);
    overlay->m_redPacketTimer->stop(); // the test ticks it
    overlay->showWidget(CBriefCoveredMsgWidget::RedPacketsArrived, 11, QStringLiteral("王老师"), QStringLiteral("FIXED"));
    QCOMPARE(overlay->pos(), m_window->mapToGlobal(QPoint(0, 40)));
    // Thirty seconds pass for the first packet before the second arrives, which gives the two
    // different times of expiry.
    for (int i = 0; i < 30; ++i)
        overlay->onReceivedRedPacketTimer();
    overlay->showWidget(CBriefCoveredMsgWidget::RedPacketsArrived, 12, QStringLiteral("李助教"), QStringLiteral("RANDOM"));
    QCOMPARE(overlay->pendingRedPackets().size(), 2);
    auto* button = overlay->findChild<CRedPacketAnimationButton*>();
    // The button offers the packet that came first, although the second was the last one shown.
    QVERIFY(button->paintedText().startsWith(QStringLiteral("王老师")));
    // The first expires 58 s after it came; the second takes its place.
    for (int i = 0; i < 27; ++i)
        overlay->onReceivedRedPacketTimer();
    // 30 + 27 = 57 ticks: the first packet is one second short of its end. The next tick is its
    // 58th.
    QCOMPARE(overlay->pendingRedPackets().size(), 2);
    overlay->onReceivedRedPacketTimer();
    QCOMPARE(overlay->pendingRedPackets().size(), 1);
    QCOMPARE(overlay->pendingRedPackets().first().id, qint64(12));
    // The same button object is reused with the next packet's sender. The second packet is now 28
    // ticks old.
    QVERIFY(button->paintedText().startsWith(QStringLiteral("李助教")));
    QVERIFY(overlay->isVisible());
    // The second goes 58 s after its own arrival, and the overlay with it.
    for (int i = 0; i < 29; ++i)
        overlay->onReceivedRedPacketTimer();
    // 28 + 29 = 57 ticks for the second packet, so it is still waiting; one more tick ends it and,
    // with the queue empty, the overlay.
    QVERIFY(overlay);
    overlay->onReceivedRedPacketTimer();
    QTRY_VERIFY(!overlay);
}

void ClassroomOverlaysTest::redPacketPictureAndName_data()
{
    // The type picks the sentence under the sender's name: an open invitation to grab for RANDOM,
    // a personal present for FIXED.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("elided");
    QTest::newRow("random") << "RANDOM" << "王老师" << "\r\n发红包啦！快抢吧～" << false;
    QTest::newRow("fixed") << "FIXED" << "王老师" << "\r\n给你发了一个红包~" << false;
    QTest::newRow("a name wider than the picture") << "FIXED" << QString(40, QChar(0x540D)) << "\r\n给你发了一个红包~" << true;
}

void ClassroomOverlaysTest::redPacketPictureAndName()
{
    QFETCH(QString, type);
    QFETCH(QString, sender);
    QFETCH(QString, suffix);
    QFETCH(bool, elided);
    auto* overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketsArrived, m_window);
    overlay->createRedPacketsReceivedWidget();
    overlay->showWidget(CBriefCoveredMsgWidget::RedPacketsArrived, 1, sender, type);
    auto* button = overlay->findChild<CRedPacketAnimationButton*>();
    QVERIFY(!button->image().isNull());
    QVERIFY(button->paintedText().endsWith(suffix));
    // Cuts off the sentence checked just above, which leaves the name as it is painted, possibly
    // shortened.
    const QString name = button->paintedText().left(button->paintedText().size() - suffix.size());
    QCOMPARE(name == sender, !elided);
    if (elided) {
        // The name is measured in the font set here, 42 pixels at weight 75. If the button paints
        // its text in another font, these lines have to follow, or the width check measures
        // something else.
        QFont font;
        font.setPixelSize(42);
        font.setWeight(75);
        // The shortened name has to leave 64 pixels of the picture's width free.
        QVERIFY(QFontMetrics(font).horizontalAdvance(name) <= button->image().width() - 64);
        // U+2026 is the ellipsis: the end of the name is cut, not its beginning or middle.
        QVERIFY(name.endsWith(QChar(0x2026)));
    }
    QTest::qWait(300);
    QVERIFY2(YqPaintedTexts::inMissingFamilies(overlay).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(overlay).join(", ")));
    // The first six letters of the row's name go into the picture's name: "random", "fixed" and "a
    // name".
    shoot(overlay, qPrintable(QStringLiteral("brief-8-%1").arg(QString::fromLatin1(QTest::currentDataTag()).left(6))));
    // A picture that does not load leaves the button blank.
    button->updateImageInfo(QStringLiteral(":res/images/background/none.png"), sender, suffix);
    QVERIFY(button->image().isNull());
    QVERIFY(button->paintedText().isEmpty());
    // Paints at once and not at the next event loop, so drawing without a picture really happens
    // within the test.
    button->repaint();
}

void ClassroomOverlaysTest::grabKeepsTheWholeId()
{
    QPointer<CBriefCoveredMsgWidget> overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketsArrived, m_window);
    overlay->createRedPacketsReceivedWidget();
    // Grabbing with nothing pending does nothing.
    overlay->onBtGrabRedPacketsClicked();
    QCOMPARE(overlay->grabbingRedPacketId(), qint64(0));
    // 8589934599, which doesn't fit in 32 bits. Passed through an int anywhere on the way it would
    // come back as 7, and the comparisons below would fail.
    const qint64 id = (qint64(1) << 33) + 7;
    overlay->showWidget(CBriefCoveredMsgWidget::RedPacketsArrived, id, QStringLiteral("王老师"), QStringLiteral("FIXED"));
    QCOMPARE(overlay->pendingRedPackets().first().id, id);
    QTest::mouseClick(overlay->findChild<CRedPacketAnimationButton*>(), Qt::LeftButton);
    QCOMPARE(overlay->grabbingRedPacketId(), id);
    // Hidden while the result shows, still counting.
    QVERIFY(!overlay->isVisible());
    // Other packets could be waiting behind the grabbed one, and their 58 seconds have to go on
    // while the overlay is hidden.
    QVERIFY(overlay->m_redPacketTimer->isActive());
    // Takes the grabbed packet off the queue. It was the only one, so the overlay closes for good.
    overlay->removeCurRedPacketsReceivedWidget();
    QTRY_VERIFY(!overlay);
}

void ClassroomOverlaysTest::grabResultKinds()
{
    auto* won = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketGrabbed, m_window);
    won->showWidget(CBriefCoveredMsgWidget::RedPacketGrabbed, 66, QString(), QString());
    QCOMPARE(label(won, "redPacketCoins")->text(), QStringLiteral("恭喜你，棱光币 +66"));
    // The two results stay for different times: 3.5 seconds for a packet won, 5 for one missed.
    QCOMPARE(won->m_closeTimer.interval(), 3500);
    QVERIFY(won->m_closeTimer.isActive());
    QTest::qWait(300);
    QVERIFY2(YqPaintedTexts::inMissingFamilies(won).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(won).join(", ")));
    shoot(won, "brief-9");
    auto* missed = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::RedPacketMissed, m_window);
    missed->showWidget(CBriefCoveredMsgWidget::RedPacketMissed, 0, QString(), QString());
    QCOMPARE(missed->m_closeTimer.interval(), 5000);
    QVERIFY(missed->findChild<QWidget*>(QStringLiteral("redPacketMissedView")));
    QTest::qWait(300);
    QVERIFY2(YqPaintedTexts::inMissingFamilies(missed).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(missed).join(", ")));
    shoot(missed, "brief-10");
}

void ClassroomOverlaysTest::threePraiseFlightsEndOnce_data()
{
    // The flag decides what happens after the flights: without it the overlay goes at once, with
    // it the overlay stays for a while and its close timer ends it.
    QTest::addColumn<bool>("recordMoment");
    QTest::newRow("ends the overlay") << false;
    QTest::newRow("kept for the key moment") << true;
}

void ClassroomOverlaysTest::threePraiseFlightsEndOnce()
{
    QFETCH(bool, recordMoment);
    QPointer<CBriefCoveredMsgWidget> overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::PraiseAnimation, m_window);
    // Set before the first flight, since the end signal carries the flag as its first argument.
    overlay->m_bRecordWonderfulMoment = recordMoment;
    QSignalSpy ended(overlay.data(), &CBriefCoveredMsgWidget::sigEndPraiseAnimation);
    const QPoint from = m_window->mapToGlobal(QPoint(500, 400));
    const QStringList kinds = {QStringLiteral("FLOWER"), QStringLiteral("THUMB_UP"), QStringLiteral("CROWN")};
    // All three flights share one overlay and run at the same time, towards points 200 pixels
    // apart. The end may be told just once, after the last of them.
    for (int i = 0; i < 3; ++i)
        overlay->showWidget(CBriefCoveredMsgWidget::PraiseAnimation, from,
                            m_window->mapToGlobal(QPoint(100 + 200 * i, 100)), kinds.at(i), QStringLiteral("学生%1").arg(i));
    QCOMPARE(overlay->m_praisedUserNames, QStringList({QStringLiteral("学生0"), QStringLiteral("学生1"), QStringLiteral("学生2")}));
    const QList<QLabel*> flights = overlay->findChildren<QLabel*>(QStringLiteral("praiseFlight"));
    QCOMPARE(flights.size(), 3);
    // The start point is the centre of a 240 x 240 picture: 500 - 120 = 380 and 400 - 120 = 280,
    // in the overlay's coordinates although global ones were passed.
    QCOMPARE(flights.first()->geometry(), QRect(QPoint(380, 280), QSize(240, 240)));
    // Where the last flight is when the end is told (the overlay may go right after).
    QPointer<QLabel> last = flights.last();
    // The third flight aims at (100 + 200 * 2, 100) = (500, 100) and shrinks to 120 x 120 around
    // that centre, so it should land at (500 - 60, 100 - 60) = (440, 40).
    QRect landed;
    // The geometry is taken while the signal is being delivered, because in the row without the
    // flag the overlay and its labels may be gone right afterwards. The QPointer covers a label
    // that went even earlier.
    connect(overlay.data(), &CBriefCoveredMsgWidget::sigEndPraiseAnimation, this, [&landed, last] {
        if (last)
            landed = last->geometry();
    });
    QTest::qWait(500);
    QVERIFY2(YqPaintedTexts::inMissingFamilies(overlay).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(overlay).join(", ")));
    shoot(overlay, "brief-11");
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 4000);
    QCOMPARE(ended.first().first().toBool(), recordMoment);
    // The flights ended where they were sent.
    QCOMPARE(landed, QRect(QPoint(440, 40), QSize(120, 120)));
    // Gives a second end signal from one of the other flights time to arrive, so that the count
    // below would show it.
    QTest::qWait(200);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(bool(overlay), recordMoment);
    if (recordMoment)
        QVERIFY(overlay->m_closeTimer.isActive());
}

void ClassroomOverlaysTest::pkResultSideSpace_data()
{
    // The numbers fit a row 540 wide with entries of 62 and gaps of 20, centred. For three
    // entries: 3 * 62 + 2 * 20 = 226, and (540 - 226) / 2 = 157. One more entry takes 41 from each
    // side.
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("side");
    QTest::newRow("6 entries") << 6 << 34;
    QTest::newRow("1 entry") << 1 << 239;
    QTest::newRow("3 entries") << 3 << 157;
}

void ClassroomOverlaysTest::pkResultSideSpace()
{
    QFETCH(int, entries);
    QFETCH(int, side);
    AnswerRankInfo info;
    for (int i = 0; i < entries; ++i) {
        UserAnswerRankInfo entry;
        // The second entry is the user. The row with a single entry therefore has none, which is
        // why the check for "我" is left out there.
        entry.isSelf = i == 1;
        entry.coinCount = 3 + i;
        entry.userName = QStringLiteral("同学%1号很长的名字").arg(i);
        info.myUserGroupRanks.append(entry);
    }
    auto* overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::PkRankResult, m_window);
    overlay->createPkRankResultWidget(info);
    QLayout* layout = overlay->m_pkRankResultWidget->layout();
    // The layout runs side space, entry, gap, entry and so on to the other side space, so item 0
    // and the last one are spacers and item 2 is the first gap. spacerItem() is null for anything
    // else, so a changed order crashes here.
    QCOMPARE(layout->itemAt(0)->spacerItem()->sizeHint().width(), side);
    QCOMPARE(layout->itemAt(layout->count() - 1)->spacerItem()->sizeHint().width(), side);
    if (entries > 1)
        QCOMPARE(layout->itemAt(2)->spacerItem()->sizeHint().width(), 20);
    QCOMPARE(overlay->m_pkRankResultWidget->findChildren<QWidget*>(QStringLiteral("pkRankItem")).size(), entries);
    const QList<QLabel*> names = overlay->m_pkRankResultWidget->findChildren<QLabel*>(QStringLiteral("name_label"));
    QCOMPARE(names.size(), entries);
    // The user's own entry reads "我" in place of the name given above.
    if (entries > 1)
        QCOMPARE(names.at(1)->text(), QStringLiteral("我"));
}

void ClassroomOverlaysTest::pkResultPops()
{
    // In seconds, and set before the result is shown: the close timer takes it as 4 * 1000 = 4000
    // ms.
    CYqYavCore::instance()->appConfig.serverAppConfig.myGroupAswRankTime = 4;
    AnswerRankInfo info;
    info.myGroupFullCoinAcquired = true;
    for (int i = 0; i < 4; ++i) {
        UserAnswerRankInfo entry;
        entry.isSelf = i == 0;
        entry.coinCount = 10 * i;
        entry.userName = QStringLiteral("同学%1").arg(i);
        info.myUserGroupRanks.append(entry);
    }
    QPointer<CBriefCoveredMsgWidget> overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::PkRankResult, m_window);
    overlay->createPkRankResultWidget(info);
    // Starts both the close timer and the pop animation, so the waits below have to be over within
    // those four seconds.
    overlay->showPkRankResultWidget();
    QCOMPARE(overlay->m_closeTimer.interval(), 4000);
    QVERIFY(overlay->m_closeTimer.isActive());
    auto* mirror = overlay->findChild<CGrabWidget*>(QStringLiteral("mirror_widget"));
    QVERIFY(mirror);
    // During the pop the mirror stands in for the real panel, which stays hidden so that the
    // result isn't seen twice.
    QVERIFY(!overlay->m_pkRankResultWidget->isVisible());
    QLabel* badge = label(overlay, "rank_desc");
    QVERIFY(badge->styleSheet().contains(QStringLiteral("pkrankresult1.png")));
    // The mirror pops to its place, then the badge lands on its top edge.
    QTRY_COMPARE(mirror->getFakeGeometry(), QRect((1366 - 540) / 2, (768 - 216) / 2, 540, 216));
    QTRY_VERIFY(badge->isVisible());
    // The place is worked out from a centred 556 x 232 frame, 8 pixels larger than the mirror on
    // every side. That gives x = 405 + 146 = 551 and y = 268 - 13 = 255, so the badge is centred
    // at 683, half of 1366, and overlaps the mirror's top at 276.
    QTRY_COMPARE(badge->geometry(), QRect((1366 - 556) / 2 + 146, (768 - 232) / 2 - 13, 264, 47));
    QVERIFY2(YqPaintedTexts::inMissingFamilies(overlay).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(overlay).join(", ")));
    shoot(overlay, "brief-14");
    overlay->removePkRankResultWidget();
    QTRY_VERIFY(!overlay);
}

void ClassroomOverlaysTest::unknownBriefKindClosesByTimer()
{
    QPointer<CBriefCoveredMsgWidget> overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::AnswerHandedInNoView, m_window);
    // A kind without a view of its own: the five-second timer is what keeps it from staying over
    // the classroom for ever.
    overlay->showWidget(CBriefCoveredMsgWidget::AnswerHandedInNoView, 0, QString(), QString());
    QVERIFY(overlay->m_closeTimer.isActive());
    QCOMPARE(overlay->m_closeTimer.interval(), 5000);
    // A praise of an unknown kind has no movie; the close timer still ends it.
    QPointer<CBriefCoveredMsgWidget> praise = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::PraiseAnimation, m_window);
    praise->showWidget(CBriefCoveredMsgWidget::PraiseAnimation, QPoint(10, 10), QPoint(20, 20), QStringLiteral("STAR"), QString());
    // A praise that isn't played isn't recorded either.
    QVERIFY(praise->m_praisedUserNames.isEmpty());
    QVERIFY(praise->m_closeTimer.isActive());
    // Shortens the wait but keeps the timer and whatever is connected to it, so the real way of
    // closing is tested without five seconds of waiting.
    praise->m_closeTimer.setInterval(50);
    praise->m_closeTimer.start();
    QTRY_VERIFY(!praise);
}

void ClassroomOverlaysTest::missingAnimationLeavesTheLabelEmpty()
{
    // The data folder's copy is made once; a file gone afterwards stays gone.
    auto* first = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::AnswerRight, m_window);
    // Showing this kind once makes sure that the data folder and its animation exist, so that
    // there is a file to remove.
    first->showWidget(CBriefCoveredMsgWidget::AnswerRight, 1, QString(), QString());
    const QString file = CYqYavCore::instance()->getDataPath() + QStringLiteral("/apng/right.apng");
    QVERIFY(QFile::exists(file));
    QVERIFY(QFile::remove(file));
    auto* overlay = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::AnswerRight, m_window);
    overlay->showWidget(CBriefCoveredMsgWidget::AnswerRight, 1, QString(), QString());
    QLabel* animation = label(overlay, "answerAnimation");
    // The label still has a movie object, which merely can't play, so the pointer may be
    // dereferenced here.
    QVERIFY(!animation->movie()->isValid());
    QVERIFY(animation->movie()->currentImage().isNull());
    // The texts still come.
    QTRY_VERIFY(label(overlay, "answerMessage")->isVisible());
    // Paints at once, so that drawing the label without a frame happens inside the test.
    overlay->repaint();
}

// Creates the QApplication that the widgets need and runs the slots. The .moc file is included
// after it because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(ClassroomOverlaysTest)
#include "tst_overlays.moc"
