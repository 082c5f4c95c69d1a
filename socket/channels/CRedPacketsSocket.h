#pragma once
// Red packets: gifts of reward coins that a teacher hands out and students take. The teacher's
// requests report on CSocketControl::sigRedPacketsResponse (codes 79 to 85 and 88), the offer
// and the grab on sigSignalResponse (86, 87), the award announcement on sigChatMessageEvent.
//
// Threads: requests run on the caller's thread, handlers on the network thread; no state.
#include "ChannelFrame.h"
#include "RedPacketsRecords.h"
#include "sio_message.h"
#include "sio_socket.h"

#include <QList>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class CSocketControlImpl;

class CRedPacketsSocket
{
public:
    explicit CRedPacketsSocket(CSocketControlImpl* impl);
    ~CRedPacketsSocket();

    // "award_red_packet", then "give_red_packet" (which takes all of its arguments).
    void bind_event(std::shared_ptr<sio::socket> socket);
    static const std::vector<channelframe::Binding<CRedPacketsSocket>>& eventBindings();

    void wholeInteractSubjectTargetUser();
    void interact_subject_target_user(const QString& subject);
    void red_packet_state();
    // A coin amount below 1 is refused with code 85 (88), status -1, and not sent.
    void award_red_packet(const QString& subject, const QString& redPacketType, int coinAmount);
    void specific_red_packet_state();
    void award_specific_red_packet(const QString& userId, int coinAmount);
    void red_packet_list();
    void red_packet_info(qint64 seq, int pageNum);
    void grab_red_packet(const qint64& seq);

    // Acknowledgements (network thread).
    void on_whole_interact_subject_target_user_ack(const sio::message::list& ack);
    void on_interact_subject_target_user_ack(const sio::message::list& ack);
    void on_red_packet_state_ack(const sio::message::list& ack);
    void on_award_red_packet_ack(const sio::message::list& ack);
    void on_specific_red_packet_state_ack(const sio::message::list& ack);
    void on_award_specific_red_packet_ack(const sio::message::list& ack);
    void on_red_packet_list_ack(const sio::message::list& ack);
    void on_red_packet_info_ack(const sio::message::list& ack);
    void on_grab_red_packet_ack(const sio::message::list& ack);

    // Server events (network thread).
    void on_award_red_packet_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_give_red_packet_event(const std::string& name, const sio::message::list& args, bool needAck, sio::message::list& ack);

    // Appends the object elements of an array whose "userId" is a non-empty string.
    static void parseAwardUserInfos(const sio::message::ptr& message, QList<AwardUserInfo>& list);
    // The chat message of an award announcement (indented JSON), or an empty text when the
    // announcement has no "supplyLecturerInfo" object or a coin amount that is no count.
    static QString awardChatMessage(const sio::message::ptr& announcement);

private:
    // Sends @p event; its answer goes to @p handler, and no answer in time is reported as @p code's failure.
    void send(const char* event, const sio::message::list& args, void (CRedPacketsSocket::*handler)(const sio::message::list&),
              int code);
    // The reply's "data" on success; otherwise reports @p code with status -1 and returns false.
    bool readAck(const char* label, const sio::message::list& ack, int code, bool redPackets, sio::message::ptr& data);
    void onNewPacketAck(const char* label, const sio::message::list& ack, int code);

    CSocketControlImpl* m_impl; // not owned; set once
};
