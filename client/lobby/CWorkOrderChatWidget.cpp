/*
 * Shows one support conversation in a web view that fills a frameless widget of fixed size. The
 * constructor builds the address from the group id and loads it; onReceivedWebViewMessage turns
 * page requests into calls of CClassroomServices, and onScreenShotAck sends the screenshot answer
 * back to the page. The ticket id is kept because closing needs it, while the group id is used for
 * the address alone.
 */
#include "CWorkOrderChatWidget.h"

#include "CClassroomServices.h"
#include "CYqYavCore.h"
#include "CYqYavWebView.h"

#include <QDebug>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

CWorkOrderChatWidget::CWorkOrderChatWidget(const WorkOrderChatInfo& info, const QSize& size, QWidget* parent)
    : CToolControlWidget<CClassroomWebPanel>(parent), m_ticketId(info.ticketId)
{
    // The flags set by the base are kept and only the frame is taken away.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(size);
    setStyleSheet(QStringLiteral("QWidget{background:transparent; border:none;}"));

    const QString address = workOrderUrl(info.groupId);
    // The query is removed for the log, as it carries the role and the group id.
    qDebug().noquote() << "workOrderUrl:" << QUrl(address).adjusted(QUrl::RemoveQuery).toString();

    CYqYavWebViewConfig config;
    config.compactStyle = 1;
    config.engineOption = 6000;
    config.backgroundColor = QStringLiteral("rgba(255,255,255,1)");
    config.iconColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.textColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.extraFlag1 = true;
    CYqYavWebView* view = createWebView(address, this, config);
    view->setFixedSize(size);
    view->setStyleSheet(QStringLiteral("CYqYavWebView {background:gray; border:1px solid red;}"));
    connect(view, &CYqYavWebView::sigReceivedWebViewMessage, this, &CWorkOrderChatWidget::onReceivedWebViewMessage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
}

QString CWorkOrderChatWidget::workOrderUrl(const QString& groupId)
{
    // Role, version and address are read from the core at the time of the call, so the sign-in
    // data must be filled before the widget is made.
    const CYqYavCore* core = CYqYavCore::instance();
    return pageAddress(core->appConfig.networkUrl.work_order_chat_url,
                       {{QStringLiteral("role"), core->loginInfo.selfInfo.role},
                        {QStringLiteral("version"), core->appConfig.version},
                        {QStringLiteral("platform"), QStringLiteral("QT")},
                        {QStringLiteral("groupId"), groupId}});
}

void CWorkOrderChatWidget::showWebView(bool show)
{
    // After a release there is no view, and the call does nothing.
    if (webView())
        webView()->setVisible(show);
}

void CWorkOrderChatWidget::onScreenShotAck(const QString& strJson)
{
    sendToPage(QStringLiteral("screenShot"), strJson);
}

void CWorkOrderChatWidget::onReceivedWebViewMessage(const QString& method, const QString& action,
                                                    const QString& data)
{
    qDebug().noquote() << "CWorkOrderChatWidget receiveMessage:" << method << action << data.left(512);
    if (method != QLatin1String("sendMessageToQt"))
        return dropMessage(method, action, "unknown kind");
    // The start-up request has to match exactly, while the two requests after it are accepted in
    // any mix of capitals.
    if (action == QLatin1String("onLoadSuccess"))
        answerLoadSuccess();
    else if (action.compare(QLatin1String("closeWorkChat"), Qt::CaseInsensitive) == 0)
        CClassroomServices::instance()->workOrderChatRequest(1, QString::number(m_ticketId));
    else if (action.compare(QLatin1String("screenShot"), Qt::CaseInsensitive) == 0)
        CClassroomServices::instance()->workOrderChatRequest(0, QString());
    else
        dropMessage(method, action, "unknown method");
}

// A subclass of QWidget with its own paintEvent gets no style sheet background from Qt unless it
// draws PE_Widget itself.
void CWorkOrderChatWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
