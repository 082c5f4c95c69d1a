/*
 * Decides a PK's winner, the split of its progress bar and the text of its clock. The outcome and
 * the split both start from sumPairs and compare coins first, then praises, so the bar leans
 * towards the side that wins. Keep the two orders of comparison the same when changing either.
 */
#include "PkResultInfo.h"

#include <QDebug>

namespace {

// 64-bit sums, so adding up many int counts does not overflow.
struct SideSums {
    qint64 coins = 0;
    qint64 praises = 0;
};

// Negative counts are logged but still added.
void addMember(SideSums& sums, const PkPeopleInfo& member)
{
    if (member.coin < 0 || member.praise < 0)
        qWarning() << "pk: negative count for" << member.name << member.coin << member.praise;
    sums.coins += member.coin;
    sums.praises += member.praise;
}

// Only members paired by index count: a side with more members gains nothing by its extra ones
// (the team headers still show every member's totals).
void sumPairs(const PkResultInfo& info, SideSums& left, SideSums& right)
{
    const int pairs = qMin(info.leftMembers.size(), info.rightMembers.size());
    for (int i = 0; i < pairs; ++i) {
        addMember(left, info.leftMembers.at(i));
        addMember(right, info.rightMembers.at(i));
    }
}

double share(qint64 left, qint64 right)
{
    const qint64 total = left + right;
    if (total <= 0)
        return 0.5;
    // A negative sum can push the quotient outside the range: -5 against 10 gives -1, which is
    // clamped to 0.
    return qBound(0.0, double(left) / double(total), 1.0);
}

QString twoDigits(qint64 value)
{
    // Two is a minimum width, not a limit: 5 gives "05" and 100 stays "100".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

PkResultCompare getPkResultCompare(const PkResultInfo& info)
{
    if (info.leftMembers.isEmpty())
        return PK_DRAW;
    SideSums left;
    SideSums right;
    sumPairs(info, left, right);
    // Praises matter only when coins tie: 5 coins with no praise beat 4 coins with 9 praises.
    if (left.coins != right.coins)
        return left.coins > right.coins ? PK_LEFT_WIN : PK_RIGHT_WIN;
    if (left.praises != right.praises)
        return left.praises > right.praises ? PK_LEFT_WIN : PK_RIGHT_WIN;
    return PK_DRAW;
}

double getPkLeftRatio(const PkResultInfo& info)
{
    if (info.leftMembers.isEmpty())
        return 0.5;
    SideSums left;
    SideSums right;
    sumPairs(info, left, right);
    // Sums of 30 and 10 coins give 0.75.
    if (left.coins != right.coins)
        return share(left.coins, right.coins);
    if (left.praises != right.praises)
        return share(left.praises, right.praises);
    return 0.5;
}

QString pkClockText(int hours, int minutes, int seconds)
{
    if (hours <= 0)
        return twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

QString pkDurationText(qint64 ms)
{
    if (ms < 0)
        ms = 0;
    // 3,725,000 ms is past the hour and reads "01:02:05"; fractions of a second are dropped.
    if (ms < 3600000)
        return twoDigits(ms / 60000) + QLatin1Char(':') + twoDigits(ms / 1000 % 60);
    return twoDigits(ms / 3600000) + QLatin1Char(':') + twoDigits(ms / 60000 % 60) + QLatin1Char(':')
        + twoDigits(ms / 1000 % 60);
}
