/*
 * Drives a utility panel through its slide in and out and checks that it takes mouse clicks only
 * while it is in. Attribute changes are checked straight after toggle(), geometry and hiding only
 * once the animation has had time to end. A second test hands the panel two tool widgets in turn
 * and expects the first to be deleted through the event loop.
 */
#include "utilitypanel.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

class UtilityPanelTest : public QObject
{
    Q_OBJECT
private slots:
    void slidesInAndOut();
    void secondToolWidgetReplacesFirst();
};

void UtilityPanelTest::slidesInAndOut()
{
    QWidget screen;
    screen.resize(800, 600);
    auto *panel = new UtilityPanel(&screen);
    panel->setGeometry(0, 0, 200, 600);
    panel->pushWidget(new QLabel(QStringLiteral("history")));
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    auto *inner = panel->findChild<QScrollArea *>();
    QVERIFY(inner);

    // Out: hidden, and clicks on the strip reach the screen below.
    QVERIFY(!inner->isVisible());
    QVERIFY(panel->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The point lies inside the panel's 200 x 600 area; childAt() passes over widgets that are
    // transparent for the mouse, so it finds nothing.
    QCOMPARE(screen.childAt(50, 300), nullptr);

    panel->toggle();
    QVERIFY(inner->isVisible());
    QVERIFY(!panel->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTRY_COMPARE(inner->geometry(), QRect(0, 0, 200, 600));

    panel->toggle();
    QVERIFY(panel->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(inner->isVisible());   // until the 300 ms slide ends
    QTRY_VERIFY_WITH_TIMEOUT(!inner->isVisible(), 2000);
    QCOMPARE(inner->geometry().width(), 0);

    // A toggle during the slide out brings it back in.
    panel->toggle();
    panel->toggle();
    panel->toggle();
    QTRY_COMPARE(inner->geometry(), QRect(0, 0, 200, 600));
    // Longer than one slide, so a hide left over from the interrupted slide out would have struck
    // by now.
    QTest::qWait(400);
    QVERIFY(inner->isVisible());
}

void UtilityPanelTest::secondToolWidgetReplacesFirst()
{
    UtilityPanel panel;
    QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
    auto *second = new QLabel(QStringLiteral("second"));
    panel.addToolWidget(first);
    QCOMPARE(panel.toolWidget(), first.data());
    panel.addToolWidget(second);
    QCOMPARE(panel.toolWidget(), second);
    QTRY_VERIFY(!first);   // deleted later
    QCOMPARE(second->parentWidget() != nullptr, true);
}

QTEST_MAIN(UtilityPanelTest)
#include "tst_utilitypanel.moc"
