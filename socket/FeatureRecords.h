#pragma once
// Records of the room's feature channels that the room requests report too.
#include "YqUserInfo.h"

#include <QList>
#include <QString>

// The random student selection (codes 116 to 120).
struct RandomSelectionInfo {
    bool selectorOpen = false;
    YqUserInfo userInfo;
    QList<QString> allUserNames;
};

// The state of one competitive answer (codes 124 to 127, 129 and 130).
struct CompetitiveAnswerInfo {
    QString status;
    QString userId;
    QString version;
    QString name;
    bool competeSuccess = false;
    qint64 remainTime = 0;
    qint64 totalTime = 0;
    qint64 readyTime = 0;
};
