/*
 * Runs Qt Test cases against a bubble of praise choices and against the single item it is built
 * from. A data table drives the item case, which builds one item per row and checks its texts,
 * picture, fixed sizes and click signal. Two further cases open the bubble on a seat widget, which
 * owns it: one clicks a choice and expects the kind in the bubble's own signal with the bubble
 * still open, the other closes and reopens it.
 */
#include "CCameraHoverPraiseArrowWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

void saveShot(QWidget* widget, const QString& name)
{
    // With the variable unset or empty no picture is written, so a plain run leaves no files
    // behind.
    const QString dir = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TestPraise : public QObject
{
    Q_OBJECT
private slots:
    void items_data();
    void items();
    void crownOnceBubbleKept();
    void reopenedSameChoices();
};

void TestPraise::items_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("picture");
    QTest::newRow("thumb") << 0 << QStringLiteral("大拇指") << QStringLiteral("THUMB_UP") << true;
    QTest::newRow("flower") << 1 << QStringLiteral("小红花") << QStringLiteral("FLOWER") << true;
    QTest::newRow("crown") << 2 << QStringLiteral("小皇冠") << QStringLiteral("CROWN") << true;
    QTest::newRow("candy") << 3 << QStringLiteral("棒棒糖") << QStringLiteral("CANDY") << true;
    // -1 and 4 lie just outside the four kinds 0 to 3; such an item must come up with empty texts
    // and no picture.
    QTest::newRow("below") << -1 << QString() << QString() << false;
    QTest::newRow("above") << 4 << QString() << QString() << false;
}

void TestPraise::items()
{
    QFETCH(int, type);
    QFETCH(QString, caption);
    QFETCH(QString, kind);
    QFETCH(bool, picture);
    QWidget parent;
    CPraiseItem item(&parent, static_cast<PraiseType>(type));
    QCOMPARE(item.caption()->text(), caption);
    QCOMPARE(item.kind(), kind);
    QCOMPARE(item.button()->size(), QSize(36, 36));
    QCOMPARE(item.caption()->size(), QSize(36, 17));
    // The picture really loads from the resources.
    QCOMPARE(!item.button()->icon().pixmap(36, 36).isNull(), picture);
    QSignalSpy spy(&item, &CPraiseItem::sigPraise);
    item.button()->click();
    // A second click must signal again, as the item does not latch after the first.
    item.button()->click();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), kind);
}

void TestPraise::crownOnceBubbleKept()
{
    QWidget seat;
    seat.show();
    auto* bubble = new CCameraHoverPraiseArrowWidget(&seat);
    QCOMPARE(bubble->size(), QSize(202, 63));
    QVERIFY(bubble->isPopupBubble());
    QCOMPARE(bubble->triangleAlign(), CArrowWidget::TopCenter);
    QCOMPARE(bubble->shadowWidth(), short(0));
    bubble->show();
    QVERIFY(QTest::qWaitForWindowExposed(bubble));
    // Children are listed in the order they were added, so index 2 below is the crown.
    const QList<CPraiseItem*> items = bubble->contentPanel()->findChildren<CPraiseItem*>();
    QCOMPARE(items.size(), 4);
    saveShot(bubble, QStringLiteral("praise-bubble"));
    QSignalSpy spy(bubble, &CCameraHoverPraiseArrowWidget::sigPraise);
    QTest::mouseClick(items.at(2)->button(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("CROWN"));
    QVERIFY(bubble->isVisible());
}

void TestPraise::reopenedSameChoices()
{
    QWidget seat;
    auto* bubble = new CCameraHoverPraiseArrowWidget(&seat);
    QPointer<CCameraHoverPraiseArrowWidget> guard(bubble);
    bubble->show();
    bubble->close();
    // Deletion on close would only be queued, so the queue is flushed here; without that, the
    // guard would still be set and prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard);
    bubble->show();
    QStringList kinds;
    for (CPraiseItem* item : bubble->contentPanel()->findChildren<CPraiseItem*>())
        kinds << item->kind();
    QCOMPARE(kinds, CCameraHoverPraiseArrowWidget::praiseTypes());
    QCOMPARE(kinds, (QStringList{"THUMB_UP", "FLOWER", "CROWN", "CANDY"}));
}

QTEST_MAIN(TestPraise)
#include "tst_praise.moc"
