#pragma once

#include <QString>
#include <QtGlobal>

// One lecture document of the lesson.
struct CourseWareForTeacher {
    bool opened = false;
    qint32 currentPage = 1;
    qint32 pageCount = 1;
    qint32 docType = 0;
    qint64 openedAtMs = 0;
    QString id;
    QString tessonId;
    QString name;
    QString lesHash;
    QString docContent;
    QString jsonText;
    bool spareFlag = false;

    // Not opened, page and page count 1, the five strings but jsonText emptied, the flag
    // cleared; docType and openedAtMs are kept.
    void clear()
    {
        opened = false;
        currentPage = 1;
        pageCount = 1;
        id.clear();
        tessonId.clear();
        name.clear();
        lesHash.clear();
        docContent.clear();
        spareFlag = false;
    }
};

// One video file of the lesson.
struct CourseWareVideo {
    bool deleted = false;
    qint32 videoType = 2;
    qint32 status = 0;
    qint32 id = 0;
    QString fileName;
    QString lessonId;
    QString videoFile;
    QString videoFileFormat;
    QString jsonText;
};

// One interactive yql courseware.
struct CourseWareYql {
    qint32 currentPage = 1;
    qint32 pageCount = 1;
    qint32 stuCoursewareId = 0;
    qint32 coursewareHfiveId = 0;
    QString content;
    QString name;
    QString jsonText;
    QString yqlUrl;
    bool opened = false;
};
