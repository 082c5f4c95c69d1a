#include "CBriefCoveredMsgWidget.h"

CBriefCoveredMsgWidget::CBriefCoveredMsgWidget(WidgetType type, QWidget* parent)
    : CToolControlWidget<QWidget>(parent)
    , m_type(type)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
}
