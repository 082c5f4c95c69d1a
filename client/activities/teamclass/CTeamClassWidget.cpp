/*
 * Builds the window, passes the room's team events on to the list widget and runs two countdowns
 * one after the other. setClassStartTime starts the first, which shows minutes; when it runs out,
 * endToClassTime switches the pill to its second page and starts the ten-second one. The automatic
 * entry, the button and enterClassRoom all end in the base class's enterOnce, so whichever comes
 * first wins. Both timers tick each second and are created on first use, which is why code that
 * stops them checks for null.
 */
#include "CTeamClassWidget.h"

#include "CTeamClassListWidget.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "YqTrackAgent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char kOrange[] = "rgba(245,166,34,1)";

// With a null parent the caller has to hand the label to a widget; page does this in setupUI.
QLabel* pillText(const QString& text, QWidget* parent, const char* colour)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:14px;color:%1;}").arg(QLatin1String(colour)));
    return label;
}

QTimer* secondTimer(QObject* owner)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(1000);
    timer->setSingleShot(false);
    return timer;
}

} // namespace

CTeamClassWidget::CTeamClassWidget(QWidget* parent)
    : TeamEntryWindow(parent)
{
    // The name must be set before appThemeColorChanged, because applyTheme builds the window's
    // selector from it; setupUI must also come first, as applyTheme dereferences the frame's
    // widgets.
    setObjectName(QStringLiteral("CTeamClassWidget"));
    setupUI();
    appThemeColorChanged();
}

void CTeamClassWidget::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_frame = teamclass::buildFrame(this, layout, QStringLiteral("老师已为你选择了一个小组，点击其他小组可更换组队哦~"));
    m_frame.panelLayout->addSpacing(20);
    m_listWidget = new CTeamClassListWidget(m_frame.panel);
    m_listWidget->setFixedSize(820, 340);
    m_listWidget->setColumnCount(2);
    m_listWidget->setItemSize(QSize(356, 94));
    m_listWidget->setMargins(QMargins(10, 10, 5, 10));
    m_listWidget->setRowSpacing(20);
    m_frame.panelLayout->addWidget(m_listWidget, 0, Qt::AlignHCenter);
    m_frame.panelLayout->addStretch();

    // The countdown pill at the panel's top right: minutes to the start, then the entry seconds.
    m_pill = new QStackedWidget(m_frame.panel);
    m_pill->setObjectName(QStringLiteral("countdownPill"));
    // The pill sits outside the layout at a fixed place: 672 + 200 = 872 leaves 20 pixels to the
    // right edge of the 892-wide panel, the same as above it. The corner radius of 22 is half its
    // height.
    m_pill->setGeometry(672, 20, 200, 44);
    m_pill->setStyleSheet(QStringLiteral("QStackedWidget#countdownPill{background:rgba(0,0,0,0.5);border-radius:22px;}"));
    // Adds one page made of a clock icon followed by the given labels. Pages are numbered in the
    // order of these calls, and setCurrentIndex relies on it: 0 is the minutes, 1 the entry
    // seconds.
    const auto page = [this](std::initializer_list<QWidget*> parts) {
        auto* widget = new QWidget(m_pill);
        widget->setStyleSheet(QStringLiteral("background:transparent;"));
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(14, 0, 14, 0);
        row->setSpacing(4);
        auto* clock = new QLabel(QString(QChar(0xE6E6)), widget);
        IconGlyph::apply(clock, 16);
        clock->setStyleSheet(QStringLiteral("QLabel{background:transparent;color:white;}"));
        row->addWidget(clock);
        for (QWidget* part : parts) {
            part->setParent(widget);
            row->addWidget(part);
        }
        row->addStretch();
        m_pill->addWidget(widget);
    };
    m_minuteLabel = pillText(QString(), nullptr, kOrange);
    page({pillText(QStringLiteral("距离上课还有"), nullptr, "white"), m_minuteLabel});
    m_secondsLabel = pillText(QStringLiteral("10s"), nullptr, kOrange);
    m_secondsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    page({m_secondsLabel, pillText(QStringLiteral("后自动进入教室"), nullptr, "white")});
    m_pill->setCurrentIndex(0);

    layout->addSpacing(30);
    m_enterButton = teamclass::makeEnterButton(this);
    layout->addWidget(m_enterButton, 0, Qt::AlignHCenter);
    // This stretch pairs with the one buildFrame put above the panel; together they centre the
    // panel and button vertically.
    layout->addStretch();
    connect(m_enterButton, &QPushButton::clicked, this, &CTeamClassWidget::onEnterClassRoomBt);
}

void CTeamClassWidget::appThemeColorChanged()
{
    teamclass::applyTheme(this, m_frame);
    if (m_listWidget)
        m_listWidget->appThemeColorChanged();
}

void CTeamClassWidget::updateGroupAllocateStatusInfo(const GroupAllocateStatusInfo& info)
{
    // Bounded here as well as in teamOf, so groupStudentCapacity reports the number of seats the
    // cards really get.
    m_capacity = teamclass::boundedCapacity(info.groupStudentCapacity);
    QList<CTeamClassListItemInfo> teams;
    for (const StudentGroup& group : info.allocatedStudentGroups)
        teams.append(teamclass::teamOf(group, m_capacity, true));
    m_listWidget->setItemInfoList(teams);
    m_listWidget->setItemSize(QSize(356, 94)); // scroll step 94
    // Both times come from the same message, so the remaining time does not depend on the local
    // clock. The difference is in milliseconds.
    setClassStartTime(info.standardStartTime - info.time);
}

void CTeamClassWidget::addAllocatedGroup(const StudentGroup& group)
{
    m_listWidget->addAllocatedGroup(group);
}

void CTeamClassWidget::selfChooseAllocatedGroup(const ChooseAllocatedGroupInfo& info)
{
    m_listWidget->selfChooseAllocatedGroup(info);
}

void CTeamClassWidget::chooseAllocatedGroup(const ChooseAllocatedGroupInfo& info)
{
    m_listWidget->chooseAllocatedGroup(info);
}

void CTeamClassWidget::cancelAllocatedGroup(const CancelAllocatedGroupInfo& info)
{
    m_listWidget->cancelAllocatedGroup(info);
}

void CTeamClassWidget::addUserJionAllocatedGroup(const ChooseAllocatedGroupInfo& info)
{
    m_listWidget->addUserJionAllocatedGroup(info);
}

void CTeamClassWidget::userConfirmAllocatedGroup(const JoinAllocatedGroupInfo& info)
{
    m_listWidget->userConfirmAllocatedGroup(info);
}

void CTeamClassWidget::updateGroupStudentCapacity(int capacity)
{
    m_listWidget->updateGroupStudentCapacity(capacity);
}

void CTeamClassWidget::setClassStartTime(qint64 msToStart)
{
    // Whole seconds only: 125999 ms becomes 125 s, and 999 ms becomes 0, which goes straight to
    // the entry countdown.
    m_secondsToStart = msToStart / 1000;
    // The timer is created and connected once and reused by later calls; connecting on each call
    // would make one tick count several times.
    if (!m_startTimer) {
        m_startTimer = secondTimer(this);
        connect(m_startTimer, &QTimer::timeout, this, &CTeamClassWidget::onToClassTimeOut);
    }
    // A start that is not in the future goes straight to the ten-second entry.
    if (m_secondsToStart <= 0) {
        endToClassTime();
        return;
    }
    m_pill->setCurrentIndex(0);
    updateMinuteText();
    m_startTimer->start();
}

void CTeamClassWidget::updateMinuteText()
{
    // Rounds up, so a started minute counts in full: 61 s shows 2, 60 s shows 1, and the text does
    // not reach 0 while seconds remain.
    const qint64 minutes = m_secondsToStart / 60 + (m_secondsToStart % 60 != 0 ? 1 : 0);
    m_minuteLabel->setText(QStringLiteral("%1分钟").arg(minutes));
}

void CTeamClassWidget::onToClassTimeOut()
{
    --m_secondsToStart;
    // The timer is started with a positive count and goes down by one per tick, so it meets 0
    // exactly.
    if (m_secondsToStart == 0)
        endToClassTime();
    else
        updateMinuteText();
}

void CTeamClassWidget::endToClassTime()
{
    // The minute timer may not be running here, as setClassStartTime also calls this directly for
    // a start that is not in the future. Stopping it keeps later ticks from taking the count below
    // 0.
    if (m_startTimer)
        m_startTimer->stop();
    m_pill->setCurrentIndex(1);
    if (!m_entryTimer) {
        m_entryTimer = secondTimer(this);
        connect(m_entryTimer, &QTimer::timeout, this, &CTeamClassWidget::onCountDownTimeOut);
    }
    // Each call starts again from ten, and the label is set at once rather than a second later
    // with the first tick.
    m_autoEntrySeconds = 10;
    m_secondsLabel->setText(QStringLiteral("%1s").arg(m_autoEntrySeconds));
    m_entryTimer->start();
}

void CTeamClassWidget::onCountDownTimeOut()
{
    // The first nine ticks take the label from 10s to 1s; the tenth enters, so the full ten
    // seconds pass and 0s is not shown.
    if (m_autoEntrySeconds > 1) {
        --m_autoEntrySeconds;
        m_secondsLabel->setText(QStringLiteral("%1s").arg(m_autoEntrySeconds));
        return;
    }
    --m_autoEntrySeconds;
    // Automatic entry and button click report different events, and each reports only if it was
    // the one that entered.
    if (enterOnce())
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("stu_zbj_zxfz_djsjsjrjs"), QStringLiteral("0000"));
}

void CTeamClassWidget::onEnterClassRoomBt()
{
    if (enterOnce())
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("stu_zbj_zxfz_djjrjs"), QStringLiteral("0000"));
}

void CTeamClassWidget::enterClassRoom()
{
    // Entry asked for by other code; it reports no tracking event.
    enterOnce();
}

void CTeamClassWidget::stopCountdowns()
{
    // The base class calls this on entering and again on closing, so it has to bear repeated calls
    // and timers that were never created.
    if (m_startTimer)
        m_startTimer->stop();
    if (m_entryTimer)
        m_entryTimer->stop();
}

QString CTeamClassWidget::minuteText() const
{
    return m_minuteLabel->text();
}

QString CTeamClassWidget::secondsText() const
{
    return m_secondsLabel->text();
}

int CTeamClassWidget::countdownPage() const
{
    return m_pill->currentIndex();
}

