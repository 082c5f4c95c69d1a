/*
 * Shows the student's one team on a card above a countdown, and enters the classroom when the
 * countdown ends, the button is clicked or enterClassRoom() is called. All three paths go through
 * enterOnce() of the base class. Room messages change the copy held in m_team through the
 * teamclass helpers, and refreshCard() then hands the whole team to the card, so the card is never
 * edited piecemeal.
 */
#include "CSystemTeamClassWidget.h"

#include "CTeamClassListItem.h"
#include "YqTrackAgent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSystemTeamClassWidget::CSystemTeamClassWidget(QWidget* parent)
    : TeamEntryWindow(parent)
{
    setObjectName(QStringLiteral("CSystemTeamClassWidget"));
    // This must come first: the timer's slot writes to the countdown label and the theme call
    // needs the frame, and both are made here.
    setupUI();
    m_countDownTimer.setInterval(1000);
    m_countDownTimer.setSingleShot(false);
    connect(&m_countDownTimer, &QTimer::timeout, this, &CSystemTeamClassWidget::onCountDownTimeOut);
    // The countdown runs from construction, whether or not any team data has arrived.
    m_countDownTimer.start();
    appThemeColorChanged();
}

void CSystemTeamClassWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_frame = teamclass::buildFrame(this, layout, QStringLiteral("提前来上课还可自己选择小组哦～"));
    layout->addStretch();
    m_frame.panelLayout->addSpacing(32);

    auto* card = new QWidget(m_frame.panel);
    card->setObjectName(QStringLiteral("assignedCard"));
    card->setFixedSize(556, 336);
    // The selector names the card's object, so the white rounded background does not spread to the
    // labels and rows inside it.
    card->setStyleSheet(QStringLiteral("QWidget#assignedCard{background:white;border-radius:22px;}"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    cardLayout->addSpacing(40);
    auto* note = new QLabel(QStringLiteral("课程已经开始啦，下次记得早点来哦～"), card);
    note->setFixedSize(300, 17);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("QLabel{font-size:12px;color:rgba(0,0,0,0.5);background:transparent;}"));
    cardLayout->addWidget(note, 0, Qt::AlignHCenter);
    cardLayout->addSpacing(40);
    m_teamCard = new CTeamClassListItem(card);
    cardLayout->addWidget(m_teamCard, 0, Qt::AlignHCenter);
    cardLayout->addSpacing(50);

    auto* countRow = new QWidget(card);
    countRow->setFixedSize(356, 20);
    auto* row = new QHBoxLayout(countRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // The text must agree with the starting value of m_countDownSeconds, because the label is
    // first rewritten only after one second.
    m_countDownLabel = new QLabel(QStringLiteral("10s"), countRow);
    m_countDownLabel->setFixedSize(30, 20);
    m_countDownLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_countDownLabel->setStyleSheet(QStringLiteral("QLabel{color:rgba(239,76,79,1);font-size:14px;font-weight:500;background:transparent;}"));
    auto* after = new QLabel(QStringLiteral("后自动进入教室"), countRow);
    after->setFixedSize(84, 17);
    after->setStyleSheet(QStringLiteral("QLabel{font-size:12px;color:rgba(0,0,0,0.5);background:transparent;}"));
    row->addStretch();
    row->addWidget(m_countDownLabel);
    row->addWidget(after);
    row->addStretch();
    cardLayout->addWidget(countRow, 0, Qt::AlignHCenter);
    // The fixed parts down to here take 279 of the card's 336 pixels (40 + 17 + 40 + 94 + 50 + 20
    // + 18), which leaves 57 for the button and the stretch below it.
    cardLayout->addSpacing(18);
    m_enterButton = teamclass::makeEnterButton(card);
    cardLayout->addWidget(m_enterButton, 0, Qt::AlignHCenter);
    cardLayout->addStretch();
    m_frame.panelLayout->addWidget(card, 0, Qt::AlignHCenter);
    m_frame.panelLayout->addStretch();
    connect(m_enterButton, &QPushButton::clicked, this, &CSystemTeamClassWidget::onEnterClassRoomBt);
}

void CSystemTeamClassWidget::appThemeColorChanged()
{
    teamclass::applyTheme(this, m_frame);
    if (m_teamCard)
        m_teamCard->appThemeColorChanged();
}

void CSystemTeamClassWidget::refreshCard()
{
    ++m_cardRefreshes;
    m_teamCard->updateItemInfo(m_team);
}

void CSystemTeamClassWidget::updateGroupAllocateStatusInfo(const GroupAllocateStatusInfo& info)
{
    if (!m_teamCard)
        return;
    // The status message replaces the whole team; the capacity, cancel and confirm messages only
    // change the copy kept from it.
    m_team = teamclass::teamOf(info.selectedStudentGroup, info.groupStudentCapacity, true);
    refreshCard();
}

void CSystemTeamClassWidget::updateGroupStudentCapacity(int capacity)
{
    teamclass::growTo(m_team, capacity);
    refreshCard();
}

void CSystemTeamClassWidget::cancelAllocatedGroup(const CancelAllocatedGroupInfo& info)
{
    // A cancellation that names another group must not touch the team shown here.
    if (m_team.groupSeq != info.cancelAllocatedGroupSeq)
        return;
    teamclass::leaveSeat(m_team, info.userId);
    refreshCard();
}

void CSystemTeamClassWidget::userConfirmAllocatedGroup(const JoinAllocatedGroupInfo& info)
{
    teamclass::confirmSeat(m_team, info);
    refreshCard();
}

void CSystemTeamClassWidget::updateCountDownText()
{
    m_countDownLabel->setText(QStringLiteral("%1s").arg(m_countDownSeconds));
}

QString CSystemTeamClassWidget::countDownText() const
{
    return m_countDownLabel->text();
}

void CSystemTeamClassWidget::onCountDownTimeOut()
{
    // The old value decides. The first tick sees 10 and shows "9s", the ninth sees 2 and shows
    // "1s", and the tenth sees 1 and enters, so "0s" is never shown.
    const int before = m_countDownSeconds--;
    if (before > 1) {
        updateCountDownText();
        return;
    }
    // The event is sent only when enterOnce() returns true. The button's slot does the same under
    // another event name, which keeps the two ways of entering apart in the statistics.
    if (enterOnce())
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("stu_zbj_bdfz_djsjsjrjs"), QStringLiteral("0000"));
}

void CSystemTeamClassWidget::onEnterClassRoomBt()
{
    // Entering closes the window, and closing deletes it, so nothing after enterOnce() may use a
    // member.
    if (enterOnce())
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("stu_zbj_bdfz_djjrjs"), QStringLiteral("0000"));
}

// Enters without reporting either of the two tracking events.
void CSystemTeamClassWidget::enterClassRoom()
{
    enterOnce();
}

// The timer repeats, so it has to be stopped explicitly; left running, it would go on counting
// below zero for as long as the window lives.
void CSystemTeamClassWidget::stopCountdowns()
{
    m_countDownTimer.stop();
}
