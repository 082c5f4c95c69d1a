// The media engine's bindings, the seats on the table and the wall, the lecturer's presence and
// the class holder, live push and AI recording; the stage, device, interaction and media events.
// The room server decides who is on stage and where: requests go out here, and the seats are
// rebuilt only from its answers.
#include "CDovivavMainWindow.h"
#include "ClassroomSharedRows.h"

#include "CCameraDisplayWidget.h"
#include "CChatWidget.h"
#include "CCourseWareItemRadioGroup.h"
#include "CCoursewareWidget.h"
#include "CFormSwitchToTutor.h"
#include "CGroupRoomManager.h"
#include "CLastmileDelayWidget.h"
#include "CMessageTip.h"
#include "ClassroomLessonWords.h"
#include "CNetworkDetection.h"
#include "CObsPushControl.h"
#include "CPingManage.h"
#include "CRealTimeVoiceWidget.h"
#include "CRequestGuard.h"
#include "CScreenShotManager.h"
#include "CSocketControl.h"
#include "CStudentListWidget.h"
#include "CStudyRoomManager.h"
#include "CTeacherLeaveTipsWidget.h"
#include "CToastMessage.h"
#include "CVideoPKManager.h"
#include "CWonderfulMoment.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "OpenBox.h"
#include "ClassroomMediaSeams.h"
#include "ClassroomStageIds.h"
#include "RoomRequestRecords.h"
#include "SocketEventRecords.h"
#include "SocketRecords.h"
#include "YqApiRecords.h"
#include "AudioMixDelegate.h"
#include "YqMacBridget.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Goes out with each event sent through either track overload below, so callers name only the
// event and its parameters.
const QString kRoleCode = QStringLiteral("0090");
// The two kinds of place a staged user's positionKind is tested against. moveStageSeats compares
// the answer's text with the same two words and changes no place when neither fits.
const QLatin1String kTable("table");
const QLatin1String kWall("wall");
// These three are compared with the lesson's progress, the two below with its realmStage. The
// fields are separate: subscribeHolder, for one, needs both to decide whether a student gets the
// teacher's or the tutor's media.
const QLatin1String kInLesson("IN_LESSON");
const QLatin1String kPreLesson("PRE_LESSON");
const QLatin1String kAfterLesson("AFTER_LESSON");
const QLatin1String kStarted("LESSON_STARTED");
const QLatin1String kNotStarted("LESSON_NOT_START");

// Single step-ups beyond this many seats first step down the head seat.
constexpr int kSingleSeatLimit = 6;
// A placement places at least this many users in its call, then goes on in slices of this many
// milliseconds (at least one user each) between event-loop passes, so that seating a large class
// never blocks the window for long: a new seat costs a few milliseconds, its paint comes after.
constexpr int kSeatsPlacedAtOnce = 8;
constexpr qint64 kPlacementSliceMs = 25;
// The seat row's left end (the core's metrics have no member for it yet).
constexpr int kSeatRowLeft = 24;
// The wall ends this far above the window's bottom edge.
constexpr int kWallBottomMargin = 51;
// A wall seat narrower or lower than this takes the default wall-seat size.
constexpr int kMinWallSeatSide = 11;
// Window pixels beyond this are no place a server could mean.
constexpr int kMaxPixels = 100000;

// A narrow UTF-8 literal, so the places that show it convert it with QString::fromUtf8.
const char kAppletTip[] = "该学生使用小程序上课，暂不支持上台、连麦互动哦~";

void track(const QString& event)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(event, kRoleCode);
}

void track(const QString& event, const QMap<QString, QString>& params)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(event, params, kRoleCode);
}

const char* word(bool value)
{
    return value ? "true" : "false";
}

// A box counts as given only with both sides set. One zero side would make a seat without area, so
// updateStudentCameraPos then leaves the ratios already in the record alone.
bool hasScaleBox(float scaleWidth, float scaleHeight)
{
    return scaleWidth != 0 && scaleHeight != 0;
}

// Gathers the place fields of a user record into the form calOnWallStudentCameraPos takes. Pixels
// and ratios are both copied, and that method chooses which of them counts.
UserOnWallPos positionOf(const YqUserInfo& user)
{
    UserOnWallPos pos;
    pos.x = user.positionX;
    pos.y = user.positionY;
    pos.scaleLeft = user.scaleLeft;
    pos.scaleTop = user.scaleTop;
    pos.scaleWidth = user.scaleWidth;
    pos.scaleHeight = user.scaleHeight;
    return pos;
}

// Truncated to whole pixels; not a number gives 0, anything huge the largest place allowed.
int pixels(double value)
{
    // Clamping with min and max does not reliably catch a value that is not a number, and
    // converting one to int is undefined, so it is sorted out first.
    if (std::isnan(value))
        return 0;
    // The clamp comes before the cast because a double outside the range of int has no defined
    // conversion. So 250.9 gives 250, -3.7 gives -3 and 5e9 gives 100000.
    return static_cast<int>(std::max<double>(-kMaxPixels, std::min<double>(kMaxPixels, value)));
}

// An AI lesson in class whose lecturer video comes from the AI player, not the channel.
bool aiPlayerInClass()
{
    // Where this holds, finishPlacement and the video PK code call imitationLiveMediaProgress
    // instead of subscribing to channel streams, and applyMediaControl also mutes or hides the
    // player itself. The three conditions are read afresh on each call, as progress changes while
    // the window is open.
    const CYqYavCore* core = CYqYavCore::instance();
    return core->isAiLesson() && core->courseInfo.progress == kInLesson
           && core->appConfig.serverAppConfig.openAiPlayerMacV2;
}

// Decides keepMicOff for a wall-users answer from that answer's text: "12" and "-1" match, while
// an empty text or "3a" does not. The expression is static, so it is built once.
bool isDecimalInteger(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    return integer.match(text).hasMatch();
}

void toast(const QString& text, QWidget* window)
{
    CToastMessage::showMessage(text, CToastMessage::TipError, window, 3000, QString());
}

// A widget moved to a place in screen coordinates, whether it is a window or a child.
void moveToGlobal(QWidget* widget, const QPoint& global)
{
    // QWidget::move takes screen coordinates for a window but parent coordinates for a child,
    // hence the mapping in the second branch.
    if (widget->isWindow() || !widget->parentWidget())
        widget->move(global);
    else
        widget->move(widget->parentWidget()->mapFromGlobal(global));
}

} // namespace

// ---- seats on the table and the wall ---------------------------------------------------------

QRect CDovivavMainWindow::coursewareArea() const
{
    // The empty rectangle is the agreed sign for "no courseware": wallPosOf then computes no
    // ratios, and onUserStepUp refuses to send a place on the wall.
    if (!m_coursewareWidget)
        return QRect(0, 0, 0, 0);
    // A separate window's pos() is a screen position and has to be brought into this window's
    // coordinates. A child is mapped through its ancestors instead. Both branches therefore answer
    // in main window coordinates.
    if (m_coursewareWidget->isWindow())
        return QRect(mapFromGlobal(m_coursewareWidget->pos()), m_coursewareWidget->size());
    return QRect(m_coursewareWidget->mapTo(this, QPoint(0, 0)), m_coursewareWidget->size());
}

// The wall in screen coordinates, unlike coursewareArea, which answers in window coordinates.
// Built from two corners, a QRect includes the bottom right one: with a contentWidth of 1000 the
// right edge is origin.x() + 991 and the width is 992.
QRect CDovivavMainWindow::wallArea() const
{
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    return QRect(QPoint(origin.x(), origin.y() + ui.boardYWithSeats),
                 QPoint(origin.x() + ui.contentWidth - 9, origin.y() + height() - kWallBottomMargin));
}

// Takes a top left corner in window coordinates and stores it both as pixels and as ratios of the
// courseware area, so that a window of another size can find the same place. With the area at
// (100, 200) sized 800 x 600, a seat of 160 x 120 at (300, 350) gives left 0.25, top 0.25, width
// 0.2 and height 0.2.
UserOnWallPos CDovivavMainWindow::wallPosOf(const QPoint& topLeft, const QSize& size) const
{
    UserOnWallPos pos;
    pos.x = topLeft.x();
    pos.y = topLeft.y();
    const QRect area = coursewareArea();
    // Guards the divisions below. Without an area the ratios stay as UserOnWallPos makes them and
    // only the pixel position is filled in.
    if (area.width() > 0 && area.height() > 0) {
        pos.scaleLeft = float(double(pos.x - area.left()) / area.width());
        pos.scaleTop = float(double(pos.y - area.top()) / area.height());
        pos.scaleWidth = float(double(size.width()) / area.width());
        pos.scaleHeight = float(double(size.height()) / area.height());
    }
    return pos;
}

UserOnWallPos CDovivavMainWindow::getUserOnWallPos(const QRect& rect)
{
    return wallPosOf(rect.topLeft(), rect.size());
}

// The way back from wallPosOf: ratios become pixels of the present courseware area, and the result
// is held inside the wall. A width ratio of 0.2 and a left ratio of 0.25 on an area 400 wide
// starting at 100 give a seat 80 wide at x = 200. The flag chooses screen or window coordinates
// for the answer.
QRect CDovivavMainWindow::calOnWallStudentCameraPos(UserOnWallPos pos, bool screenCoordinates)
{
    const QRect area = coursewareArea();
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    int width = pixels(double(pos.scaleWidth) * area.width());
    int height = pixels(double(pos.scaleHeight) * area.height());
    QPoint place;
    // Ratios that yield a side under 11 pixels are not used, which also covers missing ones: 0.01
    // of 800 gives 8. The seat then takes the default size and the pixel position of the record,
    // itself clamped so that the sums below cannot overflow.
    if (width < kMinWallSeatSide || height < kMinWallSeatSide) {
        width = ui.zoomSeatWidth;
        height = ui.zoomSeatHeight;
        place = QPoint(qBound(-kMaxPixels, pos.x, kMaxPixels), qBound(-kMaxPixels, pos.y, kMaxPixels));
    } else {
        place = QPoint(area.left() + pixels(double(area.width()) * pos.scaleLeft),
                       area.top() + pixels(double(area.height()) * pos.scaleTop));
    }
    const QRect wall = wallArea();
    if (width > wall.width() || height > wall.height()) {
        qWarning() << "classroom: a wall seat of" << width << "x" << height << "is larger than the wall; made to fit";
        // The inner max keeps the size positive when the window is so small that the wall has
        // almost no extent, or a negative one.
        width = std::min(width, std::max(wall.width(), kMinWallSeatSide));
        height = std::min(height, std::max(wall.height(), kMinWallSeatSide));
    }
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // The wall is in screen coordinates, so the window's origin is added to the place before
    // limiting and taken off again below when the caller wants window coordinates.
    const QPoint onScreen = YavClientGlobal::getLimitMovePos(QRect(place + origin, QSize(width, height)), wall);
    if (onScreen != place + origin)
        qDebug() << "classroom: a wall seat at" << pos.x << pos.y << "is kept inside the wall at" << onScreen - origin;
    return QRect(screenCoordinates ? onScreen : onScreen - origin, QSize(width, height));
}

// Writes into the record the seat itself holds, since userInfo() gives a reference. A user without
// a seat has no record here, and the call does nothing.
void CDovivavMainWindow::updateStudentCameraPos(const QString& userId, const QString& kind, const UserOnWallPos& pos)
{
    if (CCameraDisplayWidget* seat = getCameraDisplayWidget(userId))
        updateStudentCameraPos(seat->userInfo(), kind, pos);
}

// Changes the record only; the widget stays where it is until a placement or the layout moves it.
// The pixel position is replaced on each call, while the ratios are replaced only by a complete
// box.
void CDovivavMainWindow::updateStudentCameraPos(YqUserInfo& user, const QString& kind, const UserOnWallPos& pos)
{
    user.positionKind = kind;
    user.positionX = pos.x;
    user.positionY = pos.y;
    if (hasScaleBox(pos.scaleWidth, pos.scaleHeight)) {
        user.scaleLeft = pos.scaleLeft;
        user.scaleTop = pos.scaleTop;
        user.scaleWidth = pos.scaleWidth;
        user.scaleHeight = pos.scaleHeight;
    }
}

// Marks the user as on stage in both places that show it, the student list and the drill room
// data. processUserStepDown undoes exactly this, so each seat made or removed has to pass through
// the matching one. The video PK uses the pair too, for users without a seat of this window.
void CDovivavMainWindow::processUserStepUp(QString userId)
{
    if (m_studentListWidget)
        m_studentListWidget->updateUserStepUpStatus(userId, true);
    CGroupRoomManager::instance()->updateDrillRoomUserOnTabelInfo(userId, true);
}

void CDovivavMainWindow::processUserStepDown(QString userId)
{
    if (m_studentListWidget)
        m_studentListWidget->updateUserStepUpStatus(userId, false);
    CGroupRoomManager::instance()->updateDrillRoomUserOnTabelInfo(userId, false);
}

// The index finds the seat quickly, and the second check refuses one whose own user id no longer
// equals the key. An unknown id gives a null pointer, which callers test for.
CCameraDisplayWidget* CDovivavMainWindow::getCameraDisplayWidget(const QString& userId) const
{
    CCameraDisplayWidget* seat = m_studentSeatById.value(userId);
    return seat && seat->userId() == userId ? seat : nullptr;
}

// Makes a seat, wires it and enters it in the seat list and the index, but neither places nor
// shows it: placeStageEntry does that. The window is the parent, and startPlacement deletes the
// seat once its user is missing from a newer list.
CCameraDisplayWidget* CDovivavMainWindow::createStudentSeat(const YqUserInfo& user, bool restoring)
{
    const auto status = user.positionKind == kWall ? CCameraDisplayWidget::StatusWall : CCameraDisplayWidget::StatusTable;
    auto* seat = new CCameraDisplayWidget(CCameraDisplayWidget::RoleStudent, status, user, this, this);
    CRequestGuard::connectQueued(seat, &CCameraDisplayWidget::sigUserPraise, this, &CDovivavMainWindow::onUserPraise);
    // Queued, so the row is laid out after the seat has finished the work that sent the signal,
    // not in the middle of it.
    connect(seat, &CCameraDisplayWidget::sigLayoutTopStudentCamera, this, &CDovivavMainWindow::onLayoutTopStudentCamera,
            Qt::QueuedConnection);
    connect(seat, &CCameraDisplayWidget::sigMoveToListEnd, this, &CDovivavMainWindow::onMoveToStudentCameraListEnd);
    connect(seat, &CCameraDisplayWidget::sigMicStateChange, this, &CDovivavMainWindow::onTableCameraMicStateChange,
            Qt::QueuedConnection);
    CRequestGuard::connectQueued(seat, &CCameraDisplayWidget::sigOpenUserMic, this, &CDovivavMainWindow::onOpenUserMic);
    seat->restored = restoring;
    // On a lecturer's side a hand raised before the step-up is known only to the student list, so
    // the new seat takes it over from there. A student's own client skips this.
    if (!CYqYavCore::instance()->isSelfStudent() && m_studentListWidget) {
        if (const YqUserInfo* listed = m_studentListWidget->getUserInfoById(user.userId)) {
            seat->handsUp = listed->handsUp;
            seat->updateHandsUpStatus();
        }
    }
    // The key moments take a seat's first picture once their own work offers the slot.
    static const char kFirstImageSlot[] = "onStudentFirstImageDisplay(YavClientGlobal::StepUpType,QString)";
    // indexOfSlot looks for the normalized signature, which is why the string above has no space
    // after the comma. Without this check the string-based connect would only fail at run time
    // with a warning.
    if (m_wonderfulMoment && m_wonderfulMoment->metaObject()->indexOfSlot(kFirstImageSlot) >= 0)
        connect(seat, SIGNAL(sigFirstImageDisplay(YavClientGlobal::StepUpType, QString)), m_wonderfulMoment,
                SLOT(onStudentFirstImageDisplay(YavClientGlobal::StepUpType, QString)), Qt::QueuedConnection);
    // The list holds the order of the row and the index finds a seat by id. Both have to change
    // together, here and in startPlacement, or getCameraDisplayWidget and the layout would
    // disagree about who is seated.
    m_studentCameraWidgets.append(seat);
    m_studentSeatById.insert(user.userId, seat);
    processUserStepUp(user.userId);
    return seat;
}

// A seat in window mode is moved in screen coordinates, a child seat in those of the main window,
// so windowMode picks which of the two the calculation returns.
void CDovivavMainWindow::placeWallSeat(CCameraDisplayWidget* seat, const YqUserInfo& entry)
{
    const QRect place = calOnWallStudentCameraPos(positionOf(entry), seat->windowMode);
    seat->changeSize(place.width(), place.height());
    seat->move(place.topLeft());
    seat->show();
}

// Takes a complete list, such as the wall-users answer, where an empty one clears the stage.
// removeStageSeats and moveStageSeats call startPlacement directly instead, because they derive
// their list from the present seats and must not discard stage changes still waiting.
void CDovivavMainWindow::manageUserOnTabelAndWall(const QList<YqUserInfo>& users, bool keepMicOff, bool restoring)
{
    // A whole staged list is newer than the step-downs and moves still waiting for a placement;
    // the other changes wait on for the placement of this list.
    m_afterPlacement.erase(std::remove_if(m_afterPlacement.begin(), m_afterPlacement.end(),
                                          [](const WaitingChange& change) { return change.stageChange; }),
                           m_afterPlacement.end());
    startPlacement(users, keepMicOff, restoring);
}

void CDovivavMainWindow::afterPlacement(std::function<void()> change, bool stageChange)
{
    // Behind the placement and behind the changes that came before it; a change asked for by a
    // waiting change as it runs is part of that one and acts at once.
    if (m_placement || (!m_afterPlacement.isEmpty() && !m_runningWaitingChanges))
        // Part of the press that asked for it, if one did: held until what it sends is answered.
        m_afterPlacement.append({CSocketRequestAnswers::carry(std::move(change)), stageChange});
    else
        change();
}

// Called at the end of each placement to run what afterPlacement held back, in the order it was
// asked for.
void CDovivavMainWindow::runWaitingChanges()
{
    // One run at a time: a change whose placement ends in its own call does not start another.
    if (m_runningWaitingChanges)
        return;
    m_runningWaitingChanges = true;
    // A waiting change may itself start a placement. If that one ends at once, its own call
    // returns at the flag above and this loop goes on; if it continues in slices, the loop stops
    // here and the end of that placement runs the rest. Each change leaves the list before it
    // runs, so it cannot run twice.
    while (!m_placement && !m_afterPlacement.isEmpty())
        m_afterPlacement.takeFirst().run();
    m_runningWaitingChanges = false;
}

// Also true for users listed in the placement going on whose seat is not made yet.
// closeRealTimeVoice needs this, because asking for the widget alone would take such a user for
// one off the stage.
bool CDovivavMainWindow::seatedOrBeingSeated(const QString& userId) const
{
    return getCameraDisplayWidget(userId) || (m_placement && m_placement->listed.contains(userId));
}

void CDovivavMainWindow::startPlacement(const QList<YqUserInfo>& users, bool keepMicOff, bool restoring)
{
    // A newer list replaces a placement still going on: what it has not placed yet is placed
    // from this list, or not at all.
    m_placement.reset();
    // Slices already queued carry the old number and find it outdated when they run, so a replaced
    // placement cannot push the new one forward.
    ++m_placementRun;

    QSet<QString> listed;
    listed.reserve(users.size());
    for (const YqUserInfo& user : users)
        listed.insert(user.userId);
    // The seats that stay keep their present order; the order of the incoming list does not
    // rearrange them.
    QList<CCameraDisplayWidget*> kept;
    kept.reserve(m_studentCameraWidgets.size());
    for (CCameraDisplayWidget* seat : qAsConst(m_studentCameraWidgets)) {
        if (listed.contains(seat->userId()))
            kept << seat;
    }
    if (kept.size() != m_studentCameraWidgets.size()) {
        // The member list is shortened before the first seat goes, so code reached from
        // processUserStepDown does not find a leaving seat in it. The copy is what the loop walks
        // over.
        const QList<CCameraDisplayWidget*> seats = m_studentCameraWidgets;
        m_studentCameraWidgets = kept;
        for (CCameraDisplayWidget* seat : seats) {
            if (listed.contains(seat->userId()))
                continue;
            // The seat leaves the index before it is deleted, so a lookup cannot return a dangling
            // pointer.
            m_studentSeatById.remove(seat->userId());
            processUserStepDown(seat->userId());
            delete seat;
        }
    }

    auto placement = std::make_unique<StagePlacement>();
    placement->users = users;
    placement->listed = std::move(listed);
    // Entries without an id get no seat, so an empty id must not count as being seated in
    // seatedOrBeingSeated.
    placement->listed.remove(QString());
    placement->keepMicOff = keepMicOff;
    placement->restoring = restoring;
    // Only the class holder's client switches students' devices, and not while it restores a
    // stage. Fixed here once, so all slices of the placement act alike even if the role changes in
    // between.
    placement->commands = CYqYavCore::instance()->isSelfClassHolder() && !restoring;
    placement->studyRoomRunning = CStudyRoomManager::instance()->isSelfStudyRoomStart();
    m_placement = std::move(placement);
    // The first slice runs inside this call. A short list is thus fully seated when startPlacement
    // returns; with a longer one m_placement may still be set, which is why other methods test it.
    continuePlacement(kSeatsPlacedAtOnce);
}

// Places entries until the list ends or the slice is used up, then queues itself for the next
// event-loop pass. It returns at once when no placement is going on.
void CDovivavMainWindow::continuePlacement(int atLeast)
{
    if (!m_placement)
        return;
    StagePlacement* placement = m_placement.get();
    QElapsedTimer slice;
    slice.start();
    int placed = 0;
    while (placement->next < placement->users.size()) {
        // The position moves on before the entry is placed, so the next slice starts behind it.
        placeStageEntry(*placement, placement->users.at(placement->next++));
        if (m_placement.get() != placement)
            return; // a placement started from inside this one replaced it
        ++placed;
        // A placement that went on in slices ends in a pass of its own: the row is laid out and
        // painted after the last slice's seats, not in the same pass.
        const bool more = placement->next < placement->users.size();
        // Five users fit in the first call, which reaches the end with atLeast at 8 and finishes
        // in the same pass. With forty, the eighth seat may end the slice if 25 ms are over, and
        // later slices place at least one each. When the last one is seated in a later slice, one
        // more pass runs with nothing left to place and only finishes.
        if ((more && placed >= atLeast && slice.elapsed() >= kPlacementSliceMs) || (!more && atLeast == 1)) {
            // The rest after the events that came meanwhile (paints, frames, the room's answers).
            const int run = m_placementRun;
            QTimer::singleShot(0, this, [this, run] {
                if (run == m_placementRun)
                    continuePlacement(1);
            });
            return;
        }
    }
    // Taken out of the member first, so that m_placement is already null while the end is worked
    // on, and a change asked for from there is not held back by a placement that has seated
    // everybody.
    const std::unique_ptr<StagePlacement> done = std::move(m_placement);
    finishPlacement(*done);
    // The changes that waited act on every seat now; a placement one of them starts runs the rest.
    runWaitingChanges();
}

// Brings one listed user to the listed place. An existing seat is moved only if its kind of place
// changed, otherwise a new one is made. Orders for the room are sent here only when
// placement.commands is set; microphones to be shut are collected and sent together by
// finishPlacement.
void CDovivavMainWindow::placeStageEntry(StagePlacement& placement, const YqUserInfo& entry)
{
    const QString& id = entry.userId;
    if (id.isEmpty()) {
        qWarning() << "classroom: a staged user without an id is left out";
        return;
    }
    CSocketControl* room = CSocketControl::instance();
    const bool commands = placement.commands;
    const bool keepMicOff = placement.keepMicOff;
    const QString& kind = entry.positionKind;
    if (CCameraDisplayWidget* seat = getCameraDisplayWidget(id)) {
        bool moved = false;
        YqUserInfo& record = seat->userInfo();
        if (kind == kWall) {
            // onWallState tells where the widget is now, while the record may already hold the new
            // kind from updateStudentCameraPos. The move is therefore detected from the widget's
            // state.
            moved = seat->onWallState != 1;
            seat->onWallState = 1;
            // The record follows the seat's place on every answer, not only on a move.
            updateStudentCameraPos(record, kWall, positionOf(entry));
            // Needed only on the way from the table to the wall. A seat already there just gets
            // its new rectangle from placeWallSeat below.
            if (moved) {
                seat->changeWindowFlags();
                seat->raise();
            }
            placeWallSeat(seat, entry);
        } else if (kind == kTable) {
            // Back from the wall: the pixel position is cleared and the default size restored,
            // since a row seat takes its place from onLayoutTopStudentCamera.
            if (seat->onWallState == 1) {
                seat->onWallState = 0;
                record.positionKind = kTable;
                record.positionX = 0;
                record.positionY = 0;
                seat->changeDefaultSize();
                seat->changeWindowFlags();
                if (placement.goingToEnd.contains(seat))
                    placement.toEnd.removeOne(seat); // listed twice: the later move counts
                // toEnd keeps the order in which seats join the end of the row, and goingToEnd
                // answers the membership question quickly. Both must name the same seats, or
                // finishPlacement would lose one or list it twice.
                placement.toEnd << seat;
                placement.goingToEnd.insert(seat);
                moved = true;
            }
            // Applies to a seat that was at the table before as well, not just to one that moved.
            // The early return keeps the microphone from being opened below.
            if (keepMicOff || placement.studyRoomRunning) {
                placement.micOff << id;
                return;
            }
        }
        if (moved && commands)
            onOpenUserMic(id);
        return;
    }
    CCameraDisplayWidget* seat = createStudentSeat(entry, placement.restoring);
    placement.toEnd << seat;
    placement.goingToEnd.insert(seat);
    if (kind == kTable) {
        // The position lies fully left of the window: with a window 1000 wide and a seat 160 wide,
        // x is -1320. The cost of the first show thus falls into the slice and not into the final
        // layout.
        if (m_coursewareWidget) {
            // Shown in its slice outside the window; the row moves it into its place at the end.
            seat->move(-2 * seat->width() - width(), CYqYavCore::instance()->uiMetrics.seatRowTop);
            seat->show();
        }
        track(QStringLiteral("otsuccess"));
        if (keepMicOff || placement.studyRoomRunning)
            placement.micOff << id;
    } else if (kind == kWall) {
        placeWallSeat(seat, entry);
        track(QStringLiteral("ronwall"), {{QStringLiteral("user_id"), id}});
    }
    if (commands) {
        // The second argument means "off", so false opens the camera and, below, the microphone.
        room->mediaControlStudent(YqGlobal::MediaCamera, false, {id}, -1);
        if (!keepMicOff)
            room->mediaControlStudent(YqGlobal::MediaMicrophone, false, {id}, -1);
    }
}

// Runs once after the last entry: settles the order of the seats, sends the collected microphone
// order, lays out the row and then asks for the media of everyone on stage. The ordering has to
// come first, because the layout walks through the list.
void CDovivavMainWindow::finishPlacement(StagePlacement& placement)
{
    if (!placement.toEnd.isEmpty()) {
        QList<CCameraDisplayWidget*> ordered;
        ordered.reserve(m_studentCameraWidgets.size());
        for (CCameraDisplayWidget* seat : qAsConst(m_studentCameraWidgets)) {
            // Seats that did not move keep their order and the others follow. With A, B and C in
            // the list, B coming down from the wall and D new, the result is A, C, B, D.
            if (!placement.goingToEnd.contains(seat))
                ordered << seat;
        }
        m_studentCameraWidgets = ordered + placement.toEnd;
    }
    CSocketControl* room = CSocketControl::instance();
    // One order for the whole list in place of one for each seat.
    if (placement.commands && !placement.micOff.isEmpty())
        room->mediaControlStudent(YqGlobal::MediaMicrophone, true, placement.micOff, -1);

    onLayoutTopStudentCamera();
    // The layout above may set the mute-all button from the study room's state, and this call then
    // sets it from the seats' microphones. Swapped, the button could end up showing the wrong one.
    onTableCameraMicStateChange();
    processWidgetLevel();

    if (aiPlayerInClass()) {
        qInfo() << "==start pull ai media";
        room->imitationLiveMediaProgress({}, QString());
        return;
    }
    // Built from all seats, not just those placed now, with the users of the voice panel added:
    // they are heard without having a seat in the list.
    QList<YqUserInfo> subscribed;
    for (CCameraDisplayWidget* seat : m_studentCameraWidgets)
        subscribed << seat->userInfo();
    if (m_realTimeVoiceWidget) {
        QList<YqUserInfo> voice;
        m_realTimeVoiceWidget->getLianMaiUserInfos(voice);
        subscribed += voice;
    }
    CYqAgoraControl::instance()->subscribeControl(YqGlobal::SubscribeAudioVideo, subscribed);
}

// Lays out the table seats in one centred row and moves the courseware down to make room, or back
// up when the row is empty. Wall seats are no part of the row but follow the courseware's shift,
// since their places are relative to it.
void CDovivavMainWindow::onLayoutTopStudentCamera()
{
    if (!m_coursewareWidget)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    const UiMetrics& ui = core->uiMetrics;
    int tableSeats = 0;
    for (CCameraDisplayWidget* seat : m_studentCameraWidgets)
        tableSeats += seat->onWallState == 0 ? 1 : 0;
    const QPoint before = m_coursewareWidget->pos();
    // The item group and the lecturer's tip sit relative to the courseware and have to follow it.
    // Passing false only moves a tip that exists and makes none.
    auto moveCourseware = [this, before](int top) {
        m_coursewareWidget->move(before.x(), top);
        if (m_courseWareItemRadioGroup)
            m_courseWareItemRadioGroup->moveCoursewareItemGroup(QPoint(before.x(), top));
        showTeacherLeaveWidget(false);
    };
    if (tableSeats > 0) {
        if (before.y() < ui.boardYWithSeats)
            moveCourseware(ui.boardYWithSeats);
        if (m_allStudentsToolWidget && core->isSelfClassHolder()) {
            m_allStudentsToolWidget->show();
            if (m_btMuteAllMic)
                m_btMuteAllMic->setChecked(CStudyRoomManager::instance()->isSelfStudyRoomStart());
        }
        const int gap = ui.cameraSpacing;
        const int width = ui.seatWidth;
        // Half of the free width goes before the first seat. With a contentWidth of 1224, a gap of
        // 10 and three seats of 150, the free part is 1224 - 24 - 20 - 450 = 730, so the row
        // starts at 24 + 365 = 389 and the next seats stand at 549 and 709.
        int x = kSeatRowLeft + (ui.contentWidth - kSeatRowLeft - (tableSeats - 1) * gap - tableSeats * width) / 2;
        for (CCameraDisplayWidget* seat : m_studentCameraWidgets) {
            if (seat->onWallState != 0)
                continue;
            seat->move(x, ui.seatRowTop);
            seat->show();
            x += width + gap;
        }
    } else {
        if (before.y() > ui.boardY)
            moveCourseware(ui.boardY);
        if (m_allStudentsToolWidget)
            m_allStudentsToolWidget->hide();
    }
    const int shift = m_coursewareWidget->y() - before.y();
    // The courseware stays put in most layouts that merely add or drop one of several seats. A
    // shift below 6 pixels does not move the wall seats either.
    if (std::abs(shift) < 6)
        return;
    for (CCameraDisplayWidget* seat : m_studentCameraWidgets) {
        if (seat->onWallState == 1)
            seat->move(seat->x(), seat->y() + shift);
    }
}

// Changes the order only. The seat gets its new place in the row when the layout next runs.
void CDovivavMainWindow::onMoveToStudentCameraListEnd(QString userId)
{
    if (CCameraDisplayWidget* seat = getCameraDisplayWidget(userId)) {
        m_studentCameraWidgets.removeOne(seat);
        m_studentCameraWidgets.append(seat);
    }
}

// Turns a step-up of any kind into a request to the room. No seat is made here: the answer comes
// to handlOnTableResponse, which asks for the staged users and seats them. Only a move of an
// existing seat updates that seat's record right away.
void CDovivavMainWindow::onUserStepUp(YavClientGlobal::StepUpType type, QString userId, int groupSeq, QRect rect)
{
    if (type < YavClientGlobal::StepUpSingleToTable || type > YavClientGlobal::StepUpToPkSeat) {
        qWarning() << "classroom: step-up of unknown kind" << int(type) << "left out";
        return;
    }
    const bool single = type == YavClientGlobal::StepUpSingleToTable || type == YavClientGlobal::StepUpSingleToWall;
    // Placing somebody by hand ends the automatic step-up, so the rotation does not replace the
    // choice. The rotation kinds themselves are left out of this condition for the same reason.
    if ((single || type == YavClientGlobal::StepUpGroupByHand || type == YavClientGlobal::StepUpToPkSeat)
        && m_studentListWidget)
        m_studentListWidget->onSetAutoOnTableOpen(false);
    const bool wallPlace = type == YavClientGlobal::StepUpSingleToWall || type == YavClientGlobal::StepUpMoveOnWall;
    if (wallPlace && coursewareArea().isEmpty()) {
        // Without a courseware area a place on the wall has no ratios.
        qWarning() << "classroom: no courseware area; step-up" << int(type) << "of" << userId << "not sent";
        return;
    }
    // The seat limit counts the seats of the whole list a placement going on is seating.
    if (single && m_placement) {
        // The captured values are copies, since the change may run long after this call has
        // returned. As it is no stage change, a newer full list does not drop it.
        afterPlacement([=] { onUserStepUp(type, userId, groupSeq, rect); }, false);
        return;
    }
    // Counts table and wall seats together. With six seated, a seventh user first sends the head
    // of the list down; a user who already has a seat displaces nobody.
    if (single && m_studentCameraWidgets.size() >= kSingleSeatLimit && !getCameraDisplayWidget(userId))
        onUserStepDown(m_studentCameraWidgets.first()->userId());

    CSocketControl* room = CSocketControl::instance();
    CYqYavCore* core = CYqYavCore::instance();
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    switch (type) {
    case YavClientGlobal::StepUpSingleToTable:
        room->onTable(userId, groupSeq);
        break;
    case YavClientGlobal::StepUpSingleToWall: {
        // The rectangle comes in screen coordinates, like the wall it is limited to. The origin is
        // taken off afterwards because wallPosOf works in window coordinates.
        const QPoint onWall = YavClientGlobal::getLimitMovePos(rect, wallArea());
        room->onWall(userId, wallPosOf(onWall - origin, rect.size()));
        break;
    }
    case YavClientGlobal::StepUpGroupByHand:
    case YavClientGlobal::StepUpGroupRotation:
    case YavClientGlobal::StepUpGroupAutoRotation:
        if (m_studentListWidget)
            m_studentListWidget->updateNextGroupIndex(groupSeq);
        // A group goes up as a whole: the user id stays empty and the sequence number names the
        // group.
        room->onTable(QString(), groupSeq);
        break;
    case YavClientGlobal::StepUpMoveOnWall: {
        // With self rendering the rectangle is in screen coordinates and needs the origin taken
        // off; otherwise it is already in those of the window.
        const QPoint topLeft = core->isUseCefSelfRendering() ? rect.topLeft() - origin : rect.topLeft();
        const UserOnWallPos pos = wallPosOf(topLeft, rect.size());
        room->movePosition(userId, false, pos);
        // Entered without waiting for the answer, so a placement built from the seats' records in
        // the meantime keeps the new place.
        updateStudentCameraPos(userId, kWall, pos);
        track(QStringLiteral("ronwall"), {{QStringLiteral("user_id"), userId}, {QStringLiteral("on_table"), QStringLiteral("jsonbool|true")}});
        break;
    }
    case YavClientGlobal::StepDownGroup:
        room->offTable(QString(), groupSeq);
        break;
    case YavClientGlobal::StepUpWallToTable:
        room->movePosition(userId, true, UserOnWallPos());
        // Only the record changes here. The widget's onWallState stays at 1, so the placement that
        // follows the room's answer still sees a move and brings the seat back to the row.
        if (CCameraDisplayWidget* seat = getCameraDisplayWidget(userId)) {
            seat->userInfo().positionKind = kTable;
            seat->userInfo().positionX = 0;
            seat->userInfo().positionY = 0;
        }
        track(QStringLiteral("roffwall"), {{QStringLiteral("user_id"), userId}, {QStringLiteral("on_table"), QStringLiteral("jsonbool|true")}});
        break;
    case YavClientGlobal::StepUpToPkSeat: {
        CVideoPKManager* pk = CVideoPKManager::instance();
        // Starting values for the two reference arguments; getSeatInfo can overwrite them with the
        // side and seat to fill.
        bool opsLeft = true;
        int seat = 1;
        pk->getSeatInfo(opsLeft, seat);
        room->pkAddUser(pk->getPkId(), userId, opsLeft, seat, -1);
        break;
    }
    }
}

// Asks the room to take the user off the table or the wall, whichever the seat is on now. The
// widget goes when the answer reaches removeStageSeats. A user without a seat is ignored.
void CDovivavMainWindow::onUserStepDown(QString uid)
{
    // Off the table or the wall where the placement going on puts the seat.
    if (m_placement) {
        afterPlacement([this, uid] { onUserStepDown(uid); }, false);
        return;
    }
    CCameraDisplayWidget* seat = getCameraDisplayWidget(uid);
    if (!seat)
        return;
    if (seat->onWallState == 1) {
        CSocketControl::instance()->offWall(uid);
        track(QStringLiteral("roffwall"), {{QStringLiteral("user_id"), uid}});
    } else {
        CSocketControl::instance()->offTable(uid, -1);
    }
}

void CDovivavMainWindow::onBtMuteAllMicClicked()
{
    if (!m_btMuteAllMic)
        return;
    // Read now and passed on by value: a placement still going on ends with
    // onTableCameraMicStateChange, which may set the button differently before the waiting change
    // runs.
    const bool checked = m_btMuteAllMic->isChecked();
    showMuteAllState(checked);
    // Also the seats a placement going on has not made yet.
    afterPlacement([this, checked] { muteTableSeats(checked); }, false);
}

// Works on the table seats only and leaves those on the wall as they are. Each seat shows the new
// state at once, then the room gets one order for all ids and the engine the matching audio
// subscription.
void CDovivavMainWindow::muteTableSeats(bool checked)
{
    // The end of a placement shows the seats' own state; the press holds until it is applied.
    showMuteAllState(checked);
    QList<QString> ids;
    QList<YqUserInfo> records;
    for (CCameraDisplayWidget* seat : m_studentCameraWidgets) {
        if (seat->onWallState != 0)
            continue;
        ids << seat->userId();
        // A copy, changed for the subscription; the seat's own state is updated through
        // updateMediaInfo.
        YqUserInfo record = seat->userInfo();
        record.onMic = !checked;
        records << record;
        seat->updateMediaInfo(YqGlobal::MediaMicrophone, checked);
        track(checked ? QStringLiteral("rotgonm") : QStringLiteral("rotgofm"));
    }
    if (ids.isEmpty())
        return;
    CSocketControl::instance()->mediaControlStudent(YqGlobal::MediaMicrophone, checked, ids, -1);
    CYqAgoraControl::instance()->subscribeControl(YqGlobal::SubscribeAudio, records);
}

void CDovivavMainWindow::onBtStepDownAllClicked()
{
    // Also the seats a placement going on has not made yet.
    afterPlacement([this] { stepDownTableSeats(); }, false);
}

// Sends one request for each table seat. The seats themselves stay until the room's answers
// arrive.
void CDovivavMainWindow::stepDownTableSeats()
{
    for (CCameraDisplayWidget* seat : m_studentCameraWidgets) {
        if (seat->onWallState == 0)
            CSocketControl::instance()->offTable(seat->userId(), -1);
    }
}

// The counterpart for wall seats. It acts at once on the seats made so far and does not wait for a
// placement.
void CDovivavMainWindow::forceStepdownUserOnWall()
{
    for (CCameraDisplayWidget* seat : m_studentCameraWidgets) {
        if (seat->onWallState == 1)
            CSocketControl::instance()->offWall(seat->userId());
    }
}

void CDovivavMainWindow::onOpenUserMic(QString uid)
{
    CSocketControl::instance()->mediaControlStudent(YqGlobal::MediaMicrophone, false, {uid}, -1);
}

void CDovivavMainWindow::onTableCameraMicStateChange()
{
    if (!m_btMuteAllMic)
        return;
    // True as well when nobody sits at the table, and an open microphone on the wall does not
    // count. The button therefore speaks for the table row alone, like muteTableSeats.
    const bool allOff = std::none_of(m_studentCameraWidgets.cbegin(), m_studentCameraWidgets.cend(),
                                     [](CCameraDisplayWidget* seat) { return seat->onWallState == 0 && seat->userInfo().onMic; });
    showMuteAllState(allOff);
}

void CDovivavMainWindow::showMuteAllState(bool allOff)
{
    if (!m_btMuteAllMic)
        return;
    m_btMuteAllMic->setChecked(allOff);
    // Both codes lie in Unicode's private use area, so the button's font has to supply the
    // pictures.
    m_btMuteAllMic->setText(QString(QChar(allOff ? 0xE6B0 : 0xE6B1)));
}

// Makes the voice panel on first use. Later calls change nothing, so callers may use the pointer
// right after this.
void CDovivavMainWindow::createRealTimeVoiceWidget()
{
    if (m_realTimeVoiceWidget)
        return;
    m_realTimeVoiceWidget = new CRealTimeVoiceWidget(m_studentListWidget, this);
    connect(this, &CDovivavMainWindow::sigMainWindowPosChange, m_realTimeVoiceWidget,
            &CRealTimeVoiceWidget::onMainWindowPosChange);
}

void CDovivavMainWindow::closeAllRTVoice()
{
    if (!m_realTimeVoiceWidget)
        return;
    // The users are read before the panel closes, because they are still needed afterwards to end
    // their audio subscription. The list entries are copies, marked as no longer connected by
    // voice.
    QList<YqUserInfo> users;
    m_realTimeVoiceWidget->getLianMaiUserInfos(users);
    for (YqUserInfo& user : users) {
        user.lianMai = false;
        if (m_studentListWidget)
            m_studentListWidget->updateUserLianMaiStatus(user.userId, false);
    }
    m_realTimeVoiceWidget->closeAllRTVoice();
    CYqAgoraControl::instance()->subscribeControl(YqGlobal::SubscribeAudio, users);
}

// An empty list removes each seat within this call, as there is nothing to place in slices. No
// step-down is requested, so after a reconnect the room's own list decides who returns.
void CDovivavMainWindow::offTableUserWhenNetworkDisconnected()
{
    if (!m_studentCameraWidgets.isEmpty())
        manageUserOnTabelAndWall({}, false, false);
}

// Compares the new members with the previous ones and marks only the differences, so a user who
// stays is neither stepped down nor up. The marks are set at any stage of the PK, the media only
// once it has started.
void CDovivavMainWindow::manageUserVedioAndMicAtVideoPK(const QList<PKUserExtraInfo>& pkUsers,
                                                        const QStringList& previousIds, bool)
{
    QStringList ids;
    for (const PKUserExtraInfo& user : pkUsers)
        ids << user.userId;
    for (const QString& id : previousIds) {
        if (!ids.contains(id))
            processUserStepDown(id);
    }
    for (const QString& id : ids) {
        if (!previousIds.contains(id))
            processUserStepUp(id);
    }
    if (!CVideoPKManager::instance()->isPkStartStage())
        return;
    if (aiPlayerInClass()) {
        CSocketControl::instance()->imitationLiveMediaProgress({}, QString());
        return;
    }
    // Minimal records made from the PK data, as these members need not have a seat or a full user
    // record here.
    QList<YqUserInfo> records;
    for (const PKUserExtraInfo& user : pkUsers) {
        YqUserInfo record;
        record.userId = user.userId;
        record.roleName = QStringLiteral("STUDENT");
        record.online = user.online;
        record.onMic = user.onMic;
        record.onVideo = user.onVideo;
        records << record;
    }
    CYqAgoraControl::instance()->subscribeControl(YqGlobal::SubscribeAudioVideo, records);
}

// ---- the lecturers and the class holder ------------------------------------------------------

void CDovivavMainWindow::subscribeHolder()
{
    CYqYavCore* core = CYqYavCore::instance();
    const CourseInfo& lesson = core->courseInfo;
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    QList<YqUserInfo> holder;
    // In a lesson with drill rooms the holder is subscribed only while this client is inside its
    // room. Outside, the list stays empty.
    if (!rooms->hasDrillRoom() || rooms->inDrillRoom()) {
        const bool started = lesson.realmStage == kStarted;
        // The teacher's own client takes the teacher regardless of progress. Others do so in a
        // started lesson; before and after class the tutor is taken, by a tutor's client even if
        // the class has not started. Any other combination leaves nobody.
        if (core->isSelfTeacher() || (lesson.progress == kInLesson && started))
            holder << lesson.teacherInfo;
        else if ((lesson.progress == kPreLesson || lesson.progress == kAfterLesson) && (core->isSelfTutor() || started))
            holder << lesson.tutorInfo;
    }
    // A lecturer record without an id names no stream. It is treated as nobody, and userConnect
    // calls this method again once the lecturer arrives.
    if (!holder.isEmpty() && holder.first().userId.isEmpty()) {
        qInfo() << "classroom: the class holder is not known yet";
        holder.clear();
    }
    // Called with an empty list too, so the engine also learns that there is no holder at present.
    CYqAgoraControl::instance()->subscribeControl(YqGlobal::SubscribeHolder, holder);
}

void CDovivavMainWindow::userConnect(YqUserInfo& user)
{
    CourseInfo& lesson = CYqYavCore::instance()->courseInfo;
    YqUserInfo* lecturer = nullptr;
    if (user.role == QLatin1String("TEACHER"))
        lecturer = &lesson.teacherInfo;
    else if (user.role == QLatin1String("TUTOR"))
        lecturer = &lesson.tutorInfo;
    if (lecturer) {
        // A lecturer already known is not overwritten by a further connect. Replacing one is the
        // task of switchLiveLecturerConnect.
        if (!lecturer->userId.isEmpty())
            return;
        *lecturer = user;
        if (m_teacherCameraWidget)
            m_teacherCameraWidget->lessonStateChange(false);
        subscribeHolder();
        return;
    }
    QList<YqUserInfo> students{user};
    students.first().takeClientKind(user);
    if (m_studentListWidget) {
        // The filters work on the list in place and may leave it empty, which addUserGroup
        // accepts.
        m_studentListWidget->filterClassmates(students);
        m_studentListWidget->filterRobotAtOnlyCurrentStudent(students);
    }
    addUserGroup(students);
}

// Unlike userConnect this replaces a lecturer already known, then refreshes the camera widget and
// the subscription. Other roles are ignored.
void CDovivavMainWindow::switchLiveLecturerConnect(YqUserInfo& user)
{
    CourseInfo& lesson = CYqYavCore::instance()->courseInfo;
    if (user.role == QLatin1String("TEACHER")) {
        lesson.teacherInfo = user;
    } else if (user.role == QLatin1String("TUTOR")) {
        lesson.tutorInfo = user;
        // The own login record names the tutor too and has to follow the change.
        CYqYavCore::instance()->loginInfo.selfInfo.tutorId = lesson.tutorInfo.userId;
    } else {
        return;
    }
    if (m_teacherCameraWidget)
        m_teacherCameraWidget->lessonStateChange(false);
    subscribeHolder();
}

// Sets the lecturer's own microphone and camera back to on. The flags are set in any case, but the
// room and the device are told only by a client that holds a started class. The false arguments
// mean "not off".
void CDovivavMainWindow::resetHolderInfo()
{
    qInfo() << "---resetHolderInfo";
    CYqYavCore* core = CYqYavCore::instance();
    CourseInfo& lesson = core->courseInfo;
    auto reopenMedia = [] {
        CSocketControl* room = CSocketControl::instance();
        room->mediaControlTeacher(YqGlobal::MediaMicrophone, false);
        CYqAgoraControl::instance()->setDeviceMute(YqGlobal::MediaMicrophone, false);
        room->mediaControlTeacher(YqGlobal::MediaCamera, false);
    };
    const bool holding = core->isSelfClassHolder() && core->isClassStarted();
    if (core->isSelfTeacher()) {
        lesson.teacherInfo.onMic = true;
        lesson.teacherInfo.onVideo = true;
        CGroupRoomManager* rooms = CGroupRoomManager::instance();
        // Inside a drill room the room state keeps its own copy of the teacher's switches, which
        // would otherwise still say off.
        if (rooms->hasDrillRoom() && rooms->inDrillRoom()) {
            core->drillRoomState.onTeacherMic = true;
            core->drillRoomState.onTeacherVideo = true;
        }
        if (!holding)
            return;
        reopenMedia();
        track(QStringLiteral("rtonmi"));
        track(QStringLiteral("rtonv"));
        subscribeHolder();
    } else if (core->isSelfTutor()) {
        lesson.tutorInfo.onMic = true;
        lesson.tutorInfo.onVideo = true;
        if (holding) {
            reopenMedia();
            if (m_teacherCameraWidget)
                m_teacherCameraWidget->lessonStateChange(false);
            track(QStringLiteral("rtonmi"));
            track(QStringLiteral("rtonv"));
        }
        subscribeHolder();
    }
}

void CDovivavMainWindow::processTeacherOnline(bool online)
{
    CYqYavCore* core = CYqYavCore::instance();
    const CourseInfo& lesson = core->courseInfo;
    qInfo() << "processTeacherOnline:" << word(online) << lesson.realmStage << lesson.progress;
    // The teacher needs no tip about their own absence, and before the class starts nobody is
    // missed. A tip left from an earlier state is removed; deleting a null pointer is harmless.
    if (core->isSelfTeacher() || lesson.realmStage == kNotStarted) {
        delete m_teacherLeaveWidget;
        m_teacherLeaveWidget = nullptr;
        return;
    }
    const bool inLesson = lesson.progress == kInLesson;
    if (inLesson || (core->isAiLesson() && lesson.progress == kAfterLesson)) {
        if (!online) {
            showTeacherLeaveWidget(true);
            // The level is cleared a second later, so a volume report still arriving within that
            // second does not stay on display. With the window as context, the timer does not fire
            // after the window is gone.
            QTimer::singleShot(1000, this, [this] {
                if (m_teacherCameraWidget)
                    m_teacherCameraWidget->setAudioVolumeIndication(0);
            });
        } else if (m_teacherLeaveWidget) {
            // The welcome appears only if the leave tip was up, so a teacher coming online for the
            // first time raises none.
            showTeacherEnterWidget();
            delete m_teacherLeaveWidget;
            m_teacherLeaveWidget = nullptr;
        }
    }
    if (inLesson && core->isAiLesson() && m_teacherCameraWidget)
        m_teacherCameraWidget->showOrHidePlayer(online);
}

void CDovivavMainWindow::processTutorOnline(bool online)
{
    CYqYavCore* core = CYqYavCore::instance();
    const CourseInfo& lesson = core->courseInfo;
    qInfo() << "processTutorOnline:" << word(online) << lesson.realmStage << lesson.progress;
    // In class the tip is the teacher's, for students and tutors alike.
    if (lesson.progress == kInLesson)
        return;
    // Outside class hours only students are told about the tutor, and only once the class has been
    // started. For everybody else an old tip is removed.
    const bool presenceMatters = core->isSelfStudent() && lesson.realmStage != kNotStarted
                                 && (lesson.progress == kPreLesson || lesson.progress == kAfterLesson);
    if (!presenceMatters) {
        delete m_teacherLeaveWidget;
        m_teacherLeaveWidget = nullptr;
        return;
    }
    // The same pattern as for the teacher: leave tip and delayed zero level on going, welcome on
    // return only if the leave tip was shown.
    if (!online) {
        showTeacherLeaveWidget(true);
        QTimer::singleShot(1000, this, [this] {
            if (m_teacherCameraWidget)
                m_teacherCameraWidget->setAudioVolumeIndication(0);
        });
    } else if (m_teacherLeaveWidget) {
        showTeacherEnterWidget();
        delete m_teacherLeaveWidget;
        m_teacherLeaveWidget = nullptr;
    }
}

// Centres a tip over the top of the courseware. Needs m_coursewareWidget, which both callers check
// first.
void CDovivavMainWindow::placeTeacherTip(QWidget* tip)
{
    const QPoint screen = m_coursewareWidget->mapToGlobal(QPoint(0, 0));
    // The width is used in the next line, so the tip has to take the size of its text first. Over
    // a courseware 800 wide at x = 100, a tip of 200 lands at 100 + 400 - 100 = 400.
    tip->adjustSize();
    moveToGlobal(tip, QPoint(screen.x() + m_coursewareWidget->width() / 2 - tip->width() / 2, screen.y() + 10));
    tip->show();
}

// With true it makes the tip if there is none; with false it only moves an existing one, as the
// layout does after shifting the courseware.
void CDovivavMainWindow::showTeacherLeaveWidget(bool create)
{
    if (create && !m_teacherLeaveWidget) {
        m_teacherLeaveWidget = new CToolControlWidget<CTeacherLeaveTipsWidget>(this);
        m_teacherLeaveWidget->setText(QStringLiteral("老师暂时离开了教室～"));
    }
    if (m_teacherLeaveWidget && m_coursewareWidget)
        placeTeacherTip(m_teacherLeaveWidget);
}

void CDovivavMainWindow::showTeacherEnterWidget()
{
    if (!m_coursewareWidget)
        return;
    auto* tip = new CToolControlWidget<CTeacherLeaveTipsWidget>(this);
    tip->setText(QStringLiteral("  老师来啦～  "));
    tip->threeSecondAfterDelete();
    placeTeacherTip(tip);
}

void CDovivavMainWindow::onSwitchToTutorClicked()
{
    if (!m_networkOnline) {
        CToastMessage::showMessage(QStringLiteral("当前网络不可用，请检查网络设置"), CToastMessage::TipError, this, 3000,
                                   QString());
        return;
    }
    // A second click brings the open box to the front. The name has to equal the object name set
    // below, or a new box would open with each click.
    if (OpenBox::bringForwardNamed(this, QStringLiteral("switchToTutorMsgBox")))
        return;
    auto* box = new CYqMessageBox(this, true, 0);
    box->setObjectName(QStringLiteral("switchToTutorMsgBox"));
    box->setMsgText(QStringLiteral("是否切换至班主任？\n\r切换后将无法再切换回来"));
    box->setLeftBtText(QStringLiteral("稍后切换"));
    box->setRightBtText(QStringLiteral("立即切换"));
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CDovivavMainWindow::onSwitchToTutor);
    box->show();
}

// The button is hidden as soon as the teacher confirms, as the switch cannot be taken back.
void CDovivavMainWindow::onSwitchToTutor()
{
    if (m_btSwitchToTutor)
        m_btSwitchToTutor->hide();
    classroomroad::tellWaitingForRoom(m_centerMessageTip, this, m_socketState,
                                      QStringLiteral("网络异常，重连后将切换到班主任..."));
    CSocketControl::instance()->switchToTutor();
    track(QStringLiteral("swtot"));
}

// Handles two kinds of lesson. With a single tutor the switch is complete: the teacher leaves and
// the others go on in the after-class part. With several tutors a form shows how far each one is,
// until the status says SWITCHED.
void CDovivavMainWindow::processSwitchToTutor(TutorSwitchInfos* infos)
{
    if (!infos)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    if (infos->singleTutor) {
        ClassroomMediaSeams::playersCloseAndSync();
        if (core->isSelfTeacher()) {
            emit sigRequestIsRecordNormal();
            emit sigRequestIsAiNormal();
            // Set before quitting, because quitClassroom ends this branch.
            m_refreshLobbyOnQuit = true;
            quitClassroom(false, false);
            return;
        }
        // The progress is changed locally before connecting anew, so code that runs until the
        // answer already treats the tutor as the holder.
        core->courseInfo.progress = kAfterLesson;
        requestInitConnect(true);
        if (core->isSelfTutor())
            resetHolderInfo();
        return;
    }
    if (infos->status == QLatin1String("SWITCHED")) {
        teacherSwitchedToAllTutor();
        return;
    }
    if (!m_formSwitchToTutor)
        m_formSwitchToTutor = new CFormSwitchToTutor(this);
    m_formSwitchToTutor->show();
    if (m_btMinimize) {
        const QPoint corner = m_btMinimize->mapToGlobal(QPoint(m_btMinimize->width(), 0));
        // Right edge on the button's right edge, 18 pixels below it. With that edge at x = 1200
        // and a form 300 wide, the form starts at 900.
        moveToGlobal(m_formSwitchToTutor, QPoint(corner.x() - m_formSwitchToTutor->width(),
                                                 corner.y() + m_btMinimize->height() + 18));
    }
    // Each report updates the rows it knows by tutor id and adds the missing ones, so repeated
    // reports do not double a tutor.
    for (const TutorSwitchInfo& item : infos->tutorSwitchInfos) {
        if (CSwitchToTutorItem* row = m_formSwitchToTutor->findItem(item.tutorId))
            row->setTutorStatus(item.tutorStatus);
        else
            m_formSwitchToTutor->addItem(item.tutorId, item.tutorName, item.tutorStatus);
    }
}

void CDovivavMainWindow::teacherSwitchedToAllTutor()
{
    if (m_formSwitchToTutor)
        m_formSwitchToTutor->close();
    // The teacher's push is ended before the class itself is stopped.
    if (CYqYavCore::instance()->isSelfTeacher())
        CObsPushControl::instance()->stopObsPush();
    stopClass(1);
    auto* box = new CYqMessageBox(this, true, 0);
    // Only one button is left, and it leads out of the classroom, as the class behind the box is
    // already stopped.
    box->hideLeftBt();
    box->hideCloseBt();
    box->setRightBtText(QStringLiteral("知道了"));
    box->setMsgText(QStringLiteral("您的课程已结束，教室已自动关闭"));
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CDovivavMainWindow::onBackToClassOut);
    box->show();
}

void CDovivavMainWindow::onLectureResult(bool prePdfEmpty, bool aftPdfEmpty)
{
    // Both parts may apply, and then they share one toast. With neither empty nothing is shown.
    QString text;
    if (prePdfEmpty)
        text += QStringLiteral("课前预习课件为空。");
    if (aftPdfEmpty)
        text += QStringLiteral("课后复习课件为空。");
    if (!text.isEmpty())
        CToastMessage::showMessage(text, CToastMessage::TipWarning, this, 3000, QString());
}

// Sorts users into groups by sequence number and hands these to the student list. Teachers and
// tutors group the same students differently, so the role of this client picks the number and the
// name. Groups stand in the order their first member appears.
void CDovivavMainWindow::addUserGroup(const QList<YqUserInfo>& users)
{
    if (users.isEmpty())
        return;
    CYqYavCore* core = CYqYavCore::instance();
    const bool teacher = core->isSelfTeacher();
    QList<StudentGroup> groups;
    for (const YqUserInfo& user : users) {
        const int seq = teacher ? user.teacherRealmGroupSeq : user.tutorRealmGroupSeq;
        if (core->isSelf(user.userId) && m_studentListWidget)
            m_studentListWidget->updateMyInfo(user);
        auto group = std::find_if(groups.begin(), groups.end(), [seq](const StudentGroup& g) { return g.seq == seq; });
        if (group == groups.end()) {
            StudentGroup added;
            added.seq = seq;
            added.name = teacher ? user.teacherRealmGroupName : user.tutorRealmGroupName;
            groups.append(added);
            // Appending may move the list's storage, which makes the old iterator invalid, so it
            // is taken again.
            group = groups.end() - 1;
        }
        // StudentGroup holds pointers, hence the heap copies. They belong to this method.
        auto* record = new YqUserInfo(user);
        record->takeClientKind(user);
        group->students.append(record);
    }
    if (m_studentListWidget)
        m_studentListWidget->updateStudentGroup(groups);
    // The records end here, so updateStudentGroup can use the pointers only during its call.
    for (StudentGroup& group : groups)
        qDeleteAll(group.students);
}

// ---- the media engine ------------------------------------------------------------------------

void CDovivavMainWindow::onAgoraImageRender(uint uid, QImage image)
{
    // The engine knows users by number and the classroom by text. The decimal form links the two,
    // so an id written with leading zeros would not match.
    const QString id = QString::number(uid, 10);
    if (m_teacherCameraWidget && m_teacherCameraWidget->userId() == id) {
        m_teacherCameraWidget->setImage(id, image);
        return;
    }
    // No return here: a student may have a seat and be a PK member as well, and both pictures need
    // the frame. The lecturer's frame ends above.
    if (CCameraDisplayWidget* seat = getCameraDisplayWidget(id))
        seat->setImage(id, image);
    CVideoPKManager* pk = CVideoPKManager::instance();
    if (pk->isPkStartStage())
        pk->setMemberCameraImage(id, image);
}

// Passes a level to each place that shows the speaker. The lecturer has just one; a student may
// have a seat, a line in the voice panel and a PK place at once. Levels are held to 0 to 255
// first, so 300 is taken as 255.
void CDovivavMainWindow::onAudioVolumeIndication(uint userId, int volume, bool)
{
    if (volume < 0 || volume > 255) {
        qDebug() << "classroom: volume" << volume << "of" << userId << "taken as" << qBound(0, volume, 255);
        volume = qBound(0, volume, 255);
    }
    const QString id = QString::number(userId, 10);
    if (m_teacherCameraWidget && m_teacherCameraWidget->userId() == id) {
        m_teacherCameraWidget->setAudioVolumeIndication(volume);
        return;
    }
    if (CCameraDisplayWidget* seat = getCameraDisplayWidget(id))
        seat->setAudioVolumeIndication(volume);
    if (m_realTimeVoiceWidget)
        m_realTimeVoiceWidget->setAudioVolumeIndication(id, volume);
    CVideoPKManager* pk = CVideoPKManager::instance();
    if (pk->isPkStartStage())
        pk->setMemberAudioVolumeIndication(id, volume);
}

void CDovivavMainWindow::onAgoraCheckMainThreadRun()
{
    CYqAgoraControl::instance()->resetRenderDataCache();
}

void CDovivavMainWindow::onAgoraJoinChannel()
{
    // The counterpart of onAgoraLeaveChannel: detection rests while the engine is in a channel and
    // reports the network itself.
    if (CNetworkDetection* detection = networkDetection())
        detection->pauseDetection(true);
}

void CDovivavMainWindow::onAgoraLeaveChannel()
{
    if (CNetworkDetection* detection = networkDetection())
        detection->pauseDetection(false);
}

void CDovivavMainWindow::onNetworkStatusChanged(bool isOnline)
{
    // In a channel the engine's own reports replace the ping-based detection.
    if (CYqAgoraControl::instance()->isInChannel())
        return;
    deviceOnlineStateChanged(isOnline);
}

void CDovivavMainWindow::onAgoraNetworkTypeChanged(bool isOnline)
{
    // The detection is told as well, so its idea of the network agrees with the engine's when it
    // resumes after the channel is left.
    if (CNetworkDetection* detection = networkDetection())
        detection->setCurNetworkStatus(isOnline);
    deviceOnlineStateChanged(isOnline);
}

void CDovivavMainWindow::deviceOnlineStateChanged(bool online)
{
    qInfo() << "online changed:" << word(online) << word(m_networkOnline);
    // Two sources report here, the detection and the engine. Only a real change passes, so the
    // class is not refreshed or stopped twice for the same event.
    if (online == m_networkOnline)
        return;
    m_networkOnline = online;
    if (online) {
        if (m_lastmileDelayWidget)
            m_lastmileDelayWidget->setNetworkOnline(true);
        onRefreshClass(true);
        return;
    }
    if (m_lastmileDelayWidget)
        m_lastmileDelayWidget->setNetworkOnline(false);
    // The class stops first, then the seats go, and the cover with the network message comes last.
    stopClass(2);
    offTableUserWhenNetworkDisconnected();
    showCoveredMsgWidget(CCoveredMsgWidget::NoNetwork, QString());
    // Connected before the signal is sent, so this very loss already reaches the screenshot tool.
    // The unique connection keeps repeated losses from adding further ones.
    connect(this, &CDovivavMainWindow::sigImageToolHide, CScreenShotManager::instance(),
            &CScreenShotManager::onImageToolHide, Qt::UniqueConnection);
    emit sigImageToolHide();
    emit sigHideBeautyPanel();
}

void CDovivavMainWindow::onAgoraNetworkState(YqGlobal::NetworkState state)
{
    const int level = int(state);
    if (level < YqGlobal::NetworkNone || level > YqGlobal::NetworkGreat) {
        qWarning() << "classroom: network level" << level << "of the engine left out";
        return;
    }
    // The engine may repeat the same level; only a change is stored and passed on.
    if (level == m_agoraNetworkState)
        return;
    m_agoraNetworkState = level;
    CYqYavCore* core = CYqYavCore::instance();
    // NetworkBad sets the flag to false and any better level to true. Levels below NetworkBad say
    // nothing about quality and leave the last value standing.
    if (level >= YqGlobal::NetworkBad)
        core->courseInfo.selfDeviceState.network = level != YqGlobal::NetworkBad;
    if (core->isSelfStudent())
        CSocketControl::instance()->deviceStateChange(core->loginInfo.selfInfo.userId, core->courseInfo.selfDeviceState);
}

void CDovivavMainWindow::onAgoraStateChanged(int state, QString msg)
{
    qInfo() << "onAgoraStateChanged :" << state << msg;
    CYqYavCore* core = CYqYavCore::instance();
    // The range covers exactly the states handled below, so the default branch sees 11 to 14 only.
    if ((core->isAiLesson() && core->courseInfo.flexibleRoom) || state < 0 || state > 14)
        return;
    DeviceState& device = core->courseInfo.selfDeviceState;
    // The device state is captured by reference. What is sent is its value at the moment of the
    // call, so each case has to change it first.
    auto tellLecturer = [core, &device] {
        if (core->isSelfStudent())
            CSocketControl::instance()->deviceStateChange(core->loginInfo.selfInfo.userId, device);
    };
    // Sends two events with the same parameters: the outcome and the general publish event. The
    // engine's message is added only if there is one.
    auto publishEvents = [&msg](bool success, const QString& action) {
        QMap<QString, QString> params{{QStringLiteral("action"), action}};
        if (!msg.isEmpty())
            params.insert(QStringLiteral("agoraErrno"), msg);
        track(success ? QStringLiteral("rpsuccess") : QStringLiteral("rpfailure"), params);
        track(QStringLiteral("revpublish"), params);
    };
    switch (state) {
    case 0:
    case 1:
    case 2:
    case 3:
        showSlideMsgWidget(CSlideMsgWidget::DeviceTrouble);
        break;
    // The lecturer hears of the new state once it is in the core.
    case 4:
        publishEvents(false, QStringLiteral("localAudio"));
        device.audio = false;
        tellLecturer();
        break;
    case 5:
        publishEvents(true, QStringLiteral("localAudio"));
        device.audio = true;
        tellLecturer();
        break;
    case 6:
        device.video = false;
        publishEvents(false, QStringLiteral("localVideo"));
        tellLecturer();
        break;
    case 7:
        device.video = true;
        publishEvents(true, QStringLiteral("localVideo"));
        tellLecturer();
        break;
    // The cases build on one another: 8 shows the message, marks the network as working and
    // reports; 9 marks and reports; 10 only reports.
    case 8:
        showSlideMsgWidget(CSlideMsgWidget::NetworkFair);
        Q_FALLTHROUGH();
    case 9:
        device.network = true;
        Q_FALLTHROUGH();
    case 10:
        tellLecturer();
        break;
    default: {
        QMap<QString, QString> params;
        // 11 and 13 are failures of remote audio and video, 12 and 14 the successes. The success
        // event goes out bare, while revsubscribe follows in all four cases with whatever was
        // collected.
        if (state == 11)
            params.insert(QStringLiteral("action"), QStringLiteral("remoteAudio"));
        else if (state == 13)
            params.insert(QStringLiteral("action"), QStringLiteral("remoteVideo"));
        if (!msg.isEmpty())
            params.insert(QStringLiteral("err"), msg);
        if (state == 12 || state == 14)
            track(QStringLiteral("rssuccess"));
        else
            track(QStringLiteral("rsfailure"), params);
        track(QStringLiteral("revsubscribe"), params);
        break;
    }
    }
}

void CDovivavMainWindow::onAgoraTrackStatic(int state, QString msg)
{
    if (state < 0 || state > 10) {
        qDebug() << "classroom: statistics of unknown kind" << state << "left out";
        return;
    }
    // Most kinds carry two values joined by a bar, checked by the pair helper below. Others send
    // the message as it stands, so the parts are not used there.
    const QStringList parts = msg.split(QLatin1Char('|'));
    // Becomes part of the value sent, so a delay of 80 goes out as "json_int|80".
    const QString number = QStringLiteral("json_int|");
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    // Two parts, where the named ones are whole numbers; otherwise nothing is sent.
    auto pair = [&parts, state, &msg](std::initializer_list<int> numeric) {
        // value() gives an empty text for a missing index and the expression does not match that,
        // so short messages fail without an access out of range. With {1} required, "123|80"
        // passes and "123|" does not.
        bool fits = parts.size() == 2;
        for (int index : numeric)
            fits = fits && integer.match(parts.value(index)).hasMatch();
        if (!fits)
            qDebug() << "classroom: statistics" << state << "with wrong parts left out:" << msg;
        return fits;
    };
    CYqYavCore* core = CYqYavCore::instance();
    switch (state) {
    case 0: {
        if (!pair({1}))
            return;
        track(QStringLiteral("joincsuccess"), {{QStringLiteral("user_id"), parts.at(0)}, {QStringLiteral("time"), number + parts.at(1)}});
        // Others joining are only tracked. The device information is sent on this user's own join.
        if (parts.at(0) != core->loginInfo.selfInfo.userId)
            return;
        CYqNetworkRequest* request = CYqNetworkRequest::instance();
        if (!request)
            return;
        classroomrows::pushDeviceInfo(request);
        break;
    }
    case 1:
        track(QStringLiteral("joinc"), {{QStringLiteral("info"), msg}});
        break;
    case 2:
    case 3:
    case 4:
    case 5: {
        static const char* const events[] = {"local_videoStats", "local_audioStats", "remote_videoStats", "remote_audioStats"};
        // The array starts at kind 2: kind 4 takes index 2, "remote_videoStats".
        track(QLatin1String(events[state - 2]), {{QStringLiteral("state"), QStringLiteral("jsonbool|false")}, {QStringLiteral("error"), msg}});
        break;
    }
    case 6:
        if (pair({0, 1}))
            track(QStringLiteral("net_quality"), {{QStringLiteral("txQuality"), number + parts.at(0)}, {QStringLiteral("rxQuality"), number + parts.at(1)}});
        break;
    case 7:
        if (pair({0, 1}))
            track(QStringLiteral("net_test"), {{QStringLiteral("lastmileDelay"), number + parts.at(0)}, {QStringLiteral("gatewayRtt"), number + parts.at(1)}});
        break;
    case 8:
        if (pair({0}))
            track(QStringLiteral("agora_error"), {{QStringLiteral("error"), number + parts.at(0)}, {QStringLiteral("result"), parts.at(1)}, {QStringLiteral("api"), QString()}});
        break;
    case 9:
        track(QStringLiteral("channel_joinError"), {{QStringLiteral("code"), msg}});
        break;
    case 10:
        if (pair({0}))
            track(QStringLiteral("net_stats"), {{QStringLiteral("code"), number + parts.at(0)}, {QStringLiteral("type"), parts.at(1)}});
        break;
    }
}

// A running push is restarted after a change of microphone. The conditions may end during the
// second's pause, so startYqPush tests them again.
void CDovivavMainWindow::onCurMicDeviceIdChanged()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (!core->isSelfTeacher() || !core->isSelfClassHolder() || !core->isClassStarted())
        return;
    CObsPushControl::instance()->stopObsPush();
    QTimer::singleShot(1000, this, &CDovivavMainWindow::startYqPush);
}

// ---- live push and AI recording --------------------------------------------------------------

void CDovivavMainWindow::startYqPush()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (!core->isSelfTeacher() || !core->isSelfClassHolder() || !core->isClassStarted())
        return;
    // Without recording of the playout no screen permission or virtual speaker is needed, and the
    // push starts directly.
    if (!core->appConfig.recordPlayout) {
        CObsPushControl::instance()->startObsPush();
        return;
    }
    YqMacBridget::showScreenRecordingPrompt();
    if (ClassroomMediaSeams::screenRecordingAuth() == 3) {
        qInfo() << "in startYqPush, screen check has none auth or not determin";
        showPushFailureBox(QStringLiteral("应用未被授权屏幕录制的访问权限,请在系统偏好设置中授权访问权限。"));
        return;
    }
    // The steps build on one another, and each failure returns before startObsPush. The class then
    // has no push, and the box offers only to leave.
    if (!YqAudioMixBridget::initAudioDeviceManager()) {
        qWarning() << "YqAudioMixBridget initAudioDeviceManager error";
        showPushFailureBox(QStringLiteral("初始化扬声器虚拟设备异常，请退出课堂重进(请勿课堂外切换音频设备以及使用airPods)"));
        return;
    }
    if (!YqAudioMixBridget::setupInitialOutputDevice()) {
        qWarning() << "YqAudioMixBridget setupInitialOutputDevice error";
        showPushFailureBox(QStringLiteral("设置扬声器输出设备异常，请退出课堂重进(请勿课堂外切换音频设备以及使用airPods)"));
        return;
    }
    // The default device is changed only after both setup steps have succeeded, so a failure above
    // leaves the user's choice untouched by this call.
    YqAudioMixBridget::setYLPDeviceAsDefault();
    CObsPushControl::instance()->startObsPush();
}

void CDovivavMainWindow::showPushFailureBox(const QString& text)
{
    // Shares its pointer with obsRecordErrorWarn, so of the two kinds of warning only one box is
    // open at a time. The text of the later one goes to the log.
    if (m_pushWarnBox) {
        qInfo() << "classroom: a push warning is open already:" << text;
        return;
    }
    auto* box = new CYqMessageBox(this, true, 0);
    box->hideLeftBt();
    box->hideCloseBt();
    box->setRightBtText(QStringLiteral("退出"));
    box->setMsgText(text);
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CDovivavMainWindow::onBackToClassOut);
    m_pushWarnBox = box;
    // The window is brought back and activated first, since a box over a minimized window would go
    // unseen.
    showNormal();
    activateWindow();
    box->show();
    YqMacBridget::screenRecordingAuthguide();
}

void CDovivavMainWindow::onAllPingPushIpFinished(QList<PingResultData>)
{
    // Only a signal from the ping object brings a result. Without such a sender the push starts
    // with the address known so far.
    if (auto* ping = qobject_cast<CPingManage*>(sender())) {
        const PingResultData best = ping->getBestData();
        if (best.status < 2)
            track(QStringLiteral("pingPushFai"), {{QStringLiteral("status"), QStringLiteral("json_int|") + QString::number(best.status)}});
        CObsPushControl::instance()->parseBestLivePushUrl(best);
        // This slot runs inside the ping object's own signal, so deleting it directly would pull
        // it away under the running code.
        ping->deleteLater();
    }
    startYqPush();
}

void CDovivavMainWindow::startAiRecord()
{
    CYqYavCore* core = CYqYavCore::instance();
    // A recording already running (the road passes here on every init-connect) goes on in its
    // file: a second start would name another file and ask the room for its offset again.
    if (CYqAgoraControl::instance()->hasFrameTap())
        return;
    if (core->courseInfo.aiLessonNeedUpload && core->isSelfTeacher() && core->isSelfClassHolder() && core->isClassStarted())
        CObsPushControl::instance()->startAiLessonRecord();
}

void CDovivavMainWindow::stopAiRecord()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (!core->courseInfo.aiLessonNeedUpload || !core->isSelfTeacher())
        return;
    // The lesson's end may take the class out of its started state first: a recording still
    // running is stopped all the same.
    if ((core->isSelfClassHolder() && core->isClassStarted()) || CYqAgoraControl::instance()->hasFrameTap())
        CObsPushControl::instance()->stopAiLessonRecord();
}

// Both directions check their own conditions, so a call in the wrong state does nothing.
void CDovivavMainWindow::onStartOrStopAiRecord(bool bStart)
{
    if (bStart)
        startAiRecord();
    else
        stopAiRecord();
}

void CDovivavMainWindow::onObsPushResult(bool bRes)
{
    if (bRes)
        return;
    qInfo() << "onObsPushResult:bRes" << word(bRes);
    obsRecordErrorWarn(QStringLiteral("推流失败,会导致回放异常，请重新进入课堂！"));
}

// Keeps two independent texts, one for the push and one for the recording, and shows them together
// through showRecordState. A recovery of one does not wipe out a failure of the other.
// ServerGaveUp and PushLost also open the warning box, as they do not mend by themselves.
void CDovivavMainWindow::onObsRunNotice(ObsRunNotice notice)
{
    qInfo() << "classroom: push notice" << int(notice);
    // A copy taken before the text is cleared; afterwards it is the only sign that a failure had
    // been shown.
    const QString wasDown = m_pushNotice;
    switch (notice) {
    case ObsRunNotice::Running:
    case ObsRunNotice::PushBack: {
        m_pushNotice.clear();
        // A failure warned of before (a start without its address yet, a push lost) is over.
        bool warned = false;
        if (m_pushWarnTip && m_pushWarnTip->isVisible()) {
            m_pushWarnTip->hide();
            warned = true;
        }
        if (m_pushErrorBox) {
            // Closes the box of obsRecordErrorWarn only. A box about missing permission or a
            // speaker error is not held in this pointer and stays open.
            m_pushErrorBox->close();
            warned = true;
        }
        // The first normal start also arrives as Running. Without an earlier warning it passes
        // silently.
        if (!wasDown.isEmpty() || warned)
            CToastMessage::showMessage(QStringLiteral("直播推流已恢复"), CToastMessage::TipSuccess, this, 3000,
                                       QStringLiteral("pushBackToast"));
        break;
    }
    case ObsRunNotice::ServerDied:
        m_pushNotice = QStringLiteral("录制推流服务异常退出，正在重新启动…");
        break;
    case ObsRunNotice::ServerGaveUp:
        m_pushNotice = QStringLiteral("录制推流服务多次异常退出，推流和录制已停止");
        obsRecordErrorWarn(QStringLiteral("录制推流服务多次异常退出，推流和录制已停止，请重新进入课堂！"));
        break;
    case ObsRunNotice::PushDown:
        m_pushNotice = QStringLiteral("直播推流已中断，正在重新连接…");
        break;
    case ObsRunNotice::PushLost:
        m_pushNotice = QStringLiteral("直播推流已中断");
        obsRecordErrorWarn(QStringLiteral("推流失败,会导致回放异常，请重新进入课堂！"));
        break;
    case ObsRunNotice::Recording:
        // Clears the recording's text alone; a push that is still down stays on display.
        m_recordNotice.clear();
        break;
    case ObsRunNotice::RecordNoSpace:
        m_recordNotice = QStringLiteral("磁盘空间不足，录制已停止");
        break;
    case ObsRunNotice::RecordStopped:
        m_recordNotice = QStringLiteral("本地录制异常停止，会导致回放异常");
        break;
    case ObsRunNotice::NoRecordSpace:
        m_recordNotice = QStringLiteral("磁盘空间不足，本节课无法录制，请删除部分无用文件");
        break;
    case ObsRunNotice::NoRecording:
        m_recordNotice = QStringLiteral("本地录制启动失败，本节课无法录制");
        break;
    case ObsRunNotice::Stopped:
        m_pushNotice.clear();
        m_recordNotice.clear();
        break;
    }
    showRecordState();
}

void CDovivavMainWindow::showRecordState()
{
    QStringList lines;
    // The push comes first. With one text empty the other stands alone, without the separator.
    for (const QString& line : {m_pushNotice, m_recordNotice}) {
        if (!line.isEmpty())
            lines << line;
    }
    if (lines.isEmpty()) {
        // Hidden, not deleted, so the next notice uses the same tip again.
        if (m_recordStateTip)
            m_recordStateTip->hide();
        return;
    }
    if (!m_recordStateTip) {
        m_recordStateTip = new CMessageTip(this, CMessageTip::Wrong);
        m_recordStateTip->setObjectName(QStringLiteral("recordStateTip"));
        m_recordStateTip->setAutoClose(false);
        // Below the push warning's place.
        m_recordStateTip->setYOffset(70);
    }
    m_recordStateTip->showText(lines.join(QStringLiteral("；")), this, false, CMessageTip::Wrong, QString());
}

// Shows a tip that stays and a box with the choice to go on or leave. Going on hides the tip too.
void CDovivavMainWindow::obsRecordErrorWarn(const QString& text)
{
    // One warning at a time: while its box is open, later failures only log.
    if (m_pushWarnBox) {
        qInfo() << "classroom: a push warning is open already:" << text;
        return;
    }
    if (!m_pushWarnTip) {
        m_pushWarnTip = new CMessageTip(this, CMessageTip::Wrong);
        m_pushWarnTip->setAutoClose(false);
        m_pushWarnTip->setYOffset(25);
    }
    m_pushWarnTip->showText(text, this, false, CMessageTip::Wrong, QString());
    auto* box = new CYqMessageBox(this, true, 0);
    box->hideCloseBt();
    box->setLeftBtText(QStringLiteral("继续上课"));
    box->setRightBtText(QStringLiteral("立即退出"));
    box->setMsgText(text + QStringLiteral("(如重新进入课堂后问题还存在，请重启电脑解决)"));
    connect(box, &YqBaseMsgBox::sigBtLeftClicked, m_pushWarnTip, &QWidget::hide);
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CDovivavMainWindow::onBackToClassOut);
    // The first pointer blocks a second warning of either kind; the second one marks this box as
    // one that a recovered push may close.
    m_pushWarnBox = box;
    m_pushErrorBox = box;
    box->show();
}

// ---- handlers --------------------------------------------------------------------------------

void CDovivavMainWindow::removeStageSeats(const TableWallInfo& change, bool ownRequest)
{
    // During a placement the seats it has not made yet are staged too: wait for them.
    if (m_placement) {
        // The answer's data is not held beyond the handler, so the waiting change takes its own
        // copy. As a stage change it is dropped if a whole list arrives first.
        const TableWallInfo copy = change;
        afterPlacement([this, copy, ownRequest] { removeStageSeats(copy, ownRequest); }, true);
        return;
    }
    for (const QString& id : change.offUsers) {
        if (!getCameraDisplayWidget(id))
            qDebug() << "classroom: step-down of" << id << "who has no seat";
    }
    if (!change.offUsers.isEmpty()) {
        const QSet<QString> leaving(change.offUsers.cbegin(), change.offUsers.cend());
        // The users who stay form the new list, and startPlacement removes whoever is missing from
        // it. All of them have seats already, so no new ones are made.
        QList<YqUserInfo> staying;
        for (CCameraDisplayWidget* seat : m_studentCameraWidgets) {
            if (!leaving.contains(seat->userId()))
                staying << seat->userInfo();
        }
        startPlacement(staying, false, false);
    }
    // The part below belongs to the client whose own request was acknowledged; for events about
    // others' requests it ends here.
    if (!ownRequest)
        return;
    QStringList& onStage = CYqYavCore::instance()->courseInfo.onWallStudentIds;
    for (const QString& id : change.onUsers) {
        // Checked against the list to keep each id in it once.
        if (!id.isEmpty() && !onStage.contains(id))
            onStage << id;
    }
    for (const QString& id : change.offUsers)
        onStage.removeAll(id);
    if (m_chatWidget)
        m_chatWidget->updateCurrentStatistics(false, QString());
    // startPlacement has already taken the leaving seats out of the list, so its being empty is up
    // to date even if the placement still goes on.
    CVideoPKManager::instance()->setAllStepDown(m_studentCameraWidgets.isEmpty());
}

void CDovivavMainWindow::moveStageSeats(const TableWallInfo& moves, const QString& kind)
{
    if (m_placement) {
        const TableWallInfo copy = moves;
        afterPlacement([this, copy, kind] { moveStageSeats(copy, kind); }, true);
        return;
    }
    const bool known = kind == kTable || kind == kWall;
    if (!known)
        qWarning() << "classroom: a move to" << kind << "is left out";
    QHash<QString, int> indexOf;
    indexOf.reserve(moves.onUsers.size());
    // Runs backwards so that earlier mentions overwrite later ones. For a, b, a the entry for a is
    // first 2 and ends as 0.
    for (int i = moves.onUsers.size() - 1; i >= 0; --i)
        indexOf.insert(moves.onUsers.at(i), i); // the first mention of a user counts
    QList<YqUserInfo> records;
    for (CCameraDisplayWidget* seat : m_studentCameraWidgets) {
        const int index = indexOf.value(seat->userId(), -1);
        if (known && index >= 0) {
            // Positions belong to users by index. A user beyond the end of that list keeps the old
            // place.
            if (index < moves.positions.size())
                updateStudentCameraPos(seat->userInfo(), kind, moves.positions.at(index));
            else
                qWarning() << "classroom: a move of" << seat->userId() << "without its position is left out";
        }
        // Seats that do not move go into the list as well, since startPlacement removes everyone
        // it does not find there.
        records << seat->userInfo();
    }
    for (const QString& id : moves.onUsers) {
        if (!getCameraDisplayWidget(id))
            qDebug() << "classroom: move of" << id << "who has no seat";
    }
    // The records now hold the new kind while the widgets still have the old state.
    // placeStageEntry sees the difference and carries out the move.
    startPlacement(records, false, false);
}

void CDovivavMainWindow::openRealTimeVoice(QList<YqSimpleUserInfo> users)
{
    // The list is passed by value, so the robot mark from the student list can be added for the
    // panel.
    for (YqSimpleUserInfo& user : users) {
        if (!m_studentListWidget)
            break;
        if (const YqUserInfo* listed = m_studentListWidget->getUserInfoById(user.userId)) {
            user.robot = listed->robot;
            m_studentListWidget->updateUserLianMaiStatus(user.userId, true);
        }
    }
    // Makes sure the panel exists, so the lines below need no null check.
    createRealTimeVoiceWidget();
    m_realTimeVoiceWidget->openRTVoice(users);
    m_realTimeVoiceWidget->show();
    if (aiPlayerInClass()) {
        qInfo() << "==start pull ai media";
        CSocketControl::instance()->imitationLiveMediaProgress({}, QString());
    }
    processWidgetLevel();
}

void CDovivavMainWindow::closeRealTimeVoice(const QList<YqSimpleUserInfo>& closed)
{
    // A copy, because the stage mark is filled in for the panel below.
    QList<YqSimpleUserInfo> users = closed;
    for (YqSimpleUserInfo& user : users) {
        // A user the placement going on is seating is on the stage: the panel leaves the
        // microphone to the seat.
        user.onTableOrWall = seatedOrBeingSeated(user.userId);
        if (m_studentListWidget)
            m_studentListWidget->updateUserLianMaiStatus(user.userId, false);
    }
    if (m_realTimeVoiceWidget) {
        m_realTimeVoiceWidget->closeRTVoice(users);
        // Asks the panel after the closing, so the PK learns whether anyone is still connected by
        // voice.
        if (CYqYavCore::instance()->isSelfTeacher()) {
            QList<YqUserInfo> left;
            m_realTimeVoiceWidget->getLianMaiUserInfos(left);
            CVideoPKManager::instance()->setAllMicDown(left.isEmpty());
        }
    }
    CYqYavCore* core = CYqYavCore::instance();
    if (!core->isAiLesson() || !core->appConfig.serverAppConfig.openAiPlayerMacV2)
        return;
    // The hidden AI tiles of exactly the users whose voice ended.
    for (const YqSimpleUserInfo& user : users) {
        // Leaves the inner loop after one hit: takeAt shortens the list, and at most one tile is
        // removed for each mention of a user.
        for (int i = 0; i < m_aiVideoCameraWidgets.size(); ++i) {
            if (m_aiVideoCameraWidgets.at(i)->userId() == user.userId) {
                delete m_aiVideoCameraWidgets.takeAt(i);
                break;
            }
        }
    }
}

// Returns true for an event of the stage, praise or voice kind even when it failed or came without
// data, so it counts as handled. False hands it on.
bool CDovivavMainWindow::handlOnTableResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload)
{
    const int code = int(type);
    switch (code) {
    case SE_ON_TABLE_ACK:
    case SE_ON_TABLE_EVENT:
    case SE_ON_WALL_ACK:
    case SE_ON_WALL_EVENT: {
        if (status != 0) {
            toast(QStringLiteral("上台操作失败"), this);
            return true;
        }
        const TableWallInfo* info = payload.as<TableWallInfo>();
        if (!info)
            return true;
        int group = -1;
        if (code == SE_ON_TABLE_ACK || code == SE_ON_TABLE_EVENT) {
            group = info->groupSeq;
            track(QStringLiteral("otrev"));
        }
        // The answer to a step-up is not seated directly. The whole list is requested, and
        // SE_WALL_USERS_ACK below places it. Wall step-ups ask with -1, table ones with their
        // group's number.
        CSocketControl::instance()->wallUsers(group);
        // Told only to the client that asked, and only for a single user's step-up, not a whole
        // group's.
        if ((code == SE_ON_TABLE_ACK || code == SE_ON_WALL_ACK) && !info->appletUsers.isEmpty() && group == -1)
            showCenterMessageTip(QString::fromUtf8(kAppletTip));
        return true;
    }
    case SE_OFF_TABLE_ACK:
    case SE_OFF_TABLE_EVENT:
    case SE_OFF_WALL_ACK:
    case SE_OFF_WALL_EVENT:
        if (status != 0)
            toast(QStringLiteral("下台操作失败"), this);
        else if (const TableWallInfo* info = payload.as<TableWallInfo>())
            removeStageSeats(*info, code == SE_OFF_TABLE_ACK || code == SE_OFF_WALL_ACK);
        return true;
    case SE_MOVE_POSITION_ACK:
    case SE_MOVE_POSITION_EVENT:
        if (status != 0)
            toast(QStringLiteral("上台移动操作失败"), this);
        else if (const TableWallInfo* info = payload.as<TableWallInfo>())
            moveStageSeats(*info, text);
        return true;
    case SE_WALL_USERS_ACK: {
        // A failed request leaves the present seats alone.
        if (status != 0)
            return true;
        const QList<YqUserInfo>* listed = payload.as<QList<YqUserInfo>>();
        const QList<YqUserInfo> users = listed ? *listed : QList<YqUserInfo>();
        // A whole number as the text means that the microphones of the table seats stay off; any
        // other text lets them be opened.
        manageUserOnTabelAndWall(users, isDecimalInteger(text), false);
        classroomstage::rebuildIdLists(users);
        if (m_chatWidget)
            m_chatWidget->updateCurrentStatistics(false, QString());
        return true;
    }
    case SE_PRAISE_ACK:
    case SE_PRAISE_EVENT:
        if (status != 0)
            toast(QStringLiteral("表扬失败"), this);
        else if (PraiseInfo* info = payload.as<PraiseInfo>())
            processUserPraise(info);
        return true;
    case SE_OPEN_RT_VOICE_ACK:
    case SE_CLOSE_RT_VOICE_ACK:
        // Only a negative status is a failure here, unlike the stage answers above, where anything
        // but 0 is.
        if (status < 0) {
            if (m_centerMessageTip)
                m_centerMessageTip->showText(QStringLiteral("操作失败"), this, true, CMessageTip::Wrong, text);
        } else if (const OpenRTVoiceInfo* info = payload.as<OpenRTVoiceInfo>()) {
            if (!info->appletUserIds.isEmpty() && info->groupSeq == -1)
                showCenterMessageTip(QString::fromUtf8(kAppletTip));
        }
        return true;
    case SE_OPEN_RT_VOICE_EVENT:
    case SE_CLOSE_RT_VOICE_EVENT: {
        const QList<YqSimpleUserInfo>* users = payload.as<QList<YqSimpleUserInfo>>();
        if (!users || users->isEmpty())
            return true;
        if (code == SE_OPEN_RT_VOICE_EVENT)
            openRealTimeVoice(*users);
        else
            closeRealTimeVoice(*users);
        return true;
    }
    default:
        return false;
    }
}

// Applies a switch of camera or microphone to whatever shows the user, then adjusts the engine's
// subscription. Lecturer, seats and PK members each keep their own state, so all of them are gone
// through.
void CDovivavMainWindow::applyMediaControl(const MediaControlInfo& control)
{
    if (control.mediaType != YqGlobal::MediaCamera && control.mediaType != YqGlobal::MediaMicrophone) {
        qWarning() << "classroom: media control of unknown device" << control.mediaType << "left out";
        return;
    }
    // A switch of students waits for a placement going on: the seats it has not made yet are
    // theirs too. The lecturer's own seat is no part of it.
    const QString lecturer = m_teacherCameraWidget ? m_teacherCameraWidget->userId() : QString();
    // An order that names only the lecturer or empty ids has nothing to do with the seats and runs
    // at once. One student among the ids makes the whole order wait.
    const bool students = std::any_of(control.userIds.cbegin(), control.userIds.cend(),
                                      [&lecturer](const QString& id) { return !id.isEmpty() && id != lecturer; });
    if (m_placement && students) {
        afterPlacement([this, control] { applyMediaControl(control); }, false);
        return;
    }
    const auto media = static_cast<YqGlobal::MediaType>(control.mediaType);
    const bool microphone = media == YqGlobal::MediaMicrophone;
    const bool aiPlayer = aiPlayerInClass();
    CVideoPKManager* pk = CVideoPKManager::instance();
    QList<YqUserInfo> changed;
    for (const QString& id : control.userIds) {
        if (id.isEmpty())
            continue;
        // A bare record with the id, the role and the one switch in question. The other switch
        // keeps its default, and mediaKind below tells the engine which stream is meant.
        YqUserInfo user;
        user.userId = id;
        user.role = control.role;
        (microphone ? user.onMic : user.onVideo) = !control.off;
        changed << user;
        if (m_teacherCameraWidget && m_teacherCameraWidget->userId() == id) {
            m_teacherCameraWidget->updateMediaInfo(media, control.off);
            if (aiPlayer && microphone)
                m_teacherCameraWidget->muteQtAvAudio(control.off);
            else if (aiPlayer)
                m_teacherCameraWidget->showOrHidePlayer(!control.off);
            // The lecturer has neither a student seat nor a PK place, so the rest of the loop is
            // skipped.
            continue;
        }
        for (CCameraDisplayWidget* seat : m_studentCameraWidgets) {
            if (seat->userId() != id)
                continue;
            seat->updateMediaInfo(media, control.off);
            if (aiPlayer && microphone)
                seat->muteQtAvAudio(control.off);
        }
        // The mute-all button sums up the table seats, so it is worked out anew after each change.
        onTableCameraMicStateChange();
        if (pk->isPkStartStage())
            pk->updatePKUserMedia(id, control.mediaType, control.off);
    }
    if (changed.isEmpty())
        return;
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // The displays are already updated at this point. Only the stream is left alone, by the same
    // rule as in subscribeHolder: outside the drill room the teacher is not subscribed.
    if (rooms->hasDrillRoom() && !rooms->inDrillRoom() && control.role == QLatin1String("TEACHER"))
        return;
    // The number comes from the room and is about to be cast to an enum, so anything outside 1 to
    // 3 is refused first.
    if (control.mediaKind < 1 || control.mediaKind > 3) {
        qWarning() << "classroom: subscription of unknown kind" << control.mediaKind << "left out";
        return;
    }
    CYqAgoraControl::instance()->subscribeControl(static_cast<YqGlobal::SubscribeType>(control.mediaKind), changed);
}

bool CDovivavMainWindow::handlDeviceResponse(SignalEventType type, const QString& text, int status, SocketPayload& payload)
{
    if (type == SE_DEVICE_STATE_EVENT) {
        DeviceState* state = payload.as<DeviceState>();
        // The text carries the id of the user whose device changed; without it the state belongs
        // to nobody.
        if (!state || text.isEmpty())
            return true;
        if (m_studentListWidget)
            m_studentListWidget->deviceStateChange(text, state);
        // The seat of a user the placement going on has not reached yet shows it too.
        afterPlacement([this, id = text, shown = *state]() mutable {
            // The seat is looked up when the change runs, not when it is queued. The state is a
            // copy held by the lambda, which is mutable because the seat takes a non-const
            // pointer.
            if (CCameraDisplayWidget* seat = getCameraDisplayWidget(id))
                seat->deviceStateChange(&shown);
        }, false);
        return true;
    }
    if (type == SE_MEDIA_CONTROL) {
        if (status == 0) {
            // A control without data or with an error status is dropped, but still counts as
            // handled.
            if (const MediaControlInfo* control = payload.as<MediaControlInfo>())
                applyMediaControl(*control);
        }
        return true;
    }
    return false;
}

// Deals with the failures of chat messages and emotions. The first kind is finished here; for the
// second the toast is shown and the result is still false, so the event goes on to whoever is
// asked next.
bool CDovivavMainWindow::handlInteractiveResponse(SignalEventType type, const QString& text, int status, SocketPayload&)
{
    if (type == SE_CHAT_MESSAGE_FAILED) {
        if (status != 0 && m_centerMessageTip)
            m_centerMessageTip->showText(QStringLiteral("消息发送失败"), this, true, CMessageTip::Wrong, text);
        return true;
    }
    if (type == SE_SEND_EMOTION_FAILED && status != 0) {
        QString message = tr("failed to send emotion");
        // The text holds the room's reason. A known word picks a more exact message, and the
        // general one stays for the rest.
        if (text.contains(QLatin1String("chat_forbidden")))
            message = tr("You have been forbid chat");
        else if (text.contains(QLatin1String("chat_content_length_over_limit")))
            message = tr("Chat message is over limit");
        toast(message, this);
    }
    return false;
}

bool CDovivavMainWindow::handlMediaResponse(SignalEventType type, const QString&, int status, SocketPayload& payload)
{
    const int code = int(type);
    // Relies on the media events lying between the open and the close event in the enum. A new one
    // outside that range would not get here.
    if (code < SE_OPEN_MEDIA_EVENT || code > SE_CLOSE_MEDIA_EVENT)
        return false;
    MediaInfo* info = payload.as<MediaInfo>();
    // Answers with an error or without data are consumed, so no player is touched by them.
    if (status != 0 || !info)
        return true;
    switch (code) {
    case SE_OPEN_MEDIA_EVENT: {
        const QRect area = coursewareArea();
        // coursewareArea answers in window coordinates, while the player is given a place on the
        // screen, hence the mapping of the corner. The size stays the same.
        ClassroomMediaSeams::playerOpen(info, QRect(mapToGlobal(area.topLeft()), area.size()), this);
        // The new player may cover the seats and tools, so the order of the widgets is set again.
        processWidgetLevel();
        break;
    }
    case SE_REFRESH_MEDIA_PROGRESS_EVENT:
        ClassroomMediaSeams::playerRefresh(info);
        break;
    case SE_PAUSE_MEDIA_EVENT:
        ClassroomMediaSeams::playerPause(info);
        break;
    case SE_RESUME_MEDIA_EVENT:
        ClassroomMediaSeams::playerResume(info);
        break;
    case SE_ADJUST_MEDIA_POSITION_EVENT:
        ClassroomMediaSeams::playerAdjust(info);
        break;
    case SE_CLOSE_MEDIA_EVENT:
        ClassroomMediaSeams::playerClose(info);
        break;
    }
    return true;
}
