/*
 * Shows the seats as a scrolling grid of three columns over a theme picture and turns each seat
 * record into the look of a cell. Seat lists enter through the strip, which passes them whole to
 * the grid, and a cell takes one entry through updateItemInfo(). Taken or free is carried as a
 * dynamic property named seat, which the cell's style sheet selects on. A theme change travels the
 * same way down, from the strip to the grid and on to its cells.
 */
#include "CStudentGroupRoomWidget.h"

#include "CElidedLabel.h"
#include "CGroupRoomStudentItem.h"
#include "CYqYavCore.h"
#include "GroupRoomResources.h"
#include "GroupRoomUi.h"
#include "WidgetFont.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Qt matches selectors such as [seat=true] when a widget is polished, not when the property
// changes. Without this call after setProperty() the widget would keep its former picture or
// colour.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

// ---- the seat cell -----------------------------------------------------------------------------

CStudentSeatListItem::CStudentSeatListItem(QWidget* parent)
    : QWidget(parent)
{
    // The size equals the item size the strip gives the grid, so change both together.
    setFixedSize(100, 120);
    initGroupRoomResources();
    setAttribute(Qt::WA_TranslucentBackground);
    m_item = new CGroupRoomStudentItem(this);
    m_item->setFixedSize(50, 60);
    m_item->setNameLabelVisible(false);
    m_plate = new QWidget(this);
    m_plate->setObjectName(QStringLiteral("bgImageWidget"));
    m_plate->setFixedSize(66, 36);
    // The property is set before the style sheet below, so a new cell matches the [seat=false]
    // rules from the start.
    m_plate->setProperty("seat", false);
    m_seatName = new CElidedLabel(this);
    m_seatName->setObjectName(QStringLiteral("seatNameLabel"));
    m_seatName->setTextFormat(Qt::PlainText);
    m_seatName->setFixedSize(66, 25);
    m_seatName->setAlignment(Qt::AlignCenter);
    m_seatName->setWordWrap(false);
    m_seatName->setElideWidth(3);
    m_seatName->setProperty("seat", false);
    setStyleSheet(QStringLiteral(
        "CStudentSeatListItem{background:transparent; border:none;}"
        "QWidget#bgImageWidget[seat=false]{background:transparent; border-image:url(:/res/images/grouproom/not_seat.png); border:none;}"
        "QWidget#bgImageWidget[seat=true]{background:transparent; border-image:url(:/res/images/grouproom/on_seat.png); border:none;}"
        "QLabel#seatNameLabel[seat=true]{background:transparent; border:none; " YQ_UI_FONT_CSS "font-size:11px;"
        " font-weight:500; color:rgb(255, 255, 255);}"
        "QLabel#seatNameLabel[seat=false]{background:transparent; border:none; " YQ_UI_FONT_CSS "font-size:11px;"
        " font-weight:500; color:rgba(255, 255, 255, 0.3);}"));
}

void CStudentSeatListItem::updateItemInfo(const CGroupRoomStudentItemInfo& info)
{
    m_info = info;
    if (m_item) {
        // A taken seat is drawn from the user's record, a free one from the seat's name alone.
        if (info.occupied)
            m_item->refreshUI(info.user.data());
        else
            m_item->refreshNullUI(info.seatName);
    }
    m_plate->setProperty("seat", info.occupied);
    repolish(m_plate);
    if (m_seatName && info.user) {
        const QString text = info.occupied ? info.user->name : info.seatName;
        if (!text.isEmpty()) {
            // The earlier blocking state is kept and put back, so a block set by a caller outlasts
            // this update.
            const bool blocked = m_seatName->blockSignals(true);
            m_seatName->setText(text);
            m_seatName->blockSignals(blocked);
        }
        m_seatName->setProperty("seat", info.occupied);
        repolish(m_seatName);
    }
}

void CStudentSeatListItem::appThemeColorChanged()
{
    if (m_item)
        m_item->appThemeColorChanged();
}

void CStudentSeatListItem::paintEvent(QPaintEvent* event)
{
    // A QWidget subclass does not get its style sheet background painted by Qt on its own, so it
    // is painted here explicitly.
    GroupRoomUi::paintStyled(this);
    QWidget::paintEvent(event);
}

// Stacks the three parts, each centred. In a cell 100 wide the item sits at (25, 10) and ends at y
// 70, the plate at (17, 45) and ends at 81, and the label starts at (17, 81) and ends at 106,
// inside the cell's 120.
void CStudentSeatListItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_item->move((w - m_item->width()) / 2, 10);
    m_plate->move((w - m_plate->width()) / 2, m_item->height() - 15);
    // The plate overlaps the lower 25 pixels of the item and has to stay behind it.
    m_plate->lower();
    m_seatName->move((w - m_seatName->width()) / 2, m_item->height() + m_plate->height() - 15);
}

// ---- the grid ----------------------------------------------------------------------------------

CStudentSeatListWidget::CStudentSeatListWidget(QWidget* parent)
    : CIconStyleListWidget<CStudentSeatListItem, CGroupRoomStudentItemInfo>(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    connect(verticalBar(), &QScrollBar::valueChanged, this, &CStudentSeatListWidget::onVerticalScrollBarValueChanged);
    verticalBar()->setSingleStep(50);
    initStyle();
}

void CStudentSeatListWidget::onVerticalScrollBarValueChanged(int value)
{
    CIconStyleListWidget::onVerticalScrollBarValueChanged(value);
}

// Takes over a refreshed list and updates the content at the current scroll position, so a refresh
// does not ask for a jump to the top. The update runs even when the list already shares its data
// with itemInfos; only the assignment is skipped then.
void CStudentSeatListWidget::updateIconInfoList(const QList<CGroupRoomStudentItemInfo>& infos)
{
    if (!infos.isSharedWith(itemInfos))
        itemInfos = infos;
    updateContentHeight(currentScrollPos());
}

void CStudentSeatListWidget::initStyle()
{
    verticalBar()->setStyleSheet(GroupRoomUi::scrollBarStyle());
}

void CStudentSeatListWidget::appThemeColorChanged()
{
    initStyle();
    // qAsConst keeps the loop from detaching, and so copying, the shared container.
    for (CStudentSeatListItem* item : qAsConst(itemWidgets))
        item->appThemeColorChanged();
}

// ---- the strip ---------------------------------------------------------------------------------

CStudentGroupRoomWidget::CStudentGroupRoomWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The background is not in the layout: placeBackground() sets its geometry by hand, while the
    // list fills the whole strip.
    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("bgimage_widget"));
    m_list = new CStudentSeatListWidget(this);
    m_list->setObjectName(QStringLiteral("studentSeatListWidget"));
    m_list->setColumnCount(3);
    m_list->setItemSize(QSize(100, 120));
    m_list->setMargins(QMargins(10, 10, 5, 10));
    m_list->setRowSpacing(5);
    // Replaces the step of 50 set in the list's constructor; one step now scrolls by the height of
    // a cell.
    m_list->scrollBar()->setSingleStep(120);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list);
    m_background->lower();
    // Comes last because initStyle() uses both the background and the list.
    initStyle();
}

void CStudentGroupRoomWidget::setStudentSeatItemInfoList(const QList<CGroupRoomStudentItemInfo>& infos)
{
    m_list->setItemInfoList(infos);
}

void CStudentGroupRoomWidget::updateStudentSeatItemInfoList(const QList<CGroupRoomStudentItemInfo>& infos)
{
    m_list->updateIconInfoList(infos);
}

void CStudentGroupRoomWidget::initStyle()
{
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    setStyleSheet(QStringLiteral("CStudentGroupRoomWidget{background:%1; border:none;}").arg(theme.color2));
    m_background->setStyleSheet(QStringLiteral("QWidget#bgimage_widget{border-image:url(%1);}").arg(theme.chatBackgroundImg));
    // A new theme's picture may have other proportions, so the background is placed again even
    // though the strip's width is unchanged.
    placeBackground();
    m_list->appThemeColorChanged();
}

void CStudentGroupRoomWidget::placeBackground()
{
    // The side panels' picture, at the size the theme measured when it was applied.
    const QSize picture = CYqYavCore::instance()->appConfig.appTheme.chatBackgroundSize;
    // The picture spans the strip's width and keeps its proportions: a strip 315 wide with a 630 x
    // 400 picture gives a height of 200. The product is taken as double, so the division is not
    // cut to an integer. An empty size leaves the geometry as it was and avoids dividing by zero.
    if (picture.width() > 0 && picture.height() > 0)
        m_background->setGeometry(0, 0, width(), qRound(double(width()) * picture.height() / picture.width()));
}

void CStudentGroupRoomWidget::appThemeColorChanged()
{
    initStyle();
}

void CStudentGroupRoomWidget::paintEvent(QPaintEvent* event)
{
    GroupRoomUi::paintStyled(this);
    QWidget::paintEvent(event);
}

void CStudentGroupRoomWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBackground();
}
