#pragma once
// Plays one media track into the channel and keeps the playback signal volume and the
// mute-all-remote-audio switch, both saved per user. GUI thread only.
#include "IAgoraRtcEngine.h"

#include <QObject>
#include <QString>

class CAgoraMixingManager : public QObject
{
    Q_OBJECT
public:
    explicit CAgoraMixingManager(QObject* parent = nullptr);
    ~CAgoraMixingManager() override;

    bool Create(agora::rtc::IRtcEngine* engine);
    void Close();

    bool StartAudioMixing(const QString& file, int startPosMs, int cycle);
    void StopAudioMixing();
    void PauseAudioMixing();
    void ResumeAudioMixing();
    void AdjustAudioMixingVolume(int volume);
    bool SetAudioMixingPosition(int ms);
    int getAudioMixingPlayoutVolume();
    int GetAudioMixingDuration();
    int GetAudioMixingDuration(const QString& file);
    int GetAudioMixingCurrentPosition();
    void SetPlaybackSignalVolume(int volume);
    int GetPlaybackSignalVolume() const;
    void SetMuteAllRemoteAudioStreams(bool mute);
    bool IsMuteAllRemoteAudioStreams() const;
    void SetMicrophoneMuteOnStreaming(bool mute);
    int PlayAudioEffect(const QString& file);
    int StopAllAudioEffect();

private:
    int readInt(const char* key);

    agora::rtc::IRtcEngine* m_lpEngine = nullptr; // not owned
    int m_nPlaybackSignalVolume = 204;
    bool m_bMuteAllRemoteAudio = false;
};
