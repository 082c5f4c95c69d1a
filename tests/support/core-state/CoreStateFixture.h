/*
 * Clears state in two independent halves: one call deletes the application data folder, another
 * overwrites the login, course, courseware, exam and settings values held in memory. Neither does
 * the other's work, so a test that changed both needs both calls. The file helpers let a test
 * plant or inspect a file in between.
 */
#pragma once

// Puts the core singleton and the user's files back to a known state between test cases.

#include "CYqYavCore.h"
#include "YqPlatformPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace CoreStateFixture {

inline void removeUserFiles()
{
    QDir(YqPlatformPaths::appDataDir()).removeRecursively();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    // QFile creates no folders, so without this a write below a removed folder would fail to open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The constructor values of everything the settings files and the login fill.
inline void resetCore()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo = LoginInfo();
    core->courseInfo = CourseInfo();
    core->coursewareState = CoursewareState();
    core->examState = ClassroomExamState();
    // Settings are reset field by field through this reference, so one not listed below keeps the
    // value an earlier test gave it.
    AppConfig& config = core->appConfig;
    config.networkUrl = NetworkUrl();
    config.appTheme = AppTheme();
    config.windowMovable = true;
    config.isBeautyOpen = false;
    config.showGuidePage = true;
    config.showSelfStudyTip = true;
    config.showPkTip = true;
    config.hideWebLoading = false;
    config.testVerifyImageFailure = false;
    config.stuApplyIn = false;
    config.obsLogOpen = false;
    config.stuApplyLid = 0;
    config.stuApplyDrid = QString();
    config.recordPlayout = true;
    config.autoQuitTime = 0;
    config.version = QString();
    config.demandVersion = QString();
    config.environment = QString();
    config.startTime = QString();
}

} // namespace CoreStateFixture
