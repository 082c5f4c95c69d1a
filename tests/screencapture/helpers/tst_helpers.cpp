// Shared helpers, compiled-in images, button-type tables, the tool factory and capture buttons.
#include "actiontools.h"
#include "capturebutton.h"
#include "confighandler.h"
#include "drawingtools.h"
#include "globalvalues.h"
#include "toolfactory.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

// Several tables here go by the number of a CaptureButton type, 0 to 17: the priorities, the class
// names and the tool texts. A new or moved type means changing them together, along with the loops
// that stop at 18 and the out-of-range check that starts there.
class HelpersTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { ConfigHandler().setDefaults(); }

    void colorIsDark_data();
    void colorIsDark();
    void buttonBaseSizeFollowsFont();
    void resourcesLoadWithoutRegistration_data();
    void resourcesLoadWithoutRegistration();
    void resourceSetRegistration();
    void iterableTypes();
    void priorities_data();
    void priorities();
    void factoryCreatesEveryType();
    void factoryRejectsOutOfRange();
    void toolTexts_data();
    void toolTexts();
    void buttonSheetsAndSizes();
    void onlyLeftPressEmits();
    void colorSheet();
};

void HelpersTest::colorIsDark_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("contrast");
    // A light colour gets darker by 45 per channel and a dark one lighter by 30: white gives 255 -
    // 45 = 210, black 0 + 30 = 30.
    QTest::newRow("white") << QColor(255, 255, 255) << false << QColor(210, 210, 210);
    QTest::newRow("black") << QColor(0, 0, 0) << true << QColor(30, 30, 30);
    // 153/255 = 0.6 on every channel: the weighted sum is exactly 0.6
    QTest::newRow("sum exactly 0.6") << QColor(153, 153, 153) << true << QColor(183, 183, 183);
    // 154/255 is about 0.604, over the limit, so the colour counts as light and the contrast drops
    // from 183 in the row above to 154 - 45 = 109.
    QTest::newRow("just above 0.6") << QColor(154, 154, 154) << false << QColor(109, 109, 109);
    // Green would reach 285 and stops at 255.
    QTest::newRow("pure green 0.59") << QColor(0, 255, 0) << true << QColor(30, 255, 30);
    // Blue would fall to 20 - 45 = -25 and stops at 0.
    QTest::newRow("yellow clamps") << QColor(255, 255, 20) << false << QColor(210, 210, 0);
}

void HelpersTest::colorIsDark()
{
    QFETCH(QColor, color);
    QFETCH(bool, dark);
    QFETCH(QColor, contrast);
    QCOMPARE(ColorUtils::colorIsDark(color), dark);
    QCOMPARE(ColorUtils::contrastColor(color), contrast);
    // The alpha of 7 is not carried over: the contrast colour comes out opaque.
    QCOMPARE(ColorUtils::contrastColor(QColor(color.red(), color.green(), color.blue(), 7)).alpha(), 255);
}

void HelpersTest::buttonBaseSizeFollowsFont()
{
    const int spacing = QFontMetrics(QApplication::font()).lineSpacing();
    // The conversion to int cuts the fraction: a line spacing of 17 gives 37.4 and so 37.
    QCOMPARE(GlobalValues::buttonBaseSize(), int(spacing * 2.2));
    QCOMPARE(PathInfo::whiteIconPath(), QStringLiteral(":/img/buttonIconsWhite/"));
    QCOMPARE(PathInfo::blackIconPath(), QStringLiteral(":/img/buttonIconsBlack/"));
    QVERIFY(PathInfo::translationsPaths().endsWith(QStringLiteral("/translations")));
}

void HelpersTest::resourcesLoadWithoutRegistration_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    const QStringList square = {"arrow", "cancel", "circle", "close", "copy", "download", "line",
                                "mark", "mosaic", "move", "pen", "rect"};
    for (const QString &name : square) {
        QTest::newRow(qPrintable(name)) << ":img/dpi/x1/" + name + ".png" << QSize(24, 24);
        QTest::newRow(qPrintable(name + "_hover")) << ":img/dpi/x1/" + name + "_hover.png" << QSize(24, 24);
    }
    QTest::newRow("send") << ":img/dpi/x1/send.png" << QSize(60, 24);
    QTest::newRow("send_hover") << ":img/dpi/x1/send_hover.png" << QSize(60, 24);
    QTest::newRow("seperator") << ":img/dpi/x1/seperator.png" << QSize(1, 18);
    // A default QSize is invalid, which the test takes to mean that the path must not load.
    QTest::newRow("no x2 folder") << ":img/dpi/x2/pen.png" << QSize();
    QTest::newRow("no undo image") << ":img/dpi/x1/undo.png" << QSize();
}

void HelpersTest::resourcesLoadWithoutRegistration()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    if (!size.isValid()) {
        QVERIFY(image.isNull());
        return;
    }
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
}

// Qt's resource compiler generates these two for the graphics resource set. They are declared
// outside the class because the generated functions are global.
int qInitResources_graphics();
int qCleanupResources_graphics();

void HelpersTest::resourceSetRegistration()
{
    QCOMPARE(qCleanupResources_graphics(), 1);
    QVERIFY(QImage(":img/dpi/x1/pen.png").isNull());
    // Puts the images back, as the registration is shared by the whole process and the button
    // tests below name files from the same set.
    QCOMPARE(qInitResources_graphics(), 1);
    QCOMPARE(QImage(":img/dpi/x1/pen.png").size(), QSize(24, 24));
}

void HelpersTest::iterableTypes()
{
    const auto types = CaptureButton::getIterableButtonTypes();
    QCOMPARE(types.size(), 15);
    // The list has its own order: the blur type is number 15 but stands at index 7, which is also
    // its priority. The 18 types less undo, redo and pin leave 15 entries.
    QCOMPARE(types.at(7), CaptureButton::TYPE_BLUR);
    QVERIFY(!types.contains(CaptureButton::TYPE_UNDO));
    QVERIFY(!types.contains(CaptureButton::TYPE_REDO));
    QVERIFY(!types.contains(CaptureButton::TYPE_PIN));
    QCOMPARE(types.last(), CaptureButton::TYPE_SEND);
}

void HelpersTest::priorities_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("priority");
    // The index is the type number. Types 7, 9, 16 and 17 share priority 14, so a priority does
    // not identify a type; type 14 has the highest value, 16.
    const int expected[18] = {0, 1, 2, 3, 4, 5, 6, 14, 9, 14, 10, 11, 12, 13, 16, 7, 14, 14};
    for (int t = 0; t < 18; ++t)
        QTest::newRow(QMetaEnum::fromType<CaptureButton::ButtonType>().valueToKey(t)) << t << expected[t];
}

void HelpersTest::priorities()
{
    QFETCH(int, type);
    QFETCH(int, priority);
    QCOMPARE(CaptureButton::getPriorityByButton(static_cast<CaptureButton::ButtonType>(type)), priority);
}

void HelpersTest::factoryCreatesEveryType()
{
    // The names are compared with the meta-object's className, so a tool class without its own
    // Q_OBJECT would report its base class here.
    const char *classes[18] = {"PencilTool", "LineTool", "ArrowTool", "SelectionTool", "RectangleTool",
                               "CircleTool", "MarkerTool", "SizeIndicatorTool", "MoveTool", "UndoTool",
                               "CopyTool", "SaveTool", "ExitTool", "ImgurUploaderTool", "SendTool",
                               "BlurTool", "RedoTool", "PinTool"};
    // Owns the tools made in the loop and deletes them when the test ends.
    QObject parent;
    for (int t = 0; t < 18; ++t) {
        CaptureTool *tool = ToolFactory().CreateTool(static_cast<CaptureButton::ButtonType>(t), &parent);
        QVERIFY(tool);
        QCOMPARE(tool->metaObject()->className(), classes[t]);
        QCOMPARE(tool->parent(), &parent);
        CaptureTool *copy = tool->copy(&parent);
        QCOMPARE(copy->metaObject()->className(), classes[t]);
    }
}

void HelpersTest::factoryRejectsOutOfRange()
{
    // 18 is one past the last type and -1 one before the first; both must give null rather than a
    // tool.
    QVERIFY(!ToolFactory().CreateTool(static_cast<CaptureButton::ButtonType>(18)));
    QVERIFY(!ToolFactory().CreateTool(static_cast<CaptureButton::ButtonType>(-1)));
}

void HelpersTest::toolTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("selectable");
    QTest::newRow("pencil") << 0 << "Pencil" << "铅笔工具" << false << true;
    QTest::newRow("line") << 1 << "Line" << "线形工具" << false << true;
    QTest::newRow("selection") << 3 << "Rectangular Selection" << "矩形工具" << false << true;
    QTest::newRow("marker") << 6 << "Marker" << "高亮工具" << false << true;
    QTest::newRow("move") << 8 << "Move" << "移动截图" << false << false;
    QTest::newRow("undo") << 9 << "Undo" << "Undo the last modification" << false << false;
    QTest::newRow("copy") << 10 << "Copy" << "拷贝到黏贴板" << true << false;
    QTest::newRow("exit") << 12 << "Exit" << "退出截图" << true << false;
    QTest::newRow("upload off") << 13 << "Image Uploader"
                                << "Image upload is off: no upload service is set up." << true << false;
    QTest::newRow("send") << 14 << "发送" << "发送截图" << true << false;
    QTest::newRow("blur") << 15 << "Blur" << "马赛克工具" << false << true;
    QTest::newRow("redo") << 16 << "Redo" << "Redo the next modification" << false << false;
    QTest::newRow("pin") << 17 << "Pin Tool" << "Pin image on the desktop" << true << false;
}

void HelpersTest::toolTexts()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, closes);
    QFETCH(bool, selectable);
    // No parent is given, so the scoped pointer deletes the tool, also when a failed QCOMPARE
    // leaves the test early.
    QScopedPointer<CaptureTool> tool(ToolFactory().CreateTool(static_cast<CaptureButton::ButtonType>(type)));
    QCOMPARE(tool->name(), name);
    QCOMPARE(tool->description(), description);
    QCOMPARE(tool->closeOnButtonPressed(), closes);
    QCOMPARE(tool->isSelectable(), selectable);
    // One column serves both flags: in these rows a tool shows a mouse preview exactly when it can
    // be selected.
    QCOMPARE(tool->showMousePreview(), selectable);
    QCOMPARE(SendTool::nameID(), QStringLiteral("发送"));
    // nameID can differ from name(): for the pencil it is empty while name() is Pencil, so it
    // cannot serve as a key for all tools.
    QVERIFY(PencilTool::nameID().isEmpty());
}

void HelpersTest::buttonSheetsAndSizes()
{
    // Declared before the buttons so that it is destroyed after them; otherwise it would delete
    // children that live on the stack.
    QWidget host;
    CaptureButton pencil(CaptureButton::TYPE_PENCIL, &host);
    // never given a folder: the sheet names an empty folder
    pencil.updateNormalCss();
    // The base class is named because CaptureButton's own styleSheet() returns another text, the
    // colour sheet compared in colorSheet.
    QVERIFY(pencil.QPushButton::styleSheet().contains("url(:img/dpi//pen.png)"));
    QString x1 = QStringLiteral("x1");
    pencil.updateCss(x1);
    QCOMPARE(pencil.QPushButton::styleSheet(),
             QStringLiteral("QPushButton{image:url(:img/dpi/x1/pen.png);border:0px;}"
                            "QPushButton::hover{image:url(:img/dpi/x1/pen_hover.png);border:0px;}"));
    // Keeps the folder given to updateCss and shows the hover image all the time, with no separate
    // hover rule.
    pencil.updateHighCss();
    QCOMPARE(pencil.QPushButton::styleSheet(), QStringLiteral("QPushButton{image:url(:img/dpi/x1/pen_hover.png);border:0px;}"));
    QCOMPARE(pencil.size(), QSize(24, 24));
    QCOMPARE(pencil.toolTip(), QStringLiteral("铅笔工具"));

    CaptureButton send(CaptureButton::TYPE_SEND, &host);
    QCOMPARE(send.size(), QSize(60, 24));
    CaptureButton size(CaptureButton::TYPE_SELECTIONINDICATOR, &host);
    QCOMPARE(size.font().pointSize(), 7);
    QCOMPARE(size.font().weight(), 75);

    // the arrow's folder is fixed; redo always uses its normal sheet
    CaptureButton arrow(CaptureButton::TYPE_ARROW, &host);
    QString x2 = QStringLiteral("x2");
    arrow.updateCss(x2);
    QVERIFY(arrow.QPushButton::styleSheet().contains("dpi/x1/arrow.png"));
    CaptureButton redo(CaptureButton::TYPE_REDO, &host);
    redo.updateCss(x1);
    const QString normal = redo.QPushButton::styleSheet();
    redo.updateHighCss();
    QCOMPARE(redo.QPushButton::styleSheet(), normal);
}

void HelpersTest::onlyLeftPressEmits()
{
    CaptureButton button(CaptureButton::TYPE_EXIT);
    QSignalSpy pressedButton(&button, &CaptureButton::pressedButton);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mousePress(&button, Qt::RightButton);
    QTest::mousePress(&button, Qt::MiddleButton);
    QCOMPARE(pressedButton.count(), 0);
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(pressedButton.count(), 1);
    QCOMPARE(pressedButton.at(0).at(0).value<CaptureButton *>(), &button);
    // A full left press and release gives no clicked signal, so code that uses this button has to
    // connect to pressedButton, which fires on the press.
    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);
}

void HelpersTest::colorSheet()
{
    // A static setting, made before the button exists. Black is dark, so the text turns white and
    // the hover colour is 0 + 30 = 30, hex 1e, on each channel.
    CaptureButton::setColor(QColor(0, 0, 0));
    CaptureButton button(CaptureButton::TYPE_COPY);
    const int half = GlobalValues::buttonBaseSize() / 2;
    QCOMPARE(button.styleSheet(),
             QStringLiteral("CaptureButton { border-radius: %1;background-color: #000000; color: white }"
                            "CaptureButton:hover { background-color: #1e1e1e; }"
                            "CaptureButton:pressed:!hover { background-color: #000000; }").arg(half));
    ConfigHandler().setUIMainColor(QColor(255, 255, 255));
    const QString global = CaptureButton::globalStyleSheet();
    QVERIFY(global.contains("background-color: #ffffff; color: black"));
    // The background follows the configured white and the text turns black, while the hover colour
    // is still the one that black gives; white would give 210, hex d2.
    QVERIFY(global.contains("hover { background-color: #1e1e1e; }"));
}

QTEST_MAIN(HelpersTest)
#include "tst_helpers.moc"
