/*
 * Starts a lesson record with the pre-lesson and not-started words.
 */
#include "CourseInfo.h"

#include "YqLessonWords.h"

CourseInfo::CourseInfo()
    : progress(YqLessonWords::preLesson())
    , realmStage(YqLessonWords::lessonNotStart())
{
}

CourseInfo::~CourseInfo() = default;
