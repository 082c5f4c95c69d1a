/*
 * Keeps one member record and shows it as either the placeholder or a video tile. Joining,
 * leaving, replacement and online changes go through updateInfo, which keeps, drops or creates the
 * tile and ends a full update in statusChanged, where visibility is set. Count changes take
 * shorter paths that leave tile and status alone. Frames and volumes are matched against the
 * tile's user id, so a seat without a tile refuses them.
 */
#include "CVSMemberSeat.h"

#include "CCameraDisplayWidget.h"
#include "CRequestGuard.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "SeatServices.h"
#include "YqLessonWords.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

CVSMemberSeat::CVSMemberSeat(QWidget* parent)
    : QWidget(parent)
{
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    setFixedSize(ui.seatWidth, ui.seatHeight);
    setObjectName(QStringLiteral("vsMemberSeat"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#vsMemberSeat{background:transparent;}"));

    m_placeholder = new QWidget(this);
    m_placeholder->setObjectName(QStringLiteral("seatPlaceholder"));
    m_placeholder->setAttribute(Qt::WA_StyledBackground);
    // size() is already the seat size, because setFixedSize above resizes at once; the placeholder
    // is in no layout, so nothing else would size it.
    m_placeholder->setFixedSize(size());
    m_placeholder->setStyleSheet(QStringLiteral(
        "QWidget#seatPlaceholder{background:rgba(255,255,255,0.2);border:2px dotted white;border-radius:4px;}"
        "QLabel{color:white;font-size:14px;font-weight:500;background:transparent;border:none;}"));
    auto* column = new QVBoxLayout(m_placeholder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    if (CYqYavCore::instance()->isSelfTeacher()) {
        auto* icon = new QLabel(QString(QChar(0xE747)), m_placeholder);
        IconGlyph::apply(icon, 28);
        icon->setFixedHeight(28);
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon);
        column->addSpacing(14);
        auto* text = new QLabel(QStringLiteral("拖动学生加入"), m_placeholder);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    } else {
        auto* text = new QLabel(QStringLiteral("待加入"), m_placeholder);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    }
    column->addStretch();
    statusChanged(SeatEmpty);
}

// With onlyCounts and the same user id, six count fields are copied and the name, online flag,
// tile and status stay. With another id onlyCounts has no effect and the record is replaced in
// full.
void CVSMemberSeat::updateInfo(const PKUserExtraInfo& info, bool onlyCounts)
{
    if (onlyCounts && info.userId == m_info.userId) {
        m_info.thumbUp = info.thumbUp;
        m_info.coinCount = info.coinCount;
        m_info.incPrismCoin = info.incPrismCoin;
        m_info.incThumbUp = info.incThumbUp;
        m_info.initCoinCount = info.initCoinCount;
        m_info.initThumbUpCount = info.initThumbUpCount;
        if (m_tile) {
            m_tile->userInfo().thumbUpCount = m_info.thumbUp;
            m_tile->updateUI();
        }
        return;
    }
    // Compared before m_info is overwritten, while the old id is still known. The same member
    // keeps the tile; a change from u1 to u2, or to an empty id, drops it.
    if (info.userId != m_info.userId)
        dropTile();
    m_info = info;
    if (m_info.userId.isEmpty()) {
        statusChanged(SeatEmpty);
        return;
    }
    if (m_tile) {
        m_tile->userInfo().online = m_info.online;
        m_tile->updateUI();
    } else {
        createTile();
    }
    // Comes after createTile, since a child added to a visible parent stays hidden until it is
    // shown explicitly, which statusChanged does.
    statusChanged(m_info.online ? SeatOnline : SeatOffline);
}

void CVSMemberSeat::createTile()
{
    YqUserInfo user;
    user.userId = m_info.userId;
    user.name = m_info.name;
    user.avatar = m_info.avatar;
    user.role = YqLessonWords::student();
    user.roleName = user.role;
    user.online = m_info.online;
    user.onMic = m_info.onMic;
    user.onVideo = m_info.onVideo;
    user.robot = false;
    user.positionKind = QStringLiteral("table");
    user.onTableOrWall = true;
    user.thumbUpCount = m_info.thumbUp;
    m_tile = new CCameraDisplayWidget(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusTable, user,
                                      nullptr, this);
    m_tile->setFixedSize(size());
    m_tile->setSpecialBkColor(QStringLiteral("rgba(255,255,255,0.2)"), false);
    // The classroom window is above this library: its slots are reached by name.
    if (QWidget* window = SeatServices::classroomWindow()) {
        // Queued, and held as part of the press that asked.
        CRequestGuard::connectQueued(m_tile, &CCameraDisplayWidget::sigUserPraise, window,
                                     [window](QString userId, int groupSeq, QString moveType, QPoint pos, QString type) {
                                         // Slot name and Q_ARG types are matched at run time:
                                         // after a renamed slot or changed parameter this still
                                         // compiles, but the call fails.
                                         QMetaObject::invokeMethod(window, "onUserPraise", Q_ARG(QString, userId),
                                                                   Q_ARG(int, groupSeq), Q_ARG(QString, moveType),
                                                                   Q_ARG(QPoint, pos), Q_ARG(QString, type));
                                     });
        CRequestGuard::connectQueued(m_tile, &CCameraDisplayWidget::sigOpenUserMic, window, [window](QString userId) {
            QMetaObject::invokeMethod(window, "onOpenUserMic", Q_ARG(QString, userId));
        });
    }
}

void CVSMemberSeat::dropTile()
{
    if (!m_tile)
        return;
    disconnect(m_tile, SIGNAL(sigUserPraise(QString, int, QString, QPoint, QString)), nullptr, nullptr);
    disconnect(m_tile, SIGNAL(sigOpenUserMic(QString)), nullptr, nullptr);
    // Deletion waits for the event loop, so the tile is hidden now and the pointer cleared now,
    // which lets updateInfo create a successor at once.
    m_tile->hide();
    m_tile->deleteLater();
    m_tile = nullptr;
}

void CVSMemberSeat::updateStatus(bool online, bool clear)
{
    if (clear) {
        updateInfo(PKUserExtraInfo(), false);
        return;
    }
    if (m_info.userId.isEmpty())
        return;
    // A changed copy goes through updateInfo; the id is the same, so an existing tile is kept and
    // gets the new online flag.
    PKUserExtraInfo info = m_info;
    info.online = online;
    updateInfo(info, false);
}

void CVSMemberSeat::updateMedia(YqGlobal::MediaType type, bool off)
{
    if (m_tile)
        m_tile->updateMediaInfo(type, off);
}

void CVSMemberSeat::updateThumb(int thumbs)
{
    m_info.thumbUp = thumbs;
    if (m_tile) {
        m_tile->userInfo().thumbUpCount = thumbs;
        m_tile->updateUI();
    }
}

// Only the record changes, as the tile is given no coin count; the new value is read through
// getPeopleInfo.
void CVSMemberSeat::updateCoin(int coins)
{
    m_info.coinCount = coins;
}

void CVSMemberSeat::statusChanged(MemberStatus status)
{
    m_status = status;
    const bool member = status == SeatOnline || status == SeatOffline;
    if (m_tile)
        m_tile->setVisible(member);
    m_placeholder->setVisible(status == SeatEmpty);
}

// True means that the frame belonged to this seat, even if it was empty and not passed to the
// tile.
bool CVSMemberSeat::setMemberCameraImage(const QString& userId, const QImage& frame)
{
    if (!m_tile || m_tile->userId() != userId)
        return false;
    if (frame.isNull())
        qWarning() << "pk: an empty frame for" << userId << "is dropped";
    else
        m_tile->setImage(userId, frame);
    return true;
}

bool CVSMemberSeat::setMemberAudioVolumeIndication(const QString& userId, int volume)
{
    if (!m_tile || m_tile->userId() != userId)
        return false;
    m_tile->setAudioVolumeIndication(volume);
    return true;
}

// Subtracts the starting counts from the current ones: 12 coins with an initCoinCount of 5 give 7.
// The result is negative if a count has fallen below its start.
PkPeopleInfo CVSMemberSeat::getPeopleInfo() const
{
    PkPeopleInfo people;
    people.coin = m_info.coinCount - m_info.initCoinCount;
    people.praise = m_info.thumbUp - m_info.initThumbUpCount;
    people.name = m_info.name;
    people.headUrl = m_info.avatar;
    return people;
}
