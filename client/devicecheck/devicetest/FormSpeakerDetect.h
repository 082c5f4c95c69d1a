#pragma once
// The device test's speaker page: lists the playback devices and plays a test sound on the user's
// demand until a second press, stopDetect() or a speaker change. It grades nothing.
#include "ToastType.h"
#include "YqGlobal.h"

#include <QMap>
#include <QWidget>

class CCommonComboBox;
class CCommonLabel;
class CCommonTip;
class CSpeakerSlider;

class FormSpeakerDetect : public QWidget
{
    Q_OBJECT
public:
    explicit FormSpeakerDetect(QWidget* parent = nullptr);

    void initSpeakerCombo(const QMap<QString, QString>& devices);
    void initCurrentSpeaker();
    CCommonComboBox* combo() const { return m_combo; }
    CCommonTip* testTip() const { return m_testTip; }
    // The sound the test plays.
    static QString testSoundPath();

public slots:
    void startDetect();
    void stopDetect();

signals:
    void deviceChanged(const YqGlobal::MediaType& type, const QString& id);
    void sigToastWidgetVisible(const ToastType& type, bool visible);
    void sigUpdateSpeakerVolume(int volume);
    void sigStopDetect();

private:
    CCommonLabel* m_tip = nullptr;
    CCommonTip* m_testTip = nullptr;
    CCommonComboBox* m_combo = nullptr;
    CSpeakerSlider* m_slider = nullptr;
};
