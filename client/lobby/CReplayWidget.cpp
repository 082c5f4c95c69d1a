#include "CReplayWidget.h"

#include "CToastMessage.h"
#include "CYavWindow.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "CYqYavWebView.h"
#include "CYqYavWebViewConfig.h"
#include "YavClientGlobal.h"
#include "YqTrackAgent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kToQt = QStringLiteral("sendMessageToQt");
const QString kToJs = QStringLiteral("sendMessageToJs");

CYqYavWebViewConfig replayConfig()
{
    CYqYavWebViewConfig config;
    config.engineOption = 6000;
    config.backgroundColor = QStringLiteral("rgba(255,255,255,1)");
    config.iconColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.textColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.extraFlag1 = true;
    return config;
}

CYqYavWebView* createView(QWidget* window, const QString& url)
{
    auto* view = new CYqYavWebView(url, window, replayConfig());
    view->setGeometry(window->rect());
    return view;
}
} // namespace

CReplayWidget::CReplayWidget(int width, int height, CourseInfo& info, QString url, QWidget* parent)
    : QWidget(parent)
    , m_courseInfo(info)
{
    setFixedSize(width, height);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QCoreApplication::translate("CReplayWidget", "YqYav") + QStringLiteral("QT"));
    auto* background = new QWidget(this);
    background->setGeometry(rect());
    m_webView = createView(this, url);
    connect(m_webView, &CYqYavWebView::sigReceivedWebViewMessage, this, &CReplayWidget::onReceivedWebViewMessage);
    // The view's close button, shown while the page loads or after it failed, is a close request:
    // the window has no frame and the lobby is hidden behind it.
    connect(m_webView, &CYqYavWebView::sigCloseClicked, this, &CReplayWidget::sigCloseReplayWidget);
    if (CYqNetworkRequest* requests = CYqNetworkRequest::instance())
        connect(requests, &CYqNetworkRequest::sigAddTagFinished, this, &CReplayWidget::onAddTagFinished,
                Qt::QueuedConnection);
}

CReplayWidget::~CReplayWidget()
{
    hide();
    releaseWebview();
}

void CReplayWidget::releaseWebview()
{
    if (m_webView)
        m_webView->releaseWebView();
}

void CReplayWidget::showWebView(bool show)
{
    if (m_webView)
        m_webView->setVisible(show);
}

void CReplayWidget::navigateToUrl(const QString& url)
{
    if (m_webView)
        m_webView->loadUrl(url);
}

bool CReplayWidget::event(QEvent* e)
{
    if (e->type() == QEvent::Close) {
        qInfo() << "event:" << e;
        e->ignore();
        emit sigCloseReplayWidget();
        return true;
    }
    return QWidget::event(e);
}

void CReplayWidget::onReceivedWebViewMessage(const QString& kind, const QString& method, const QString& data)
{
    qInfo().noquote() << "CReplayWidget webview receiveMessage:" << kind << method << CYavWindow::dataForLog(data);
    if (kind != kToQt)
        return;
    if (method == QLatin1String("onLoadSuccess")) {
        qInfo() << "onLoadSuccess::::";
        if (m_webView)
            m_webView->sendMessageToJs(kToJs, QStringLiteral("loginInfo"), YavClientGlobal::getWebViewInitData(false));
    } else if (method == QLatin1String("track")) {
        YqTrackAgent::instance()->OnEventDataTriger(data);
    } else if (method == QLatin1String("replayClose")) {
        qInfo() << "回放关闭";
        emit sigCloseReplayWidget();
    } else if (method == QLatin1String("replayAddMark")) {
        addMark(data);
    }
}

int CReplayWidget::markPosition(const QString& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8());
    if (!document.isObject())
        return -1;
    const QJsonValue progress = document.object().value(QStringLiteral("progress"));
    return progress.isDouble() ? static_cast<int>(progress.toDouble()) : 0;
}

void CReplayWidget::addMark(const QString& data)
{
    if (!YavClientGlobal::addMark(this, m_courseInfo, markPosition(data)))
        CToastMessage::showMessage(QStringLiteral("标记失败"), CToastMessage::TipError, this, 3000, QString());
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("replay_add_tag"), QStringLiteral("0090"));
}

QString CReplayWidget::markFailureText(const QString& msg)
{
    QString text = msg;
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return text.isEmpty() ? QStringLiteral("标记失败") : text;
}

void CReplayWidget::onAddTagFinished(bool bSuccess, QString msg, QString filePath)
{
    if (!filePath.isEmpty())
        QFile::remove(filePath);
    if (bSuccess) {
        CToastMessage::showMessage(QStringLiteral("标记已保存"), CToastMessage::TipSuccess, this, 3000, QString());
        const QJsonObject answer{{QStringLiteral("data"), QStringLiteral("success")}};
        if (m_webView)
            m_webView->sendMessageToJs(kToJs, QStringLiteral("replayMark"),
                                       QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Indented)));
        return;
    }
    CToastMessage::showMessage(markFailureText(msg), CToastMessage::TipWarning, this, 3000, QString());
}

CAiReplayWidget::CAiReplayWidget(int width, int height, QString url, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(width, height);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    m_webView = createView(this, url);
    connect(m_webView, &CYqYavWebView::sigReceivedWebViewMessage, this, &CAiReplayWidget::onReceivedWebViewMessage);
}

CAiReplayWidget::~CAiReplayWidget()
{
    hide();
    releaseWebView();
}

void CAiReplayWidget::releaseWebView()
{
    if (m_webView)
        m_webView->releaseWebView();
}

void CAiReplayWidget::setLiveProgress(int liveProgress)
{
    if (m_webView)
        m_webView->sendMessageToJs(kToJs, QStringLiteral("liveProgress"), QString::number(liveProgress));
}

void CAiReplayWidget::onReceivedWebViewMessage(const QString& kind, const QString& method, const QString& data)
{
    qInfo().noquote() << "CAiReplayWidget webview receiveMessage:" << kind << method << CYavWindow::dataForLog(data);
    if (kind != kToQt || method != QLatin1String("onLoadSuccess"))
        return;
    qInfo() << "onLoadSuccess::::";
    if (m_webView)
        m_webView->sendMessageToJs(kToJs, QStringLiteral("loginInfo"), YavClientGlobal::getWebViewInitData(false));
    setLiveProgress(static_cast<int>(CYqYavCore::instance()->courseInfo.liveProgress));
}
