#pragma once
// Short sound effects identified by their file. GUI thread only.
#include "IAgoraRtcEngine.h"

#include <QMap>
#include <QObject>
#include <QString>

class CAgoraEffectManager : public QObject
{
    Q_OBJECT
public:
    explicit CAgoraEffectManager(QObject* parent = nullptr);
    ~CAgoraEffectManager() override;

    bool Create(agora::rtc::IRtcEngine* engine);
    void Close();
    bool Play(const QString& file, int loopCount, bool publish);
    bool Stop(const QString& file);
    void StopAll();

    // Sound id to file of the effects started and not stopped.
    QMap<int, QString> playingEffects() const { return m_playing; }

private:
    agora::rtc::IRtcEngine* m_lpEngine = nullptr; // not owned
    QMap<int, QString> m_playing;
    int m_nLastSoundId = 0;
};
