#pragma once
// What the answer lists' rows do to a student: put him on the stage or take him off, open or
// close a real-time voice link. Each member starts with the program's own action; tests replace
// them. GUI thread only.
#include <QString>

#include <functional>

struct AnswerStageActions {
    std::function<void(const QString& userId)> onTable;
    std::function<void(const QString& userId)> offTable;
    std::function<void(const QString& userId)> openRTVoice;
    std::function<void(const QString& userId)> closeRTVoice;

    static AnswerStageActions& instance();
    // The program's own actions (what instance() starts with).
    static AnswerStageActions defaults();
};
