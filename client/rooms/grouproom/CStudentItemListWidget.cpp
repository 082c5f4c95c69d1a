/*
 * Feeds seat records to the base list's tiles and turns a tile's click into a popup. The click
 * brings back only a user id, which is looked up in the current records, so the popup shows the
 * data held now. One popup widget, made in the constructor, serves the whole grid.
 */
#include "CStudentItemListWidget.h"

#include "CDrillRoomArrowWidget.h"
#include "GroupRoomUi.h"

CStudentItemListWidget::CStudentItemListWidget(QWidget* parent)
    : CIconStyleListWidget<CGroupRoomStudentItemEx, CGroupRoomStudentItemInfo>(parent)
{
    QScrollBar* bar = verticalBar();
    bar->setStyleSheet(GroupRoomUi::scrollBarStyle());
    bar->setSingleStep(50);
    connect(bar, &QScrollBar::valueChanged, this, &CStudentItemListWidget::onVerticalScrollBarValueChanged);
    m_arrow = new CDrillRoomArrowWidget(this, false, QStringLiteral("#000000"), QString(), 4);
}

void CStudentItemListWidget::onVerticalScrollBarValueChanged(int value)
{
    CIconStyleListWidget::onVerticalScrollBarValueChanged(value);
}

void CStudentItemListWidget::updateIconInfoList(const QList<CGroupRoomStudentItemInfo>& infos)
{
    // Compares storage, not contents: an equal list with its own storage is still assigned. The
    // rebuild below runs in both cases and keeps the scroll position.
    if (!infos.isSharedWith(itemInfos))
        itemInfos = infos;
    updateContentHeight(currentScrollPos());
}

QStringList CStudentItemListWidget::studentItemInfoOccupiedUserIds() const
{
    QStringList ids;
    for (const CGroupRoomStudentItemInfo& info : itemInfos) {
        if (info.occupied && info.user)
            ids << info.user->userId;
    }
    return ids;
}

void CStudentItemListWidget::connectSignals(CGroupRoomStudentItemEx* item)
{
    connect(item, &CGroupRoomStudentItemEx::sigClickedGroupRoomStudentItem, this,
            &CStudentItemListWidget::onClickedGroupRoomStudentItem);
}

void CStudentItemListWidget::onClickedGroupRoomStudentItem(const QString& userId, QPoint pos)
{
    // The first record with this id decides: if its seat is not occupied, the search ends without
    // a popup. qAsConst keeps the loop from detaching a shared list.
    for (const CGroupRoomStudentItemInfo& info : qAsConst(itemInfos)) {
        if (info.user && info.user->userId == userId) {
            if (info.occupied)
                showDrillRoomArrowWidget(*info.user, pos);
            return;
        }
    }
}

void CStudentItemListWidget::showDrillRoomArrowWidget(const YqUserInfo& user, QPoint pos)
{
    m_arrow->showDrillRoomArrowWidget(user, pos);
}
