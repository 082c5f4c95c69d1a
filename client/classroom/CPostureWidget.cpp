/*
 * Shows a fixed-size picture over the teacher's video and moves it whenever the owner passes in
 * the window's new corner.
 */
#include "CPostureWidget.h"

#include "ClassroomPopupMetrics.h"
#include "OutsideClose.h"
#include "WidgetResources.h"

CPostureWidget::CPostureWidget(QWidget* parent)
    : QWidget(parent)
{
    initWidgetResources();
    classroompopup::makeToolWindow(this);
    OutsideClose::refuse(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(233, 220);
    auto* picture = new QWidget(this);
    picture->setGeometry(0, 0, width(), height());
    picture->setAttribute(Qt::WA_StyledBackground);
    picture->setStyleSheet(QStringLiteral("QWidget{border-image:url(:res/images/background/posture.png);}"));
}

void CPostureWidget::onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY)
{
    // Centres the picture on the column and rests its lower edge on the video's: for a column 300
    // wide the offset is 150 - 116 = 34.
    move(mainGlobalPosX + classroompopup::rightColumnLeft() + classroompopup::rightColumnWidth() / 2 - width() / 2,
         mainGlobalPosY + classroompopup::kRightColumnTop + classroompopup::teacherVideoHeight() - height());
}
