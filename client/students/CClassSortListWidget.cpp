#include "CClassSortListWidget.h"

CClassSortListWidget::CClassSortListWidget(QWidget* parent)
    : QWidget(parent)
{
}

bool CClassSortListWidget::setRankInfo(const RankInfo& info, int sortType)
{
    m_rankInfo = info;
    m_sortType = sortType;
    return true;
}

void CClassSortListWidget::changeUiType(ClassSortUiType type)
{
    m_uiType = type;
}

void CClassSortListWidget::refreshRankInfo() {}

void CClassSortListWidget::appThemeColorChanged() {}
