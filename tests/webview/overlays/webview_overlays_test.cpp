// The overlays of both styles: placement, texts, styles, the theme restyle and the logo.
// With YQ_WEBVIEW_SCREENSHOT_DIR set, each overlay is also saved there as a PNG to look at.
#include "CYqYavWebView.h"
#include "WebEngineTestSupport.h"
#include "YqYavWebViewSetup.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QMovie>
#include <QLabel>
#include <QPainter>
#include <QtTest>

using namespace WebEngineTest;

namespace {

// Builds the view settings for the tests below. The three colours stay fixed, so expected style
// sheets can be written out as literal text; the white background, for example, comes back as
// rgba(255,255,255,1) in the background's style sheet.
CYqYavWebViewConfig config(int compactStyle, bool showLogo)
{
    CYqYavWebViewConfig c;
    c.compactStyle = compactStyle;
    c.showLogo = showLogo;
    c.backgroundColor = QStringLiteral("rgba(255,255,255,1)");
    c.iconColor = QStringLiteral("rgba(0,0,0,0.5)");
    c.textColor = QStringLiteral("rgba(0,0,0,0.5)");
    return c;
}

// Pixels of the picture that are drawn (not transparent), and the picture's size.
int drawnPixels(const QImage& picture)
{
    int drawn = 0;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // Each comparison adds 0 or 1, so the sum is a pixel count. An alpha of 128 or less counts as
    // not drawn, which keeps faint edge pixels out.
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            drawn += qAlpha(argb.pixel(x, y)) > 128;
    return drawn;
}

// The picture a label's style sheet names with border-image:url(...).
QString styledPicture(const QWidget* label)
{
    const QString style = label->styleSheet();
    // A missing "url(" gives -1 + 4 = 3, and a found one gives at least 4, so from < 4 means "no
    // picture named". For "QLabel{border-image:url(a.png);}" from is 24, just after the bracket,
    // and the text up to the next ")" is returned: "a.png".
    const int from = style.indexOf(QLatin1String("url(")) + 4;
    return from < 4 ? QString() : style.mid(from, style.indexOf(QLatin1Char(')'), from) - from);
}

// Does nothing unless the variable is set, so an ordinary run neither waits nor writes files. The
// grab takes the view with its child widgets, in whatever state the calling test has brought it
// to.
void saveShot(QWidget* view, const QString& name)
{
    const QString dir = qEnvironmentVariable("YQ_WEBVIEW_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // Lets the event loop run, so that pending layout and paint events are handled before the
    // picture is taken.
    QTest::qWait(100);
    view->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// Each test builds its own view and looks inside it through CYqYavWebViewTestAccess. What the
// tests share is the CYqYavCore singleton and the icon font, so a test that changes the singleton
// can affect the ones after it unless the value is put back.
class WebViewOverlaysTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row. It undoes
    // what other tests leave in the singleton: hideWebLoading set to true and the lesson data of a
    // recording room. The theme is not reset here.
    void init()
    {
        CYqYavCore* core = CYqYavCore::instance();
        core->appConfig.hideWebLoading = false;
        core->courseInfo = CourseInfo();
        // A named font makes the glyph checks definite:
        // glyphsKeepTheLibraryFontUnderTheWindowsButtonRule expects exactly this family in the
        // painted text.
        QFont font(QStringLiteral("DejaVu Sans"));
        YqYavWebView::setWebViewIconFont(font);
    }

    // The expected rectangles are centred in the view. At 800x600 the loading overlay of 200x180
    // sits at (800-200)/2 = 300, (600-180)/2 = 210, and the refresh overlay of 250x300 at 275,
    // 150. The odd size pins the rounding: (801-200)/2 = 300.5 must become 300.
    void placement_data()
    {
        QTest::addColumn<int>("compactStyle");
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<QRect>("loading");
        QTest::addColumn<QRect>("refresh");
        QTest::newRow("compact 400x300") << 1 << QSize(400, 300) << QRect(100, 115, 200, 70) << QRect(100, 115, 200, 70);
        QTest::newRow("window 800x600") << 0 << QSize(800, 600) << QRect(300, 210, 200, 180)
                                        << QRect(275, 150, 250, 300);
        QTest::newRow("window, odd size") << 0 << QSize(801, 601) << QRect(300, 210, 200, 180)
                                          << QRect(275, 150, 250, 300);
    }

    void placement()
    {
        QFETCH(int, compactStyle);
        QFETCH(QSize, viewSize);
        QFETCH(QRect, loading);
        QFETCH(QRect, refresh);
        // The logo is asked for in the window style only.
        CYqYavWebView view(QString(), nullptr, config(compactStyle, compactStyle == 0));
        CYqYavWebViewTestAccess access(&view);
        view.resize(viewSize);
        view.show();
        view.showLoadingWidget();
        QCOMPARE(access.background()->geometry(), QRect(QPoint(0, 0), viewSize));
        QCOMPARE(access.loading()->geometry(), loading);
        saveShot(&view, QStringLiteral("%1-loading").arg(compactStyle ? "compact" : "window"));
        view.showRefreshWidgetForLoadTimeout();
        QCOMPARE(access.refresh()->geometry(), refresh);
        // The two overlays exclude each other: showing the refresh overlay has to take the loading
        // overlay away.
        QVERIFY(!access.overlayShowing(access.loading()));
        saveShot(&view, QStringLiteral("%1-timeout").arg(compactStyle ? "compact" : "window"));
        view.showRefreshWidgetForLoadFailed();
        saveShot(&view, QStringLiteral("%1-failed").arg(compactStyle ? "compact" : "window"));
        // Placed again on resize.
        view.resize(viewSize * 2);
        // Only the position is compared, worked out from the doubled view and the overlay's
        // unchanged size. For the 800x600 row that is (1600-250)/2 = 675 and (1200-300)/2 = 450.
        QCOMPARE(access.refresh()->pos(),
                 QPoint((viewSize.width() * 2 - refresh.width()) / 2, (viewSize.height() * 2 - refresh.height()) / 2));
        QCOMPARE(access.background()->size(), viewSize * 2);
    }

    void windowStyleLogoAndCloseButton()
    {
        CYqYavWebView view(QString(), nullptr, config(0, true));
        CYqYavWebViewTestAccess access(&view);
        view.resize(800, 600);
        view.show();
        // Both widgets are placed from the right edge of the 800 pixel wide view. The logo ends at
        // 639+141 = 780, leaving 20 pixels, the same as its top margin; the close button ends at
        // 768+20 = 788, leaving 12 on both sides.
        QCOMPARE(access.logo()->geometry(), QRect(639, 20, 141, 33));
        QCOMPARE(access.closeButton()->geometry(), QRect(768, 12, 20, 20));
        QCOMPARE(access.closeButton()->text(), QString(QChar(0xE653)));
        QCOMPARE(access.closeButton()->font().pixelSize(), 14);
        // The button must not take the keyboard focus, while the background below can hold it by
        // click or by Tab.
        QCOMPARE(access.closeButton()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(access.background()->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(access.background()->styleSheet(), QStringLiteral("QWidget{background-color:rgba(255,255,255,1);}"));
    }

    void compactStyleHasNoCloseButtonOrLogoWithoutTheSwitch()
    {
        CYqYavWebView view(QString(), nullptr, config(1, false));
        CYqYavWebViewTestAccess access(&view);
        // Both are expected to be null, not merely hidden, so code that uses them has to check the
        // pointer first.
        QVERIFY(!access.closeButton());
        QVERIFY(!access.logo());
    }

    void logoOfTheLesson_data()
    {
        QTest::addColumn<bool>("recordingRoom");
        QTest::addColumn<QString>("image");
        QTest::newRow("recording room") << true << ":res/images/logo_halbrook.png";
        QTest::newRow("any other lesson") << false << ":res/images/logo_yav.png";
    }

    void logoOfTheLesson()
    {
        QFETCH(bool, recordingRoom);
        QFETCH(QString, image);
        // A reference into the singleton, so the assignments below are seen by isRECRoom() and by
        // the view. They are made before the view is constructed, because the logo's style is read
        // straight after construction.
        CourseInfo& course = CYqYavCore::instance()->courseInfo;
        course = CourseInfo();
        if (recordingRoom) {
            course.grindingScenario = 4;
            course.courseMark = 4;
        }
        // Checks the set-up itself: both fields at 4 must make a recording room, and a default
        // CourseInfo must not. If that rule changes, the test stops here instead of at a puzzling
        // picture mismatch.
        QCOMPARE(CYqYavCore::instance()->isRECRoom(), recordingRoom);
        CYqYavWebView view(QString(), nullptr, config(1, true));
        QLabel* logo = CYqYavWebViewTestAccess(&view).logo();
        QCOMPARE(logo->styleSheet(), QStringLiteral("QLabel{border-image:url(%1);}").arg(image));
        // The picture is there, and the label shows it over the white background.
        QCOMPARE(QImage(image).size(), QSize(141, 33));
        // The label is painted onto plain white, so transparent parts of the logo end up white and
        // do not count as drawn.
        QImage shown(logo->size(), QImage::Format_RGB32);
        shown.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&shown);
            painter.drawPixmap(0, 0, logo->grab());
        }
        int drawn = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                drawn += QColor(shown.pixel(x, y)).lightness() < 200;
        // More than a third of the label must be clearly darker than white: over 141*33/3 = 1551
        // pixels. An empty label, or one whose picture failed to load, stays below that.
        QVERIFY2(drawn > shown.width() * shown.height() / 3, qPrintable(QString::number(drawn)));
    }

    void refreshTexts_data()
    {
        QTest::addColumn<int>("compactStyle");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<QString>("mainText");
        QTest::addColumn<QString>("secondText");
        QTest::addColumn<QString>("iconImage");
        // The second text is empty for the compact style because that style puts the whole message
        // in one line; the window style splits it over two labels.
        QTest::newRow("compact time-out") << 1 << true << "加载超时，请点击刷新重试" << "" << "webloadtimeout";
        QTest::newRow("compact failure") << 1 << false << "加载失败，请点击刷新重试" << "" << "webloadfailed";
        QTest::newRow("window time-out") << 0 << true << "加载超时" << "请点击重新加载" << "webloadtimeout";
        QTest::newRow("window failure") << 0 << false << "当前网络异常" << "请检查网络设置或刷新重试" << "webloadfailed";
    }

    void refreshTexts()
    {
        QFETCH(int, compactStyle);
        QFETCH(bool, timedOut);
        QFETCH(QString, mainText);
        QFETCH(QString, secondText);
        QFETCH(QString, iconImage);
        CYqYavWebView view(QString(), nullptr, config(compactStyle, false));
        CYqYavWebViewTestAccess access(&view);
        view.resize(600, 400);
        view.show();
        if (timedOut)
            view.showRefreshWidgetForLoadTimeout();
        else
            view.showRefreshWidgetForLoadFailed();
        QCOMPARE(access.refreshText()->text(), mainText);
        // Checked for both styles: the icon is given its picture even in the compact style, where
        // it is not shown.
        QVERIFY(access.refreshIcon()->styleSheet().contains(iconImage + QStringLiteral(".png")));
        if (compactStyle) {
            QVERIFY(!access.overlayShowing(access.refreshSecondText()));
            QVERIFY(!access.overlayShowing(access.refreshIcon()));
            QCOMPARE(access.refreshButton()->text(), QString(QChar(0xE6FC)));
            QCOMPARE(access.refreshButton()->font().pixelSize(), 24);
            // The x position centres the button in the 200 pixel wide compact overlay: (200-36)/2
            // = 82.
            QCOMPARE(access.refreshButton()->geometry(), QRect(82, 0, 36, 36));
        } else {
            QCOMPARE(access.refreshSecondText()->text(), secondText);
            QVERIFY(access.overlayShowing(access.refreshIcon()));
            QCOMPARE(access.refreshButton()->text(), QStringLiteral("刷新重试"));
            // Centred in the 250 pixel wide window overlay: (250-110)/2 = 70.
            QCOMPARE(access.refreshButton()->geometry(), QRect(70, 190, 110, 36));
        }
    }

    void picturesAreShipped_data()
    {
        QTest::addColumn<int>("compactStyle");
        QTest::addColumn<int>("cover"); // 0 loading, 1 time-out, 2 failure
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("size");
        // The sizes are those on screen. For the animations that is the movie's scaled size if it
        // has one, otherwise the size of the frame itself.
        QTest::newRow("panel loading spinner") << 1 << 0 << ":res/gif/wait.gif" << QSize(30, 30);
        QTest::newRow("window loading animation") << 0 << 0 << ":res/gif/loading.gif" << QSize(200, 180);
        QTest::newRow("window time-out picture") << 0 << 1 << ":res/images/message/webloadtimeout.png" << QSize(176, 124);
        QTest::newRow("window failure picture") << 0 << 2 << ":res/images/message/webloadfailed.png" << QSize(176, 124);
    }

    // Each cover shows a picture of the library's own, whatever other library is loaded.
    void picturesAreShipped()
    {
        QFETCH(int, compactStyle);
        QFETCH(int, cover);
        QFETCH(QString, picture);
        QFETCH(QSize, size);
        CYqYavWebView view(QString(), nullptr, config(compactStyle, false));
        CYqYavWebViewTestAccess access(&view);
        view.resize(800, 600);
        view.show();
        // The visibility checks and the grabs below need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (cover == 0) {
            view.showLoadingWidget();
            QMovie* movie = access.loadingMovie();
            QVERIFY(movie);
            QCOMPARE(movie->fileName(), picture);
            QVERIFY2(movie->isValid(), qPrintable(picture));
            // A single frame would load without error but would not move.
            QVERIFY(movie->frameCount() > 1);
            QCOMPARE(movie->state(), QMovie::Running);
            QCOMPARE(access.loadingIcon()->movie(), movie);
            QVERIFY(access.overlayShowing(access.loadingIcon()));
            QImage frame = movie->currentImage();
            // An unset scaled size is empty, and scaling to it would give a null image, so the
            // frame is then kept as it is.
            if (!movie->scaledSize().isEmpty())
                frame = frame.scaled(movie->scaledSize());
            QCOMPARE(frame.size(), size);
            // One twentieth of the area is enough for a thin spinner: 30*30/20 = 45 pixels, or
            // 1800 for the 200x180 animation. A blank first frame fails.
            QVERIFY2(drawnPixels(frame) > size.width() * size.height() / 20, qPrintable(QString::number(drawnPixels(frame))));
        } else {
            if (cover == 1)
                view.showRefreshWidgetForLoadTimeout();
            else
                view.showRefreshWidgetForLoadFailed();
            QLabel* icon = access.refreshIcon();
            QVERIFY(access.overlayShowing(icon));
            QCOMPARE(styledPicture(icon), picture);
            const QImage image(picture);
            QCOMPARE(image.size(), size);
            // With the label exactly as large as the picture, border-image draws it without
            // stretching.
            QCOMPARE(icon->size(), size);
            // A valid file can still be an empty picture, so over a fifth of it has to be opaque:
            // more than 176*124/5 = 4364 pixels.
            QVERIFY2(drawnPixels(image) > size.width() * size.height() / 5, qPrintable(QString::number(drawnPixels(image))));
            // What the label paints over the page's white differs from the white.
            const QImage shown = icon->grab().toImage();
            int marked = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    marked += QColor(shown.pixel(x, y)).lightness() < 240;
            // The same share must also reach the screen. This catches a style sheet that names the
            // right file but does not get painted.
            QVERIFY2(marked > shown.width() * shown.height() / 5, qPrintable(QString::number(marked)));
        }
        saveShot(&view, QStringLiteral("picture-%1").arg(QFileInfo(picture).baseName()));
    }

    void hiddenLoadingShowsNoOverlays()
    {
        // Set before the view exists. Both overlays must then stay null even when they are asked
        // for, so callers cannot count on them after a show call. init() switches the setting back
        // for the next test.
        CYqYavCore::instance()->appConfig.hideWebLoading = true;
        CYqYavWebView view(QString(), nullptr, config(1, false));
        CYqYavWebViewTestAccess access(&view);
        view.showLoadingWidget();
        view.showRefreshWidgetForLoadTimeout();
        QVERIFY(!access.loading());
        QVERIFY(!access.refresh());
    }

    // Previously a window's rule for its buttons (font-family, font-size) drew the close cross and
    // the refresh glyph in that family and size: another font's picture, or a box.
    void glyphsKeepTheLibraryFontUnderTheWindowsButtonRule_data()
    {
        QTest::addColumn<int>("compactStyle");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("window style, close") << 0 << 14;
        QTest::newRow("compact style, refresh") << 1 << 24;
    }

    void glyphsKeepTheLibraryFontUnderTheWindowsButtonRule()
    {
        QFETCH(int, compactStyle);
        QFETCH(int, pixelSize);
        QWidget window;
        // A style sheet on a parent also applies to its child widgets, so this rule reaches the
        // view's buttons. Its family and its 12 pixels differ from the expected values, so a leak
        // shows up in either one.
        window.setStyleSheet(QStringLiteral("QPushButton{font-family:\"DejaVu Serif\";font-size:12px;}"));
        window.resize(800, 600);
        // The window owns the view and deletes it at the end of the test.
        auto* view = new CYqYavWebView(QString(), &window, config(compactStyle, false));
        view->resize(800, 600);
        CYqYavWebViewTestAccess access(view);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view->showRefreshWidgetForLoadTimeout();
        // The restyle replaces style sheets, so the glyph has to keep its font after that step
        // too, not just when first made.
        view->appThemeColorChanged();
        QPushButton* glyph = compactStyle ? access.refreshButton() : access.closeButton();
        QVERIFY(glyph && glyph->isVisible());
        // Looks at the text as it is painted, because font() can report the set font while a style
        // sheet rule draws with another.
        const QList<YqPaintedTexts::Text> texts = YqPaintedTexts::ofItself(glyph);
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.first().family, QStringLiteral("DejaVu Sans"));
        QCOMPARE(texts.first().pixelSize, qreal(pixelSize));
    }

    void themeChangeRestyles()
    {
        AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
        // A copy, since theme refers to the singleton and is overwritten below.
        const AppTheme saved = theme;
        theme.color2 = QStringLiteral("#282828");
        theme.textColor1 = QStringLiteral("rgb(255, 255, 255)");
        theme.textColor2 = QStringLiteral("rgba(255, 255, 255, 0.5)");

        CYqYavWebView view(QString(), nullptr, config(0, false));
        CYqYavWebViewTestAccess access(&view);
        view.resize(800, 600);
        view.show();
        view.showRefreshWidgetForLoadTimeout();
        // Called while the refresh overlay is already up, so this half of the test covers
        // restyling existing widgets. In the checks below color2 turns up as the background,
        // textColor1 as the button's glyph colour and textColor2 as the text colour.
        view.appThemeColorChanged();
        QCOMPARE(access.background()->styleSheet(), QStringLiteral("QWidget{background-color:#282828;}"));
        // The window style's button takes the compact button style in the new icon colour.
        QCOMPARE(access.refreshButton()->styleSheet(),
                 QStringLiteral("QPushButton{border-radius:18px;background-color:rgba(0,0,0,0.1);color:rgb(255, 255, 255);}"));
        QCOMPARE(access.refreshText()->styleSheet(),
                 QStringLiteral("QLabel{background:transparent;font-size:14px;font-weight:500;"
                                "color:rgba(255, 255, 255, 0.5);}"));
        saveShot(&view, QStringLiteral("window-timeout-dark-theme"));

        // Overlays made after the change use the new colours too.
        CYqYavWebView compact(QString(), nullptr, config(1, false));
        // Here the order is reversed: the theme is applied first and the loading overlay is shown
        // afterwards.
        compact.appThemeColorChanged();
        compact.resize(400, 300);
        compact.show();
        compact.showLoadingWidget();
        QCOMPARE(CYqYavWebViewTestAccess(&compact).loadingText()->styleSheet(),
                 QStringLiteral("QLabel{background:transparent;font-size:14px;font-weight:500;"
                                "color:rgba(255, 255, 255, 0.5);}"));
        saveShot(&compact, QStringLiteral("compact-loading-dark-theme"));
        // init() does not touch the theme, so it is put back here for the tests that follow.
        theme = saved;
    }
};

YQ_WEBENGINE_TEST_MAIN(WebViewOverlaysTest)
#include "webview_overlays_test.moc"
