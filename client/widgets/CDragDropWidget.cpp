#include "CDragDropWidget.h"

#include "CTableMicController.h"
#include "CYqYavCore.h"
#include "YqMimeData.h"

#include <QDragEnterEvent>
#include <QDropEvent>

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
    auto* controller = CTableMicController::instance();
    if (p.y() > ui.seatHeight + 2 * kSeatSpacing) {
        const int w = ui.zoomSeatWidth;
        const int h = ui.zoomSeatHeight;
        controller->onTable(YavClientGlobal::StepUpSingleToWall, payload->userInfo.userId, -1,
                            QRect(g.x() - w / 2, g.y() - h / 2, w, h));
    } else {
        controller->onTable(YavClientGlobal::StepUpSingleToTable, payload->userInfo.userId, -1, QRect(g, QSize(1, 1)));
    }
    event->accept();
}
