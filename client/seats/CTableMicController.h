#pragma once
// The one gate for putting students on and off the stage, moving seats between the stage and the
// video wall, and opening or closing a student's real-time voice. It holds each request against
// the video PK: where the PK forbids it, a centred tip on the classroom window and nothing else;
// while a PK is set up, a single student's step-up becomes a PK seat request and a step-down a
// PK remove request; otherwise the request goes on unchanged. Step-ups and step-downs leave as
// the two signals, which the classroom window (a teacher's or tutor's) turns into room requests;
// voice requests go to the room socket. Stateless; GUI thread only.
#include "YavClientGlobal.h"

#include <QObject>
#include <QRect>
#include <QString>

class CTableMicController : public QObject
{
    Q_OBJECT
public:
    static CTableMicController* instance();
    // Hands the widgets' head-drop target this gate and names the seats' seams for the
    // program's wiring line; the program calls it once at start-up.
    static void installHooks();

    // groupSeq is the group of the whole-group kinds, -1 for one student; rect is where a drop
    // or a moved seat landed (empty from buttons).
    void onTable(YavClientGlobal::StepUpType type, const QString& userId, int groupSeq, const QRect& rect);
    void offTable(const QString& userId);
    // groupSeq -1 for one student; an empty user id with a group opens the group's voice.
    // False when the video PK refused it (its tip shown, nothing sent).
    bool openRTVoice(const QString& userId, int groupSeq);
    void closeRTVoice(const QString& userId);

    // The tips of the refusals.
    static QString wholeGroupTip();
    static QString wallOrVoiceTip();
    static QString pkRunningTip();
    static QString alreadyMemberTip();
    static QString stepDownRunningTip();

signals:
    void sigUserStepUp(YavClientGlobal::StepUpType, QString, int, QRect);
    void sigUserStepDown(QString);

private:
    CTableMicController() = default;
};
