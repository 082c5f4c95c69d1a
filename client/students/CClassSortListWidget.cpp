/*
 * Shows a class ranking as a scrolling list, with a loading or not-started page in its place and
 * the user's own row pinned below for students. Choosing a tab or refreshing sends a request
 * through CSocketControl; the answer enters by setRankInfo, which drops it if another ranking has
 * been selected since. Row widgets are a small pool that onVerticalScrollBarValueChanged refills
 * for the visible part on each scroll or resize. m_sortListType, m_rankInfo and m_ownRowPlaced tie
 * the tabs, the rows and the pinned row together.
 */
#include "CClassSortListWidget.h"

#include "CElidedLabel.h"
#include "CSocketControl.h"
#include "CStudentHeadWidget.h"
#include "CYqYavCore.h"
#include "StudentsDialogs.h"
#include "StudentsResources.h"
#include "StudentsUi.h"
#include "WidgetFont.h"
#include "YqLessonWords.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The pitch is the top gap plus the row height, 10 + 50 = 60; change the three together. Row 3
// therefore starts at 3 * 60 + 10 = 190.
const int kRowPitch = 60;
const int kRowHeight = 50;
const int kRowTop = 10;
// Limits the widgets made, not the users listed: 100 rows cover 6000 pixels of visible height.
const int kMaxRowWidgets = 100;
const int kMaxShownCount = 9999;

// Qt does not re-evaluate style sheet selectors when a dynamic property changes. Without unpolish
// and polish, a rule on [signed="..."] would keep its old look.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void setTextBlocked(QLabel* label, const QString& text)
{
    // The former blocking state is put back, not simply cleared, so a label that was already
    // blocked stays blocked.
    const bool blocked = label->blockSignals(true);
    label->setText(text);
    label->blockSignals(blocked);
}

// 0 to 9999 as digits, "1w+" above; a negative count from the server shows 0.
QString countText(int count)
{
    if (count < 0)
        return QStringLiteral("0");
    return count <= kMaxShownCount ? QString::number(count) : QStringLiteral("1w+");
}

} // namespace

// ---- one row -----------------------------------------------------------------------------------

CClassSortListItem::CClassSortListItem(QWidget* parent)
    : QWidget(parent)
{
    initStudentsResources();
    setFixedHeight(kRowHeight);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_backgroundWidget = new QWidget(this);
    m_backgroundWidget->setObjectName(QStringLiteral("background_widget"));
    m_backgroundWidget->setAttribute(Qt::WA_StyledBackground);
    // Set before the style sheet exists so that the rule for signed="false" matches from the
    // start.
    m_backgroundWidget->setProperty("signed", false);
    outer->addWidget(m_backgroundWidget);

    m_placeLabel = new QLabel(m_backgroundWidget);
    m_placeLabel->setObjectName(QStringLiteral("num_label"));
    m_placeLabel->setTextFormat(Qt::PlainText);
    m_placeLabel->setAlignment(Qt::AlignCenter);
    // The medal is a child of the place label and lies over its text. At x 7 it is centred: (40 -
    // 26) / 2 = 7.
    m_medalLabel = new QLabel(m_placeLabel);
    m_medalLabel->setObjectName(QStringLiteral("num_icon_label"));
    m_medalLabel->setGeometry(7, 0, 26, 26);
    // Matches none of the medal rules, which use 1 to 3 and 11 to 13.
    m_medalLabel->setProperty("signed", 0);
    m_medalLabel->hide();
    m_headWidget = new CStudentHeadWidget(m_backgroundWidget);
    m_nameLabel = new CElidedLabel(m_backgroundWidget);
    m_nameLabel->setObjectName(QStringLiteral("name_label"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    QFont nameFont(QStringLiteral(YQ_UI_FONT_FAMILY));
    nameFont.setPointSize(14);
    m_nameLabel->setTextFont(nameFont);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLabel->setContextMenuPolicy(Qt::NoContextMenu);
    auto* coin = new QLabel(m_backgroundWidget);
    coin->setObjectName(QStringLiteral("coin_label"));
    coin->setFixedSize(14, 14);
    coin->setScaledContents(true);
    coin->setPixmap(QPixmap(QStringLiteral(":res/images/coin.png")));
    m_coinCountLabel = new QLabel(QStringLiteral("0"), m_backgroundWidget);
    m_coinCountLabel->setObjectName(QStringLiteral("coin_count_label"));
    m_coinCountLabel->setTextFormat(Qt::PlainText);
    auto* praise = new QLabel(m_backgroundWidget);
    praise->setObjectName(QStringLiteral("praise_label"));
    praise->setFixedSize(14, 14);
    praise->setScaledContents(true);
    praise->setPixmap(QPixmap(QStringLiteral(":res/images/praise.png")));
    m_praiseCountLabel = new QLabel(QStringLiteral("0"), m_backgroundWidget);
    m_praiseCountLabel->setObjectName(QStringLiteral("praise_count_label"));
    m_praiseCountLabel->setTextFormat(Qt::PlainText);

    auto* row = new QHBoxLayout(m_backgroundWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    row->addWidget(m_placeLabel, 0, left);
    row->addWidget(m_headWidget, 0, left);
    row->addSpacing(6);
    row->addWidget(m_nameLabel, 0, left);
    row->addSpacing(20);
    // The stretch takes up spare width, keeping the coin and praise counts at the right edge
    // whatever the row's width.
    row->addStretch();
    row->addWidget(coin, 0, left);
    row->addSpacing(2);
    row->addWidget(m_coinCountLabel, 0, left);
    row->addSpacing(8);
    row->addWidget(praise, 0, left);
    row->addSpacing(2);
    row->addWidget(m_praiseCountLabel, 0, left);
    initStyle();
}

// Rebuilds the whole sheet from the current theme, so it has to run again after a theme change or
// a switch of the solid colour mode.
void CClassSortListItem::initStyle()
{
    const AppTheme& theme = StudentsUi::theme();
    const QString text = theme.textColor1;
    const QString highlight = theme.color3;
    // In solid mode the highlight is fixed and the signed property has no effect on the
    // background; otherwise it marks the user's own row.
    const QString background = m_solidColorMode
                                   ? QStringLiteral("QWidget#background_widget{background:%1;border-radius:4px;}").arg(highlight)
                                   : QStringLiteral("QWidget#background_widget[signed=\"false\"]{background:transparent;}"
                                                    "QWidget#background_widget[signed=\"true\"]{background:%1;border-radius:4px;}")
                                         .arg(highlight);
    QString medals;
    const char* const pictures[] = {"gold_medal", "silver_medal", "bronze_medal"};
    for (int place = 1; place <= 3; ++place) {
        // Makes two rules per place, one for users and one for groups. Place 2 gives signed="2"
        // with silver_medal.png and signed="12" with group_silver_medal.png. setUserSortNum must
        // use the same offset of 10.
        medals += QStringLiteral("QLabel#num_icon_label[signed=\"%1\"]{border-image:url(:res/images/rank_show/%2.png);}"
                                 "QLabel#num_icon_label[signed=\"%3\"]{border-image:url(:res/images/rank_show/group_%2.png);}")
                      .arg(place)
                      .arg(QLatin1String(pictures[place - 1]))
                      .arg(place + 10);
    }
    // The arg call belongs to the literal right before it, so the background and medal rules are
    // joined in already filled.
    setStyleSheet(QStringLiteral("CClassSortListItem{background:transparent;border:none;}") + background
                  + QStringLiteral("QLabel{background:transparent;}"
                                   "QLabel#num_label{min-width:40px;max-width:40px;min-height:26px;max-height:26px;"
                                   "font-family:Arial;font-size:14px;font-weight:500;color:%1;}"
                                   "QLabel#num_icon_label{min-width:26px;max-width:26px;min-height:26px;max-height:26px;}"
                                   "QLabel#name_label{min-width:96px;max-width:96px;min-height:20px;color:%1;}"
                                   "QLabel#coin_count_label,QLabel#praise_count_label{min-width:40px;"
                                   "min-height:20px;font-family:Arial;font-size:14px;font-weight:500;color:%1;}")
                        .arg(text)
                  + medals);
}

// Fills the row completely, because a pooled widget may have shown another user a moment ago. In
// group mode the head is hidden and its old picture is left alone; the next user entry replaces
// it.
void CClassSortListItem::updateUserInfo(const RankUserInfo& info, bool isGroup)
{
    m_headWidget->setVisible(!isGroup);
    if (!isGroup) {
        m_headWidget->updateHeadImage(info.userAvatar, true, false);
        setHeadWearImage(info.userId);
    }
    setUserSortNum(info.rankNo, isGroup);
    setUserName(info.userName);
    setCoinCount(info.coinCount);
    setPraiseCount(info.praisedCount);
}

void CClassSortListItem::setHeadWearImage(const QString& userId)
{
    // Stays empty when nobody matches and is still passed on, as the row may have belonged to a
    // different user before. With several entries for one user the first counts.
    QString wear;
    for (const VirtualCommodityInfo& item : CYqYavCore::instance()->headWears) {
        if (item.userId == userId) {
            wear = item.portraitWidgetImg;
            break;
        }
    }
    m_headWidget->setWearImage(wear);
}

// Places 1 to 3 show a medal instead of digits. The text is cleared because the medal lies on top
// of it, and repolish applies the picture for the new property value. Place 2 in a group ranking
// sets 12; place 4 shows "4" and hides the medal.
void CClassSortListItem::setUserSortNum(int place, bool isGroup)
{
    if (place >= 1 && place <= 3) {
        m_placeLabel->setText(QString());
        m_medalLabel->setProperty("signed", isGroup ? place + 10 : place);
        repolish(m_medalLabel);
        m_medalLabel->show();
        return;
    }
    // A place below 1 is no place.
    m_placeLabel->setText(place > 0 ? QString::number(place) : QStringLiteral("--"));
    m_medalLabel->hide();
}

void CClassSortListItem::setUserName(const QString& name)
{
    const bool blocked = m_nameLabel->blockSignals(true);
    m_nameLabel->setText(name);
    m_nameLabel->blockSignals(blocked);
}

void CClassSortListItem::setCoinCount(int count)
{
    setTextBlocked(m_coinCountLabel, countText(count));
}

void CClassSortListItem::setPraiseCount(int count)
{
    setTextBlocked(m_praiseCountLabel, countText(count));
}

void CClassSortListItem::setUserStyle(bool ownUser)
{
    m_headWidget->setMySelf(ownUser);
    // Scrolling calls this for each visible row, so the costly repolish is skipped when nothing
    // changed. m_styled lets the first call through whatever m_ownUser holds.
    if (m_styled && m_ownUser == ownUser)
        return;
    m_styled = true;
    m_ownUser = ownUser;
    m_backgroundWidget->setProperty("signed", ownUser);
    repolish(m_backgroundWidget);
}

void CClassSortListItem::setSolidColorMode(bool on)
{
    m_solidColorMode = on;
    initStyle();
}

// ---- the list ----------------------------------------------------------------------------------

CClassSortListWidget::CClassSortListWidget(QWidget* parent)
    : QWidget(parent)
{
    initStudentsResources();
    setupUI();
    initStyle();
}

// Builds the widgets once. m_ownItem exists for students only, and the tab bar and its group only
// in big or small lessons, so other methods must test these pointers. The load page is added
// before the list, which fixes the page indexes 0 and 1 used by changeUiType.
void CClassSortListWidget::setupUI()
{
    const CYqYavCore* core = CYqYavCore::instance();
    // Behind every other child; shown on the list page only.
    m_themePicture = new QWidget(this);
    m_themePicture->setObjectName(QStringLiteral("theme_picture"));
    m_themePicture->setAttribute(Qt::WA_StyledBackground);
    m_themePicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_themePicture->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pages = new QStackedLayout;
    m_pages->setStackingMode(QStackedLayout::StackOne);
    m_pages->setContentsMargins(0, 0, 0, 0);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("content_area"));
    m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    // The content widget follows the viewport's width, and its minimum height, set in
    // updateOwnItem, gives the scroll range.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setStyleSheet(QStringLiteral("QScrollArea{border:none; background:transparent;}"));
    // Catches resizes of the area, on which the number of visible rows and the row width depend.
    m_scrollArea->installEventFilter(this);
    m_scrollArea->verticalScrollBar()->setSingleStep(kRowPitch);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CClassSortListWidget::onVerticalScrollBarValueChanged);
    m_contentWidget = new QWidget;
    m_contentWidget->setObjectName(QStringLiteral("area_widget"));
    m_contentWidget->setStyleSheet(QStringLiteral("QWidget#area_widget{background:transparent;}"));
    // The scroll area takes ownership of the content widget, which was made without a parent.
    m_scrollArea->setWidget(m_contentWidget);

    auto* loadPage = new QWidget(this);
    loadPage->setObjectName(QStringLiteral("load_widget"));
    loadPage->setStyleSheet(QStringLiteral("QWidget#load_widget{background:transparent;}"));
    m_statePicture = new QLabel(loadPage);
    m_stateText = new QLabel(loadPage);
    m_stateText->setTextFormat(Qt::PlainText);
    m_stateText->setAlignment(Qt::AlignCenter);
    m_hint = new QLabel(QStringLiteral("上课积极主动排名更靠前哦"), loadPage);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setVisible(!core->isSelfTeacher());
    auto* loadLayout = new QVBoxLayout(loadPage);
    loadLayout->addStretch();
    loadLayout->addWidget(m_statePicture, 0, Qt::AlignHCenter);
    loadLayout->addWidget(m_stateText, 0, Qt::AlignHCenter);
    loadLayout->addWidget(m_hint, 0, Qt::AlignHCenter);
    loadLayout->addSpacing(150);
    loadLayout->addStretch();

    m_pages->addWidget(loadPage);
    m_pages->addWidget(m_scrollArea);
    // Needs the state labels and both pages in place. The own row does not exist yet, which
    // changeUiType allows for.
    changeUiType(UiNotStarted);

    if (core->isSelfStudent()) {
        m_ownItem = new CClassSortListItem(this);
        m_ownItem->hide();
        m_ownItem->setSolidColorMode(true);
    }

    if (core->isBigLesson() || core->isSmallLesson()) {
        m_tabBar = new QWidget(this);
        m_tabBar->setObjectName(QStringLiteral("tab_bar"));
        m_tabBar->setAttribute(Qt::WA_StyledBackground);
        m_tabBar->setFixedHeight(30);
        auto* tabs = new QHBoxLayout(m_tabBar);
        tabs->setContentsMargins(3, 3, 3, 3);
        tabs->setSpacing(0);
        m_tabGroup = new QButtonGroup(this);
        // The index is both button id and SortListType value, so the texts must keep the order of
        // that enum.
        const QString texts[] = {QStringLiteral("小组排行"), QStringLiteral("本班排行"), QStringLiteral("全部排行")};
        for (int id = 0; id < 3; ++id) {
            auto* button = new QPushButton(texts[id], m_tabBar);
            button->setObjectName(QStringLiteral("tab_button_%1").arg(id));
            button->setFocusPolicy(Qt::NoFocus);
            button->setCursor(Qt::PointingHandCursor);
            button->setFixedSize(88, 24);
            button->setCheckable(true);
            button->setFlat(true);
            button->setChecked(id == m_sortListType);
            // The own-class tab shows in big lessons and the group tab in small ones; the
            // remaining tab has no condition. Hidden buttons still exist, so selectTab can find
            // them by id.
            if (id == YqGlobal::SortListSelfClazz)
                button->setVisible(core->isBigLesson());
            else if (id == YqGlobal::SortListGroup)
                button->setVisible(core->isSmallLesson());
            m_tabGroup->addButton(button, id);
            tabs->addWidget(button, 0, Qt::AlignHCenter);
        }
        // idClicked comes from user clicks, not from setChecked, so selectTab can change the
        // checked button without sending a second request. A click on the current tab is ignored.
        connect(m_tabGroup, &QButtonGroup::idClicked, this, [this](int id) {
            if (id == m_sortListType)
                return;
            if (id == YqGlobal::SortListGroup)
                onGroupSortBt();
            else if (id == YqGlobal::SortListSelfClazz)
                onSelfClazzClassSortBt();
            else
                onAllClassSortBt();
        });
        auto* bar = new QHBoxLayout;
        bar->addStretch();
        bar->addWidget(m_tabBar);
        bar->addStretch();
        layout->addLayout(bar);
    }
    layout->addLayout(m_pages);
    if (m_ownItem)
        layout->addWidget(m_ownItem);
    m_themePicture->lower();
}

void CClassSortListWidget::initStyle()
{
    const AppTheme& theme = StudentsUi::theme();
    setStyleSheet(QStringLiteral("CClassSortListWidget{background:%1; border:none;}").arg(theme.color2));
    m_themePicture->setStyleSheet(
        theme.backgroundImg.isEmpty() ? QString()
                                      : QStringLiteral("QWidget#theme_picture{border-image:url(%1);}").arg(theme.backgroundImg));
    // Reads the picture's size through the reader without loading it into a pixmap. With no
    // picture the size is invalid and placeThemePicture leaves the geometry alone.
    m_themePictureSize = theme.backgroundImg.isEmpty() ? QSize() : QImageReader(theme.backgroundImg).size();
    placeThemePicture();
    m_scrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{width:5px;background:transparent;border:none;margin:0px;}"
                       "QScrollBar::handle:vertical{border-radius:2px;min-height:50px;max-height:50px;background:%1;}"
                       "QScrollBar::handle:vertical:hover{background:%1;}"
                       "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
                       "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
            .arg(theme.textColor7));
    m_statePicture->setFixedSize(156, 136);
    m_statePicture->setStyleSheet(QStringLiteral("QLabel{border-image:url(%1);}").arg(theme.rankLoadingImage));
    m_stateText->setStyleSheet(
        QStringLiteral("QLabel{min-height:20px;max-height:20px;font-size:14px;font-weight:500;color:%1;background:transparent;}")
            .arg(theme.textColor1));
    m_hint->setStyleSheet(
        QStringLiteral("QLabel{min-height:17px;max-height:17px;font-size:12px;font-weight:500;color:%1;background:transparent;}")
            .arg(theme.textColor2));
    if (m_tabBar) {
        m_tabBar->setStyleSheet(
            QStringLiteral("QWidget#tab_bar{border-radius:4px;background:%1;}"
                           "QPushButton{background:transparent;border:none;border-radius:4px;font-size:12px;font-weight:500;color:%2;}"
                           "QPushButton:checked{background:%3;color:%4;}")
                .arg(theme.textColor6, theme.textColor2, theme.textColor5, theme.textColor1));
    }
}

QString CClassSortListWidget::stateText() const
{
    return m_stateText->text();
}

void CClassSortListWidget::placeThemePicture()
{
    const QSize& picture = m_themePictureSize;
    // Scales to the list's width and keeps the proportions: a 750x300 picture in a list 300 wide
    // gets a height of 120. The size test also prevents a division by zero.
    if (picture.width() > 0 && picture.height() > 0)
        m_themePicture->setGeometry(0, 0, width(), qRound(double(width()) * picture.height() / picture.width()));
}

// Switches between the list and the load page, which serves both the loading and the not-started
// text. The type is stored first because the scroll handler reads it to decide about the pinned
// row.
void CClassSortListWidget::changeUiType(ClassSortUiType type)
{
    m_uiType = type;
    switch (type) {
    case UiList:
        m_pages->setCurrentIndex(1);
        m_themePicture->show();
        m_themePicture->lower();
        if (m_ownItem)
            m_ownItem->setVisible(!m_ownRowPlaced);
        break;
    case UiLoading:
        m_stateText->setText(QStringLiteral("排行榜加载中，请稍后"));
        break;
    case UiNotStarted:
        m_stateText->setText(CYqYavCore::instance()->isSelfTeacher() ? QStringLiteral("开始上课后开启排行榜")
                                                                     : QStringLiteral("主讲老师开始上课后开启排行榜"));
        break;
    default:
        return;
    }
    if (type == UiList)
        return;
    m_pages->setCurrentIndex(0);
    m_themePicture->hide();
    if (m_ownItem)
        m_ownItem->hide();
}

// Requests the selected ranking, but only during or after the lesson; at other stages it shows the
// not-started text and sends nothing. The loading page is put up before the request goes out.
void CClassSortListWidget::updateRankInfoUi()
{
    const QString& stage = CYqYavCore::instance()->courseInfo.progress;
    if (stage != YqLessonWords::inLesson() && stage != YqLessonWords::afterLesson()) {
        changeUiType(UiNotStarted);
        return;
    }
    changeUiType(UiLoading);
    if (m_sortListType == YqGlobal::SortListGroup)
        CSocketControl::instance()->rankGroupShow();
    else
        CSocketControl::instance()->rankShow(m_sortListType == YqGlobal::SortListSelfClazz);
}

// Changes the selection without asking for data, so callers follow it with updateRankInfoUi. From
// here on, setRankInfo refuses answers for the former type.
void CClassSortListWidget::selectTab(YqGlobal::SortListType type)
{
    m_sortListType = type;
    if (m_tabGroup) {
        if (QAbstractButton* button = m_tabGroup->button(type))
            button->setChecked(true);
    }
}

// Goes back to the lesson's default tab and asks again. Small lessons are tested first and start
// with the group ranking, big ones with the own class. Without tabs the selected type stays as it
// is.
void CClassSortListWidget::refreshRankInfo()
{
    if (m_tabGroup) {
        const CYqYavCore* core = CYqYavCore::instance();
        selectTab(core->isSmallLesson() ? YqGlobal::SortListGroup
                  : core->isBigLesson() ? YqGlobal::SortListSelfClazz
                                        : YqGlobal::SortListAllClazz);
    }
    updateRankInfoUi();
}

// Selects before requesting, since updateRankInfoUi picks the request by m_sortListType. Usage is
// tracked for students and for teachers who are not tutors, under separate names.
void CClassSortListWidget::onGroupSortBt()
{
    selectTab(YqGlobal::SortListGroup);
    updateRankInfoUi();
    const CYqYavCore* core = CYqYavCore::instance();
    if (core->isSelfStudent())
        StudentsUi::track(QStringLiteral("rank_tab_xz"));
    else if (core->isSelfTeacher() && !core->isSelfTutor())
        StudentsUi::track(QStringLiteral("tea_rank_tab_xz"));
}

void CClassSortListWidget::onSelfClazzClassSortBt()
{
    selectTab(YqGlobal::SortListSelfClazz);
    updateRankInfoUi();
    if (CYqYavCore::instance()->isSelfStudent())
        StudentsUi::track(QStringLiteral("rank_tab_bb"));
}

void CClassSortListWidget::onAllClassSortBt()
{
    selectTab(YqGlobal::SortListAllClazz);
    updateRankInfoUi();
    const CYqYavCore* core = CYqYavCore::instance();
    if (core->isSelfStudent())
        StudentsUi::track(QStringLiteral("rank_tab_qb"));
    else if (core->isSelfTeacher() && !core->isSelfTutor())
        StudentsUi::track(QStringLiteral("tea_rank_tab_qb"));
}

void CClassSortListWidget::updateOwnItem()
{
    // Reserves room for the complete ranking although few row widgets exist: 25 users give 25 * 60
    // = 1500 pixels.
    m_contentWidget->setMinimumHeight(m_rankInfo.rankUsers.size() * kRowPitch);
    if (m_ownItem) {
        // m_rankInfo itself doubles as the user's own entry, next to the list in rankUsers.
        m_ownItem->updateUserInfo(m_rankInfo, m_sortListType == YqGlobal::SortListGroup);
        m_ownItem->setUserStyle(true);
    }
}

// True means the data was taken and the rows laid out. The page is not switched here; the list is
// shown by changeUiType with UiList. False leaves everything as it was.
bool CClassSortListWidget::setRankInfo(const RankInfo& info, YqGlobal::SortListType type)
{
    // A late answer for a ranking no longer selected.
    if (type != m_sortListType)
        return false;
    m_rankInfo = info;
    updateOwnItem();
    const QSignalBlocker blocker(m_scrollArea->verticalScrollBar());
    m_scrollArea->verticalScrollBar()->setValue(0);
    onVerticalScrollBarValueChanged(0);
    return true;
}

// Lays the stored ranking out again at the current scroll position, without a request.
void CClassSortListWidget::refreshClassSortListUi()
{
    updateOwnItem();
    onVerticalScrollBarValueChanged(m_scrollArea->verticalScrollBar()->value());
}

// Gives pooled widgets to the rows that touch the visible band and hides the rest. With value 150
// and height 300 the band covers 150 to 449, so rows 2 (120 to 179) to 7 (420 to 479) are shown by
// widgets 0 to 5. Row 2 is placed at 2 * 60 + 10 = 130.
void CClassSortListWidget::onVerticalScrollBarValueChanged(int value)
{
    const int width = m_scrollArea->width();
    const QRect band(0, value, width, m_scrollArea->height());
    const bool group = m_sortListType == YqGlobal::SortListGroup;
    const QString& ownId = m_rankInfo.userId;
    bool ownRowPlaced = false;
    int used = 0;
    for (int k = 0; k < m_rankInfo.rankUsers.size(); ++k) {
        if (!QRect(0, kRowPitch * k, width, kRowPitch).intersects(band))
            continue;
        // The pool grows on demand by one widget. addItem does nothing at its limit, hence the
        // second test; rows beyond it get no widget.
        if (used == m_items.size())
            addItem();
        if (used < m_items.size()) {
            CClassSortListItem* item = m_items.at(used);
            const RankUserInfo& entry = m_rankInfo.rankUsers.at(k);
            item->setGeometry(0, kRowPitch * k + kRowTop, width, kRowHeight);
            // A child created after its parent became visible starts hidden, and a pooled one may
            // have been hidden by an earlier pass.
            item->show();
            item->updateUserInfo(entry, group);
            // Without the empty test, an unknown own id would mark entries that have an empty id.
            const bool own = !ownId.isEmpty() && entry.userId == ownId;
            item->setUserStyle(own);
            ownRowPlaced = ownRowPlaced || own;
        }
        ++used;
    }
    // Left over from a pass that needed more rows; unhidden they would show stale entries.
    for (int i = used; i < m_items.size(); ++i)
        m_items.at(i)->hide();
    // Remembered because the layout may run while another page is up; changeUiType uses it when
    // the list opens.
    m_ownRowPlaced = ownRowPlaced;
    // The pinned own row shows on the list page only.
    if (m_ownItem && m_uiType == UiList)
        m_ownItem->setVisible(!ownRowPlaced);
}

void CClassSortListWidget::addItem()
{
    if (m_items.size() >= kMaxRowWidgets)
        return;
    // The content widget owns the row, and m_items only refers to it.
    auto* item = new CClassSortListItem(m_contentWidget);
    m_items.append(item);
}

void CClassSortListWidget::listItemAppThemeChanged()
{
    // Includes hidden pool rows, since a later scroll can bring them back without restyling them.
    for (CClassSortListItem* item : qAsConst(m_items))
        item->initStyle();
    if (m_ownItem)
        m_ownItem->initStyle();
}

void CClassSortListWidget::appThemeColorChanged()
{
    initStyle();
    listItemAppThemeChanged();
}

// A QWidget subclass does not draw its style sheet background by itself, so it is painted here.
void CClassSortListWidget::paintEvent(QPaintEvent*)
{
    StudentsDialogs::paintStyledBackground(this);
}

bool CClassSortListWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scrollArea && event->type() == QEvent::Resize) {
        // The picture spans the list's width, which the owner sets after construction.
        placeThemePicture();
        // The area already has its new size when this event arrives, so the band is computed from
        // the new height. The event is then passed on, and the scroll area still handles its own
        // resize.
        refreshClassSortListUi();
    }
    return QWidget::eventFilter(watched, event);
}
