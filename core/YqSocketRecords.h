#pragma once

// Records of the room socket that the core singleton holds or registers as meta types.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

class YqUserInfo;

struct DeviceState {
    bool audio = true;
    bool video = true;
    bool network = true;
};

struct ChatEmotion {
    int emoticonId = 0;
    int seriesId = 0;
    QString content;
    QString imageUrl;
    QString alt;
};

// A group of students; the user records in `students` are owned by whoever owns the group.
struct StudentGroup {
    bool onMic = false;
    bool onVideo = false;
    bool onChat = false;
    int seq = 0;
    QString name;
    QString aliasName;
    QList<YqUserInfo*> students;
};

struct YqQuestion {
    int index = -1;
    QString type;
    QStringList options;
    QStringList normOptions;
};

struct AnswerResult {
    int index = -1;
    QStringList resultOptions;
    bool correct = false;
};

struct AnswerInfo {
    int seq = -1;
    bool needAck = false;
    QList<AnswerResult> results;
};

struct AnswerProofResult {
    int index = -1;
    QString type;
    QStringList options;
    QStringList normOptions;
    QStringList savedOptions;
    QStringList submittedOptions;
    bool correct = false;
    int awardCoin = 0;
};

// A chat screenshot waiting for its upload or its acknowledgement.
struct ChatScreenshotInfo {
    QString id;
    QString filePath;
    QString imageUrl;
    int width = 0;
    int height = 0;
    bool verified = false; // a student's picture passed the compliance check
};

// One user's virtual commodities (head wear and medal).
struct VirtualCommodityInfo {
    QStringList commodityTypes;
    QString userId;
    QString portraitWidgetImg;
    QString medalName;
    QString medalImg;
};

Q_DECLARE_METATYPE(DeviceState)
Q_DECLARE_METATYPE(StudentGroup)
Q_DECLARE_METATYPE(QList<StudentGroup>)
