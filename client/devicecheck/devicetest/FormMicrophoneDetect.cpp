#include "FormMicrophoneDetect.h"

#include "CCommonComboBox.h"
#include "CCommonLabel.h"
#include "CLoadingLabel.h"
#include "CSpeakerSlider.h"
#include "CVolumeWidget.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "DeviceCheckStyle.h"
#include "DeviceTestList.h"
#include "WidgetFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kVerdictMs = 10000;
constexpr int kBars = 23;

const char kStyle[] =
    "FormMicrophoneDetect{background:#FFFFFF;}"
    "QLabel{" YQ_UI_FONT_CSS "}"
    "QLabel#micro_label{font-size:14px;font-weight:bold;color:rgba(51,51,51,1);}"
    "QLabel#micro_tip{font-size:14px;color:rgba(153,153,153,1);}"
    "QLabel#micro_tip:hover{color:rgba(239,76,79,1);}"
    "QLabel#volume_tip{font-size:12px;color:rgba(153,153,153,1);}";

} // namespace

FormMicrophoneDetect::FormMicrophoneDetect(QWidget* parent)
    : QWidget(parent)
{
    DeviceTestList::preparePage(this, QStringLiteral("microphone_detect"));
    setFixedSize(350, 150);

    m_loading = DeviceTestList::createLoadingLabel(this);
    m_header = DeviceCheckStyle::label(this, QStringLiteral("micro_label"), tr("Micro"));
    m_tip = DeviceTestList::createHelpTip(this, QStringLiteral("micro_tip"), tr("micro bad?"));
    m_combo = DeviceTestList::create(this, QStringLiteral("micro_combo"));
    m_slider = new CSpeakerSlider(this);
    m_slider->setObjectName(QStringLiteral("volume_slider"));
    m_slider->setSliderMinWidth(240);
    m_slider->setFixedSize(320, 30);
    m_volume = new CVolumeWidget(this);
    m_volume->setObjectName(QStringLiteral("volume_widget"));
    m_volume->setVolumeItemSize(6, 10);
    m_volume->setItemCount(kBars);
    auto* volumeTip = DeviceCheckStyle::label(this, QStringLiteral("volume_tip"), tr("Talk to see if there are fluctuations"));

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(m_header);
    header->addWidget(m_tip, 0, Qt::AlignLeft | Qt::AlignVCenter);
    header->addStretch();
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(10);
    right->addLayout(header);
    right->addWidget(m_combo);
    right->addSpacing(15);
    right->addWidget(m_slider);
    right->addWidget(m_volume);
    right->addWidget(volumeTip, 0, Qt::AlignLeft | Qt::AlignVCenter);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addLayout(DeviceTestList::loadingColumn(m_loading));
    layout->addLayout(right);
    layout->addStretch();
    setStyleSheet(QLatin1String(kStyle));

    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0)
            emit deviceChanged(YqGlobal::MediaMicrophone, m_combo->itemData(index).toString());
    });
    connect(m_combo, &CCommonComboBox::sigToastWidgetVisible, this,
            [this](const ToastType&, bool visible) { emit sigToastWidgetVisible(ToastMicrophoneNoData, visible); });
    connect(m_tip, &CCommonLabel::sigMouseEnter, this,
            [this](bool entered) { emit sigToastWidgetVisible(ToastMicrophoneHelp, entered); }, Qt::QueuedConnection);
    connect(m_slider, &CSpeakerSlider::volumeChanged, this,
            [](int volume) { CYqAgoraControl::instance()->setDeviceVolume(YqGlobal::MediaMicrophone, volume); });
    connect(this, &FormMicrophoneDetect::sigUpdateMicVolume, m_slider,
            [this](int volume) { m_slider->updateVolume(DeviceTestList::clampVolume(volume, 100)); });
    connect(this, &FormMicrophoneDetect::sigUpdateVolume, m_volume, &CVolumeWidget::onUpdateVolume);
    connect(this, &FormMicrophoneDetect::updateLoadingState, this, [this](const LoadingState& state) {
        m_loading->onUpdateState(state);
        if (state == Success)
            emit sigDetectResult(16);
        else if (state == Failure)
            emit sigDetectResult(32);
    });
}

FormMicrophoneDetect::~FormMicrophoneDetect()
{
    if (m_verdictTimer)
        m_verdictTimer->stop();
    disconnect(CYqAgoraControl::instance(), nullptr, this, nullptr);
}

void FormMicrophoneDetect::initMicrophoneCombo(const QMap<QString, QString>& devices)
{
    DeviceTestList::fill(m_combo, devices, YqGlobal::MediaMicrophone);
}

void FormMicrophoneDetect::initCurrentMicrophone()
{
    DeviceTestList::selectCurrent(m_combo, YqGlobal::MediaMicrophone);
}

void FormMicrophoneDetect::updateMicrophoneState(const QString& text)
{
    m_header->setText(text);
    m_header->adjustSize();
}

void FormMicrophoneDetect::startDetect(bool bInClass)
{
    m_detecting = true;
    updateMicrophoneState(tr("Microphone Detecting"));
    m_tip->hide();
    emit updateLoadingState(Loading);
    emit sigUpdateVolume(0);
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    engine->startMicrophoneDetect();
    connect(engine, &CYqAgoraControl::sigAudioVolumeIndication, this, &FormMicrophoneDetect::onAudioVolumeIndication,
            Qt::UniqueConnection);
    startTimer(bInClass);
}

void FormMicrophoneDetect::startTimer(bool bInClass)
{
    m_inClass = bInClass;
    if (!m_verdictTimer) {
        m_verdictTimer = new QTimer(this);
        m_verdictTimer->setSingleShot(true);
        m_verdictTimer->setInterval(kVerdictMs);
        connect(m_verdictTimer, &QTimer::timeout, this, &FormMicrophoneDetect::onVerdict);
    }
    m_verdictTimer->stop();
    m_verdictTimer->start();
}

void FormMicrophoneDetect::onAudioVolumeIndication(quint32, int volume, bool bSelf)
{
    if (!bSelf)
        return;
    volume = DeviceTestList::clampVolume(volume, 255);
    emit sigUpdateVolume(volume);
    updateMicrophoneState(tr("Micro"));
    m_tip->show();
    // A silent microphone reports 0: only sound passes the test.
    if (m_detecting && volume > 0) {
        m_detecting = false;
        emit updateLoadingState(Success);
    }
}

void FormMicrophoneDetect::onVerdict()
{
    if (!m_detecting)
        return;
    updateMicrophoneState(tr("Micro"));
    m_tip->show();
    LoadingState state = Failure;
    if (m_combo->count() > 0 && m_inClass)
        state = CYqYavCore::instance()->courseInfo.selfDeviceState.audio ? Success : Failure;
    m_detecting = false;
    release();
    emit updateLoadingState(state);
}

void FormMicrophoneDetect::stopDetect()
{
    m_detecting = false;
    release();
}

void FormMicrophoneDetect::release()
{
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    disconnect(engine, nullptr, this, nullptr);
    engine->stopMicroPhoneDetect();
}
