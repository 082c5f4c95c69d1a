// Feeds arbitrary payloads to the bound server-event handlers, the feature channels' included: the first byte picks the event
// name, the rest is the payload as JSON (or, when it does not parse, as a text value). Nobody
// receives the results, so every payload a handler makes must be freed by its owner: the leak
// checker of the fuzzing build sees any that is not.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "CCompetitiveAnswerSocket.h"
#include "CRandomSelectionSocket.h"
#include "CTeamClassSocket.h"
#include "sio_json.h"

#include <QtGlobal>

#include <cstdint>
#include <string>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

sio::message::ptr payloadOf(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    sio::message::ptr parsed = sio::read_json(text);
    return parsed ? parsed : sio::string_message::create(text);
}

// Runs entry @p index of the channel's table with @p payload; false when the table is shorter.
template <typename Channel>
bool driveChannel(Channel* channel, size_t& index, const sio::message::ptr& payload)
{
    const auto& table = Channel::eventBindings();
    if (index >= table.size()) {
        index -= table.size();
        return false;
    }
    sio::message::list ack;
    (channel->*table[index].handler)(table[index].name, payload, false, ack);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        qInstallMessageHandler(quiet);
        CYqYavCore* core = CYqYavCore::instance();
        core->loginInfo.selfInfo.role = QStringLiteral("STUDENT");
        core->loginInfo.selfInfo.userId = QStringLiteral("me");
        core->courseInfo.courseMark = 2;
        core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
        core->courseInfo.progress = QStringLiteral("IN_LESSON");
        return CSocketControl::instance() != nullptr;
    }();
    if (!ready || size == 0)
        return 0;
    const auto& bindings = CSocketControlImpl::eventBindings();
    CSocketControlImpl* impl = CSocketControl::instance()->implementation();
    const sio::message::ptr payload = payloadOf(data + 1, size - 1);
    // The room's own handlers, then the feature channels' in their binding order.
    const size_t total = bindings.size() + CRandomSelectionSocket::eventBindings().size()
                         + CCompetitiveAnswerSocket::eventBindings().size() + CTeamClassSocket::eventBindings().size();
    size_t index = data[0] % total;
    if (index >= bindings.size()) {
        index -= bindings.size();
        driveChannel(impl->randomSelectionSocket(), index, payload) || driveChannel(impl->competitiveAnswerSocket(), index, payload)
            || driveChannel(impl->teamClassSocket(), index, payload);
        return 0;
    }
    const CSocketControlImpl::EventBinding& binding = bindings[index];
    sio::message::list ack;
    if (binding.listHandler) {
        sio::message::list args;
        if (payload && payload->get_kind() == sio::message::kind_array) {
            for (const sio::message::ptr& element : payload->get_vector())
                args.push(element);
        }
        (impl->*binding.listHandler)(binding.name, args, false, ack);
    } else if (binding.handler) {
        (impl->*binding.handler)(binding.name, payload, false, ack);
    }
    return 0;
}
