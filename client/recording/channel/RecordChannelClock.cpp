/*
 * Supplies the default time source, one stateless object for all threads; its seconds follow the
 * system's date, including any adjustment.
 */
#include "RecordChannelClock.h"

#include <QDateTime>
#include <QThread>

namespace {
class SystemClock final : public IRecordChannelClock {
public:
    qint64 nowSeconds() const override { return QDateTime::currentSecsSinceEpoch(); }
    void sleepMs(int ms) override { QThread::msleep(ulong(ms)); }
};
} // namespace

IRecordChannelClock* systemRecordChannelClock()
{
    static SystemClock clock;
    return &clock;
}
