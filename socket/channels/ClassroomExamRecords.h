#pragma once
// Records of the classroom exam and of fill-in question correcting, as the exam channel reports
// them with sigSignalResponse. The client's exam tools read them and fill ExamSettingInfo from
// a reply of their own too, so member order and types stay as they are. Each parse only adds: a
// list is appended to, and a member whose key is absent keeps the default given here.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One exam paper (element of ExamSettingInfo::examContents).
struct ExamContent {
    QString title;
    int examTemplateId = 0;
    int questionCount = 0;
    double sumScore = 0.0;
    bool online = true;
    bool deleted = false;
};

// One exam type choice (element of ExamSettingInfo::examTypes).
struct ExamTypeInfo {
    QString id;
    int seq = -1;
    QString name;
};

// The papers and types the teacher may issue (code 142).
struct ExamSettingInfo {
    QList<ExamContent> examContents;
    QList<ExamTypeInfo> examTypes;
};

// One exam record of the classroom (element of ExamRecordInfo::records).
struct ExamRecord {
    QString examTitle;
    int examId = -1;
    int examTemplateId = -1;
    QString examTypeId;
    QString examTypeName;
    QString status; // a string on the wire, not a number
    int durationTime = 0;
};

// The classroom's exam records (code 143).
struct ExamRecordInfo {
    QList<ExamRecord> records;
};

// The exam created by issuing a paper (code 144).
struct LssueExamInfo {
    int examId = -1;
    int difficultLevel = 0;
    int questionCount = 0;
    double totalScore = 0.0;
    int durationTime = 0;
    int commitCount = 0;
    QString examLessonTitle;
    QStringList notice;
    QString examTypeId;
};

// The answer overview of one fill-in question (codes 147 and 148).
struct BlankAnswerInfo {
    QString questionId;
    bool questionEnd = false;
    QString title;
    int submitCount = 0;
    int reviewedCount = 0;
    int allUserCount = 0;
};

// One student's row of a fill-in question's answer table (element of ExamCorrectInfo::pageData).
struct ExamCorrectingData {
    QString userId;
    QString userName;
    int timeCost = 0;
    QString timerCountRaw;
    int rightCount = 0;
    int wrongCount = 0;
    int partRightCount = 0;
    bool reviewed = false;
};

// One page of the per-student answer table of a fill-in question (code 149).
struct ExamCorrectInfo {
    QString questionId;
    int total = 0;
    int curPageSize = 0;
    QList<ExamCorrectingData> pageData;
};

// One blank of a student's answer (element of UserAnswerInfo::answers).
struct ExamAnswerInfo {
    QString answer;
    QString rightAnswer;
    QString correctionResult;
};

// One student's answers to a fill-in question (code 150).
struct UserAnswerInfo {
    QList<ExamAnswerInfo> answers;
};

// Which students committed an exam (codes 152, 153 and 154).
struct ExamCommitInfo {
    int examId = -1;
    int examTemplateId = -1; // committed list only
    QMap<QString, bool> userCommits;
};
