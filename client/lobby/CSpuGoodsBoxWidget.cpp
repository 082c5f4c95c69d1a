/*
 * Builds a translucent tool window made of a web page and a narrow strip to its left, where an
 * arrow is painted towards a global point. The constructor creates and connects the view; the
 * page's messages arrive in onReceivedWebViewMessage, and its request for goods is answered by
 * updateGoodsBoxData. The arrow setters store a value and ask for a repaint, while resizeEvent
 * cuts the window's shape, so painting and shape both depend on m_arrowWidth.
 */
#include "CSpuGoodsBoxWidget.h"

#include "CClassroomServices.h"
#include "CYqYavWebView.h"

#include <QBitmap>
#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace {
CYqYavWebViewConfig goodsConfig()
{
    CYqYavWebViewConfig config;
    config.compactStyle = 0;
    config.engineOption = 6000;
    config.backgroundColor = QStringLiteral("rgba(255,255,255,1)");
    config.iconColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.textColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.extraFlag1 = true;
    return config;
}
} // namespace

CSpuGoodsBoxWidget::CSpuGoodsBoxWidget(int width, int height, QString url, QWidget* parent)
    : CToolControlWidget<CClassroomWebPanel>(parent)
{
    // The arrow strip is added to the width asked for: 300 with a strip of 8 gives a window 308
    // wide, whose page starts at x = 8.
    setFixedSize(width + m_arrowWidth, height);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);

    CYqYavWebView* view = createWebView(url, this, goodsConfig());
    view->setGeometry(m_arrowWidth, 0, width, height);
    connect(view, &CYqYavWebView::sigReceivedWebViewMessage, this, &CSpuGoodsBoxWidget::onReceivedWebViewMessage);
    connect(view, &CYqYavWebView::sigLoadEnd, this, &CSpuGoodsBoxWidget::onLoadEnd);
    // Queued, so the close runs from the event loop after the view has finished emitting its
    // signal.
    connect(view, &CYqYavWebView::sigCloseClicked, this, &QWidget::close, Qt::QueuedConnection);
    view->show();
}

CSpuGoodsBoxWidget::~CSpuGoodsBoxWidget()
{
    releaseWebView();
}

void CSpuGoodsBoxWidget::updateGoodsBoxData()
{
    if (!webView())
        return;
    const QString ids = CClassroomServices::instance()->jsSpuIds();
    qDebug().noquote() << "CSpuGoodsBoxWidget::updateGoodsBoxData:" << ids;
    sendToPage(QStringLiteral("goods_box_spu_list"), ids);
}

void CSpuGoodsBoxWidget::setArrowGlobalPos(const QPoint& pos)
{
    m_arrowGlobalPos = pos;
    update();
}

void CSpuGoodsBoxWidget::setArrowHeight(int h)
{
    m_arrowHeight = h;
    update();
}

void CSpuGoodsBoxWidget::releaseWebView()
{
    CClassroomWebPanel::releaseWebView();
    forgetWebView();
}

void CSpuGoodsBoxWidget::onReceivedWebViewMessage(const QString& method, const QString& action, const QString& data)
{
    qDebug().noquote() << "CSpuGoodsBoxWidget webview receiveMessage:" << method << action << data.left(512);
    if (method != QLatin1String("sendMessageToQt"))
        return dropMessage(method, action, "unknown kind");
    // The shared goods handler is asked first; only an action it does not take is compared here,
    // and what is left is dropped with a log reason.
    if (handleGoodsPageMethod(action, data))
        return;
    if (action == QLatin1String("get_goods_box_send"))
        updateGoodsBoxData();
    else
        dropMessage(method, action, "unknown method");
}

// Recomputes the window mask for the new size: a rounded rectangle for the page and a plain one
// for the strip. The strip leaves out the top and bottom 8 rows, so at a height of 400 it covers
// rows 8 to 391 and an arrow outside them is cut off.
void CSpuGoodsBoxWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QBitmap shape(size());
    // A new bitmap has undefined content; clearing it makes everything not drawn below
    // transparent.
    shape.clear();
    QPainter painter(&shape);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRect(m_arrowWidth, 0, width() - m_arrowWidth, height()), 8, 8, Qt::AbsoluteSize);
    painter.drawRect(QRect(QPoint(0, 8), QPoint(m_arrowWidth - 1, height() - 9)));
    // The painter has to let go of the bitmap before setMask reads it.
    painter.end();
    setMask(shape);
}

void CSpuGoodsBoxWidget::paintEvent(QPaintEvent*)
{
    // The tip is stored in global coordinates and mapped at each paint, so it follows the window's
    // position at that time.
    const QPoint tip = mapFromGlobal(m_arrowGlobalPos);
    QPainterPath arrow;
    arrow.moveTo(tip);
    // Integer halves: a height of 15 gives 7, so the base runs from 7 above the tip to 7 below it.
    arrow.lineTo(tip.x() + m_arrowWidth, tip.y() - m_arrowHeight / 2);
    arrow.lineTo(tip.x() + m_arrowWidth, tip.y() + m_arrowHeight / 2);
    arrow.closeSubpath();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(arrow, m_backgroundColor);
}
