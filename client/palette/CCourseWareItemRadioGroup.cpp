#include "CCourseWareItemRadioGroup.h"

CCourseWareItemRadioGroup::CCourseWareItemRadioGroup(QWidget* parentWidget, QObject* parent)
    : QObject(parent)
    , m_parentWidget(parentWidget)
{
}

void CCourseWareItemRadioGroup::moveCoursewareItemGroup(int x, int y)
{
    m_position = QPoint(x, y);
}

void CCourseWareItemRadioGroup::moveCoursewareItemGroup(const QPoint& pos)
{
    moveCoursewareItemGroup(pos.x(), pos.y());
}

void CCourseWareItemRadioGroup::clearItems() {}

void CCourseWareItemRadioGroup::onCourseTypeChanged(int type)
{
    m_courseType = type;
}

void CCourseWareItemRadioGroup::onCoursewareInfoChanged(int, QVariant) {}
