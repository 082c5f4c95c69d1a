/*
 * Measures the network delay with one request at a time. send() creates a ticket that holds the
 * start time and receives the reply, and the ticket hands both to finish(), which turns them into
 * one signal. m_ticket marks the request that still counts, so deleting the ticket is enough to
 * forget a request.
 */
#include "CNetworkDelayProbe.h"

#include "CYqNetworkRequest.h"

#include <QDebug>
#include <QElapsedTimer>

#include <climits>

// The receiver of one request: deleting it drops the reply (replies reach live receivers only).
class CNetworkDelayTicket : public QObject
{
    Q_OBJECT
public:
    CNetworkDelayTicket(CNetworkDelayProbe* probe, qint64 sentAt)
        : QObject(probe)
        , m_probe(probe)
        , m_sentAt(sentAt)
    {
    }

public slots:
    void onNetworkDetect(const YqYavCore::Request&, const YqYavCore::Response& response)
    {
        CNetworkDelayProbe* probe = m_probe;
        const qint64 sentAt = m_sentAt;
        deleteLater();
        if (probe && probe->m_ticket == this) {
            // Cleared before finish() because a receiver of the signal may call send() at once.
            // That runs cancel(), which would otherwise delete this ticket while its own slot is
            // still running.
            probe->m_ticket = nullptr;
            probe->finish(response, sentAt);
        }
    }

private:
    CNetworkDelayProbe* m_probe;
    qint64 m_sentAt;
};

namespace {

CNetworkDelayProbe::Clock& probeClock()
{
    // A function-local static shared by all probes, empty until setClock() fills it.
    static CNetworkDelayProbe::Clock function;
    return function;
}

qint64 monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

CNetworkDelayProbe::CNetworkDelayProbe(QObject* parent)
    : QObject(parent)
{
}

CNetworkDelayProbe::~CNetworkDelayProbe() = default;

void CNetworkDelayProbe::setClock(Clock function)
{
    probeClock() = std::move(function);
}

qint64 CNetworkDelayProbe::now()
{
    return probeClock() ? probeClock()() : monotonicMs();
}

bool CNetworkDelayProbe::send()
{
    cancel();
    CYqNetworkRequest* requests = CYqNetworkRequest::instance();
    if (!requests) {
        qWarning() << "network test: no request client";
        return false;
    }
    // The start time is read before the request goes out, so the time spent issuing it counts too.
    auto* ticket = new CNetworkDelayTicket(this, now());
    m_ticket = ticket;
    requests->getNetworkState(ticket, SLOT(onNetworkDetect(const YqYavCore::Request&, const YqYavCore::Response&)));
    return true;
}

void CNetworkDelayProbe::cancel()
{
    delete m_ticket.data();
    m_ticket = nullptr;
}

void CNetworkDelayProbe::finish(const YqYavCore::Response& response, qint64 sentAt)
{
    // Any answer the server sent, an error status or code included, took its round trip; only a
    // request that got none (no connection, a transfer cut off, a time-out) is lost.
    if (response.code != YqYavCore::Response::Success && response.httpStatus <= 0) {
        qInfo().noquote() << "network test: no reply, code" << response.code;
        emit sigProbeFinished(false, 0);
        return;
    }
    const qint64 roundTrip = qMax<qint64>(0, now() - sentAt);
    // Sent at 1000 and answered at 1081 gives a round trip of 81 and a reported delay of 40.
    emit sigProbeFinished(true, static_cast<int>(qMin<qint64>(roundTrip / 2, INT_MAX)));
}

#include "CNetworkDelayProbe.moc"
