/*
 * Holds the web view and the message handling that the classroom panels share. Messages to the
 * page go through sendToPage or answerAck, which do nothing once the view is gone. The callback
 * event list links two steps: a panel notes an event name when it relays a request, and answerAck
 * later uses the list to choose the form of the reply. Page methods common to several panels are
 * tried here first, and the returned bool tells the panel whether to look in its own table.
 */
#include "CClassroomWebPanel.h"

#include "CClassroomServices.h"
#include "CYqYavCore.h"
#include "CYqYavWebView.h"
#include "YavClientGlobal.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

CClassroomWebPanel::CClassroomWebPanel(const char* panelName, bool roomFlag, QWidget* parent)
    : QWidget(parent), m_panelName(panelName), m_roomFlag(roomFlag)
{
}

// The name stays null and panelName() asks metaObject() when it is needed. At this point in
// construction metaObject() would still give the base class, not the derived panel.
CClassroomWebPanel::CClassroomWebPanel(QWidget* parent) : QWidget(parent), m_roomFlag(false)
{
}

CYqYavWebView* CClassroomWebPanel::createWebView(const QString& url, QWidget* parent,
                                                 const CYqYavWebViewConfig& config)
{
    // A second call returns the existing view and ignores its url, parent and config. A new view
    // is made after forgetWebView() or once the old one has been deleted.
    if (!m_webView)
        m_webView = new CYqYavWebView(url, parent, config);
    return m_webView;
}

// Drops the pointer without deleting or releasing the view; its parent still owns it. Afterwards
// the methods that talk to the page do nothing.
void CClassroomWebPanel::forgetWebView()
{
    m_webView = nullptr;
}

void CClassroomWebPanel::navigateToUrl(const QString& url)
{
    if (m_webView)
        m_webView->loadUrl(url);
}

void CClassroomWebPanel::onBtRefreshClicked()
{
    if (m_webView)
        m_webView->reload();
}

void CClassroomWebPanel::releaseWebView()
{
    if (m_webView)
        m_webView->releaseWebView();
}

void CClassroomWebPanel::lessonStateChange()
{
    if (!m_webView)
        return;
    const CourseInfo& course = CYqYavCore::instance()->courseInfo;
    const QJsonObject state{{QStringLiteral("lesson_progress"), course.progress},
                            {QStringLiteral("lesson_real_stage"), course.realmStage}};
    sendToPage(QStringLiteral("lessonStateChange"), QString::fromUtf8(QJsonDocument(state).toJson()));
}

// Starts from the query already in base, so existing items stay. Names and values are encoded
// before they are added, because a plain "&" would otherwise read as a separator: base "page?x=1"
// with the item ("name", "a&b") gives "page?x=1&name=a%26b".
QString CClassroomWebPanel::pageAddress(const QString& base, const QList<QPair<QString, QString>>& items)
{
    QUrl url(base);
    QUrlQuery merged(url);
    for (const auto& item : items)
        merged.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(item.first)),
                            QString::fromUtf8(QUrl::toPercentEncoding(item.second)));
    url.setQuery(merged);
    return url.toString(QUrl::FullyEncoded);
}

bool CClassroomWebPanel::openInBrowser(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning().noquote() << "not opened, only http and https addresses are:" << address.scheme();
        return false;
    }
    return QDesktopServices::openUrl(address);
}

void CClassroomWebPanel::sendToPage(const QString& name, const QString& data)
{
    if (m_webView)
        m_webView->sendMessageToJs(QStringLiteral("sendMessageToJs"), name, data);
}

// Chooses by event name: a name in the list is answered with its uuid so that the page can find
// the waiting call, and another name goes out in the plain form, without the uuid.
void CClassroomWebPanel::answerAck(const QString& event, const QString& json, const QString& uuid)
{
    if (!m_webView)
        return;
    if (m_callbackEvents.contains(event))
        m_webView->sendMessageToJsWithCallback(QStringLiteral("dovivav_socket"), event, json, uuid);
    else
        m_webView->sendMessageToJs(QStringLiteral("dovivav_socket"), event, json);
}

// Each name is kept once, so repeated requests do not lengthen the list.
void CClassroomWebPanel::rememberCallbackEvent(const QString& event)
{
    if (!m_callbackEvents.contains(event))
        m_callbackEvents.append(event);
}

void CClassroomWebPanel::answerLoadSuccess(const char* logText)
{
    qDebug().noquote() << logText;
    sendToPage(QStringLiteral("loginInfo"), YavClientGlobal::getWebViewInitData(false));
}

// True means that the message is finished with, including the case where its data was refused.
// With loadSuccessOnly set, "track" and "toastMsg" are left to the caller.
bool CClassroomWebPanel::handleSharedMethod(const QString& method, const QString& data, bool loadSuccessOnly)
{
    if (method == QLatin1String("onLoadSuccess")) {
        answerLoadSuccess();
        return true;
    }
    if (loadSuccessOnly)
        return false;
    if (method != QLatin1String("track") && method != QLatin1String("toastMsg"))
        return false;
    // Parsing here is just a check; the receivers below get the original text, not the parsed
    // object.
    if (!QJsonDocument::fromJson(data.toUtf8()).isObject()) {
        dropMessage(QStringLiteral("sendMessageToQt"), method, "the data is not a JSON object");
        return true;
    }
    if (method == QLatin1String("track"))
        YqTrackAgent::instance()->OnEventDataTriger(data);
    else
        YavClientGlobal::toastMsgWebToQt(data);
    return true;
}

bool CClassroomWebPanel::handleGoodsPageMethod(const QString& method, const QString& data)
{
    if (method == QLatin1String("onLoadSuccess")) {
        answerLoadSuccess("onLoadSuccess::");
    } else if (method == QLatin1String("sigTokenExpired")) {
        qInfo().noquote() << "token expired:" << data.left(256);
        // The panel closes itself if a live classroom window accepted the news, and otherwise
        // stays open.
        if (CClassroomServices::instance()->classroomTokenExpired())
            close();
    } else if (method == QLatin1String("openUrlWithBrowser")) {
        const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8());
        // Reading before the check below is harmless: a document that is no object gives an empty
        // one, and a missing key gives a value that is not a string.
        const QJsonValue url = document.object().value(QStringLiteral("url"));
        if (!document.isObject() || !url.isString())
            dropMessage(QStringLiteral("sendMessageToQt"), method, "needs an object with a \"url\" string");
        else
            openInBrowser(url.toString());
    } else {
        return false;
    }
    return true;
}

void CClassroomWebPanel::dropMessage(const QString& kind, const QString& method, const char* why) const
{
    // The page chooses the method name, so the log takes its first 64 characters.
    qWarning().noquote() << panelName() << "page message" << kind << method.left(64) << "dropped:" << why;
}
