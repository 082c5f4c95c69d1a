#pragma once
// The classroom's random student selection: the teacher opens the selector, has the server pick a
// student and closes it; every client of the room follows the server's events.
#include "FeatureRecords.h"
#include "ChannelFrame.h"
#include "sio_socket.h"

#include <QList>
#include <QString>

#include <memory>
#include <string>

class CSocketControlImpl;

class CRandomSelectionSocket
{
public:
    explicit CRandomSelectionSocket(CSocketControlImpl* impl);
    virtual ~CRandomSelectionSocket();

    // "selector_begin", "selector_student", "selector_close", replacing earlier bindings.
    void bind_event(std::shared_ptr<sio::socket> socket);
    // The server events of this channel and their handlers, in binding order.
    static const std::vector<channelframe::Binding<CRandomSelectionSocket>>& eventBindings();

    void beginSelector();
    void selectStudent();
    void closeSelector();

    // Acknowledgements (network thread): codes 117, 119 and 121.
    void on_selector_begin_ack(const sio::message::list& ack);
    void on_selector_student_ack(const sio::message::list& ack);
    void on_selector_close_ack(const sio::message::list& ack);

    // Server events (network thread): codes 118, 120 and 122.
    void on_selector_begin_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_selector_student_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_selector_close_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    // "userInfo" and "allUserNames" of an object message; anything else leaves the record as it is.
    static void parseRandomSelectionInfo(const sio::message::ptr& message, RandomSelectionInfo* info);
    // Appends the non-empty string elements of an array; anything else adds nothing.
    static void parseAllUserNames(const sio::message::ptr& value, QList<QString>& names);

private:
    void onSelectionAck(const char* event, const sio::message::list& ack, int code, const char* fallback);
    void onSelectionEvent(const sio::message::ptr& data, int code);

    CSocketControlImpl* m_impl; // not owned; set once
};
