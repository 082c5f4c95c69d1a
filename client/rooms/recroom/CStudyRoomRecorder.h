#pragma once
// The recording room's two recorders behind one object: the in-process recorder, commanded
// through the recorder channel's facade, which records the floating courseware window and
// answers through sigMessage; and the push and record server, which records the whole window and
// tells only of its faults and their recovery (sigWholeWindowNotice). The program uses
// instance(); a test replaces it. GUI thread, but for sigMessage, which may come from any thread.
#include "CObsServerWorker.h"
#include "YqYavOBSMessage.h"

#include <QObject>
#include <QString>

#include <functional>

// The push and record server's recording commands, installed by whoever drives that server.
// Unset: full-window recording is not available.
struct StudyRoomWholeWindowRecorder
{
    std::function<void(const QString& file)> startObsRecord;
    std::function<void(bool pause)> pauseObsRecord;
    // `stopped` runs on the GUI thread once the server has closed the file.
    std::function<void(const std::function<void()>& stopped)> stopObsRecord;

    static StudyRoomWholeWindowRecorder& instance();
    // Sets the commands to the push and record server's local recording control, whose faults
    // reach the room's recorder (instance()) as sigWholeWindowNotice.
    static void installObsManager();
};

class CStudyRoomRecorder : public QObject
{
    Q_OBJECT
public:
    // The program's recorder (made on first use) unless a test set another.
    static CStudyRoomRecorder* instance();
    // Null restores the program's. Not owned.
    static void setInstance(CStudyRoomRecorder* recorder);

    explicit CStudyRoomRecorder(QObject* parent = nullptr);
    ~CStudyRoomRecorder() override;

    // The in-process recorder.
    virtual void killShareMemory();
    virtual void startOBS();
    virtual void quitOBS();
    virtual void initOBS(unsigned int winId, const QString& hint);
    virtual void startPreview(int width, int height, quint64 viewId);
    virtual void startMicMeter();
    virtual void startRecord(const QString& file);
    virtual void stopRecord();
    virtual void pauseRecording();
    virtual void unpauseRecording();
    virtual void setMicrophone(const QString& deviceId);
    virtual bool exeIsRunning(const QString& name) const;

    // The push and record server.
    virtual bool hasWholeWindowRecorder() const;
    virtual void startObsRecord(const QString& file);
    virtual void pauseObsRecord(bool pause);
    // Ends with sigWholeWindowStopped once the file is closed.
    virtual void stopObsRecord();

signals:
    void sigWholeWindowStopped();
    // The full-window recording's server died, came up again, gave up, or its recording ended
    // by itself or did not start (NoRecording).
    void sigWholeWindowNotice(ObsRunNotice notice);
    // Every message of the in-process recorder for the client.
    void sigMessage(YqYavOBSMessage message);

protected:
    // Forwards the channel facade's messages; the program's recorder calls it once.
    void followChannel();
};
