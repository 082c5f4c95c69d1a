/*
 * Shows toasts on real windows and checks their look, place, movement and lifetime. A message
 * toast starts hidden above the window's contents, slides down to 10 pixels below their top edge,
 * and later deletes itself; a label toast appears at its final place at once. Because movement and
 * deletion need the event loop, the tests compare start positions directly and wait with the QTRY
 * macros for what comes later. The icon font has to be loaded before the first toast, which the
 * set-up does.
 */
#include "CToastMessage.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {
// Saves a picture of the widget when YQ_SCREENSHOT_DIR names a folder (to look at by hand).
void keepScreenshot(QWidget* widget, const QString& name)
{
    // Without the variable this does nothing. Saving does not create the folder and its result is
    // ignored, so a wrong path costs the picture but does not fail the test.
    const QString dir = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Reads the background colour at mid-height, 6 pixels in from the right edge: in a picture of 200
// x 30 that is the pixel (194, 15).
QColor colourInside(QWidget* toast)
{
    const QImage image = toast->grab().toImage();
    return image.pixelColor(image.width() - 6, image.height() / 2);
}
} // namespace

class TestToast : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void typeStyles_data();
    void typeStyles();
    void slidesInAndOut();
    void contentsMarginsRespected();
    void twoToastsStack();
    void longTextClipped();
    void noParentNoActiveWindow();
    void toastLabels();
    void requestErrorTips_data();
    void requestErrorTips();
};

void TestToast::initTestCase()
{
    YavClientGlobal::initIconFont();
}

void TestToast::typeStyles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QChar>("glyph");
    QTest::addColumn<QColor>("background");
    QTest::newRow("error") << 0 << QChar(0xE700) << QColor("#FEF0F0");
    QTest::newRow("info") << 1 << QChar(0xE701) << QColor("#F2F8FE");
    QTest::newRow("success") << 2 << QChar(0xE702) << QColor("#EAF6EC");
    QTest::newRow("warning") << 3 << QChar(0xE6FF) << QColor("#FFFBE6");
    // A type outside 0 to 3 still yields a toast, with a glyph of its own. The invalid colour
    // tells typeStyles() to check only that the background is neither the error nor the info one.
    QTest::newRow("out of range") << 7 << QChar(0xE6C5) << QColor();
}

void TestToast::typeStyles()
{
    QFETCH(int, type);
    QFETCH(QChar, glyph);
    QFETCH(QColor, background);
    QWidget window;
    window.resize(800, 500);
    window.setStyleSheet(QStringLiteral("background: white;"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CToastMessage* toast = CToastMessage::showMessage(QStringLiteral("上传成功 Upload finished"),
                                                      CToastMessage::TipType(type), &window, 3000, QStringLiteral("t"));
    QVERIFY(toast);
    QCOMPARE(toast->objectName(), QStringLiteral("t"));
    auto* icon = toast->findChild<QLabel*>(QStringLiteral("tip_icon"));
    QVERIFY(icon);
    QCOMPARE(icon->text(), QString(glyph));
    QCOMPARE(icon->property("itype").toInt(), type);
    QCOMPARE(toast->findChild<QWidget*>(QStringLiteral("main_widget"))->property("mtype").toInt(), type);
    QCOMPARE(toast->height(), 30);
    // In the client's font; previously "Microsoft YaHei", which Debian lacks.
    QCOMPARE(YqPaintedTexts::familiesOf(toast->findChild<QLabel*>(QStringLiteral("tip_text")), QStringLiteral("Upload")),
             QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
    // grab() renders the widget itself, so the colour can be read while the toast is still sliding
    // in from above the window.
    const QColor inside = colourInside(toast);
    if (background.isValid())
        QCOMPARE(inside.name(), background.name().toLower());
    else
        QVERIFY(inside != QColor("#FEF0F0") && inside != QColor("#F2F8FE"));
    QTRY_COMPARE_WITH_TIMEOUT(toast->y(), 10, 2000);
    keepScreenshot(&window, QStringLiteral("toast-type-%1").arg(type));
}

void TestToast::slidesInAndOut()
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The toast deletes itself, and a QPointer turns null at that moment; a plain pointer would
    // dangle by the end of this test.
    QPointer<CToastMessage> toast = CToastMessage::showMessage(QStringLiteral("hello"), CToastMessage::TipInfo, &window, 800, QString());
    QVERIFY(toast);
    const int height = toast->height();
    // QRect::center() works in whole numbers: a contents width of 600 covers 0 to 599 and has its
    // centre at 299, so a toast 200 wide would stand at x = 199.
    QCOMPARE(toast->x(), window.contentsRect().center().x() - toast->width() / 2);
    // Above the top edge, and no higher than the starting point: with a height of 30 that is y =
    // -40.
    QVERIFY(toast->y() < 0 && toast->y() >= -height - 10);
    QTRY_COMPARE_WITH_TIMEOUT(toast->pos().y(), 10, 1500);
    // After the hold (counted from the start) it slides out and is deleted.
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 3000);
}

void TestToast::contentsMarginsRespected()
{
    QWidget window;
    window.resize(600, 400);
    // These margins leave contents from x = 100 to 579 and from y = 50 down, so the centre moves
    // from 299 to 339. A toast placed by the whole window instead of its contents fails both
    // comparisons.
    window.setContentsMargins(100, 50, 20, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CToastMessage* toast = CToastMessage::showMessage(QStringLiteral("margins"), CToastMessage::TipSuccess, &window, 3000, QString());
    const QRect contents = window.contentsRect();
    QCOMPARE(toast->x(), contents.center().x() - toast->width() / 2);
    // Read before the event loop runs again, so this is still the starting point: 50 - 30 - 10 =
    // 10. The slide then ends at 50 + 10 = 60.
    QCOMPARE(toast->y(), contents.top() - toast->height() - 10);
    QTRY_COMPARE_WITH_TIMEOUT(toast->y(), contents.top() + 10, 1500);
}

void TestToast::twoToastsStack()
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CToastMessage* first = CToastMessage::showMessage(QStringLiteral("same width"), CToastMessage::TipInfo, &window, 3000, QString());
    CToastMessage* second = CToastMessage::showMessage(QStringLiteral("same width"), CToastMessage::TipError, &window, 3000, QString());
    QVERIFY(first != second);
    // Equal texts give equal widths and so the same x. The second toast ends up exactly over the
    // first, not below it, and the 3000 ms hold keeps the first one alive for the count.
    QTRY_COMPARE_WITH_TIMEOUT(second->pos(), first->pos(), 1500);
    const QList<CToastMessage*> toasts = window.findChildren<CToastMessage*>();
    QCOMPARE(toasts.size(), 2);
    // The later one is on top: the last child in stacking order.
    QCOMPARE(window.children().last(), second);
}

void TestToast::longTextClipped()
{
    QWidget window;
    window.resize(1200, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString text = QString(QStringLiteral("很长的提示文字 ")).repeated(20);
    CToastMessage* toast = CToastMessage::showMessage(text, CToastMessage::TipWarning, &window, 3000, QString());
    // The width stops at 640 although the window offers 1200. The label keeps the whole text,
    // neither shortened nor wrapped, so just the painted part is cut.
    QCOMPARE(toast->width(), 640);
    auto* label = toast->findChild<QLabel*>(QStringLiteral("tip_text"));
    QCOMPARE(label->text(), text);
    QVERIFY(!label->wordWrap());
    QTRY_COMPARE_WITH_TIMEOUT(toast->y(), 10, 1500);
    keepScreenshot(&window, QStringLiteral("toast-long"));
}

void TestToast::noParentNoActiveWindow()
{
    // A precondition for the null results: with no parent given and no active window, there is
    // nothing to show a toast on. Callers have to be ready for a null pointer.
    QVERIFY(!QApplication::activeWindow());
    QCOMPARE(CToastMessage::showMessage(QStringLiteral("x"), CToastMessage::TipInfo, nullptr, 3000, QString()), nullptr);
    QCOMPARE(CToastLabel::showMessage(QStringLiteral("x"), nullptr, 2000, QString()), nullptr);
    QCOMPARE(CToastLabel::showMessage(QStringLiteral("x"), nullptr, QRect(0, 100, 10, 10), 2000, QString()), nullptr);
}

void TestToast::toastLabels()
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<CToastLabel> centred = CToastLabel::showMessage(QStringLiteral("已复制"), &window, 300, QStringLiteral("copied"));
    QVERIFY(centred);
    QCOMPARE(centred->objectName(), QStringLiteral("copied"));
    QCOMPARE(YqPaintedTexts::familiesOf(centred, QStringLiteral("已复制")), QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
    QCOMPARE(centred->x(), window.contentsRect().center().x() - centred->width() / 2);
    QCOMPARE(centred->y(), window.contentsRect().center().y() - centred->height() / 2);
    // Three pixels in from the left edge, at mid-height. Low red and green values tell the dark
    // label from the light message toasts.
    const QColor inside = centred->grab().toImage().pixelColor(3, centred->height() / 2);
    QVERIFY(inside.red() < 80 && inside.green() < 80);
    keepScreenshot(&window, QStringLiteral("toast-label"));
    const QRect anchor(100, 300, 50, 20);
    CToastLabel* above = CToastLabel::showMessage(QStringLiteral("above"), &window, anchor, 2000, QString());
    // The label sits on the anchor without a gap: its lower edge, y plus height, is at 300.
    QCOMPARE(above->y() + above->height(), anchor.top());
    QTRY_VERIFY_WITH_TIMEOUT(centred.isNull(), 2000);
}

// Three codes have texts of their own, which win over the message passed in; another non-zero code
// shows that message. An empty text here means that no toast may appear at all.
void TestToast::requestErrorTips_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("server") << 10000 << QStringLiteral("请求失败，服务器错误");
    QTest::newRow("time-out ignores the message") << 10001 << QStringLiteral("请求超时");
    QTest::newRow("network") << 10002 << QStringLiteral("请求失败，请检测网络");
    QTest::newRow("other shows the message") << 42 << QStringLiteral("server said no");
    QTest::newRow("no error") << 0 << QString();
}

void TestToast::requestErrorTips()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The call below names no window, so the toast goes to the active one. Activation can take a
    // while, hence the wait before the call.
    QApplication::setActiveWindow(&window);
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    YavClientGlobal::showRequestErrorTips(code, QStringLiteral("server said no"));
    const QList<CToastMessage*> toasts = window.findChildren<CToastMessage*>();
    QCOMPARE(toasts.size(), text.isEmpty() ? 0 : 1);
    if (!text.isEmpty()) {
        QCOMPARE(toasts.first()->findChild<QLabel*>(QStringLiteral("tip_text"))->text(), text);
        QCOMPARE(toasts.first()->findChild<QLabel*>(QStringLiteral("tip_icon"))->property("itype").toInt(), 0);
    }
}

QTEST_MAIN(TestToast)
#include "tst_toast.moc"
