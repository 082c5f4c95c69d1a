#pragma once
// Hands the exam window the self-study room's exam choice (ExamStudyRoomSeams); the program calls
// it once at start-up.
namespace RoomsExamServices {
void install();
}
