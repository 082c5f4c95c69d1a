/*
 * Draws and runs one person's seat: picture or placeholder, name, microphone, volume and
 * role-dependent buttons. The constructor sizes the seat, builds the children and applies theme
 * and lesson state; later calls change m_userInfo and the buttons' checked flags, from which
 * update methods derive glyphs and visibility. A student seat's press fixes either a corner resize
 * or a drag, mouse moves carry it out, and the release settles the seat in the top row, on the
 * wall, at its old place or off the table. In AI lessons a player can take over from the live
 * frames.
 */
#include "CCameraDisplayWidget.h"

#include "CCameraHoverToolArrowWidget.h"
#include "CElidedLabel.h"
#include "CImageWidget.h"
#include "CLabelHead.h"
#include "CPriseBtn.h"
#include "CRequestGuard.h"
#include "RequestAsks.h"
#include "CSocketControl.h"
#include "CTableMicController.h"
#include "CTipsWidget.h"
#include "CToastMessage.h"
#include "CYqAgoraControl.h"
#include "CYqNetworkRequest.h"
#include "CYqYavPlayer.h"
#include "CYqYavPlayerManager.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "SeatResources.h"
#include "SeatServices.h"
#include "UrlUtility.h"
#include "YqLessonWords.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QEvent>
#include <QJsonValue>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>

namespace {

const char kRoleCode[] = "0090";
constexpr int kVolumeBars = 10;
const QString kUnlitBar = QStringLiteral("background-color:rgba(255,255,255,0.2);");
const QString kLitBar = QStringLiteral("background-color:#44D27D;");

void track(const QString& eventId)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(eventId, QLatin1String(kRoleCode));
}

// The button comes back without text. Its picture is a private-use character set later by the
// caller or an update method, such as 0xE657 for a muted microphone, so a button that nobody
// updates stays blank.
QPushButton* glyphButton(QWidget* parent, bool checkable)
{
    auto* button = new QPushButton(parent);
    button->setCheckable(checkable);
    IconGlyph::apply(button, 14);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;color:rgba(255,255,255,0.8);}"
                                         "QPushButton:disabled{color:rgba(255,255,255,0.3);}"));
    return button;
}

// Starts hidden; deviceStateChange shows the mark when the device is reported as not working.
QLabel* deviceMark(QWidget* parent)
{
    auto* mark = new QLabel(QString(QChar(0xE6C5)), parent);
    IconGlyph::apply(mark, 18);
    mark->setAlignment(Qt::AlignCenter);
    mark->setStyleSheet(QStringLiteral("QLabel{color:#ff0000;background:transparent;}"));
    mark->hide();
    return mark;
}

// Dereferenced without a test, so the core must exist before the first seat is made. The reference
// is const; onBtMirrorClicked, which changes a setting, goes through instance() instead.
const CYqYavCore& core()
{
    return *CYqYavCore::instance();
}

} // namespace

// The order matters: the size is set before the children are laid out, the player needs m_shade to
// stack under, and the theme and lesson steps write to children that buildChildren has made.
CCameraDisplayWidget::CCameraDisplayWidget(RoleType role, StatusType status, const YqUserInfo& user,
                                           CDovivavMainWindow* window, QWidget* parent)
    : QWidget(parent)
    , onWallState(status == StatusWall ? 1 : 0)
    , handsUp(user.handsUp)
    , firstFramePending(role == RoleStudent)
    , m_role(role)
    , m_userInfo(user)
    , m_window(window)
    , m_windowGuard(SeatServices::widgetOf(window))
{
    initSeatResources();
    setObjectName(QStringLiteral("CameraDisplayWidget"));
    changeDefaultSize();
    // This can show the seat before it has any children, so layoutChildren and changeWindowFlags
    // both test m_background first.
    if (status == StatusWall && core().isUseCefSelfRendering())
        changeWindowFlags();
    setAttribute(Qt::WA_TranslucentBackground);
    buildChildren();
    createAiPlayer();
    appThemeColorChanged();
    // For a lecturer seat this replaces the user passed in with the teacher or tutor of the
    // course; in a REC room the passed user stays.
    if (!core().isRECRoom())
        lessonStateChange(false);
    // lessonStateChange returns early for a student and is skipped in a REC room, so without this
    // call the microphone button of such a seat would have no glyph yet.
    updateMicBtState();
    if (m_praiseButton)
        m_praiseButton->setEnabled(core().isSelfClassHolder() && m_userInfo.online);
}

CCameraDisplayWidget::~CCameraDisplayWidget()
{
    // The manager made the player, so the manager deletes it.
    if (m_player)
        CYqYavPlayerManager::instance()->deletePlayer(m_player);
    m_player = nullptr;
}

// Siblings made later lie above earlier ones, so the order of creation here is also the stacking
// order: background, robot discs, picture, shade, then the controls. Children that depend on the
// role or the viewer stay null when they are not made, which is why the other methods test them
// before use.
void CCameraDisplayWidget::buildChildren()
{
    const CYqYavCore& c = core();
    const bool student = m_role == RoleStudent;
    const bool staffViewer = c.isSelfTeacher() || c.isSelfTutor();

    m_background = new QWidget(this);
    m_head = new CLabelHead(m_background);
    m_head->setStyleSheet(QStringLiteral("background:transparent;"));
    if (student && m_userInfo.robot) {
        m_robotRing = new QLabel(this);
        m_robotDisc = new QLabel(this);
        if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
            network->getHeadPicture(m_userInfo.avatar, m_head);
    }

    m_picture = new CImageWidget(this);
    if (!m_userInfo.onVideo)
        m_picture->hide();
    // Without tracking, move events come only while a button is held, and the corner cursors would
    // not appear on hover. The picture covers the whole seat, so it needs tracking as well.
    if (student) {
        setMouseTracking(true);
        m_picture->setMouseTracking(true);
    }

    m_shade = new QWidget(this);
    // The shade lies over the bottom 35 pixels of the picture; letting the mouse through keeps
    // that strip usable for presses and drags.
    m_shade->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shade->setStyleSheet(QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 rgba(0,0,0,0),"
                                          "stop:1 rgba(0,0,0,0.2));border-radius:4px;"));

    m_micButton = glyphButton(this, true);
    // Checked means muted. A click toggles the flag before clicked is emitted, so the slot already
    // reads the new state.
    m_micButton->setChecked(!m_userInfo.onMic);
    connect(m_micButton, &QPushButton::clicked, this, &CCameraDisplayWidget::onBtMicClicked);
    new CRequestGuard({m_micButton}, this);

    if (staffViewer) {
        m_handsUpCircle = new QWidget(this);
        m_handsUpCircle->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_handsUpCircle->setStyleSheet(QStringLiteral("background-color:rgba(0,0,0,0.5);border-radius:18px;"));
        m_handsUpIcon = new QLabel(m_handsUpCircle);
        m_handsUpIcon->setGeometry(5, 5, 26, 26);
        m_handsUpCircle->setVisible(handsUp);
    }

    m_name = new CElidedLabel(this);
    m_name->setStyleSheet(QStringLiteral("QLabel{color:#FFFFFF;background:transparent;}"));

    // The camera and mirror buttons are made together, so code that has found m_cameraButton may
    // use m_mirrorButton without a second test.
    if (!student && staffViewer) {
        m_cameraButton = glyphButton(this, true);
        m_cameraButton->setChecked(!m_userInfo.onVideo);
        connect(m_cameraButton, &QPushButton::clicked, this, &CCameraDisplayWidget::onBtCameraClicked);
        new CRequestGuard({m_cameraButton}, this);
        m_mirrorButton = glyphButton(this, true);
        m_mirrorButton->setChecked(c.appConfig.mirrorEnabled);
        m_mirrorButton->setText(QString(QChar(c.appConfig.mirrorEnabled ? 0xE72D : 0xE72C)));
        connect(m_mirrorButton, &QPushButton::clicked, this, &CCameraDisplayWidget::onBtMirrorClicked);
        // The picture flips at once: a second press before the reply would race the first.
        m_mirrorGuard = new CRequestGuard({m_mirrorButton}, this);
        qInfo() << "==serverConfig.openBeauty" << (c.appConfig.serverAppConfig.openBeautyMac ? "true" : "false");
        if (c.appConfig.serverAppConfig.openBeautyMac && !c.isSelfStudent()) {
            m_beautyButton = glyphButton(this, false);
            m_beautyButton->setText(QString(QChar(0xE72E)));
            connect(m_beautyButton, &QPushButton::clicked, this, &CCameraDisplayWidget::onBtBeautyClicked);
        }
    }

    if (student) {
        m_praiseButton = new CPriseBtn(this, m_userInfo.thumbUpCount);
        connect(m_praiseButton, &QPushButton::clicked, this, &CCameraDisplayWidget::onBtPraiseClicked);
        // The marks show for a teacher or a tutor who looks at the seat.
        if (staffViewer) {
            m_micDeviceMark = deviceMark(this);
            m_videoDeviceMark = deviceMark(this);
            m_micDeviceMark->installEventFilter(this);
            m_videoDeviceMark->installEventFilter(this);
        }
    }

    updateName();
    m_volumeBox = new QWidget(this);
    // White at 20 %: a translucent background, not an opacity effect, which would render the box
    // off-screen at every repaint of the seat.
    m_volumeBox->setStyleSheet(QStringLiteral("background-color:rgba(255,255,255,51);border-radius:2px;"));
    // The bars are children of the seat, not of m_volumeBox, so hiding the box does not hide them;
    // showOrHideVolumeWidget handles both.
    for (int i = 0; i < kVolumeBars; ++i) {
        auto* bar = new QLabel(this);
        bar->setStyleSheet(kUnlitBar);
        m_volumeBars << bar;
    }

    if (!student) {
        m_logo = new QLabel(this);
        m_logo->setStyleSheet(c.isRECRoom() ? QStringLiteral("border-image:url(:res/images/halbrooklogo.png);")
                                            : QStringLiteral("border-image:url(:res/images/yavellogo.png);"));
    }

    if (c.isSelfStudent()) {
        m_micButton->setEnabled(false);
        if (m_praiseButton)
            m_praiseButton->setEnabled(false);
    }
    // The resize in the constructor came before the children existed, so they get their first
    // geometry here.
    layoutChildren();
}

void CCameraDisplayWidget::layoutChildren()
{
    // A resize event can arrive before buildChildren has run; there is nothing to place then.
    if (!m_background)
        return;
    const int W = width();
    const int H = height();
    const bool student = m_role == RoleStudent;
    m_background->setGeometry(0, 0, W, H);
    if (student) {
        // The head takes 40 % of the width and is centred by its half, W / 5. For W = 200 it is 80
        // wide and goes from x = 60 to 140. The height follows the width too, which keeps it
        // square.
        const int G = 40 * W / 100;
        m_head->setGeometry(W / 2 - W / 5, H / 2 - W / 5, G, G);
        if (m_robotRing) {
            // The ring is one pixel larger on each side, and a radius of half its side makes it a
            // circle: for G = 80 the side is 82 and the radius 41.
            m_robotRing->setGeometry(W / 2 - W / 5 - 1, H / 2 - W / 5 - 1, G + 2, G + 2);
            m_robotRing->setStyleSheet(QStringLiteral("background-color:rgba(255,255,255,0.2);border-radius:%1px;").arg((G + 2) / 2));
            m_robotDisc->setGeometry(m_head->geometry());
            m_robotDisc->setStyleSheet(QStringLiteral("background-color:rgba(0,0,0,0.5);border-radius:%1px;").arg(W / 5));
            // Lowering the ring first and the background second leaves the background at the very
            // bottom, with the ring above it and the disc above the ring. In the other order the
            // background would cover the ring.
            m_robotRing->lower();
            m_background->lower();
        }
    } else {
        m_head->setGeometry(W / 2 - 120, H / 2 - 120, 240, 240);
    }
    m_picture->changeSize(W, H);
    m_picture->move(0, 0);
    if (m_player)
        m_player->setGeometry(0, 0, W, H);
    m_shade->setGeometry(0, H - 35, W, 35);
    m_micButton->setGeometry(6, H - 27, 22, 22);
    if (m_handsUpCircle)
        m_handsUpCircle->setGeometry(W - 41, 5, 36, 36);
    // The name starts at x = 33, so its width decides what it leaves free on the right: with a
    // camera button it ends at W - 75, exactly where the beauty button begins.
    int nameWidth = W - 38;
    if (student)
        nameWidth = W - 73;
    else if (m_cameraButton)
        nameWidth = W - 108;
    m_name->setGeometry(33, H - 25, nameWidth, 20);
    if (m_cameraButton)
        m_cameraButton->setGeometry(W - 27, H - 27, 22, 22);
    if (m_mirrorButton)
        m_mirrorButton->setGeometry(W - 51, H - 27, 22, 22);
    if (m_beautyButton)
        m_beautyButton->setGeometry(W - 75, H - 27, 22, 22);
    if (m_praiseButton) {
        m_praiseButton->setGeometry(W - 49, H - 23, 49, 15);
        // A student's name reaches to W - 40 while this button starts at W - 49; raising the
        // button keeps it on top in the shared 9 pixels.
        m_praiseButton->raise();
    }
    if (m_micDeviceMark)
        m_micDeviceMark->setGeometry(6, H - 25, 20, 20);
    if (m_videoDeviceMark)
        m_videoDeviceMark->setGeometry(W - 25, 5, 20, 20);
    m_volumeBox->setGeometry(11, H - 70, 10, 42);
    // Ten bars, 2 pixels high and 4 apart, run from H - 68 down to H - 30 and leave 2 pixels of
    // the box free above and below. Bar 0 is the top one.
    for (int i = 0; i < m_volumeBars.size(); ++i)
        m_volumeBars[i]->setGeometry(13, H - 68 + 4 * i, 6, 2);
    if (m_logo)
        m_logo->setGeometry(W - 104, 10, 94, 22);
    // The tip exists only while showDrillRoomTipImage has it on, so it is looked up by name
    // instead of being kept in a member.
    if (auto* tip = m_background->findChild<QLabel*>(QStringLiteral("drill_room_tip_image")))
        tip->setGeometry(W / 2 - 115, H / 2 - 97, 231, 194);
}

void CCameraDisplayWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
    // The first resize event carries an old size of (-1, -1); expandedTo turns it into (0, 0)
    // before the 2 pixels of margin are added.
    repaintTrail(event->oldSize().expandedTo(QSize(0, 0)) + QSize(2, 2));
}

// Repaints the part of the parent that the seat covered at m_lastParentPlace, which mouseMoveEvent
// stores before it moves the seat. A seat that is a window of its own leaves nothing to repaint in
// the parent.
void CCameraDisplayWidget::repaintTrail(const QSize& size)
{
    // A seat that was never on screen left no trail: its first show asks for no repaint.
    if (isVisible() && !(windowFlags() & (Qt::Window | Qt::Dialog | Qt::Popup)) && parentWidget())
        parentWidget()->update(QRect(m_lastParentPlace, size));
}

// ---- frames, volume, media and device results ------------------------------------------------

void CCameraDisplayWidget::setImage(const QString& uid, const QImage& image)
{
    // Frames of other users are dropped, and so are all frames while the seat's own id is empty,
    // as after lessonStateChange(true). While the AI player has the seat, live frames must not
    // replace its picture.
    if (uid != m_userInfo.userId || uid.isEmpty() || image.isNull() || aiVideoPlaysInLesson())
        return;
    m_image = image;
    m_picture->setImage(image);
    // Runs once per seat, and only for students, as the constructor sets the flag for them alone.
    // The picture may have been hidden because the video was off, so the first frame shows it.
    if (firstFramePending) {
        firstFramePending = false;
        m_picture->show();
        if (!restored)
            armFirstImageNotice();
    }
}

void CCameraDisplayWidget::armFirstImageNotice()
{
    // The seat is the timer's context, so a seat deleted within the two seconds emits nothing.
    // onWallState is read when the timer fires, not when it is armed, so a seat moved meanwhile
    // reports its new place.
    QTimer::singleShot(2000, this, [this] {
        if (onWallState == 0 || onWallState == 1)
            emit sigFirstImageDisplay(YavClientGlobal::StepUpType(onWallState), m_userInfo.userId);
    });
}

void CCameraDisplayWidget::triggerWonderfulMoment()
{
    armFirstImageNotice();
}

void CCameraDisplayWidget::setAudioVolumeIndication(int volume)
{
    if (aiVideoPlaysInLesson())
        return;
    m_volume = qBound(0, volume, 255);
    // Integer division rounds down: volume 128 gives 1280 / 255 = 5 bars, and 25 still gives none.
    const int lit = m_volume * kVolumeBars / 255;
    // Volume reports can come often; setting ten style sheets is skipped while the number of lit
    // bars stays the same.
    if (lit == m_litBars)
        return;
    m_litBars = lit;
    // Bar 0 is at the top, so the lit ones are the last in the list and the meter fills from the
    // bottom: with 5 lit, bars 5 to 9 change colour.
    for (int i = 0; i < m_volumeBars.size(); ++i)
        m_volumeBars[i]->setStyleSheet(i < kVolumeBars - lit ? kUnlitBar : kLitBar);
}

void CCameraDisplayWidget::updateMediaInfo(YqGlobal::MediaType type, bool closed)
{
    // While the drill room tip covers the seat, nobody but the teacher sees the camera or
    // microphone as open, whatever the report says.
    if (!core().isSelfTeacher() && drillRoomTipShown)
        closed = true;
    if (type == YqGlobal::MediaCamera) {
        m_userInfo.onVideo = !closed;
        // The flag is set first because updateCameraBtState reads it back. That method does
        // nothing on a seat without a camera button, so the picture's visibility is also set
        // directly here.
        if (m_cameraButton)
            m_cameraButton->setChecked(closed);
        m_picture->setVisible(!closed);
        updateCameraBtState();
    } else if (type == YqGlobal::MediaMicrophone) {
        m_userInfo.onMic = !closed;
        m_micButton->setChecked(closed);
        updateMicBtState();
    }
}

void CCameraDisplayWidget::deviceStateChange(DeviceState* state)
{
    if (!state)
        return;
    m_audioOk = state->audio;
    m_videoOk = state->video;
    m_networkOk = state->network;
    m_userInfo.audioDeviceOk = state->audio;
    m_userInfo.videoDeviceOk = state->video;
    m_userInfo.networkOk = state->network;
    // The mark takes the microphone button's place, so exactly one of the two is shown.
    if (m_micDeviceMark) {
        m_micDeviceMark->setVisible(!m_audioOk);
        m_micButton->setVisible(m_audioOk);
    }
    if (m_videoDeviceMark)
        m_videoDeviceMark->setVisible(!m_videoOk);
}

bool CCameraDisplayWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched && (watched == m_micDeviceMark || watched == m_videoDeviceMark)) {
        auto* mark = static_cast<QLabel*>(watched);
        // One tip serves both marks; while it exists, a second Enter makes no other.
        if (event->type() == QEvent::Enter && !m_tip) {
            m_tip = new CTipsWidget(this, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
            m_tip->setText(mark == m_micDeviceMark ? QStringLiteral("学生音频设备异常") : QStringLiteral("学生视频设备异常"));
            m_tip->adjustSize();
            m_tip->show();
            // The tip's size must be settled before this, since it is centred over the mark and
            // its lower end put at the mark's top edge.
            const QPoint top = mark->mapToGlobal(QPoint(mark->width() / 2, 0));
            m_tip->move(top.x() - m_tip->width() / 2, top.y() - m_tip->height());
        } else if (event->type() == QEvent::Leave && m_tip) {
            // Deleting the tip also clears the guarded pointer, so the next Enter can make a new
            // one.
            delete m_tip.data();
        }
    }
    // The event is only watched, not consumed, so the mark still handles it itself.
    return QWidget::eventFilter(watched, event);
}

// ---- lesson stage, theme, labels -------------------------------------------------------------

void CCameraDisplayWidget::lessonStateChange(bool bInit)
{
    // A student seat only has its buttons enabled or disabled here. A lecturer seat may change its
    // person: it takes over the teacher's or tutor's data, drops the old picture and then decides
    // anew what is visible to this viewer.
    const CYqYavCore& c = core();
    const QString& progress = c.courseInfo.progress;
    const QString& stage = c.courseInfo.realmStage;
    qInfo() << "CCameraDisplayWidget::lessonStateChange- bInit:" << bInit << int(m_role) << progress << stage;
    const bool holder = c.isSelfClassHolder();
    if (m_role == RoleStudent) {
        m_micButton->setEnabled(holder);
        if (m_praiseButton)
            m_praiseButton->setEnabled(holder && m_userInfo.online);
        return;
    }
    const bool inLesson = progress == YqLessonWords::inLesson();
    // The teacher fills the seat when the viewer is the teacher or the lesson is running.
    // Otherwise a tutor does: the first of the list, or tutorInfo when the list is empty.
    if (c.isSelfTeacher() || inLesson) {
        m_userInfo = c.courseInfo.teacherInfo;
        m_userInfo.robot = false;
    } else {
        m_userInfo = c.courseInfo.tutorList.isEmpty() ? c.courseInfo.tutorInfo : c.courseInfo.tutorList.first();
    }
    // The previous person's last frame goes.
    m_picture->setImage(QImage(QStringLiteral(":res/images/background/camera_null.png")));
    m_image = QImage();
    // With an empty id setImage accepts no frame, so the seat keeps the blank picture until it
    // gets a user again.
    if (bInit)
        m_userInfo.userId.clear();
    // The player is told only after m_userInfo has its final id, otherwise it would stay with the
    // previous person.
    if (m_player)
        m_player->setUid(m_userInfo.userId);

    const bool notStarted = stage == YqLessonWords::lessonNotStart();
    // The seat's contents are hidden while the stage is not started, for a student in any case and
    // for a tutor only when the course progress already says in lesson. A teacher always sees
    // them.
    bool show = true;
    if (c.isSelfTutor() && inLesson && notStarted)
        show = false;
    else if (c.isSelfStudent() && notStarted)
        show = false;
    const bool videoAllowed = drillRoomTipShown ? c.isSelfTeacher() : true;
    qInfo() << "CCameraDisplayWidget::lessonStateChange::show- bShow:" << show << " bDrillRoomVideo:" << videoAllowed
            << " bDrillRoomMic:" << videoAllowed << " onVideo:" << m_userInfo.onVideo << " onMic:" << m_userInfo.onMic;
    const int W = width();
    const int H = height();
    // The camera and mirror buttons are null on seats or for viewers that have none.
    auto setVisible = [](QWidget* w, bool visible) {
        if (w)
            w->setVisible(visible);
    };
    if (show) {
        showPictureAndGlyph(m_userInfo.onVideo && videoAllowed);
        m_micButton->show();
        // Forbidden video stands for forbidden sound as well: the button then shows muted even if
        // the user's microphone is on.
        m_micButton->setChecked(!videoAllowed || !m_userInfo.onMic);
        updateMicBtState();
        setVisible(m_cameraButton, true);
        setVisible(m_mirrorButton, true);
        m_name->show();
        // A tutor gets camera and mirror controls only outside the lesson; during it the seat
        // shows the teacher, whose microphone the tutor cannot switch here.
        if (c.isSelfTutor() && m_cameraButton) {
            if (inLesson) {
                m_cameraButton->hide();
                m_mirrorButton->hide();
                // Without those buttons the name may run to 6 pixels before the right edge: at W =
                // 300 and x = 33 it is 261 wide.
                m_name->setGeometry(m_name->x(), H - 25, W - 6 - m_name->x(), 20);
                m_micButton->setEnabled(false);
            } else {
                m_name->setGeometry(m_name->x(), H - 25, W - 46 - m_name->x(), 20);
                m_micButton->setEnabled(true);
            }
        }
        updateName();
    } else {
        m_picture->hide();
        m_micButton->hide();
        // Checking the button as muted before the update also hides the volume bars.
        m_micButton->setChecked(true);
        updateMicBtState();
        setVisible(m_cameraButton, false);
        setVisible(m_mirrorButton, false);
        m_name->hide();
    }
    // Set outside both branches, because this button depends on who is looking and not on whether
    // the seat's contents are shown.
    if (m_beautyButton)
        m_beautyButton->setVisible(c.isSelfTeacher() || (c.isSelfTutor() && holder));
}

// The glyph follows the picture's visibility, not the button's checked flag; updateCameraBtState
// is the path that starts from the flag.
void CCameraDisplayWidget::showPictureAndGlyph(bool show)
{
    m_picture->setVisible(show);
    if (m_cameraButton)
        m_cameraButton->setText(QString(QChar(show ? 0xE660 : 0xE663)));
}

// A lecturer's placeholder depends on the theme alone. For a student the one chosen by
// setSpecialBkColor comes before the theme's.
QString CCameraDisplayWidget::placeholderPicture() const
{
    const bool dark = core().appConfig.appTheme.darkStyle;
    if (m_role == RoleLecturer)
        return dark ? QStringLiteral(":res/images/background/bg_teacher_dark.png")
                    : QStringLiteral(":res/images/background/bg_teacher_light.png");
    if (!m_specialPlaceholder.isEmpty())
        return m_specialPlaceholder;
    return dark ? QStringLiteral(":res/images/background/bg_student_dark.png")
                : QStringLiteral(":res/images/background/bg_student_light.png");
}

void CCameraDisplayWidget::appThemeColorChanged()
{
    const AppTheme& theme = core().appConfig.appTheme;
    const QString colour = m_specialColor.isEmpty() ? theme.color2 : m_specialColor;
    m_background->setStyleSheet(QStringLiteral("background-color:%1;border-radius:4px;").arg(colour));
    if (m_handsUpIcon)
        m_handsUpIcon->setStyleSheet(QStringLiteral("border-image:url(%1);background:transparent;").arg(theme.handUpIcon));
    // A robot's head shows its own avatar, requested when the seat was built; a style sheet with
    // the placeholder must not be laid over it.
    if (!(m_role == RoleStudent && m_userInfo.robot))
        m_head->setStyleSheet(QStringLiteral("background:transparent;border-image:url(%1);").arg(placeholderPicture()));
}

void CCameraDisplayWidget::setSpecialBkColor(const QString& color, bool dark)
{
    // An empty colour brings the theme's background back, but the placeholder stays the one picked
    // here by dark.
    m_specialColor = color;
    m_specialPlaceholder = dark ? QStringLiteral(":res/images/background/bg_student_dark.png")
                                : QStringLiteral(":res/images/background/bg_student_light.png");
    appThemeColorChanged();
}

void CCameraDisplayWidget::updateUI()
{
    updateName();
    updatePraiseCount();
    if (m_praiseButton)
        m_praiseButton->setEnabled(core().isSelfClassHolder() && m_userInfo.online);
}

void CCameraDisplayWidget::updateName()
{
    QFont font = m_name->font();
    font.setPixelSize(m_role == RoleStudent ? 11 : 14);
    font.setWeight(QFont::Medium);
    m_name->setTextFont(font);
    m_name->setText(m_userInfo.name);
}

void CCameraDisplayWidget::updatePraiseCount()
{
    if (!m_praiseButton)
        return;
    m_praiseButton->setPriseCnt(m_userInfo.thumbUpCount);
    m_praiseButton->update();
}

// The caller can disable praise but cannot enable it for a viewer who does not hold the class.
void CCameraDisplayWidget::setPraiseEnabled(bool enable)
{
    if (m_praiseButton)
        m_praiseButton->setEnabled(enable && core().isSelfClassHolder());
}

void CCameraDisplayWidget::updateHandsUpStatus()
{
    if (m_handsUpCircle)
        m_handsUpCircle->setVisible(handsUp);
}

// Derives the glyph and the volume bars from the checked flag. setChecked alone does not emit
// clicked, so code that changes the flag must call this afterwards.
void CCameraDisplayWidget::updateMicBtState()
{
    const bool muted = m_micButton->isChecked();
    m_micButton->setText(QString(QChar(muted ? 0xE657 : 0xE651)));
    showOrHideVolumeWidget(!muted);
}

void CCameraDisplayWidget::updateCameraBtState()
{
    if (!m_cameraButton)
        return;
    const bool off = m_cameraButton->isChecked();
    showPictureAndGlyph(!off);
}

void CCameraDisplayWidget::showOrHideVolumeWidget(bool show)
{
    m_volumeBox->setVisible(show);
    for (QLabel* bar : qAsConst(m_volumeBars))
        bar->setVisible(show);
}

void CCameraDisplayWidget::showDrillRoomTipImage(bool show)
{
    // Repeated calls with the same value stop here, so a second tip is not stacked on the first.
    if (show == drillRoomTipShown)
        return;
    drillRoomTipShown = show;
    if (show) {
        // The tip lies inside the background, below the picture in the stack, so the picture has
        // to be hidden further down for the tip to be seen.
        auto* tip = new QLabel(m_background);
        tip->setObjectName(QStringLiteral("drill_room_tip_image"));
        tip->setStyleSheet(QStringLiteral("border-image:url(:res/images/grouproom/camera_in_foreground.png);"));
        tip->setGeometry(width() / 2 - 115, height() / 2 - 97, 231, 194);
        tip->show();
    } else if (auto* tip = findChild<QLabel*>(QStringLiteral("drill_room_tip_image"))) {
        tip->deleteLater();
    }
    m_picture->setVisible(!show);
    m_head->setVisible(!show);
    // Showing the tip also shows the microphone as muted; only the button and the volume bars
    // change, and no command goes out.
    m_micButton->setChecked(show);
    updateMicBtState();
}

void CCameraDisplayWidget::openCameraInStudyRoom(bool open)
{
    CYqAgoraControl::instance()->enableLocalVideo(open);
    if (m_cameraButton) {
        // setChecked emits toggled; the blocker keeps this change made by code from reaching any
        // listener. The glyph is then set by hand, since nothing else updates it here.
        const QSignalBlocker blocker(m_cameraButton);
        m_cameraButton->setChecked(!open);
        m_cameraButton->setText(QString(QChar(open ? 0xE660 : 0xE663)));
        m_cameraButton->setVisible(open);
    }
    m_picture->setVisible(open);
    if (m_mirrorButton)
        m_mirrorButton->setVisible(open);
    if (m_beautyButton)
        m_beautyButton->setVisible(open);
}

bool CCameraDisplayWidget::isOpenCamera() const
{
    // isVisible is false as soon as a parent is hidden, so a seat that is not on screen counts as
    // having no open camera, just like a seat without the button.
    return m_cameraButton && m_cameraButton->isVisible() && !m_cameraButton->isChecked();
}

void CCameraDisplayWidget::reopenMic()
{
    // An open microphone is left alone, so no second command is sent. Otherwise the flag is
    // cleared first, because the click handler takes the wanted state from it.
    if (!m_micButton->isChecked())
        return;
    m_micButton->setChecked(false);
    onBtMicClicked();
}

// Brings device, subscription and button into line with a given state. Unlike enableMic, it sends
// no media command over the socket.
void CCameraDisplayWidget::enableMicUpdateUi(bool on)
{
    if (core().isSelfTeacher())
        CYqAgoraControl::instance()->setDeviceMute(YqGlobal::MediaMicrophone, !on);
    m_userInfo.onMic = on;
    CYqAgoraControl::instance()->subscribeControl(YqGlobal::SubscribeType(2), {m_userInfo});
    m_micButton->setChecked(!on);
    updateMicBtState();
}

// The camera counterpart of enableMicUpdateUi: it stores the state, passes it to the subscription
// and updates the button, again without a socket command.
void CCameraDisplayWidget::enableVideoUpdateUi(bool on)
{
    m_userInfo.onVideo = on;
    CYqAgoraControl::instance()->subscribeControl(YqGlobal::SubscribeType(1), {m_userInfo});
    if (m_cameraButton)
        m_cameraButton->setChecked(!on);
    updateCameraBtState();
}

WId CCameraDisplayWidget::getImageWidgetWinId()
{
    // winId creates a native window for the picture if it has none yet, so even this getter can
    // have an effect.
    return m_picture->winId();
}

// ---- size and place --------------------------------------------------------------------------

void CCameraDisplayWidget::changeSize(int width, int height)
{
    // An unchanged size costs nothing here, which matters during a resize by hand, where
    // changeZoom calls this for every move.
    if (size() == QSize(width, height))
        return;
    // The device marks stay where construction put them; the rest follows the new size.
    const QRect micMark = m_micDeviceMark ? m_micDeviceMark->geometry() : QRect();
    const QRect videoMark = m_videoDeviceMark ? m_videoDeviceMark->geometry() : QRect();
    // On a visible seat the resize event lays out all children at once; the lines below then set
    // the microphone, head and name to slightly different places, so they must come after it.
    resize(width, height);
    const int W = this->width();
    const int H = this->height();
    int nameLeft = 6;
    if (m_micButton) {
        m_micButton->move(6, H - 25);
        nameLeft = 31;
    }
    // The name runs from nameLeft to nameRight inclusive, hence the + 1 below. A student seat 200
    // wide gives 31 to 159, which is 129 pixels; a lecturer seat leaves 35 more free for its
    // buttons.
    int nameRight = W - 41;
    if (m_role == RoleStudent) {
        if (m_robotRing) {
            if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
                network->getHeadPicture(m_userInfo.avatar, m_head);
        }
    } else {
        m_head->setGeometry(W / 2 - 110, H / 2 - 110, 220, 220);
        nameRight = W - 76;
    }
    m_name->setGeometry(nameLeft, H - 25, nameRight - nameLeft + 1, 20);
    if (m_micDeviceMark)
        m_micDeviceMark->setGeometry(micMark);
    if (m_videoDeviceMark)
        m_videoDeviceMark->setGeometry(videoMark);
    updateName();
}

void CCameraDisplayWidget::changeDefaultSize()
{
    const UiMetrics& ui = core().uiMetrics;
    if (m_role == RoleLecturer)
        resize(ui.sidePanelWidth, ui.sidePanelVideoHeight);
    else if (onWallState == 1)
        resize(ui.zoomSeatWidth, ui.zoomSeatHeight);
    else
        resize(ui.seatWidth, ui.seatHeight);
}

// Qt hides a widget when its window flags change, so callers must call show() afterwards. Without
// Qt::Tool the seat is a child of its parent again, and move() then counts in the parent's
// coordinates instead of the screen's.
void CCameraDisplayWidget::setToolWindowMode(bool tool)
{
    setWindowFlags(tool ? Qt::Tool | Qt::FramelessWindowHint : Qt::FramelessWindowHint);
    if (tool)
        setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    windowMode = tool;
}

void CCameraDisplayWidget::changeWindowFlags()
{
    const bool selfRendering = core().isUseCefSelfRendering();
    // With self rendering a seat on the wall has to be a window of its own, while one in the top
    // row is a child. Only an actual change touches the flags, so an unchanged seat is not hidden
    // and shown again.
    if (onWallState == 1 && selfRendering && !windowMode) {
        setToolWindowMode(true);
        show();
    } else if (onWallState == 0 && windowMode) {
        setToolWindowMode(false);
        show();
    }
    // The constructor calls this before the children exist, when there is no background to style.
    if (m_background)
        appThemeColorChanged();
}

QRect CCameraDisplayWidget::windowArea(int area) const
{
    return SeatServices::area(m_windowGuard.data(), SeatServices::WindowArea(area));
}

// Turns a screen point into what move() expects in the current mode: unchanged for a tool window
// or a seat without a parent, otherwise in the parent's coordinates.
QPoint CCameraDisplayWidget::toPlace(const QPoint& screenPoint) const
{
    if (windowMode || !parentWidget())
        return screenPoint;
    return parentWidget()->mapFromGlobal(screenPoint);
}

int CCameraDisplayWidget::limitWidth(int width) const
{
    const UiMetrics& ui = core().uiMetrics;
    return qBound(int(ui.seatWidth), width, int(ui.bigSeatWidth));
}

// Sets m_cursorZone, which later decides between resize and drag: 1 top left, 2 top right, 3
// bottom left, 4 bottom right, 0 none. Only a seat on the wall has corners to pull, and only for
// the class holder.
void CCameraDisplayWidget::setCursorType(const QPoint& p)
{
    m_cursorZone = 0;
    if (onWallState == 1 && core().isSelfClassHolder()) {
        const int W = width();
        const int H = height();
        // A zone needs both a side and an end. On a seat of 200 × 150, (195, 145) is zone 4, while
        // (195, 70) lies at the right edge alone and gives 0.
        const bool left = p.x() >= 0 && p.x() <= 8;
        const bool right = p.x() >= W - 8;
        const bool top = p.y() >= 0 && p.y() <= 8;
        const bool bottom = p.y() >= H - 8;
        if (left && top)
            m_cursorZone = 1;
        else if (right && top)
            m_cursorZone = 2;
        else if (left && bottom)
            m_cursorZone = 3;
        else if (right && bottom)
            m_cursorZone = 4;
    }
    if (m_cursorZone == 1 || m_cursorZone == 4)
        setCursor(Qt::SizeFDiagCursor);
    else if (m_cursorZone == 2 || m_cursorZone == 3)
        setCursor(Qt::SizeBDiagCursor);
    else
        unsetCursor();
}

// Resizes the seat by the pointer's step since m_lastPos while the corner opposite the grabbed one
// stays in place. The width leads, and the height follows from it at 4 : 3.
void CCameraDisplayWidget::changeZoom(QMouseEvent* event)
{
    if (m_cursorZone < 1 || m_cursorZone > 4)
        return;
    const QPoint pointer = event->globalPos();
    const int dx = pointer.x() - m_lastPos.x();
    const int dy = pointer.y() - m_lastPos.y();
    // On the diagonal from top left to bottom right both axes grow together, so the larger step is
    // used. On the other diagonal they have opposite signs, and zones 2 and 3 use the vertical
    // step alone.
    const int d = qAbs(dx) > qAbs(dy) ? dx : dy;
    const QRect g = geometry();
    int w = g.width();
    switch (m_cursorZone) {
    case 1: w = g.width() - d; break;
    case 2: w = g.width() - dy; break;
    case 3: w = g.width() + dy; break;
    case 4: w = g.width() + d; break;
    }
    // Limited before the height and the position are computed, otherwise the fixed corner would
    // drift once the width reaches its bound.
    w = limitWidth(w);
    // From 200 × 150, a step of (20, 5) in zone 4 gives a width of 220 and a height of 165, if the
    // limit allows it.
    const int h = w * 150 / 200;
    switch (m_cursorZone) {
    // QRect's right() is left + width - 1, so the + 1 keeps the right and bottom edges exactly
    // where they were.
    case 1: move(g.right() - w + 1, g.bottom() - h + 1); break;
    case 2: move(g.left(), g.bottom() - h + 1); break;
    case 3: move(g.right() - w + 1, g.top()); break;
    default: break;
    }
    changeSize(w, h);
}

void CCameraDisplayWidget::limitOnWallPos(bool justPlaced)
{
    if (!m_windowGuard)
        return;
    // The area and the limit work in screen coordinates, so the seat's rectangle is taken there
    // and only the result is converted for move().
    const QRect screen(mapToGlobal(QPoint(0, 0)), size());
    const QPoint place = toPlace(YavClientGlobal::getLimitMovePos(screen, windowArea(int(SeatServices::WindowArea::WebView))));
    move(place);
    // Reported after every placement and resize on the wall, with the corrected place and the
    // current size.
    CTableMicController::instance()->onTable(YavClientGlobal::StepUpMoveOnWall, m_userInfo.userId, -1, QRect(place, size()));
    // Placing the seat on the wall changes its size by itself; that must not be tracked as
    // enlarging or shrinking by the user. A plain move on the wall has equal widths and tracks
    // nothing either.
    if (justPlaced)
        return;
    if (width() > m_geometryAtPress.width())
        track(QStringLiteral("wall_win_large"));
    else if (width() < m_geometryAtPress.width())
        track(QStringLiteral("wall_win_small"));
}

void CCameraDisplayWidget::placeChanged()
{
    // The seat counts as not captured at its new place, and the delayed notice runs again with the
    // new onWallState.
    captured = false;
    armFirstImageNotice();
}

// Decides what a finished drag means from the seat's top left corner: first the top row, then the
// wall, and last the list on the right. The first area that matches ends the method.
void CCameraDisplayWidget::moveEnd()
{
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // An unmoved seat is a click, and nothing is placed or reported.
    if (topLeft == m_screenPlaceAtPress || !m_windowGuard)
        return;
    const int x = topLeft.x();
    const int y = topLeft.y();
    const int W = width();
    // At least half of the width must be inside on the right: in an area from 0 to 999 a seat 200
    // wide counts up to x = 900. Downwards only the top edge must be inside.
    const auto inArea = [x, y, W](const QRect& a) {
        return a.left() <= x && x <= a.right() - W / 2 + 1 && a.top() <= y && y <= a.bottom() + 1;
    };
    const UiMetrics& ui = core().uiMetrics;
    const bool selfRendering = core().isUseCefSelfRendering();
    if (inArea(windowArea(int(SeatServices::WindowArea::TopCamera)))) {
        // The seat becomes a child of the row again before it is resized or moved, so that these
        // steps use the parent's coordinates.
        if (windowMode) {
            setToolWindowMode(false);
            show();
        }
        if (onWallState == 1) {
            onWallState = 0;
            resize(ui.seatWidth, ui.seatHeight);
            appThemeColorChanged();
            emit sigMoveToListEnd(m_userInfo.userId);
            emit sigLayoutTopStudentCamera();
            CTableMicController::instance()->onTable(YavClientGlobal::StepUpWallToTable, m_userInfo.userId, -1, QRect());
            emit sigOpenUserMic(m_userInfo.userId);
            placeChanged();
        } else {
            // A seat that already belongs to the row cannot be put elsewhere in it; it returns to
            // where the drag began.
            moveToOldPos();
        }
        return;
    }
    if (inArea(windowArea(int(SeatServices::WindowArea::WebView)))) {
        bool justPlaced = false;
        // Only the change from row to wall gives the seat the wall size; a seat already there
        // keeps the size the user has given it.
        if (onWallState == 0) {
            onWallState = 1;
            resize(ui.zoomSeatWidth, ui.zoomSeatHeight);
            raise();
            appThemeColorChanged();
            justPlaced = true;
        }
        if (selfRendering && !windowMode) {
            // Read before the flags change: afterwards move() counts from the screen, and the
            // place within the parent would be wrong.
            const QPoint screen = mapToGlobal(QPoint(0, 0));
            setToolWindowMode(true);
            move(screen);
            show();
        }
        limitOnWallPos(justPlaced);
        // Announced only after limitOnWallPos has settled the place and reported the seat as on
        // the wall.
        if (justPlaced) {
            emit sigLayoutTopStudentCamera();
            emit sigOpenUserMic(m_userInfo.userId);
            placeChanged();
        }
        return;
    }
    const QRect L = windowArea(int(SeatServices::WindowArea::RightList));
    // The seat leaves the table when its corner lies in the list's band, or when its right edge is
    // less than 5 pixels before the list's right edge or beyond it. With that edge at 1900 and a
    // width of 200, x = 1700 leaves no gap and takes the student off.
    const bool outsideBand = y < L.top() || x > L.right() + 1 || x < L.left() - W / 2 || y > L.bottom() + 1;
    if (L.right() + 1 - x - W >= 5 && outsideBand)
        moveToOldPos();
    else
        CTableMicController::instance()->offTable(m_userInfo.userId);
}

// Restores the window mode that belongs to onWallState first and moves afterwards, because the
// mode decides which coordinates move() takes.
void CCameraDisplayWidget::moveToOldPos()
{
    if (onWallState == 1) {
        if (core().isUseCefSelfRendering() && !windowMode) {
            setToolWindowMode(true);
            show();
        }
        // The press stored both places: the screen position serves a tool window, the geometry a
        // child of the classroom.
        move(windowMode ? m_screenPlaceAtPress : m_geometryAtPress.topLeft());
    } else {
        if (windowMode) {
            setToolWindowMode(false);
            show();
        }
        move(m_geometryAtPress.topLeft());
    }
}

// ---- AI video ----------------------------------------------------------------------------------

void CCameraDisplayWidget::createAiPlayer()
{
    const CYqYavCore& c = core();
    if (!c.isAiLesson())
        return;
    // Without a player m_player stays null. The AI handlers then return early, and live frames are
    // drawn as in any other lesson.
    if (!c.appConfig.serverAppConfig.openAiPlayerMacV2) {
        track(QStringLiteral("ai_play_agora_cloud_player"));
        return;
    }
    const auto type = c.appConfig.serverAppConfig.AiPlayerType == 1 ? CYqYavPlayer::PlayerTypeAgoraSdk
                                                                     : CYqYavPlayer::PlayerTypeQtAV;
    // The direct children are noted before the player is made; whatever is new afterwards belongs
    // to the player's view and gets its place in the stack below.
    const QList<QWidget*> before = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    m_player = CYqYavPlayerManager::instance()->createPlayer(type, m_userInfo.userId, this);
    m_player->setGeometry(0, 0, width(), height());
    m_player->show(false);
    // The player's view lies over the picture, under the name and the buttons, and lets the
    // seat's drags through.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (before.contains(child))
            continue;
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->stackUnder(m_shade);
    }
    connect(m_player, &CYqYavPlayer::sigYavPlayerShowFirstFrame, this, [this] {
        qInfo() << "triggered" << m_userInfo.roleName << m_userInfo.userId << "with sigYavPlayerShowFirstFrame";
        armFirstImageNotice();
    });
    connect(m_player, &CYqYavPlayer::sigYavPlayerStarted, this, [this] {
        qInfo() << "triggered" << m_userInfo.roleName << m_userInfo.userId << "with sigYavPlayerStarted";
        track(QStringLiteral("ai_play_success"));
    });
    connect(m_player, &CYqYavPlayer::sigYavPlayerError, this, [this](const QString& error) {
        qWarning() << "player error:" << error;
        // The player may be gone when an error arrives. Stopping it also lets the next play event
        // start afresh, as handleAiVideoPlay starts a stopped player from the event's address.
        if (m_player)
            m_player->stop();
        CSocketControl::instance()->imitationLiveMediaProgress({}, QString());
        const QMap<QString, QString> params{{QStringLiteral("user_id"), m_userInfo.userId},
                                            {QStringLiteral("cause"), error}};
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("ai_play_error"), params,
                                                           QLatin1String(kRoleCode));
    });
}

// While this holds, setImage and the volume meter ignore the live stream, so the two sources do
// not compete for one seat.
bool CCameraDisplayWidget::aiVideoPlaysInLesson() const
{
    const CYqYavCore& c = core();
    return m_player && c.isAiLesson() && c.courseInfo.progress == YqLessonWords::inLesson()
           && c.appConfig.serverAppConfig.openAiPlayerMacV2;
}

void CCameraDisplayWidget::trackAi(const QString& eventId, const QString& url, qint64 position, const QString& userId)
{
    const QMap<QString, QString> params{{QStringLiteral("play_progress"), QStringLiteral("json_int|%1").arg(position)},
                                        {QStringLiteral("play_address"), url},
                                        {QStringLiteral("user_id"), userId}};
    YqTrackAgent::instance()->onEventTriger4NormalType(eventId, params, QLatin1String(kRoleCode));
}

void CCameraDisplayWidget::showOrHidePlayer(bool show)
{
    qInfo() << "showOrHidePlayer:" << (show ? "true" : "false");
    m_picture->setVisible(show);
    if (m_player)
        m_player->show(show);
}

void CCameraDisplayWidget::muteQtAvAudio(bool mute)
{
    if (m_player)
        m_player->mute(mute);
}

void CCameraDisplayWidget::handleAiVideoManualStop()
{
    qInfo() << "AiVideo" << m_userInfo.roleName << m_userInfo.userId << "Manual Stop.";
    // Set even without a player. From here on play, switch and sync events are turned away, so a
    // late event cannot restart what was stopped by hand.
    aiManualStopped = true;
    if (!m_player)
        return;
    qInfo() << "AiVideo" << m_userInfo.roleName << m_userInfo.userId << "stop playing" << m_userInfo.aiVideoUrl;
    m_player->stop();
    m_player->show(false);
}

// Brings the player to the event's video and position. An event with the address already playing
// only seeks, so repeated events do not restart the video.
void CCameraDisplayWidget::handleAiVideoPlay(YqUserInfo& info)
{
    if (!m_player)
        return;
    qInfo() << "CCameraDisplayWidget::handleAiVideoPlay,info(uid/url): " << info.userId << UrlUtility::urlForLog(info.aiVideoUrl);
    if (info.aiVideoUrl.isEmpty()) {
        qWarning().noquote() << "CCameraDisplayWidget::handleAiVideoPlay url is empty,roleName:" + info.roleName
                                    + ",userType:" + info.role + ",uid:" + info.userId + ",INVALID play url!";
        return;
    }
    if (aiManualStopped)
        return;
    if (refusesAiAddress(info.aiVideoUrl))
        return;
    // Read once, before play() can change it; the test after the seek must still know whether the
    // player was idle when the event came.
    const int state = m_player->playerState();
    // A negative time counts as the start of the video.
    const qint64 position = qMax<qint64>(0, info.aiVideoTime);
    // Never played, or stopped (as after an error): start on the event's video.
    if (state == 0 || state == 1) {
        m_player->play(info.aiVideoUrl, 0);
    } else if (!m_player->url().isEmpty() && m_player->url() != info.aiVideoUrl) {
        qInfo() << "in CCameraDisplayWidget::handleAiVideoPlay, player url change, and play new url. playerState:"
                << state << ",old url:" << m_player->url() << ",new url:" << info.aiVideoUrl;
        m_player->play(info.aiVideoUrl, 0);
    }
    m_player->seek(position);
    // A player that was running is already visible; only one started here has to be shown.
    if (state == 0 || state == 1) {
        m_player->show(true);
        m_player->update();
    }
    m_userInfo.aiVideoUrl = info.aiVideoUrl;
    trackAi(QStringLiteral("ai_get_url"), info.aiVideoUrl, position, info.userId);
}

// Returns true when the address must not be played. It uses m_player without a test, so callers
// check the player first.
bool CCameraDisplayWidget::refusesAiAddress(const QString& url)
{
    if (!UrlUtility::webMediaAddress(url).isEmpty())
        return false;
    // Not a web address: nothing of it is played, and an earlier video stops with it.
    m_player->stop();
    m_player->show(false);
    return true;
}

// The checks that switch and sync share. A sync event needs an address as well, although it only
// seeks.
bool CCameraDisplayWidget::acceptsAiEvent(const YqUserInfo& info, const char* kind) const
{
    if (!m_player)
        return false;
    if (info.aiVideoUrl.isEmpty()) {
        qWarning().noquote() << "AiVideo" << info.roleName << info.userId
                             << QStringLiteral("INVALID %1 url!").arg(QLatin1String(kind));
        return false;
    }
    return !aiManualStopped;
}

void CCameraDisplayWidget::handleAiVideoSwitch(YqUserInfo& info)
{
    // The order of the two tests matters: acceptsAiEvent makes sure that there is a player, which
    // refusesAiAddress then uses.
    if (!acceptsAiEvent(info, "switch") || refusesAiAddress(info.aiVideoUrl))
        return;
    const qint64 position = qMax<qint64>(0, info.aiVideoTime);
    // Unlike handleAiVideoPlay, this starts the new video whatever the player's state and address
    // are.
    m_player->play(info.aiVideoUrl, 0);
    m_player->seek(position);
    m_player->show(true);
    m_player->update();
    qInfo() << "AiVideo" << info.roleName << info.userId << "switch to" << info.aiVideoUrl << "from"
            << m_userInfo.aiVideoUrl;
    m_userInfo.aiVideoUrl = info.aiVideoUrl;
    trackAi(QStringLiteral("ai_switch_url"), info.aiVideoUrl, position, info.userId);
}

void CCameraDisplayWidget::handleAiVideoSync(YqUserInfo& info)
{
    if (!acceptsAiEvent(info, "sync"))
        return;
    // Corrects the position only; the player's address and visibility stay as they are.
    m_player->seek(qMax<qint64>(0, info.aiVideoTime));
}

// ---- controls --------------------------------------------------------------------------------

void CCameraDisplayWidget::onBtMicClicked()
{
    // The click has already toggled the button, so this is the state the user wants. The command
    // goes out first, then the glyph and the volume bars follow.
    const bool muted = m_micButton->isChecked();
    enableMic(!muted);
    updateMicBtState();
    if (m_role == RoleLecturer)
        track(muted ? QStringLiteral("rtoffmic") : QStringLiteral("rtonmi"));
    else if (onWallState == 1)
        track(muted ? QStringLiteral("rowofm") : QStringLiteral("rowonm"));
    else
        track(muted ? QStringLiteral("rotofm") : QStringLiteral("rotonm"));
}

void CCameraDisplayWidget::enableMic(bool on)
{
    // The media commands and setDeviceMute take the opposite sense, true for off.
    const bool off = !on;
    if (m_role == RoleStudent) {
        const bool pkMember = SeatServices::pkStartStage() && SeatServices::pkMember(m_userInfo.userId);
        CSocketControl::instance()->mediaControlStudent(YqGlobal::MediaType(pkMember ? 3 : 2), off, {m_userInfo.userId}, -1);
        emit sigMicStateChange();
    } else {
        CSocketControl::instance()->mediaControlTeacher(YqGlobal::MediaMicrophone, off);
        // The local device is switched only when the viewer is the teacher; a tutor's click on
        // this seat leaves the tutor's own device alone.
        if (core().isSelfTeacher())
            CYqAgoraControl::instance()->setDeviceMute(YqGlobal::MediaMicrophone, off);
    }
    // Stored before the call below, because the subscription gets the whole user record and would
    // otherwise act on the old state.
    m_userInfo.onMic = on;
    CYqAgoraControl::instance()->subscribeControl(YqGlobal::SubscribeType(2), {m_userInfo});
}

void CCameraDisplayWidget::onBtCameraClicked()
{
    // Checked means camera off. A seat without the button counts as a request to switch on.
    const bool on = !m_cameraButton || !m_cameraButton->isChecked();
    enableVideo(on);
    updateCameraBtState();
    track(on ? QStringLiteral("rtonv") : QStringLiteral("rtoffv"));
}

void CCameraDisplayWidget::enableVideo(bool on)
{
    // A REC room needs no command to others: only the local video is switched.
    if (core().isRECRoom()) {
        CYqAgoraControl::instance()->enableLocalVideo(on);
        return;
    }
    CSocketControl::instance()->mediaControlTeacher(YqGlobal::MediaCamera, !on);
    // The subscription gets a copy with the wanted state; m_userInfo itself keeps the old one
    // until another update, such as updateMediaInfo, changes it.
    YqUserInfo copy = m_userInfo;
    copy.onVideo = on;
    CYqAgoraControl::instance()->subscribeControl(YqGlobal::SubscribeType(1), {copy});
    if (core().isSelfTeacher())
        emit sigStartOrStopAiRecord(on);
}

// The mirror takes effect locally at once; saving it as the teacher's default follows and may fail
// without turning the picture back.
void CCameraDisplayWidget::onBtMirrorClicked()
{
    if (!m_mirrorButton)
        return;
    const bool mirrored = m_mirrorButton->isChecked();
    m_mirrorButton->setText(QString(QChar(mirrored ? 0xE72D : 0xE72C)));
    track(mirrored ? QStringLiteral("classroom_open_video_mirror") : QStringLiteral("classroom_close_video_mirror"));
    CYqYavCore::instance()->appConfig.mirrorEnabled = mirrored;
    CYqAgoraControl::instance()->setVideoMirror(mirrored);
    CYqNetworkRequest* network = CYqNetworkRequest::instance();
    if (!network) {
        qWarning() << "onBtMirrorClicked: no backend requests; the default mirror is not saved";
        return;
    }
    // Held before the request goes out, so that an answer always finds the hold in place to
    // release.
    m_mirrorGuard->hold(CRequestGuard::backendTimeoutMs);
    // The slot is named by a string that is matched at run time: renaming it or changing its
    // parameter types still compiles but breaks the call.
    network->setCommonTeacherProperties(QStringLiteral("defaultMirrorEnabled"), QJsonValue(mirrored), this,
                                        SLOT(onEnableMirrorRequestFinished(const YqYavCore::Request&, const YqYavCore::Response&)));
}

void CCameraDisplayWidget::onEnableMirrorRequestFinished(const YqYavCore::Request& request,
                                                         const YqYavCore::Response& response)
{
    // Released before the result is examined, so success, refusal and timeout all end the hold.
    if (m_mirrorGuard)
        m_mirrorGuard->release();
    // The address carries the access token: logged masked.
    if (response.code != 0)
        qWarning() << "onEnableMirrorRequestFinished" << UrlUtility::urlForLog(request.url) << "error : " << response.message;
    // A refusal is only logged; an answer that never came is told.
    if (response.code == YqYavCore::Response::Timeout)
        CToastMessage::showMessage(CRequestGuard::timeoutText(), CToastMessage::TipError, window(), 3000, QString());
}

void CCameraDisplayWidget::onBtBeautyClicked()
{
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    // Made at the first click and kept until onHideBeautyPanel clears the pointer; the click after
    // that makes a new one. The unique connection keeps repeated making from connecting the same
    // slot twice.
    if (!m_beautyPanel) {
        const UiMetrics& m = core().uiMetrics;
        m_beautyPanel = new CfaceBeauty(owner);
        // Below the lecturer seat, in the classroom window's coordinates.
        m_beautyPanel->move(owner->mapToGlobal(
            QPoint(m.contentWidth + 12, m.seatRowTop + (height() - 1) + m.margin + 26)));
        // The classroom window asks for the panel to close when its lesson state changes.
        if (m_windowGuard)
            connect(m_windowGuard.data(), SIGNAL(sigHideBeautyPanel()), this, SLOT(onHideBeautyPanel()),
                    Qt::UniqueConnection);
    }
    m_beautyPanel->show();
    m_beautyPanel->activateWindow();
}

void CCameraDisplayWidget::onHideBeautyPanel()
{
    if (m_beautyPanel)
        m_beautyPanel->close();
    // Cleared after closing, so the next click builds a panel at a freshly computed place instead
    // of showing the old one.
    m_beautyPanel.clear();
}

// The seat's two pop-ups are made the first time they are asked for: a class of a thousand seats
// would otherwise hold two thousand windows never shown, each costing its making, and all of them
// laid out at once by the first paint that renders part of the classroom off-screen (an opacity
// effect, a grab).
CCameraHoverToolArrowWidget* CCameraDisplayWidget::hoverTool()
{
    // Other roles get null, so callers must test the result.
    if (!m_hoverTool && m_role == RoleStudent) {
        m_hoverTool = new CCameraHoverToolArrowWidget(this);
        connect(m_hoverTool, &CCameraHoverToolArrowWidget::sigStepDown, this, &CCameraDisplayWidget::onBtStepDownClicked);
        connect(m_hoverTool, &CCameraHoverToolArrowWidget::sigPraise, this, &CCameraDisplayWidget::onHoverToolPraiseClicked);
        connect(m_hoverTool, &CCameraHoverToolArrowWidget::sigRedPacket, this,
                &CCameraDisplayWidget::onHoverToolRedPacketClicked);
        // Shared with the same student's buttons in the roster and the panels.
        (new CRequestGuard({m_hoverTool->stepDownButton()}, m_hoverTool))->setAsk([this] {
            return requestask::stage(m_userInfo.userId);
        });
        (new CRequestGuard({m_hoverTool->praiseButton()}, m_hoverTool))->setAsk([this] {
            return requestask::praise(m_userInfo.userId);
        });
        m_hoverTool->hide();
    }
    return m_hoverTool;
}

// Returns null for a lecturer seat, or when no maker is installed or it gives nothing; in the last
// two cases the next call tries again.
QWidget* CCameraDisplayWidget::praisePicker()
{
    const SeatServices& services = SeatServices::instance();
    if (!m_praisePicker && m_role == RoleStudent && services.createPraisePicker) {
        m_praisePicker = services.createPraisePicker(this, [this](const QString& type) { onPickerPraise(type); });
        if (m_praisePicker) {
            // One praise at a time, shared with the same student's praise elsewhere.
            auto* guard = new CRequestGuard(m_praisePicker);
            for (QAbstractButton* item : m_praisePicker->findChildren<QAbstractButton*>())
                guard->addButton(item);
            guard->setAsk([this] { return requestask::praise(m_userInfo.userId); });
            m_praisePicker->hide();
        }
    }
    return m_praisePicker;
}

void CCameraDisplayWidget::onBtPraiseClicked()
{
    // The hover tool goes away first, so the two pop-ups are not open together.
    if (m_hoverTool)
        m_hoverTool->hide();
    const CYqYavCore& c = core();
    // praisePicker() comes last in the test, so the pop-up is not even made for a viewer who may
    // not praise.
    if (c.isSelfStudent() || !c.isSelfClassHolder() || !praisePicker())
        return;
    // Centres the picker on x = 39 within the button, 24 pixels below its top: a picker 120 wide
    // starts 21 pixels left of the button.
    m_praisePicker->move(m_praiseButton->mapToGlobal(QPoint(39 - m_praisePicker->width() / 2, 24)));
    m_praisePicker->show();
    m_praisePicker->activateWindow();
}

void CCameraDisplayWidget::onPickerPraise(const QString& type)
{
    if (m_praisePicker)
        m_praisePicker->hide();
    // Sent for any type, also one missing from the table below; that table concerns tracking
    // alone.
    emit sigUserPraise(m_userInfo.userId, -1, QStringLiteral("2"), QPoint(0, 0), type);
    static const QMap<QString, QPair<QString, QString>> events{
        {QStringLiteral("FLOWER"), {QStringLiteral("tea_zbj_stkjdz_xh"), QStringLiteral("tea_zbj_sqkjdz_xh")}},
        {QStringLiteral("THUMB_UP"), {QStringLiteral("tea_zbj_stkjdz_dmz"), QStringLiteral("tea_zbj_sqkjdz_dmz")}},
        {QStringLiteral("CANDY"), {QStringLiteral("tea_zbj_stkjdz_bbt"), QStringLiteral("tea_zbj_sqkjdz_bbt")}},
        {QStringLiteral("CROWN"), {QStringLiteral("tea_zbj_stkjdz_hg"), QStringLiteral("tea_zbj_sqkjdz_hg")}},
    };
    const auto found = events.constFind(type);
    if (found == events.constEnd())
        return;
    // The first name of a pair is for a seat at the table, the second for one on the wall; any
    // other place is not tracked.
    if (m_userInfo.positionKind == QLatin1String("table"))
        track(found->first);
    else if (m_userInfo.positionKind == QLatin1String("wall"))
        track(found->second);
}

void CCameraDisplayWidget::onBtStepDownClicked()
{
    if (m_hoverTool)
        m_hoverTool->hide();
    CTableMicController::instance()->offTable(m_userInfo.userId);
    track(QStringLiteral("roto"));
}

void CCameraDisplayWidget::onHoverToolPraiseClicked()
{
    if (m_hoverTool)
        m_hoverTool->hide();
    emit sigUserPraise(m_userInfo.userId, -1, QStringLiteral("2"), QPoint(0, 0), QStringLiteral("THUMB_UP"));
    track(QStringLiteral("tabinediza"));
}

void CCameraDisplayWidget::onHoverToolRedPacketClicked()
{
    if (m_hoverTool)
        m_hoverTool->hide();
    const QString title = QStringLiteral("奖励%1").arg(m_userInfo.name);
    QWidget* window = CYqYavCore::instance()->classroomWindow.data();
    // Without a classroom window the limit is an empty rectangle.
    const QRect limit = window ? window->geometry() : QRect();
    const SeatServices& services = SeatServices::instance();
    if (services.showSpecificRedPackets)
        services.showSpecificRedPackets(this, m_userInfo.userId, title, mapToGlobal(QPoint(0, height())), limit);
    track(onWallState == 1 ? QStringLiteral("zbj_sqxs_fhb") : QStringLiteral("zbj_stxs_fhb"));
}

void CCameraDisplayWidget::onPraiseIconAnimation()
{
    QPushButton* badge = m_praiseButton ? m_praiseButton->badge() : nullptr;
    if (!badge)
        return;
    // The badge goes to a 14 × 14 square around its centre and back, 300 ms each way. A badge at 0
    // to 9 has its centre at 4, and the square runs from -2 to 11, both ends included.
    const QRect g = badge->geometry();
    const QPoint c((g.left() + g.right()) / 2, (g.top() + g.bottom()) / 2);
    const QRect r(QPoint(c.x() - 6, c.y() - 6), QPoint(c.x() + 7, c.y() + 7));
    auto* grow = new QPropertyAnimation(badge, "geometry");
    grow->setDuration(300);
    grow->setStartValue(g);
    grow->setEndValue(r);
    auto* back = new QPropertyAnimation(badge, "geometry");
    back->setDuration(300);
    back->setStartValue(r);
    back->setEndValue(g);
    // The way back starts only when the first half has ended, as both animate the same property.
    connect(grow, &QPropertyAnimation::finished, back, [back] { back->start(); });
    // The first animation is finished by now, so both can go together; a badge deleted earlier
    // takes them along as its children.
    connect(back, &QPropertyAnimation::finished, back, [grow, back] {
        grow->deleteLater();
        back->deleteLater();
    });
    grow->start();
}

// ---- press, drag, release ---------------------------------------------------------------------

void CCameraDisplayWidget::mousePressEvent(QMouseEvent* event)
{
    // Only a left press on a student seat starts a drag or a resize. What is stored here stays
    // fixed until the release and serves as the reference for the moves, for moveEnd and for
    // moveToOldPos.
    if (m_role == RoleStudent && event->button() == Qt::LeftButton) {
        m_moved = false;
        m_screenPlaceAtPress = mapToGlobal(QPoint(0, 0));
        m_geometryAtPress = geometry();
        const QPoint pointer = event->globalPos();
        // Subtracting this offset from the pointer keeps the grabbed spot under the cursor during
        // a drag.
        m_pressOffset = pointer - m_screenPlaceAtPress;
        m_pressPos = pointer;
        m_lastPos = pointer;
        m_dragArmed = m_pressOffset.y() >= 0;
        // Fixes the zone for the whole press; mouseMoveEvent does not recompute it while a drag is
        // armed, even if the pointer leaves the corner.
        setCursorType(event->pos());
        event->accept();
    }
    if (onWallState == 1)
        track(QStringLiteral("rhww"));
    QWidget::mousePressEvent(event);
}

void CCameraDisplayWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Taken before any move below, so the move event that follows can repaint the place the seat
    // has left.
    m_lastParentPlace = pos();
    const CYqYavCore& c = core();
    // During an exam, in the study room and in the PK stage the seat can be neither dragged nor
    // resized.
    if (c.isClassroomExamStarted() || SeatServices::studyRoomStarted() || SeatServices::pkStartStage())
        return;
    if (!m_dragArmed)
        setCursorType(event->pos());
    const QPoint pointer = event->globalPos();
    if (m_cursorZone != 0 && m_dragArmed) {
        if (m_hoverTool)
            m_hoverTool->hide();
        // Outside the area the resize pauses. m_lastPos keeps its value, so the next step inside
        // is measured from the last accepted point.
        if (m_windowGuard && !windowArea(int(SeatServices::WindowArea::CameraMove)).contains(pointer))
            return;
        changeZoom(event);
        m_lastPos = pointer;
        return;
    }
    if (m_cursorZone == 0 && m_dragArmed && (event->buttons() & Qt::LeftButton)) {
        // Up to 3 pixels on both axes still count as a click: from (100, 100), (103, 98) does,
        // while (104, 100) starts a drag. Coming back into this range makes it a click again.
        if (qAbs(pointer.x() - m_pressPos.x()) <= 3 && qAbs(pointer.y() - m_pressPos.y()) <= 3) {
            m_moved = false;
            m_lastPos = pointer;
            QWidget::mouseMoveEvent(event);
            return;
        }
        m_moved = true;
        if (m_hoverTool)
            m_hoverTool->hide();
        // Only a teacher or tutor asks for the permission; for others it stays false and the seat
        // does not follow the pointer.
        bool enabled = false;
        bool blocked = true;
        if (c.isSelfTeacher() || c.isSelfTutor())
            c.getOperationControl(YqGlobal::OperationStudentItem, enabled, blocked);
        if (enabled && m_windowGuard) {
            if (c.isUseCefSelfRendering() && !windowMode) {
                // The screen position is kept across the change of flags, otherwise the seat would
                // jump when move() begins to count from the screen.
                const QPoint screen = mapToGlobal(QPoint(0, 0));
                setToolWindowMode(true);
                move(screen);
                show();
            }
            // Computed and limited in screen coordinates, then converted for the mode the seat is
            // in now, which the step above may have changed.
            const QRect target(pointer - m_pressOffset, size());
            const QPoint place = YavClientGlobal::getLimitMovePos(target, windowArea(int(SeatServices::WindowArea::CameraMove)));
            if (onWallState == 0)
                raise();
            move(toPlace(place));
        }
    }
    m_lastPos = pointer;
    QWidget::mouseMoveEvent(event);
}

// A release ends either the resize or the drag that the press chose. Both flags are cleared only
// afterwards, because they decide which of the two it was.
void CCameraDisplayWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragArmed) {
        if (m_cursorZone != 0)
            limitOnWallPos(false);
        else
            moveEnd();
    }
    m_cursorZone = 0;
    m_dragArmed = false;
    QWidget::mouseReleaseEvent(event);
}

void CCameraDisplayWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Covers the seat's former place with one pixel to spare on the right and at the bottom.
    repaintTrail(size() + QSize(1, 1));
}

bool CCameraDisplayWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        m_cursorZone = 0;
        unsetCursor();
    }
    // This runs before QWidget::event passes the release on to mouseReleaseEvent, so m_cursorZone
    // still holds the press's zone, and a press in a resize corner opens no tool.
    if (event->type() == QEvent::MouseButtonRelease && m_role == RoleStudent && !m_moved && m_cursorZone == 0) {
        const CYqYavCore& c = core();
        if (c.isSelfTeacher() || c.isSelfTutor()) {
            bool enabled = false;
            bool blocked = true;
            c.getOperationControl(YqGlobal::OperationStudentItem, enabled, blocked);
            // hoverTool() is called last, so the pop-up is made only for an online student whom
            // this viewer may manage.
            if (enabled && m_userInfo.online && hoverTool()) {
                // Centred under the seat, with its top at the seat's lower edge.
                m_hoverTool->move(mapToGlobal(QPoint(width() / 2 - m_hoverTool->width() / 2, height())));
                m_hoverTool->show();
                m_hoverTool->activateWindow();
            }
        }
    }
    return QWidget::event(event);
}
