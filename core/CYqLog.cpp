#include "CYqLog.h"

#include "CYqYavCore.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTextCodec>

#include <charconv>
#include <cstdio>
#include <string>
#include <ctime>
#include <sys/time.h>

namespace {

QFile& logFile()
{
    static QFile file;
    return file;
}

QMutex& logMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<void()>& crashCatcherStarter()
{
    static std::function<void()> starter;
    return starter;
}

// Set on a thread once its caches below are destroyed. The main thread's thread-locals go at exit
// before the static objects, whose destructors may still log: those messages take the slow way.
thread_local bool t_cachesGone = false;
struct CacheSentinel
{
    ~CacheSentinel() { t_cachesGone = true; }
};

QString levelTag(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("[Debug]");
    case QtInfoMsg: return QStringLiteral("[Info]");
    case QtWarningMsg: return QStringLiteral("[Warning]");
    case QtCriticalMsg: return QStringLiteral("[Critical]");
    case QtFatalMsg: return QStringLiteral("[Fatal]");
    }
    return QString();
}

// "void CFoo::bar(int)" -> "CFoo::bar"; a signature without a return type keeps its whole text.
QString shortFunction(const char* signature)
{
    const QString function = QString::fromUtf8(signature ? signature : "");
    const int scope = function.indexOf(QStringLiteral("::"));
    if (scope < 0)
        return function;
    const int blank = function.lastIndexOf(QLatin1Char(' '), scope);
    const int paren = function.indexOf(QLatin1Char('('), scope);
    if (blank < 0 || paren < 0 || paren - blank < 2)
        return function;
    return function.mid(blank + 1, paren - blank - 1);
}

QString baseName(const char* file)
{
    const QString path = QString::fromUtf8(file ? file : "");
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// make(text), kept per thread for the text last asked: lines in a row mostly come from one file
// and function. Checked by the text itself, not its address, which may hold other text by now.
template <QString (*make)(const char*)>
QString lastResult(const char* text)
{
    if (t_cachesGone)
        return make(text ? text : "");
    struct Last
    {
        bool set = false;
        std::string text;
        QString result;
    };
    thread_local Last last;
    const char* given = text ? text : "";
    if (!last.set || last.text != given) {
        last.text = given;
        last.result = make(given);
        last.set = true;
    }
    return last.result;
}

// Whether the text holds the ASCII needle at @p at. Exact without folding; with folding ASCII
// letters match either case and any character that might fold to an ASCII letter is taken as a
// match, so a "no" is sure and a "yes" is checked again by Qt.
bool holdsAt(const QChar* data, size_t size, size_t at, const char* needle, size_t length, bool fold)
{
    if (at + length > size)
        return false;
    for (size_t k = 0; k < length; ++k) {
        const ushort u = data[at + k].unicode();
        const auto c = static_cast<unsigned char>(needle[k]);
        if (u == c)
            continue;
        if (!fold)
            return false;
        if (u >= 0x80 ? u >= 0x2E80 : ((u | 0x20) != (c | 0x20) || (u | 0x20) < 'a' || (u | 0x20) > 'z'))
            return false;  // below 0x2E80 (Latin, Greek, letter-like symbols) some characters fold to ASCII
    }
    return true;
}

template <size_t N>
bool holdsAt(const QChar* data, size_t size, size_t at, const char (&needle)[N], bool fold)
{
    return holdsAt(data, size, at, needle, N - 1, fold);
}

// What a message may hold of the words the log looks for, found in one pass.
struct Words
{
    bool secret = false;    // may hold "token", "password" or "pwd" in any case
    bool painter = false;   // "QPainter::setRenderHint"
    bool warnings = false;  // "libpng" or "QBackingStore::endPaint()"
};

Words scanWords(const QString& text)
{
    Words words;
    const QChar* data = text.constData();
    const size_t size = static_cast<size_t>(text.size());
    for (size_t i = 0; i < size; ++i) {
        const ushort u = data[i].unicode();
        const bool wide = u >= 0x80 && u < 0x2E80;
        const ushort lower = u < 0x80 ? (u | 0x20) : 0;
        if (!words.secret && (wide || lower == 't' || lower == 'p'))
            words.secret = holdsAt(data, size, i, "token", true) || holdsAt(data, size, i, "password", true)
                || holdsAt(data, size, i, "pwd", true);
        if (u == 'Q') {
            words.painter = words.painter || holdsAt(data, size, i, "QPainter::setRenderHint", false);
            words.warnings = words.warnings || holdsAt(data, size, i, "QBackingStore::endPaint()", false);
        } else if (u == 'l') {
            words.warnings = words.warnings || holdsAt(data, size, i, "libpng", false);
        }
    }
    return words;
}

// Tokens and passwords never reach a log line, whoever wrote the message.
QString redactSecrets(const QString& message)
{
    if (!message.contains(QLatin1String("token"), Qt::CaseInsensitive)
        && !message.contains(QLatin1String("password"), Qt::CaseInsensitive)
        && !message.contains(QLatin1String("pwd"), Qt::CaseInsensitive))
        return message;
    static const QRegularExpression secret(
        QStringLiteral("((?:access_?token|token|password|passwd|pwd)[\"']?\\s*[=:]\\s*[\"']?)([^&\\s\"',;}]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString redacted = message;
    redacted.replace(secret, QStringLiteral("\\1***"));
    return redacted;
}

} // namespace

namespace {

QString buildRecord(QtMsgType type, const QMessageLogContext& context, const QString& message, const QString& stamp)
{
    const Words words = scanWords(message);
    if (words.painter)
        return QString();
    if (type == QtWarningMsg && words.warnings)
        return QString();
    // "[level][stamp][file][line][function] message"
    const QString tag = levelTag(type);
    const QString file = lastResult<baseName>(context.file);
    char lineDigits[16];
    const auto lineEnd = std::to_chars(lineDigits, lineDigits + sizeof lineDigits, context.line).ptr;
    const QLatin1String line(lineDigits, static_cast<int>(lineEnd - lineDigits));
    const QString function = lastResult<shortFunction>(context.function);
    const QString text = words.secret ? redactSecrets(message) : message;
    QString record;
    record.reserve(tag.size() + stamp.size() + file.size() + line.size() + function.size() + text.size() + 10);
    record.append(tag).append(QLatin1Char('[')).append(stamp).append(QLatin1Char(']'));
    record.append(QLatin1Char('[')).append(file).append(QLatin1String("][")).append(line).append(QLatin1Char(']'));
    record.append(QLatin1Char('[')).append(function).append(QLatin1String("] ")).append(text);
    return record;
}

// "yyyy-MM-dd hh:mm:ss-z" with the milliseconds unpadded (Qt 5's "z" pads them to three digits).
QString formatStamp(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d-%d", year, month, day, hour, minute, second,
                  millisecond);
    return QString::fromLatin1(text);
}

// The local time of now, without QDateTime's costly time-zone work on every message; the text up
// to the second is kept per thread and made again when the second changes.
QString currentStamp()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    thread_local time_t second = -1;
    thread_local QString cached;  // "yyyy-MM-dd hh:mm:ss-"
    QString exitPrefix;
    QString& prefix = t_cachesGone ? exitPrefix : cached;
    if (now.tv_sec != second || prefix.isEmpty()) {
        tm local{};
        localtime_r(&now.tv_sec, &local);
        prefix = formatStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                             local.tm_sec, 0);
        prefix.chop(1);
        second = now.tv_sec;
    }
    QString stamp;
    stamp.reserve(prefix.size() + 3);
    stamp.append(prefix).append(QString::number(static_cast<int>(now.tv_usec / 1000)));
    return stamp;
}

} // namespace

QString YqFormatLogRecord(QtMsgType type, const QMessageLogContext& context, const QString& message, const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    return buildRecord(type, context, message,
                       formatStamp(date.year(), date.month(), date.day(), clock.hour(), clock.minute(), clock.second(),
                                   clock.msec()));
}

void YqMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString record = buildRecord(type, context, message, currentStamp());
    if (record.isEmpty())
        return;
    // One write per record keeps lines whole when threads log at once. The locale's bytes are the
    // UTF-8 bytes wherever the locale is UTF-8, so the line is encoded once there. Standard error
    // gets "\r\n\n" after the record, the file "\r\n\r\n"; both lines are made in one buffer per
    // thread.
    static const bool localeIsUtf8 = QTextCodec::codecForLocale() && QTextCodec::codecForLocale()->mibEnum() == 106;
    const QByteArray utf8 = record.toUtf8();
    // A message logged while this one is written (a warning of the file itself) gets its own.
    thread_local bool inUse = false;
    std::string own;
    std::string* chosen = &own;
    if (!inUse && !t_cachesGone) {
        thread_local std::string perThread;
        chosen = &perThread;
    }
    std::string& buffer = *chosen;
    struct Use
    {
        bool& flag;
        const bool was;
        std::string& buffer;
        ~Use()
        {
            flag = was;
            // A very long line's room is not kept.
            if (buffer.capacity() > 64 * 1024)
                std::string().swap(buffer);
        }
    } use{inUse, inUse, buffer};
    inUse = true;
    if (localeIsUtf8) {
        buffer.assign(utf8.constData(), static_cast<size_t>(utf8.size()));
    } else {
        const QByteArray local = record.toLocal8Bit();
        buffer.assign(local.constData(), static_cast<size_t>(local.size()));
    }
    buffer.append("\r\n\n");
    std::fwrite(buffer.data(), 1, buffer.size(), stderr);
    std::fflush(stderr);
    buffer.assign(utf8.constData(), static_cast<size_t>(utf8.size()));
    buffer.append("\r\n\r\n");

    QMutexLocker locker(&logMutex());
    QFile& file = logFile();
    if (file.isOpen()) {
        file.write(buffer.data(), static_cast<qint64>(buffer.size()));
        file.flush();
    }
    if (!t_cachesGone) {
        // Made after the caches above, so destroyed before them.
        thread_local CacheSentinel sentinel;
        (void)sentinel;
    }
}

CYqLog* CYqLog::instance()
{
    static CYqLog log;
    return &log;
}

CYqLog::CYqLog()
{
    // Made before this object, so they outlive it at exit.
    logMutex();
    logFile();
    CYqYavCore* core = CYqYavCore::instance();
    const QString directory = core->getDataPath() + QStringLiteral("/logs");
    m_logFileName = QStringLiteral("log_") + core->appConfig.startTime + core->getClientLoginShortType() + QStringLiteral(".log");
    if (!QDir().mkpath(directory)) {
        std::fprintf(stderr, "log: cannot create the log folder %s; logging to standard error only\n",
                     qPrintable(directory));
        return;
    }
    QMutexLocker locker(&logMutex());
    QFile& file = logFile();
    file.setFileName(directory + QLatin1Char('/') + m_logFileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        std::fprintf(stderr, "log: cannot open %s (%s); logging to standard error only\n",
                     qPrintable(file.fileName()), qPrintable(file.errorString()));
}

CYqLog::~CYqLog()
{
    qInstallMessageHandler(nullptr);
    QMutexLocker locker(&logMutex());
    logFile().close();
}

void CYqLog::initLog()
{
    qInstallMessageHandler(YqMessageOutput);
    initializeExceptionHandler();
}

void CYqLog::initializeExceptionHandler()
{
    if (CYqYavCore::instance()->appConfig.environment != QLatin1String("pro"))
        return;
    if (crashCatcherStarter())
        crashCatcherStarter()();
    else
        qWarning() << "log: no crash catcher to start";
}

QString CYqLog::getLogFileName() const
{
    return m_logFileName;
}

void CYqLog::usedYqBreakpad()
{
}

void CYqLog::setCrashCatcherStarter(std::function<void()> starter)
{
    crashCatcherStarter() = std::move(starter);
}
