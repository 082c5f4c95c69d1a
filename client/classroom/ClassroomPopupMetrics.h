#pragma once
// Where the classroom's right-hand column sits, from the core's layout metrics.
#include "CYqYavCore.h"

namespace classroompopup {

// The column's top edge inside the window.
constexpr int kRightColumnTop = 48;

inline int rightColumnLeft()
{
    return CYqYavCore::instance()->uiMetrics.contentWidth;
}

inline int rightColumnWidth()
{
    return CYqYavCore::instance()->uiMetrics.sidePanelWidth;
}

inline int teacherVideoHeight()
{
    return CYqYavCore::instance()->uiMetrics.sidePanelVideoHeight;
}

// A frameless tool window shown with the classroom window, with a translucent background.
inline void makeToolWindow(QWidget* widget)
{
    widget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    widget->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    widget->setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace classroompopup
