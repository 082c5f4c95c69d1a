#pragma once
// The VS layout of a PK in its ready and running stages: the strip above the courseware (logo,
// the teacher's close and start/end buttons, the students' waiting text, the progress bar), the
// two team panels, the seat choice for a dropped student, the routing of member data to the
// seats, and a member student's full-screen view. Its widgets are children of the classroom
// window. GUI thread only.
#include "CPkProgressWidget.h"
#include "CVSGroupPanel.h"
#include "PkResultInfo.h"
#include "VideoPKRecords.h"
#include "YqGlobal.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

class CCameraDisplayWidget;
class QLabel;
class QPushButton;
class QWidget;

class CVSDispatcher : public QObject
{
    Q_OBJECT
public:
    CVSDispatcher(int pvpCount, QObject* parent);
    ~CVSDispatcher() override;

    // true: the ready layout; false: the running layout.
    void adjustWidget(bool ready);
    void createProgressWidget(int y, int width, int height, QWidget* parent);
    void createStudentFullScreenWidget(QWidget* window);
    bool isInGroup(const QPoint& globalPos) const;
    // Seat numbers count from 1; (false, 0) for a drop outside both panels.
    void getGroupSeat(const QRect& globalDropRect, bool& isLeft, int& seat) const;
    bool isFullMember() const;
    void updateUserInfo(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right);
    void updatePKUserMedia(const QString& userId, YqGlobal::MediaType type, bool off);
    void updateUserStatus(const QString& userId, bool online, bool clear);
    void setMemberCameraImage(const QString& userId, const QImage& frame);
    void setMemberAudioVolumeIndication(const QString& userId, int volume);
    void getMemberUidList(QStringList& ids) const;
    bool getMemberPosition(const QString& userId, QRect& globalRect, QWidget*& cameraTile) const;
    void getMemberCameraWidget(QList<CCameraDisplayWidget*>& tiles) const;
    void setGroupName(const QString& left, const QString& right);
    void getGroupMemberInfo(PkResultInfo& info, bool firstOnly) const;
    void setPkTime(quint64 begin, quint64 serverNow);
    void refreshCoin(const QString& userId, int coins);
    void refreshThumb(const QString& userId, int thumbs);
    void refreshData();
    void appThemeColorChanged();

    CVSGroupPanel* panel(bool left) const;
    QWidget* vsArea() const { return m_vsArea; }
    QLabel* logo() const { return m_logo; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* commandButton() const { return m_command; }
    QLabel* tipLabel() const { return m_tip; }
    CPkProgressWidget* progressWidget() const { return m_progress; }
    QWidget* studentView() const { return m_studentView; }

signals:
    void sigBtCloseClick();
    void sigBtCommandClick();

private:
    bool twoPanels() const;
    template <class F> bool firstPanel(F f) const;

    QList<QPointer<CVSGroupPanel>> m_panels;
    QPointer<QWidget> m_vsArea;
    QLabel* m_logo = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_command = nullptr;
    QLabel* m_tip = nullptr;
    QPointer<CPkProgressWidget> m_progress;
    QPointer<QWidget> m_studentView;
    quint64 m_beginTime = 0;
};
