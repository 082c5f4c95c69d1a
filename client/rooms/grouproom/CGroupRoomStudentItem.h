#pragma once
// One seat of the group room: the student's head in a ring, the name, the praise counter, an
// overlay for the student's state and, for teachers and tutors, a warning glyph for an offline
// student or a failing device with a tip on hover. An empty seat shows a grey head and its name.
#include "CGroupRoomManager.h"
#include "CPictureObserver.h"
#include "CTipsWidget.h"

#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class CElidedLabel;
class CTipsWidget;
class QLabel;

class CGroupRoomStudentItem : public QWidget
{
    Q_OBJECT
public:
    // Receives the downloaded head picture for its item.
    class CPictureManage : public CPictureObserver
    {
    public:
        explicit CPictureManage(CGroupRoomStudentItem* item);
        QSize getHeadImageSize() override { return QSize(36, 36); }
        void updateHeadImage(QSharedPointer<QPixmap> pixmap) override;

    private:
        QPointer<CGroupRoomStudentItem> m_item;
    };

    explicit CGroupRoomStudentItem(QWidget* parent);

    void refreshUI(YqUserInfo* user);
    void refreshNullUI(const QString& seatName);
    void setNameLabelVisible(bool visible);
    void appThemeColorChanged();
    // The own user is a tutor and the student belongs to another tutor: shown anonymously.
    bool isNotCurTutor() const;
    void updateHeadImage(QSharedPointer<QPixmap> pixmap);

    // What the item shows, for its owners and tests.
    QLabel* headLabel() const { return m_head; }
    QLabel* praiseCountLabel() const { return m_praiseCount; }
    QLabel* praiseBar() const { return m_praiseBar; }
    CElidedLabel* nameLabel() const { return m_name; }
    QWidget* stateMask() const { return m_stateMask; }
    QLabel* stateIcon() const { return m_stateIcon; }
    QLabel* deviceGlyph() const { return m_device; }
    QLabel* selfFrame() const { return m_selfFrame; }
    CTipsWidget* hoverTip() const { return m_tip; }
    // The text the device glyph's tip shows now; empty shows none.
    QString deviceTipText() const;

signals:
    void sigClickedGroupRoomStudentItem(const QString& userId, QPoint globalPos);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateHeadImage();
    void updatePraise();
    void updateName();
    void updateOnlineStatus();
    void updateUserCurStatusIcon();
    void deviceStateChange();
    void closeTip();
    bool viewerIsStudent() const;

    QPointer<YqUserInfo> m_user;
    QSharedPointer<QPixmap> m_picture;
    QPointer<CTipsWidget> m_tip;
    CPictureManage* m_pictureManage = nullptr;
    QLabel* m_selfFrame = nullptr;
    QLabel* m_outerRing = nullptr;
    QLabel* m_innerRing = nullptr;
    QLabel* m_head = nullptr;
    QWidget* m_stateMask = nullptr;
    QLabel* m_stateIcon = nullptr;
    QLabel* m_praiseBar = nullptr;
    QLabel* m_praiseIcon = nullptr;
    QLabel* m_praiseCount = nullptr;
    CElidedLabel* m_name = nullptr;
    QLabel* m_device = nullptr;
};

// An 80 x 80 tile around one student item, in the teacher's management panel.
class CGroupRoomStudentItemEx : public QWidget
{
    Q_OBJECT
public:
    explicit CGroupRoomStudentItemEx(QWidget* parent);
    void updateItemInfo(const CGroupRoomStudentItemInfo& info);
    CGroupRoomStudentItem* studentItem() const { return m_item; }

signals:
    void sigClickedGroupRoomStudentItem(const QString& userId, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_seatName;
    bool m_occupied = false;
    QPointer<YqUserInfo> m_user;
    CGroupRoomStudentItem* m_item = nullptr;
};
