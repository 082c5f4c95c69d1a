#pragma once
// Reports the free memory once, about one second after construction, in gibibytes with two
// decimals. On Linux the figures come from /proc/meminfo: in use are the active, inactive and
// unevictable pages. Lives and reports on the thread that created it.
#include <QByteArray>
#include <QObject>
#include <QString>

class MemoryInfo : public QObject
{
    Q_OBJECT
public:
    explicit MemoryInfo(QObject* parent = nullptr);

    struct Figures {
        bool valid = false;
        quint64 totalBytes = 0;
        quint64 usedBytes = 0;
    };
    // Reader of the /proc/meminfo text, apart so that it can be fed fixtures.
    static Figures parseMeminfo(const QByteArray& meminfo);
    // The text the signal carries; empty when nothing is left.
    static QString freeText(const Figures& figures);

    // Where the figures are read; tests point it at a fixture.
    static void setMeminfoPath(const QString& path);

signals:
    void sigSendMemoryInfo(QString value);

private slots:
    void getMemoryInfo();
};
