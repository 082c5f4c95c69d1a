#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

/*!
 * What the web panels ask of the classroom's other parts: the player openers and the work-order
 * hub, the seat controller, the screen-capture tool, the red-packet pop-up, the activity and room
 * managers, the goods list and the classroom window. The program installs one that forwards to
 * those parts; until then the default hands the player and work-order requests to the shell's
 * feature hub, answers "nothing running" and logs every other request.
 *
 * GUI thread only. The screen-capture tool's results come back as this object's signals.
 */
class CClassroomServices : public QObject
{
    Q_OBJECT
public:
    /// The installed services, or the default.
    static CClassroomServices* instance();
    /// Installs @p services (not owned); null restores the default.
    static void install(CClassroomServices* services);
    /// Whether services other than the default are installed.
    static bool isInstalled();

    // Player openers and the work-order hub.
    virtual void coursewareOpenPlayer(const QString& data, QWidget* parent);
    virtual void coursewareClosePlayer(const QString& data);
    virtual void coursewareStartMicroLessonPlayer(const QString& data, QWidget* parent);
    virtual void coursewareEndMicroLessonPlayer();
    virtual void workOrderChatRequest(int kind, const QString& ticketId);

    // Seats and voice.
    virtual void onTable(int stepUpKind, const QString& userId, int group, const QRect& rect);
    virtual void offTable(const QString& userId);
    virtual void openRTVoice(const QString& userId, int group);
    virtual void closeRTVoice(const QString& userId);

    // Screen capture for the chat.
    virtual void saveScreenShotParam(const QString& target, bool showDovivAv);
    virtual void openScreenShot(int type);
    virtual void showImageTool(const QString& url);
    virtual void reSendImage(const QString& id, const QString& imageUrl);
    virtual void addStuPicChatRequest(const QString& data, const QString& uuid);
    virtual void onStuPicChatAck(const QString& json, const QString& uuid);

    /// @p name comes from the page: the pop-up shows it as plain text.
    virtual void showSpecificRedPackets(QWidget* parent, const QString& uid, const QString& name, const QPoint& pos,
                                        const QRect& bounds);

    // Activities and rooms.
    virtual bool isRandomSelectionRunning();
    virtual bool isCompetitiveAnswerRunning();
    virtual void endSelfStudyRoom(int studyRoomId);
    virtual void closeSelfStudyRoomUI(int studyRoomId);
    virtual void setInMicroLesson(bool in);
    virtual void setInSelfStudyRoomExaming(bool in);
    virtual void setGroupRoomInExaming(bool in);

    /// The presented goods ids: "[" ids separated by "," "]".
    virtual QString jsSpuIds();

    /// Tells the live classroom window that the token expired; false when there is none.
    virtual bool classroomTokenExpired();
    /// The widget that hosts a recording room's floating panels (the classroom window otherwise).
    virtual QWidget* recNativeWidget();

signals:
    /// The classroom window minimises itself before a capture.
    void sigScreenshotMin();
    /// A capture was saved and its upload starts.
    void sigStartScreenshot(const QString& filePath, int width, int height);
    /// The chat message for a capture is ready to be sent under @p id.
    void sigScreenshotFinished(const QString& message, const QString& id);
};
