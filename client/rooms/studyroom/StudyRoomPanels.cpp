/*
 * Turns a bare widget into a fixed-size translucent window and hands back the inner widget,
 * parented to it, as the place for content.
 */
#include "StudyRoomPanels.h"

#include "GroupRoomUi.h"
#include "YavClientGlobal.h"

#include <QVBoxLayout>
#include <QWidget>

namespace StudyRoomPanels {

QWidget* makePanelFrame(QWidget* panel)
{
    panel->setFixedSize(588, 428);
    panel->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    YavClientGlobal::initIconFont();
    auto* outer = new QVBoxLayout(panel);
    // 588 x 428 less 4 px per side leaves main 580 x 420, with a transparent strip where its
    // shadow can show.
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(0);
    auto* main = new QWidget(panel);
    main->setObjectName(QStringLiteral("mainWidget"));
    main->setAttribute(Qt::WA_StyledBackground);
    GroupRoomUi::addShadow(main, 8);
    outer->addWidget(main);
    return main;
}

} // namespace StudyRoomPanels
