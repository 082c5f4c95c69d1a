#pragma once

#include "yqyavobs_global.h"

#include <cstdarg>
#include <cstdio>
#include <string>

// The recorder's log: the engine's log handler writing to the process's log file.

// Threshold of the file: a message is written when its level is at most this (default info).
YQYAVOBS_EXPORT void SetRecorderLogLevel(int level);

// The push address in use: its key and user information are masked in every line from now on
// (user information of every URL always is).
YQYAVOBS_EXPORT void SetRecorderPushAddress(const std::string &url);

// The engine log handler; param is the log file stream.
YQYAVOBS_EXPORT void do_log(int level, const char *format, va_list args, void *param);

// Installs do_log writing to the stream; the previous handler is fetched once per process.
YQYAVOBS_EXPORT void InstallRecorderLog(FILE *stream);

// Opens "<logs>/obs_<date-time>.txt" (RecorderLogFolder) once per process and installs do_log on it.
YQYAVOBS_EXPORT bool OpenRecorderLog();
YQYAVOBS_EXPORT const std::string &CurrentLogFile();

YQYAVOBS_EXPORT void LogString(FILE *logFile, const char *timeString, char *str);
YQYAVOBS_EXPORT std::string CurrentTimeString();
YQYAVOBS_EXPORT std::string CurrentDateTimeString();

class QWidget;

// The recorder's error report: an error-level log line; the parent is ignored (no dialog).
YQYAVOBS_EXPORT void OBSErrorBox(QWidget *parent, const char *msg, ...);

// Writes the build-stamp line "App Build@YYYY-MM-DD_hh:mm:ss".
YQYAVOBS_EXPORT void SetCompileDateTime();
// The build's date and time from the compiler's __DATE__ and __TIME__ texts; false when they
// cannot be read.
YQYAVOBS_EXPORT bool ParseCompileDateTime(const char *date, const char *time, int &year, int &month,
                                          int &day, int &hour, int &minute, int &second);

// A trace line: function, file and line, then a short note.
#define OBS_TRACE(note) blog(LOG_INFO, "%s:%s:%d: %s ....", __func__, __FILE__, __LINE__, note)
