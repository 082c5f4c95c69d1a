/*
 * Drives a panel view from a test and turns what passes between page and client into lines of text
 * that can be compared. Toward the client, scripts run in the page call the bridge; from the
 * client, the page itself appends each message to window.log, which the log helpers read back.
 * loadPanelPage has to succeed first, because QBridge exists in the page only once the web channel
 * is up. Room covers the socket side: it fills the shared CYqYavCore settings, connects, and reads
 * the server's reports past a mark that clear() moves. RecordingServices and matchesGoldenIn
 * finish the job by writing classroom calls as lines and comparing lists of lines with files.
 */
#include "LobbyPanelTest.h"

#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "CYqYavWebView.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineView>

namespace LobbyTest {

CNetworkDetection::Setup quietNetworkDetection()
{
    CNetworkDetection::Setup setup;
    setup.startProber = false;
    setup.lookUpHosts = false;
    return setup;
}

QByteArray panelPage()
{
    // bridgeReady turns true only after the signal is connected, so a test that waits for it loses
    // no "cb" entry. Without a web channel transport it stays false and loadPanelPage runs into
    // its timeout.
    return QByteArrayLiteral(R"(<!doctype html><html><head><meta charset="utf-8">
<script src="/qwebchannel.js"></script>
<script>
window.log = []; window.bridgeReady = false;
function sendMessageToJs(message) { window.log.push('js sendMessageToJs ' + JSON.stringify(message)); }
function dovivav_socket(message) { window.log.push('js dovivav_socket ' + JSON.stringify(message)); }
if (typeof qt !== 'undefined' && qt.webChannelTransport) {
  new QWebChannel(qt.webChannelTransport, function(channel) {
    window.QBridge = channel.objects.QBridge;
    QBridge.dovivav_socket.connect(function(text) { window.log.push('cb ' + text); });
    window.bridgeReady = true;
  });
}
</script></head><body style="background:#f4f6fa;font:14px sans-serif">panel test page</body></html>)");
}

// Null when the view is null or has no web engine view among its descendants.
QWebEnginePage* pageOf(CYqYavWebView* view)
{
    QWebEngineView* engine = view ? view->findChild<QWebEngineView*>() : nullptr;
    return engine ? engine->page() : nullptr;
}

namespace {
// Makes a quoted script literal by letting the JSON writer do the escaping: a"b becomes the array
// ["a\"b"], and cutting the first and last character leaves "a\"b".
QString jsString(const QString& text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}
} // namespace

bool loadPanelPage(CYqYavWebView* view, WebEngineTest::PageServer& pages, const QString& path, bool navigate)
{
    // The page is put on the server before the view is sent there. With navigate false only the
    // waiting below is done, for a view that finds its own way to the path.
    pages.setPage(path, panelPage());
    if (navigate)
        view->loadUrl(pages.url(path));
    QWebEnginePage* page = pageOf(view);
    // The page asked for, not the one it replaces (still current while a navigation starts).
    const QString ready = QStringLiteral("location.pathname === %1 && window.bridgeReady === true")
                              .arg(jsString(QUrl(pages.url(path)).path()));
    return page && WebEngineTest::waitForScript(page, ready, 20000);
}

QStringList pageLog(CYqYavWebView* view)
{
    return WebEngineTest::runScript(pageOf(view), QStringLiteral("window.log")).toStringList();
}

void clearPageLog(CYqYavWebView* view)
{
    // The trailing true makes the script's result a plain value instead of the new array.
    WebEngineTest::runScript(pageOf(view), QStringLiteral("window.log = []; true"));
}

bool waitForPageLog(CYqYavWebView* view, int count, int timeoutMs)
{
    return WebEngineTest::waitForScript(pageOf(view), QStringLiteral("window.log.length >= %1").arg(count), timeoutMs);
}

QStringList pageLogNamed(CYqYavWebView* view, const QString& name)
{
    QStringList named;
    for (const QString& entry : pageLog(view)) {
        // The JSON starts after one space in "cb {...}" and after two in "js sendMessageToJs
        // {...}". section() without an end takes everything from there on, so spaces inside the
        // JSON survive. Text that is not a JSON object yields an empty name.
        const QString json = entry.section(QLatin1Char(' '), entry.startsWith(QLatin1String("cb ")) ? 1 : 2);
        if (QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("name")).toString() == name)
            named << entry;
    }
    return named;
}

bool pageAnsweredWithCallback(CYqYavWebView* view, const QString& uuid)
{
    for (const QString& entry : pageLog(view)) {
        // Only the callback form counts: the same uuid in a "js" entry is passed over. mid(3)
        // drops "cb ".
        if (entry.startsWith(QLatin1String("cb "))
            && QJsonDocument::fromJson(entry.mid(3).toUtf8()).object().value(QStringLiteral("uuid")).toString() == uuid)
            return true;
    }
    return false;
}

void pageSends(CYqYavWebView* view, const QString& kind, const QString& method, const QString& data)
{
    // Each argument goes in as an escaped literal, so JSON in data reaches the bridge as one
    // string. The three-argument arg() fills all places in one pass, which leaves a "%2" inside
    // the data untouched.
    WebEngineTest::runScript(pageOf(view), QStringLiteral("QBridge.invokeMethod(%1, %2, %3); true")
                                               .arg(jsString(kind), jsString(method), jsString(data)));
}

void pageSendsWithCallback(CYqYavWebView* view, const QString& kind, const QString& method, const QString& param,
                           const QString& uuid, int withoutCallback)
{
    // The request is encoded twice: first as compact JSON, then as a script literal, since the
    // bridge method gets it as text. A param of ["501"] is itself a string in that JSON:
    // "param":"[\"501\"]".
    const QJsonObject text{{QStringLiteral("method"), method},
                           {QStringLiteral("param"), param},
                           {QStringLiteral("uuid"), uuid},
                           {QStringLiteral("withoutCallback"), withoutCallback}};
    WebEngineTest::runScript(pageOf(view),
                             QStringLiteral("QBridge.invokeMethodWhithCallback(%1, %2); true")
                                 .arg(jsString(kind),
                                      jsString(QString::fromUtf8(QJsonDocument(text).toJson(QJsonDocument::Compact)))));
}

void settle(CYqYavWebView* view)
{
    // A bridge call answered by the client comes after every call the page made before it.
    WebEngineTest::runScript(pageOf(view), QStringLiteral("true"));
    // qWait keeps the event loop running, so bridge messages and the client's replies are
    // delivered meanwhile. It covers only what happens within this time; for a slower answer, wait
    // with waitForPageLog.
    QTest::qWait(100);
    QCoreApplication::processEvents();
}

bool matchesGoldenIn(const QString& folder, const QString& name, const QStringList& lines, QString* why)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".txt"));
    // Every line ends in a line break: {"a","b"} gives "a\nb\n", and an empty list gives a single
    // "\n".
    const QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    // Update mode does not return early: the file just written is read back and compared below.
    // Its folder is made first, so name may contain a subfolder. Leaving this block closes the
    // file, which flushes it before the read.
    if (qEnvironmentVariableIntValue("YQ_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(text.toUtf8());
    }
    QFile in(path);
    // why is written on failure only and must not be null. The file is read without text
    // translation, so differing line endings count as a difference.
    if (!in.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("no golden file ") + path;
        return false;
    }
    const QString golden = QString::fromUtf8(in.readAll());
    if (golden == text)
        return true;
    *why = QStringLiteral("differs from %1:\n--- sent\n%2--- golden\n%3").arg(path, text, golden);
    return false;
}

bool Room::start(QString* why)
{
    sio_peers::logOtherThreadsToStandardError();
    if (!sio_peers::harnessReady(why))
        return false;
    if (!m_server.start(QStringLiteral(YQ_ROOM_SERVER), {})) {
        *why = QStringLiteral("the room server did not start");
        return false;
    }
    // The address is known only once the server runs, and the settings are in place before
    // connectServer() is called.
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_server.url());
    core->appConfig.demandVersion = QStringLiteral("2.3.0");
    core->loginInfo.accessToken = QStringLiteral("room-token");
    CSocketControl::instance()->connectServer();
    QElapsedTimer clock;
    clock.start();
    // Polling with qWait lets events be handled while the connection opens. The state is asked
    // once more after the loop, so opening during the last step still counts as success.
    while (!CSocketControl::instance()->isSocketOpened() && clock.elapsed() < 15000)
        QTest::qWait(20);
    if (!CSocketControl::instance()->isSocketOpened()) {
        *why = QStringLiteral("the room connection did not open");
        return false;
    }
    // Whatever the connection sent by itself is not the panels'.
    QTest::qWait(200);
    clear();
    return true;
}

void Room::stop()
{
    // The client quits while the server is still running, so the connection does not lose its
    // server first.
    CSocketControl::instance()->quit(11);
    m_server.stop();
}

QStringList Room::events()
{
    QStringList texts;
    const std::vector<QJsonObject> reports = m_server.reports();
    size_t index = 0;
    for (const QJsonObject& report : reports) {
        if (report.value(QStringLiteral("event")).toString() != QLatin1String("event"))
            continue;
        // index counts event reports only, the same way clear() does, so the two numbers can be
        // compared. With m_seen 1 and three events, index 0 is skipped and 1 and 2 are returned.
        if (index++ < m_seen)
            continue;
        // Only these two fields are kept. QJsonObject writes its keys sorted, so the text reads
        // {"args":...,"name":...} whatever the order here.
        const QJsonObject event{{QStringLiteral("name"), report.value(QStringLiteral("name"))},
                                {QStringLiteral("args"), report.value(QStringLiteral("args"))}};
        texts << QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
    }
    return texts;
}

bool Room::waitForEvents(int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // More events than count also end the wait successfully; a test that needs an exact number
    // must check the size of events() itself.
    while (events().size() < count && clock.elapsed() < timeoutMs)
        QTest::qWait(20);
    return events().size() >= count;
}

// Nothing is removed from the server: the mark moves past the events reported so far, and later
// calls of events() start there.
void Room::clear()
{
    size_t all = 0;
    for (const QJsonObject& report : m_server.reports())
        if (report.value(QStringLiteral("event")).toString() == QLatin1String("event"))
            ++all;
    m_seen = all;
}

void Room::emitToClient(const QString& name, const QString& argsJson)
{
    // Goes out as one line of text, such as: emit roomEvent [1,"a"]
    m_server.command(QStringLiteral("emit %1 %2").arg(name, argsJson));
}

namespace {
QString rectText(const QRect& r)
{
    // QRect(10, 20, 300, 200) becomes "10,20 300x200".
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

void RecordingServices::coursewareOpenPlayer(const QString& data, QWidget* parent)
{
    // The parent is noted only as present or absent, because a pointer value would differ from run
    // to run.
    calls << QStringLiteral("openPlayer %1 %2").arg(data, parent ? "view" : "none");
}
void RecordingServices::coursewareClosePlayer(const QString& data) { calls << QStringLiteral("closePlayer ") + data; }
void RecordingServices::coursewareStartMicroLessonPlayer(const QString& data, QWidget* parent)
{
    calls << QStringLiteral("startMicroLesson %1 %2").arg(data, parent ? "view" : "none");
}
void RecordingServices::coursewareEndMicroLessonPlayer() { calls << QStringLiteral("endMicroLesson"); }
void RecordingServices::workOrderChatRequest(int kind, const QString& ticketId)
{
    calls << QStringLiteral("workOrder %1 %2").arg(kind).arg(ticketId);
}
void RecordingServices::onTable(int stepUpKind, const QString& userId, int group, const QRect& rect)
{
    // Only whether the rectangle is null is recorded, so the line does not depend on the layout.
    // showSpecificRedPackets, in contrast, records exact coordinates.
    calls << QStringLiteral("onTable %1 %2 %3 %4").arg(stepUpKind).arg(userId).arg(group).arg(rect.isNull() ? "null" : "rect");
}
void RecordingServices::offTable(const QString& userId) { calls << QStringLiteral("offTable ") + userId; }
void RecordingServices::openRTVoice(const QString& userId, int group)
{
    calls << QStringLiteral("openRTVoice %1 %2").arg(userId).arg(group);
}
void RecordingServices::closeRTVoice(const QString& userId) { calls << QStringLiteral("closeRTVoice ") + userId; }
void RecordingServices::saveScreenShotParam(const QString& target, bool showDovivAv)
{
    // The flag is written as a number: true gives "saveParam <target> 1".
    calls << QStringLiteral("saveParam %1 %2").arg(target).arg(showDovivAv);
}
void RecordingServices::openScreenShot(int type) { calls << QStringLiteral("openScreenShot %1").arg(type); }
void RecordingServices::showImageTool(const QString& url) { calls << QStringLiteral("showTool ") + url; }
void RecordingServices::reSendImage(const QString& id, const QString& imageUrl)
{
    calls << QStringLiteral("reSendImage %1 %2").arg(id, imageUrl);
}
void RecordingServices::addStuPicChatRequest(const QString& data, const QString& uuid)
{
    calls << QStringLiteral("addStuPicChatRequest %1 %2").arg(data, uuid);
}
void RecordingServices::onStuPicChatAck(const QString& json, const QString& uuid)
{
    calls << QStringLiteral("onStuPicChatAck %1 %2").arg(json, uuid);
}
void RecordingServices::showSpecificRedPackets(QWidget*, const QString& uid, const QString& name, const QPoint& pos,
                                               const QRect& bounds)
{
    calls << QStringLiteral("redPackets %1 %2 %3,%4 %5").arg(uid, name).arg(pos.x()).arg(pos.y()).arg(rectText(bounds));
}
void RecordingServices::endSelfStudyRoom(int id) { calls << QStringLiteral("endSelfStudyRoom %1").arg(id); }
void RecordingServices::closeSelfStudyRoomUI(int id) { calls << QStringLiteral("closeSelfStudyRoomUI %1").arg(id); }
void RecordingServices::setInMicroLesson(bool in) { calls << QStringLiteral("setInMicroLesson %1").arg(in); }
void RecordingServices::setInSelfStudyRoomExaming(bool in)
{
    calls << QStringLiteral("setInSelfStudyRoomExaming %1").arg(in);
}
void RecordingServices::setGroupRoomInExaming(bool in) { calls << QStringLiteral("setInExaming %1").arg(in); }
// Records the question as well as answering it, unlike the queries defined in the header, so
// asking adds a line to calls. The answer is liveClassroom, false until a test sets it.
bool RecordingServices::classroomTokenExpired()
{
    calls << QStringLiteral("tokenExpired");
    return liveClassroom;
}

void prepareCore(const QString& role)
{
    // The core is one object for the whole process: these values last into later test cases, and
    // fields not set here keep what earlier code gave them.
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.lessonId = 77;
    core->loginInfo.selfInfo.role = role;
    core->loginInfo.selfInfo.userId = QStringLiteral("u-self");
    core->appConfig.version = QStringLiteral("5.1.0");
}

} // namespace LobbyTest
