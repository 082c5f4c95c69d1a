#pragma once
// The small tile that stands for one participant: head picture with its decoration, name, praise
// count, online and device state, the current status as one glyph and, in the real-time voice
// panel, a five-step volume meter. For teachers and tutors it opens the hover tools on a click
// and starts a "StudentHeadDrag" drag. It shows a record the roster owns, through a guarded
// pointer, and never writes it. GUI thread only.
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class CElidedLabel;
class CStudentHeadWidget;
class CStudentListWidget;
#include "CTipsWidget.h"
class QLabel;
class YqMimeData;
#include "YqUserInfo.h"

class CStudentHeadItem : public QWidget
{
    Q_OBJECT
public:
    enum HeadItemType : int {
        ListItem = 0,  // a group strip of the roster
        VoiceItem = 1, // the real-time voice panel
    };
    // What a mouse move with the left button held does.
    enum class DragDecision {
        BaseHandling, // no drag: the ordinary mouse handling runs
        Swallowed,    // an exam or a self-study room runs: nothing at all happens
        StartDrag,
    };

    CStudentHeadItem(YqUserInfo* user, CStudentListWidget* list, QWidget* parent, HeadItemType type);

    void refreshUI(YqUserInfo* user);
    void updateHeadImage();
    void updateHeadWearImage();
    void updatePraise();
    void updateName();
    void updateOnlineStatus();
    void updateUserCurStatusIcon();
    void deviceStateChange();
    void handsEvent();
    // Volume 0 to 255 from the audio engine; voice items only.
    void setAudioVolumeIndication(int volume);
    // Deletes the bound record (the voice panel's own records) and forgets it.
    void forceDeleteUserInfo();
    void appThemeColorChanged();
    // The own user is a tutor and the student belongs to another tutor: the name is hidden.
    bool isNotCurTutor() const;

    YqUserInfo* userInfo() const { return m_user.data(); }
    HeadItemType itemType() const { return m_itemType; }
    // The decision for a move to @p pos with @p buttons held, from the last press.
    DragDecision dragDecision(const QPoint& pos, Qt::MouseButtons buttons) const;
    // The payload of this tile's drag: a copy of the record and its id as "StudentHeadDrag";
    // null without a record. The caller owns it.
    YqMimeData* createDragMimeData() const;
    // Lit bars of the meter (voice items), 0 to 5.
    int litVolumeBars() const { return m_litBars; }

    CStudentHeadWidget* headWidget() const { return m_headWidget; }
    QWidget* overlay() const { return m_overlay; }
    QLabel* statusGlyph() const { return m_statusGlyph; }
    QLabel* praisePill() const { return m_praisePill; }
    QLabel* praiseIcon() const { return m_praiseIcon; }
    QLabel* praiseCountLabel() const { return m_praiseCountLabel; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* deviceIcon() const { return m_deviceIcon; }
    CTipsWidget* tipBubble() const { return m_tip; }
    const QList<QLabel*>& volumeBars() const { return m_volumeBars; }

public slots:
    void onHeadIconAnimation();
    void onPraiseIconAnimation();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint topCentreGlobal() const;
    void setDeviceIconColour(const QColor& colour);
    void closeTip();
    // Grows a square of side base around the centre of @p target by @p grow and shrinks it back.
    void bounce(QWidget* target, int before, int after, int grow);

    QPointer<YqUserInfo> m_user;
    HeadItemType m_itemType;
    QPoint m_pressPos;
    CStudentHeadWidget* m_headWidget = nullptr;
    QWidget* m_overlay = nullptr;
    QLabel* m_statusGlyph = nullptr;
    QLabel* m_praisePill = nullptr;
    QLabel* m_praiseIcon = nullptr;
    QLabel* m_praiseCountLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_deviceIcon = nullptr;
    QPointer<CTipsWidget> m_tip;
    QPointer<CStudentListWidget> m_list;
    QList<QLabel*> m_volumeBars;
    int m_litBars = -1;
};
