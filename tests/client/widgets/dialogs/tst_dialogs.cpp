// Masked dialogs and the click limiter.
#include "CCommonTipDialog.h"
#include "CLimitDClickPushButton.h"
#include "CMaskWidget.h"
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
