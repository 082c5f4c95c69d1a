#pragma once
// Hands the exam window the classroom window's way back to the study task setting
// (ExamStudyRoomSeams); the program calls it once at start-up.
namespace ClassroomExamServices {
void install();
}
