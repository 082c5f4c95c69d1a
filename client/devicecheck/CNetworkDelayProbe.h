#pragma once
// One network test request to the backend's test endpoint, timed here: the delay is half the
// round trip on a monotonic clock. (The request still carries its whole-second "timestamp" for
// the backend; a delay read from that stamp errs by up to 500 ms.) Every answer is timed, an
// error status or code included; a request that got no whole answer (no connection, a transfer
// cut off, a time-out) is a loss, never a delay. Each send() is answered once through sigProbeFinished, unless
// cancel() came first or the probe is gone: its reply is then dropped. GUI thread only.
#include "Request.h"
#include "Response.h"

#include <QObject>
#include <QPointer>

#include <functional>

class CNetworkDelayProbe : public QObject
{
    Q_OBJECT
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit CNetworkDelayProbe(QObject* parent = nullptr);
    ~CNetworkDelayProbe() override;

    // Sends one request; a request still outstanding is forgotten first. False (and no signal)
    // when the program has no request client.
    bool send();
    void cancel();
    bool isPending() const { return !m_ticket.isNull(); }

    // The clock every probe reads; tests set their own, an empty one restores the default.
    static void setClock(Clock clock);
    static qint64 now();

signals:
    // replied: the backend answered; delayMs is then half the round trip.
    void sigProbeFinished(bool replied, int delayMs);

private:
    friend class CNetworkDelayTicket;
    void finish(const YqYavCore::Response& response, qint64 sentAt);

    QPointer<QObject> m_ticket;
};
