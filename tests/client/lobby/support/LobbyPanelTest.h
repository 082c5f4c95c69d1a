#pragma once

// Panels in a test: a page of the test's own served on 127.0.0.1 that speaks the panel protocol
// over "QBridge" and records every message the client sends it, the room server on 127.0.0.1,
// recording classroom services, and golden texts of what the client sends.

#include "CClassroomServices.h"
#include "CNetworkDetection.h"
#include "WebEngineTestSupport.h"
#include "sio_peer.h"

#include <QJsonObject>
#include <QStringList>
#include <QWebEnginePage>

class CYqYavWebView;

namespace LobbyTest {

/// The test page: records page-function calls and bridge signals in window.log, in order.
QByteArray panelPage();

/// A network detector that probes nothing and looks up no host (a test machine has no internet).
CNetworkDetection::Setup quietNetworkDetection();

/// The page of a panel's view.
QWebEnginePage* pageOf(CYqYavWebView* view);
/// Loads @p path of @p pages into @p view (or waits for a view that loads by itself) until its
/// bridge is up.
bool loadPanelPage(CYqYavWebView* view, WebEngineTest::PageServer& pages, const QString& path, bool navigate = true);

/// What the client has sent the page so far: "js <function> <message JSON>" or "cb <text>".
QStringList pageLog(CYqYavWebView* view);
void clearPageLog(CYqYavWebView* view);
/// Waits until the page has at least @p count entries.
bool waitForPageLog(CYqYavWebView* view, int count, int timeoutMs = 5000);
/// Entries whose message has the name @p name.
QStringList pageLogNamed(CYqYavWebView* view, const QString& name);
/// Whether the page has had an answer in the callback form with the callback id @p uuid.
bool pageAnsweredWithCallback(CYqYavWebView* view, const QString& uuid);

/// The page calls QBridge.invokeMethod(kind, method, data).
void pageSends(CYqYavWebView* view, const QString& kind, const QString& method, const QString& data);
/// The page calls QBridge.invokeMethodWhithCallback(kind, {method, param, uuid, withoutCallback}).
void pageSendsWithCallback(CYqYavWebView* view, const QString& kind, const QString& method, const QString& param,
                           const QString& uuid, int withoutCallback = 0);
/// A round trip through the page, so that everything it sent before has been handled.
void settle(CYqYavWebView* view);

/// Compares @p lines with the golden file @p name (one text a line) of @p folder; YQ_UPDATE_GOLDEN=1
/// writes it.
bool matchesGoldenIn(const QString& folder, const QString& name, const QStringList& lines, QString* why);
#ifdef YQ_GOLDEN_DIR
/// The same in the test's own golden folder.
inline bool matchesGolden(const QString& name, const QStringList& lines, QString* why)
{
    return matchesGoldenIn(QStringLiteral(YQ_GOLDEN_DIR), name, lines, why);
}
#endif

/// The room server and the room connection of the process.
class Room
{
public:
    bool start(QString* why);
    void stop();
    sio_peers::NodePeer& server() { return m_server; }
    /// Events the room server received since the last clear, as compact {"name","args"} texts.
    QStringList events();
    /// Waits until @p count events have arrived since the last clear.
    bool waitForEvents(int count, int timeoutMs = 5000);
    void clear();
    /// The server sends @p name with the elements of @p argsJson to the client.
    void emitToClient(const QString& name, const QString& argsJson);

private:
    sio_peers::NodePeer m_server;
    size_t m_seen = 0;
};

/// Classroom services that record each call as one line.
class RecordingServices : public CClassroomServices
{
public:
    QStringList calls;
    bool randomSelectionRunning = false;
    bool competitiveAnswerRunning = false;
    bool liveClassroom = false;
    QString spuIds = QStringLiteral("[]");
    QWidget* recWidget = nullptr;

    void coursewareOpenPlayer(const QString& data, QWidget* parent) override;
    void coursewareClosePlayer(const QString& data) override;
    void coursewareStartMicroLessonPlayer(const QString& data, QWidget* parent) override;
    void coursewareEndMicroLessonPlayer() override;
    void workOrderChatRequest(int kind, const QString& ticketId) override;
    void onTable(int stepUpKind, const QString& userId, int group, const QRect& rect) override;
    void offTable(const QString& userId) override;
    void openRTVoice(const QString& userId, int group) override;
    void closeRTVoice(const QString& userId) override;
    void saveScreenShotParam(const QString& target, bool showDovivAv) override;
    void openScreenShot(int type) override;
    void showImageTool(const QString& url) override;
    void reSendImage(const QString& id, const QString& imageUrl) override;
    void addStuPicChatRequest(const QString& data, const QString& uuid) override;
    void onStuPicChatAck(const QString& json, const QString& uuid) override;
    void showSpecificRedPackets(QWidget* parent, const QString& uid, const QString& name, const QPoint& pos,
                                const QRect& bounds) override;
    bool isRandomSelectionRunning() override { return randomSelectionRunning; }
    bool isCompetitiveAnswerRunning() override { return competitiveAnswerRunning; }
    void endSelfStudyRoom(int studyRoomId) override;
    void closeSelfStudyRoomUI(int studyRoomId) override;
    void setInMicroLesson(bool in) override;
    void setInSelfStudyRoomExaming(bool in) override;
    void setGroupRoomInExaming(bool in) override;
    QString jsSpuIds() override { return spuIds; }
    bool classroomTokenExpired() override;
    QWidget* recNativeWidget() override { return recWidget; }
};

/// The core as a signed-in student of lesson 77 in a live classroom.
void prepareCore(const QString& role = QStringLiteral("STUDENT"));

} // namespace LobbyTest
