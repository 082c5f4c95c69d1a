// Page messages in every form through the classroom panels' own handlers, as the web view hands
// them on: the first byte picks the panel (courseware or chat), the form (plain or with
// callback) and the no-callback flag; then kind, method and data, one per line. No crash; the
// callback event list only grows, by the event names of callback messages. The panels have no
// room connection; nothing they ask for leaves the process (every request goes to a proxy that
// is not there, and addresses given to the browser are only counted).
#include "CChatWidget.h"
#include "CCoursewareWidget.h"
#include "CYqYavCore.h"
#include "fuzz_application.h"

#include <QApplication>
#include <QDesktopServices>
#include <QNetworkProxy>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

class UrlSink : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl&) {}
};

struct Fixture {
    UrlSink browser;
    QWidget window;
    std::unique_ptr<CCoursewareWidget> courseware;
    std::unique_ptr<CChatWidget> chat;
    int inputs = 0;

    Fixture()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "open");
        CYqYavCore::instance()->appConfig.version = QStringLiteral("5.1.0");
        makePanels();
    }

    void makePanels()
    {
        courseware = std::make_unique<CCoursewareWidget>(800, 450, false, &window);
        chat = std::make_unique<CChatWidget>(320, 600, false, &window);
    }
};

Fixture& fixture()
{
    static const bool prepared = [] {
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return true;
    }();
    (void)prepared;
    return fuzzsupport::fixture<QApplication, Fixture>("lobby_protocol_fuzzer");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = fixture();
    if (!data || size == 0)
        return 0;
    // The callback event list only grows: start afresh now and then.
    if (++f.inputs % 2000 == 0)
        f.makePanels();
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, int(size) - 1).split(QLatin1Char('\n'));
    const QString kind = lines.value(0);
    const QString method = lines.value(1);
    const QString text = lines.mid(2).join(QLatin1Char('\n'));
    CClassroomWebPanel* panel = (data[0] & 1) ? static_cast<CClassroomWebPanel*>(f.chat.get())
                                              : static_cast<CClassroomWebPanel*>(f.courseware.get());
    const int before = panel->callbackEvents().size();
    if (data[0] & 2)
        emit panel->webView()->sigReceivedWebViewMessageWithCallback(kind, method, text, QStringLiteral("uuid-1"),
                                                                      (data[0] & 4) ? 1 : 0);
    else
        emit panel->webView()->sigReceivedWebViewMessage(kind, method, text);
    const int after = panel->callbackEvents().size();
    if (after < before || after > before + 1 || (after > before && panel->callbackEvents().last() != method)
        || (after > before && !(data[0] & 2)))
        std::abort();
    QCoreApplication::processEvents();
    return 0;
}

#include "lobby_protocol_fuzzer.moc"
