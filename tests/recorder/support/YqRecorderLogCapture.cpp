/*
 * Formats every engine log line into text and appends it, with its level, to a list guarded by one
 * mutex, while both searches run on the copy that texts() builds under that lock.
 */
#include "YqRecorderLogCapture.h"

#include <util/base.h>

#include <cstdio>

YqRecorderLogCapture::YqRecorderLogCapture()
{
    base_set_log_handler(&YqRecorderLogCapture::handle, this);
}

YqRecorderLogCapture::~YqRecorderLogCapture()
{
    base_set_log_handler(nullptr, nullptr);
}

void YqRecorderLogCapture::handle(int level, const char *format, va_list args, void *param)
{
    char text[8192];
    // Formatted before the lock is taken, so threads that log at once wait only for the append.
    // Text past 8191 bytes is cut, and the buffer still ends in a zero byte.
    vsnprintf(text, sizeof text, format, args);
    auto *capture = static_cast<YqRecorderLogCapture *>(param);
    QMutexLocker lock(&capture->m_mutex);
    capture->m_lines.append({level, QString::fromUtf8(text)});
}

void YqRecorderLogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
}

QStringList YqRecorderLogCapture::texts(int level) const
{
    QMutexLocker lock(&m_mutex);
    QStringList texts;
    for (const Line &line : m_lines) {
        if (level == anyLevel || line.level == level)
            texts << line.text;
    }
    return texts;
}

bool YqRecorderLogCapture::contains(const QString &part, int level) const
{
    for (const QString &text : texts(level)) {
        if (text.contains(part))
            return true;
    }
    return false;
}

bool YqRecorderLogCapture::startsWith(const QString &start, int level) const
{
    for (const QString &text : texts(level)) {
        if (text.startsWith(start))
            return true;
    }
    return false;
}
