// Capture context, drawing tools, modification commands and pixel-exact undo and redo.
#include "actiontools.h"
#include "capturebutton.h"
#include "confighandler.h"
#include "drawingtools.h"
#include "modificationcommand.h"
#include "toolfactory.h"

#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

// A busy image, so that any stray or missing pixel shows in a comparison.
QPixmap patterned(int w = 400, int h = 300)
{
    // The colours are opaque, so premultiplying alters nothing and comparisons can be exact.
    // Neighbours differ: (0, 0) is (0, 0, 0), (1, 0) is (7, 0, 3) and (0, 1) is (0, 5, 3). The
    // mask wraps large values, as in 37 * 7 = 259, which becomes 3.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
    return QPixmap::fromImage(image);
}

// Screenshot and selection keep their defaults, so a tool started with this context gets an image
// only later, through process().
CaptureContext contextAt(const QPoint &p, int thickness = 3, QColor color = Qt::blue)
{
    CaptureContext c;
    c.cursorPos = p;
    c.thickness = thickness;
    c.color = color;
    return c;
}

// Runs one drag as the capture screen does; returns the tool (owned by the caller).
CaptureTool *drag(CaptureButton::ButtonType type, const QVector<QPoint> &points, int thickness = 3)
{
    // Callers either hold the result in a QScopedPointer or hand it to a ModificationCommand,
    // never both.
    CaptureTool *tool = ToolFactory().CreateTool(type);
    // The list must not be empty. With a single point the loop doesn't run, and the tool sees a
    // press and a release without a move, which is how a plain click is played. With more points
    // the last one arrives twice, by drawMove() and by drawEnd().
    tool->drawStart(contextAt(points.first(), thickness));
    for (int i = 1; i < points.size(); ++i)
        tool->drawMove(points.at(i));
    tool->drawEnd(points.last());
    return tool;
}

} // namespace

// Checks the tools through the calls the capture screen makes: drag() plays a stroke, then a case
// reads the tool's geometry, paints with process() or pushes it on an undo stack. Cases compare
// whole images where pixels matter, and recorded signals for tools that only send requests.
// Settings are reset before each case, so the cases don't depend on their order.
class ToolsTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each case and each data row, so settings changed by one can't reach
    // the next.
    void init() { ConfigHandler().setDefaults(); }

    void selectedAreaWholeImage();
    void selectedAreaScalesByRatio();
    void clickWithoutMoveIsInvalid_data();
    void clickWithoutMoveIsInvalid();
    void horizontalSnapping_data();
    void horizontalSnapping();
    void drawStartThickness_data();
    void drawStartThickness();
    void arrowGeometry_data();
    void arrowGeometry();
    void undoRedoPixelExact_data();
    void undoRedoPixelExact();
    void undoRemovesOnlyLastOfTwo();
    void clearThenDrawKeepsOnlyNew();
    void blurUndoRectangle();
    void blurPreviewStaysInArea();
    void actionToolRequests_data();
    void actionToolRequests();
    void pinOpensAtGlobalSelection();
    void appLauncherOpensWindowOnSelection();
};

void ToolsTest::selectedAreaWholeImage()
{
    // The selection is left unset, which stands for the whole screenshot.
    CaptureContext c;
    c.screenshot = patterned(321, 123);
    const QPixmap area = c.selectedScreenshotArea();
    QCOMPARE(area.size(), QSize(321, 123));
    QCOMPARE(area.toImage(), c.screenshot.toImage());
    // Without a screenshot the result is a null pixmap.
    CaptureContext empty;
    QVERIFY(empty.selectedScreenshotArea().isNull());
}

void ToolsTest::selectedAreaScalesByRatio()
{
    CaptureContext c;
    c.screenshot = patterned(400, 300);
    c.selection = QRect(10, 10, 100, 50);
    // ratio 2: source (20, 20, 200 x 100), scaled down to the selection's size
    const QPixmap area = c.selectedScreenshotArea(2.0);
    QCOMPARE(area.size(), QSize(100, 50));
    // Scaled with the same mode and smoothing as the result has to have, since the comparison is
    // per pixel. 200 x 100 halves exactly to 100 x 50, so keeping the aspect ratio costs nothing.
    const QImage expected = c.screenshot.copy(20, 20, 200, 100)
                                .scaled(100, 50, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
    QCOMPARE(area.toImage(), expected);
    // ratio 1: the plain copy
    QCOMPARE(c.selectedScreenshotArea(1.0).toImage(), c.screenshot.copy(10, 10, 100, 50).toImage());
}

void ToolsTest::clickWithoutMoveIsInvalid_data()
{
    QTest::addColumn<int>("type");
    // Values of ButtonType for the tools that draw; valueToKey() turns them into readable row
    // names. undoRedoPixelExact_data() uses the same list, so a new drawing tool belongs in both.
    for (int t : {0, 1, 2, 3, 4, 5, 6, 15})
        QTest::newRow(QMetaEnum::fromType<CaptureButton::ButtonType>().valueToKey(t)) << t;
}

void ToolsTest::clickWithoutMoveIsInvalid()
{
    QFETCH(int, type);
    // One point means no drawMove(), and the tool must then report that it has nothing to paint.
    QScopedPointer<CaptureTool> click(drag(static_cast<CaptureButton::ButtonType>(type), {QPoint(50, 50)}));
    QVERIFY(!click->isValid());
    QScopedPointer<CaptureTool> moved(
        drag(static_cast<CaptureButton::ButtonType>(type), {QPoint(50, 50), QPoint(80, 90)}));
    QVERIFY(moved->isValid());
}

void ToolsTest::horizontalSnapping_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("snapped");
    // The drags go 100 pixels to the right, and the rows sit on both sides of each limit: the line
    // snaps at 13 pixels and no longer at 14, the marker at 14 and no longer at 15. The negative
    // rows show that up and down count alike.
    QTest::newRow("line 13 below") << int(CaptureButton::TYPE_DRAWER) << 13 << true;
    QTest::newRow("line 13 above") << int(CaptureButton::TYPE_DRAWER) << -13 << true;
    QTest::newRow("line 14 below") << int(CaptureButton::TYPE_DRAWER) << 14 << false;
    QTest::newRow("marker 14 below") << int(CaptureButton::TYPE_MARKER) << 14 << true;
    QTest::newRow("marker 14 above") << int(CaptureButton::TYPE_MARKER) << -14 << true;
    QTest::newRow("marker 15 below") << int(CaptureButton::TYPE_MARKER) << 15 << false;
    // 5 pixels would snap for the line and the marker, so this row shows that the arrow keeps its
    // slope.
    QTest::newRow("arrow never") << int(CaptureButton::TYPE_ARROW) << 5 << false;
}

void ToolsTest::horizontalSnapping()
{
    QFETCH(int, type);
    QFETCH(int, dy);
    QFETCH(bool, snapped);
    QScopedPointer<CaptureTool> tool(
        drag(static_cast<CaptureButton::ButtonType>(type), {QPoint(100, 100), QPoint(200, 100 + dy)}));
    // The cast gives null for a tool of another kind, so it is checked before use.
    auto *twoPoint = qobject_cast<AbstractTwoPointTool *>(tool.data());
    QVERIFY(twoPoint);
    // Snapping changes only the y value: a line with dy 13 ends at (200, 100), one with dy 14 at
    // (200, 114).
    QCOMPARE(twoPoint->secondPoint(), QPoint(200, snapped ? 100 : 100 + dy));
}

void ToolsTest::drawStartThickness_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("thickness");
    // The context says 5 in all rows. Line and rectangle add 2, the marker adds 14 to reach 19,
    // and the blur takes the value as it is.
    QTest::newRow("line") << int(CaptureButton::TYPE_DRAWER) << 7;
    QTest::newRow("rectangle") << int(CaptureButton::TYPE_RECTANGLE) << 7;
    QTest::newRow("marker") << int(CaptureButton::TYPE_MARKER) << 19;
    QTest::newRow("blur") << int(CaptureButton::TYPE_BLUR) << 5;
}

void ToolsTest::drawStartThickness()
{
    QFETCH(int, type);
    QFETCH(int, thickness);
    QScopedPointer<CaptureTool> tool(
        drag(static_cast<CaptureButton::ButtonType>(type), {QPoint(10, 10), QPoint(40, 60)}, 5));
    QCOMPARE(qobject_cast<AbstractTwoPointTool *>(tool.data())->thickness(), thickness);
}

void ToolsTest::arrowGeometry_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<int>("t");
    QTest::addColumn<QPointF>("shaftEnd");
    QTest::addColumn<QPointF>("base1");
    QTest::addColumn<QPointF>("base2");
    // long: head 18 + 4t = 30 from the tip, base at 100 + 6 - 30 = 76, width 10 + 2t = 16
    QTest::newRow("long t=3") << QPoint(0, 0) << QPoint(100, 0) << 3 << QPointF(76, 0) << QPointF(76, 8)
                              << QPointF(76, -8);
    // The same sums with t = 1: the head is 18 + 4 = 22 long, its base lies at 110 + 2 - 22 = 90,
    // and half the width of 12 puts the corners at x = 4 and x = 16.
    QTest::newRow("vertical t=1") << QPoint(10, 10) << QPoint(10, 110) << 1 << QPointF(10, 90) << QPointF(4, 90)
                                  << QPointF(16, 90);
    // short (d = 10 < 30): head = int(10 + 6) = 16, base at 10 + 6 - 16 = 0, the start point
    QTest::newRow("short t=3") << QPoint(0, 0) << QPoint(10, 0) << 3 << QPointF(0, 0) << QPointF(0, 8)
                               << QPointF(0, -8);
}

void ToolsTest::arrowGeometry()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(int, t);
    QFETCH(QPointF, shaftEnd);
    QFETCH(QPointF, base1);
    QFETCH(QPointF, base2);
    QPointF s;
    // The head comes back as a path, the point where the shaft ends through the last argument.
    const QPainterPath head = ArrowTool::arrowHead(a, b, t, &s);
    // Compares by distance, because the computed corners may carry rounding errors.
    auto near = [](QPointF p, QPointF q) { return QLineF(p, q).length() < 1e-6; };
    QVERIFY2(near(s, shaftEnd), qPrintable(QString("%1,%2").arg(s.x()).arg(s.y())));
    QCOMPARE(head.elementCount(), 4);
    QVERIFY(near(head.elementAt(0), b));
    // The path runs from the tip over both base corners back to the tip. Either corner may come
    // first, but the second must then be the other one, so a path that visits one corner twice
    // fails.
    const QPointF e1 = head.elementAt(1), e2 = head.elementAt(2);
    QVERIFY2(near(e1, base1) || near(e1, base2), qPrintable(QString("%1,%2").arg(e1.x()).arg(e1.y())));
    QVERIFY(near(e2, near(e1, base1) ? base2 : base1));
    QVERIFY(near(head.elementAt(3), b));
}

void ToolsTest::undoRedoPixelExact_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<QPoint>>("points");
    const QVector<QPoint> diagonal = {QPoint(60, 40), QPoint(120, 90), QPoint(250, 200)};
    for (int t : {0, 1, 2, 3, 4, 5, 6, 15})
        QTest::newRow(QMetaEnum::fromType<CaptureButton::ButtonType>().valueToKey(t)) << t << diagonal;
    // reaching over the image's edges: the saved area is clipped
    QTest::newRow("pencil over edge") << 0 << QVector<QPoint>{QPoint(2, 2), QPoint(-20, 150), QPoint(410, 310)};
    // Both ends lie near or beyond opposite edges, so the area to save is cut on the left and the
    // right.
    QTest::newRow("arrow over edge") << 2 << QVector<QPoint>{QPoint(390, 5), QPoint(-5, 295)};
    // (399, 299) is the last pixel of the 400 x 300 image, so the margin around the blurred area
    // reaches outside.
    QTest::newRow("blur at corner") << 15 << QVector<QPoint>{QPoint(399, 299), QPoint(350, 250)};
}

void ToolsTest::undoRedoPixelExact()
{
    QFETCH(int, type);
    QFETCH(QVector<QPoint>, points);
    QPixmap image = patterned();
    const QImage before = image.toImage();
    QUndoStack stack;
    CaptureTool *tool = drag(static_cast<CaptureButton::ButtonType>(type), points, 4);
    QVERIFY(tool->isValid());
    // push() calls redo() at once, so the tool has painted into the image when this line is done.
    stack.push(new ModificationCommand(&image, tool));
    QCOMPARE(stack.text(0), tool->name());
    const QImage drawn = image.toImage();
    // Without this check a tool that paints nothing would pass all the undo comparisons below.
    QVERIFY2(drawn != before, "the modification painted nothing");
    stack.undo();
    QCOMPARE(image.toImage(), before);
    stack.redo();
    // Painting again must give the same pixels as the first time. The undo after it shows that the
    // area saved for this second painting is right as well.
    QCOMPARE(image.toImage(), drawn);
    stack.undo();
    QCOMPARE(image.toImage(), before);
}

void ToolsTest::undoRemovesOnlyLastOfTwo()
{
    QPixmap image = patterned();
    const QImage before = image.toImage();
    QUndoStack stack;
    // The command works on the image through the pointer, so the image has to outlive the stack;
    // it is declared first and therefore destroyed last.
    stack.push(new ModificationCommand(&image, drag(CaptureButton::TYPE_RECTANGLE, {QPoint(20, 20), QPoint(200, 150)})));
    const QImage afterFirst = image.toImage();
    // overlapping the first one, so restoring too much or too little shows
    stack.push(new ModificationCommand(&image, drag(CaptureButton::TYPE_CIRCLE, {QPoint(100, 80), QPoint(300, 250)})));
    const QImage afterSecond = image.toImage();
    stack.undo();
    QCOMPARE(image.toImage(), afterFirst);
    stack.redo();
    QCOMPARE(image.toImage(), afterSecond);
    // Undoes both commands, the newer one first. The order matters where the shapes overlap, since
    // the circle was painted on top of the rectangle.
    stack.setIndex(0);
    QCOMPARE(image.toImage(), before);
    stack.setIndex(2);
    QCOMPARE(image.toImage(), afterSecond);
}

void ToolsTest::clearThenDrawKeepsOnlyNew()
{
    QPixmap image = patterned();
    QUndoStack stack;
    stack.push(new ModificationCommand(&image, drag(CaptureButton::TYPE_DRAWER, {QPoint(20, 20), QPoint(200, 150)})));
    stack.push(new ModificationCommand(&image, drag(CaptureButton::TYPE_PENCIL, {QPoint(5, 5), QPoint(50, 150)})));
    // Moving the index only undoes: both commands stay on the stack for a redo. The next push
    // drops them, which brings the count from 2 to 1.
    stack.setIndex(0);   // clear modifications
    QCOMPARE(stack.count(), 2);
    // A QPointer turns null when its object is deleted, so it can tell later whether the tool is
    // still alive.
    QPointer<CaptureTool> discarded = drag(CaptureButton::TYPE_MARKER, {QPoint(1, 1), QPoint(2, 90)});
    stack.push(new ModificationCommand(&image, discarded));
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), QStringLiteral("Marker"));
    QVERIFY(discarded);   // the new command keeps its tool
}

void ToolsTest::blurUndoRectangle()
{
    QPixmap image = patterned();
    const QImage before = image.toImage();
    const int contextThickness = 6;
    // Dragged from the lower right to the upper left, so the tool has to put the corners in order.
    // The margin equals the thickness: 40 - 6 = 34 and 20 - 6 = 14, 100 + 6 = 106 and 50 + 6 = 56.
    QScopedPointer<CaptureTool> tool(drag(CaptureButton::TYPE_BLUR, {QPoint(100, 50), QPoint(40, 20)}, contextThickness));
    auto *blur = qobject_cast<AbstractTwoPointTool *>(tool.data());
    QCOMPARE(blur->backupRect(image.rect()), QRect(QPoint(34, 14), QPoint(106, 56)));
    // clipped to the image at a corner
    QScopedPointer<CaptureTool> corner(drag(CaptureButton::TYPE_BLUR, {QPoint(2, 3), QPoint(30, 40)}, contextThickness));
    // 2 - 6 and 3 - 6 are negative and become 0, while the far corner is free to grow to 30 + 6 =
    // 36 and 40 + 6 = 46.
    QCOMPARE(qobject_cast<AbstractTwoPointTool *>(corner.data())->backupRect(image.rect()),
             QRect(QPoint(0, 0), QPoint(36, 46)));
    {
        // The scope ends the painter before the image is read and before undo() changes it.
        QPainter painter(&image);
        tool->process(painter, image, true);
    }
    // the blur stays inside the dragged rectangle
    const QImage blurred = image.toImage();
    // A QRect made of two points includes both, so this is 61 x 31 pixels. It is the dragged area
    // without the margin that backupRect() adds.
    const QRect area = QRect(QPoint(40, 20), QPoint(100, 50));
    bool changedInside = false;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            if (blurred.pixel(x, y) == before.pixel(x, y))
                continue;
            QVERIFY2(area.contains(x, y), qPrintable(QString("changed outside at %1,%2").arg(x).arg(y)));
            changedInside = true;
        }
    // An image left as it was would meet the check for outside pixels too, so at least one pixel
    // must have changed.
    QVERIFY(changedInside);
    tool->undo(image);
    QCOMPARE(image.toImage(), before);
}

void ToolsTest::blurPreviewStaysInArea()
{
    const QPixmap image = patterned();
    const QImage original = image.toImage();
    QScopedPointer<CaptureTool> tool(drag(CaptureButton::TYPE_BLUR, {QPoint(50, 40), QPoint(150, 120)}));
    // The first end repeats the drag, the second pulls the same tool further, so the preview must
    // follow the current end point and not an earlier one.
    for (const QPoint &end : {QPoint(150, 120), QPoint(200, 160)}) {
        tool->drawMove(end);
        // A fresh copy in each round, so marks from the previous preview can't be counted. Pixmaps
        // share their data until one is painted on, so painting here leaves the source alone.
        QPixmap screen = image;
        {
            QPainter painter(&screen);
            tool->process(painter, image, false);
        }
        const QRect shown = QRect(QPoint(50, 40), end);
        const QImage painted = screen.toImage();
        bool changed = false;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x) {
                if (painted.pixel(x, y) == original.pixel(x, y))
                    continue;
                QVERIFY2(shown.contains(x, y), qPrintable(QString("preview outside at %1,%2").arg(x).arg(y)));
                changed = true;
            }
        // Keeps an empty preview from passing.
        QVERIFY(changed);
    }
    // the preview never paints into the image it reads
    QCOMPARE(image.toImage(), original);
}

void ToolsTest::actionToolRequests_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("requests");
    // The lists give the requests in the order they are sent, and an empty list means that
    // pressing the button sends none.
    QTest::newRow("undo") << 9 << QList<int>{CaptureTool::REQ_UNDO};
    QTest::newRow("redo") << 16 << QList<int>{CaptureTool::REQ_REDO};
    QTest::newRow("move") << 8 << QList<int>{CaptureTool::REQ_MOVE_MODE};
    QTest::newRow("size indicator") << 7 << QList<int>{};
    QTest::newRow("exit") << 12 << QList<int>{CaptureTool::REQ_CAPTURE_DONE};
    // The capture is reported as done before the window is requested; the comparison fails if the
    // two are swapped.
    QTest::newRow("pin") << 17 << QList<int>{CaptureTool::REQ_CAPTURE_DONE, CaptureTool::REQ_ADD_WINDOW};
    QTest::newRow("upload") << 13 << QList<int>{CaptureTool::REQ_CAPTURE_DONE, CaptureTool::REQ_ADD_WINDOW};
}

void ToolsTest::actionToolRequests()
{
    QFETCH(int, type);
    QFETCH(QList<int>, requests);
    // QSignalSpy can store an argument only if its type is registered.
    qRegisterMetaType<CaptureTool::Request>();
    QScopedPointer<CaptureTool> tool(ToolFactory().CreateTool(static_cast<CaptureButton::ButtonType>(type)));
    QSignalSpy spy(tool.data(), &CaptureTool::requestAction);
    CaptureContext c;
    c.screenshot = patterned(50, 40);
    tool->pressed(c);
    QList<int> seen;
    for (const auto &args : spy)
        seen << int(args.at(0).value<CaptureTool::Request>());
    QCOMPARE(seen, requests);
    // Action tools can't be selected for drawing, and they are valid without a drag, unlike the
    // tools in clickWithoutMoveIsInvalid().
    QVERIFY(!tool->isSelectable());
    QVERIFY(tool->isValid());
}

void ToolsTest::pinOpensAtGlobalSelection()
{
    PinTool tool;
    CaptureContext c;
    c.screenshot = patterned(400, 300);
    c.selection = QRect(30, 40, 120, 80);
    // A screen to the left of and above the main one. The window position is origin plus
    // selection: -1920 + 30 = -1890 and -200 + 40 = -160, with the size unchanged.
    c.screenOrigin = QPoint(-1920, -200);
    tool.pressed(c);
    QCOMPARE(tool.windowRect(), QRect(-1890, -160, 120, 80));
    // The case owns the widget and deletes it at the end. pressed() has to come before, since it
    // hands the tool the screenshot and the selection.
    QScopedPointer<QWidget> window(tool.widget());
    QVERIFY(window);
    QCOMPARE(window->metaObject()->className(), "PinWidget");
    QCOMPARE(window->geometry().topLeft(), QPoint(-1890, -160));
}

void ToolsTest::appLauncherOpensWindowOnSelection()
{
    QObject owner;
    AppLauncher tool;
    QVERIFY(tool.closeOnButtonPressed());
    QCOMPARE(tool.name(), QStringLiteral("App Launcher"));
    QCOMPARE(tool.description(), QStringLiteral("Choose an app to open the capture"));
    QVERIFY(AppLauncher::nameID().isEmpty());
    QString folder = QStringLiteral("x1");
    QVERIFY(tool.cssStr(folder, false).isEmpty());
    // The copy is a child of owner but is deleted first, by reset(). A QObject leaves its parent
    // when destroyed, so owner doesn't delete it again.
    QScopedPointer<CaptureTool> copy(tool.copy(&owner));
    QCOMPARE(copy->metaObject()->className(), "AppLauncher");
    QCOMPARE(copy->parent(), &owner);
    copy.reset();

    qRegisterMetaType<CaptureTool::Request>();
    // Set up after the copy is gone and before pressed(), so that it records exactly the requests
    // of this press.
    QSignalSpy spy(&tool, &CaptureTool::requestAction);
    CaptureContext c;
    c.screenshot = patterned(400, 300);
    c.selection = QRect(30, 40, 120, 80);
    tool.pressed(c);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<CaptureTool::Request>(), CaptureTool::REQ_CAPTURE_DONE);
    QCOMPARE(spy.at(1).at(0).value<CaptureTool::Request>(), CaptureTool::REQ_ADD_WINDOW);

    // An independent window that deletes itself on close.
    QPointer<QWidget> window(tool.widget());
    QVERIFY(window);
    QCOMPARE(window->metaObject()->className(), "AppLauncherWidget");
    QVERIFY(!window->parent());
    QCOMPARE(window->windowTitle(), QStringLiteral("Open With"));
    // The window deletes itself, so it is watched by a QPointer; an owning pointer would delete it
    // a second time.
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    window->show();
    window->close();
    // The deletion waits for the event loop, which QTRY_VERIFY keeps running until the pointer is
    // null or its timeout ends.
    QTRY_VERIFY(window.isNull());
}

// Pixmaps and widgets need a full application object, which this macro creates before the cases
// run.
QTEST_MAIN(ToolsTest)
#include "tst_tools.moc"
