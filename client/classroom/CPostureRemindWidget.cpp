/*
 * Lays out a fixed 309 by 150 tip from absolutely placed children and reports the button's click
 * as a signal; it does not hide itself, so the receiver has to. Its place is worked out from the
 * classroom window's corner, which the owner must pass in again whenever that window moves.
 */
#include "CPostureRemindWidget.h"

#include "ClassroomPopupMetrics.h"
#include "OutsideClose.h"
#include "WidgetResources.h"

#include <QLabel>
#include <QPushButton>

CPostureRemindWidget::CPostureRemindWidget(QWidget* parent)
    : QWidget(parent)
{
    initWidgetResources();
    classroompopup::makeToolWindow(this);
    setFixedSize(309, 150);
    // Created before the text and the button, so that those later siblings are stacked on top of
    // it.
    auto* picture = new QWidget(this);
    picture->setGeometry(0, 0, width(), height());
    picture->setAttribute(Qt::WA_StyledBackground);
    picture->setStyleSheet(QStringLiteral("QWidget{border-image:url(:res/images/background/postureremind.png);}"));
    auto* text = new QLabel(this);
    text->setGeometry(15, 20, width() - 30, 100);
    text->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:14px;color:#FFFFFF;}"));
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    text->setWordWrap(true);
    text->setText(QStringLiteral("我们在您的视频窗口增加了规范坐姿虚线区，请在开始上课前，调整好座椅高低，"
                                 "与摄像头保持合理距离，保持您的形象刚好在虚线范围内，以达到整堂课最佳效果～"));
    auto* button = new QPushButton(QStringLiteral("我知道了"), this);
    button->setObjectName(QStringLiteral("btIKnow"));
    // Centred near the bottom: x is (309 - 78) / 2 = 115 and y is 110, which leaves 10 below the
    // button.
    button->setGeometry((width() - 78) / 2, height() - 40, 78, 30);
    button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:0px solid #EF4C4F;border-radius:15px;"
                                         "background-color:#FFFFFF;font-size:14px;color:#6FB2FF;}"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, &CPostureRemindWidget::sigIknowClicked);
    // The tip's only way out: a close from outside is its "我知道了".
    OutsideClose::pressButton(this, {button});
}

void CPostureRemindWidget::onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY)
{
    // Keeps the right edge 10 left of the right column: with the column at 1000 the offset is 1000
    // - 309 - 10 = 681.
    move(mainGlobalPosX + classroompopup::rightColumnLeft() - width() - 10,
         mainGlobalPosY + classroompopup::kRightColumnTop + 15);
}
