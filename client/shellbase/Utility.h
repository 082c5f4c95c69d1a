#pragma once
// Stateless helpers for times, versions, texts, lists and pictures.
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <sys/types.h>

class Utility
{
public:
    static QString secConvertToTime(int secs);
    // True when version a is at least version b, compared part by part ("2.0" >= "1.9.9",
    // "1.10" >= "1.9"; missing parts count as 0). False when either is empty.
    static bool compareVersion(QString& a, QString& b);
    // Dotted versions part by part: <0, 0 or >0. Parts that are both numbers compare as numbers,
    // others as text. With `padWithZeros` a missing part counts as "0"; without it the shorter
    // version is the lower one when all common parts agree.
    static int compareVersionParts(const QString& a, const QString& b, bool padWithZeros);
    static QString convertToBase64(QPixmap pixmap);
    static QString convertToLetter(int n);
    static QString vecToString(const QVector<QString>& v);
    static QString listToString(const QList<QString>& l);
    static long long getRequestTime(QString query);
    static qint64 calculateRequestInterval(long long seconds);
    static QString getElidedText(QFont font, QString text, int width);
    static int getChineseCount(const QString& text);
    static bool checkStringWithRegExp(const QString& text, QString pattern);
    // Ends the other running clients of this user (same program name, same uid), by pid.
    static void closeOtherApp();
    // The pids of this user's processes named `name` except `ownPid`, read from `procDir`.
    static QList<pid_t> otherInstances(const QString& procDir, const QByteArray& name, uid_t uid, pid_t ownPid);
    static double getCurScreenDpiFactor();
};
