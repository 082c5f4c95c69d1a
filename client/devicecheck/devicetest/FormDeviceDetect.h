#pragma once
// The device test dialog: network, microphone, speaker and camera pages, and the tablet page for
// users who are not students, in one window over a mask. The pages' results add up to one mask
// of bits; the dialog reports success to analytics whenever network, microphone and camera have
// all passed, and the first failure once. Closing only emits sigCloseDeviceDetect(); the opener
// deletes the dialog.
#include "ToastType.h"
#include "YqGlobal.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class CToastWidget;
class FormCameraDetect;
class FormMicrophoneDetect;
class FormNetworkDetect;
class FormSpeakerDetect;
class FormTabletDetect;
class QPushButton;

class FormDeviceDetect : public QWidget
{
    Q_OBJECT
public:
    FormDeviceDetect(bool bInClass, QWidget* parent);
    ~FormDeviceDetect() override;

    Q_INVOKABLE void detectDevice();
    void init();
    void initDeviceInfo(const QMap<QString, QString>& devices, const YqGlobal::MediaType& type);
    void startDetectDevice();
    void getDevicesInfo();
    void stopDetectDevice();

    int resultMask() const { return m_resultMask; }
    FormNetworkDetect* networkPage() const { return m_network; }
    FormMicrophoneDetect* microphonePage() const { return m_microphone; }
    FormSpeakerDetect* speakerPage() const { return m_speaker; }
    FormCameraDetect* cameraPage() const { return m_camera; }
    FormTabletDetect* tabletPage() const { return m_tablet; }
    CToastWidget* bubble() const { return m_bubble; }

    // For the program's start-up: the dialog the hub opens with the new check switched off.
    static QWidget* create(bool bInClass, QWidget* opener);

public slots:
    void getDeviceInfo(YqGlobal::MediaType type);
    void redetectDevice(bool checked = false);
    void onToastWidgetVisible(const ToastType& type, bool visible);
    void onDetectReulst(int bit);

signals:
    void sigStartDetectNetwork();
    void sigStartDetectMicrophone(bool bInClass);
    void sigStartDetectCamera(bool bInClass);
    void sigCloseDeviceDetect();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onDeviceStateChanged(YqGlobal::MediaType type);

private:
    void startSignals();
    void closeDialog();

    bool m_inClass = false;
    int m_resultMask = 0;
    bool m_reportFailure = true;
    FormNetworkDetect* m_network = nullptr;
    FormMicrophoneDetect* m_microphone = nullptr;
    FormSpeakerDetect* m_speaker = nullptr;
    FormCameraDetect* m_camera = nullptr;
    FormTabletDetect* m_tablet = nullptr;
    CToastWidget* m_bubble = nullptr;
    QPushButton* m_redetect = nullptr;
};
