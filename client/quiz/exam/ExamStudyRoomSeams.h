#pragma once
// What the exam window needs of the self-study room, which lives in a library above this one:
// the paper chosen for the self-study exam task. The rooms library installs the calls at
// start-up; unset, the record reads empty and a choice is dropped. Tests replace them. GUI
// thread only.
#include <QString>

#include <functional>

// The exam part of a self-study task.
struct StudyRoomExamInfo {
    int paperId = -1;
    QString examTypeId;
    QString examTypeName;
    int durationSeconds = 0;
};

struct ExamStudyRoomSeams {
    std::function<StudyRoomExamInfo()> studyRoomExamInfo;
    // Marks the exam task chosen and stores the choice.
    std::function<void(const QString& typeName, const QString& typeId, int durationSeconds, int paperId)> chooseExam;

    static ExamStudyRoomSeams& instance();
    // Names the calls among the program's hooks, so that the start-up line lists the unset.
    static void declareHooks();

    static StudyRoomExamInfo currentExamInfo();
    static void chooseStudyRoomExam(const QString& typeName, const QString& typeId, int durationSeconds, int paperId);
};
