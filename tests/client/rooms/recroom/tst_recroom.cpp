// The recording room's panels: the mode chooser with its confirm box, and the recording bar with
// its buttons and the preview window that follows it.
#include "CRECIconButton.h"
#include "CRECModelButton.h"
#include "CRECModelWidget.h"
#include "CRECOperatorWidget.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

// Lets a QVariant hold the mode, which value<CRECModelWidget::RECType>() needs to read the
// arguments a signal spy has stored.
Q_DECLARE_METATYPE(CRECModelWidget::RECType)

namespace {
// A picture for looking at by hand, when YQ_SHOT_DIR names a folder. A translucent bar is drawn
// on the dark template it sits in, with its preview window over the frame.
void saveShot(QWidget* w, const QString& name, QWidget* overlay = nullptr, QPoint overlayAt = QPoint())
{
    const QString dir = qEnvironmentVariable("YQ_SHOT_DIR");
    if (dir.isEmpty())
        return;
    // Creates the folder with any missing parents, since saving a pixmap does not create folders.
    QDir().mkpath(dir);
    QPixmap picture(w->size());
    picture.fill(QColor(0x3C, 0x3C, 0x3C));
    QPainter painter(&picture);
    // With DrawChildren as the only flag the widget's own window background is not painted, so the
    // dark fill shows wherever the widget is translucent.
    w->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    // The preview is a window of its own, so rendering the bar leaves it out. It is painted
    // afterwards, at a position given in the picture's coordinates.
    if (overlay)
        overlay->render(&painter, overlayAt);
    // Painting ends before the pixmap is read for saving, so no painter is still open on it.
    painter.end();
    picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
}

class TestRecRoom : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chooserStartsOnCourseware();
    void tileClicksReportModeChanges();
    void confirmNamesChosenModeAndReportsStart();
    void confirmFailureAsksAgainAndClosedBoxIsIgnored();
    void previewHeight_data();
    void previewHeight();
    void barButtonsEmit_data();
    void barButtonsEmit();
    void barDisablesAndShowsAlert();
    void previewWindowFollowsBar();

private:
    // Turns null by itself when the window is deleted, so it never dangles between two cases.
    QPointer<QWidget> m_window;
};

// Runs before each test function and again before each data row, so every case gets a fresh window
// of 1280 by 720.
void TestRecRoom::init()
{
    // The run-time registration goes with the metatype declaration: a spy can record an argument
    // only if its type is known to the meta-object system by then.
    qRegisterMetaType<CRECModelWidget::RECType>();
    m_window = new QWidget;
    m_window->resize(1280, 720);
    m_window->show();
    CYqYavCore::instance()->classroomWindow = m_window.data();
}

// The core's pointer is cleared before the window is deleted, so nothing can reach a
// half-destroyed window through it. Events still pending are then handled here and not in the next
// case.
void TestRecRoom::cleanup()
{
    CYqYavCore::instance()->classroomWindow.clear();
    delete m_window.data();
    QApplication::processEvents();
}

void TestRecRoom::chooserStartsOnCourseware()
{
    auto* chooser = new CRECModelWidget(914, 514, m_window);
    QCOMPARE(chooser->recType(), CRECModelWidget::RECCourseware);
    QVERIFY(chooser->coursewareTile()->isChecked());
    QVERIFY(chooser->coursewareTile()->isMarkVisible());
    QVERIFY(chooser->coursewareTile()->isRecommendVisible());
    QVERIFY(!chooser->fullWindowTile()->isChecked());
    QVERIFY(!chooser->fullWindowTile()->isMarkVisible());
    QVERIFY(!chooser->fullWindowTile()->isRecommendVisible());
    // The chooser has not been shown yet, so isVisible() would be false for every child and prove
    // nothing. isHidden() is true for a child only when it was hidden explicitly.
    QVERIFY(chooser->closeBt()->isHidden());
    QVERIFY(chooser->leftBt()->isHidden());
    QCOMPARE(chooser->rightBt()->text(), QStringLiteral("确认并开始录制"));
    QCOMPARE(chooser->rightBt()->size(), QSize(176, 40));
    chooser->show();
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    saveShot(chooser, QStringLiteral("rec_chooser"));
}

void TestRecRoom::tileClicksReportModeChanges()
{
    auto* chooser = new CRECModelWidget(914, 514, m_window);
    chooser->show();
    QSignalSpy changed(chooser, &CRECModelWidget::sigTypeChanged);

    // The chosen tile stays chosen when clicked again, and nothing is reported.
    QTest::mouseClick(chooser->coursewareTile(), Qt::LeftButton);
    QCOMPARE(changed.count(), 0);
    QVERIFY(chooser->coursewareTile()->isChecked());
    QVERIFY(chooser->coursewareTile()->isMarkVisible());

    // Three clicks give two reports: the first switches to the full window, the second hits the
    // tile already chosen, and the third switches back to the courseware.
    QTest::mouseClick(chooser->fullWindowTile(), Qt::LeftButton);
    QTest::mouseClick(chooser->fullWindowTile(), Qt::LeftButton);
    QTest::mouseClick(chooser->coursewareTile(), Qt::LeftButton);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).value<CRECModelWidget::RECType>(), CRECModelWidget::RECFullWindow);
    QCOMPARE(changed.at(1).at(0).value<CRECModelWidget::RECType>(), CRECModelWidget::RECCourseware);
    QCOMPARE(chooser->recType(), CRECModelWidget::RECCourseware);
    QVERIFY(chooser->coursewareTile()->isChecked());
    QVERIFY(!chooser->fullWindowTile()->isChecked());
    QVERIFY(!chooser->fullWindowTile()->isMarkVisible());
}

void TestRecRoom::confirmNamesChosenModeAndReportsStart()
{
    // Guarded pointers are used here because the chooser and its box both go away during the case,
    // and the checks at the end watch for that.
    QPointer<CRECModelWidget> chooser = new CRECModelWidget(914, 514, m_window);
    chooser->show();
    QSignalSpy confirmed(chooser.data(), &YqBaseMsgBox::sigBtRightClicked);
    QTest::mouseClick(chooser->fullWindowTile(), Qt::LeftButton);
    QTest::mouseClick(chooser->rightBt(), Qt::LeftButton);

    // The chooser's right button only opens the box. The chooser stays visible, and
    // sigBtRightClicked is not sent until the box is confirmed as well.
    QPointer<CYqMessageBox> box = chooser->confirmBox();
    QVERIFY(box);
    QVERIFY(chooser->isVisible());
    QCOMPARE(confirmed.count(), 0);
    QCOMPARE(box->msgLine()->text(), QStringLiteral("确认使用“全屏录制课程”方案进行录制吗？"));
    QCOMPARE(box->rightBt()->text(), QStringLiteral("确认"));
    QVERIFY(QTest::qWaitForWindowExposed(box.data()));
    saveShot(box, QStringLiteral("rec_confirm"));

    // Confirming does not close the box. It stays as a disabled notice until the result of the
    // start arrives, so it cannot be confirmed twice.
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    QCOMPARE(confirmed.count(), 1);
    QVERIFY(box);
    QVERIFY(!box->isEnabled());
    QCOMPARE(box->tipLine()->text(), QStringLiteral("录制初始化中，请稍等"));

    // On success the chooser lets go of the box at once, so confirmBox() is null straight away.
    // The two objects themselves may go a little later, hence the waiting checks.
    chooser->setOBSStartStatus(true);
    QVERIFY(!chooser->confirmBox());
    QTRY_VERIFY_WITH_TIMEOUT(!box, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!chooser, 10000);
}

void TestRecRoom::confirmFailureAsksAgainAndClosedBoxIsIgnored()
{
    QCOMPARE(CRECModelWidget::confirmMessage(CRECModelWidget::RECCourseware),
             QStringLiteral("确认使用“仅录制课件区域”方案进行录制吗？"));

    QPointer<CRECModelWidget> chooser = new CRECModelWidget(914, 514, m_window);
    chooser->show();
    QTest::mouseClick(chooser->rightBt(), Qt::LeftButton);
    QPointer<CYqMessageBox> box = chooser->confirmBox();
    QVERIFY(box);
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    // This failure gives the same box back for another try: it is enabled again and its tip
    // changes from waiting to retry.
    chooser->setLessonStartFailure();
    QVERIFY(box->isEnabled());
    QCOMPARE(box->tipLine()->text(), QStringLiteral("初始化失败，请重试"));

    // A failed start leaves the chooser open; closing the box by hand forgets it.
    chooser->setOBSStartStatus(false);
    QVERIFY(chooser);
    QTRY_VERIFY_WITH_TIMEOUT(!box, 10000);

    QTest::mouseClick(chooser->rightBt(), Qt::LeftButton);
    box = chooser->confirmBox();
    QVERIFY(box);
    // The left button closes the box without confirming. The results reported afterwards find no
    // box and must leave the chooser on screen.
    QTest::mouseClick(box->leftBt(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!chooser->confirmBox(), 10000);
    chooser->setLessonStartFailure();
    chooser->setOBSStartStatus(false);
    QVERIFY(chooser->isVisible());
}

void TestRecRoom::previewHeight_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("height");
    // The height is the preview's width of 318 scaled by the screen's proportions and cut to a
    // whole number: 318 * 1080 / 1920 = 178.875 gives 178, and 318 * 900 / 1440 = 198.75 gives
    // 198. Without a usable width there is nothing to divide by, and the 16:9 result of 178 is
    // taken.
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 178;
    QTest::newRow("1440x900") << QSize(1440, 900) << 198;
    QTest::newRow("no screen") << QSize() << 178;
    QTest::newRow("zero width") << QSize(0, 900) << 178;
}

void TestRecRoom::previewHeight()
{
    QFETCH(QSize, screen);
    QFETCH(int, height);
    QCOMPARE(CRECOperatorWidget::previewHeightFor(screen), height);
}

void TestRecRoom::barButtonsEmit_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("pause") << 0 << QStringLiteral("暂停录制");
    QTest::newRow("finish") << 1 << QStringLiteral("结束录制");
    QTest::newRow("restart") << 2 << QStringLiteral("重新开始");
}

void TestRecRoom::barButtonsEmit()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    CRECOperatorWidget bar;
    QSignalSpy pause(&bar, &CRECOperatorWidget::sigPauseREC);
    QSignalSpy stop(&bar, &CRECOperatorWidget::sigStopREC);
    QSignalSpy restart(&bar, &CRECOperatorWidget::sigRestartREC);
    // The data column is an index into this array, and the spies are listed in the same order
    // below.
    CRECIconButton* buttons[] = {bar.pauseButton(), bar.finishButton(), bar.restartButton()};
    QCOMPARE(buttons[button]->labelText(), text);
    buttons[button]->click();
    // Each comparison turns into 0 or 1, so for the finish row the expected counts are 0, 1, 0.
    // This also shows that the other two signals stayed silent.
    QCOMPARE(QList<int>({pause.count(), stop.count(), restart.count()}),
             QList<int>({button == 0, button == 1, button == 2}));
}

void TestRecRoom::barDisablesAndShowsAlert()
{
    CRECOperatorWidget bar;
    QSignalSpy stop(&bar, &CRECOperatorWidget::sigStopREC);
    bar.setOperatorButtonsEnable(false);
    QVERIFY(!bar.buttonBar()->isEnabled());
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(bar.buttonBar()->graphicsEffect());
    QVERIFY(effect);
    // Compared as float, so the check does not hang on the last digits of a double near 0.3.
    QCOMPARE(float(effect->opacity()), 0.3f);
    bar.show();
    // A real mouse event is sent here, not click(), so the check covers how the disabled parent
    // bar blocks its button.
    QTest::mouseClick(bar.finishButton(), Qt::LeftButton);
    QCOMPARE(stop.count(), 0);
    bar.setOperatorButtonsEnable(true);
    QVERIFY(bar.buttonBar()->isEnabled());
    // The effect is fetched again, because a widget deletes its old effect when a new one is set
    // and the earlier pointer could then be stale.
    QCOMPARE(qobject_cast<QGraphicsOpacityEffect*>(bar.buttonBar()->graphicsEffect())->opacity(), 1.0);

    QVERIFY(bar.alertLabel()->isHidden());
    bar.setRECAlertText(QStringLiteral("录制已暂停"));
    bar.setRECAlertVisible(true);
    QVERIFY(!bar.alertLabel()->isHidden());
    QCOMPARE(bar.alertLabel()->text(), QStringLiteral("录制已暂停"));
    bar.setRECAlertVisible(false);
    QVERIFY(bar.alertLabel()->isHidden());
}

void TestRecRoom::previewWindowFollowsBar()
{
    CRECOperatorWidget bar;
    bar.resize(340, 440);
    QVERIFY(bar.previewWindow()->isHidden());
    bar.move(100, 80);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QVERIFY(bar.previewWindow()->isVisible());
    QVERIFY(bar.getPreviewWndId() != 0);
    int width = 0;
    int height = 0;
    bar.getPreviewSize(width, height);
    const QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(width, 318);
    // Without a primary screen the empty size leads to the fallback height, so the check holds
    // there too.
    QCOMPARE(height, CRECOperatorWidget::previewHeightFor(screen ? screen->size() : QSize()));
    // The window is two pixels larger each way than the size reported for the picture: 318 becomes
    // 320, and a height of 178 becomes 180.
    QCOMPARE(bar.previewWindow()->size(), QSize(320, height + 2));
    // Window moves may take effect only after some turns of the event loop, so the position is
    // polled and not compared once.
    QTRY_COMPARE_WITH_TIMEOUT(bar.previewWindow()->pos(), bar.previewFrame()->mapToGlobal(QPoint(0, 0)), 10000);
    saveShot(&bar, QStringLiteral("rec_bar"), bar.previewWindow(), bar.previewFrame()->pos());

    bar.move(400, 300);
    QTRY_COMPARE_WITH_TIMEOUT(bar.previewWindow()->pos(), bar.previewFrame()->mapToGlobal(QPoint(0, 0)), 10000);
    // Comparing the two positions alone would also pass if neither had moved. This shows that the
    // preview really went along to the new place.
    QVERIFY(bar.previewWindow()->pos().x() >= 400);
}

QTEST_MAIN(TestRecRoom)
#include "tst_recroom.moc"
