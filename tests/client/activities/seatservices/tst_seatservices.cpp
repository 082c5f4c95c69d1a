// The activities' answers to the seats: where the red packet opens and that it closes when its
// window loses focus, the praise picker's items and kinds, and the installed PK questions.
#include "ActivitiesSeatServices.h"
#include "CCameraHoverPraiseArrowWidget.h"
#include "CSpecificRedPackets.h"
#include "SeatServices.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Exercises the seat area's services from the pop-up side and from the installed side. The first
// three cases call the two widgets directly: the pure placement sum, the red packet's life from
// opening to closing, and the picker's four items. The last case runs the installer and reaches
// the same picker through the shared services object, so a break there but not in praisePicker()
// points at the wiring and not at the widget.
class TestSeatServices : public QObject
{
    Q_OBJECT
private slots:
    void redPacketPlace_data();
    void redPacketPlace();
    void redPacketOpensAndCloses();
    void praisePicker();
    void installed();
};

void TestSeatServices::redPacketPlace_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("place");
    // A 240 x 120 pop-up in a 1000 x 700 limit.
    QTest::newRow("room on both sides") << QPoint(100, 100) << QPoint(100, 100);
    // 760 + 240 = 1000, exactly the limit's width, so touching still counts as fitting.
    QTest::newRow("touching the right edge") << QPoint(760, 100) << QPoint(760, 100);
    // One pixel more and the pop-up flips to the other side of the point: 761 - 240 = 521. Pushing
    // it back inside the limit would give 760 instead, so this row tells the two apart.
    QTest::newRow("over the right edge") << QPoint(761, 100) << QPoint(521, 100);
    // The vertical sum works alike: 650 + 120 = 770 is over 700, so the place is 650 - 120 = 530.
    QTest::newRow("over the bottom edge") << QPoint(100, 650) << QPoint(100, 530);
    QTest::newRow("over both") << QPoint(900, 650) << QPoint(660, 530);
}

void TestSeatServices::redPacketPlace()
{
    QFETCH(QPoint, point);
    QFETCH(QPoint, place);
    QCOMPARE(CSpecificRedPackets::placeFor(QSize(240, 120), point, QRect(0, 0, 1000, 700)), place);
}

void TestSeatServices::redPacketOpensAndCloses()
{
    QWidget seat;
    seat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&seat));
    // A QPointer turns null when the packet is destroyed, which is how the end of this case sees
    // the deletion.
    QPointer<CSpecificRedPackets> packet =
        CSpecificRedPackets::showSpecificRedPackets(&seat, QStringLiteral("stu-1"), QStringLiteral("奖励<b>Ada</b>"),
                                                    QPoint(30, 40), QRect(0, 0, 1000, 700));
    QVERIFY(packet);
    QCOMPARE(packet->parentWidget(), &seat);
    QCOMPARE(packet->userId(), QStringLiteral("stu-1"));
    // The name is shown as it is, not as markup.
    QCOMPARE(packet->title(), QStringLiteral("奖励<b>Ada</b>"));
    QCOMPARE(packet->findChild<QLabel*>(QStringLiteral("userNameLabel"))->textFormat(), Qt::PlainText);
    QVERIFY(packet->isVisible());
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(packet, &deactivate);
    // The polling check runs the event loop, so a deletion that is put off until then is seen as
    // well.
    QTRY_VERIFY(!packet);
}

void TestSeatServices::praisePicker()
{
    QWidget seat;
    auto* picker = new CCameraHoverPraiseArrowWidget(&seat);
    QCOMPARE(picker->size(), QSize(202, 63));
    // Closing must not delete the picker, so one picker can be shown again.
    QVERIFY(!picker->testAttribute(Qt::WA_DeleteOnClose));
    QSignalSpy praise(picker, &CCameraHoverPraiseArrowWidget::sigPraise);
    const QList<QPushButton*> items = picker->contentPanel()->findChildren<QPushButton*>();
    QCOMPARE(items.size(), 4);
    for (QPushButton* item : items)
        item->click();
    QStringList kinds;
    for (const QList<QVariant>& args : qAsConst(praise))
        kinds << args.at(0).toString();
    // The signal's first argument carries the kind, and the clicks follow child order, so this
    // fixes the order of the items as well as their names.
    QCOMPARE(kinds, (QStringList{"THUMB_UP", "FLOWER", "CROWN", "CANDY"}));
}

void TestSeatServices::installed()
{
    ActivitiesSeatServices::install();
    SeatServices& s = SeatServices::instance();
    // No PK: stage 0, nobody a member, no group area; the seat info is taken without effect.
    QCOMPARE(SeatServices::currentPkStage(), 0);
    QVERIFY(!SeatServices::pkMember(QStringLiteral("stu-1")));
    QVERIFY(!s.isInPkGroup(QPoint(10, 10)));
    s.setPkSeatInfo(QRect(0, 0, 10, 10));
    QVERIFY(s.showSpecificRedPackets);
    QWidget seat;
    QStringList chosen;
    QWidget* picker = s.createPraisePicker(&seat, [&chosen](const QString& type) { chosen << type; });
    QVERIFY(qobject_cast<CCameraHoverPraiseArrowWidget*>(picker));
    picker->findChild<QPushButton*>(QStringLiteral("CROWN"))->click();
    QCOMPARE(chosen, QStringList{QStringLiteral("CROWN")});
    // The services object is shared by the process, so a default-constructed one is assigned over
    // what this case installed.
    s = SeatServices();
}

QTEST_MAIN(TestSeatServices)
#include "tst_seatservices.moc"
