/*
 * Carries one REST request from its start to a single call of the receiver's slot. startImpl()
 * builds and sends the network request; the reply's finished() leads to onFinished(), which turns
 * body, HTTP status and error into a Response. Success, failure, time-out, refusal for size and
 * cancellation all go through deliver(), whose flag lets only the first of them through. m_reply
 * is the current transfer, and releaseReply() detaches and drops it. Receiver and reply are held
 * by QPointer, as either may be destroyed before the task.
 */
#include "RequestTask.h"

#include "NetworkCookieJar.h"
#include "RequestQueue.h"
#include "UrlUtility.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

Q_LOGGING_CATEGORY(lcRequest, "yq.core.request")

namespace YqYavCore {

namespace {

// Works on a copy, since replace() edits in place:
// "onDone(YqYavCore::Request,YqYavCore::Response)" becomes "onDone(Request,Response)".
QByteArray withoutNamespace(QByteArray type)
{
    return type.replace("YqYavCore::", "");
}

// Cheap look at the first character, for the log line only: the envelope parse follows.
bool looksLikeJsonContainer(const QByteArray& body)
{
    for (const char c : body) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '{' || c == '[';
    }
    // Reached for a body of blanks only, which therefore gets the log line; the caller skips an
    // empty body.
    return false;
}

} // namespace

// The sequence number becomes the task id, which is how a cancel by number finds the task. The
// task deletes itself when done and has the queue as parent. The slot text is copied because the
// caller's pointer need not outlive this call.
RequestTask::RequestTask(const Request& request, int timeoutMs, QObject* receiver, const char* slot,
                         RequestQueue* queue, const QMap<QString, QString>& defaultHeaders, int retries)
    : Task(request.seq, true, timeoutMs, queue),
      m_queue(queue),
      m_request(request),
      m_timeoutMs(timeoutMs),
      m_receiver(receiver),
      m_slot(slot ? QByteArray(slot) : QByteArray()),
      m_delivered(std::make_shared<bool>(false)),
      m_retries(retries)
{
    // Defaults only fill gaps in the task's own copy of the request: a header the caller set keeps
    // its value.
    for (auto it = defaultHeaders.constBegin(); it != defaultHeaders.constEnd(); ++it)
        if (!m_request.headers.contains(it.key()))
            m_request.headers.insert(it.key(), it.value());
}

// A task destroyed while it runs, with nothing delivered yet, still reports UserCanceled. The
// transfer is stopped before that, so the receiver's slot runs with no reply active.
RequestTask::~RequestTask()
{
    releaseReply();
    notifyUserCanceledError();
}

void RequestTask::releaseReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Disconnected first: an abort emits finished(), which must not reach this task.
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isRunning())
        reply->abort();
    // Not deleted directly: this can run inside a signal of the same reply, as it does when the
    // size bound is passed.
    reply->deleteLater();
}

void RequestTask::startImpl()
{
    sendRequest();
}

void RequestTask::sendRequest()
{
    // Without a manager there is no reply that could ever finish, so the failure is delivered from
    // here.
    QNetworkAccessManager* manager = m_queue ? m_queue->networkAccessManager() : nullptr;
    if (!manager) {
        onResponse(m_request, Response(Response::NetworkError, tr("No network access.")));
        emit failed(Response::NetworkError, tr("No network access."));
        return;
    }
    QNetworkRequest request;
    UrlUtility::setupRequest(request, m_request.url, m_request.headers, m_request.contentType);
    if (m_request.sendCookies && !m_request.cookies.isEmpty())
        request.setHeader(QNetworkRequest::CookieHeader, QVariant::fromValue(m_request.cookies));
// Qt 5 answers each request with an error while the manager is marked not accessible, so the mark
// is cleared before sending.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
    if (manager->networkAccessible() == QNetworkAccessManager::NotAccessible)
        manager->setNetworkAccessible(QNetworkAccessManager::Accessible);
QT_WARNING_POP

    QNetworkReply* reply = nullptr;
    switch (m_request.method) {
    case Request::Delete:
        reply = manager->deleteResource(request);
        break;
    case Request::Get:
        reply = manager->get(request);
        break;
    default: {
        // With encodeBody the whole text is percent-encoded except "=": "a=1&b=2" becomes
        // "a=1%26b=2".
        QByteArray bytes = m_request.body.toUtf8();
        if (!bytes.isEmpty() && m_request.encodeBody)
            bytes = bytes.toPercentEncoding("=");
        // Taken after the encoding, which can lengthen the body; the example above grows from 7 to
        // 9 bytes.
        request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
        reply = m_request.method == Request::Put ? manager->put(request, bytes)
                                                 : manager->post(request, bytes);
        break;
    }
    }
    releaseReply();   // a restart replaces the reply of the previous run
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, &RequestTask::onFinished);
    // Two checks, because a server may announce no length. With a bound of 1000, an announced 1001
    // is refused on the headers alone, an unannounced body once more than 1000 bytes have come,
    // and exactly 1000 passes. Having the task as context object lets the disconnect in
    // releaseReply() remove these lambdas too.
    if (m_request.maxBodyBytes > 0) {
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > m_request.maxBodyBytes)
                refuseOversizedAnswer();
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            if (received > m_request.maxBodyBytes)
                refuseOversizedAnswer();
        });
    }
}

void RequestTask::refuseOversizedAnswer()
{
    if (!m_reply)
        return;
    // Released before delivering, so the transfer has stopped and its finished() cannot reach
    // onFinished(). The Response keeps httpStatus 0, even if headers had arrived.
    releaseReply();
    const QString message = tr("The answer is larger than %1 bytes.").arg(m_request.maxBodyBytes);
    deliver(Response(Response::NetworkError, message));
    emit failed(Response::NetworkError, message);
}

void RequestTask::onFinished()
{
    // Null when this slot is called directly and not by a signal; the current reply is used then.
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        reply = m_reply;
    if (!reply)
        return;
    auto cookies = reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    if (!cookies.isEmpty() && m_queue) {
        // Cookies without a domain or path take them from the reply, as a jar would.
        for (QNetworkCookie& cookie : cookies)
            cookie.normalize(reply->url());
        // The answer's cookies become the queue's whole jar: those from earlier answers are
        // dropped, not merged, and the transport's other queue does not see them. The jar needs no
        // parent here, as the manager takes it over.
        auto* jar = new NetworkCookieJar;
        jar->setCookies(cookies);
        m_queue->setCookieJar(jar);
    }
    // Code connected to finished() runs before the Response is built and may delete the reply; the
    // guard is null then and nothing more is read from it.
    QPointer<QNetworkReply> guard(reply);
    emit finished();
    if (!guard)
        return;
    // A redirect that is not followed reports no error, yet it is not the answer.
    int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A missing status reads as 0. Qt reports 400 and above as errors, so this catches the likes
    // of a 302, which then fails with a message such as "HTTP status 302 Found".
    const bool unansweredRedirect = reply->error() == QNetworkReply::NoError && httpStatus >= 300;
    if (reply->error() == QNetworkReply::NoError && !unansweredRedirect && reply->isOpen()) {
        const QByteArray body = reply->readAll();
        if (!body.isEmpty() && !looksLikeJsonContainer(body))
            qCInfo(lcRequest).noquote() << describe(m_request) << "answered a body that is no JSON object or array";
        // Success is only the starting value: an envelope with a non-zero code replaces it, so an
        // HTTP 200 can still be a failure for the receiver. The reply stays owned by the task.
        Response response(body, Response::Success, QString(), reply);
        response.httpStatus = httpStatus;
        deliver(response);
        return;
    }
    if (!reply->isOpen())
        return;
    // A transfer that failed below HTTP (no connection, cut off, a proxy's failure) brought no
    // answer, whatever status its headers had; HTTP errors are answers.
    if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)
        httpStatus = 0;
    // Qt's error text quotes the whole URL, access token included.
    const QString errorText = unansweredRedirect
        ? tr("HTTP status %1 %2").arg(httpStatus)
              .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
        : UrlUtility::urlForLog(reply->errorString());
    const QByteArray body = reply->readAll();
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    // An HTML error page, an empty body or a JSON array is no envelope; the receiver then gets
    // NetworkError with Qt's or the redirect's text, and the body is left out.
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        Response response(Response::NetworkError, errorText);
        response.httpStatus = httpStatus;
        deliver(response);
        return;
    }
    // An HTTP or network error is never a success, whatever its body says; an envelope may
    // still give its own non-zero code, its message and its data.
    Response response(body, Response::Success, errorText, nullptr);
    // With HTTP 500, {"code":0,"message":"busy"} gives NetworkError with the text "busy", while
    // {"code":77} keeps 77. A missing code reads as 0 and is changed as well.
    if (response.code == Response::Success)
        response.code = Response::NetworkError;
    response.httpStatus = httpStatus;
    deliver(response);
}

// Leaves the reply alone; an answer that still comes in is dropped by the flag in deliver().
void RequestTask::onTimeout()
{
    onResponse(m_request, Response(Response::Timeout, tr("Timeout")));
}

// The request argument is ignored: the receiver gets the task's own copy, default headers
// included.
void RequestTask::onResponse(const Request&, const Response& response)
{
    deliver(response);
}

void RequestTask::notifyUserCanceledError()
{
    // A task that is not running, such as one still waiting its turn, tells the receiver nothing
    // from here.
    if (state != Running || *m_delivered)
        return;
    onResponse(m_request, Response(Response::UserCanceled, tr("User canceled.")));
}

// Stops the transfer and leaves the receiver uninformed.
void RequestTask::terminateImpl()
{
    releaseReply();
}

// Finds the receiver's slot, or gives -1 if the receiver is gone or has no such slot.
// "1onDone(const Request&, const Response&)" is normalized to "onDone(Request,Response)", which
// the exact lookup finds only if the slot was declared with those spellings.
int RequestTask::slotIndex() const
{
    if (!m_receiver || m_slot.size() < 2)
        return -1;
    // The text is in the SLOT() form: a digit, then the signature.
    const QByteArray signature = QMetaObject::normalizedSignature(m_slot.constData() + 1);
    const QMetaObject* meta = m_receiver->metaObject();
    const int exact = meta->indexOfSlot(signature.constData());
    if (exact >= 0)
        return exact;
    // Accept the types spelt with or without their namespace.
    const QByteArray wanted = withoutNamespace(signature);
    // Inherited methods are included and come first, so a base class's match wins over a later
    // one.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Slot
            && withoutNamespace(method.methodSignature()) == wanted)
            return i;
    }
    return -1;
}

QString RequestTask::describe(const Request& request)
{
    return QStringLiteral("request %1 %2").arg(request.seq).arg(UrlUtility::urlForLog(request.url));
}

void RequestTask::deliver(const Response& response)
{
    // Snapshot first: the receiver's slot may destroy this task, its queue or its transport.
    const std::shared_ptr<bool> delivered = m_delivered;
    // The flag is claimed before the receiver and slot are checked, so a result that could not be
    // handed over is not tried again with a later one.
    if (*delivered)
        return;
    *delivered = true;
    const Request request = m_request;
    const QPointer<QObject> receiver = m_receiver;
    const int index = slotIndex();

    // Comes before the receiver check, so failures are logged even when nobody is left to hear
    // them.
    if (response.code != Response::Success)
        qCWarning(lcRequest).noquote() << describe(request) << "failed, code" << response.code
                                       << "message:" << response.message;
    if (!receiver || index < 0)
        return;
    // The slot is called directly with pointers to local objects, so it has to run in this thread.
    if (receiver->thread() != QThread::currentThread()) {
        qCWarning(lcRequest).noquote() << describe(request) << "receiver lives in another thread; not delivered";
        return;
    }
    const QMetaMethod method = receiver->metaObject()->method(index);
    const QList<QByteArray> types = method.parameterTypes();
    // A direct invoke() checks the number of arguments but not their types. This test keeps a slot
    // with other parameters from misreading the two objects; the type names passed below are mere
    // labels.
    if (types.size() != 2 || withoutNamespace(types.at(0)) != "Request"
        || withoutNamespace(types.at(1)) != "Response")
        return;
    method.invoke(receiver.data(), Qt::DirectConnection,
                  QGenericArgument("RequestType", &request),
                  QGenericArgument("ResponseType", &response));
}

} // namespace YqYavCore
