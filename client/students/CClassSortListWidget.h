#pragma once
// The class ranking beside the roster: students (or groups) by the coins and praise earned in
// class, asked from the room on demand, in up to three views chosen by tabs (groups, own class,
// all classes). A student sees the own place pinned at the bottom while the own row is out of
// sight. Rows are made only for the entries in view and reused while scrolling.
#include "RoomRequestRecords.h"
#include "YqGlobal.h"

#include <QList>
#include <QWidget>

class CElidedLabel;
class CStudentHeadWidget;
class QButtonGroup;
class QLabel;
class QScrollArea;
class QStackedLayout;

class CClassSortListItem : public QWidget
{
    Q_OBJECT
public:
    explicit CClassSortListItem(QWidget* parent);

    void updateUserInfo(const RankUserInfo& info, bool isGroup);
    void setHeadWearImage(const QString& userId);
    void setUserSortNum(int place, bool isGroup);
    void setUserName(const QString& name);
    void setCoinCount(int count);
    void setPraiseCount(int count);
    void setUserStyle(bool ownUser);
    void setSolidColorMode(bool on);
    void appThemeColorChanged() { initStyle(); }
    void initStyle();

    bool isOwnUser() const { return m_ownUser; }
    QLabel* placeLabel() const { return m_placeLabel; }
    QLabel* medalLabel() const { return m_medalLabel; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* coinCountLabel() const { return m_coinCountLabel; }
    QLabel* praiseCountLabel() const { return m_praiseCountLabel; }
    CStudentHeadWidget* headWidget() const { return m_headWidget; }

private:
    bool m_styled = false;
    bool m_ownUser = false;
    bool m_solidColorMode = false;
    QWidget* m_backgroundWidget = nullptr;
    QLabel* m_placeLabel = nullptr;
    QLabel* m_medalLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_coinCountLabel = nullptr;
    QLabel* m_praiseCountLabel = nullptr;
    CStudentHeadWidget* m_headWidget = nullptr;
};

class CClassSortListWidget : public QWidget
{
    Q_OBJECT
public:
    enum ClassSortUiType : int { UiNotStarted = 0, UiLoading = 1, UiList = 2 };

    explicit CClassSortListWidget(QWidget* parent);

    // False for a result of another ranking than the one selected.
    bool setRankInfo(const RankInfo& info, YqGlobal::SortListType type);
    void changeUiType(ClassSortUiType type);
    void refreshRankInfo();
    void updateRankInfoUi();
    void refreshClassSortListUi();
    void appThemeColorChanged();
    void listItemAppThemeChanged();
    void addItem();

    ClassSortUiType uiType() const { return m_uiType; }
    YqGlobal::SortListType sortType() const { return m_sortListType; }
    const RankInfo& rankInfo() const { return m_rankInfo; }
    const QList<CClassSortListItem*>& items() const { return m_items; }
    CClassSortListItem* ownItem() const { return m_ownItem; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* tabBar() const { return m_tabBar; }
    QButtonGroup* tabGroup() const { return m_tabGroup; }
    QString stateText() const;

public slots:
    void onVerticalScrollBarValueChanged(int value);
    void onSelfClazzClassSortBt();
    void onAllClassSortBt();
    void onGroupSortBt();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUI();
    void initStyle();
    void selectTab(YqGlobal::SortListType type);
    void updateOwnItem();
    void placeThemePicture();

    RankInfo m_rankInfo;
    QWidget* m_themePicture = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_contentWidget = nullptr;
    QStackedLayout* m_pages = nullptr;
    QLabel* m_statePicture = nullptr;
    QLabel* m_stateText = nullptr;
    QLabel* m_hint = nullptr;
    CClassSortListItem* m_ownItem = nullptr;
    QWidget* m_tabBar = nullptr;
    QButtonGroup* m_tabGroup = nullptr;
    ClassSortUiType m_uiType = UiNotStarted;
    YqGlobal::SortListType m_sortListType = YqGlobal::SortListAllClazz;
    QList<CClassSortListItem*> m_items;
    bool m_ownRowPlaced = false;
    QSize m_themePictureSize;
};
