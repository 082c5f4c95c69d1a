#pragma once
// One seat of a PK team: an empty placeholder or the member's video tile, marked online or
// offline. GUI thread only.
#include "PkResultInfo.h"
#include "VideoPKRecords.h"
#include "YqGlobal.h"

#include <QImage>
#include <QWidget>

class CCameraDisplayWidget;

class CVSMemberSeat : public QWidget
{
    Q_OBJECT
public:
    // 1 empty, 2 member online, 3 member offline; other values show neither face.
    enum MemberStatus : int { SeatEmpty = 1, SeatOnline = 2, SeatOffline = 3 };

    explicit CVSMemberSeat(QWidget* parent);

    // onlyCounts with the same member copies the counts only; an empty user id empties the seat.
    void updateInfo(const PKUserExtraInfo& info, bool onlyCounts);
    // clear empties the seat; else the member's online flag.
    void updateStatus(bool online, bool clear);
    // off: the camera (1) or microphone (2) is closed.
    void updateMedia(YqGlobal::MediaType type, bool off);
    void updateThumb(int thumbs);
    void updateCoin(int coins);
    void statusChanged(MemberStatus status);
    bool setMemberCameraImage(const QString& userId, const QImage& frame);
    bool setMemberAudioVolumeIndication(const QString& userId, int volume);

    bool isEmptySeat() const { return m_status < SeatOnline; }
    bool isOnline() const { return m_status == SeatOnline; }
    MemberStatus status() const { return m_status; }
    // The server's 64-bit value, unshortened.
    qint64 getJoinTime() const { return m_info.joinTime; }
    QString getUserId() const { return m_info.userId; }
    CCameraDisplayWidget* getCameraWidget() const { return m_tile; }
    const PKUserExtraInfo& memberInfo() const { return m_info; }
    QWidget* placeholder() const { return m_placeholder; }
    // Coins and praises since the PK began.
    PkPeopleInfo getPeopleInfo() const;

private:
    void createTile();
    void dropTile();

    QWidget* m_placeholder = nullptr;
    QWidget* m_offline = nullptr;
    CCameraDisplayWidget* m_tile = nullptr;
    MemberStatus m_status = SeatEmpty;
    PKUserExtraInfo m_info;
};
