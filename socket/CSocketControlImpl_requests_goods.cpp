// Goods list and virtual commodities: the shop window's goods and switch, the relay of the shop
// page's messages and the users' portrait widgets and medals.
#include "CSocketControlImpl.h"

#include "CSocketControl.h"
#include "SocketAck.h"
#include "SocketJson.h"

#include <QDebug>

using namespace sioread;

void CSocketControlImpl::resetSpuList()
{
    qDebug().noquote() << "socket request: resetSpuList";
    sendRequest("reset_spu_list", sio::message::list(sio::object_message::create()), &CSocketControlImpl::on_common_ack);
}

void CSocketControlImpl::setSpuList(const QStringList& spuIds)
{
    qDebug().noquote() << "socket request: setSpuList";
    sio::message::ptr ids = sio::array_message::create();
    for (const QString& id : spuIds)
        ids->get_vector().push_back(str(id));
    sio::message::ptr args = sio::object_message::create();
    args->get_map()["spuIds"] = ids;
    sendRequest("set_spu_list", sio::message::list(args), &CSocketControlImpl::on_common_ack);
}

void CSocketControlImpl::spuWindowSwitch(bool switchOn)
{
    qDebug().noquote() << "socket request: spuWindowSwitch";
    sio::message::ptr args = sio::object_message::create();
    args->get_map()["switchOn"] = sio::bool_message::create(switchOn);
    sendRequest("spu_window_switch", sio::message::list(args), &CSocketControlImpl::on_common_ack);
}

void CSocketControlImpl::setSpuListCallback(const QString& event, const QString& data, const QString& uuid)
{
    qDebug().noquote() << "socket request: setSpuListCallback - " << event << data;
    if (!relayEventAllowed("setSpuListCallback", event, uuid))
        return;
    const sio::message::list args = argumentsFromJson(data);
    // The shop page learns the goods at once, before the server has seen them.
    for (const sio::message::ptr& element : args.get_vector()) {
        if (!has(element, "spuIds"))
            continue;
        emitResponse(SE_SPU_WINDOW_SWITCH, QString(), 1);
        auto* ids = new QStringList();
        parseSpuIds(element, *ids);
        emitResponse(SE_SPU_LIST, QString(), 0, ids);
        emitResponse(SE_SPU_WINDOW_OPEN);
    }
    const std::string name = event.toUtf8().toStdString();
    withRoomSocket([&](sio::socket& s) {
        s.emitWithId(name, args, [this, event, uuid](const sio::message::list& ack, int) {
            on_spulist_ack_callback(ack, event, uuid);
        });
    });
}

void CSocketControlImpl::on_spulist_ack_callback(const sio::message::list& ack, const QString& event,
                                                 const QString& uuid) const
{
    if (ack.empty())
        return;
    const QString json = compactJson(ack[0]);
    raise([event, json, uuid](CSocketControl& facade) { Q_EMIT facade.sigSetSpuListAck(event, json, uuid); });
}

void CSocketControlImpl::virtualCommodityList()
{
    qDebug().noquote() << "socket request: virtual_commodity_list";
    sendRequest("virtual_commodity_list", sio::message::list(), &CSocketControlImpl::on_virtual_commodity_list_ack);
}

void CSocketControlImpl::on_virtual_commodity_list_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString error;
    const sio::message::ptr data = parseCommonAck(QStringLiteral("virtual_commodity_list"), ack, success, error);
    const sio::message::ptr users = array(data, "userVirtualCommodities");
    if (!users)
        return;
    // The first element of an array under @p key when it is an object.
    auto firstOf = [](const sio::message::ptr& entry, const char* key) -> sio::message::ptr {
        const sio::message::ptr list = array(entry, key);
        if (!list || list->get_vector().empty())
            return {};
        const sio::message::ptr& first = list->get_vector().front();
        return isObject(first) ? first : sio::message::ptr();
    };
    auto* list = new QList<VirtualCommodityInfo>();
    for (const sio::message::ptr& entry : users->get_vector()) {
        if (!isObject(entry))
            continue;
        VirtualCommodityInfo info;
        info.userId = string(entry, "userId");
        if (const sio::message::ptr portrait = firstOf(entry, "portraitWidgets"))
            info.portraitWidgetImg = string(portrait, "commodityImg");
        if (const sio::message::ptr medal = firstOf(entry, "medals")) {
            info.medalImg = string(medal, "commodityImg");
            info.medalName = string(medal, "commodityName");
        }
        list->append(info);
    }
    emitResponse(SE_VIRTUAL_COMMODITY_LIST_ACK, QString(), 0, list);
}
