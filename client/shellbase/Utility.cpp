#include "Utility.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QRegExp>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

QString Utility::secConvertToTime(int secs)
{
    const qint16 hours = qint16(secs / 3600);
    const qint16 minutes = qint16((secs % 3600) / 60);
    const qint16 seconds = qint16(secs % 60);
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

int Utility::compareVersionParts(const QString& a, const QString& b, bool padWithZeros)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    const int common = padWithZeros ? qMax(left.size(), right.size()) : qMin(left.size(), right.size());
    for (int i = 0; i < common; ++i) {
        const QString l = i < left.size() ? left.at(i) : QStringLiteral("0");
        const QString r = i < right.size() ? right.at(i) : QStringLiteral("0");
        bool lNumber = false;
        bool rNumber = false;
        const qlonglong ln = l.toLongLong(&lNumber);
        const qlonglong rn = r.toLongLong(&rNumber);
        if (lNumber && rNumber) {
            if (ln != rn)
                return ln < rn ? -1 : 1;
        } else if (l != r) {
            return l < r ? -1 : 1;
        }
    }
    if (padWithZeros || left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}

bool Utility::compareVersion(QString& a, QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return compareVersionParts(a.trimmed(), b.trimmed(), true) >= 0;
}

QString Utility::convertToBase64(QPixmap pixmap)
{
    if (pixmap.isNull())
        return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG", 20);
    return QString::fromLatin1(bytes.toBase64());
}

QString Utility::convertToLetter(int n)
{
    if (n < 0)
        return QString();
    return QString(QChar(65 + n));
}

QString Utility::vecToString(const QVector<QString>& v)
{
    QString out;
    for (const QString& item : v)
        out += item.trimmed();
    return out;
}

QString Utility::listToString(const QList<QString>& l)
{
    return vecToString(l.toVector());
}

long long Utility::getRequestTime(QString query)
{
    if (query.isEmpty())
        return 0;
    long long value = 0;
    for (const QString& part : query.split(QLatin1Char('&'))) {
        if (part.isEmpty() || !part.contains(QLatin1String("timestamp"), Qt::CaseInsensitive))
            continue;
        value = part.section(QLatin1Char('='), 1, 1).toLongLong();
    }
    return value;
}

qint64 Utility::calculateRequestInterval(long long seconds)
{
    const qint64 sentMs = qint64(quint32(seconds)) * 1000;
    return qint32((QDateTime::currentMSecsSinceEpoch() - sentMs) / 2);
}

QString Utility::getElidedText(QFont font, QString text, int width)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

int Utility::getChineseCount(const QString& text)
{
    int count = 0;
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5)
            ++count;
    return count;
}

bool Utility::checkStringWithRegExp(const QString& text, QString pattern)
{
    if (text.isEmpty() || pattern.isEmpty())
        return false;
    QRegExp expression(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    if (!expression.isValid())
        return true;
    const int position = expression.indexIn(text.toLower(), 0);
    qDebug() << "checkStringWithRegExp: match at" << position;
    return position < 0;
}

QList<pid_t> Utility::otherInstances(const QString& procDir, const QByteArray& name, uid_t uid, pid_t ownPid)
{
    QList<pid_t> pids;
    const QStringList entries = QDir(procDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid || pid <= 0 || pid_t(pid) == ownPid)
            continue;
        const QString dir = procDir + QLatin1Char('/') + entry;
        struct stat info;
        if (::stat(QFile::encodeName(dir).constData(), &info) != 0 || info.st_uid != uid)
            continue;
        QFile comm(dir + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        // The kernel keeps the first 15 bytes of the program name.
        if (comm.readAll().trimmed() == name.left(15))
            pids.append(pid_t(pid));
    }
    return pids;
}

void Utility::closeOtherApp()
{
    const pid_t own = ::getpid();
    const QList<pid_t> others = otherInstances(QStringLiteral("/proc"), QByteArrayLiteral("YqYavClient"), ::getuid(), own);
    qDebug() << "mac exit process" << others << own;
    for (pid_t pid : others) {
        if (::kill(pid, SIGKILL) != 0)
            qDebug() << "kill process failed" << pid << errno;
        else
            qDebug() << "kill process Success" << pid;
    }
}

double Utility::getCurScreenDpiFactor()
{
    return 1.0;
}
