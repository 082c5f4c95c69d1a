/*
 * Builds the blackboard panel and passes messages between its web page, the manager and the room.
 * Orders from the manager and events from the room go down to the page as JSON text; messages from
 * the page come up through the two web view slots, which answer them from the panel's own state,
 * relay them to the room or drop them. Page numbers count from 0 everywhere except in the visible
 * counter. In a recording room the socket is left out altogether and the current page is
 * remembered in CYqYavCore instead.
 */
#include "CBlackBoardWidget.h"

#include "CBlackBoardManager.h"
#include "CPanelData.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "CYqYavWebView.h"
#include "IconGlyph.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
// Both the message kind accepted from the page's callback messages and the one used when answering
// its state request.
const QString kSocket = QStringLiteral("dovivav_socket");
const QString kTrackLargeType = QStringLiteral("0090");

// Board 0 at page 3 becomes {"pageNum":3,"seq":0}; QJsonObject keeps its keys sorted, so the order
// written here does not matter.
QString pageState(int seq, int page)
{
    const QJsonObject state{{QStringLiteral("seq"), seq}, {QStringLiteral("pageNum"), page}};
    return QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact));
}

CYqYavWebViewConfig blackBoardConfig()
{
    CYqYavWebViewConfig config;
    config.compactStyle = 1;
    config.engineOption = 6000;
    // The same grey as the centre widget's background, so web view and title bar look like one
    // surface.
    config.backgroundColor = QStringLiteral("#454545");
    config.iconColor = QStringLiteral("rgba(255,255,255,0.5)");
    config.textColor = QStringLiteral("rgba(255,255,255,0.5)");
    config.extraFlag1 = true;
    config.extraFlag2 = true;
    return config;
}

// The object name is needed by the style sheets, whose selectors address the label by #name; a
// changed name loses its style.
QLabel* plainLabel(const QString& name, const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A button showing a glyph of the icon font.
QPushButton* glyphButton(const QString& name, ushort glyph, int fontSize, const QString& style, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // As high as the page labels, 22 pixels, so the title row lines up.
    button->setFixedSize(22, 22);
    button->setStyleSheet(style);
    IconGlyph::apply(button, fontSize);
    button->setText(QString(QChar(glyph)));
    button->setFlat(true); // no bevel of the platform style behind the glyph
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

CBlackBoardWidget::CBlackBoardWidget(QWidget* parent) : CClassroomWebPanel("CBlackBoardWidget", true, parent)
{
    // Must come first: the slots connected below use the page label and the web view made here.
    initUI();
    CBlackBoardManager* manager = CBlackBoardManager::instance();
    connect(manager, &CBlackBoardManager::sigSetPage, this, &CBlackBoardWidget::onSetPage);
    connect(manager, &CBlackBoardManager::sigOpenBlackBoard, this, &CBlackBoardWidget::onReportToJsOpenBlackBoard);
    connect(manager, &CBlackBoardManager::sigSwitchBlackBoard, this, &CBlackBoardWidget::onReportToJsSwitchBlackBoard);
    connect(manager, &CBlackBoardManager::sigSwitchBlackBoardTool, this,
            &CBlackBoardWidget::onReportToJsSwitchBlackBoardTool);
    // In a recording room nothing from the socket reaches the page.
    if (!CYqYavCore::instance()->isRECRoom()) {
        CSocketControl* room = CSocketControl::instance();
        connect(room, &CSocketControl::sigLittleBlackBoardEvent, this,
                &CBlackBoardWidget::onReceivedLittleBlackBoardEvent);
        connect(room, &CSocketControl::sigLittleBlackBoardAck, this, &CBlackBoardWidget::onReceivedLittleBlackBoardAck);
    }
}

// The web view is released while this class's members and slots still exist; after this body only
// the base class part of the object is left.
CBlackBoardWidget::~CBlackBoardWidget()
{
    hide();
    releaseWebView();
}

void CBlackBoardWidget::initUI()
{
    setFixedSize(kPanelWidth, kPanelHeight);
    setWindowFlags(Qt::FramelessWindowHint);
    // close() therefore deletes the panel, so whoever closes it must drop its pointer; the manager
    // does so right after the call.
    setAttribute(Qt::WA_DeleteOnClose);
    YavClientGlobal::initIconFont();

    m_centerWidget = new QWidget(this);
    m_centerWidget->setObjectName(QStringLiteral("centerWidget"));
    m_centerWidget->setAttribute(Qt::WA_StyledBackground);
    m_centerWidget->setGeometry(rect());
    m_centerWidget->setStyleSheet(QStringLiteral(
        "QWidget#centerWidget{background:#454545;box-shadow:0px 4px 14px 0px rgba(0, 0, 0, 0.11);border-radius:8px;}"));

    QLabel* first = plainLabel(QStringLiteral("firstLabel"), QStringLiteral("小黑板"),
                               QStringLiteral("QLabel#firstLabel{font-size:16px;" YQ_UI_FONT_CSS
                                              "font-weight:500;color:#FFFFFF;line-height:22px;}"),
                               m_centerWidget);
    QLabel* second = plainLabel(QStringLiteral("secondLabel"), QStringLiteral("支持自由拖动"),
                                QStringLiteral("QLabel#secondLabel{font-size:12px;" YQ_UI_FONT_CSS
                                               "font-weight:400;color:rgba(153,153,153,1);line-height:17px;}"),
                                m_centerWidget);
    m_left = glyphButton(QStringLiteral("left"), 0xE6F4, 14,
                         QStringLiteral("QPushButton#left{background:transparent;color:rgb(133,135,139);font-size:14px;}"),
                         m_centerWidget);
    m_pageLabel = plainLabel(QStringLiteral("page"), QStringLiteral("1"),
                             QStringLiteral("QLabel#page{font-size:12px;" YQ_UI_FONT_CSS "font-weight:400;"
                                            "color:#FFFFFF;line-height:10px;}"),
                             m_centerWidget);
    m_pageLabel->setFixedSize(25, 22);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageSum = plainLabel(QStringLiteral("pageSUM"), QStringLiteral("/   50"),
                           QStringLiteral("QLabel#pageSUM{font-size:12px;" YQ_UI_FONT_CSS
                                          "font-weight: 400;color:#FFFFFF;line-height:10px;}"),
                           m_centerWidget);
    m_pageSum->setFixedSize(35, 22);
    m_right = glyphButton(QStringLiteral("right"), 0xE604, 14,
                          QStringLiteral("QPushButton#right{background:transparent;color:rgb(133,135,139);font-size:14px;}"),
                          m_centerWidget);
    m_close = glyphButton(QStringLiteral("close"), 0xE70C, 16,
                          QStringLiteral("QPushButton#close{background:transparent;color:rgba(255, 255, 255, 0.5);}"),
                          m_centerWidget);

    auto* layout = new QHBoxLayout(m_centerWidget);
    // The bottom margin confines the row to the title bar: 433 - 385 leaves 48 pixels, just above
    // the divider at 49.
    layout->setContentsMargins(20, 0, 24, 385);
    layout->setSpacing(0);
    layout->addWidget(first);
    layout->addSpacing(4);
    layout->addWidget(second);
    layout->addStretch();
    layout->addWidget(m_left);
    layout->addWidget(m_pageLabel);
    layout->addSpacing(10);
    layout->addWidget(m_pageSum);
    layout->addWidget(m_right);
    // The two stretches share the spare width, which keeps the page controls between title and
    // close button; the fixed 80 pixels shift them to the left.
    layout->addSpacing(80);
    layout->addStretch();
    layout->addWidget(m_close);

    CYqYavCore* core = CYqYavCore::instance();
    // The same condition by which openLittleBlackBoard shows the board without asking the room.
    // These users get no controls of their own; their page is set through sigSetPage.
    const bool follower = core->isSelfStudent()
        || (core->isSelfTutor() && core->courseInfo.progress == QLatin1String("IN_LESSON"));
    if (follower) {
        for (QWidget* control : {static_cast<QWidget*>(m_left), static_cast<QWidget*>(m_pageLabel),
                                 static_cast<QWidget*>(m_pageSum), static_cast<QWidget*>(m_right),
                                 static_cast<QWidget*>(m_close)})
            control->hide();
    }

    auto* divider = new QLabel(m_centerWidget);
    divider->setStyleSheet(QStringLiteral("QLabel{background:rgba(255, 255, 255, 0.1);}"));
    // Placed by hand, outside the layout: the line fills row 49 and the web view starts at 50.
    // With its 377 pixels the view ends at 427, leaving 6 pixels of the panel below it.
    divider->setGeometry(0, m_headerHeight, kPanelWidth, 1);

    CYqYavWebView* view = createWebView(core->appConfig.networkUrl.littleBlackBoardUrl, m_centerWidget,
                                        blackBoardConfig());
    view->setFixedSize(kPanelWidth, 377);
    view->move(0, 50);
    connect(view, &CYqYavWebView::sigReceivedWebViewMessage, this, &CBlackBoardWidget::onReceivedWebViewMessage);
    connect(view, &CYqYavWebView::sigReceivedWebViewMessageWithCallback, this,
            &CBlackBoardWidget::onReceivedWebViewMessageWithCallback);

    connect(m_left, &QPushButton::clicked, this, [this] { turnPage(-1); });
    connect(m_right, &QPushButton::clicked, this, [this] { turnPage(1); });
    // Goes through the manager and not straight to close(), because the manager decides between
    // hiding and closing, tells the room and resets its open state.
    connect(m_close, &QPushButton::clicked, this, [] { CBlackBoardManager::instance()->closeBlackBoard(); });
}

// Page 0 is shown as 1 and page 49 as 50. The value is taken as it comes; only turnPage keeps it
// within the range.
void CBlackBoardWidget::setPageNum(int page)
{
    m_pageNum = page;
    m_pageLabel->setText(QString::number(page + 1));
}

// Steps one page and stops at both ends: the last step forward is from 48 to 49, as kPageCount - 2
// is 48. At an end the number stays, but the page is still told its state again and the event is
// still tracked.
void CBlackBoardWidget::turnPage(int step)
{
    if (step < 0 && m_pageNum > 0)
        setPageNum(m_pageNum - 1);
    else if (step > 0 && m_pageNum <= kPageCount - 2)
        setPageNum(m_pageNum + 1);
    onReportToJsSwitchBlackBoard(m_seq, m_pageNum);
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("room_blackboard_page"), kTrackLargeType);
}

void CBlackBoardWidget::onSetPage(int, int page)
{
    setPageNum(page);
}

void CBlackBoardWidget::onReportToJsOpenBlackBoard(int num, int page)
{
    sendToPage(QStringLiteral("open_flexible_blackboard"), pageState(num, page));
}

void CBlackBoardWidget::onReportToJsSwitchBlackBoard(int num, int page)
{
    CYqYavCore* core = CYqYavCore::instance();
    // openLocalLittleBlackBoard reopens at this remembered page. The check on the number keeps a
    // switch of another board from moving it.
    if (core->isRECRoom() && num == core->blackboardSeq)
        core->blackboardPage = page;
    sendToPage(QStringLiteral("smallBlackboardPage"), pageState(num, page));
}

// The event name and text go to the page unchanged, so both must already be in the form the page
// understands.
void CBlackBoardWidget::onReportToJsSwitchBlackBoardTool(const QString& event, const QString& str)
{
    sendToPage(event, str);
}

void CBlackBoardWidget::onReceivedLittleBlackBoardEvent(const QString& eventName, const QString& strJson)
{
    sendToPage(eventName, strJson);
}

void CBlackBoardWidget::onReceivedLittleBlackBoardAck(const QString& eventName, const QString& strJson,
                                                      const QString& msgId)
{
    answerAck(eventName, strJson, msgId);
}

// `uuid` comes from the page's own request and goes back with the state, so that the answer
// belongs to that request. The web view is checked because it may be released already.
void CBlackBoardWidget::onReportToJsGetPage(const QString& str, const QString& uuid)
{
    if (webView())
        webView()->sendMessageToJsWithCallback(kSocket, QStringLiteral("getSmallBlackboardState"), str, uuid);
}

// Takes the page's load report only; what else comes without a callback is dropped.
void CBlackBoardWidget::onReceivedWebViewMessage(const QString& method, const QString& action, const QString&)
{
    if (method == QLatin1String("sendMessageToQt") && action == QLatin1String("onLoadSuccess")) {
        answerLoadSuccess();
        return;
    }
    dropMessage(method, action, "not taken by this panel");
}

// Two filters come first, the message kind and then the action. A state request is answered at
// once from m_seq and m_pageNum, even in a recording room; the three relayed actions go to the
// room with their message id, and in a recording room they end here.
void CBlackBoardWidget::onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                                             const QString& data, const QString& msgUuid, const int&)
{
    if (method != kSocket)
        return dropMessage(method, action, "unknown kind");
    // Static, so the list is built at the first message only. A new page event that the room
    // should receive has to be added here, or it is dropped as unknown.
    static const QStringList relayed{QStringLiteral("flexible_blackboard_data"), QStringLiteral("flexible_blackboard_page"),
                                     QStringLiteral("switch_flexible_blackboard_page")};
    const bool stateRequest = action == QLatin1String("getSmallBlackboardState");
    if (!stateRequest && !relayed.contains(action))
        return dropMessage(method, action, "unknown event");
    // Done after both filters, so that dropped messages are not remembered.
    rememberCallbackEvent(action);
    if (stateRequest) {
        qDebug().noquote() << "=======page" << m_seq << m_pageNum;
        onReportToJsGetPage(pageState(m_seq, m_pageNum), msgUuid);
        return;
    }
    if (!CYqYavCore::instance()->isRECRoom())
        CSocketControl::instance()->littleBlackBoardDataWhithCallback(action, data, msgUuid);
}

void CBlackBoardWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressHeld = true;
    // The panel has not moved yet at the press, so this is the start that the release compares
    // with.
    m_posAtPress = pos();
    raise();
    QWidget::mousePressEvent(event);
}

void CBlackBoardWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // One position event per drag that moved the panel, not one per mouse move.
    if (m_pressHeld && pos() != m_posAtPress)
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("room_blackboard_position"), kTrackLargeType);
    m_pressHeld = false;
    QWidget::mouseReleaseEvent(event);
}
