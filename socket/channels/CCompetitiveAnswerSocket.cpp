/*
 * Sends the begin, close and compete requests and reports their answers, along with three server
 * announcements, through CSocketControlImpl::respond. Each request gives ChannelAckDeadlines an
 * acknowledgement lambda and a failure report; the answers meet in onAck, while each announcement
 * goes from its own handler to respond. Answers and the begin and completed announcements share
 * one record reader. The lambdas hold a plain this, so the channel has to outlive the requests it
 * has sent.
 */
#include "CCompetitiveAnswerSocket.h"

#include "CSocketControlImpl.h"
#include "ChannelAckDeadlines.h"
#include "ChannelFrame.h"
#include "SocketAck.h"

#include <QDebug>
#include <QObject>

namespace {

// The static cast is valid only because the kind is checked first. Anything that is not an object
// gives nullptr, which the event handlers test and parseCompetitiveAnswerInfo accepts.
const sio::object_message* asObject(const sio::message::ptr& m)
{
    return sioread::isObject(m) ? static_cast<const sio::object_message*>(m.get()) : nullptr;
}

} // namespace

CCompetitiveAnswerSocket::CCompetitiveAnswerSocket(CSocketControlImpl* impl)
    : m_impl(impl)
{
}

CCompetitiveAnswerSocket::~CCompetitiveAnswerSocket() = default;

const std::vector<channelframe::Binding<CCompetitiveAnswerSocket>>& CCompetitiveAnswerSocket::eventBindings()
{
    // Built once, on the first call, and shared by every instance: the entries are member function
    // pointers, so they need an object before they can be called.
    static const std::vector<channelframe::Binding<CCompetitiveAnswerSocket>> table = {
        {"competitive_answer_begin", &CCompetitiveAnswerSocket::on_competitive_answer_begin_event},
        {"competitive_answer_closed", &CCompetitiveAnswerSocket::on_competitive_answer_closed_event},
        {"competitive_answer_completed", &CCompetitiveAnswerSocket::on_competitive_answer_completed_event},
    };
    return table;
}

void CCompetitiveAnswerSocket::bind_event(std::shared_ptr<sio::socket> socket)
{
    if (socket)
        channelframe::bindAll(m_impl, *socket, this);
}

void CCompetitiveAnswerSocket::beginCompetitiveAnswer()
{
    // The failure report uses the code of the acknowledgement and the -1 that onAck gives a
    // refusal, so a listener handles both outcomes under one code.
    channelframe::ChannelAckDeadlines::instance().send(
        m_impl, "competitive_answer_begin", {}, [this](const sio::message::list& ack) { on_competitive_answer_begin_ack(ack); },
        channelframe::failureAs(SE_COMPETITIVE_ANSWER_BEGIN_ACK, -1));
}

void CCompetitiveAnswerSocket::closeCompetitiveAnswer()
{
    channelframe::ChannelAckDeadlines::instance().send(
        m_impl, "competitive_answer_closed", {}, [this](const sio::message::list& ack) { on_competitive_answer_closed_ack(ack); },
        channelframe::failureAs(SE_COMPETITIVE_ANSWER_CLOSED_ACK, -1));
}

void CCompetitiveAnswerSocket::tryCompete(const QString& version)
{
    if (version.isEmpty()) {
        // QT_TRANSLATE_NOOP only marks the literal for the translation files; it does not
        // translate it here.
        CSocketControlImpl::reportArgumentError(QT_TRANSLATE_NOOP("QObject", "compete failed, version is null."));
        return;
    }
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["version"] = sioread::str(version);
    channelframe::ChannelAckDeadlines::instance().send(
        m_impl, "competitive_answer_try_compete", sio::message::list(object),
        [this](const sio::message::list& ack) { on_competitive_answer_try_compete_ack(ack); },
        channelframe::failureAs(SE_COMPETITIVE_ANSWER_TRY_COMPETE_ACK, -1));
}

// Common path of the three acknowledgements. A record is built only for a successful answer with
// data, so listeners must accept a null record with status -1 and also with status 0.
void CCompetitiveAnswerSocket::onAck(const char* event, const sio::message::list& ack, int code, bool closeRule)
{
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QString::fromLatin1(event), ack, success, text);
    std::unique_ptr<CompetitiveAnswerInfo> info;
    if (success && data) {
        // The server's own description replaces the text from parseCommonAck only when the key is
        // present.
        if (sioread::has(data, "desc"))
            text = sioread::string(data, "desc");
        info = std::make_unique<CompetitiveAnswerInfo>();
        // Data that is not an object leaves the new record at its defaults, and that record is
        // still reported.
        parseCompetitiveAnswerInfo(asObject(data), info.get());
    }
    // With closeRule, a refusal whose text counts as closed becomes a success: the competition is
    // over either way. This runs after the record is built, so such an answer goes out with status
    // 0, its text and no record.
    if (!success && closeRule && channelframe::countsAsClosed(text))
        success = true;
    CSocketControlImpl::respond(static_cast<SignalEventType>(code), std::move(info), text, success ? 0 : -1);
}

void CCompetitiveAnswerSocket::on_competitive_answer_begin_ack(const sio::message::list& ack)
{
    onAck("competitive_answer_begin", ack, SE_COMPETITIVE_ANSWER_BEGIN_ACK, false);
}

void CCompetitiveAnswerSocket::on_competitive_answer_closed_ack(const sio::message::list& ack)
{
    onAck("competitive_answer_closed", ack, SE_COMPETITIVE_ANSWER_CLOSED_ACK, true);
}

void CCompetitiveAnswerSocket::on_competitive_answer_try_compete_ack(const sio::message::list& ack)
{
    onAck("competitive_answer_try_compete", ack, SE_COMPETITIVE_ANSWER_TRY_COMPETE_ACK, false);
}

void CCompetitiveAnswerSocket::on_competitive_answer_begin_event(const std::string&, const sio::message::ptr& data, bool,
                                                                 sio::message::list&)
{
    qDebug() << "on_competitive_answer_begin_event";
    const sio::object_message* object = asObject(data);
    if (!object)
        return;
    auto info = std::make_unique<CompetitiveAnswerInfo>();
    parseCompetitiveAnswerInfo(object, info.get());
    // An announcement without a version is dropped: tryCompete refuses an empty version, so nobody
    // could compete for it.
    if (!info->version.isEmpty())
        CSocketControlImpl::respond(SE_COMPETITIVE_ANSWER_BEGIN_EVENT, std::move(info));
}

void CCompetitiveAnswerSocket::on_competitive_answer_closed_event(const std::string&, const sio::message::ptr& data, bool,
                                                                  sio::message::list&)
{
    qDebug() << "on_competitive_answer_closed_event";
    if (!asObject(data))
        return;
    // Either form closes: a true "success", or a "status" equal to "close" in any letter case.
    // "CLOSE" matches, "closed" does not.
    const bool closed = sioread::boolean(data, "success")
                        || (sioread::has(data, "status")
                            && sioread::string(data, "status").compare(QLatin1String("close"), Qt::CaseInsensitive) == 0);
    if (closed)
        CSocketControlImpl::respond(SE_COMPETITIVE_ANSWER_CLOSED_EVENT);
}

void CCompetitiveAnswerSocket::on_competitive_answer_completed_event(const std::string&, const sio::message::ptr& data, bool,
                                                                     sio::message::list&)
{
    qDebug() << "on_competitive_answer_completed_event";
    const sio::object_message* object = asObject(data);
    if (!object)
        return;
    auto info = std::make_unique<CompetitiveAnswerInfo>();
    parseCompetitiveAnswerInfo(object, info.get());
    // The result is carried by the status, so a message without one is not reported.
    if (!info->status.isEmpty())
        CSocketControlImpl::respond(SE_COMPETITIVE_ANSWER_COMPLETED_EVENT, std::move(info));
}

void CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(const sio::object_message* msg, CompetitiveAnswerInfo* info)
{
    if (!msg || !info)
        return;
    // Both readers write through a reference and leave it alone when the key is missing. A message
    // with only "version" and "totalTime" therefore keeps the record's earlier remainTime and
    // readyTime.
    auto readText = [msg](const char* key, QString& member) {
        if (msg->has(key))
            member = sioread::toString(sioread::at(msg, key));
    };
    auto readTime = [msg](const char* key, qint64& member) {
        if (msg->has(key))
            member = sioread::at(msg, key)->get_int(0);
    };
    readText("status", info->status);
    readText("userId", info->userId);
    readText("version", info->version);
    readText("name", info->name);
    if (msg->has("competeSuccess"))
        info->competeSuccess = sioread::at(msg, "competeSuccess")->get_bool(false);
    // The times are stored in the unit the server sends; nothing is converted here.
    readTime("remainTime", info->remainTime);
    readTime("totalTime", info->totalTime);
    readTime("readyTime", info->readyTime);
}
