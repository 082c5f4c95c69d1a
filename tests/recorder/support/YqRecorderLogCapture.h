#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <cstdarg>

// Collects the engine's log lines (level and text) while it exists, as its only log handler;
// lines may come from any thread. One capture at a time.
class YqRecorderLogCapture
{
public:
    static constexpr int anyLevel = -1;

    YqRecorderLogCapture();
    ~YqRecorderLogCapture();
    YqRecorderLogCapture(const YqRecorderLogCapture &) = delete;
    YqRecorderLogCapture &operator=(const YqRecorderLogCapture &) = delete;

    void clear();
    // The texts logged at `level` (every level with anyLevel), in order.
    QStringList texts(int level = anyLevel) const;
    bool contains(const QString &part, int level = anyLevel) const;
    bool startsWith(const QString &start, int level = anyLevel) const;

private:
    struct Line {
        int level;
        QString text;
    };
    static void handle(int level, const char *format, va_list args, void *param);

    mutable QMutex m_mutex;
    QList<Line> m_lines;
};
