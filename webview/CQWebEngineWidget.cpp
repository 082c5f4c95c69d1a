#include "CQWebEngineWidget.h"

#include "CWebBridge.h"
#include "CYqWebEngineView.h"
#include "CYqYavCore.h"
#include "WebBridgePolicy.h"
#include "WebViewTimings.h"

#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QTimer>
#include <QUrl>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineHistoryItem>
#include <QWebEngineProfile>

#include <functional>
#include <utility>

namespace {

// Tells the widget of each main-frame navigation before its request starts.
class BridgePage final : public QWebEnginePage
{
public:
    BridgePage(std::function<void(const QUrl&)> onNavigation, QObject* parent)
        : QWebEnginePage(parent)
        , m_onNavigation(std::move(onNavigation))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && m_onNavigation)
            m_onNavigation(url);
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    std::function<void(const QUrl&)> m_onNavigation;
};

const QUrl& blankPage()
{
    static const QUrl blank(QStringLiteral("about:blank"));
    return blank;
}

} // namespace

CQWebEngineWidget::CQWebEngineWidget(const QString& url, QWidget* parent, int /*option*/)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_view = new CYqWebEngineView(this);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setPage(new BridgePage([this](const QUrl& target) { onNavigationRequest(target); }, m_view));
    m_view->setAcceptDrops(false);
    layout->addWidget(m_view);

    m_channel = new QWebChannel(this);
    m_bridge = new CWebBridge(this);
    m_bridge->setCallerCheck([this] { return bridgeAllowed(); });
    m_channel->registerObject(QStringLiteral("QBridge"), m_bridge);

    connect(m_view, &QWebEngineView::loadFinished, this, &CQWebEngineWidget::onLoadEnd);
    connect(m_view, &QWebEngineView::renderProcessTerminated, this, &CQWebEngineWidget::onRenderProcessTerminated);
    // The bridge follows the committed page; these are the page's signals around a commit.
    QWebEnginePage* page = m_view->page();
    connect(page, &QWebEnginePage::urlChanged, this, &CQWebEngineWidget::updateBridge);
    connect(page, &QWebEnginePage::titleChanged, this, &CQWebEngineWidget::updateBridge);
    connect(page, &QWebEnginePage::loadStarted, this, &CQWebEngineWidget::updateBridge);
    connect(page, &QWebEnginePage::loadStarted, this, [this] { m_askedLoadStarted = !m_askedUrl.isEmpty(); });
    connect(page, &QWebEnginePage::loadProgress, this, &CQWebEngineWidget::updateBridge);
    connect(page, &QWebEnginePage::loadFinished, this, &CQWebEngineWidget::updateBridge);
    connect(m_bridge, &CWebBridge::sigReceivedWebViewMessage, this, &CQWebEngineWidget::sigReceivedWebViewMessage);
    connect(m_bridge, &CWebBridge::sigReceivedWebViewMessageWithCallback, this,
            &CQWebEngineWidget::sigReceivedWebViewMessageWithCallback);

    if (!url.isEmpty())
        loadUrl(url);
}

CQWebEngineWidget::~CQWebEngineWidget()
{
    delete m_devToolsWindow.data();
    if (m_view) {
        m_view->disconnect(this);
        m_view->page()->disconnect(this);
        // The page goes before the channel it refers to.
        delete m_view;
        m_view = nullptr;
    }
}

QUrl CQWebEngineWidget::committedUrl() const
{
    if (!m_view)
        return QUrl();
    QWebEnginePage* page = m_view->page();
    // url() runs ahead for a load the client asked for, the history's current entry for a
    // history navigation: a page counts once both show the same origin.
    const QUrl shown = page->url();
    const QUrl current = page->history()->currentItem().url();
    if (WebBridgePolicy::originOf(shown).isEmpty() || WebBridgePolicy::originOf(shown) != WebBridgePolicy::originOf(current))
        return QUrl();
    return shown;
}

bool CQWebEngineWidget::pageSettled() const
{
    // Also a load on its way to another page of the same origin: the page shown now is not the
    // one the messages are meant for.
    QWebEnginePage* page = m_view->page();
    return m_askedUrl.isEmpty() && !committedUrl().isEmpty() && page->url() == page->history()->currentItem().url();
}

bool CQWebEngineWidget::askedPageCommitted() const
{
    // Redirects keep the address asked for as the entry's original one.
    QWebEnginePage* page = m_view->page();
    const QWebEngineHistoryItem current = page->history()->currentItem();
    const auto same = [](const QUrl& a, const QUrl& b) {
        return a.adjusted(QUrl::StripTrailingSlash) == b.adjusted(QUrl::StripTrailingSlash);
    };
    return !committedUrl().isEmpty() && page->url() == current.url()
        && (same(current.originalUrl(), m_askedUrl) || same(current.url(), m_askedUrl));
}

bool CQWebEngineWidget::bridgeAllowed() const
{
    return m_view && WebBridgePolicy::isAllowed(committedUrl());
}

bool CQWebEngineWidget::foreignPageShown() const
{
    const QUrl current = m_view->page()->history()->currentItem().url();
    return !WebBridgePolicy::originOf(current).isEmpty() && !WebBridgePolicy::isAllowed(current);
}

void CQWebEngineWidget::onNavigationRequest(const QUrl& target)
{
    // A document finds the transport only if the channel is there when the document is made;
    // set at the commit, it may come after the page's first script. So it is set now for a
    // backend page, unless a foreign page, which would see it at once, is still shown.
    m_navigationToBackend = WebBridgePolicy::isAllowed(target) && !foreignPageShown();
    updateBridge();
}

void CQWebEngineWidget::updateBridge()
{
    if (!m_view)
        return;
    const bool allowed = bridgeAllowed() || (m_navigationToBackend && !foreignPageShown());
    if (allowed == m_channelSet)
        return;
    m_view->page()->setWebChannel(allowed ? m_channel : nullptr);
    m_channelSet = allowed;
    if (!allowed)
        qWarning() << "web view: page outside the backend hosts gets no bridge:"
                   << WebBridgePolicy::loggable(m_view->page()->url());
}

void CQWebEngineWidget::loadUrl(const QString& url)
{
    load(QUrl::fromUserInput(url));
}

void CQWebEngineWidget::setUrl(const QString& url)
{
    load(QUrl(url));
}

void CQWebEngineWidget::load(const QUrl& target)
{
    m_renderReloads = 0;
    startPending(target);
    m_afterBlank.clear();
    if (WebBridgePolicy::isAllowed(target) && foreignPageShown()) {
        // The foreign page goes first, so that the channel can be there before the new page.
        m_afterBlank = target;
        m_view->load(blankPage());
        return;
    }
    m_view->load(target);
}

void CQWebEngineWidget::release() {}

void CQWebEngineWidget::reload()
{
    m_renderReloads = 0;
    if (m_view->page())
        m_view->page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    else
        m_view->reload();
}

QString CQWebEngineWidget::pageCallScript(const QString& function, const QString& name, const QString& data)
{
    QJsonObject message;
    message.insert(QStringLiteral("name"), name);
    message.insert(QStringLiteral("data"), data);
    QString json = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Indented));
    // Valid JSON, but line ends to older script parsers; they can only stand inside strings here.
    json.replace(QChar(0x2028), QLatin1String("\\u2028")).replace(QChar(0x2029), QLatin1String("\\u2029"));
    return QStringLiteral("%1(%2)").arg(function, json);
}

void CQWebEngineWidget::sendMessageToJs(const QString& function, const QString& name, const QString& data)
{
    deliver({false, function, name, data, QString()});
}

void CQWebEngineWidget::sendMessageToJsWithCallback(const QString& function, const QString& name,
                                                    const QString& data, const QString& uuid)
{
    deliver({true, function, name, data, uuid});
}

void CQWebEngineWidget::deliver(const PendingMessage& message)
{
    if (!m_view)
        return;
    if (!pageSettled()) {
        // A load on its way: the page it ends on decides.
        if (m_pending.size() >= maxPendingMessages) {
            qWarning() << "web view: too many messages while the page loads; dropped" << m_pending.first().name;
            m_pending.removeFirst();
        }
        m_pending.append(message);
        return;
    }
    settlePending();
    send(message);
}

void CQWebEngineWidget::send(const PendingMessage& message)
{
    // Checked at every send: the channel reaches whatever page is shown.
    if (!bridgeAllowed() || (message.withUuid && !m_channelSet)) {
        qWarning() << "web view: no message to a page outside the backend hosts; dropped" << message.name;
        return;
    }
    if (!message.withUuid) {
        m_view->page()->runJavaScript(pageCallScript(message.function, message.name, message.data));
        return;
    }
    QJsonObject object;
    object.insert(QStringLiteral("name"), message.name);
    object.insert(QStringLiteral("data"), message.data);
    object.insert(QStringLiteral("uuid"), message.uuid);
    emit m_bridge->dovivav_socket(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
}

void CQWebEngineWidget::settlePending()
{
    if (m_pending.isEmpty() || !m_view)
        return;
    if (!pageSettled())
        return;
    updateBridge();
    if (!bridgeAllowed()) {
        dropPending();
        return;
    }
    QList<PendingMessage> held;
    held.swap(m_pending);
    for (const PendingMessage& message : qAsConst(held))
        send(message);
}

void CQWebEngineWidget::dropPending()
{
    for (const PendingMessage& message : qAsConst(m_pending))
        qWarning() << "web view: no message to a page outside the backend hosts; dropped" << message.name;
    m_pending.clear();
}

void CQWebEngineWidget::startPending(const QUrl& target)
{
    dropPending();
    m_askedUrl = target;
    m_askedLoadStarted = false;
}

void CQWebEngineWidget::setZoomFactor(double factor)
{
    m_view->setZoomFactor(factor);
}

void CQWebEngineWidget::clearHttpCache()
{
    m_view->page()->profile()->clearHttpCache();
}

void CQWebEngineWidget::keyF5PressDown()
{
    if (m_view->page()) {
        m_view->page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
        qDebug() << "QWebEngine keyF5PressDown and trigger ReloadAndBypassCache";
    } else {
        m_view->reload();
        qDebug() << "QWebEngine keyF5PressDown and trigger reload";
    }
}

void CQWebEngineWidget::keyF12PressDown()
{
    if (!m_view)
        return;
    if (CYqYavCore::instance()->appConfig.environment == QLatin1String("pro")) {
        qDebug() << "QWebEngine developer tools are off in production";
        return;
    }
    if (!m_devToolsWindow) {
        auto* window = new QWebEngineView();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowFlags(Qt::Tool);
        window->page()->setInspectedPage(m_view->page());
        m_view->page()->triggerAction(QWebEnginePage::InspectElement);
        m_devToolsWindow = window;
    }
    m_devToolsWindow->show();
    m_devToolsWindow->raise();
}

void CQWebEngineWidget::onLoadEnd(bool bOK)
{
    if (!m_afterBlank.isEmpty() && m_view->page()->url() == blankPage()) {
        // The blank page between a foreign page and the backend page asked for.
        m_view->load(std::exchange(m_afterBlank, QUrl()));
        return;
    }
    // Held messages go first, before anything the end of the load makes the client send.
    // After a failed load they wait for the retry or the next load. A page may send itself on
    // (by script, before its first load ends): the load that follows the one asked for counts.
    if (bOK && !m_askedUrl.isEmpty() && (askedPageCommitted() || m_askedLoadStarted))
        m_askedUrl.clear();
    settlePending();
    emit sigLoadEnd(bOK);
}

void CQWebEngineWidget::onRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus terminationStatus,
                                                  int exitCode)
{
    const QMetaEnum statusEnum = QMetaEnum::fromType<QWebEnginePage::RenderProcessTerminationStatus>();
    qDebug() << "QWebEngine RenderProcessTerminated :" << statusEnum.valueToKey(terminationStatus) << exitCode;
    const WebViewTimings& timings = WebViewTiming::current();
    if (m_renderReloads >= timings.maxRenderReloads) {
        qWarning() << "QWebEngine render process ended" << m_renderReloads + 1 << "times; no more reloads";
        emit sigRenderProcessGaveUp();
        return;
    }
    ++m_renderReloads;
    QTimer::singleShot(timings.renderReloadDelayMs, this, [this] {
        if (m_view)
            m_view->reload();
    });
}

void CQWebEngineWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
