#include "ExamStyle.h"

#include "CYqYavCore.h"

#include <QMetaObject>
#include <QStyle>
#include <QWidget>

namespace examstyle {

QWidget* roomWindow()
{
    return CYqYavCore::instance()->classroomWindow.data();
}

void toast(const QString& text, CToastMessage::TipType kind)
{
    CToastMessage::showMessage(text, kind, roomWindow(), 3000, QString());
}

void repolish(QWidget* widget)
{
    if (!widget)
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

bool showStudyTaskSetting()
{
    QWidget* window = roomWindow();
    // The classroom window comes with a library above this one: known by its class name.
    if (!window || !window->inherits("CDovivavMainWindow"))
        return false;
    return QMetaObject::invokeMethod(window, "showStudyTaskSetting", Q_ARG(bool, true));
}

} // namespace examstyle
