/*
 * Builds and steers the on-screen layout of a two-team match. The constructor puts a strip and two
 * CVSGroupPanel cards on the classroom window, and adjustWidget then switches between the ready
 * and running arrangements, the latter adding a full-window view for a student who holds a seat.
 * Calls about one member are offered to the left panel, then the right, until one accepts; calls
 * about both teams do nothing unless both panels exist. The window owns these widgets and may
 * destroy them first, so panels, strip, bar and view are held in QPointers. m_beginTime outlives
 * each progress bar and restarts the clock on the next one.
 */
#include "CVSDispatcher.h"

#include "CAnswerMachineManager.h"
#include "CLimitDClickPushButton.h"
#include "CPkProgressWidget.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "PkWindowSeams.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Null when no classroom window is set or the object there is not a widget. adjustWidget checks
// for that before it builds the student view.
QWidget* classroom()
{
    return qobject_cast<QWidget*>(CYqYavCore::instance()->classroomWindow.data());
}

QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(114, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    new CLimitDClickPushButton(button, 1000);
    return button;
}

} // namespace

// The strip and the panels are siblings under the classroom window, not children of this object,
// which is why the destructor has to release them itself.
CVSDispatcher::CVSDispatcher(int pvpCount, QObject* parent)
    : QObject(parent)
{
    QWidget* window = classroom();
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    m_vsArea = new QWidget(window);
    m_vsArea->setObjectName(QStringLiteral("vsArea"));
    // Tall enough for the buttons under the logo even when the courseware sits close below.
    m_vsArea->setGeometry(ui.boardX, ui.seatRowTop, ui.boardWidth, qMax(ui.boardYAtPk - ui.seatRowTop, 68 + 40));
    const int w = m_vsArea->width();
    m_logo = new QLabel(m_vsArea);
    m_logo->setObjectName(QStringLiteral("vsLogo"));
    m_logo->setGeometry(w / 2 - 43, 0, 87, 56);
    m_close = makeButton(QStringLiteral("关闭"), QStringLiteral("vsClose"), m_vsArea.data());
    // The two buttons sit symmetrically about the middle of the strip with a gap of 24. With w =
    // 1000 the close button covers x 374 to 487 and the command button, 138 further right, covers
    // 512 to 625.
    m_close->move(w / 2 - 126, 68);
    m_command = makeButton(QStringLiteral("开始PK"), QStringLiteral("vsCommand"), m_vsArea.data());
    m_command->move(m_close->x() + 138, 68);
    m_tip = new QLabel(QStringLiteral("等待老师开始"), m_vsArea);
    m_tip->setObjectName(QStringLiteral("vsTip"));
    m_tip->setGeometry(0, 68, w, 40);
    m_tip->setAlignment(Qt::AlignCenter);
    new CRequestGuard({m_command}, this);
    connect(m_close, &QPushButton::clicked, this, &CVSDispatcher::sigBtCloseClick);
    connect(m_command, &QPushButton::clicked, this, &CVSDispatcher::sigBtCommandClick);
    m_vsArea->setStyleSheet(QStringLiteral(
        "QLabel#vsLogo{border-image:url(:res1/images1/pk/pk.png);}"
        "QPushButton#vsCommand{background:#EF4C4F;border:none;border-radius:20px;color:white;font-size:16px;"
        "font-weight:500;}"
        "QPushButton#vsClose{background:transparent;border:1px solid #EF4F4C;border-radius:20px;color:#EF4F4C;"
        "font-size:16px;font-weight:500;}"));
    // Sets the style of m_tip without a null check, so it has to come after the label is created.
    appThemeColorChanged();
    m_vsArea->show();

    auto* left = new CVSGroupPanel(pvpCount, true, window);
    left->move(ui.boardX, ui.seatRowTop);
    auto* right = new CVSGroupPanel(pvpCount, false, window);
    right->move(ui.boardX + ui.boardWidth - right->width(), ui.seatRowTop);
    left->show();
    right->show();
    // The order is a rule: index 0 is the left team and index 1 the right one. panel() and
    // refreshData() tell the sides apart by it.
    m_panels << left << right;
}

// Each pointer is tested because the classroom window may already have destroyed its children. The
// logo, buttons and tip are children of the strip and go with it, as the progress bar goes with
// the strip or the student view that holds it.
CVSDispatcher::~CVSDispatcher()
{
    if (m_vsArea)
        m_vsArea->deleteLater();
    if (m_studentView)
        m_studentView->deleteLater();
    for (const QPointer<CVSGroupPanel>& panel : qAsConst(m_panels))
        if (panel)
            panel->deleteLater();
}

// Null when that panel has been destroyed, so callers go through twoPanels() first or check the
// result.
CVSGroupPanel* CVSDispatcher::panel(bool left) const
{
    return m_panels.value(left ? 0 : 1).data();
}

bool CVSDispatcher::twoPanels() const
{
    return m_panels.size() == 2 && m_panels.at(0) && m_panels.at(1);
}

// Offers a call to the living panels, left before right, and stops at the first for which f
// returns true. The result tells whether a panel took it. For an id seated in neither team, f runs
// on both and nothing changes.
template <class F> bool CVSDispatcher::firstPanel(F f) const
{
    for (const QPointer<CVSGroupPanel>& p : m_panels)
        if (p && f(p.data()))
            return true;
    return false;
}

// Can be called again for either stage. The ready layout ends at its own return; the running
// layout is built in two steps, first the strip that everyone sees, then the full-window view for
// a student who is one of the seated members.
void CVSDispatcher::adjustWidget(bool ready)
{
    if (!m_vsArea || !twoPanels())
        return;
    CYqYavCore* core = CYqYavCore::instance();
    const bool teacher = core->isSelfTeacher();
    const int w = m_vsArea->width();
    if (ready) {
        m_logo->show();
        m_close->setVisible(teacher);
        m_command->setVisible(teacher);
        m_command->setText(QStringLiteral("开始PK"));
        m_command->move(m_close->x() + 138, 68);
        m_tip->setVisible(!teacher);
        // The wording reflects the seats at the moment of this call, so seat changes show here
        // only after another adjustWidget(true).
        m_tip->setText(isFullMember() ? QStringLiteral("等待老师开启对战")
                                      : QStringLiteral("开启PK模式，等待老师挑选对战成员"));
        return;
    }
    m_logo->hide();
    m_close->hide();
    // The bar takes the top 60 pixels of the strip and the command button starts at 68, so the two
    // do not overlap.
    createProgressWidget(0, 471, 60, m_vsArea);
    m_command->setVisible(teacher);
    m_command->move(w / 2 - 57, 68);
    m_command->setText(QStringLiteral("结束PK"));
    m_tip->hide();

    QStringList members;
    getMemberUidList(members);
    QWidget* window = classroom();
    // The teacher and students without a seat stop here and keep the strip with its 471 wide bar.
    if (!window || !core->isSelfStudent() || !members.contains(core->loginInfo.selfInfo.userId))
        return;
    const UiMetrics& ui = core->uiMetrics;
    // A new child widget lies above its siblings, so this view covers the whole window at first.
    // Whatever must stay visible is raised afterwards, which makes the order of the calls below
    // matter.
    createStudentFullScreenWidget(window);
    PkWindowSeams::call(PkWindowSeams::instance().raiseTitleBar);
    int coursewareLeft = 0;
    int coursewareWidth = 994;
    int coursewareHeight = ui.boardHeight;
    if (QWidget* courseware = PkWindowSeams::courseware()) {
        // setParent() hides a widget and resets its position, hence the show() and the move() that
        // follow.
        courseware->setParent(window);
        courseware->raise();
        courseware->show();
        PkWindowSeams::call(PkWindowSeams::instance().processWidgetLevel);
        coursewareWidth = courseware->width();
        coursewareHeight = courseware->height();
        // Lines up the middle pixels of courseware and window. A window 1920 wide and courseware
        // 994 wide give 959 - 496 = 463.
        courseware->move((window->width() - 1) / 2 - (coursewareWidth - 1) / 2, ui.boardYAtPk);
        coursewareLeft = courseware->x();
    } else {
        coursewareLeft = (window->width() - 1) / 2 - (coursewareWidth - 1) / 2;
    }
    // Inclusive, like QRect::right(): 463 + 994 - 1 = 1456, so the right margin begins at 1457.
    const int coursewareRight = coursewareLeft + coursewareWidth - 1;
    // Replaces the narrow bar made above. The view starts at the window's top, so y is in window
    // coordinates: with seatRowTop 60 and boardYAtPk 200 the 80 high bar is centred in the 140
    // between them, at 60 + 30 = 90.
    createProgressWidget(ui.seatRowTop + (ui.boardYAtPk - ui.seatRowTop - 80) / 2, coursewareWidth, 80, m_studentView);
    m_vsArea->raise();
    CVSGroupPanel* left = panel(true);
    CVSGroupPanel* right = panel(false);
    left->raise();
    right->raise();
    // Must run before the panels are positioned, because it changes the widths and heights used
    // below.
    left->relayoutFullScrrenUI(true);
    right->relayoutFullScrrenUI(false);
    int y = ui.seatRowTop;
    // A single seat is centred vertically on the point midway between the courseware's centre and
    // the window's. With boardYAtPk 200, courseware height 700 and window height 1080 that is (200
    // + 350 + 539) / 2 = 544, less half the panel's height. Larger teams stay at seatRowTop.
    if (left->seats().size() == 1)
        y = (ui.boardYAtPk + (coursewareHeight - 1 + 1) / 2 + (window->height() - 1) / 2) / 2 - left->height() / 2;
    // Centres each panel in the margin beside the courseware. With the margins above and panels
    // 184 wide, the left one goes to (463 - 184) / 2 = 139 and the right one to 1457 + 281 / 2 =
    // 1597.
    left->move((coursewareLeft - left->width()) / 2, y);
    right->move(coursewareRight + 1 + (window->width() + 1 - coursewareRight - right->width()) / 2, y);
    PkWindowSeams::helpButtonEnabled(false);
    CAnswerMachineManager::instance()->raiseAnswerPanel();
}

// Holds at most one bar: the old one is deleted at once, even when parent is null and no new one
// follows. The new bar is centred horizontally in its parent.
void CVSDispatcher::createProgressWidget(int y, int width, int height, QWidget* parent)
{
    delete m_progress.data();
    if (!parent)
        return;
    m_progress = new CPkProgressWidget(width, height, parent);
    m_progress->move((parent->width() - width) / 2, y);
    // A bar created after setPkTime() would otherwise not know the start, so it is given the
    // stored one with the current server time. Zero means that no start has been set.
    if (m_beginTime != 0)
        m_progress->updateTimer(m_beginTime, quint64(CSocketControl::instance()->getServerTime()));
    m_progress->show();
}

void CVSDispatcher::createStudentFullScreenWidget(QWidget* window)
{
    delete m_studentView.data();
    if (!window)
        return;
    m_studentView = new QWidget(window);
    m_studentView->setObjectName(QStringLiteral("pkStudentView"));
    m_studentView->setAttribute(Qt::WA_TranslucentBackground);
    m_studentView->setGeometry(window->rect());
    auto* picture = new QWidget(m_studentView);
    picture->setObjectName(QStringLiteral("pkStudentPicture"));
    picture->setAttribute(Qt::WA_StyledBackground);
    picture->setStyleSheet(
        QStringLiteral("QWidget#pkStudentPicture{border-image:url(:res1/images1/pk/studentpkbg.png);}"));
    const int viewW = window->width();
    const int viewH = window->height();
    // The picture keeps 2732 : 1536 and covers the window, with the excess cut off evenly on both
    // sides. A 1200 x 1080 window gets 1920 x 1080 at x = -360; a 2400 x 1080 window is too wide
    // for that, so it gets 2400 x 1349 at y = -134.
    int pictureW = int(double(viewH) / 1536 * 2732);
    int pictureH = viewH;
    if (pictureW < viewW) {
        pictureW = viewW;
        pictureH = int(double(viewW) / 2732 * 1536);
    }
    picture->setGeometry((viewW - pictureW) / 2, (viewH - pictureH) / 2, pictureW, pictureH);
    picture->show();
    m_studentView->show();
}

bool CVSDispatcher::isInGroup(const QPoint& globalPos) const
{
    return firstPanel([&](CVSGroupPanel* p) { return p->rect().contains(p->mapFromGlobal(globalPos)); });
}

// A valid rectangle is judged by its centre; an invalid one, such as QRect(), means no drop point
// and lets the code pick the team too. Seat 0 means that no seat was found, whatever isLeft says.
void CVSDispatcher::getGroupSeat(const QRect& globalDropRect, bool& isLeft, int& seat) const
{
    isLeft = true;
    seat = 0;
    if (!twoPanels())
        return;
    CVSGroupPanel* left = panel(true);
    CVSGroupPanel* right = panel(false);
    if (globalDropRect.right() >= globalDropRect.left() && globalDropRect.bottom() >= globalDropRect.top()) {
        const QPoint centre = globalDropRect.center();
        for (CVSGroupPanel* p : {left, right}) {
            if (p->rect().contains(p->mapFromGlobal(centre))) {
                isLeft = p == left;
                // In a full team this gives the seat of the member who joined earliest, so the
                // result may be an occupied seat.
                p->getValidSeat(seat, nullptr);
                return;
            }
        }
        isLeft = false;
        return;
    }
    qint64 leftTime = -1;
    qint64 rightTime = -1;
    int leftSeat = 0;
    int rightSeat = 0;
    left->getValidSeat(leftSeat, &leftTime);
    right->getValidSeat(rightSeat, &rightTime);
    // Free seats come first, left team before right. When both teams are full the earliest joiner
    // of the two gives way, the left one on a tie: left times 100 and 300 against a right time of
    // 50 choose the right team's seat. A panel with no seats reports 0 and ends the search.
    if (leftSeat == 0 || rightSeat == 0) {
        isLeft = true;
        seat = 0;
    } else if (!left->isFullIn()) {
        seat = leftSeat;
    } else if (!right->isFullIn()) {
        isLeft = false;
        seat = rightSeat;
    } else if (leftTime <= rightTime) {
        seat = leftSeat;
    } else {
        isLeft = false;
        seat = rightSeat;
    }
}

bool CVSDispatcher::isFullMember() const
{
    return twoPanels() && panel(true)->isFullIn() && panel(false)->isFullIn();
}

void CVSDispatcher::updateUserInfo(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right)
{
    if (!twoPanels())
        return;
    panel(true)->updateMember(left);
    panel(false)->updateMember(right);
}

void CVSDispatcher::updatePKUserMedia(const QString& userId, YqGlobal::MediaType type, bool off)
{
    firstPanel([&](CVSGroupPanel* p) { return p->updateMemberMedia(userId, type, off); });
}

void CVSDispatcher::updateUserStatus(const QString& userId, bool online, bool clear)
{
    firstPanel([&](CVSGroupPanel* p) { return p->updateMemberStatus(userId, online, clear); });
}

void CVSDispatcher::setMemberCameraImage(const QString& userId, const QImage& frame)
{
    firstPanel([&](CVSGroupPanel* p) { return p->setMemberCameraImage(userId, frame); });
}

void CVSDispatcher::setMemberAudioVolumeIndication(const QString& userId, int volume)
{
    firstPanel([&](CVSGroupPanel* p) { return p->setMemberAudioVolumeIndication(userId, volume); });
}

// Appends to ids without clearing it, left team first. getMemberCameraWidget() treats its list the
// same way.
void CVSDispatcher::getMemberUidList(QStringList& ids) const
{
    for (const QPointer<CVSGroupPanel>& p : m_panels)
        if (p)
            p->getMemberUidList(ids);
}

// On false both output arguments keep the values the caller gave them.
bool CVSDispatcher::getMemberPosition(const QString& userId, QRect& globalRect, QWidget*& cameraTile) const
{
    return firstPanel([&](CVSGroupPanel* p) { return p->getMemberPosition(userId, globalRect, cameraTile); });
}

void CVSDispatcher::getMemberCameraWidget(QList<CCameraDisplayWidget*>& tiles) const
{
    for (const QPointer<CVSGroupPanel>& p : m_panels)
        if (p)
            p->getMemberCameraWidget(tiles);
}

void CVSDispatcher::setGroupName(const QString& left, const QString& right)
{
    if (!twoPanels())
        return;
    panel(true)->setGroupName(left);
    panel(false)->setGroupName(right);
}

void CVSDispatcher::getGroupMemberInfo(PkResultInfo& info, bool firstOnly) const
{
    if (!twoPanels())
        return;
    panel(true)->getMemberInfo(info.leftMembers, firstOnly);
    panel(false)->getMemberInfo(info.rightMembers, firstOnly);
}

// Remembers the start even when no bar exists yet; createProgressWidget() uses it later.
void CVSDispatcher::setPkTime(quint64 begin, quint64 serverNow)
{
    m_beginTime = begin;
    if (m_progress)
        m_progress->updateTimer(begin, serverNow);
}

void CVSDispatcher::refreshCoin(const QString& userId, int coins)
{
    firstPanel([&](CVSGroupPanel* p) { return p->refreshCoin(userId, coins); });
}

void CVSDispatcher::refreshThumb(const QString& userId, int thumbs)
{
    firstPanel([&](CVSGroupPanel* p) { return p->refreshThumb(userId, thumbs); });
}

// Reads the seats afresh. The panels' own totals are rewritten in the same pass, so the loop is
// needed even when there is no progress bar.
void CVSDispatcher::refreshData()
{
    PkResultInfo info;
    info.isTeamPk = true;
    for (const QPointer<CVSGroupPanel>& p : m_panels) {
        if (!p)
            continue;
        // Comparing with index 0 keeps the sides right even if one panel is gone: a surviving
        // right panel never equals the null left entry.
        p->refreshData(p == m_panels.value(0) ? info.leftMembers : info.rightMembers);
    }
    if (m_progress)
        m_progress->updateProgress(info);
}

void CVSDispatcher::appThemeColorChanged()
{
    const QString color = CYqYavCore::instance()->appConfig.appTheme.textColor1;
    m_tip->setStyleSheet(QStringLiteral("QLabel#vsTip{background:transparent;font-size:16px;color:%1;}")
                             .arg(color.isEmpty() ? QStringLiteral("rgb(255, 255, 255)") : color));
}
