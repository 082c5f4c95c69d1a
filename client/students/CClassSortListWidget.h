#pragma once
// The class ranking panel. Least form: it keeps the last ranking it was given and its view.
#include "RoomRequestRecords.h"

#include <QWidget>

class CClassSortListWidget : public QWidget
{
    Q_OBJECT
public:
    enum ClassSortUiType : int { UiLoading = 0, UiEmpty = 1, UiList = 2 };

    explicit CClassSortListWidget(QWidget* parent);

    // True when the data was taken.
    bool setRankInfo(const RankInfo& info, int sortType);
    void changeUiType(ClassSortUiType type);
    ClassSortUiType uiType() const { return m_uiType; }
    const RankInfo& rankInfo() const { return m_rankInfo; }
    int sortType() const { return m_sortType; }
    void refreshRankInfo();
    void appThemeColorChanged();

private:
    RankInfo m_rankInfo;
    int m_sortType = 0;
    ClassSortUiType m_uiType = UiLoading;
};
