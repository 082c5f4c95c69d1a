/*
 * Links the chat page in the web view to the room socket and the classroom services. Page messages
 * of the socket kind are relayed to CSocketControl when the room flag is set; those of the client
 * kind are matched by name, have their data read through CPanelData and become service calls or
 * signals. Acknowledgements, events and screenshot results come back through slots that the
 * constructor connects for a room panel, and go on to the page or the socket. A screenshot passes
 * through several of these steps, tied together by an id made in onStartScreenshot.
 */
#include "CChatWidget.h"

#include "CClassroomServices.h"
#include "CPanelData.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "CYqYavWebView.h"
#include "OwnSignals.h"
#include "YavClientGlobal.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUuid>

namespace {
const QString kSendToQt = QStringLiteral("sendMessageToQt");
const QString kSocket = QStringLiteral("dovivav_socket");

CYqYavWebViewConfig chatConfig()
{
    CYqYavWebViewConfig config;
    config.showLogo = false;
    config.coverUntilShown = true;
    config.compactStyle = 1;
    config.engineOption = 6000;
    config.backgroundColor = QStringLiteral("rgba(255,255,255,1)");
    config.iconColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.textColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.extraFlag1 = true;
    config.extraFlag2 = false;
    return config;
}

// toJson() without an argument writes the indented form, so the page receives text with line
// breaks and must parse it as JSON rather than compare it as a string.
QString indented(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson());
}
} // namespace

CChatWidget::CChatWidget(int width, int height, bool roomFlag, QWidget* parent)
    : CChatWidget(width, height, roomFlag, QString(), parent)
{
}

CChatWidget::CChatWidget(int width, int height, bool roomFlag, const QString& url, QWidget* parent)
    : CClassroomWebPanel("CChatWidget", roomFlag, parent)
{
    setFixedSize(width, height);
    // The view has to exist before the connections below and before appThemeColorChanged(), which
    // returns at once without one.
    CYqYavWebView* view = createWebView(url, this, chatConfig());
    view->setGeometry(0, 0, width, height);
    connect(view, &CYqYavWebView::sigReceivedWebViewMessage, this, &CChatWidget::onReceivedWebViewMessage);
    connect(view, &CYqYavWebView::sigReceivedWebViewMessageWithCallback, this,
            &CChatWidget::onReceivedWebViewMessageWithCallback);
    connect(view, &CYqYavWebView::sigLoadEnd, this, &CChatWidget::onLoadEnd);

    m_screenshotTimer = new QTimer(this);
    // Being single-shot, the timer is restarted by a second start() while it runs. Requests at 0
    // ms and 300 ms therefore open the capture tool once, at 800 ms.
    m_screenshotTimer->setSingleShot(true);
    m_screenshotTimer->setInterval(500);
    // The services are looked up when the timer fires, not now, so services installed in the
    // meantime receive the call. Passing this as context ends the connection with the widget.
    connect(m_screenshotTimer, &QTimer::timeout, this, [] { CClassroomServices::instance()->openScreenShot(1); });

    // The signals are taken from the services object that is current at this moment. Services
    // installed later are not connected here, so the installation has to come before a room panel
    // is built.
    if (roomFlag) {
        CSocketControl* room = CSocketControl::instance();
        CClassroomServices* services = CClassroomServices::instance();
        connect(room, &CSocketControl::sigChatMessageAck, this, &CChatWidget::onReceivedChatMessageAck);
        connect(room, &CSocketControl::sigChatMessageEvent, this, &CChatWidget::onReceivedChatMessageEvent);
        connect(services, &CClassroomServices::sigStartScreenshot, this, &CChatWidget::onStartScreenshot);
        connect(services, &CClassroomServices::sigScreenshotFinished, this, &CChatWidget::onUploadImageFinished);
        connect(room, &CSocketControl::sigScreenshot, this, &CChatWidget::onScreenshot);
        // The widget listens to its own signal: the page handler emits it, this slot opens the
        // pop-up, and other objects can connect to the same signal. Without the room flag the
        // signal is still emitted, but this slot does not run.
        connect(this, &CChatWidget::sigReceivedUserSendRedPacketMessage, this,
                &CChatWidget::onReceivedUserSendRedPacketMessage);
        connect(room, &CSocketControl::sigUserConnectStatusEvent, this, &CChatWidget::onUserConnectStatusEvent);
        connect(room, &CSocketControl::sigUserCurrentStatusChanged, this, &CChatWidget::updateCurrentStatistics);
    }
    view->show();
    // Hands over the current skin right away, so a new panel does not depend on a later theme
    // change.
    appThemeColorChanged();
}

CChatWidget::~CChatWidget()
{
    OwnSignals::disconnectAll(this, QWidget::staticMetaObject);
}

// The widget has a fixed size, no layout and no resize handler of its own, so whoever changes its
// size must call this for the view to follow.
void CChatWidget::sizeChanged()
{
    if (webView())
        webView()->setGeometry(0, 0, width(), height());
}

void CChatWidget::appThemeColorChanged()
{
    if (!webView())
        return;
    webView()->appThemeColorChanged();
    // The message is named after the map's first key, and QMap sorts its keys, so that is the
    // lowest key in string order. The data is the whole map. firstKey() needs a map that is not
    // empty, which is why the check comes first.
    QVariantMap skin;
    YavClientGlobal::getSkinConfigMap(skin);
    if (!skin.isEmpty())
        sendToPage(skin.firstKey(), indented(QJsonObject::fromVariantMap(skin)));
}

void CChatWidget::chatTabActive()
{
    sendToPage(QStringLiteral("chatTabActive"), indented(QJsonObject{{QStringLiteral("chat"), QStringLiteral("message")}}));
}

// Serves two uses with the same lists. With a callback it answers the page's own
// "stuOnTableAndMic" request under callbackId; without one it pushes the lists under the different
// name "updateStuOnTableAndMic" and callbackId is not used.
void CChatWidget::updateCurrentStatistics(bool withCallback, const QString& callbackId)
{
    if (!webView())
        return;
    const CourseInfo course = CYqYavCore::instance()->courseInfo;
    const QJsonObject lists{{QStringLiteral("onTable"), QJsonArray::fromStringList(course.onWallStudentIds)},
                            {QStringLiteral("onMic"), QJsonArray::fromStringList(course.tableStudentIds)}};
    if (withCallback)
        webView()->sendMessageToJsWithCallback(kSocket, QStringLiteral("stuOnTableAndMic"), indented(lists), callbackId);
    else
        sendToPage(QStringLiteral("updateStuOnTableAndMic"), indented(lists));
}

// Handles page messages that expect no reply. The tests run from general to specific: the socket
// relay, the methods shared by the panels, the two methods without data, and last the methods that
// need a JSON object. Whatever matches none of them is logged and dropped.
void CChatWidget::onReceivedWebViewMessage(const QString& method, const QString& action, const QString& data)
{
    if (method == kSocket) {
        if (!roomFlag())
            return;
        CSocketControl::instance()->chatMessageWhithCallback(action, data, QString());
        return;
    }
    if (method != kSendToQt)
        return dropMessage(method, action, "unknown kind");
    // A shared method counts as handled even when its data was refused, so it does not also appear
    // below as an unknown method.
    if (handleSharedMethod(action, data, false))
        return;

    // Methods that read no data run whatever it is; the others need an object of the right types.
    if (action == QLatin1String("showUpdateTipsinClass")) {
        emit sigReceivedCheckUpdateMessage();
        return;
    }
    if (action == QLatin1String("showEmojiPanel")) {
        emit sigReceivedShowEmojiPanel(true);
        return;
    }
    // This list and the chain of branches below must be changed together. The last branch tests no
    // name and relies on the list letting just "offChatAck" and "onChatAck" get that far; a name
    // added here without a branch of its own would be sent out as a chat prohibition answer.
    static const QStringList readers{QStringLiteral("chatScreenShot"), QStringLiteral("previewImage"),
                                     QStringLiteral("reSendImage"),    QStringLiteral("userPraise"),
                                     QStringLiteral("userSendRedPacket"), QStringLiteral("stuOnTable"),
                                     QStringLiteral("stuOnMic"),       QStringLiteral("offChatAck"),
                                     QStringLiteral("onChatAck")};
    if (!readers.contains(action))
        return dropMessage(method, action, "unknown method");
    // Each branch below reads its fields first and asks valid() afterwards, before anything is
    // acted on. A new field has to be read above that check to be covered by it.
    CPanelData d(m_panelName, action, data);
    if (!d.isObject())
        return dropMessage(method, action, "the data is not a JSON object");
    CClassroomServices* services = CClassroomServices::instance();

    if (action == QLatin1String("chatScreenShot")) {
        const QString role = d.string(QStringLiteral("role"));
        const bool showDovivav = d.boolean(QStringLiteral("showDovivav"));
        if (!d.valid())
            return;
        // The parameters are stored before the timer starts, so they are in place when the capture
        // tool opens. The request to minimise goes out before the same delay, which gives the
        // window time to leave the screen. The delay also applies when the window stays.
        services->saveScreenShotParam(role, showDovivav);
        if (showDovivav)
            emit services->sigScreenshotMin();
        m_screenshotTimer->start();
    } else if (action == QLatin1String("previewImage")) {
        const QString url = d.string(QStringLiteral("imgUrl"));
        if (d.valid() && !url.isEmpty())
            services->showImageTool(url);
    } else if (action == QLatin1String("reSendImage")) {
        const QString id = d.string(QStringLiteral("id"));
        const QString imageUrl = d.string(QStringLiteral("imageUrl"));
        if (d.valid())
            services->reSendImage(id, imageUrl);
    } else if (action == QLatin1String("userPraise")) {
        const QString id = d.string(QStringLiteral("id"));
        if (d.valid())
            emit sigReceivedUserPraiseMessage(id);
    } else if (action == QLatin1String("userSendRedPacket")) {
        const QString id = d.string(QStringLiteral("id"));
        const QString userName = d.string(QStringLiteral("userName"));
        // The position is relative to this widget; onReceivedUserSendRedPacketMessage turns it
        // into screen coordinates.
        const QPoint pos(d.integer(QStringLiteral("posX")), d.integer(QStringLiteral("posY")));
        if (d.valid())
            emit sigReceivedUserSendRedPacketMessage(id, userName, pos);
    } else if (action == QLatin1String("stuOnTable")) {
        const QString id = d.string(QStringLiteral("id"));
        const bool onTable = d.boolean(QStringLiteral("onTable"));
        if (!d.valid())
            return;
        if (onTable)
            services->onTable(0, id, -1, QRect());
        else
            services->offTable(id);
    } else if (action == QLatin1String("stuOnMic")) {
        const QString id = d.string(QStringLiteral("id"));
        const bool onMic = d.boolean(QStringLiteral("onMic"));
        if (!d.valid())
            return;
        if (onMic)
            services->openRTVoice(id, -1);
        else
            services->closeRTVoice(id);
    } else { // offChatAck, onChatAck
        const QString type = d.string(QStringLiteral("type"));
        const QString userId = d.string(QStringLiteral("userId"));
        if (!d.valid())
            return;
        // For everyone the user id is left out, whatever the page sent. "offChatAck" with type
        // "ALL" and userId "7" emits (true, empty, false); "onChatAck" with another type and
        // userId "7" emits (false, "7", true).
        const bool all = type == QLatin1String("ALL");
        emit sigReceivedProhibitChatAck(all, all ? QString() : userId, action == QLatin1String("onChatAck"));
    }
}

// Handles page messages that wait for a reply, with msgUuid identifying the waiting call. The
// socket kind is the one accepted here, and the reply comes either at once from local state or
// later through onReceivedChatMessageAck.
void CChatWidget::onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                                       const QString& data, const QString& msgUuid, const int&)
{
    if (method != kSocket)
        return dropMessage(method, action, "unknown kind");
    // Answered from the client's own course data without asking the room, so it works without the
    // room flag too.
    if (action == QLatin1String("stuOnTableAndMic")) {
        updateCurrentStatistics(true, msgUuid);
        return;
    }
    // The services see the request before it is relayed, and onReceivedChatMessageAck later gives
    // them the acknowledgement with its message id. The request itself still goes on to the room.
    if (action == QLatin1String("stu_pic_chat_switch"))
        CClassroomServices::instance()->addStuPicChatRequest(data, msgUuid);
    // The event is noted before it is sent, so answerAck finds it when the acknowledgement
    // arrives. The note holds the event name and not the uuid, so later acknowledgements of the
    // same name take the callback form as well.
    rememberCallbackEvent(action);
    if (roomFlag())
        CSocketControl::instance()->chatMessageWhithCallback(action, data, msgUuid);
}

void CChatWidget::onReceivedChatMessageAck(const QString& eventName, const QString& strJson, const QString& msgId)
{
    if (eventName == QLatin1String("stu_pic_chat_switch"))
        CClassroomServices::instance()->onStuPicChatAck(strJson, msgId);
    answerAck(eventName, strJson, msgId);
}

// Passes each room event to the page, then announces a new chat message unless the event is one of
// the housekeeping names. "off_chat" reaches the page without the signal; a name outside the list
// causes both.
void CChatWidget::onReceivedChatMessageEvent(const QString& eventName, const QString& strJson)
{
    sendToPage(eventName, strJson);
    static const QStringList housekeeping{QStringLiteral("update_reputation"), QStringLiteral("remove_chat_message"),
                                          QStringLiteral("off_chat"),          QStringLiteral("on_chat"),
                                          QStringLiteral("stu_pic_chat_switch"),
                                          QStringLiteral("refresh_virtual_commodity")};
    if (!housekeeping.contains(eventName))
        emit sigReceivedChatMessage();
}

void CChatWidget::onUserConnectStatusEvent(const QString& eventName, const QString& strJson)
{
    sendToPage(eventName, strJson);
}

// Gives the saved capture a fresh id, keeps its path and size in the core's queue and sends the id
// to the page. The page learns neither path nor size, so the id is its handle on the capture.
void CChatWidget::onStartScreenshot(const QString& filePath, int width, int height)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ChatScreenshotInfo record;
    record.id = id;
    record.filePath = filePath;
    record.width = width;
    record.height = height;
    // The record is queued before the page hears of the id, so code reacting to the page's answer
    // can already find it.
    CYqYavCore::instance()->screenshotQueue.append(record);
    const QJsonObject message{{QStringLiteral("name"), QStringLiteral("chatScreenShot_do")},
                              {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), id}}}};
    const QString json = indented(message);
    qDebug().noquote() << "==onStartScreenshot=do" << json << id;
    sendToPage(QStringLiteral("chatScreenShot_do"), json);
}

// Sends the finished capture to the room as a "chat_message" under the id that came with it. The
// page is not told here. The log keeps the first 64 characters, as the text can be long.
void CChatWidget::onUploadImageFinished(const QString& strUrl, const QString& id)
{
    qDebug().noquote() << "==onUploadImageFinished=send to socket" << strUrl.left(64);
    CSocketControl::instance()->chatScreenshotWhithCallback(QStringLiteral("chat_message"), strUrl, id);
}

void CChatWidget::onScreenshot(const QString& eventName, const QString& strJson)
{
    qDebug().noquote() << "==onScreenshot :" << eventName << strJson.left(512);
    sendToPage(eventName, strJson);
}

void CChatWidget::onReceivedUserSendRedPacketMessage(const QString& uid, const QString& userName,
                                                     const QPoint& chatPos)
{
    // Both the position and the bounds are given in screen coordinates. With the widget's corner
    // at (1000, 200) on the screen, a page position of (30, 40) becomes (1030, 240), and the
    // bounds start at (1000, 200) with the widget's size.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    CClassroomServices::instance()->showSpecificRedPackets(this, uid, userName, chatPos + origin, QRect(origin, size()));
}
