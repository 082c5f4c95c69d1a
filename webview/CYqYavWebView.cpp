/*
 * Wraps the engine widget and follows each load from its start to its reveal or failure. beginLoad
 * raises the generation, clears the done and succeeded flags, asks for the loading cover and
 * starts the time-out; success, the time-out or a render process given up then sets the flags and
 * leads to sigLoadEnd. Delayed reveals compare the generation they captured with the current one.
 * Page messages, keys and resizes pass through here to the engine, the whiteboard route or the
 * view's own signals.
 */
#include "CYqYavWebView.h"

#include "CQWebEngineWidget.h"
#include "CYqYavCore.h"
#include "WebBridgePolicy.h"
#include "WebViewTimings.h"
#include "WhiteboardRoute.h"

#include <QCloseEvent>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QUrl>

namespace {
bool hideWebLoading()
{
    return CYqYavCore::instance()->appConfig.hideWebLoading;
}
} // namespace

CYqYavWebView::CYqYavWebView(const QString& url, QWidget* parent, CYqYavWebViewConfig config)
    : QWidget(parent)
    , m_config(std::move(config))
{
    m_loadTimer.setSingleShot(true);
    m_loadTimer.setInterval(WebViewTiming::current().loadTimeoutMs);
    connect(&m_loadTimer, &QTimer::timeout, this, &CYqYavWebView::onLoadTimeout);

    resize(200, 200);
    m_url = url;

    m_lpEngine = new CQWebEngineWidget(url, this, m_config.engineOption);
    connect(m_lpEngine, &CQWebEngineWidget::sigReceivedWebViewMessage, this,
            &CYqYavWebView::onReceivedWebViewMessage);
    connect(m_lpEngine, &CQWebEngineWidget::sigReceivedWebViewMessageWithCallback, this,
            &CYqYavWebView::onReceivedWebViewMessageWithCallback);
    connect(m_lpEngine, &CQWebEngineWidget::sigLoadEnd, this, &CYqYavWebView::onWebViewLoadEnd);
    connect(m_lpEngine, &CQWebEngineWidget::sigRenderProcessGaveUp, this, &CYqYavWebView::onRenderProcessGaveUp);

    createBackgroundWidget();
    m_lpBackground->show();

    // Without an address no load begins: no time-out runs, and the background shown above stays
    // up.
    if (!url.isEmpty())
        beginLoad();
}

CYqYavWebView::~CYqYavWebView()
{
    if (m_lpEngine)
        m_lpEngine->release();
}

void CYqYavWebView::beginLoad()
{
    ++m_nLoadGeneration;
    m_bLoadDone = false;
    m_bLoadSucceeded = false;
    showLoadingWidget();
    // Starting a running timer restarts it, so a load begun during another gets the full time.
    m_loadTimer.start(WebViewTiming::current().loadTimeoutMs);
}

void CYqYavWebView::loadUrl(const QString& url)
{
    startNewUrl(url, &CQWebEngineWidget::loadUrl);
}

void CYqYavWebView::setUrl(const QString& url)
{
    startNewUrl(url, &CQWebEngineWidget::setUrl);
}

void CYqYavWebView::startNewUrl(const QString& url, void (CQWebEngineWidget::*start)(const QString&))
{
    if (!m_lpEngine)
        return;
    m_url = url;
    // Cleared before the engine starts, so that a failure of the new address can have its own
    // automatic reload.
    m_nReloadCount = 0;
    (m_lpEngine->*start)(url);
    beginLoad();
}

void CYqYavWebView::reload()
{
    if (!m_lpEngine)
        return;
    m_lpEngine->reload();
    beginLoad();
}

void CYqYavWebView::sendMessageToJs(const QString& function, const QString& name, const QString& data)
{
    if (m_lpEngine)
        m_lpEngine->sendMessageToJs(function, name, data);
}

void CYqYavWebView::sendMessageToJsWithCallback(const QString& function, const QString& name, const QString& data,
                                                const QString& uuid)
{
    if (m_lpEngine)
        m_lpEngine->sendMessageToJsWithCallback(function, name, data, uuid);
}

void CYqYavWebView::setZoomFactor(double factor)
{
    if (m_lpEngine)
        m_lpEngine->setZoomFactor(factor);
}

void CYqYavWebView::clearHttpCache()
{
    if (m_lpEngine)
        m_lpEngine->clearHttpCache();
}

void CYqYavWebView::releaseWebView()
{
    if (m_lpEngine)
        m_lpEngine->release();
}

void CYqYavWebView::loadSuccess()
{
    m_bLoadDone = true;
    m_bLoadSucceeded = true;
    m_loadTimer.stop();
    // If load 1 succeeds and loadUrl is called within the delay, the generation is 2 when the
    // callback compares it with its captured 1, and the new load stays covered. The succeeded flag
    // covers the other case: a render process given up within the delay, where the generation is
    // unchanged.
    const int generation = m_nLoadGeneration;
    QTimer::singleShot(WebViewTiming::current().revealDelayMs, this, [this, generation] {
        if (generation == m_nLoadGeneration && m_bLoadSucceeded)
            finishLoad();
    });
}

void CYqYavWebView::showLoadingWidget()
{
    // Skips the panels only; beginLoad still counts the load and runs its time-out.
    if (hideWebLoading())
        return;
    // Needed on every load, because the reveal of an earlier one may have removed the background
    // and all overlays on it.
    createBackgroundWidget();
    m_lpBackground->show();
    m_lpBackground->raise();
    createLoadingWidget();
    m_lpLoadingWidget->show();
    if (m_lpRefreshWidget)
        m_lpRefreshWidget->hide();
}

void CYqYavWebView::finishLoad()
{
    // A view not yet shown keeps its background when coverUntilShown is set, and showEvent removes
    // it later. sigLoadEnd(true) is emitted now in both cases.
    if (!m_config.coverUntilShown || m_bShownOnce) {
        removeBackgroundWidget();
    } else {
        if (m_lpLoadingWidget)
            m_lpLoadingWidget->hide();
        if (m_lpRefreshWidget)
            m_lpRefreshWidget->hide();
    }
    emit sigLoadEnd(true);
}

void CYqYavWebView::onReceivedWebViewMessage(const QString& method, const QString& action, const QString& data)
{
    // Only the first success message of a load counts; one that comes after the time-out leaves
    // the refresh panel up. The message is passed on regardless.
    if (method == QLatin1String("sendMessageToQt") && action == QLatin1String("onLoadSuccess") && !m_bLoadDone)
        loadSuccess();
    emit sigReceivedWebViewMessage(method, action, data);
}

void CYqYavWebView::onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                                         const QString& data, const QString& msgUuid,
                                                         const int& withoutCallback)
{
    if (!WebBridgePolicy::isWhiteboardMessage(method, action)) {
        emit sigReceivedWebViewMessageWithCallback(method, action, data, msgUuid, withoutCallback);
        return;
    }
    WhiteboardRoute::route(action, data, msgUuid, withoutCallback);
}

void CYqYavWebView::onWebViewLoadEnd(bool bOK)
{
    // A good end is not acted on, since success is the page's own message. The retry calls the
    // engine directly, not reload(), so the generation and the running time-out carry on: both
    // attempts share one time limit.
    if (CYqYavCore::instance()->appConfig.serverAppConfig.openWebOptimize && m_nReloadCount == 0 && !bOK
        && m_lpEngine) {
        qDebug() << "webview load failed, reloading once:" << WebBridgePolicy::loggable(QUrl(m_url));
        m_lpEngine->reload();
        m_nReloadCount = 1;
    }
}

void CYqYavWebView::onBtRefreshClicked()
{
    reload();
}

void CYqYavWebView::onLoadTimeout()
{
    if (m_bLoadDone)
        return;
    qDebug() << "webview load timeout:" << WebBridgePolicy::loggable(QUrl(m_url));
    m_bLoadDone = true;
    m_bLoadSucceeded = false;
    m_loadTimer.stop();
    showRefreshWidgetForLoadTimeout();
    emit sigLoadEnd(false);
}

void CYqYavWebView::onRenderProcessGaveUp()
{
    // Not guarded by m_bLoadDone, because the process can end after a successful load;
    // sigLoadEnd(false) may then follow an earlier sigLoadEnd(true).
    m_bLoadDone = true;
    m_bLoadSucceeded = false;
    m_loadTimer.stop();
    showRefreshWidgetForLoadFailed();
    emit sigLoadEnd(false);
}

bool CYqYavWebView::handleKey(int key)
{
    if (!m_lpEngine)
        return false;
    if (key == Qt::Key_F12) {
        m_lpEngine->keyF12PressDown();
        return true;
    }
    if (key == Qt::Key_F5) {
        m_lpEngine->keyF5PressDown();
        return true;
    }
    return false;
}

bool CYqYavWebView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lpBackground && event->type() == QEvent::KeyPress) {
        handleKey(static_cast<QKeyEvent*>(event)->key());
        // Every key press on the background is consumed, so it does not travel on to keyPressEvent
        // and get handled twice.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CYqYavWebView::keyPressEvent(QKeyEvent* event)
{
    handleKey(event->key());
    QWidget::keyPressEvent(event);
}

void CYqYavWebView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_bShownOnce)
        return;
    m_bShownOnce = true;
    // Handles a load that succeeded while the view was hidden. If it is still running,
    // m_bShownOnce is now set and finishLoad removes the background itself.
    if (m_config.coverUntilShown && m_bLoadDone && m_bLoadSucceeded && m_lpBackground) {
        const int generation = m_nLoadGeneration;
        QTimer::singleShot(WebViewTiming::current().revealDelayMs, this, [this, generation] {
            if (generation == m_nLoadGeneration && m_bLoadSucceeded)
                removeBackgroundWidget();
        });
    }
}

void CYqYavWebView::closeEvent(QCloseEvent* event)
{
    // Refusing the event makes close() return false and keeps the view open.
    event->ignore();
}

void CYqYavWebView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The press point relative to the view's corner. With the view at (100, 50), a press at
        // (130, 70) gives (30, 20); 20 is below the strip height of 40, so dragging starts. Moving
        // to (200, 100) then emits (170, 80), the new corner in global coordinates; the receiver
        // does the moving.
        m_pressPos = (event->globalPos() - mapToGlobal(QPoint(0, 0)));
        if (!isCompact() && m_pressPos.y() < m_nDragStripHeight)
            m_bDragging = true;
    }
    QWidget::mousePressEvent(event);
}

void CYqYavWebView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging && (event->buttons() & Qt::LeftButton))
        emit sigPosChanged(event->globalPos() - m_pressPos);
    QWidget::mouseMoveEvent(event);
}

void CYqYavWebView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bDragging = false;
    QWidget::mouseReleaseEvent(event);
}

void CYqYavWebView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    qDebug() << "web view size:" << width() << height();
    // The engine is sized by hand to fill the view, and the overlays are laid out after it.
    if (m_lpEngine)
        m_lpEngine->setGeometry(rect());
    layoutOverlays();
}
