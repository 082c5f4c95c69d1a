#include "CRandomSelectionSocket.h"

#include "CSocketControlImpl.h"
#include "ChannelAckDeadlines.h"
#include "ChannelFrame.h"
#include "SocketAck.h"

#include <QObject>

namespace {

// Fallback texts of the two acknowledgements, translated in the general context when reported.
const char kBeginFailed[] = QT_TRANSLATE_NOOP("QObject", "failed to begin selector");
const char kStudentFailed[] = QT_TRANSLATE_NOOP("QObject", "failed to select student");

} // namespace

CRandomSelectionSocket::CRandomSelectionSocket(CSocketControlImpl* impl)
    : m_impl(impl)
{
}

CRandomSelectionSocket::~CRandomSelectionSocket() = default;

const std::vector<channelframe::Binding<CRandomSelectionSocket>>& CRandomSelectionSocket::eventBindings()
{
    static const std::vector<channelframe::Binding<CRandomSelectionSocket>> table = {
        {"selector_begin", &CRandomSelectionSocket::on_selector_begin_event},
        {"selector_student", &CRandomSelectionSocket::on_selector_student_event},
        {"selector_close", &CRandomSelectionSocket::on_selector_close_event},
    };
    return table;
}

void CRandomSelectionSocket::bind_event(std::shared_ptr<sio::socket> socket)
{
    if (socket)
        channelframe::bindAll(m_impl, *socket, this);
}

void CRandomSelectionSocket::beginSelector()
{
    channelframe::ChannelAckDeadlines::instance().send(m_impl, "selector_begin", {}, [this](const sio::message::list& ack) { on_selector_begin_ack(ack); },
                                                       channelframe::failureAs(SE_SELECTOR_BEGIN_ACK, -1));
}

void CRandomSelectionSocket::selectStudent()
{
    channelframe::ChannelAckDeadlines::instance().send(m_impl, "selector_student", {}, [this](const sio::message::list& ack) { on_selector_student_ack(ack); },
                                                       channelframe::failureAs(SE_SELECTOR_STUDENT_ACK, -1));
}

void CRandomSelectionSocket::closeSelector()
{
    channelframe::ChannelAckDeadlines::instance().send(m_impl, "selector_close", {}, [this](const sio::message::list& ack) { on_selector_close_ack(ack); },
                                                       channelframe::failureAs(SE_SELECTOR_CLOSE_ACK, -1));
}

void CRandomSelectionSocket::parseAllUserNames(const sio::message::ptr& value, QList<QString>& names)
{
    if (!sioread::isArray(value))
        return;
    for (const sio::message::ptr& element : value->get_vector()) {
        const QString name = sioread::toString(element);
        if (!name.isEmpty())
            names.append(name);
    }
}

void CRandomSelectionSocket::parseRandomSelectionInfo(const sio::message::ptr& message, RandomSelectionInfo* info)
{
    if (!info || !sioread::isObject(message))
        return;
    if (sioread::has(message, "userInfo"))
        CSocketControlImpl::parseUserInfo(sioread::value(message, "userInfo"), info->userInfo);
    if (sioread::has(message, "allUserNames"))
        parseAllUserNames(sioread::value(message, "allUserNames"), info->allUserNames);
}

void CRandomSelectionSocket::onSelectionAck(const char* event, const sio::message::list& ack, int code, const char* fallback)
{
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QString::fromLatin1(event), ack, success, text);
    std::unique_ptr<RandomSelectionInfo> info;
    if (success && data) {
        if (sioread::has(data, "desc"))
            text = sioread::string(data, "desc");
        info = std::make_unique<RandomSelectionInfo>();
        parseRandomSelectionInfo(data, info.get());
    } else if (!success && text.isEmpty()) {
        text = QObject::tr(fallback);
    }
    CSocketControlImpl::respond(static_cast<SignalEventType>(code), std::move(info), text, success ? 0 : -1);
}

void CRandomSelectionSocket::on_selector_begin_ack(const sio::message::list& ack)
{
    onSelectionAck("selector_begin", ack, SE_SELECTOR_BEGIN_ACK, kBeginFailed);
}

void CRandomSelectionSocket::on_selector_student_ack(const sio::message::list& ack)
{
    onSelectionAck("selector_student", ack, SE_SELECTOR_STUDENT_ACK, kStudentFailed);
}

void CRandomSelectionSocket::on_selector_close_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    m_impl->parseCommonAck(QStringLiteral("selector_close"), ack, success, text);
    if (!success)
        text = QObject::tr("failed to close selector");
    CSocketControlImpl::respond(SE_SELECTOR_CLOSE_ACK, text, success ? 0 : -1);
}

void CRandomSelectionSocket::onSelectionEvent(const sio::message::ptr& data, int code)
{
    auto info = std::make_unique<RandomSelectionInfo>();
    parseRandomSelectionInfo(data, info.get());
    const bool named = !info->allUserNames.isEmpty();
    // Both events fall back to the begin text.
    const QString text = named ? QString() : QObject::tr("failed to begin selector");
    CSocketControlImpl::respond(static_cast<SignalEventType>(code), std::move(info), text, named ? 0 : -1);
}

void CRandomSelectionSocket::on_selector_begin_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    onSelectionEvent(data, SE_SELECTOR_BEGIN_EVENT);
}

void CRandomSelectionSocket::on_selector_student_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    onSelectionEvent(data, SE_SELECTOR_STUDENT_EVENT);
}

void CRandomSelectionSocket::on_selector_close_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    bool success = true;
    QString text;
    if (sioread::isObject(data)) {
        if (sioread::has(data, "desc"))
            text = sioread::string(data, "desc");
        if (sioread::has(data, "success"))
            success = sioread::boolean(data, "success");
    }
    if (!success) {
        if (!text.isEmpty())
            success = channelframe::countsAsClosed(text);
        else if (sioread::has(data, "desc"))
            text = sioread::string(data, "desc");
        else if (sioread::has(data, "msg"))
            text = sioread::string(data, "msg");
    }
    CSocketControlImpl::respond(SE_SELECTOR_CLOSE_EVENT, text, success ? 0 : -1);
}
