#pragma once

#include "CYqYavWebViewConfig.h"
#include "yqyavwebview_global.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class CQWebEngineWidget;
class QLabel;
class QMovie;
class QPushButton;

/*!
 * The widget of every web panel: a web engine page with "QBridge", covered by overlays of its
 * own until the page reports that it has loaded ("sendMessageToQt" / "onLoadSuccess"), with a
 * load time-out, one automatic reload of a failed load when the server asks for it, and
 * dragging by the top strip in the window style.
 *
 * Whiteboard data a page sends with invokeMethodWhithCallback goes to the room socket and is
 * not emitted. GUI thread only; the single-shot callbacks are bound to the view.
 */
class YQYAVWEBVIEW_EXPORT CYqYavWebView : public QWidget
{
    Q_OBJECT
public:
    CYqYavWebView(const QString& url, QWidget* parent, CYqYavWebViewConfig config);
    ~CYqYavWebView() override;

    void loadUrl(const QString& url);
    void setUrl(const QString& url);
    /// Reloads bypassing the cache; the count of automatic reloads is kept.
    void reload();
    /// Calls the page function @p function with {"name", "data"}.
    void sendMessageToJs(const QString& function, const QString& name, const QString& data);
    /// Emits {"name", "data", "uuid"} on the bridge's dovivav_socket signal.
    void sendMessageToJsWithCallback(const QString& function, const QString& name, const QString& data,
                                     const QString& uuid);
    void setZoomFactor(double factor);
    void clearHttpCache();
    /// Takes the overlay colours from the core's current theme and restyles the overlays.
    void appThemeColorChanged();
    void releaseWebView();
    /// Marks the load successful as the page's success message does, whatever the state.
    void loadSuccess();
    void showLoadingWidget();
    void showRefreshWidgetForLoadTimeout();
    void showRefreshWidgetForLoadFailed();

    CQWebEngineWidget* engineWidget() const { return m_lpEngine; }

signals:
    void sigReceivedWebViewMessage(const QString& method, const QString& action, const QString& data);
    void sigReceivedWebViewMessageWithCallback(const QString& method, const QString& action, const QString& data,
                                               const QString& msgUuid, const int& withoutCallback);
    void sigLoadEnd(bool bOK);
    void sigCloseClicked();
    void sigPosChanged(QPoint pos);

protected slots:
    void onReceivedWebViewMessage(const QString& method, const QString& action, const QString& data);
    void onReceivedWebViewMessageWithCallback(const QString& method, const QString& action, const QString& data,
                                              const QString& msgUuid, const int& withoutCallback);
    void onWebViewLoadEnd(bool bOK);
    void onBtRefreshClicked();
    void onLoadTimeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CYqYavWebViewTestAccess;

    bool isCompact() const { return m_config.compactStyle != 0; }
    bool handleKey(int key);
    void beginLoad();
    /// loadUrl and setUrl: a new address, its own automatic reload.
    void startNewUrl(const QString& url, void (CQWebEngineWidget::*start)(const QString&));
    void finishLoad();
    void onRenderProcessGaveUp();

    // Overlays (CYqYavWebView_overlays.cpp).
    void createBackgroundWidget();
    void createLoadingWidget();
    void createRefreshWidget();
    void removeBackgroundWidget();
    void showRefreshWidget(bool timedOut);
    void layoutOverlays();
    void applyOverlayColours();

    QPoint m_pressPos{0, -1};
    bool m_bDragging = false;
    int m_nDragStripHeight = 40;
    CYqYavWebViewConfig m_config;

    // Overlay widgets: all on the background, all forgotten when it goes.
    QPointer<QWidget> m_lpBackground;
    QPushButton* m_lpCloseButton = nullptr;
    QLabel* m_lpLogo = nullptr;
    QWidget* m_lpLoadingWidget = nullptr;
    QLabel* m_lpLoadingIcon = nullptr;
    QLabel* m_lpLoadingText = nullptr;
    QMovie* m_lpLoadingMovie = nullptr;
    QWidget* m_lpRefreshWidget = nullptr;
    QLabel* m_lpRefreshIcon = nullptr;
    QLabel* m_lpRefreshText = nullptr;
    QLabel* m_lpRefreshSecondText = nullptr;
    QPushButton* m_lpRefreshButton = nullptr;

    CQWebEngineWidget* m_lpEngine = nullptr;
    QTimer m_loadTimer;
    bool m_bShownOnce = false;
    bool m_bLoadDone = false;
    bool m_bLoadSucceeded = true;
    int m_nReloadCount = 0;
    int m_nLoadGeneration = 0; // counts loads begun, so a late reveal of an earlier load does nothing
    QString m_url;
};
