/*
 * Holds a duration as separate parts that start at zero and are filled together by creatTime. The
 * metatype declaration lets it travel in a QVariant and, once registered, as an argument of queued
 * signals.
 */
#pragma once

#include <QMetaType>
#include <QtGlobal>

/// A duration split into days, hours (0 to 23), minutes, seconds and milliseconds.
class CYqTime
{
public:
    CYqTime() = default;
    virtual ~CYqTime() = default;
    CYqTime(const CYqTime&) = default;
    CYqTime& operator=(const CYqTime&) = default;

    void creatTime(qint64 milliseconds);
    qint64 getDay() const { return day; }
    qint64 getHour() const { return hour; }
    qint64 getMin() const { return min; }
    qint64 getSec() const { return sec; }
    qint64 getMsec() const { return msec; }

private:
    qint64 day = 0;
    qint64 hour = 0;
    qint64 min = 0;
    qint64 sec = 0;
    qint64 msec = 0;
};

Q_DECLARE_METATYPE(CYqTime)
