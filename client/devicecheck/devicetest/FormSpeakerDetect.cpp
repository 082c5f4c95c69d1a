/*
 * Turns presses on an animated tip into starting and stopping a test sound, and relays device
 * choice, volume and hover between the child widgets, CYqAgoraControl and the page's owner. The
 * constructor wires all of this with signals; playback is left to CYqAgoraControl, so the page
 * keeps no playing flag of its own. Stopping has two halves, sigStopDetect for the tip's animation
 * and stopSpeakerDetect() for the sound, and both stop paths here send the two together.
 */
#include "FormSpeakerDetect.h"

#include "CCommonComboBox.h"
#include "CCommonLabel.h"
#include "CCommonTip.h"
#include "CSpeakerSlider.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "DeviceCheckStyle.h"
#include "DeviceTestList.h"
#include "DeviceTestSound.h"
#include "WidgetFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char kStyle[] =
    "FormSpeakerDetect{background:#FFFFFF;}"
    "QLabel{" YQ_UI_FONT_CSS "}"
    "QLabel#speaker_label{font-size:14px;font-weight:bold;color:rgba(51,51,51,1);}"
    "QLabel#speaker_tip_label{font-size:14px;color:rgba(153,153,153,1);}"
    "QLabel#speaker_tip_label:hover{color:rgba(239,76,79,1);}";

} // namespace

FormSpeakerDetect::FormSpeakerDetect(QWidget* parent)
    : QWidget(parent)
{
    DeviceTestList::preparePage(this, QStringLiteral("speaker_detect"));
    setFixedWidth(350);
    setMinimumHeight(140);

    auto* label = DeviceCheckStyle::label(this, QStringLiteral("speaker_label"), tr("Speaker"));
    m_tip = DeviceTestList::createHelpTip(this, QStringLiteral("speaker_tip_label"), tr("speaker bad?"));
    m_testTip = new CCommonTip(this);
    m_testTip->setObjectName(QStringLiteral("speaker_detect_tip"));
    m_testTip->setFixedSize(145, 30);
    m_testTip->setTipGif(QStringLiteral(":/res/images/device_detect/voice.gif"));
    m_testTip->setTipPixmap(QStringLiteral(":/res/images/device_detect/voice.png"));
    m_testTip->setTipText(tr("click to test"));
    m_testTip->setCursor(Qt::PointingHandCursor);
    m_combo = DeviceTestList::create(this, QStringLiteral("speaker_combo"));
    m_slider = new CSpeakerSlider(this);
    m_slider->setObjectName(QStringLiteral("speaker_slider"));
    m_slider->setSliderMinWidth(240);
    // With the left margin of 26 the slider's 320 ends at 346, just inside the page's fixed width
    // of 350; a wider slider or margin needs a wider page.
    m_slider->setFixedSize(320, 30);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(label);
    header->addWidget(m_tip, 0, Qt::AlignLeft | Qt::AlignVCenter);
    header->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(26, 0, 0, 0);
    layout->setSpacing(15);
    layout->addLayout(header);
    layout->addWidget(m_testTip);
    layout->addWidget(m_combo);
    layout->addWidget(m_slider);
    layout->addStretch();
    setStyleSheet(QLatin1String(kStyle));

    // QComboBox reports index -1 when the list is emptied or nothing is selected; the guard keeps
    // that from going out as a speaker change with an empty id.
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0)
            emit deviceChanged(YqGlobal::MediaSpeaker, m_combo->itemData(index).toString());
    });
    // The type the list sends is dropped and ToastSpeakerNoData put in its place, so the owner
    // sees which page the empty list belongs to.
    connect(m_combo, &CCommonComboBox::sigToastWidgetVisible, this,
            [this](const ToastType&, bool visible) { emit sigToastWidgetVisible(ToastSpeakerNoData, visible); });
    // Queued, so the owner shows or hides the help toast only after the tip has finished handling
    // its mouse event.
    connect(m_tip, &CCommonLabel::sigMouseEnter, this,
            [this](bool entered) { emit sigToastWidgetVisible(ToastSpeakerHelp, entered); }, Qt::QueuedConnection);
    connect(m_slider, &CSpeakerSlider::volumeChanged, this,
            [](int volume) { CYqAgoraControl::instance()->setSystemVolume(volume); });
    // The way in for volume changes made elsewhere: whoever emits sigUpdateSpeakerVolume moves the
    // slider, after clampVolume() has treated the value.
    connect(this, &FormSpeakerDetect::sigUpdateSpeakerVolume, m_slider,
            [this](int volume) { m_slider->updateVolume(DeviceTestList::clampVolume(volume, 100)); });
    connect(this, &FormSpeakerDetect::sigStopDetect, m_testTip, &CCommonTip::stopMovie);
    connect(m_testTip, &CCommonTip::sigClicked, this, [this](bool playing) {
        if (playing) {
            startDetect();
        } else {
            emit sigStopDetect();
            CYqAgoraControl::instance()->stopSpeakerDetect();
        }
    });
}

QString FormSpeakerDetect::testSoundPath()
{
    return DeviceTestSound::path();
}

void FormSpeakerDetect::initSpeakerCombo(const QMap<QString, QString>& devices)
{
    DeviceTestList::fill(m_combo, devices, YqGlobal::MediaSpeaker);
}

void FormSpeakerDetect::initCurrentSpeaker()
{
    DeviceTestList::selectCurrent(m_combo, YqGlobal::MediaSpeaker);
}

// Starts the sound only; the tip is not told, so a direct call does not switch its animation.
void FormSpeakerDetect::startDetect()
{
    CYqAgoraControl::instance()->startSpeakerDetect(testSoundPath());
}

void FormSpeakerDetect::stopDetect()
{
    emit sigStopDetect();
    CYqAgoraControl::instance()->stopSpeakerDetect();
}
