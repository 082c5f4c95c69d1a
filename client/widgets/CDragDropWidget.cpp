/*
 * Catches drags over a faint black window and turns a drop into a request to the onTable hook.
 * dragEnterEvent() lets a drag in by its format name, dropEvent() then needs the payload object
 * itself, and the height of the drop chooses between the two kinds of request.
 */
#include "CDragDropWidget.h"

#include "CYqYavCore.h"
#include "YqMimeData.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>

HeadDropHooks& HeadDropHooks::instance()
{
    // Created on first use and shared by the whole process, so a hook set once serves every drop
    // widget.
    static HeadDropHooks hooks;
    return hooks;
}

CDragDropWidget::CDragDropWidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("QWidget{background-color:#000000;}"));
    setWindowOpacity(0.1);
    setAcceptDrops(true);
}

void CDragDropWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(YqMimeData::format())))
        event->acceptProposedAction();
}

void CDragDropWidget::dropEvent(QDropEvent* event)
{
    // Only a drag of this process carries a YqMimeData; data from elsewhere is left unaccepted.
    const auto* payload = qobject_cast<const YqMimeData*>(event->mimeData());
    if (!payload)
        return;
    const QPoint p = event->posF().toPoint();
    const QPoint g = mapToGlobal(p);
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    const HeadDropHooks& hooks = HeadDropHooks::instance();
    event->accept();
    if (!hooks.onTable) {
        qWarning() << "CDragDropWidget: no on-stage gate for the drop of" << payload->userInfo.userId;
        return;
    }
    // Compares the widget's own y, not the screen's: with a seatHeight of 90 and a spacing of,
    // say, 4, y = 98 still goes to the table and 99 to the wall.
    if (p.y() > ui.seatHeight + 2 * kSeatSpacing) {
        const int w = ui.zoomSeatWidth;
        const int h = ui.zoomSeatHeight;
        // Centres the rectangle on the drop in screen coordinates: a size of 320 by 180 dropped at
        // (500, 400) starts at (340, 310).
        hooks.onTable(YavClientGlobal::StepUpSingleToWall, payload->userInfo.userId, -1,
                      QRect(g.x() - w / 2, g.y() - h / 2, w, h));
    } else {
        hooks.onTable(YavClientGlobal::StepUpSingleToTable, payload->userInfo.userId, -1, QRect(g, QSize(1, 1)));
    }
}
