#pragma once
// What the micro-lecture player needs of the self-study room, whose library lies above this
// one: the room's micro-lesson id and its exam's title. The program installs them at start-up;
// unset, there is no micro lesson (-1) and no title. Tests replace them. GUI thread only.
#include <QString>

#include <functional>

struct PlayerStudyRoomSeams {
    std::function<int()> microLessonId;
    std::function<QString()> studyExamTitle;

    static PlayerStudyRoomSeams& instance()
    {
        static PlayerStudyRoomSeams seams;
        return seams;
    }
    static int getMicroLessonId() { return instance().microLessonId ? instance().microLessonId() : -1; }
    static QString getStudyExamTitle() { return instance().studyExamTitle ? instance().studyExamTitle() : QString(); }
};
