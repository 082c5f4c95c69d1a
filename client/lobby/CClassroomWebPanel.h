#pragma once

#include "CYqYavWebView.h"
#include "CYqYavWebViewConfig.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QList>
#include <QPair>
#include <QWidget>


/*!
 * What every classroom web panel has in common: the one web view, the room flag, the callback
 * event list, the start-up answer, the shared page methods, the routing of acknowledgements and
 * the lesson-state message. The panels add their method tables.
 *
 * GUI thread only; the room socket's signals reach the panels queued. The callback event list
 * only grows, and lives as long as the panel (also across reloads of the page).
 */
class CClassroomWebPanel : public QWidget
{
    Q_OBJECT
public:
    void navigateToUrl(const QString& url);
    void onBtRefreshClicked();
    void releaseWebView();
    /// Tells the page the lesson progress and the real lesson stage.
    void lessonStateChange();

    CYqYavWebView* webView() const { return m_webView.data(); }
    bool roomFlag() const { return m_roomFlag; }
    const QStringList& callbackEvents() const { return m_callbackEvents; }

    /// An address with @p query appended; values are encoded, so "&" or "#" stay inside them.
    static QString pageAddress(const QString& base, const QList<QPair<QString, QString>>& items);
    /// Opens @p url in the system's browser when it is an http or https address.
    static bool openInBrowser(const QString& url);

protected:
    CClassroomWebPanel(const char* panelName, bool roomFlag, QWidget* parent);
    /// A panel without the room flag, named by its class: the form the widget templates build.
    explicit CClassroomWebPanel(QWidget* parent);

    /// Creates the panel's web view (once) on @p parent.
    CYqYavWebView* createWebView(const QString& url, QWidget* parent, const CYqYavWebViewConfig& config);
    void forgetWebView();

    /// sendMessageToJs("sendMessageToJs", name, data), when the view exists.
    void sendToPage(const QString& name, const QString& data);
    /// Routes a room acknowledgement back by the callback event list.
    void answerAck(const QString& event, const QString& json, const QString& uuid);
    void rememberCallbackEvent(const QString& event);
    bool isCallbackEvent(const QString& event) const { return m_callbackEvents.contains(event); }

    /// "onLoadSuccess": logs @p logText and answers "loginInfo".
    void answerLoadSuccess(const char* logText = "onLoadSuccess::::");
    /// The shared "sendMessageToQt" methods; false when @p method is not one of them.
    bool handleSharedMethod(const QString& method, const QString& data, bool loadSuccessOnly);

    /// The goods pages' shared methods ("onLoadSuccess", "sigTokenExpired", "openUrlWithBrowser");
    /// false for any other method.
    bool handleGoodsPageMethod(const QString& method, const QString& data);
    /// Warns that a page message is dropped.
    void dropMessage(const QString& kind, const QString& method, const char* why) const;
    /// The name the panel logs under.
    const char* panelName() const { return m_panelName ? m_panelName : metaObject()->className(); }

    const char* m_panelName = nullptr;

private:
    QPointer<CYqYavWebView> m_webView;
    const bool m_roomFlag;
    QStringList m_callbackEvents;
};
