/*
 * Builds a popup with three stacked pages and fills its content page from emoticon lists kept in
 * CYqYavCore. Replies to reload requests are written into those core lists first, then the cells
 * are rebuilt from them, so a panel created later starts from the same data. The owner calls
 * initEmotion after construction; until then the loading page stays up. The tab choice is also
 * kept in the core, and onSwitchEmotion applies it to the widgets. A click on a cell ends in send,
 * which hides the panel but keeps its cells for the next show.
 */
#include "CChatEmotionPanel.h"

#include "ActivitiesResources.h"
#include "CLoadingWidget.h"
#include "CReloadWidget.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "Request.h"
#include "Response.h"
#include "YqApiReplyParser.h"

#include <QButtonGroup>
#include <QDebug>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The values are indices into m_pages, so they must follow the order of the addWidget calls in the
// constructor: content, reload, loading.
enum Page { ContentPage = 0, ReloadPage = 1, LoadingPage = 2 };

// The fixed 40 x 50 size matters to the indicator: the tab is as tall as the bar, so the tab's
// bottom edge is also the bar's.
QPushButton* tabButton(const QString& text, QWidget* parent)
{
    auto* tab = new QPushButton(text, parent);
    tab->setObjectName(QStringLiteral("emotionTab"));
    tab->setCheckable(true);
    tab->setFlat(true);
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setCursor(Qt::PointingHandCursor);
    tab->setFixedSize(40, 50);
    return tab;
}

} // namespace

// Qt::Popup makes a click outside close the panel. The system shadow is turned off because the
// constructor draws its own around m_main.
CChatEmotionPanel::CChatEmotionPanel(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    initActivitiesResources();
    setAttribute(Qt::WA_TranslucentBackground);
    // The window is 4 px larger than m_main on each side (448 = 440 + 2 * 4, 348 = 340 + 2 * 4),
    // which leaves room for the 4 px blur of the shadow; a tighter window would cut it off.
    setFixedSize(448, 348);
    m_main = new QWidget(this);
    m_main->setObjectName(QStringLiteral("emotionMain"));
    m_main->setAttribute(Qt::WA_StyledBackground);
    m_main->setGeometry(4, 4, 440, 340);
    // The class selectors also reach cells created later, so renaming CEmotionItem or
    // CChatEmotionItem means changing this sheet too.
    m_main->setStyleSheet(QStringLiteral(
        "QWidget#emotionMain{background:#FFFFFF;border-radius:8px;}"
        "QPushButton#emotionTab{border:none;background:transparent;color:#999999;font-size:14px;}"
        "QPushButton#emotionTab:checked{color:#333333;font-size:16px;}"
        "QScrollArea{border:none;background:transparent;}"
        "QScrollBar:vertical{width:4px;background:transparent;}"
        "QScrollBar::handle:vertical{background:#DDDDDD;border-radius:2px;min-height:20px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
        "QLabel#mineEmptyText{color:#999999;font-size:12px;}"
        "CEmotionItem,CChatEmotionItem{border:none;background:transparent;border-radius:4px;}"
        "CEmotionItem:hover,CChatEmotionItem:hover{background:rgba(0,0,0,0.1);}"
        "CEmotionItem:pressed,CChatEmotionItem:pressed{background:rgba(0,0,0,0.2);}"
        "CEmotionItem QLabel,CChatEmotionItem QLabel{background:transparent;color:#545454;font-size:12px;}"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(4);
    shadow->setColor(QColor(0, 0, 0, 50));
    m_main->setGraphicsEffect(shadow);
    m_pages = new QStackedLayout(m_main);

    auto* content = new QWidget(m_main);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(content);
    bar->setFixedHeight(50);
    auto* tabs = new QHBoxLayout(bar);
    tabs->setContentsMargins(20, 0, 20, 0);
    tabs->setSpacing(20);
    m_defaultTab = tabButton(QStringLiteral("默认"), bar);
    m_mineTab = tabButton(QStringLiteral("我的"), bar);
    tabs->addWidget(m_defaultTab);
    tabs->addWidget(m_mineTab);
    tabs->addStretch();
    // The group is exclusive, so once a tab has been checked one of the two stays checked and
    // checkedButton() gives a usable tab.
    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    m_tabs->addButton(m_defaultTab, 0);
    m_tabs->addButton(m_mineTab, 1);
    // The indicator is in no layout; onSwitchEmotion moves it by hand under the checked tab.
    m_indicator = new QWidget(bar);
    m_indicator->setObjectName(QStringLiteral("emotionIndicator"));
    m_indicator->setAttribute(Qt::WA_StyledBackground);
    m_indicator->setFixedSize(20, 2);
    m_indicator->setStyleSheet(QStringLiteral("QWidget#emotionIndicator{background:#545454;}"));
    column->addWidget(bar);

    m_emotionArea = new QScrollArea(content);
    m_emotionArea->setObjectName(QStringLiteral("emotionArea"));
    m_emotionArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_emotionArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_emotionArea->setWidgetResizable(true);
    auto* gridWidget = new QWidget;
    gridWidget->setObjectName(QStringLiteral("emotionGrid"));
    gridWidget->setStyleSheet(QStringLiteral("QWidget#emotionGrid{background:transparent;}"));
    m_grid = new QGridLayout(gridWidget);
    m_grid->setContentsMargins(10, 10, 10, 10);
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(14);
    // Cells use columns 0 to 5. Column 6 stays empty and takes any spare width, so a short row
    // stays packed to the left. Six cells of 70 px plus two 10 px margins make 440, the width of
    // m_main.
    m_grid->setColumnStretch(6, 1);
    m_grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The grid layout is installed before setWidget, as QScrollArea needs it to size the widget.
    // The scroll area owns gridWidget from here on.
    m_emotionArea->setWidget(gridWidget);
    m_emotionArea->viewport()->setAutoFillBackground(false);
    column->addWidget(m_emotionArea);

    m_mineList = new MineList(content);
    m_mineList->setColumnCount(4);
    m_mineList->setItemSize(QSize(88, 107));
    m_mineList->setMargins(QMargins(18, 20, 18, 20));
    m_mineList->setRowSpacing(20);
    m_mineList->setConnectSignalsFunc([this](CChatEmotionItem* item) {
        // The emoticon is read from the cell at the click, not captured here, so a cell that
        // updateItemInfo has since given another emoticon sends the one it now holds.
        connect(item, &QPushButton::clicked, this, [this, item] { send(item->emotion(), true); });
        // From a press to the room's answer: a second press queued for the panel's window
        // before it went does not send the emoticon again.
        new CRequestGuard({item}, item);
    });
    // The list lays out only the cells in view: it follows its scroll bar.
    MineList* list = m_mineList;
    connect(m_mineList->listScrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, m_mineList,
            [list](int value) { list->updateContentHeight(value); });
    column->addWidget(m_mineList);

    // The grid area, the mine list and this hint share one column; onSwitchEmotion keeps exactly
    // one of them visible.
    m_mineEmpty = new QWidget(content);
    auto* empty = new QVBoxLayout(m_mineEmpty);
    empty->setSpacing(8);
    empty->addStretch();
    auto* picture = new QLabel(m_mineEmpty);
    picture->setFixedSize(110, 110);
    picture->setPixmap(QPixmap(QStringLiteral(":/res/images/emotion/mine_empty.png")));
    empty->addWidget(picture, 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("可以前往棱光币商品兑换表情包哦～"), m_mineEmpty);
    text->setObjectName(QStringLiteral("mineEmptyText"));
    text->setAlignment(Qt::AlignCenter);
    empty->addWidget(text);
    empty->addStretch();
    column->addWidget(m_mineEmpty);
    m_pages->addWidget(content);

    m_reload = new CReloadWidget(m_main);
    m_reload->setTipLabel(tr("No Emotion, please click to reload."));
    m_pages->addWidget(m_reload);
    m_loading = new CLoadingWidget(m_main);
    m_loading->setLoadingPic(QStringLiteral(":/res/images/uifeatrue/loading.gif"));
    m_loading->setLoadingSize(24, 24);
    m_loading->setTipLabel(tr("Emoticon loading ..."));
    m_pages->addWidget(m_loading);
    m_pages->setCurrentIndex(LoadingPage);

    (CYqYavCore::instance()->emotionTab == 1 ? m_mineTab : m_defaultTab)->setChecked(true);
    connect(m_tabs, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CChatEmotionPanel::onSwitchEmotion);
    connect(m_reload, &CReloadWidget::sigReload, this, &CChatEmotionPanel::onReload);
    // setChecked does not emit buttonClicked, so the restored tab has to be applied by hand. The
    // tabs have not been laid out yet; event() places the indicator again once they are.
    onSwitchEmotion(m_tabs->checkedButton());
    applyThemeColor();
}

// Runs while m_grid still exists, since child widgets are destroyed after this body.
CChatEmotionPanel::~CChatEmotionPanel()
{
    destroyItems();
}

int CChatEmotionPanel::currentPage() const
{
    return m_pages->currentIndex();
}

// The user's own emoticons are asked for before the early return, so they refresh even when the
// grid is already built. The grid itself is filled from the core list without a request; if that
// list yields no cell, the reload page appears and onReload does the asking.
void CChatEmotionPanel::initEmotion()
{
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        request->getMineEmotion(this, SLOT(onReloadMineEmotion(const Request&, const Response&)));
    if (!m_items.isEmpty())
        return;
    m_pages->setCurrentIndex(LoadingPage);
    m_loading->updateState(Loading);
    loadEmotIcon();
    loadMineEmotion();
    loadingIcon(true);
}

// The tip labels get their own sheet with the theme's textColor3, or #999999 when the theme gives
// none.
void CChatEmotionPanel::applyThemeColor()
{
    QString colour = CYqYavCore::instance()->appConfig.appTheme.textColor3;
    if (colour.isEmpty())
        colour = QStringLiteral("#999999");
    const QString tip = QStringLiteral("QLabel{font-size:12px;color:%1;background:transparent;}").arg(colour);
    m_loading->tipLabel()->setStyleSheet(tip);
    m_reload->tipLabel()->setStyleSheet(tip);
    m_reload->reloadButton()->setFixedSize(48, 48);
}

// Deletes the cells at once rather than with deleteLater, so it must not be called from a cell's
// own click handler. Pointers taken from items() are dangling afterwards.
void CChatEmotionPanel::destroyItems()
{
    for (CEmotionItem* item : qAsConst(m_items)) {
        m_grid->removeWidget(item);
        item->disconnect(this);
        delete item;
    }
    m_items.clear();
}

// Appends to m_items without clearing it, so destroyItems has to run first or the emoticons appear
// twice. The cells get their places later, in layoutItems.
void CChatEmotionPanel::initItems()
{
    for (const ChatEmotion& emotion : qAsConst(CYqYavCore::instance()->allEmotions)) {
        // Entries without a positive emoticon id and series id, or without a picture address, get
        // no cell. The grid can therefore be shorter than allEmotions, or empty when that list is
        // not.
        if (emotion.emoticonId <= 0 || emotion.seriesId <= 0 || emotion.content.isEmpty())
            continue;
        auto* item = new CEmotionItem(m_grid->parentWidget());
        item->setObjectName(QStringLiteral("emotionItem"));
        item->setEmotion(emotion);
        connect(item, &QPushButton::clicked, this, [this, item] { send(item->emotion(), false); });
        new CRequestGuard({item}, item);
        m_items.append(item);
    }
}

void CChatEmotionPanel::layoutItems()
{
    // Fills rows of six from the left: cell 5 goes to row 0, column 5, cell 6 to row 1, column 0,
    // and cell 13 to row 2, column 1.
    for (int k = 0; k < m_items.size(); ++k)
        m_grid->addWidget(m_items.at(k), k / 6, k % 6);
}

// False shows the loading page; true ends loading and picks the page by whether the grid has
// cells. Call it with true after m_items is rebuilt, or the choice rests on the old cells.
void CChatEmotionPanel::loadingIcon(bool stop)
{
    if (!stop) {
        m_pages->setCurrentIndex(LoadingPage);
        m_loading->updateState(Loading);
        return;
    }
    m_loading->updateState(Idle);
    m_pages->setCurrentIndex(m_items.isEmpty() ? ReloadPage : ContentPage);
}

void CChatEmotionPanel::loadEmotIcon()
{
    destroyItems();
    initItems();
    layoutItems();
}

// With the mine tab open, the switch is applied again because the new list may have become empty
// or stopped being so, which swaps the list and the hint. With the default tab open, the next tab
// click settles that.
void CChatEmotionPanel::loadMineEmotion()
{
    m_mineList->resetItemInfoList(CYqYavCore::instance()->mineEmotions, 0);
    if (m_mineTab->isChecked())
        onSwitchEmotion(m_mineTab);
}

void CChatEmotionPanel::onReload()
{
    loadingIcon(false);
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        request->getAllEmotion(this, SLOT(onReloadEmotion(const Request&, const Response&)));
}

// A failed reply leaves the core list and the present cells alone; loadingIcon then returns to the
// grid if it has cells, or offers the reload page again.
void CChatEmotionPanel::onReloadEmotion(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    if (response.code != YqYavCore::Response::Success) {
        qWarning().noquote() << CYqNetworkRequest::replyFailureText(QStringLiteral("onReloadEmotion"), request, response);
    } else {
        CYqYavCore::instance()->allEmotions = YqApiReply::parseEmotions(response.data, false);
        loadEmotIcon();
    }
    loadingIcon(true);
}

// On failure the earlier list stays in the core and on screen.
void CChatEmotionPanel::onReloadMineEmotion(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    if (response.code != YqYavCore::Response::Success) {
        qWarning().noquote() << CYqNetworkRequest::replyFailureText(QStringLiteral("onReloadMineEmotion"), request,
                                                                    response);
    } else {
        CYqYavCore::instance()->mineEmotions = YqApiReply::parseEmotions(response.data, true).toList();
        loadMineEmotion();
    }
    loadingIcon(true);
}

// Serves clicks, the constructor, list updates and layout requests, so it must be harmless to
// repeat for the tab already shown.
void CChatEmotionPanel::onSwitchEmotion(QAbstractButton* button)
{
    if (!button)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    if (button == m_mineTab) {
        m_emotionArea->hide();
        const bool any = !core->mineEmotions.isEmpty();
        m_mineList->setVisible(any);
        m_mineEmpty->setVisible(!any);
        core->emotionTab = 1;
    } else {
        m_emotionArea->show();
        m_mineList->hide();
        m_mineEmpty->hide();
        core->emotionTab = 0;
    }
    // Centres the bar under the tab and rests it on the tab's last pixel rows. A tab at x 20, 40
    // wide, puts the 20 px indicator at 20 + (40 - 20) / 2 = 30. With the tab's bottom at 49 and a
    // height of 2, y is 49 - 1 = 48, covering rows 48 and 49.
    m_indicator->move(button->x() + (button->width() - m_indicator->width()) / 2,
                      button->geometry().bottom() - (m_indicator->height() - 1));
    m_indicator->raise();
}

bool CChatEmotionPanel::event(QEvent* event)
{
    // A layout pass can move the tabs, so the indicator is placed again. m_tabs is null until the
    // constructor creates the group, and events may arrive before that.
    if (event->type() == QEvent::LayoutRequest && m_tabs)
        onSwitchEmotion(m_tabs->checkedButton());
    return QWidget::event(event);
}

// The flag tells sendEmotion which tab the emoticon came from: true for the mine list, false for
// the grid.
void CChatEmotionPanel::send(const ChatEmotion& emotion, bool operation)
{
    CSocketControl::instance()->sendEmotion(emotion, operation);
    // The classroom window's showChatEmotionPanel(false) does no more than this.
    hide();
}
