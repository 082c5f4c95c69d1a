#pragma once
// One row of the roster's search results: a student's head picture with its badges, name, group
// and praise count, and, once the search is confirmed, the teacher's actions on the student. While
// the search is still being typed the row is a suggestion: it highlights under the pointer and a
// click picks the student's name. It shows a record the roster owns, through a guarded pointer,
// and never writes it. GUI thread only.
#include "CPictureObserver.h"
#include "YqUserInfo.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class CElidedLabel;
class QLabel;
class QPushButton;

class CStudentSearchItem : public QWidget
{
    Q_OBJECT
public:
    // Receives the row's head pictures; drops them once the row is gone.
    class CHeadPictureManager : public CPictureObserver
    {
    public:
        explicit CHeadPictureManager(CStudentSearchItem* item);
        QSize getHeadImageSize() override { return QSize(36, 36); }
        void updateHeadImage(QSharedPointer<QPixmap> pixmap) override;

    private:
        QPointer<CStudentSearchItem> m_item;
    };

    explicit CStudentSearchItem(QWidget* parent);
    ~CStudentSearchItem() override;

    void setUserInfo(const QPointer<YqUserInfo>& user);
    QString userId() const;
    YqUserInfo* user() const { return m_user.data(); }
    void updateStatus(const QString& userId);
    void lessonStateChange();
    void updateHeadImage(QSharedPointer<QPixmap> picture);
    void updateAbnormalStatus();
    void updateFunctionStatus();
    void updateButtonStatus();
    void updatePraiseCount();
    void updateBtOnChat();
    QRect getheadLabelGlobalRect() const;
    void setBackgroundColor(const QColor& colour);
    void appThemeColorChanged();

    // The tool tip for entering @p watched (the badge or a button), empty for none.
    QString tipText(QObject* watched) const;
    bool searchFinished() const { return m_searchFinished; }
    QColor backgroundColor() const { return m_background; }
    QWidget* content() const { return m_content; }
    QLabel* headLabel() const { return m_headLabel; }
    QLabel* statusBadge() const { return m_statusBadge; }
    QLabel* statusOverlay() const { return m_statusOverlay; }
    QLabel* praiseCountLabel() const { return m_praiseCount; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* groupLabel() const { return m_groupLabel; }
    QPushButton* stepUpButton() const { return m_stepUpButton; }
    QPushButton* lianMaiButton() const { return m_lianMaiButton; }
    QPushButton* praiseButton() const { return m_praiseButton; }
    QPushButton* redPacketButton() const { return m_redPacketButton; }
    QPushButton* onChatButton() const { return m_onChatButton; }
    CHeadPictureManager* headObserver() const { return m_observer; }
    // Whether the head label shows the picture delivered for the current record.
    bool showsDeliveredPicture() const { return m_showsDelivered; }

signals:
    void sigUserPraise(const QString& userId, int count, const QString& moveType, const QPoint& point);
    void sigRedPacket(const QPoint& point, const QString& userId, const QString& name);
    void sigClicked(const QString& name);
    void sigOnChat(const QString& userId, const QString& tutorId, bool ban);

public slots:
    void onSearchFinished(bool finished);
    void onUpdateUserInfo();
    void onBtClickedStepUp();
    void onBtClickedLianMai();
    void onBtClickedPraise();
    void onBtClickedRedPacket();
    void onBtOnChatClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showDefaultHead();

    QWidget* m_content = nullptr;
    QLabel* m_headBackdrop = nullptr;
    QLabel* m_headLabel = nullptr;
    QLabel* m_praiseCount = nullptr;
    QLabel* m_statusBadge = nullptr;
    QLabel* m_statusOverlay = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_groupLabel = nullptr;
    QPushButton* m_stepUpButton = nullptr;
    QPushButton* m_lianMaiButton = nullptr;
    QPushButton* m_praiseButton = nullptr;
    QPushButton* m_redPacketButton = nullptr;
    QPushButton* m_onChatButton = nullptr;
    QLabel* m_bottomLine = nullptr;
    QPointer<YqUserInfo> m_user;
    bool m_searchFinished = false;
    QColor m_background = Qt::transparent;
    bool m_pressed = false;
    CHeadPictureManager* m_observer = nullptr;
    QSharedPointer<QPixmap> m_picture;
    bool m_showsDelivered = false;
    QString m_onChatTip = QStringLiteral("禁言");
    bool m_banOnClick = true;
};
