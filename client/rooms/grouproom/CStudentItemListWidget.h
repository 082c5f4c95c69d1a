#pragma once
// The management panel's grid of seat tiles; a click on a seated student opens the popup.
#include "CGroupRoomStudentItem.h"
#include "CIconStyleListWidget.h"

#include <QObject>

class CDrillRoomArrowWidget;

class CStudentItemListWidget : public CIconStyleListWidget<CGroupRoomStudentItemEx, CGroupRoomStudentItemInfo>
{
    Q_OBJECT
public:
    explicit CStudentItemListWidget(QWidget* parent);

    // Takes the list unless it is the same shared one, then rebuilds the visible tiles in place.
    void updateIconInfoList(const QList<CGroupRoomStudentItemInfo>& infos);
    QStringList studentItemInfoOccupiedUserIds() const;
    void connectSignals(CGroupRoomStudentItemEx* item) override;
    void showDrillRoomArrowWidget(const YqUserInfo& user, QPoint pos);
    CDrillRoomArrowWidget* arrowWidget() const { return m_arrow; }

public slots:
    void onVerticalScrollBarValueChanged(int value) override;
    void onClickedGroupRoomStudentItem(const QString& userId, QPoint pos);

private:
    CDrillRoomArrowWidget* m_arrow = nullptr;
};
