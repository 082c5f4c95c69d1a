// Student-head drag and drop: the payload, the entry check, the drop rule and its hook to the
// on-stage gate.
#include "CDragDropWidget.h"
#include "CYqYavCore.h"
#include "WidgetTestKit.h"
#include "YqMimeData.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QtTest>

namespace {

// One request the drop target handed to the gate's hook.
struct StepUp {
    int kind;
    QString userId;
    int group;
    QRect rect;
};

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
    void unsetHookAsksNothing();

private:
    void installHook();
    QList<StepUp> m_requests;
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
    installHook();
}

void TestHeadDrag::installHook()
{
    HeadDropHooks::instance().onTable = [this](YavClientGlobal::StepUpType type, const QString& userId, int group,
                                                const QRect& rect) { m_requests.append({int(type), userId, group, rect}); };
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
    m_requests.clear();
    YqUserInfo user;
    user.userId = QStringLiteral("stu-7");
    QScopedPointer<YqMimeData> data(YqMimeData::forUser(user));
    QDropEvent event(QPointF(pos), Qt::CopyAction | Qt::MoveAction, data.data(), Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    m_target->dropEvent(&event);
    QVERIFY(event.isAccepted());
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests.first().kind, kind);
    QCOMPARE(m_requests.first().userId, QStringLiteral("stu-7"));
    QCOMPARE(m_requests.first().group, -1);
    QCOMPARE(m_requests.first().rect, rect);
}

void TestHeadDrag::foreignDropIgnored()
{
    // The format alone, as another process would send it, makes no request.
    m_requests.clear();
    QMimeData data;
    data.setData(QStringLiteral("StudentHeadDrag"), "stu-9");
    QDropEvent event(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    m_target->dropEvent(&event);
    QVERIFY(!event.isAccepted());
    QVERIFY(m_requests.isEmpty());
}

void TestHeadDrag::unsetHookAsksNothing()
{
    // Without the gate's hook the drop is taken (the drag ends) and only logged.
    HeadDropHooks::instance().onTable = nullptr;
    m_requests.clear();
    YqUserInfo user;
    user.userId = QStringLiteral("stu-8");
    QScopedPointer<YqMimeData> data(YqMimeData::forUser(user));
    QDropEvent event(QPointF(300, 300), Qt::CopyAction, data.data(), Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QTest::ignoreMessage(QtWarningMsg, "CDragDropWidget: no on-stage gate for the drop of \"stu-8\"");
    m_target->dropEvent(&event);
    QVERIFY(event.isAccepted());
    QVERIFY(m_requests.isEmpty());
    installHook();
}

QTEST_MAIN(TestHeadDrag)
#include "tst_headdrag.moc"
