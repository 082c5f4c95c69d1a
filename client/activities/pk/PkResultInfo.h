#pragma once
// The PK's members and outcome as the progress bar, the transition page and the result page show
// them, with the shared sums behind the outcome and the bar's split.
#include <QList>
#include <QString>
#include <QtGlobal>

struct PkPeopleInfo {
    int coin = 0;   // coins in this PK
    int praise = 0; // thumbs-up in this PK
    QString name;
    QString headUrl;
};

struct PkResultInfo {
    bool isTeamPk = false;
    quint64 startTime = 0; // room server's clock, ms
    quint64 endTime = 0;
    QString leftGroupName;
    QString rightGroupName;
    QList<PkPeopleInfo> leftMembers;  // in seat order
    QList<PkPeopleInfo> rightMembers;
};

enum PkResultCompare { PK_LEFT_WIN = 0, PK_DRAW = 1, PK_RIGHT_WIN = 2 };

// Every member of a side counts, as in the team header; an empty left side is a draw.
PkResultCompare getPkResultCompare(const PkResultInfo& info);

// The left side's share for the progress bar, in [0, 1]: by coins, else by praises, else 0.5;
// sums that differ but total 0 or less give 0.5.
double getPkLeftRatio(const PkResultInfo& info);

// "mm:ss" below one hour, else "hh:mm:ss"; each number at least two digits.
QString pkClockText(int hours, int minutes, int seconds);
// A duration in milliseconds in the clock's form; negative durations read 00:00.
QString pkDurationText(qint64 ms);
