#include "ClassroomExamServices.h"

#include "CDovivavMainWindow.h"
#include "ExamStudyRoomSeams.h"

void ClassroomExamServices::install()
{
    ExamStudyRoomSeams::instance().showStudyTaskSetting = [](QWidget* roomWindow) {
        auto* classroom = qobject_cast<CDovivavMainWindow*>(roomWindow);
        if (!classroom)
            return false;
        classroom->showStudyTaskSetting(true);
        return true;
    };
}
