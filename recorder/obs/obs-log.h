#pragma once

#include "yqyavobs_global.h"

#include <cstdarg>
#include <cstdio>
#include <string>

// The recorder's log: the engine's log handler writing to the process's log file.

// Threshold of the file: a message is written when its level is at most this (default info).
YQYAVOBS_EXPORT void SetRecorderLogLevel(int level);

// The engine log handler; param is the log file stream.
YQYAVOBS_EXPORT void do_log(int level, const char *format, va_list args, void *param);

// Installs do_log writing to the stream; the previous handler is fetched once per process.
YQYAVOBS_EXPORT void InstallRecorderLog(FILE *stream);

// Opens "./logs/obs_<date-time>.txt" once per process and installs do_log on it.
YQYAVOBS_EXPORT bool OpenRecorderLog();
YQYAVOBS_EXPORT const std::string &CurrentLogFile();

YQYAVOBS_EXPORT void LogString(FILE *logFile, const char *timeString, char *str);
YQYAVOBS_EXPORT std::string CurrentTimeString();
YQYAVOBS_EXPORT std::string CurrentDateTimeString();
