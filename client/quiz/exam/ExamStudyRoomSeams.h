#pragma once
// What the exam window needs of the self-study room and the classroom window, which live in
// libraries above this one: the paper chosen for the self-study exam task, and the way back to
// the task setting. The rooms and classroom libraries install the calls at start-up; unset, the
// record reads empty, a choice is dropped and there is no way back. Tests replace them. GUI
// thread only.
#include <QString>

#include <functional>

class QWidget;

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
    // Shows the study task setting when the window is the classroom window; false otherwise.
    std::function<bool(QWidget* roomWindow)> showStudyTaskSetting;

    static ExamStudyRoomSeams& instance();
    // Names the calls among the program's hooks, so that the start-up line lists the unset.
    static void declareHooks();

    static StudyRoomExamInfo currentExamInfo();
    static void chooseStudyRoomExam(const QString& typeName, const QString& typeId, int durationSeconds, int paperId);
    static bool backToStudyTaskSetting(QWidget* roomWindow);
};
