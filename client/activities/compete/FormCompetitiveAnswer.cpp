/*
 * Drives one client's view of the race from the status numbers handed in after the record. Status
 * 1 clears the last result and runs the ring's countdown; its end brings the compete button to
 * participants, or the nobody-answered result to the holder. Status 3 stops the countdown and
 * shows the winner or nobody. Clicks go out through the socket control, and what they lead to on
 * screen comes back as a new status. The compete button and the result panel share one spot, so
 * the transitions hide one before showing the other.
 */
#include "FormCompetitiveAnswer.h"

#include "CCompetitiveAnswerManager.h"
#include "CLimitDClickPushButton.h"
#include "CRequestGuard.h"
#include "CRoundProgressBar.h"
#include "CSocketControl.h"
#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "PanelPlacement.h"
#include "CompeteResultPanel.h"
#include "FitText.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <climits>

namespace {

// The radii are half the fixed sizes set below, which makes circles: 54 for the 108 pixel
// background and 53 for the 106 pixel button. Change a size and its radius together.
const char kStyle[] =
    "QWidget#answer_panel{background:rgb(69,69,69);border-radius:66px;}"
    "QWidget#answer_background{border-radius:54px;"
    "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 rgb(45,45,45),stop:1 rgb(65,65,65));}"
    "QPushButton#competitive_button{border:none;border-radius:53px;color:#FFFFFF;" YQ_UI_FONT_CSS
    "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 rgb(68,210,125),stop:1 rgb(41,175,95));}"
    "QPushButton#competitive_button:hover{"
    "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 rgb(88,230,145),stop:1 rgb(61,195,115));}"
    "QPushButton#competitive_button[isStu=\"true\"]{font-size:22px;}"
    "QPushButton#competitive_button[isStu=\"false\"]{font-size:16px;}"
    "QPushButton#close_button{border:none;border-radius:10px;background:rgba(0,0,0,0.4);color:#FFFFFF;}"
    "QPushButton#close_button:hover{background:rgba(0,0,0,0.6);}";

// A countdown's length in milliseconds as the animation takes it.
int durationOf(qint64 ms)
{
    // The animation takes an int and no negative length: -500 becomes 0, and a value beyond
    // INT_MAX becomes INT_MAX.
    return int(qBound<qint64>(0, ms, INT_MAX));
}

void askToClose()
{
    // The form does not close itself. It sends the request through Uifeatures, with no record
    // attached.
    emit Uifeatures::instance()->sigShowCompetitiveAnswer(false, -1, nullptr);
}

} // namespace

FormCompetitiveAnswer::FormCompetitiveAnswer(QWidget* parent)
    : QWidget(parent)
{
    CYqYavCore* core = CYqYavCore::instance();
    m_holder = core->isSelfClassHolder();
    panelplacement::setUpFloatingPanel(this);
    setObjectName(QStringLiteral("FormCompetitiveAnswer"));
    setFixedSize(148, kPanelSide);
    setStyleSheet(QString::fromLatin1(kStyle));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_answerPanel = new QWidget(this);
    m_answerPanel->setObjectName(QStringLiteral("answer_panel"));
    m_answerPanel->setAttribute(Qt::WA_StyledBackground);
    m_answerPanel->setFixedSize(kPanelSide, kPanelSide);
    layout->addWidget(m_answerPanel);
    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("close_button"));
    m_closeButton->setFixedSize(20, 20);
    m_closeButton->setFlat(true);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    YavClientGlobal::initIconFont();
    IconGlyph::apply(m_closeButton, 12);
    m_closeButton->setText(QChar(0xE70C));
    m_closeButton->setVisible(m_holder);
    layout->addWidget(m_closeButton, 0, Qt::AlignTop);

    auto* panelLayout = new QVBoxLayout(m_answerPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_answerBackground = new QWidget(m_answerPanel);
    m_answerBackground->setObjectName(QStringLiteral("answer_background"));
    m_answerBackground->setAttribute(Qt::WA_StyledBackground);
    m_answerBackground->setFixedSize(108, 108);
    panelLayout->addWidget(m_answerBackground, 0, Qt::AlignCenter);

    m_ring = new CRoundProgressBar(m_answerPanel);
    m_ring->setObjectName(QStringLiteral("timer_rounded_bar"));
    m_ring->setFixedSize(114, 114);
    // Placed by hand because the ring overlaps the background and so is in no layout. At 114
    // pixels it stands 3 pixels out around the 108 pixel disc.
    m_ring->move((kPanelSide - 114) / 2, (kPanelSide - 114) / 2);
    m_ring->setProgressTextVisible(false);
    m_ring->setDotVisible(true);
    m_ring->init(90, false);
    m_ring->setOuterBarWidth(0);
    m_ring->setInnerBarWidth(2);
    m_ring->setDotWidth(6);
    // The scale of 200 must match the countdown's start value, so that the ring begins full and
    // ends empty at 0.
    m_ring->setValueRange(0, 200);
    m_ring->setValue(200);
    const QColor green(68, 210, 125);
    m_ring->setOuterCircleColor(Qt::transparent);
    m_ring->setInnerCircleColor(green);
    m_ring->setDotColor(green);
    m_ring->setTextColor(green);
    const QString ringText = m_holder ? tr("Competing") : tr("Prepare Compete");
    m_ring->setText(ringText);
    m_ring->setTextFontSize(fittext::pixelSize(ringText, m_holder ? 26 : 20, 96));
    m_ring->setTextFontWeight(50);
    m_ring->hide();
    m_ring->raise();

    auto* inner = new QVBoxLayout(m_answerBackground);
    inner->setContentsMargins(0, 0, 0, 0);
    m_competeButton = new QPushButton(m_holder ? tr("Start ComAnswer") : tr("CompAnswer"), m_answerBackground);
    m_competeButton->setObjectName(QStringLiteral("competitive_button"));
    m_competeButton->setFixedSize(106, 106);
    m_competeButton->setProperty("isStu", !m_holder);
    m_competeButton->setCursor(Qt::PointingHandCursor);
    m_competeButton->setFocusPolicy(Qt::NoFocus);
    m_competeButton->hide();
    new CLimitDClickPushButton(m_competeButton, 1000);
    m_resultPanel = new CompeteResultPanel(m_answerBackground);
    m_resultPanel->hide();
    // Both widgets share this layout, and a hidden one takes no room, so whichever is visible sits
    // in the centre.
    inner->addWidget(m_competeButton, 0, Qt::AlignCenter);
    inner->addWidget(m_resultPanel, 0, Qt::AlignCenter);

    // The result panel's restart gives way to the compete button in the same spot.
    new CRequestGuard({m_competeButton, m_resultPanel->closeButton()}, this);
    new CRequestGuard({m_closeButton}, this);
    connect(m_competeButton, &QPushButton::clicked, this, &FormCompetitiveAnswer::onCompeteClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &FormCompetitiveAnswer::onCloseClicked);
    // Both the real end of a countdown and the skipped one arrive through this signal, so a single
    // slot decides what follows.
    connect(this, &FormCompetitiveAnswer::sigTimerAnimationEnd, this, &FormCompetitiveAnswer::onTimerAnimationEnd);
    connect(m_resultPanel, &CompeteResultPanel::sigHideResultPanel, this, &FormCompetitiveAnswer::restartCompetitiveAnswer);
    connect(m_resultPanel, &CompeteResultPanel::sigAutoClose, this, &askToClose);
}

void FormCompetitiveAnswer::setCompetitiveAnswerInfo(const CompetitiveAnswerInfo& info)
{
    // Storing alone changes nothing on screen; the next setCurrentStatus() call reads the record.
    m_info = info;
}

void FormCompetitiveAnswer::setCurrentStatus(const CompeteStatus& status)
{
    m_status = status;
    handleCompeteAnswer();
}

void FormCompetitiveAnswer::showCompeteButton(const QString& text)
{
    const QSignalBlocker blocker(m_competeButton);
    m_competeButton->setText(text);
    m_competeButton->show();
}

void FormCompetitiveAnswer::handleCompeteAnswer()
{
    CYqYavCore* core = CYqYavCore::instance();
    switch (m_status) {
    case 0:
        m_competeButton->show();
        break;
    case 1:
        beginToCompete();
        break;
    case 2:
        // Tells a participant that the attempt failed while no winner is known yet. Once the
        // record names a winner, the result display covers it.
        if (!core->isSelfTeacher() && !m_info.competeSuccess && m_info.userId.isEmpty())
            CToastMessage::showMessage(tr("Failed to Compete"), CToastMessage::TipInfo, core->classroomWindow, 3000,
                                       QString());
        break;
    case 3:
        // Stopped first, or the countdown's end could come later and replace the result just shown
        // with the nobody-answered one.
        stopTimerAnimation();
        m_competeButton->hide();
        m_ring->hide();
        m_resultPanel->show();
        if (!m_info.userId.isEmpty())
            m_resultPanel->showResponder(m_info);
        else
            m_resultPanel->showNoResponder();
        break;
    default:
        break;
    }
}

void FormCompetitiveAnswer::beginToCompete()
{
    m_competeButton->hide();
    // A close countdown left from the last result would otherwise run on and ask to close the
    // panel in the middle of the new race.
    m_resultPanel->destroyTimer();
    m_resultPanel->restoreUI();
    // The hidden state matters beyond looks: onTimerAnimationEnd() takes a result panel that is
    // not hidden as a race already over.
    m_resultPanel->hide();
    m_ring->move((kPanelSide - m_ring->width()) / 2, (kPanelSide - m_ring->height()) / 2);
    m_ring->show();
    m_ring->raise();
    // Tells whether a participant is still in the ready phase. With a total of 10000 and a ready
    // time of 3000 the limit is 7000: 9000 remaining runs the ring, while 5000 means the phase has
    // passed and the button comes at once.
    if (m_holder || m_info.remainTime > m_info.totalTime - m_info.readyTime)
        startTimerAnimation();
    else
        emit sigTimerAnimationEnd(false);
}

void FormCompetitiveAnswer::startTimerAnimation()
{
    // Only the newest countdown may end the race: an older one stops without its end.
    stopTimerAnimation();
    auto* countdown = new QPropertyAnimation(m_ring, "fValue", this);
    countdown->setStartValue(200.0f);
    countdown->setEndValue(0.0f);
    countdown->setEasingCurve(QEasingCurve::Linear);
    // The holder's ring spans the whole race, a participant's ring just the ready phase before the
    // button appears.
    countdown->setDuration(durationOf(m_holder ? m_info.totalTime : m_info.readyTime));
    connect(countdown, &QPropertyAnimation::finished, this, [this] { emit sigTimerAnimationEnd(true); });
    // Set before the start, because a zero duration can finish inside start(). Set afterwards, it
    // would overwrite the clearing done by the end handler.
    m_countdown = countdown;
    countdown->start(QAbstractAnimation::DeleteWhenStopped);
}

void FormCompetitiveAnswer::stopTimerAnimation()
{
    if (!m_countdown)
        return;
    QPropertyAnimation* countdown = m_countdown.data();
    m_countdown.clear();
    // Disconnected before stopping, so that no end signal gets through. The object is not deleted
    // here, since it was started with DeleteWhenStopped.
    countdown->disconnect(this);
    countdown->stop();
}

void FormCompetitiveAnswer::onTimerAnimationEnd(bool animated)
{
    m_countdown.clear();
    // For the holder, reaching the end means that no result arrived in time.
    if (m_holder || !m_resultPanel->isHidden()) {
        // This value is set locally and has no case in the status switch. Being non-zero, it makes
        // the close button go through the socket control.
        m_status = 4;
        m_competeButton->hide();
        m_ring->hide();
        m_resultPanel->show();
        m_resultPanel->showNoResponder();
        return;
    }
    // The jump follows a countdown that really ran. A student who joins after the ready phase gets
    // the button without a jump.
    if (animated && CYqYavCore::instance()->isSelfStudent())
        CCompetitiveAnswerManager::instance()->moveToRandomPosition();
    showCompeteButton(tr("CompAnswer"));
    m_ring->hide();
}

void FormCompetitiveAnswer::onCompeteClicked()
{
    // The same button has two jobs: for anyone but a student it begins a race, for a student it
    // enters the current one.
    if (!CYqYavCore::instance()->isSelfStudent()) {
        CSocketControl::instance()->beginCompetitiveAnswer();
        return;
    }
    {
        const QSignalBlocker blocker(m_competeButton);
        m_competeButton->setText(tr("Wait Result"));
    }
    // The version comes from the last stored record and ties the attempt to that race.
    CSocketControl::instance()->tryCompete(m_info.version);
}

void FormCompetitiveAnswer::onCloseClicked()
{
    // At status 0 this client has seen no race begin, so closing the panel locally is enough. Any
    // other status, the local 4 included, goes out through the socket control.
    if (m_status != 0)
        CSocketControl::instance()->closeCompetitiveAnswer();
    else
        askToClose();
}

// Reached from the holder's button on the result. The status is left as it was, so closing after
// this still goes through the socket control.
void FormCompetitiveAnswer::restartCompetitiveAnswer()
{
    m_resultPanel->restoreUI();
    m_resultPanel->hide();
    showCompeteButton(m_holder ? tr("Start ComAnswer") : tr("CompAnswer"));
}
