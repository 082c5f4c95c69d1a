#pragma once

#include "Request.h"
#include "Response.h"
#include "Task.h"

#include <QByteArray>
#include <QPointer>

#include <memory>

class QNetworkReply;

namespace YqYavCore {

class RequestQueue;

/// One REST call run as a task of a RequestQueue. Delivers its outcome to the receiver's
/// reply slot at most once.
class YQYAVCORE_EXPORT RequestTask : public Task
{
    Q_OBJECT
public:
    RequestTask(const Request& request, int timeoutMs, QObject* receiver, const char* slot,
                RequestQueue* queue, const QMap<QString, QString>& defaultHeaders, int retries);
    ~RequestTask() override;

    const Request& request() const { return m_request; }
    int retries() const { return m_retries; }

    void sendRequest();

public slots:
    void onResponse(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void notifyUserCanceledError();
    void onFinished();

protected:
    void startImpl() override;
    void terminateImpl() override;
    void onTimeout() override;

private:
    void deliver(const Response& response);
    void releaseReply();
    // Stops the running answer for passing the request's body bound, and fails.
    void refuseOversizedAnswer();
    int slotIndex() const;
    static QString describe(const Request& request);

    RequestQueue* m_queue;
    Request m_request;
    int m_timeoutMs;
    QPointer<QObject> m_receiver;
    QByteArray m_slot;
    QPointer<QNetworkReply> m_reply;
    std::shared_ptr<bool> m_delivered;
    int m_retries;
};

} // namespace YqYavCore
