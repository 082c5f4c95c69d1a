/*
 * Shows the goods page in a rounded white panel that is the child of its own mask. Plain page
 * messages either go to the shared goods handler or close the panel; messages with an id are
 * passed to CSocketControl, whose acknowledgement returns through onSetSpuListAck to the page. The
 * view stays under the control of onLoadEnd, which shows it after a successful load.
 */
#include "CSpuShopWindowWidget.h"

#include "CPanelData.h"
#include "CSocketControl.h"
#include "CYqYavWebView.h"

#include <QDebug>

// The mask is created in the base's argument list because the panel needs it as parent from the
// start. It is then read back through parentWidget(), so the cast relies on the base keeping
// exactly this parent.
CSpuShopWindowWidget::CSpuShopWindowWidget(int width, int height, QString url, QWidget* parent)
    : CClassroomWebPanel("CSpuShopWindowWidget", true, new CMaskWidget(parent, 0))
{
    // The panel is the mask's child; the mask follows its show and hide and closes after it.
    m_mask = static_cast<CMaskWidget*>(parentWidget());
    m_mask->installWidget(this);
    // The 12 extra pixels give the page 6 above and 6 below: for a height of 600 the panel is 612
    // high and the view covers rows 6 to 605.
    setFixedSize(width, height + 12);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);

    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("main_widget"));
    main->setAttribute(Qt::WA_StyledBackground);
    main->setGeometry(rect());
    main->setStyleSheet(QStringLiteral("QWidget{border:none;border-radius:6px;background:rgb(255, 255, 255);}"));

    CYqYavWebViewConfig config;
    config.engineOption = 6000;
    config.backgroundColor = QStringLiteral("rgba(255,255,255,1)");
    config.iconColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.textColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.extraFlag1 = true;
    // The view is a child of the white background widget, so its geometry counts from that widget
    // and it is drawn over it.
    CYqYavWebView* view = createWebView(url, main, config);
    view->setGeometry(-1, 6, width, height);
    connect(view, &CYqYavWebView::sigReceivedWebViewMessage, this, &CSpuShopWindowWidget::onReceivedWebViewMessage);
    connect(view, &CYqYavWebView::sigReceivedWebViewMessageWithCallback, this,
            &CSpuShopWindowWidget::onReceivedWebViewMessageWithCallback);
    connect(view, &CYqYavWebView::sigLoadEnd, this, &CSpuShopWindowWidget::onLoadEnd);
    // Queued, so the panel closes only after the view's signal has been delivered.
    connect(view, &CYqYavWebView::sigCloseClicked, this, &QWidget::close, Qt::QueuedConnection);
    // The sender is a shared object that outlives the panel; Qt ends the connection when the panel
    // is destroyed.
    connect(CSocketControl::instance(), &CSocketControl::sigSetSpuListAck, this, &CSpuShopWindowWidget::onSetSpuListAck);
}

CSpuShopWindowWidget::~CSpuShopWindowWidget()
{
    releaseWebView();
}

void CSpuShopWindowWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The mask has just come up (it follows this show) and its window is newer than the panel's:
    // keep the panel above it, also where no window manager stacks tool windows over their parent.
    raise();
}

void CSpuShopWindowWidget::updateGoodsList()
{
    sendToPage(QStringLiteral("get_goods_list"), QString());
}

void CSpuShopWindowWidget::releaseWebView()
{
    CClassroomWebPanel::releaseWebView();
    forgetWebView();
}

// A failed load does not show the view here, which leaves the white background in its place.
void CSpuShopWindowWidget::onLoadEnd(bool bOK)
{
    if (bOK && webView())
        webView()->show();
}

void CSpuShopWindowWidget::onReceivedWebViewMessage(const QString& method, const QString& action, const QString& data)
{
    qDebug().noquote() << "CSpuShopWindowWidget webview receiveMessage:" << method << action << data.left(512);
    if (method != QLatin1String("sendMessageToQt"))
        return dropMessage(method, action, "unknown kind");
    // The shared goods actions come first; closeShopWindow is the one action this panel adds to
    // them.
    if (handleGoodsPageMethod(action, data))
        return;
    if (action == QLatin1String("closeShopWindow"))
        close();
    else
        dropMessage(method, action, "unknown method");
}

void CSpuShopWindowWidget::onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                                                const QString& data, const QString& msgUuid,
                                                                const int&)
{
    qDebug().noquote() << "receiveMessage callback:" << method << action << data.left(512);
    if (method != QLatin1String("dovivav_socket"))
        return dropMessage(method, action, "unknown kind");
    // Noted before the request goes out, so the event is already known when its acknowledgement
    // comes back. The id travels with the request to tie the answer to the asking call.
    rememberCallbackEvent(action);
    CSocketControl::instance()->setSpuListCallback(action, data, msgUuid);
}

void CSpuShopWindowWidget::onSetSpuListAck(const QString& eventName, const QString& strJson, const QString& msgId)
{
    qDebug().noquote() << "CSpuShopWindowWidget::onSetSpuListAck :" << eventName << strJson.left(512);
    answerAck(eventName, strJson, msgId);
}
