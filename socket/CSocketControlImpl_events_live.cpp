// Imitation-live, goods-unit, version and flexible blackboard events of the room, and the
// teacher's courseware sync.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "SocketAck.h"
#include "SocketEventRecords.h"
#include "sio_json.h"

#include <QDebug>

#include <memory>

namespace {

// Reads the three fields that both live media events have in common. liveProgress is not touched,
// so it keeps the record's initial value unless the caller fills it, as the progress event does.
LiveMediaInfo liveMediaOf(const sio::message::ptr& object)
{
    LiveMediaInfo media;
    media.userId = sioread::string(object, "userId");
    media.role = sioread::string(object, "role");
    media.liveVideoUrl = sioread::string(object, "liveVideoUrl");
    return media;
}

// Shared by the open, close and switch handlers, which differ in the code they raise and in
// whether they want a page number. Data that is not an object raises nothing.
void blackboardPageEvent(const sio::message::ptr& data, SignalEventType code, bool withPage)
{
    if (!sioread::isObject(data))
        return;
    auto page = std::make_unique<FlexibleBlackboardPage>();
    page->seq = sioread::int32(data, "seq");
    // The close event passes false here, so pageNum keeps the record's initial value and a
    // "pageNum" in its data is ignored.
    if (withPage)
        page->pageNum = sioread::int32(data, "pageNum");
    CSocketControlImpl::respond(code, std::move(page));
}

} // namespace

// The lecturer's id leaves as decimal text in the string argument of the response. Without the key
// nothing is raised, so listeners are not told of an id that was not sent.
void CSocketControlImpl::on_imitation_refresh_rtc_info_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_imitation_refresh_rtc_info_event";
    if (!sioread::has(data, "rtcLecturerUid"))
        return;
    // The id arrives as a signed 64-bit number and is printed as an unsigned one, so an id with
    // the top bit set does not turn negative: -1 as read here becomes 18446744073709551615.
    const quint64 uid = static_cast<quint64>(sioread::int64(data, "rtcLecturerUid"));
    respond(SE_IMITATION_REFRESH_RTC_INFO_EVENT, QString::number(uid));
}

// The progress travels in the integer argument, after an empty string. The key is tested first, so
// that a missing progress is not announced as if it were a value from the server.
void CSocketControlImpl::on_imitation_refresh_live_progress_event(const std::string&, const sio::message::ptr& data, bool,
                                                                  sio::message::list&)
{
    qDebug() << "socket event: on_imitation_refresh_live_progress_event";
    if (sioread::has(data, "liveProgress"))
        respond(SE_IMITATION_REFRESH_LIVE_PROGRESS_EVENT, QString(), sioread::int32(data, "liveProgress"));
}

// Turns the array into one list and announces it once. Without the array nothing is raised; an
// empty array still raises the code with an empty list.
void CSocketControlImpl::on_imitation_refresh_live_media_progress_event(const std::string&, const sio::message::ptr& data, bool,
                                                                        sio::message::list&)
{
    qDebug() << "on_imitation_refresh_live_media_progress_event";
    const sio::message::ptr infos = sioread::array(data, "liveMediaInfos");
    if (!infos)
        return;
    auto list = std::make_unique<QList<LiveMediaInfo>>();
    for (const sio::message::ptr& element : infos->get_vector()) {
        // Elements that are not objects are skipped, so the list can be shorter than the array and
        // its indexes need not match: in object, number, object the third element ends up at index
        // 1.
        if (!sioread::isObject(element))
            continue;
        LiveMediaInfo media = liveMediaOf(element);
        // Progress is read here and not in liveMediaOf, because the switch event shares that
        // reader and does not report progress.
        media.liveProgress = sioread::int32(element, "liveProgress");
        list->append(media);
    }
    respond(SE_IMITATION_REFRESH_LIVE_MEDIA_PROGRESS_EVENT, std::move(list));
}

// Announces a single record read straight from the event data, where the progress event reads a
// list of them. Its liveProgress is not filled from the data.
void CSocketControlImpl::on_imitation_switch_live_media_event(const std::string&, const sio::message::ptr& data, bool,
                                                              sio::message::list&)
{
    qDebug() << "on_imitation_switch_live_media_event";
    if (sioread::isObject(data))
        respond(SE_IMITATION_SWITCH_LIVE_MEDIA_EVENT, std::make_unique<LiveMediaInfo>(liveMediaOf(data)));
}

// Takes the same path as the window switch event, so a new goods list also reports the switch
// state again and can raise the open code.
void CSocketControlImpl::on_set_spu_list_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_set_spu_list_event";
    goodsWindowEvent(data);
}

void CSocketControlImpl::on_spu_window_switch_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_spu_window_switch_event";
    goodsWindowEvent(data);
}

// Splits one message into up to three codes, raised in a fixed order: switch state, ids, open.
// With switchOn true and two ids, listeners get 1, then the list of two, then the open code; with
// switchOn false they get 0 and the list only.
void CSocketControlImpl::goodsWindowEvent(const sio::message::ptr& data)
{
    if (!sioread::isObject(data))
        return;
    const bool on = sioread::boolean(data, "switchOn");
    respond(SE_SPU_WINDOW_SWITCH, QString(), on ? 1 : 0);
    // The list is raised even when the window is off or no ids came, so an empty list is a normal
    // value for listeners.
    auto ids = std::make_unique<QStringList>();
    parseSpuIds(data, *ids);
    respond(SE_SPU_LIST, std::move(ids));
    // Comes last, after the state and the ids have been raised, so that the open code does not run
    // ahead of the list that belongs to it.
    if (on)
        respond(SE_SPU_WINDOW_OPEN);
}

// Only the type of the data is tested, not the key, so an object without "alertMsg" still raises
// the code.
void CSocketControlImpl::on_version_obsolete_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    if (sioread::isObject(data))
        respond(SE_VERSION_OBSOLETE_EVENT, sioread::string(data, "alertMsg"));
}

void CSocketControlImpl::on_open_flexible_blackboard_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "==socket event: on_open_flexible_blackboard_event";
    blackboardPageEvent(data, SE_OPEN_FLEXIBLE_BLACKBOARD_EVENT, true);
}

void CSocketControlImpl::on_close_flexible_blackboard_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "==socket event: on_close_flexible_blackboard_event";
    blackboardPageEvent(data, SE_CLOSE_FLEXIBLE_BLACKBOARD_EVENT, false);
}

void CSocketControlImpl::on_switch_flexible_blackboard_page_event(const std::string&, const sio::message::ptr& data, bool,
                                                                  sio::message::list&)
{
    qDebug() << "==on_switch_flexible_blackboard_page_event";
    blackboardPageEvent(data, SE_SWITCH_FLEXIBLE_BLACKBOARD_PAGE_EVENT, true);
}

// Nothing is interpreted here: the object is turned into JSON text and sent with the event's own
// name through a separate signal, not as a response code.
void CSocketControlImpl::on_flexible_blackboard_data_event(const std::string& name, const sio::message::ptr& data, bool,
                                                           sio::message::list&)
{
    qDebug() << "==on_flexible_blackboard_data_event";
    if (!sioread::isObject(data))
        return;
    // The length is passed explicitly, so the conversion does not depend on a terminating zero in
    // the name.
    const QString event = QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    QString json;
    get_json_str(json, data);
    // Both strings are captured by value, so the function given to raise holds no reference to the
    // handler's arguments or locals.
    raise([event, json](CSocketControl& facade) { Q_EMIT facade.sigLittleBlackBoardEvent(event, json); });
}

void CSocketControlImpl::on_flexible_blackboard_page_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "==on_flexible_blackboard_page_event";
}

// Hands the name and the raw data on unchanged; this method reads no field and raises no response
// code itself.
void CSocketControlImpl::on_teacher_sync_yql_event(const std::string& name, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_teacher_sync_yql_event";
    relayToWhiteboard(name, data);
}
