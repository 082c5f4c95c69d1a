#pragma once
// One end's facade of the recorder channel: each command becomes one channel message, and
// every message for this end (from the peer, or a local notice) comes out of sigMessage.
// All operations run on the owner's (GUI) thread.
#include "CYqYavOBSManager.h"
#include "YqYavOBSMessage.h"

#include <QObject>
#include <QString>

class CYqYavOBSControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kQuitDelayMs = 1000;

    // The end's facade, made on the first call. The recorder library names its end before
    // that first call; the default is the client's end of a channel owned by this process.
    static CYqYavOBSControl* instance();
    static void setInstanceEnd(RecordChannelEnd end);

    explicit CYqYavOBSControl(RecordChannelEnd end, qint64 channelOwnerPid, QObject* parent = nullptr);
    ~CYqYavOBSControl() override;

    CYqYavOBSManager* manager() const { return m_manager; }
    RecordChannelEnd end() const { return m_end; }

    void startOBS();
    void quitOBS();
    void sendMessage(const YqYavOBSMessage& message);
    void sendMessage(YqYavOBSMessType type, const QString& text);
    void initOBS(unsigned int winId, const QString& hint);
    void startPreview(int width, int height, quint64 viewId);
    void endPreview();
    void startMicMeter();
    void stopMicMeter();
    void startRecord(const QString& path);
    void stopRecord();
    void pauseRecording();
    void unpauseRecording();
    void startStreaming(const QString& url, const QString& path);
    void stopStreaming();
    void setMicrophone(const QString& name);
    void setLoudspeaker(const QString& name);
    bool exeIsRunning(const QString& name) const;

    // Recorder's end: the id of the client's process (0 until found).
    void getClientPid();
    int clientPid() const { return m_clientPid; }

signals:
    void sigMessage(YqYavOBSMessage message);

private:
    void sendCommand(YqYavOBSMessType type, const QString& text = QString());

    const RecordChannelEnd m_end;
    CYqYavOBSManager* m_manager;
    int m_clientPid = 0;
    bool m_quitPending = false;
    bool m_restartAfterQuit = false;
};
