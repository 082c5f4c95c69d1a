#pragma once

#include "CYqYavWebViewInterface.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

class CWebBridge;
class CYqWebEngineView;
class QWebChannel;

/*!
 * A Qt WebEngine view with the web channel that carries "QBridge" to its page.
 *
 * The channel is set on the page only once a page of the backend hosts (WebBridgePolicy) has
 * been committed to the main frame, never for a navigation still on its way: the page shown
 * until then would get it. Another page gets no bridge, and a warning line; every message to
 * the page, and every call from it, checks the committed page's origin at that moment.
 * Messages sent while the page's address is not yet known (a load on its way) are held, in
 * order and at most maxPendingMessages, and delivered when that load (or the one a page that
 * sends itself on starts) ends on a page of the backend hosts, whatever its address; otherwise,
 * and on every load the client asks for, they are dropped. A render process that ends is followed by a reload, at most WebViewTimings::maxRenderReloads
 * times per load asked for; then sigRenderProcessGaveUp. GUI thread only.
 */
class CQWebEngineWidget : public QWidget, public CYqYavWebViewInterface
{
    Q_OBJECT
public:
    CQWebEngineWidget(const QString& url, QWidget* parent, int option);
    ~CQWebEngineWidget() override;

    void loadUrl(const QString& url) override;
    void setUrl(const QString& url) override;
    void release() override;
    void reload() override;
    void sendMessageToJs(const QString& function, const QString& name, const QString& data) override;
    void sendMessageToJsWithCallback(const QString& function, const QString& name, const QString& data,
                                     const QString& uuid) override;
    void setZoomFactor(double factor) override;
    void clearHttpCache() override;
    void keyF12PressDown() override;
    void keyF5PressDown();

    /// The script sendMessageToJs runs: "%1(%2)" with the function and the indented JSON of
    /// {"name", "data"}.
    static QString pageCallScript(const QString& function, const QString& name, const QString& data);
    /// Whether the page now shown may use the bridge.
    bool bridgeAllowed() const;
    /// The address of the page committed to the main frame; empty while the page shown and the
    /// history's current entry differ in origin (a navigation on its way).
    QUrl committedUrl() const;

    CYqWebEngineView* view() const { return m_view; }
    CWebBridge* bridge() const { return m_bridge; }
    QWebEngineView* developerToolsWindow() const { return m_devToolsWindow; }
    /// Messages held until the page being loaded is known.
    int pendingMessageCount() const { return m_pending.size(); }

    static constexpr int maxPendingMessages = 256;

signals:
    void sigReceivedWebViewMessage(const QString& method, const QString& action, const QString& data);
    void sigReceivedWebViewMessageWithCallback(const QString& method, const QString& action, const QString& data,
                                               const QString& msgUuid, const int& withoutCallback);
    void sigLoadEnd(bool bOK);
    /// The render process ended again after the last allowed reload; the page stays dead.
    void sigRenderProcessGaveUp();

protected slots:
    void onRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus terminationStatus, int exitCode);
    void onLoadEnd(bool bOK);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    /// Sets or removes the channel for the committed page, or for the backend page on its way.
    void updateBridge();
    /// Whether the committed page is from a host outside the backend.
    bool foreignPageShown() const;
    /// A main-frame navigation to @p target is about to start.
    void onNavigationRequest(const QUrl& target);
    /// The client's load of @p target.
    void load(const QUrl& target);

    struct PendingMessage {
        bool withUuid = false;
        QString function;
        QString name;
        QString data;
        QString uuid;
    };
    /// Whether no load is on its way: the page shown is the one the messages are meant for.
    bool pageSettled() const;
    /// Whether the page the client asked for last has been committed.
    bool askedPageCommitted() const;
    /// Sends @p message now, holds it while the page is not known yet, or drops it.
    void deliver(const PendingMessage& message);
    void send(const PendingMessage& message);
    /// Delivers or drops the held messages once the page is known; keeps them while it is not.
    void settlePending();
    /// Drops the held messages with the usual log line.
    void dropPending();
    /// A new load: what was held for the page before does not go to the next one.
    void startPending(const QUrl& target);

    CYqWebEngineView* m_view = nullptr;
    QWebChannel* m_channel = nullptr;
    CWebBridge* m_bridge = nullptr;
    QPointer<QWebEngineView> m_devToolsWindow;
    bool m_channelSet = false;
    bool m_navigationToBackend = false; // the last navigation asked for goes to the backend from no foreign page
    QUrl m_afterBlank;                  // loaded once the blank page after a foreign one is there
    QList<PendingMessage> m_pending;
    QUrl m_askedUrl;         // the load the client asked for, until it has ended
    bool m_askedLoadStarted = false; // a load has started since the client asked for m_askedUrl
    int m_renderReloads = 0; // reloads after render-process ends since the last load asked for
};
