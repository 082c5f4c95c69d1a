#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// An input rule of the help centre's question form.
struct WorkOrderPattern {
    QString pattern;
    QString patternTip;
};

struct ConfirmCategoryInfo {
    qint32 id = 0;
    QString name;
};

struct IndexQuestionInfo {
    qint32 id = 0;
    QString title;
    QString content;
    QString img;
};

// One micro lecture of the self-study room.
struct MicroLecture {
    qint32 joinCourseId = 0;
    QString joinCourseTitle;
    QString joinVideoUrl;
    qint32 joinVideoDuration = 0;
    QString joinVideoImage;
    bool joinDelete = false;
    bool joinStatus = false;
};

// Two micro lectures are the same lecture when their ids are.
inline bool operator==(const MicroLecture& a, const MicroLecture& b) { return a.joinCourseId == b.joinCourseId; }
inline bool operator!=(const MicroLecture& a, const MicroLecture& b) { return !(a == b); }

Q_DECLARE_METATYPE(MicroLecture)
