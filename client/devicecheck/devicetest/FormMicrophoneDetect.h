#pragma once
// The device test's microphone page: lists the recording devices and waits up to 10 s for the
// user's voice. The first own volume report above 0 passes the test; without one the verdict is a
// problem, unless in class the engine has already produced local audio. The level bars follow the
// voice until the test is stopped.
#include "LoadingState.h"
#include "ToastType.h"
#include "YqGlobal.h"

#include <QMap>
#include <QWidget>

class CCommonComboBox;
class CCommonLabel;
class CLoadingLabel;
class CSpeakerSlider;
class CVolumeWidget;
class QLabel;
class QTimer;

class FormMicrophoneDetect : public QWidget
{
    Q_OBJECT
public:
    explicit FormMicrophoneDetect(QWidget* parent = nullptr);
    ~FormMicrophoneDetect() override;

    void initMicrophoneCombo(const QMap<QString, QString>& devices);
    void initCurrentMicrophone();
    void startTimer(bool bInClass);
    void updateMicrophoneState(const QString& text);
    bool isDetecting() const { return m_detecting; }
    CCommonComboBox* combo() const { return m_combo; }

public slots:
    void startDetect(bool bInClass);
    void stopDetect();

signals:
    void deviceChanged(const YqGlobal::MediaType& type, const QString& id);
    void sigToastWidgetVisible(const ToastType& type, bool visible);
    void updateLoadingState(const LoadingState& state);
    void sigUpdateVolume(int volume);
    void sigDetectResult(int result);
    void sigUpdateMicVolume(int volume);

private slots:
    void onAudioVolumeIndication(quint32 uid, int volume, bool bSelf);
    void onVerdict();

private:
    void release();

    bool m_detecting = false;
    bool m_inClass = false;
    QTimer* m_verdictTimer = nullptr;
    CLoadingLabel* m_loading = nullptr;
    QLabel* m_header = nullptr;
    CCommonLabel* m_tip = nullptr;
    CCommonComboBox* m_combo = nullptr;
    CSpeakerSlider* m_slider = nullptr;
    CVolumeWidget* m_volume = nullptr;
};
