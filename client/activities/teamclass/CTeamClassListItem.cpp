/*
 * Shows one team as a fixed-size card: a name badge, a row of seats, and a pale cover with a
 * success picture once the team is complete. updateItemInfo() is the hub: it works out whether the
 * team is the student's own and whether it is complete, adds seat widgets as needed, fills them
 * and restyles the card. The two results stay in m_selfTeam and m_complete, which later decide
 * whether a click is passed on as sigClickedGroupItem.
 */
#include "CTeamClassListItem.h"

#include "ActivitiesResources.h"
#include "CElidedLabel.h"
#include "CTeamClassHeadItem.h"
#include "CYqYavCore.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace {
constexpr int kWidth = 356;
constexpr int kHeight = 94;
constexpr int kSideMargin = 15;
} // namespace

CTeamClassListItem::CTeamClassListItem(QWidget* parent)
    : QWidget(parent)
{
    initActivitiesResources();
    setObjectName(QStringLiteral("CTeamClassListItem"));
    setFixedSize(kWidth, kHeight);
    // Siblings stack in the order they are made, so the body has to come first to lie beneath the
    // badge and the seats.
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("teamBody"));
    m_body->setGeometry(0, 0, kWidth, kHeight);
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("teamNameLabel"));
    m_nameLabel->setGeometry(0, 0, 90, 24);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setText(QStringLiteral("TeamName"));
    m_cover = new QWidget(this);
    m_cover->setObjectName(QStringLiteral("teamCover"));
    m_cover->setGeometry(0, 0, kWidth, kHeight);
    // Without this the cover, which spans the whole card, would receive the clicks in place of the
    // card.
    m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cover->hide();
    m_successImage = new QLabel(this);
    m_successImage->setObjectName(QStringLiteral("teamSuccessImage"));
    m_successImage->setGeometry(297, 15, 58, 58);
    m_successImage->setScaledContents(true);
    m_successImage->setPixmap(QPixmap(QStringLiteral(":res1/images1/teamclass/teamsuccess.png")));
    m_successImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_successImage->hide();
    appThemeColorChanged();
}

QString CTeamClassListItem::teamName() const
{
    return m_nameLabel->text();
}

bool CTeamClassListItem::coverShown() const
{
    // isHidden() tells only whether the widget itself was hidden, so the answer also holds while
    // the card's window is not on screen yet.
    return !m_cover->isHidden() && !m_successImage->isHidden();
}

bool CTeamClassListItem::isSelfTeam(const CTeamClassListItemInfo& info)
{
    const QString self = CYqYavCore::instance()->loginInfo.selfInfo.userId;
    // Free seats carry an empty id. Without this test a missing login id would match them, and
    // every team with a free seat would count as the student's own.
    if (self.isEmpty())
        return false;
    for (const CTeamClassStudentItemInfo& seat : info.students)
        if (seat.userId == self)
            return true;
    return false;
}

bool CTeamClassListItem::isTeamSuccess(const CTeamClassListItemInfo& info)
{
    // An empty list would pass the loop below untouched and count as complete.
    if (info.students.isEmpty())
        return false;
    for (const CTeamClassStudentItemInfo& seat : info.students)
        if (seat.isFree() || seat.occupyStatus != QLatin1String(teamclass::kConfirmAssigned))
            return false;
    return true;
}

void CTeamClassListItem::updateItemInfo(const CTeamClassListItemInfo& info)
{
    m_groupSeq = info.groupSeq;
    // Set before the seats are filled and the card is restyled, as both read it.
    m_selfTeam = isSelfTeam(info);
    // Seat widgets are reused between updates and only the shortfall is made: with four present
    // and six seats wanted, two are added and the row is laid out again.
    if (m_headItems.size() < info.students.size())
        addHeadItem(info.students.size() - m_headItems.size());
    updateHeadItem(info);
    m_nameLabel->setText(info.groupName);
    m_complete = isTeamSuccess(info);
    m_cover->setVisible(m_complete);
    m_successImage->setVisible(m_complete);
    // Seats made after the constructor lie above the cover, so it is raised over them on every
    // update, and then the success picture over the cover.
    m_cover->raise();
    m_successImage->raise();
    appThemeColorChanged();
}

CTeamClassHeadItem* CTeamClassListItem::createHeadItem()
{
    auto* head = new CTeamClassHeadItem(this);
    // A child made after its parent is already on screen stays hidden until it is shown
    // explicitly.
    head->show();
    return head;
}

void CTeamClassListItem::addHeadItem(int count)
{
    for (int i = 0; i < count; ++i)
        m_headItems.append(createHeadItem());
    layoutHeadItemList();
}

void CTeamClassListItem::updateHeadItem(const CTeamClassListItemInfo& info)
{
    const int n = qMin(m_headItems.size(), info.students.size());
    for (int i = 0; i < n; ++i) {
        CTeamClassHeadItem* head = m_headItems.at(i);
        head->setSelfTeam(m_selfTeam);
        head->updateInfo(info.students.at(i));
    }
}

void CTeamClassListItem::layoutHeadItemList()
{
    // Left to right, centred in the card body between 15 px side margins.
    const int n = m_headItems.size();
    if (n == 0)
        return;
    // 356 less two margins of 15 leaves 326 pixels for the row.
    const int room = kWidth - 2 * kSideMargin;
    const int headWidth = 50;
    const int used = n * headWidth;
    // The gap is at most 12 and shrinks as seats are added. Four seats use 200, so the gap is 12
    // and the row starts at x 60; six use 300, so it is 26 / 5 = 5 and the row starts at 15. A
    // single seat has no gap, which also avoids dividing by zero.
    const int gap = n > 1 ? qMax(0, qMin(12, (room - used) / (n - 1))) : 0;
    // More seats than fit side by side: the heads close up so the last one still ends inside.
    const int step = used > room ? (room - headWidth) / (n - 1) : headWidth + gap;
    // With eight seats the step is 276 / 7 = 39, less than a head's width, so they overlap. The
    // row is then 50 + 7 * 39 = 323 wide, starts at 16 and ends at 339, inside the right margin at
    // 341.
    const int total = headWidth + (n - 1) * step;
    int x = kSideMargin + qMax(0, (room - total) / 2);
    const int y = kHeight - 80 - 4;
    for (CTeamClassHeadItem* head : qAsConst(m_headItems)) {
        head->move(x, y);
        x += step;
    }
}

void CTeamClassListItem::appThemeColorChanged()
{
    const QString third = CYqYavCore::instance()->appConfig.appTheme.color3;
    const QString body = m_selfTeam ? QStringLiteral("background:rgba(255,241,237,1);border:1px solid rgba(245,166,34,1);")
                                    : QStringLiteral("background:white;border:1px solid white;");
    // The student's own team is always orange. The theme's third colour reaches only the badges of
    // other teams, with a fixed grey when the theme leaves it empty.
    const QString badge = m_selfTeam ? QStringLiteral("rgba(245,166,34,1)") : (third.isEmpty() ? QStringLiteral("#5F6067") : third);
    setStyleSheet(QStringLiteral("QWidget#teamBody{%1border-radius:16px;border-top-left-radius:0px;}"
                                 "QLabel#teamNameLabel{background:%2;color:white;font-size:14px;"
                                 "border-radius:12px;border-bottom-left-radius:0px;}"
                                 "QWidget#teamCover{background:rgba(255,255,255,0.5);border-radius:16px;"
                                 "border-top-left-radius:0px;}"
                                 "QLabel#teamSuccessImage{background:transparent;}")
                      .arg(body, badge));
}

void CTeamClassListItem::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A click on the student's own team or on a complete one is dropped here. Both flags date from
    // the last updateItemInfo().
    if (event->button() == Qt::LeftButton && !m_selfTeam && !m_complete)
        emit sigClickedGroupItem(m_groupSeq);
}

void CTeamClassListItem::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
