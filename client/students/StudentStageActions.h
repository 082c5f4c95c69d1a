#pragma once
// What the roster's tiles, strips, bubbles and rows ask of the stage: a student or a group onto
// the stage or off it, real-time voice opened or closed. Each member starts with the program's
// own request through the seat gate; tests replace them. GUI thread only.
#include "YavClientGlobal.h"

#include <QRect>
#include <QString>

#include <functional>

struct StudentStageActions {
    std::function<void(YavClientGlobal::StepUpType type, const QString& userId, int groupSeq, const QRect& rect)> onTable;
    std::function<void(const QString& userId)> offTable;
    // groupSeq -1 names no group; an empty user id with a group opens the whole group. False
    // when the gate refused it.
    std::function<bool(const QString& userId, int groupSeq)> openRTVoice;
    std::function<void(const QString& userId)> closeRTVoice;

    static StudentStageActions& instance();
    // The program's own requests (what instance() starts with).
    static StudentStageActions defaults();
};
