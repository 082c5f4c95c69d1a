/*
 * Returns each shared word from an inline function, so sources that include it use one spelling
 * without a link clash; QStringLiteral builds the text at compile time, so a call copies no
 * characters.
 */
#pragma once

#include <QString>

// Role and lesson-state words, compared exactly and case-sensitively everywhere.
namespace YqLessonWords {
inline QString student() { return QStringLiteral("STUDENT"); }
inline QString teacher() { return QStringLiteral("TEACHER"); }
inline QString tutor() { return QStringLiteral("TUTOR"); }
inline QString preLesson() { return QStringLiteral("PRE_LESSON"); }
inline QString inLesson() { return QStringLiteral("IN_LESSON"); }
inline QString afterLesson() { return QStringLiteral("AFTER_LESSON"); }
inline QString lessonNotStart() { return QStringLiteral("LESSON_NOT_START"); }
inline QString lessonStarted() { return QStringLiteral("LESSON_STARTED"); }
} // namespace YqLessonWords
