#pragma once
// The competitive answer: the teacher begins and closes a competition, students try to compete
// for it with its version, and the server announces the result. Its record reader also serves
// the current-activity restore.
#include "FeatureRecords.h"
#include "ChannelFrame.h"
#include "sio_socket.h"

#include <QString>

#include <memory>
#include <string>

class CSocketControlImpl;

class CCompetitiveAnswerSocket
{
public:
    explicit CCompetitiveAnswerSocket(CSocketControlImpl* impl);
    virtual ~CCompetitiveAnswerSocket();

    // "competitive_answer_begin", "competitive_answer_closed", "competitive_answer_completed".
    void bind_event(std::shared_ptr<sio::socket> socket);
    // The server events of this channel and their handlers, in binding order.
    static const std::vector<channelframe::Binding<CCompetitiveAnswerSocket>>& eventBindings();

    void beginCompetitiveAnswer();
    void closeCompetitiveAnswer();
    // An empty version is refused with code 1 and nothing is sent.
    void tryCompete(const QString& version);

    // Acknowledgements (network thread): codes 125, 127 and 129.
    void on_competitive_answer_begin_ack(const sio::message::list& ack);
    void on_competitive_answer_closed_ack(const sio::message::list& ack);
    void on_competitive_answer_try_compete_ack(const sio::message::list& ack);

    // Server events (network thread): codes 126, 128 and 130.
    void on_competitive_answer_begin_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_competitive_answer_closed_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_competitive_answer_completed_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    // Sets the members whose keys are present; a null message or record does nothing.
    static void parseCompetitiveAnswerInfo(const sio::object_message* msg, CompetitiveAnswerInfo* info);

private:
    void onAck(const char* event, const sio::message::list& ack, int code, bool closeRule);

    CSocketControlImpl* m_impl; // not owned; set once
};
