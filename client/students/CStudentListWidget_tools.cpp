// The teacher's tools at the bottom of the roster: go-up of the next group with an online
// student, automatic on-table with its countdown, and the AI lesson's current-students box.
#include "CStudentListWidget.h"

#include "CAutoOnTablePopupWidget.h"
#include "CMessageTip.h"
#include "CRequestGuard.h"
#include "CSmoothImageLabel.h"
#include "CSocketControl.h"
#include "IconGlyph.h"
#include "OpenBox.h"
#include "RequestAsks.h"
#include "StudentStageActions.h"
#include "CTipsButton.h"
#include "CYqYavCore.h"
#include "SeatServices.h"
#include "StudentsHooks.h"
#include "StudentsUi.h"
#include "YavClientGlobal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTimer>

namespace {

// The unnamed namespace gives this helper internal linkage, so another source file can define its
// own core() without a clash at link time.
CYqYavCore* core()
{
    return CYqYavCore::instance();
}

} // namespace

// Builds the tools inside m_bottomWidget, whose fixed height must already be set because the row's
// height is taken from it: with 50 the row is 48 high. Nothing is running when it returns; the
// automatic mode starts in onSetAutoOnTableOpen().
void CStudentListWidget::createTeacherTools()
{
    const int bottom = m_bottomWidget->height();
    m_goUpRow = new QWidget(m_bottomWidget);
    m_goUpRow->setGeometry(10, 2, 175, bottom - 2);
    auto* row = new QHBoxLayout(m_goUpRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_btGoUp = new CTipsButton(m_goUpRow);
    m_btGoUp->setFixedSize(100, 26);
    m_btGoUp->setCursor(Qt::PointingHandCursor);
    m_btGoUp->setStyleSheet(QStringLiteral("QPushButton{background-color:rgb(82,82,82);border-radius:4px;border-right:5px;"
                                           "text-align:right;font-size:12px;font-weight:500;color:rgb(230,230,230);}"));
    m_goUpGlyph = new QLabel(QString(QChar(0xE65C)), m_btGoUp);
    m_goUpGlyph->setGeometry(8, 3, 20, 20);
    IconGlyph::apply(m_goUpGlyph, 14);
    QFont glyphFont = m_goUpGlyph->font();
    glyphFont.setBold(true);
    m_goUpGlyph->setFont(glyphFont);
    m_goUpGlyph->setStyleSheet(QStringLiteral("QLabel{background:transparent;color:rgba(255,255,255,0.6);}"));
    m_goUpText = new QLabel(tr("第%1组上台").arg(m_nextGroupSeq + 1), m_btGoUp);
    m_goUpText->setGeometry(27, 3, 73, 20);
    m_goUpText->setTextFormat(Qt::PlainText); // the next group's name
    // The countdown sits at x = 100, just past the right edge of the 100 pixel wide button. It
    // comes into view when onSetAutoOnTableOpen() widens the button to 130, so the two numbers
    // belong together.
    m_countdownLabel = new QLabel(m_btGoUp);
    m_countdownLabel->setGeometry(100, 3, 30, 20);
    m_countdownLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:14px;color:#FFFFFF;}"));
    m_countdownLabel->hide();
    // The labels lie on top of the button and would otherwise take the mouse press themselves,
    // leaving parts of the button dead.
    for (QLabel* label : {m_goUpGlyph, m_goUpText, m_countdownLabel})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_btGoUp, &QPushButton::clicked, this, &CStudentListWidget::onBtGoUpClicked);
    // Shares its hold with the step-up of the group it puts up.
    (new CRequestGuard({m_btGoUp}, this))->setAsk([this] { return requestask::groupStage(m_nextGroupSeq); });
    row->addWidget(m_btGoUp);
    row->addSpacing(5);

    // Both captions share one place in this box and are swapped by onSetAutoOnTableOpen(). With a
    // row height of 48 the box puts them at y = 48 / 2 - 10 = 14, which centres their 20 pixels.
    // The box stays hidden until judgeAutoOnTable() finds at least two groups.
    m_autoBox = new QWidget(m_goUpRow);
    m_autoBox->setFixedSize(40, m_goUpRow->height());
    const int middle = m_autoBox->height() / 2 - 10;
    m_btAuto = new QPushButton(tr("自动"), m_autoBox);
    m_btAuto->setGeometry(0, middle, 30, 20);
    m_btAuto->setStyleSheet(QStringLiteral("QPushButton{font-size:13px;font-weight:500;color:#FFFFFF;border:none;background:transparent;}"));
    m_btStop = new QPushButton(tr("停止"), m_autoBox);
    m_btStop->setGeometry(0, middle, 35, 20);
    m_btStop->setStyleSheet(QStringLiteral("QPushButton{font-size:13px;font-weight:500;color:rgba(255,255,255,0.5);border:none;"
                                           "background:transparent;text-align:right;}"));
    for (QPushButton* button : {m_btAuto, m_btStop}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
    m_btStop->hide();
    m_redDot = new CSmoothImageLabel(m_btStop);
    m_redDot->setGeometry(0, m_btStop->height() / 2 - 3, 6, 6);
    m_redDot->setStyleSheet(QStringLiteral("QLabel{background-color:#FA645C;border-radius:3px;}"));
    // The movie is a child of the dot and is not started here; it runs just while the automatic
    // mode is on.
    auto* pulse = new QMovie(QStringLiteral(":res/gif/redpoint.gif"), QByteArray(), m_redDot);
    pulse->setScaledSize(QSize(6, 6));
    m_redDot->setMovie(pulse);
    m_redDot->hide();
    connect(m_btAuto, &QPushButton::clicked, this, &CStudentListWidget::onBtAutoOnTableClicked);
    connect(m_btStop, &QPushButton::clicked, this, &CStudentListWidget::onBtStopAutoOnTableClicked);
    m_autoBox->hide();
    row->addWidget(m_autoBox);
    row->addStretch();
    // This call is for the text colour; the wording it sets is replaced at once, since no group
    // name may be known yet. With m_nextGroupSeq at 0 the button then reads 第1组上台.
    updateGoUpText(false);
    m_goUpText->setText(tr("第%1组上台").arg(m_nextGroupSeq + 1));

    // In an AI lesson the go-up row is hidden but still built, so the methods that test m_goUpRow
    // or m_btGoUp keep working, and the check box takes its place in the bottom area.
    if (core()->isAiLesson()) {
        m_goUpRow->hide();
        m_cbCurStudent = new QCheckBox(tr("只看当前课学生"), m_bottomWidget);
        m_cbCurStudent->setGeometry(10, 13, 120, 25);
        m_cbCurStudent->setFocusPolicy(Qt::NoFocus);
        m_cbCurStudent->setCursor(Qt::PointingHandCursor);
        m_cbCurStudent->setStyleSheet(QStringLiteral(
            "QCheckBox{font-size:12px;font-weight:500;color:rgba(255,255,255,0.6);}"
            "QCheckBox::indicator{width:12px;height:12px;border:1px solid rgba(255,255,255,0.6);border-radius:2px;}"
            "QCheckBox::indicator:checked{image:url(:res/images/checkbox.png);}"));
        connect(m_cbCurStudent, &QCheckBox::stateChanged, this, &CStudentListWidget::onCheckBoxCurStudentClicked);
    }
}

// Writes m_nextGroupName into the button, with 准备 while the automatic mode counts down and 上台
// otherwise. The name must be set before the call. Without the teacher's tools there is no label
// and the call does nothing.
void CStudentListWidget::updateGoUpText(bool ready)
{
    if (!m_goUpText)
        return;
    restyleGoUpText();
    m_goUpText->setText((ready ? tr("%1准备") : tr("%1上台")).arg(m_nextGroupName));
}

void CStudentListWidget::restyleGoUpText()
{
    if (!m_goUpText || !m_btGoUp)
        return;
    const bool disabled = m_btGoUp->disabledFlag();
    m_goUpText->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:12px;font-weight:400;color:%1;}")
                                  .arg(disabled ? QStringLiteral("rgba(255,255,255,0.4)") : QStringLiteral("rgba(255,255,255,0.6)")));
}

// Go through this method rather than the button's own setDisabled(), or the label keeps the colour
// of the previous state: it is a separate widget with its own style sheet.
void CStudentListWidget::setGoUpDisabled(bool disabled)
{
    if (!m_btGoUp)
        return;
    m_btGoUp->setDisabled(disabled);
    // The text's grey follows the button, whoever changes it.
    restyleGoUpText();
}

// Serves the teacher's click, the start of the automatic mode and each expiry of its countdown. It
// looks from the expected group onwards, wrapping round, for the first group with an online
// student and puts that one up. If nobody is online, no group is put up and the button is not
// held.
void CStudentListWidget::onBtGoUpClicked()
{
    if (m_groups.isEmpty())
        return;
    int seq = m_nextGroupSeq;
    // The expected group may have gone since it was stored; the search then begins at the first
    // group of the list.
    if (!getGroupInfoByIndex(seq, nullptr)) {
        seq = m_groups.first().seq;
        m_nextGroupName = m_groups.first().aliasName;
    }
    int j = -1;
    for (int k = 0; k < m_groups.size(); ++k) {
        if (m_groups.at(k).seq == seq) {
            j = k;
            break;
        }
    }
    if (j < 0)
        return;
    const int n = m_groups.size();
    // Each group is looked at once, starting at position j. With three groups and j = 1 the order
    // is 1, 2, 0. If group 1 has nobody online and group 2 has, i is 1, group 2 goes up and the
    // name stored for the button is that of position (1 + 1 + 1) % 3 = 0.
    for (int i = 0; i < n; ++i) {
        const StudentGroup& group = m_groups.at((i + j) % n);
        const bool someoneOnline = std::any_of(group.students.cbegin(), group.students.cend(),
                                               [](const YqUserInfo* u) { return u && u->online; });
        if (!someoneOnline)
            continue;
        // The number stays that of the group going up until updateNextGroupIndex() moves it on,
        // while the name already belongs to the group after it.
        m_nextGroupSeq = group.seq;
        m_nextGroupName = m_groups.at((i + j + 1) % n).aliasName;
        m_firstGoUpPending = false;
        groupStepUp(m_nextGroupSeq);
        // A manual go-up holds the button for two seconds against a second click. In automatic
        // mode it is disabled already, so no timer is made. If that mode starts within the two
        // seconds, the flag test keeps the timer from enabling the button. Having this as context,
        // the timer does not fire into a destroyed widget.
        if (m_btGoUp && !m_btGoUp->disabledFlag()) {
            setGoUpDisabled(true);
            QTimer::singleShot(2000, this, [this] {
                if (!m_autoOnTableOpen)
                    setGoUpDisabled(false);
            });
        }
        StudentsUi::track(QStringLiteral("rqgoup"));
        return;
    }
}

// The step-up type is read from m_autoOnTableOpen at this moment, so the flag has to be set before
// the first automatic go-up. An unknown group number is dropped without a request.
void CStudentListWidget::groupStepUp(int seq)
{
    if (!getGroupInfoByIndex(seq, nullptr))
        return;
    const auto type = m_autoOnTableOpen ? YavClientGlobal::StepUpGroupAutoRotation : YavClientGlobal::StepUpGroupRotation;
    StudentStageActions::instance().onTable(type, QString(), seq, QRect());
}

// Takes the number of a group and makes the one after it the next, going back to 0 when there is
// none: with groups 0 to 3, seq 3 gives 4, which is not found, so 0. While the roster is empty
// nothing can be looked up and seq + 1 is kept as it is.
void CStudentListWidget::updateNextGroupIndex(int seq)
{
    if (!m_btGoUp)
        return;
    if (m_groups.isEmpty())
        m_nextGroupSeq = seq + 1;
    else
        m_nextGroupSeq = getGroupInfoByIndex(seq + 1, nullptr) ? seq + 1 : 0;
    updateGoUpText(m_autoOnTableOpen);
}

// Offers the automatic mode once there are two groups to rotate between. As long as no go-up has
// happened, the first group of the current list is also taken as the next one, so a roster that
// arrives or changes late still starts from its beginning.
void CStudentListWidget::judgeAutoOnTable()
{
    if (!m_autoBox || m_groups.size() < 2)
        return;
    if (m_firstGoUpPending) {
        m_nextGroupSeq = m_groups.first().seq;
        m_nextGroupName = m_groups.first().aliasName;
    }
    m_autoBox->show();
}

void CStudentListWidget::onBtAutoOnTableClicked()
{
    if (OpenBox::bringForward(m_autoPopup))
        return;
    // The popup has no parent, so nothing in Qt's object tree closes it with the roster; the
    // connection to destroyed does that, and WA_DeleteOnClose then frees it.
    auto* popup = new CAutoOnTablePopupWidget(m_autoOnTableOpen, m_autoInterval, nullptr);
    m_autoPopup = popup;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    connect(popup, &CAutoOnTablePopupWidget::sigSetAutoOnTableOpen, this, &CStudentListWidget::onSetAutoOnTableOpen);
    connect(popup, &CAutoOnTablePopupWidget::sigSetAutoOnTableTime, this, &CStudentListWidget::onSetAutoOnTableTime);
    connect(this, &QObject::destroyed, popup, &QWidget::close);
    // Centres the popup over the button with an 11 pixel gap. For a button whose top centre is at
    // (500, 700) and a popup of 200 by 100, it moves to (400, 589) and ends at 689.
    const QPoint top = m_btAuto->mapToGlobal(QPoint(m_btAuto->width() / 2, 0));
    popup->move(top.x() - popup->width() / 2, top.y() - 11 - popup->height());
    popup->show();
}

void CStudentListWidget::onBtStopAutoOnTableClicked()
{
    onSetAutoOnTableOpen(false);
}

// Replaces the remaining time along with the interval, so a countdown that is running begins again
// with the new length. Its one-second timer is not restarted.
void CStudentListWidget::onSetAutoOnTableTime(int seconds)
{
    m_autoInterval = seconds;
    m_autoRemaining = seconds;
    if (m_autoOnTableOpen && m_countdownLabel)
        m_countdownLabel->setText(QStringLiteral("%1s").arg(m_autoRemaining));
}

// The one place that switches the automatic mode: flag, timer, button width and the two captions
// change together here. The popup, the stop button and updateBtStatus() all come through it.
void CStudentListWidget::onSetAutoOnTableOpen(bool open)
{
    if (!m_goUpRow)
        return;
    CYqYavCore* c = core();
    // Refuses to start without a listed student. The return comes before any state is changed, so
    // the mode stays as it was.
    if (open && c->courseInfo.listedStudentCount < 1) {
        if (QWidget* window = c->classroomWindow.data()) {
            auto* tip = new CMessageTip(window, CMessageTip::Wrong);
            tip->setAutoClose(true);
            tip->setYOffset(15);
            tip->showText(tr("开启失败，没有在线学生"), window, true, CMessageTip::Wrong, QString());
        }
        return;
    }
    if (open == m_autoOnTableOpen && c->isClassroomExamStarted() && StudentsHooks::selfStudyRoomStarted())
        return;
    m_autoOnTableOpen = open;
    if (open) {
        // Disabling comes before the go-up below, which then skips its two-second hold. The button
        // stays disabled to the user for the whole automatic mode, while the code calls
        // onBtGoUpClicked() directly.
        setGoUpDisabled(true);
        m_btGoUp->setFixedSize(130, 26);
        m_btAuto->hide();
        m_btStop->show();
        m_redDot->show();
        m_redDot->movie()->start();
        m_autoRemaining = m_autoInterval;
        m_countdownLabel->setText(QStringLiteral("%1s").arg(m_autoRemaining));
        m_countdownLabel->show();
        if (!m_autoTimer) {
            m_autoTimer = new QTimer(this);
            m_autoTimer->setInterval(1000);
            connect(m_autoTimer, &QTimer::timeout, this, &CStudentListWidget::onAutoOnTableTimeout);
        }
        m_autoTimer->start();
        StudentsUi::track(QStringLiteral("xw_ls_zdst"));
        // The first group goes up at once instead of after a full interval. The text is written
        // afterwards because this call changes the name of the next group.
        onBtGoUpClicked();
        updateGoUpText(true);
    } else {
        setGoUpDisabled(false);
        m_btGoUp->setFixedSize(100, 26);
        m_countdownLabel->hide();
        if (m_autoTimer)
            m_autoTimer->stop();
        m_btAuto->show();
        m_btStop->hide();
        m_redDot->movie()->stop();
        m_redDot->hide();
        // Before any go-up the text keeps naming the first group by number.
        if (!m_nextGroupName.isEmpty() || !m_firstGoUpPending)
            updateGoUpText(false);
    }
}

// Runs once a second. With an interval of 10 the label counts from 10 down to 1, and the next tick
// puts a group up and shows 10 again, so go-ups are ten ticks apart. The test is for 1 or less, so
// an interval of 0 acts on each tick instead of counting below zero.
void CStudentListWidget::onAutoOnTableTimeout()
{
    const int before = m_autoRemaining;
    m_autoRemaining = before - 1;
    if (before <= 1) {
        m_autoRemaining = m_autoInterval;
        onBtGoUpClicked();
    }
    if (m_countdownLabel)
        m_countdownLabel->setText(QStringLiteral("%1s").arg(m_autoRemaining));
}

// Brings the bottom area in line with the lesson's operation control. The starting values, not
// shown and disabled, are what remains in an AI lesson, where the control is not asked.
void CStudentListWidget::updateBtStatus()
{
    if (!m_goUpRow)
        return;
    CYqYavCore* c = core();
    bool shown = false;
    bool disabled = true;
    if (c->isAiLesson()) {
        m_goUpRow->hide();
    } else {
        c->getOperationControl(YqGlobal::OperationControlType(1), shown, disabled);
        if (shown) {
            m_bottomWidget->setVisible(!bottomHiddenByClassView());
            const int stage = SeatServices::currentPkStage();
            // A PK stage of 2, 3 or 4 disables the tools even when the control allows them; the
            // row is then dimmed to 0.3.
            disabled = disabled || stage == 2 || stage == 3 || stage == 4;
            m_goUpRow->setDisabled(disabled);
            YavClientGlobal::setWidgetOpacity(m_goUpRow, disabled ? 0.3f : 1.0f);
        } else {
            m_bottomWidget->hide();
        }
        if (m_viewSwitch) {
            m_viewSwitch->setDisabled(!shown || disabled);
            YavClientGlobal::setWidgetOpacity(m_viewSwitch, !shown || disabled ? 0.3f : 1.0f);
        }
    }
    // Losing the tools also ends the automatic mode, or its timer would go on putting groups up
    // from a hidden or disabled row. Getting them back does not restart it.
    if (!shown || disabled)
        onSetAutoOnTableOpen(false);
}

void CStudentListWidget::onCheckBoxCurStudentClicked(int)
{
    // The state is read from the box, not from the signal's argument, and a missing box counts as
    // unchecked.
    const bool actual = m_cbCurStudent && m_cbCurStudent->isChecked();
    CSocketControl::instance()->imitationUserConnectPage(actual ? QStringLiteral("ACTUAL") : QStringLiteral("ALL"), 0);
}
