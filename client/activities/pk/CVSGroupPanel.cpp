/*
 * Draws one team's card and keeps its seats. The number of seats fixed in the constructor selects
 * a side-by-side card for one seat or a header, seat column and fold band for more;
 * relayoutFullScrrenUI later swaps in the matching full-screen form. Each layout ends in
 * applyCard, whose recorded size is what the fold animation returns to. Seats stay in list order
 * and a seat's number is its index plus one. Member calls look a seat up by user id and return
 * whether this team has it, which lets a caller try the other team.
 */
#include "CVSGroupPanel.h"

#include "CCameraDisplayWidget.h"
#include "CElidedLabel.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"

#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {

const QChar kUnfolded(0xE618);
const QChar kFolded(0xE746);

// Read from the shared metrics on each call, so a layout uses the values valid when it runs.
QSize seatSize()
{
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    return QSize(ui.seatWidth, ui.seatHeight);
}

QLabel* iconLabel(QChar glyph, QWidget* parent)
{
    auto* label = new QLabel(QString(glyph), parent);
    IconGlyph::apply(label, 19);
    label->setFixedSize(20, 20);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

CVSGroupPanel::CVSGroupPanel(int count, bool isLeft, QWidget* parent)
    : QWidget(parent)
{
    if (count < 1 || count > 3)
        qWarning() << "pk: a team of" << count << "seats";
    // Out-of-range counts are logged and then clamped: 5 becomes 3 and -1 becomes 0. Zero is kept
    // and gives a card without seats in the single-seat layout.
    count = qBound(0, count, 3);
    setAttribute(Qt::WA_TranslucentBackground);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("vsContent"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_infoPanel = new QWidget(m_content);
    m_infoPanel->setObjectName(QStringLiteral("vsInfoPanel"));
    m_infoPanel->setAttribute(Qt::WA_StyledBackground);
    m_nameLabel = new CElidedLabel(m_infoPanel);
    m_nameLabel->setObjectName(QStringLiteral("vsGroupName"));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setText(QStringLiteral("组名"));
    m_coinIcon = iconLabel(QChar(0xE74A), m_infoPanel);
    m_coinTotal = new QLabel(QStringLiteral("0"), m_infoPanel);
    m_praiseIcon = iconLabel(QChar(0xE705), m_infoPanel);
    m_praiseTotal = new QLabel(QStringLiteral("0"), m_infoPanel);
    for (QLabel* total : {m_coinTotal, m_praiseTotal}) {
        total->setObjectName(QStringLiteral("vsTotal"));
        total->setAlignment(Qt::AlignCenter);
    }
    m_memberPanel = new QWidget(m_content);
    m_memberPanel->setObjectName(QStringLiteral("vsMemberPanel"));
    m_memberPanel->setAttribute(Qt::WA_StyledBackground);
    for (int i = 0; i < count; ++i)
        m_seats.append(new CVSMemberSeat(m_memberPanel));
    m_stretchPanel = new QWidget(m_content);
    m_stretchPanel->setObjectName(QStringLiteral("vsStretchPanel"));
    m_stretchButton = new QPushButton(QString(kUnfolded), m_stretchPanel);
    m_stretchButton->setObjectName(QStringLiteral("vsStretchButton"));
    // Needed for onBtStretch: clicked(bool) carries the new checked state, and checked means
    // folded.
    m_stretchButton->setCheckable(true);
    m_stretchButton->setFixedSize(43, 43);
    IconGlyph::apply(m_stretchButton, 43);
    m_stretchButton->setCursor(Qt::PointingHandCursor);
    m_stretchButton->setFocusPolicy(Qt::NoFocus);
    connect(m_stretchButton, &QPushButton::clicked, this, &CVSGroupPanel::onBtStretch);
    if (count < 2)
        layout1v1UI(isLeft);
    else
        layoutNvNUI();
    initStyle(isLeft);
}

CVSGroupPanel::~CVSGroupPanel()
{
    for (const QPointer<CVSMemberSeat>& seat : qAsConst(m_seats)) {
        if (seat)
            seat->deleteLater();
    }
}

// Keeps a null entry for a destroyed seat, so positions still match seat numbers and the size
// still tells the team's size. Callers must test each pointer.
QList<CVSMemberSeat*> CVSGroupPanel::seats() const
{
    QList<CVSMemberSeat*> list;
    for (const QPointer<CVSMemberSeat>& seat : m_seats)
        list.append(seat.data());
    return list;
}

// Sizes the content and the card alike and records the unfolded size. Folding later resizes just
// the card; m_content keeps its full height and is clipped by it.
void CVSGroupPanel::applyCard(const QSize& card)
{
    m_content->setGeometry(0, 0, card.width(), card.height());
    m_normalSize = card;
    resize(card);
}

void CVSGroupPanel::layout1v1UI(bool isLeft)
{
    const QSize s = seatSize();
    m_nameLabel->hide();
    m_stretchPanel->hide();
    // The 48 wide strip with the totals lies on the outer side: left of the seat for the left
    // team, right of it for the right team. The seat fills the rest of the card.
    m_infoPanel->setGeometry(isLeft ? 0 : s.width(), 0, 48, s.height());
    m_coinIcon->move(14, 14);
    m_coinTotal->setGeometry(0, 35, 48, 16);
    m_praiseIcon->move(14, s.height() - 46);
    m_praiseTotal->setGeometry(0, s.height() - 26, 48, 16);
    m_memberPanel->setGeometry(isLeft ? 48 : 0, 0, s.width(), s.height());
    m_memberPanel->show();
    for (CVSMemberSeat* seat : seats())
        if (seat)
            seat->move(0, 0);
    applyCard(QSize(48 + s.width(), s.height()));
}

// Shared by the normal and full-screen team layouts. The coin and praise columns mirror each
// other: with a seat width of 160 the card is 184 wide, and their centres are at 52 and 132, each
// 52 from its edge.
void CVSGroupPanel::placeTeamHeader()
{
    const QSize s = seatSize();
    m_nameLabel->setGeometry(12, 0, s.width(), 45);
    m_nameLabel->show();
    m_coinIcon->move(42, 59);
    m_coinTotal->setGeometry(32, 80, 40, 16);
    m_praiseIcon->move(s.width() - 38, 59);
    m_praiseTotal->setGeometry(s.width() - 48, 80, 40, 16);
}

// top is relative to m_memberPanel. A destroyed seat still uses up its step, so the others keep
// their places.
void CVSGroupPanel::placeSeatColumn(int top)
{
    const int step = seatSize().height() + 16;
    for (int i = 0; i < m_seats.size(); ++i)
        if (m_seats.at(i))
            m_seats.at(i)->move(12, top + i * step);
}

void CVSGroupPanel::layoutNvNUI()
{
    const QSize s = seatSize();
    const int n = m_seats.size();
    // 14 above the first seat, 16 between seats and nothing below the last. Two seats 90 high give
    // 14 + 180 + 16 = 210, and the card becomes 96 + 210 + 60 = 366 high.
    const int m = 14 + n * s.height() + (n - 1) * 16;
    const int w = s.width() + 24;
    m_infoPanel->setGeometry(0, 0, w, 96);
    placeTeamHeader();
    m_memberPanel->setGeometry(0, 96, w, m);
    placeSeatColumn(14);
    m_stretchPanel->setGeometry(0, 96 + m, w, 60);
    m_stretchButton->move((w - 43) / 2, 8);
    m_stretchPanel->show();
    applyCard(QSize(w, 96 + m + 60));
}

// Here the totals move below the seat: 8 of gap plus a 73 high panel make the 81 added to the
// card. Both sides share the geometry; isLeft selects just the colour.
void CVSGroupPanel::layout1v1FullScreenUI(bool isLeft)
{
    const QSize s = seatSize();
    m_nameLabel->hide();
    m_stretchPanel->hide();
    m_memberPanel->show();
    m_infoPanel->setGeometry(0, s.height() + 8, s.width(), 73);
    m_coinIcon->move(48, 10);
    m_coinTotal->setGeometry(72, 10, 40, 20);
    m_praiseIcon->move(48, 45);
    m_praiseTotal->setGeometry(72, 45, 40, 20);
    m_memberPanel->setGeometry(0, 0, s.width(), s.height());
    for (CVSMemberSeat* seat : seats())
        if (seat)
            seat->move(0, 0);
    setCardColors(QStringLiteral("transparent"), isLeft ? QStringLiteral("#75BDFF") : QStringLiteral("#D489FF"));
    applyCard(QSize(s.width(), s.height() + 81));
}

void CVSGroupPanel::layoutNvNFullScrrenUI(bool isLeft)
{
    const QSize s = seatSize();
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    const int n = m_seats.size();
    // The distance from the seat row to the courseware. With the card's top at seatRowTop, a
    // member panel at y = d starts level with the courseware, and the header occupies the space
    // above.
    const int d = ui.boardYAtPk - ui.seatRowTop;
    // Unlike the normal layout this leaves 16 below the last seat as well: two seats 90 high give
    // 16 + 2 * 106 = 228.
    const int f = 16 + n * (s.height() + 16);
    const int w = s.width() + 24;
    m_stretchPanel->hide();
    // A card folded earlier has hidden this panel, and the button that would unfold it is hidden
    // just above.
    m_memberPanel->show();
    m_infoPanel->setGeometry(0, 0, w, 111);
    placeTeamHeader();
    m_memberPanel->setGeometry(0, d, w, f);
    placeSeatColumn(16);
    setCardColors(QStringLiteral("transparent"), isLeft ? QStringLiteral("#75BDFF") : QStringLiteral("#D489FF"));
    setGroupNameStyle(isLeft, true);
    applyCard(QSize(w, d + f));
}

// Changes the card's size, so positions that depend on width() or height() must be worked out
// afterwards. The normal layouts run in the constructor alone; nothing here switches back to them.
void CVSGroupPanel::relayoutFullScrrenUI(bool isLeft)
{
    if (m_seats.size() < 2)
        layout1v1FullScreenUI(isLeft);
    else
        layoutNvNFullScrrenUI(isLeft);
}

// card colours the whole content, parts the info and member panels. An empty parts clears their
// style sheets, so the card colour shows through.
void CVSGroupPanel::setCardColors(const QString& card, const QString& parts)
{
    m_content->setStyleSheet(QStringLiteral("QWidget#vsContent{background:%1;border-radius:4px;}"
                                            "QLabel{color:white;background:transparent;}"
                                            "QLabel#vsTotal{font-size:12px;font-weight:500;}")
                                 .arg(card));
    const QString part = parts.isEmpty() ? QStringLiteral("transparent") : parts;
    const QString style = QStringLiteral("QWidget{background-color:%1;border-radius:4px;}").arg(part);
    m_infoPanel->setStyleSheet(parts.isEmpty() ? QString() : style);
    m_memberPanel->setStyleSheet(parts.isEmpty() ? QString() : style);
    // The bare QWidget rule on the member panel also matches the seats inside it. In Qt a widget's
    // own sheet wins over an ancestor's for the same property, so each seat's sheet is applied
    // again after the new parent rule.
    for (CVSMemberSeat* seat : seats())
        if (seat)
            seat->setStyleSheet(seat->styleSheet());
}

void CVSGroupPanel::initStyle(bool isLeft)
{
    setCardColors(isLeft ? QStringLiteral("#1D91FC") : QStringLiteral("#B83DFF"), QString());
    m_stretchButton->setStyleSheet(QStringLiteral(
        "QPushButton#vsStretchButton{background:transparent;border:none;color:rgba(255,255,255,0.6);}"));
    setGroupNameStyle(isLeft, false);
}

void CVSGroupPanel::setGroupNameStyle(bool isLeft, bool fullScreen)
{
    // On the normal card a faint dark tint lets the team colour through, so both sides share it.
    // The full-screen card is transparent, and the name needs a team colour of its own.
    const QString background = !fullScreen ? QStringLiteral("rgba(0,0,0,0.12)")
                                           : (isLeft ? QStringLiteral("#46A6FF") : QStringLiteral("#B83DFF"));
    m_nameLabel->setStyleSheet(QStringLiteral("CElidedLabel#vsGroupName{color:white;font-size:18px;font-weight:500;"
                                              "background:%1;border-top-left-radius:0px;border-top-right-radius:0px;"
                                              "border-bottom-left-radius:4px;border-bottom-right-radius:4px;}")
                                   .arg(background));
}

void CVSGroupPanel::setGroupName(const QString& name)
{
    m_nameLabel->setText(name);
}

// Entry i goes to seat i, so the order of the list decides the seating. The whole team is
// rewritten: a list shorter than the team passes entries without a user id to the remaining seats.
void CVSGroupPanel::updateMember(const QList<PKUserExtraInfo>& members)
{
    if (members.size() > m_seats.size())
        qWarning() << "pk:" << members.size() << "members for" << m_seats.size() << "seats; the surplus is ignored";
    QStringList seen;
    for (int i = 0; i < m_seats.size(); ++i) {
        CVSMemberSeat* seat = m_seats.at(i);
        if (!seat)
            continue;
        PKUserExtraInfo entry = members.value(i);
        // One id must not hold two seats, because seatOf() would reach just the first of them. For
        // A, B, A the third seat gets a blank entry. Repeated blank ids are normal and are not
        // reported. The check covers this team, not the opposing one.
        if (!entry.userId.isEmpty() && seen.contains(entry.userId)) {
            qWarning() << "pk: member" << entry.userId << "listed twice; seat" << i + 1 << "stays empty";
            entry = PKUserExtraInfo();
        }
        if (!entry.userId.isEmpty())
            seen.append(entry.userId);
        seat->updateInfo(entry, true);
    }
}

// A blank id is refused at once and empty seats are skipped, so a call without a user cannot land
// on a vacant seat.
CVSMemberSeat* CVSGroupPanel::seatOf(const QString& userId) const
{
    if (userId.isEmpty())
        return nullptr;
    for (CVSMemberSeat* seat : seats())
        if (seat && !seat->isEmptySeat() && seat->getUserId() == userId)
            return seat;
    return nullptr;
}

bool CVSGroupPanel::updateMemberStatus(const QString& userId, bool online, bool clear)
{
    CVSMemberSeat* seat = seatOf(userId);
    if (seat)
        seat->updateStatus(online, clear);
    // The pointer converts to bool: true means that the member sits in this team, which ends the
    // dispatcher's search.
    return seat;
}

bool CVSGroupPanel::updateMemberMedia(const QString& userId, YqGlobal::MediaType type, bool off)
{
    CVSMemberSeat* seat = seatOf(userId);
    if (seat)
        seat->updateMedia(type, off);
    return seat;
}

// The id is passed to each seat, and the seat itself decides whether the frame is for it; the
// first to accept ends the loop. Volume updates work the same way.
bool CVSGroupPanel::setMemberCameraImage(const QString& userId, const QImage& frame)
{
    for (CVSMemberSeat* seat : seats())
        if (seat && seat->setMemberCameraImage(userId, frame))
            return true;
    return false;
}

bool CVSGroupPanel::setMemberAudioVolumeIndication(const QString& userId, int volume)
{
    for (CVSMemberSeat* seat : seats())
        if (seat && seat->setMemberAudioVolumeIndication(userId, volume))
            return true;
    return false;
}

// Tests for occupied seats, not for online ones, so a member who is offline but still seated is
// listed. getMemberPosition() is stricter and requires the member to be online.
void CVSGroupPanel::getMemberUidList(QStringList& ids) const
{
    for (CVSMemberSeat* seat : seats())
        if (seat && !seat->isEmptySeat())
            ids.append(seat->getUserId());
}

bool CVSGroupPanel::getMemberPosition(const QString& userId, QRect& globalRect, QWidget*& tile) const
{
    for (CVSMemberSeat* seat : seats()) {
        if (seat && seat->isOnline() && seat->getUserId() == userId) {
            // The rectangle is in screen coordinates and covers the whole seat, while tile is the
            // camera widget within it. Both are written on success alone.
            globalRect = QRect(seat->mapToGlobal(QPoint(0, 0)), seat->size());
            tile = seat->getCameraWidget();
            return true;
        }
    }
    return false;
}

// Vacant seats are not filtered out, so their tiles are included where they exist.
void CVSGroupPanel::getMemberCameraWidget(QList<CCameraDisplayWidget*>& tiles) const
{
    for (CVSMemberSeat* seat : seats())
        if (seat && seat->getCameraWidget())
            tiles.append(seat->getCameraWidget());
}

// A destroyed seat counts as unfilled. A team with no seats passes the loop and reports true.
bool CVSGroupPanel::isFullIn() const
{
    for (CVSMemberSeat* seat : seats())
        if (!seat || seat->isEmptySeat())
            return false;
    return true;
}

// Returns the first vacant seat with time -1, or in a full team the seat with the earliest join
// time. Times 300, 100, 200 give seat 2 and 100; if seat 3 were vacant the answer would be 3 and
// -1. Without seats it gives 0 and -1. joinTime may be null when the caller does not compare
// teams.
void CVSGroupPanel::getValidSeat(int& seat, qint64* joinTime) const
{
    seat = 0;
    qint64 earliest = -1;
    for (int i = 0; i < m_seats.size(); ++i) {
        const CVSMemberSeat* s = m_seats.at(i);
        if (!s || s->isEmptySeat()) {
            seat = i + 1;
            if (joinTime)
                *joinTime = -1;
            return;
        }
        // seat is still 0 for the first seat, whose time is therefore taken whatever it is. The
        // strict comparison keeps the lower seat number on equal times.
        if (seat == 0 || s->getJoinTime() < earliest) {
            seat = i + 1;
            earliest = s->getJoinTime();
        }
    }
    if (joinTime)
        *joinTime = earliest;
}

// Appends one entry per seat, a default one for a destroyed seat, so list positions follow seat
// numbers. firstOnly stops after seat 1, whether or not it is occupied.
void CVSGroupPanel::getMemberInfo(QList<PkPeopleInfo>& list, bool firstOnly) const
{
    for (CVSMemberSeat* seat : seats()) {
        list.append(seat ? seat->getPeopleInfo() : PkPeopleInfo());
        if (firstOnly)
            break;
    }
}

// Changes the member's seat but not m_coinTotal; the team total follows at the next refreshData().
// refreshThumb() works the same way for praises.
bool CVSGroupPanel::refreshCoin(const QString& userId, int coins)
{
    CVSMemberSeat* seat = seatOf(userId);
    if (seat)
        seat->updateCoin(coins);
    return seat;
}

bool CVSGroupPanel::refreshThumb(const QString& userId, int thumbs)
{
    CVSMemberSeat* seat = seatOf(userId);
    if (seat)
        seat->updateThumb(thumbs);
    return seat;
}

// Recomputes both totals from the seats instead of adding differences, so repeated calls do not
// accumulate. Vacant seats add a default entry, which keeps the list aligned with the seat
// numbers.
void CVSGroupPanel::refreshData(QList<PkPeopleInfo>& list)
{
    qint64 coins = 0;
    qint64 praises = 0;
    for (CVSMemberSeat* seat : seats()) {
        const PkPeopleInfo people = seat && !seat->isEmptySeat() ? seat->getPeopleInfo() : PkPeopleInfo();
        coins += people.coin;
        praises += people.praise;
        list.append(people);
    }
    m_coinTotal->setText(QString::number(coins));
    m_praiseTotal->setText(QString::number(praises));
}

// Folds or unfolds the card by animating its height and the position of the band together. Equal
// durations keep the band at the card's lower edge all the way.
void CVSGroupPanel::onBtStretch(bool bChecked)
{
    // Stays disabled until the animation has finished, so a second click cannot start another one
    // over it.
    m_stretchButton->setEnabled(false);
    auto* group = new QParallelAnimationGroup(this);
    auto* grow = new QPropertyAnimation(this, "size", group);
    auto* band = new QPropertyAnimation(m_stretchPanel, "pos", group);
    grow->setDuration(300);
    band->setDuration(300);
    grow->setStartValue(size());
    band->setStartValue(m_stretchPanel->pos());
    const int header = m_infoPanel->height();
    const int bandHeight = m_stretchPanel->height();
    if (bChecked) {
        // Folded, the card is header plus band. For the 366 high card of two seats the height goes
        // from 366 to 96 + 60 = 156 while the band moves from y 306 to 96.
        grow->setEndValue(QSize(m_normalSize.width(), header + bandHeight));
        band->setEndValue(QPoint(0, header));
    } else {
        // Shown before the card grows, so the seats are uncovered gradually. When folding, the
        // panel is hidden only at the end for the same reason.
        m_memberPanel->show();
        grow->setEndValue(m_normalSize);
        band->setEndValue(QPoint(0, m_normalSize.height() - bandHeight));
    }
    group->addAnimation(grow);
    group->addAnimation(band);
    // The icon changes once the movement is over. With this as context object the handler is
    // dropped if the panel is destroyed first, and the group, a child of the panel, goes with it.
    connect(group, &QParallelAnimationGroup::finished, this, [this, group, bChecked] {
        if (bChecked)
            m_memberPanel->hide();
        m_stretchButton->setText(QString(bChecked ? kFolded : kUnfolded));
        m_stretchButton->setEnabled(true);
        group->deleteLater();
    });
    group->start();
}
