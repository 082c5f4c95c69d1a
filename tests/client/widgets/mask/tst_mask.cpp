// The mask over a window, the inert update watcher and the expandable question item.
#include "CExpandContractWidget.h"
#include "CMaskWidget.h"
#include "CRotatableButton.h"
#include "CWatchUpdateObject.h"
#include "CWidgetToast.h"
#include "WidgetTestKit.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {
// One call of the toast handler, kept so that it can be checked after the click. It is filled as
// {text, type, ms}, so the order of the fields matters.
struct ToastRecord {
    QString text;
    int type = -1;
    int durationMs = 0;
};
} // namespace

// Tests the mask mostly through its geometry and visibility, and the question item through its
// signals, toasts and pictures. The toast handler is the one thing the slots share, since it is
// set for the whole process; cleanup() takes it away again.
class TestMask : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }
    // Runs after each slot and each data row. The handlers capture locals of the slot by
    // reference, so one left in place would write to variables that no longer exist.
    void cleanup() { CWidgetToast::setHandler({}); }

    void maskInsetByShadowMargin_data();
    void maskInsetByShadowMargin();
    void maskGeometryWhileVisible();
    void maskColour();
    void maskFollowsCoveredWidget();
    void watcherIsInert();

    void expandItemHead();
    void expandItemTitle();
    void feedback_data();
    void feedback();
    void feedbackWithoutId();
    void pictureLoads();
    void screenshot();
};

void TestMask::maskInsetByShadowMargin_data()
{
    QTest::addColumn<int>("margin");
    QTest::addColumn<QRect>("expected");
    const QRect base(100, 100, 400, 300);
    QTest::newRow("margin 10") << 10 << QRect(QPoint(105, 105), base.bottomRight() - QPoint(5, 5));
    // An odd margin is split unevenly: the top-left corner moves in by 9 / 2 = 4 and the
    // bottom-right by the remaining 5.
    QTest::newRow("margin 9") << 9 << QRect(QPoint(104, 104), base.bottomRight() - QPoint(5, 5));
    QTest::newRow("no margin") << 0 << base;
}

void TestMask::maskInsetByShadowMargin()
{
    QFETCH(int, margin);
    QFETCH(QRect, expected);
    QWidget window;
    // For the row without a margin the property stays unset, so the mask also has to cope with a
    // window that doesn't have it.
    if (margin)
        window.setProperty("windowShadowMargin", margin);
    window.setGeometry(10, 10, 300, 200);
    CMaskWidget mask(&window, 0);
    // The mask is on the stack, so it must not delete itself when closed.
    mask.setAttribute(Qt::WA_DeleteOnClose, false);
    // This differs from the window's own geometry on purpose of comparison: the expected result is
    // the rectangle set here less the inset, not the window's.
    mask.setMaskGeometry(QRect(100, 100, 400, 300));
    mask.resetMaskGeometryByParent();
    QCOMPARE(mask.geometry(), expected);
}

void TestMask::maskGeometryWhileVisible()
{
    QWidget window;
    window.setProperty("windowShadowMargin", 10);
    window.setGeometry(50, 50, 400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Created on the heap under the window, so close() at the end may delete it.
    auto* mask = new CMaskWidget(&window, 0);
    mask->show();
    QCOMPARE(mask->geometry(), QRect(QPoint(55, 55), window.geometry().bottomRight() - QPoint(5, 5)));
    mask->setMaskGeometry(QRect(60, 60, 100, 100));
    QCOMPARE(mask->geometry(), QRect(60, 60, 100, 100)); // at once, without the inset
    mask->hide();
    mask->show();
    // The corners move from (60, 60) and (159, 159) to (65, 65) and (154, 154), which leaves 90 x
    // 90.
    QCOMPARE(mask->geometry(), QRect(65, 65, 90, 90)); // the inset is back at the next show
    mask->close();
}

void TestMask::maskColour()
{
    QWidget window;
    CMaskWidget mask(&window, 1);
    mask.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(mask.maskColor(), QColor(Qt::black));
    // QWidget stores the opacity in steps of 1/255, so 0.7 doesn't come back exactly and a small
    // tolerance is needed.
    QVERIFY(qAbs(mask.windowOpacity() - 0.7) < 0.01);
    // An invalid colour makes the whole call void: the opacity of 0.2 isn't taken over either.
    mask.setMaskColor(QColor(), 0.2);
    QCOMPARE(mask.maskColor(), QColor(Qt::black));
    QVERIFY(qAbs(mask.windowOpacity() - 0.7) < 0.01);
    mask.setMaskColor(QColor(Qt::blue), 0.4);
    QCOMPARE(mask.maskColor(), QColor(Qt::blue));
    QVERIFY(qAbs(mask.windowOpacity() - 0.4) < 0.01);
    QCOMPARE(mask.kind(), 1);
}

void TestMask::maskFollowsCoveredWidget()
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // QPointer turns null when the mask is deleted, which is what the last check waits for.
    QPointer<CMaskWidget> mask = new CMaskWidget(&window, 0);
    auto* dialog = new QWidget(mask, Qt::Tool);
    mask->installWidget(nullptr); // ignored
    QVERIFY(!mask->coveredWidget());
    mask->installWidget(dialog);
    // Neither show() nor hide() is called on the mask itself; it follows the dialog given to
    // installWidget().
    dialog->show();
    QVERIFY(mask->isVisible());
    dialog->hide();
    QVERIFY(!mask->isVisible());
    dialog->show();
    QVERIFY(mask->isVisible());
    // A press on the mask raises the dialog above it; nothing breaks when it is gone.
    QTest::mouseClick(mask, Qt::LeftButton);
    delete dialog;
    QVERIFY(mask);
    QTest::mouseClick(mask, Qt::LeftButton);
    // The mask is still there right after the dialog's deletion and goes away once events are
    // processed, hence the polling.
    QTRY_VERIFY(!mask);
}

void TestMask::watcherIsInert()
{
    QWidget widget;
    CWatchUpdateObject watcher(&widget, nullptr);
    watcher.addWatchObject(&widget);
    watcher.addWatchObjectWithoutQtVersion(&widget);
    QEvent event(QEvent::Show);
    // Returning false lets the event travel on to the widget; true would swallow it.
    QVERIFY(!watcher.eventFilter(&widget, &event));
}

void TestMask::expandItemHead()
{
    CExpandContractWidget item(0, nullptr, 7);
    item.resize(610, 200);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    QSignalSpy spy(&item, &CExpandContractWidget::sigExpandContract);
    QVERIFY(!item.isExpand());
    QVERIFY(!item.expandButton()->pixmap(Qt::ReturnByValue).isNull()); // the arrow picture is built in
    QTest::mousePress(item.headWidget(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // The head asks for the opposite of the present state: true while closed, false while open. It
    // changes nothing by itself, so an owner that ignores the signal leaves the item as it was.
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QVERIFY(!item.isExpand()); // the owner opens it
    item.expandContractWidget(true);
    QVERIFY(item.isExpand());
    // The arrow turns over time, so its angle is read after the rotation has ended.
    QTRY_VERIFY(!item.expandButton()->isRotating());
    QCOMPARE(item.expandButton()->currentAngle(), 190);
    QTest::mousePress(item.headWidget(), Qt::LeftButton);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    QVERIFY(item.isExpand());
    item.expandContractWidget(false);
    QVERIFY(!item.isExpand());
}

void TestMask::expandItemTitle()
{
    CExpandContractWidget item(0, nullptr, 1);
    item.setTitleText(QStringLiteral("How do I test my camera?"));
    // The first constructor argument counts from 0 and the title from 1, so 0 gives "1." and 2
    // gives "3.".
    QCOMPARE(item.titleText(), QStringLiteral("1.How do I test my camera?"));
    CExpandContractWidget third(2, nullptr, 1);
    third.setTitleText(QStringLiteral("x"));
    QCOMPARE(third.titleText(), QStringLiteral("3.x"));
}

void TestMask::feedback_data()
{
    QTest::addColumn<bool>("useful");
    QTest::addColumn<QString>("toast");
    QTest::newRow("useful") << true << "Thank you for your support";
    QTest::newRow("useless") << false << "we will hard word to help you next time";
}

void TestMask::feedback()
{
    QFETCH(bool, useful);
    QFETCH(QString, toast);
    QList<ToastRecord> toasts;
    // Stands in for the real toast, so that text, type and duration can be checked without a
    // popup. The list is declared first and outlives the item that triggers the handler.
    CWidgetToast::setHandler([&toasts](const QString& text, int type, QWidget*, int ms) { toasts.append({text, type, ms}); });
    CExpandContractWidget item(0, nullptr, 42);
    QSignalSpy spy(&item, &CExpandContractWidget::sigFeedback);
    QPushButton* chosen = useful ? item.usefulButton() : item.uselessButton();
    QPushButton* other = useful ? item.uselessButton() : item.usefulButton();
    chosen->click();
    QCOMPARE(spy.count(), 1);
    // The signal carries the id from the constructor's third argument, along with which of the two
    // buttons was clicked.
    QCOMPARE(spy.at(0).at(0).toInt(), 42);
    QCOMPARE(spy.at(0).at(1).toBool(), useful);
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).text, toast);
    QCOMPARE(toasts.at(0).type, int(CWidgetToast::TipInfo));
    QCOMPARE(toasts.at(0).durationMs, 3000);
    QVERIFY(!other->isEnabled());
    chosen->click(); // feedback is given once
    QCOMPARE(spy.count(), 1);
    QCOMPARE(toasts.size(), 1);
}

// An id of -1 means there is nothing to give feedback on: no signal and no toast, yet the click
// still uses up the choice and locks the other button.
void TestMask::feedbackWithoutId()
{
    int toasts = 0;
    CWidgetToast::setHandler([&toasts](const QString&, int, QWidget*, int) { ++toasts; });
    CExpandContractWidget item(0, nullptr, -1);
    QSignalSpy spy(&item, &CExpandContractWidget::sigFeedback);
    item.usefulButton()->click();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(toasts, 0);
    QVERIFY(!item.uselessButton()->isEnabled()); // still locked
}

void TestMask::pictureLoads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString path = dir.filePath(QStringLiteral("answer.png"));
    QVERIFY(picture.save(path));

    CExpandContractWidget item(0, nullptr, 1);
    item.resize(610, 100);
    item.loadImage(QString()); // nothing to fetch
    item.loadImage(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png"))).toString());
    // Gives a failed load time to finish, so that an error wrongly turned into a picture would be
    // seen here.
    QTest::qWait(100);
    QVERIFY(item.imageLabel()->pixmap(Qt::ReturnByValue).isNull());
    item.loadImage(QUrl::fromLocalFile(path).toString());
    QTRY_VERIFY(!item.imageLabel()->pixmap(Qt::ReturnByValue).isNull());
    // The 200 x 100 picture is scaled to the item's width with its 2:1 shape kept; at 610 px wide
    // that makes 610 x 305.
    QCOMPARE(item.imageLabel()->pixmap(Qt::ReturnByValue).size(), QSize(item.width(), item.width() / 2));
}

void TestMask::screenshot()
{
    CExpandContractWidget item(0, nullptr, 1);
    item.setTitleText(QStringLiteral("How do I test my camera?"));
    item.setContentText(QStringLiteral("Open the device check from the menu and pick the camera."));
    item.expandContractWidget(true);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    widgettest::saveShot(&item, QStringLiteral("expanditem"));
    // Expanded: the title above and the answer below it are both painted.
    const QImage shot = widgettest::painted(&item);
    // The background is sampled from the corner instead of being written down, so the check
    // follows the item's own colours.
    const QColor background = shot.pixelColor(2, 2);
    // Title and answer are looked for in separate bands, y 0 to 39 and y 45 to 84, so that one of
    // them can't make up for the other when it is not painted.
    QVERIFY2(widgettest::inkPixels(shot, QRect(0, 0, item.width() / 2, 40), background) > 150, "no title");
    QVERIFY2(widgettest::inkPixels(shot, QRect(0, 45, item.width() * 2 / 3, 40), background) > 150, "no answer");
}

QTEST_MAIN(TestMask)
#include "tst_mask.moc"
