/*
 * Runs the choice of a recording mode in two steps: the tiles set the mode, then a confirm box
 * asks before the start is signalled. The tiles and m_type must agree, and onTypeChanged keeps
 * them so after each click. Once the start is confirmed the box stays open but disabled, until
 * setOBSStartStatus closes it or setLessonStartFailure enables it again.
 */
#include "CRECModelWidget.h"

#include "CMaskWidget.h"
#include "CRECModelButton.h"
#include "CYqMessageBox.h"
#include "OpenBox.h"
#include "CYqYavCore.h"
#include "OutsideClose.h"
#include "RecRoomResources.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The border follows the button's checked state, while the corner mark is switched by the tile's
// setChecked.
const char* kTileStyle = "QPushButton{background:transparent;border:1px solid #EEEEEE;border-radius:8px;}"
                         "QPushButton:checked{background:transparent;border:1px solid #EF4C4F;border-radius:8px;}";
}

CRECModelWidget::CRECModelWidget(int width, int height, QWidget* parent)
    : YqBaseMsgBox(width, height, parent, false, 0, false)
{
    initRecRoomResources();
    setMaskColor(QColor(Qt::black), 0.1);

    hideCloseBt();
    hideLeftBt();
    // The choice has to be made here: a close from outside leaves the chooser up.
    OutsideClose::refuse(this);
    rightButton->setFixedSize(176, 40);
    setRightBtText(QStringLiteral("确认并开始录制"));

    m_titleLabel = new QLabel(QStringLiteral("请选择课程录制方案"), mainWidget);
    m_titleLabel->setFixedHeight(49);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_lineLabel = new QLabel(mainWidget);
    m_lineLabel->setFixedHeight(1);

    m_coursewareButton = new CRECModelButton(mainWidget);
    m_coursewareButton->setImage(QStringLiteral(":res/images/studyroom/rec_area_courseware.png"));
    m_coursewareButton->setMainText(QStringLiteral("仅录制课件区域"));
    m_coursewareButton->setSubText(QStringLiteral("适用于老师无需露脸的课程"));
    m_coursewareButton->setRecommendVisible(true);
    // Matches the initial m_type, so confirming without touching a tile uses the courseware mode.
    m_coursewareButton->setChecked(true);

    m_fullWindowButton = new CRECModelButton(mainWidget);
    m_fullWindowButton->setImage(QStringLiteral(":res/images/studyroom/rec_area_window.png"));
    m_fullWindowButton->setMainText(QStringLiteral("全屏录制课程"));
    m_fullWindowButton->setSubText(QStringLiteral(
        "适用于老师需要露脸的课程，选此方案请在开始录制前完成设备检测，确保坐姿端正、舒适"));

    m_footerLabel = new QLabel(
        QStringLiteral("红色区域为课程录制区，点击按钮正式进行课程录制，中途不可更换方案"), mainWidget);
    m_footerLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // The two tiles and their gap need 402 + 30 + 402 = 834 px, plus 10 px of margin on each side.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(30);
    row->addStretch();
    row->addWidget(m_coursewareButton);
    row->addWidget(m_fullWindowButton);
    row->addStretch();

    auto* layout = new QVBoxLayout(mainWidget);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
    layout->addWidget(m_lineLabel);
    layout->addSpacing(20);
    layout->addLayout(row);
    layout->addSpacing(33);
    layout->addWidget(rightButton, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(m_footerLabel, 0, Qt::AlignHCenter);

    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:#333333;font-size:16px;font-weight:500;}"));
    m_lineLabel->setStyleSheet(QStringLiteral("QLabel{background-color:#EEEEEE;}"));
    m_footerLabel->setStyleSheet(QStringLiteral("QLabel{color:#666666;font-size:14px;font-weight:400;}"));
    rightButton->setStyleSheet(QStringLiteral("QPushButton{border-radius:20px;background-color:#EF4C4F;"
                                              "font-size:16px;font-weight:500;color:#ffffff;}"));
    m_coursewareButton->setStyleSheet(QLatin1String(kTileStyle));
    m_fullWindowButton->setStyleSheet(QLatin1String(kTileStyle));

    connect(m_coursewareButton, &QPushButton::clicked, this, &CRECModelWidget::onTypeChanged);
    connect(m_fullWindowButton, &QPushButton::clicked, this, &CRECModelWidget::onTypeChanged);
}

void CRECModelWidget::onTypeChanged()
{
    // Works only as a slot of the two tiles: in a direct call sender() is normally null, and the
    // check below returns.
    auto* clicked = qobject_cast<CRECModelButton*>(sender());
    if (clicked != m_coursewareButton && clicked != m_fullWindowButton)
        return;
    CRECModelButton* other = clicked == m_coursewareButton ? m_fullWindowButton : m_coursewareButton;
    // Qt has already toggled the clicked tile. A click on the selected tile has just unchecked it,
    // so this checks it again; the other tile is then unchecked, the mode stays and no signal goes
    // out.
    clicked->setChecked(true);
    RECType mode = m_type;
    // Example: courseware is selected and the full-window tile is clicked. Courseware is still
    // checked here, so it is cleared and the mode becomes RECFullWindow.
    if (other->isChecked()) {
        other->setChecked(false);
        mode = clicked == m_fullWindowButton ? RECFullWindow : RECCourseware;
    }
    if (mode != m_type) {
        // Stored before the signal, so a receiver that calls recType() gets the new mode.
        m_type = mode;
        emit sigTypeChanged(mode);
    }
}

QString CRECModelWidget::confirmMessage(RECType type)
{
    const QString name = type == RECFullWindow ? QStringLiteral("全屏录制课程") : QStringLiteral("仅录制课件区域");
    return QStringLiteral("确认使用“%1”方案进行录制吗？").arg(name);
}

void CRECModelWidget::onBtRightClicked()
{
    // A box that still exists is shown again, so a second click does not stack another one. The
    // QPointer turns null by itself when the box is destroyed.
    if (m_confirmBox) {
        m_confirmBox->show();
        OpenBox::bringForward(m_confirmBox);
        return;
    }
    auto* box = new CYqMessageBox(false, CYqYavCore::instance()->classroomWindow.data(), true, 0);
    m_confirmBox = box;
    box->setMsgText(confirmMessage(m_type));
    box->setRightBtText(QStringLiteral("确认"));
    // With this as context object, the connection ends when the chooser is destroyed. The box is
    // the sender, so the captured pointer is valid whenever the lambda runs.
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, [this, box]() {
        box->setTipText(QStringLiteral("录制初始化中，请稍等"));
        // Blocks a second confirmation while the start is under way.
        box->setEnabled(false);
        // This is the chooser's own signal, sent only after the confirmation; the click on its
        // right button merely opens the box.
        emit sigBtRightClicked();
    });
    // Declining closes the confirm box alone; the chooser stays up with its mode unchanged.
    connect(box, &YqBaseMsgBox::sigBtLeftClicked, box, &QWidget::close);
    connect(box, &YqBaseMsgBox::sigCloseClicked, box, &QWidget::close);
    box->show();
}

void CRECModelWidget::setMaskGeometry(const QRect& rect)
{
    // Takes effect only when the parent is a CMaskWidget; with another parent or none the call
    // does nothing.
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget()))
        mask->setMaskGeometry(rect);
}

void CRECModelWidget::setOBSStartStatus(bool started)
{
    if (m_confirmBox) {
        m_confirmBox->close();
        // Drops the pointer even if the closed box is still alive, so the next click on the right
        // button builds a new box with the current mode's question.
        m_confirmBox.clear();
    }
    if (started)
        close();
}

void CRECModelWidget::setLessonStartFailure()
{
    // Without a confirm box there is nowhere to show the failure, so the call is ignored.
    if (!m_confirmBox)
        return;
    m_confirmBox->setTipText(QStringLiteral("初始化失败，请重试"));
    // Undoes the disabling done on confirmation; the same box can then send the start signal
    // again.
    m_confirmBox->setEnabled(true);
}
