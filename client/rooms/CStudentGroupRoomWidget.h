#pragma once
// The classroom window's strip of group-room seats: a scrolling grid of seat cells over the
// theme's background picture. The group-room manager fills and refreshes it.
#include "CGroupRoomManager.h"
#include "CIconStyleListWidget.h"

#include <QWidget>

class CElidedLabel;
class CGroupRoomStudentItem;

// One seat cell: the student item, the seat plate and the name or seat name.
class CStudentSeatListItem : public QWidget
{
    Q_OBJECT
public:
    explicit CStudentSeatListItem(QWidget* parent);
    void updateItemInfo(const CGroupRoomStudentItemInfo& info);
    void appThemeColorChanged();

    CGroupRoomStudentItem* studentItem() const { return m_item; }
    QWidget* seatPlate() const { return m_plate; }
    CElidedLabel* seatNameLabel() const { return m_seatName; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CGroupRoomStudentItemInfo m_info;
    CGroupRoomStudentItem* m_item = nullptr;
    QWidget* m_plate = nullptr;
    CElidedLabel* m_seatName = nullptr;
};

class CStudentSeatListWidget : public CIconStyleListWidget<CStudentSeatListItem, CGroupRoomStudentItemInfo>
{
    Q_OBJECT
public:
    explicit CStudentSeatListWidget(QWidget* parent);
    void updateIconInfoList(const QList<CGroupRoomStudentItemInfo>& infos);
    void appThemeColorChanged();
    QScrollBar* scrollBar() const { return verticalBar(); }

public slots:
    void onVerticalScrollBarValueChanged(int value) override;

private:
    void initStyle();
};

class CStudentGroupRoomWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CStudentGroupRoomWidget(QWidget* parent);

    void setStudentSeatItemInfoList(const QList<CGroupRoomStudentItemInfo>& infos);
    void updateStudentSeatItemInfoList(const QList<CGroupRoomStudentItemInfo>& infos);
    void appThemeColorChanged();

    QWidget* backgroundWidget() const { return m_background; }
    CStudentSeatListWidget* seatListWidget() const { return m_list; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initStyle();
    void placeBackground();

    QWidget* m_background = nullptr;
    CStudentSeatListWidget* m_list = nullptr;
};
