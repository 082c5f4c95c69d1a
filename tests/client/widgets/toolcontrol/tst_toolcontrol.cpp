// Tool windows bound to their parent: the request state across the parent's Show, Hide and
// minimised states, and T's own event filter.
#include "CLimitMovePosWidget.h"
#include "CToolControlWidget.h"
#include "WidgetTestKit.h"

#include <QtTest>

namespace {

// A wrapped widget with an event filter of its own, as the video player has.
class FilteringWidget : public QWidget
{
public:
    explicit FilteringWidget(QWidget* parent)
        : QWidget(parent)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        seen.append(qMakePair(watched, event->type()));
        return QWidget::eventFilter(watched, event);
    }
    QList<QPair<QObject*, QEvent::Type>> seen;
};

using Tool = CToolControlWidget<QWidget>;

Tool* makeTool(QWidget* parent)
{
    auto* tool = new Tool(parent);
    tool->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    return tool;
}

} // namespace

class TestToolControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }
    void withoutParent();
    void followsParent();
    void newWidgetIsRequested();
    void hideWhileParentHiddenClearsRequest();
    void minimisedParentHoldsBack();
    void ownFilterStillSees();
    void reparentedIgnoresFirstParent();
    void wrapsLimitedDragging();
};

void TestToolControl::withoutParent()
{
    Tool tool(nullptr);
    tool.show();
    QVERIFY(tool.isVisible());
    tool.hide();
    QVERIFY(!tool.isVisible());
    QVERIFY(tool.isShownOnRequest()); // unchanged without a parent
}

void TestToolControl::followsParent()
{
    QWidget parent;
    parent.show();
    Tool* tool = makeTool(&parent);
    tool->show();
    QVERIFY(tool->isVisible());
    parent.hide();
    QVERIFY(!tool->isVisible());
    QVERIFY(tool->isShownOnRequest()); // hidden by the parent, still requested
    parent.show();
    QVERIFY(tool->isVisible()); // back without any call from the owner
    tool->hide();
    QVERIFY(!tool->isShownOnRequest());
    parent.hide();
    parent.show();
    QVERIFY(!tool->isVisible());
}

void TestToolControl::newWidgetIsRequested()
{
    QWidget parent;
    Tool* tool = makeTool(&parent);
    QVERIFY(!tool->isVisible());
    parent.show(); // never shown by its owner, yet requested from the start
    QVERIFY(tool->isVisible());
}

void TestToolControl::hideWhileParentHiddenClearsRequest()
{
    QWidget parent;
    Tool* tool = makeTool(&parent);
    tool->show(); // parent hidden: held back
    QVERIFY(!tool->isVisible());
    tool->hide(); // clears the request
    parent.show();
    QVERIFY(!tool->isVisible());
    tool->show();
    QVERIFY(tool->isVisible());
}

void TestToolControl::minimisedParentHoldsBack()
{
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    Tool* tool = makeTool(&parent);
    tool->hide();
    parent.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(parent.isMinimized());
    tool->show();
    QVERIFY(!tool->isVisible());
    QVERIFY(tool->isShownOnRequest());
    parent.hide();
    parent.setWindowState(Qt::WindowNoState);
    parent.show(); // the parent's Show brings the held-back widget
    QVERIFY(tool->isVisible());
}

void TestToolControl::ownFilterStillSees()
{
    QWidget parent;
    QWidget other;
    auto* tool = new CToolControlWidget<FilteringWidget>(&parent);
    tool->setWindowFlags(Qt::Tool);
    other.installEventFilter(tool);
    parent.show();
    QVERIFY(tool->isVisible());
    parent.hide();
    const auto saw = [tool](QObject* watched, QEvent::Type type) {
        return tool->seen.contains(qMakePair(watched, type));
    };
    QVERIFY(saw(&parent, QEvent::Show));
    QVERIFY(saw(&parent, QEvent::Hide));
    other.show(); // events of other objects pass untouched to T's filter
    QVERIFY(saw(&other, QEvent::Show));
    QVERIFY(!tool->isVisible());
}

void TestToolControl::reparentedIgnoresFirstParent()
{
    QWidget first;
    QWidget second;
    Tool* tool = makeTool(&first);
    first.show();
    QVERIFY(tool->isVisible());
    tool->setParent(&second, Qt::Tool);
    second.show();
    tool->show();
    QVERIFY(tool->isVisible());
    first.hide(); // the filter stays on the first parent, whose events no longer match
    QVERIFY(tool->isVisible());
}

void TestToolControl::wrapsLimitedDragging()
{
    QWidget parent;
    auto* panel = new CToolControlWidget<CLimitMovePosWidget<QWidget>>(&parent);
    panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel->resize(100, 60);
    parent.show();
    QVERIFY(panel->isVisible());
    panel->setLimitRect(QRect(0, 0, 400, 300));
    panel->moveToLimitPos(QPoint(390, 290));
    QCOMPARE(panel->pos(), QPoint(300, 240));
    parent.hide();
    QVERIFY(!panel->isVisible());
}

QTEST_MAIN(TestToolControl)
#include "tst_toolcontrol.moc"
