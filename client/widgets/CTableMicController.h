#pragma once
// The seat controller's step-up entry as the widgets need it: a request to put a user into a
// seat or on the wall, announced to whoever carries it out (the classroom window). GUI thread only.
#include <QObject>
#include <QRect>
#include <QString>

class CTableMicController : public QObject
{
    Q_OBJECT
public:
    // What a step-up asks for: a seat in the seat row, or the user's video on the wall at a rect.
    enum StepUpType : int {
        StepUpSeat = 0,
        StepUpWall = 1,
    };
    Q_ENUM(StepUpType)

    static CTableMicController* instance();

    // group -1 names no group.
    void onTable(StepUpType kind, const QString& userId, int group, const QRect& rect);

signals:
    void sigUserStepUp(CTableMicController::StepUpType kind, const QString& userId, int group, const QRect& rect);

private:
    CTableMicController() = default;
};
