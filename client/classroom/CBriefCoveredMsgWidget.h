#pragma once
// Short-lived celebrations and prompts over the classroom window on a dimmed background: sign-in,
// answer results, red packets, the praise animation and the group PK result. It follows the
// window's hide, show and minimise. Shown through the window's showBriefCoveredMsgWidget.
#include "CToolControlWidget.h"

#include <QWidget>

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

    CBriefCoveredMsgWidget(WidgetType type, QWidget* parent);

    WidgetType widgetType() const { return m_type; }

signals:
    void sigEndPraiseAnimation(bool bRecordWonderfulMoment = false);
    void sigEndAnimation();

private:
    WidgetType m_type;
};
