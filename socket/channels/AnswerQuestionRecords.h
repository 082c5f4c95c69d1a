#pragma once
// Records of the answer machine that the channel fills from the room's messages. The question,
// answer and graded-result records the core also keeps (YqQuestion, AnswerInfo, AnswerResult,
// AnswerProofResult) are in YqSocketRecords.h. Payloads of codes 66 to 71 and 75 are new records
// owned by the one receiver of their code.
#include "YqSocketRecords.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

// A question set (codes 66 and 75; the argument of startQuestion).
struct QuestionInfo {
    int seq = -1;
    QString category; // "SINGLE" or "COMPOUND"
    int questionCount = 0;
    QList<YqQuestion> questionInfos;
};

// One student's answer summary.
struct StudentAnswerInfo {
    QString userId;
    QString username;
    int duration = 0;
    int submitQuestionCount = 0;
    int individualCorrectRate = 0; // percent
    QList<AnswerResult> submitResults;
};

// The statistics of one question; questionOptionStat is the histogram, option label to count.
struct QuestionStatisticsResult {
    int completeStuCount = -1;
    int correctRate = 0; // percent
    int index = -1;
    QString type;
    QStringList options;
    QStringList normOptions;
    QMap<QString, int> questionOptionStat;
};

// The statistics of a question set (codes 68 and 70).
struct QuestionStatistics {
    int stuCount = 0;
    int averCorrectRate = 0;
    int activeSubmitStuCount = 0;
    int activeSubmitRate = 0;
    QList<QuestionStatisticsResult> questionStatResults;
};

// Code 69.
struct QuestionStatisticsList {
    QList<QuestionStatistics> items;
};

// One student's line of a result page.
struct StudentAnswerDetail {
    bool correct = false;
    bool online = false;
    bool onRTVoice = false;
    QString position;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    StudentAnswerInfo answerInfo; // its submitResults stay empty
    QStringList resultOptions;
};

// One page of per-student results (code 71).
struct QuestionResultPage {
    int currPageNum = 0;
    int totalPage = 0;
    int stuCount = 0;
    int averCorrectRate = 0;
    int activeSubmitStuCount = 0;
    int activeSubmitRate = 0;
    QList<QuestionStatisticsResult> questionStatResults; // at most one entry
    QList<StudentAnswerDetail> questionStuResults;
};

Q_DECLARE_METATYPE(QuestionStatistics)
Q_DECLARE_METATYPE(QuestionStatisticsList)
Q_DECLARE_METATYPE(QuestionResultPage)
