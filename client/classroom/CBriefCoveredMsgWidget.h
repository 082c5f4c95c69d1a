#pragma once
// Short-lived celebrations and prompts over the classroom window on a dimmed background: sign-in,
// answer results, red packets, the praise animation and the group PK result. It follows the
// window's hide, show and minimise and deletes itself when it closes. Shown through the window's
// showBriefCoveredMsgWidget, the praise handling and the PK rank handling. GUI thread.
#include "CToolControlWidget.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class CRedPacketAnimationButton;
class QHBoxLayout;
class QLabel;
struct AnswerRankInfo;

class CBriefCoveredMsgWidget : public CToolControlWidget<QWidget>
{
    Q_OBJECT
public:
    enum WidgetType : int {
        SignInPrompt = 0,
        SignedInOnTime = 1,
        SignedInLate = 2,
        AnswerRight = 3,
        AnswerWrong = 4,
        AnswerHandedIn = 5,
        YqlAnswerHandedIn = 6,
        AnswerAfterEnd = 7,
        RedPacketsArrived = 8,
        RedPacketGrabbed = 9,
        RedPacketMissed = 10,
        PraiseAnimation = 11,
        YqlAnswerRight = 12,
        YqlAnswerWrong = 13,
        PkRankResult = 14,
        YqlNotAnswered = 15,
        AnswerNotAnswered = 16,
        AnswerHandedInNoView = 17,
    };
    Q_ENUM(WidgetType)

    // One pending red packet: its id (64-bit, as the room sends it), sender text, type and the
    // seconds it stays grabbable.
    struct RedPacket {
        qint64 id = 0;
        QString sender;
        QString type;
        int secondsLeft = 58;
    };

    CBriefCoveredMsgWidget(WidgetType type, QWidget* parent);
    ~CBriefCoveredMsgWidget() override;

    // value: the coins (kinds 1 to 4, 9, 12, 13) or the red packet's id (kind 8); the texts are
    // the red packet's sender and type (kind 8).
    void showWidget(CBriefCoveredMsgWidget::WidgetType type, qint64 value, QString text1, QString text2);
    // One more praise flight (kind 11) from startGlobal to endGlobal.
    void showWidget(CBriefCoveredMsgWidget::WidgetType type, const QPoint& startGlobal, const QPoint& endGlobal,
                    QString praiseType, QString userName);

    void createRedPacketsReceivedWidget();
    void showRedPacketsReceivedWidget();
    void removeCurRedPacketsReceivedWidget();

    void createPkRankResultWidget(const AnswerRankInfo& info);
    void showPkRankResultWidget();
    void removePkRankResultWidget();

    WidgetType widgetType() const { return m_type; }
    const QList<RedPacket>& pendingRedPackets() const { return m_redPackets; }
    qint64 grabbingRedPacketId() const { return m_grabbingRedPacketId; }

    // Set by the praise handling before the flights start; passed on in sigEndPraiseAnimation.
    bool m_bRecordWonderfulMoment = false;
    // The users praised by this overlay's flights, read when they end.
    QList<QString> m_praisedUserNames;

public slots:
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);
    void onCloseTimerTimeout();
    void onReceivedRedPacketTimer();
    void onBtSignInClicked();
    void onBtGrabRedPacketsClicked();
    void onPraiseAnimationFinished();

signals:
    void sigEndPraiseAnimation(bool bRecordWonderfulMoment = false);
    void sigEndAnimation();

private:
    void followWindow();
    void createSignInWidget(const QString& movieFile, const QString& text, bool withButton);
    void createAnswerWidget(WidgetType type, qint64 value);
    void createRedPacketGrabbedWidget(qint64 coins);
    void createRedPacketMissedWidget();
    void addPraiseAnimation(const QPoint& startGlobal, const QPoint& endGlobal, const QString& praiseType);
    void onAnswerCountdownTick();

    WidgetType m_type;
    int m_runningPraiseAnimations = 0;
    qint64 m_grabbingRedPacketId = 0;
    bool m_grabbing = false; // from the grab until its result overlay has gone
    QPoint m_offset;
    QPointer<QWidget> m_window;
    QWidget* m_backgroundPanel = nullptr;
    QHBoxLayout* m_backgroundLayout = nullptr;
    QTimer m_closeTimer;
    QTimer* m_redPacketTimer = nullptr;
    CRedPacketAnimationButton* m_redPacketButton = nullptr;
    QList<RedPacket> m_redPackets;
    QWidget* m_pkRankResultWidget = nullptr;
    // The answer views' countdown, this overlay's own: 3S, 2S, 1S, then it closes.
    int m_answerSeconds = 3;
    QTimer* m_answerTimer = nullptr;
    QLabel* m_answerSecondsLabel = nullptr;

    friend class ClassroomOverlaysTest;
};
