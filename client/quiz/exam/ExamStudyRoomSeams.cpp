/*
 * Keeps three replaceable calls in one shared instance and wraps them in static functions, so that
 * callers need not test whether a call is installed. Each wrapper looks at the instance when it is
 * used, so a call installed or replaced later takes effect at once.
 */
#include "ExamStudyRoomSeams.h"

#include "YavClientWiring.h"

#include <QDebug>

ExamStudyRoomSeams& ExamStudyRoomSeams::instance()
{
    static ExamStudyRoomSeams seams;
    return seams;
}

void ExamStudyRoomSeams::declareHooks()
{
    // The lambdas capture nothing, so they convert to plain function pointers. They test the hook
    // when run, not when declared, so declaring may come before installing.
    const auto declare = [](const char* name, bool (*isSet)()) {
        YavClientWiring::declare(QLatin1String(name), QStringLiteral("rooms"), isSet);
    };
    declare("ExamStudyRoomSeams::studyRoomExamInfo", [] { return bool(instance().studyRoomExamInfo); });
    declare("ExamStudyRoomSeams::chooseExam", [] { return bool(instance().chooseExam); });
    YavClientWiring::declare(QStringLiteral("ExamStudyRoomSeams::showStudyTaskSetting"), QStringLiteral("classroom"),
                             [] { return bool(instance().showStudyTaskSetting); });
}

StudyRoomExamInfo ExamStudyRoomSeams::currentExamInfo()
{
    const ExamStudyRoomSeams& seams = instance();
    return seams.studyRoomExamInfo ? seams.studyRoomExamInfo() : StudyRoomExamInfo();
}

void ExamStudyRoomSeams::chooseStudyRoomExam(const QString& typeName, const QString& typeId, int durationSeconds, int paperId)
{
    const ExamStudyRoomSeams& seams = instance();
    if (seams.chooseExam)
        seams.chooseExam(typeName, typeId, durationSeconds, paperId);
    else
        qWarning() << "exam: no self-study room to take the chosen paper";
}

bool ExamStudyRoomSeams::backToStudyTaskSetting(QWidget* roomWindow)
{
    const ExamStudyRoomSeams& seams = instance();
    // A null window ends the test before the hook is called.
    return seams.showStudyTaskSetting && roomWindow && seams.showStudyTaskSetting(roomWindow);
}
