#pragma once
// One PK team: a coloured card with the team's name, coin and praise totals and a seat per
// member; a normal layout beside the VS strip (the multi-seat one folds to its header) and a
// full-screen layout for a member student. The side (true: left) is passed to each layout call.
// GUI thread only.
#include "CVSMemberSeat.h"
#include "PkResultInfo.h"
#include "VideoPKRecords.h"
#include "YqGlobal.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

class CCameraDisplayWidget;
class CElidedLabel;
class QLabel;
class QPushButton;

class CVSGroupPanel : public QWidget
{
    Q_OBJECT
public:
    CVSGroupPanel(int count, bool isLeft, QWidget* parent);
    ~CVSGroupPanel() override;

    void layout1v1UI(bool isLeft);
    void layoutNvNUI();
    void layout1v1FullScreenUI(bool isLeft);
    void layoutNvNFullScrrenUI(bool isLeft);
    void relayoutFullScrrenUI(bool isLeft);
    void initStyle(bool isLeft);
    void setGroupNameStyle(bool isLeft, bool fullScreen);
    void setGroupName(const QString& name);

    // Seat i takes entry i; seats beyond the list are emptied, surplus entries ignored.
    void updateMember(const QList<PKUserExtraInfo>& members);
    bool updateMemberStatus(const QString& userId, bool online, bool clear);
    bool updateMemberMedia(const QString& userId, YqGlobal::MediaType type, bool off);
    bool setMemberCameraImage(const QString& userId, const QImage& frame);
    bool setMemberAudioVolumeIndication(const QString& userId, int volume);
    void getMemberUidList(QStringList& ids) const;
    bool getMemberPosition(const QString& userId, QRect& globalRect, QWidget*& tile) const;
    void getMemberCameraWidget(QList<CCameraDisplayWidget*>& tiles) const;
    bool isFullIn() const;
    // The first empty seat (join time -1), else the earliest-joined member's seat; 0 without seats.
    void getValidSeat(int& seat, qint64* joinTime) const;
    void getMemberInfo(QList<PkPeopleInfo>& list, bool firstOnly) const;
    bool refreshCoin(const QString& userId, int coins);
    bool refreshThumb(const QString& userId, int thumbs);
    // One entry per seat; shows the team's sums.
    void refreshData(QList<PkPeopleInfo>& list);

    QList<CVSMemberSeat*> seats() const;
    QWidget* content() const { return m_content; }
    QWidget* infoPanel() const { return m_infoPanel; }
    QWidget* memberPanel() const { return m_memberPanel; }
    QWidget* stretchPanel() const { return m_stretchPanel; }
    QPushButton* stretchButton() const { return m_stretchButton; }
    QLabel* coinTotal() const { return m_coinTotal; }
    QLabel* praiseTotal() const { return m_praiseTotal; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QSize normalSize() const { return m_normalSize; }

public slots:
    void onBtStretch(bool bChecked);

private:
    CVSMemberSeat* seatOf(const QString& userId) const;
    // The multi-seat header's name, icons and totals; the seats one under another from top.
    void placeTeamHeader();
    void placeSeatColumn(int top);
    void applyCard(const QSize& card);
    void setCardColors(const QString& card, const QString& parts);

    QWidget* m_content = nullptr;
    QWidget* m_infoPanel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_coinIcon = nullptr;
    QLabel* m_coinTotal = nullptr;
    QLabel* m_praiseIcon = nullptr;
    QLabel* m_praiseTotal = nullptr;
    QWidget* m_memberPanel = nullptr;
    QList<QPointer<CVSMemberSeat>> m_seats;
    QWidget* m_stretchPanel = nullptr;
    QPushButton* m_stretchButton = nullptr;
    QSize m_normalSize;
};
