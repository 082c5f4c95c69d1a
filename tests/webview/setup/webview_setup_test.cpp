// Library set-up: engine-wide settings, page media without a gesture, the icon font, shut-down.
#include "CQWebEngineWidget.h"
#include "CYqWebEngineView.h"
#include "CYqYavWebView.h"
#include "YqYavWebViewSetup.h"
#include "WebEngineTestSupport.h"

#include <QWebEngineSettings>
#include <QtTest>

using namespace WebEngineTest;

namespace {

// One second of silence as a WAV file, so the page has media that needs no codec.
QByteArray silentWav()
{
    const quint32 rate = 8000;
    const quint32 samples = rate;
    QByteArray wav;
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](quint16 v) { wav.append(char(v & 0xff)); wav.append(char(v >> 8)); };
    wav.append("RIFF"); u32(36 + samples * 2); wav.append("WAVE");
    wav.append("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    wav.append("data"); u32(samples * 2); wav.append(QByteArray(int(samples * 2), '\0'));
    return wav;
}

} // namespace

class WebViewSetupTest : public QObject
{
    Q_OBJECT

private:
    PageServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY2(startBackend(m_server), "the page server did not start");
        m_server.server.setReply(QStringLiteral("/room-server/silence.wav"),
                                 YqTestHttpServer::Reply::typed("audio/wav", silentWav()));
        m_server.setPage(QStringLiteral("/room-server/media.html"), QByteArrayLiteral(R"(<!doctype html><html><body>
<audio id="a" src="/room-server/silence.wav" loop></audio>
<script>
window.playResult = 'pending';
document.getElementById('a').play().then(function(){ window.playResult = 'playing'; })
  .catch(function(e){ window.playResult = e.name; });
</script></body></html>)"));
    }

    void initializeSetsTheEngineDefaults()
    {
        QWebEngineSettings* settings = QWebEngineSettings::defaultSettings();
        settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
        settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        YqYavWebView::initializeWebView(YqYavWebView::RendererQtWebEngine);
        QCOMPARE(settings->testAttribute(QWebEngineSettings::PlaybackRequiresUserGesture), false);
        QCOMPARE(settings->testAttribute(QWebEngineSettings::DnsPrefetchEnabled), true);
        QCOMPARE(YqYavWebView::getRendererEngine(), 1);
    }

    void pageMediaStartsWithoutAGesture_data()
    {
        QTest::addColumn<bool>("initialized");
        QTest::addColumn<QString>("result");
        QTest::newRow("engine default: refused") << false << "NotAllowedError";
        QTest::newRow("after initializeWebView: plays") << true << "playing";
    }

    void pageMediaStartsWithoutAGesture()
    {
        QFETCH(bool, initialized);
        QFETCH(QString, result);
        QWebEngineSettings::defaultSettings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
        if (initialized)
            YqYavWebView::initializeWebView(YqYavWebView::RendererQtWebEngine);
        CYqYavWebView view(m_server.url(QStringLiteral("/room-server/media.html")), nullptr, CYqYavWebViewConfig{});
        view.show();
        QWebEnginePage* page = view.engineWidget()->view()->page();
        QVERIFY(waitForScript(page, QStringLiteral("window.playResult !== undefined && window.playResult !== 'pending'")));
        QCOMPARE(runScript(page, QStringLiteral("window.playResult")).toString(), result);
    }

    void iconFontIsKept()
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(14);
        YqYavWebView::setWebViewIconFont(font);
        QCOMPARE(YqYavWebView::webViewIconFont(), font);
        // Buttons set their own pixel size on a copy.
        CYqYavWebView view(QString(), nullptr, CYqYavWebViewConfig{});
        view.showRefreshWidgetForLoadFailed();
        QCOMPARE(YqYavWebView::webViewIconFont().pixelSize(), 14);
        QCOMPARE(CYqYavWebViewTestAccess(&view).closeButton()->font().family(), font.family());
    }

    void uninitializeAnswersAtOnceWhileViewsExist()
    {
        CYqYavWebView view(QString(), nullptr, CYqYavWebViewConfig{});
        QVERIFY(YqYavWebView::uninitializeWebView());
        YqYavWebView::setDeviceScaleFactor(2.0f);
        YqYavWebView::setCefOsrFrameRate(30);
        QVERIFY(YqYavWebView::uninitializeWebView());
    }
};

YQ_WEBENGINE_TEST_MAIN(WebViewSetupTest)
#include "webview_setup_test.moc"
