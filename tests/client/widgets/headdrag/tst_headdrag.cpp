// Student-head drag and drop: the payload, the entry check and the drop rule.
#include "CDragDropWidget.h"
#include "CTableMicController.h"
#include "CYqYavCore.h"
#include "WidgetTestKit.h"
#include "YqMimeData.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Hands the events to the handlers directly: QApplication keeps drag state of its own between
// sent drop events, which no real drag would leave behind.
class DropTarget : public CDragDropWidget
{
public:
    using CDragDropWidget::CDragDropWidget;
    using CDragDropWidget::dragEnterEvent;
    using CDragDropWidget::dropEvent;
};

} // namespace

class TestHeadDrag : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void payload();
    void enter_data();
    void enter();
    void drop_data();
    void drop();
    void foreignDropIgnored();

private:
    QWidget m_window{nullptr, Qt::FramelessWindowHint};
    DropTarget* m_target = nullptr;
};

void TestHeadDrag::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    ui.seatHeight = 112;
    ui.zoomSeatWidth = 200;
    ui.zoomSeatHeight = 150;
    m_window.setGeometry(100, 50, 800, 600);
    m_target = new DropTarget(&m_window);
    QVERIFY(qAbs(m_target->windowOpacity() - 0.1) < 0.01); // stored in 8 bits
    QVERIFY(m_target->windowFlags() & Qt::Tool);
    m_target->setWindowFlags(Qt::Widget); // laid over the window as its child, as in the classroom
    m_target->setGeometry(0, 40, 800, 560);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    QVERIFY(m_target->acceptDrops());
}

void TestHeadDrag::payload()
{
    YqUserInfo user;
    user.userId = QStringLiteral("stu-42");
    user.name = QStringLiteral("Lin");
    QScopedPointer<YqMimeData> data(YqMimeData::forUser(user));
    QVERIFY(data->hasFormat(QStringLiteral("StudentHeadDrag")));
    QCOMPARE(data->data(QStringLiteral("StudentHeadDrag")), QByteArray("stu-42"));
    QCOMPARE(data->userInfo.userId, QStringLiteral("stu-42"));
    QCOMPARE(data->userInfo.name, QStringLiteral("Lin"));
    YqMimeData empty;
    QVERIFY(empty.userInfo.userId.isEmpty());
}

void TestHeadDrag::enter_data()
{
    QTest::addColumn<bool>("ours");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("head payload") << true << "StudentHeadDrag" << true;
    QTest::newRow("format without payload type") << false << "StudentHeadDrag" << true;
    QTest::newRow("foreign text") << false << "text/plain" << false;
}

void TestHeadDrag::enter()
{
    QFETCH(bool, ours);
    QFETCH(QString, format);
    QFETCH(bool, accepted);
    QScopedPointer<QMimeData> data(ours ? new YqMimeData : new QMimeData);
    data->setData(format, "stu-1");
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, data.data(), Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    m_target->dragEnterEvent(&event);
    QCOMPARE(event.isAccepted(), accepted);
}

void TestHeadDrag::drop_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("rect");
    // Seat row: seatHeight 112 + 2 x 8 = 128. The target's top-left is (100, 90) on the screen.
    QTest::newRow("seat row edge") << QPoint(300, 128) << 0 << QRect(400, 218, 1, 1);
    QTest::newRow("top of the row") << QPoint(5, 0) << 0 << QRect(105, 90, 1, 1);
    QTest::newRow("one below the row") << QPoint(300, 129) << 1 << QRect(400 - 100, 219 - 75, 200, 150);
    // Near the edge the rectangle is still centred on the drop point and handed on unchanged.
    QTest::newRow("wall drop at the left edge") << QPoint(2, 500) << 1 << QRect(102 - 100, 590 - 75, 200, 150);
}

void TestHeadDrag::drop()
{
    QFETCH(QPoint, pos);
    QFETCH(int, kind);
    QFETCH(QRect, rect);
    QTRY_COMPARE(m_target->mapToGlobal(QPoint(0, 0)), QPoint(100, 90));
    QSignalSpy spy(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    YqUserInfo user;
    user.userId = QStringLiteral("stu-7");
    QScopedPointer<YqMimeData> data(YqMimeData::forUser(user));
    QDropEvent event(QPointF(pos), Qt::CopyAction | Qt::MoveAction, data.data(), Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    m_target->dropEvent(&event);
    QVERIFY(event.isAccepted());
    QCOMPARE(spy.count(), 1);
    const QList<QVariant> args = spy.takeFirst();
    QCOMPARE(int(args.at(0).value<YavClientGlobal::StepUpType>()), kind);
    QCOMPARE(args.at(1).toString(), QStringLiteral("stu-7"));
    QCOMPARE(args.at(2).toInt(), -1);
    QCOMPARE(args.at(3).toRect(), rect);
}

void TestHeadDrag::foreignDropIgnored()
{
    // The format alone, as another process would send it, makes no request.
    QSignalSpy spy(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    QMimeData data;
    data.setData(QStringLiteral("StudentHeadDrag"), "stu-9");
    QDropEvent event(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    m_target->dropEvent(&event);
    QVERIFY(!event.isAccepted());
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(TestHeadDrag)
#include "tst_headdrag.moc"
