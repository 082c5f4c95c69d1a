/*
 * Serves the exam windows with toasts, restyling and the way back, looking up the room window anew
 * on each use.
 */
#include "ExamStyle.h"

#include "CYqYavCore.h"
#include "ExamStudyRoomSeams.h"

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

// Qt does not match property selectors again when a property changes, so the style is taken off
// and put back.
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
    return ExamStudyRoomSeams::backToStudyTaskSetting(roomWindow());
}

} // namespace examstyle
