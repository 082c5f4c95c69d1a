#pragma once
// Where the classroom's floating quiz windows go within the room window's rectangle (global
// coordinates).
#include <QPoint>
#include <QRect>
#include <QSize>

namespace quizplacement {

// Centred in the rectangle, the divisions truncating toward zero.
inline QPoint centreIn(const QRect& rect, const QSize& size)
{
    return QPoint(rect.left() + (rect.width() - size.width()) / 2, rect.top() + (rect.height() - size.height()) / 2);
}

// The drag limit of the teacher's windows: at least 100 px stay inside the rectangle on the left,
// the right and the bottom, and the top never rises above it.
inline QRect teacherWindowLimit(const QRect& rect, const QSize& size)
{
    return QRect(QPoint(rect.left() - size.width() + 100, rect.top()),
                 QPoint(rect.right() + size.width() - 100, rect.bottom() + size.height() - 100));
}

} // namespace quizplacement
