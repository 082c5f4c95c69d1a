#include "FormNetworkDetect.h"

#include "CCommonLabel.h"
#include "CLoadingLabel.h"
#include "CNetworkDelayProbe.h"
#include "DeviceCheckStyle.h"
#include "DeviceTestList.h"
#include "WidgetFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kRequestsPerRun = 11; // the first reply is not a sample
constexpr int kSamplesPerRun = kRequestsPerRun - 1;

const char kStyle[] =
    "FormNetworkDetect{background:#FFFFFF;}"
    "QLabel{" YQ_UI_FONT_CSS "}"
    "QLabel#network_state{font-size:14px;font-weight:bold;color:rgba(51,51,51,1);min-width:100px;}"
    "QLabel#network_tip{font-size:14px;color:rgba(153,153,153,1);}"
    "QLabel#network_tip:hover{color:rgba(239,76,79,1);}"
    "QLabel#delay_label,QLabel#loss_label{font-size:12px;font-weight:bold;color:rgba(51,51,51,1);}"
    "QLabel#delay_info_label{min-width:60px;max-width:60px;min-height:17px;max-height:17px;font-size:12px;color:rgba(239,76,79,1);}"
    "QLabel#packet_loss_label{min-width:40px;max-width:40px;min-height:17px;max-height:17px;font-size:12px;color:rgba(255,155,26,1);}";

} // namespace

FormNetworkDetect::FormNetworkDetect(QWidget* parent)
    : QWidget(parent)
{
    DeviceTestList::preparePage(this, QStringLiteral("network_detect"));
    setFixedWidth(350);
    setMinimumHeight(55);

    m_probe = new CNetworkDelayProbe(this);
    connect(m_probe, &CNetworkDelayProbe::sigProbeFinished, this, &FormNetworkDetect::onNetworkDetect);

    m_loading = DeviceTestList::createLoadingLabel(this);
    m_state = DeviceCheckStyle::label(this, QStringLiteral("network_state"), tr("Network"));
    m_tip = DeviceTestList::createHelpTip(this, QStringLiteral("network_tip"), tr("net bad?"));
    m_delay = DeviceCheckStyle::label(this, QStringLiteral("delay_info_label"), QStringLiteral("27.91ms"));
    m_loss = DeviceCheckStyle::label(this, QStringLiteral("packet_loss_label"), QStringLiteral("0%"));

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(m_state);
    header->addWidget(m_tip);
    header->addStretch();
    auto* values = new QHBoxLayout;
    values->setSpacing(10);
    values->addWidget(DeviceCheckStyle::label(this, QStringLiteral("delay_label"), tr("Delay")));
    values->addWidget(m_delay);
    values->addSpacing(60);
    values->addWidget(DeviceCheckStyle::label(this, QStringLiteral("loss_label"), tr("Packet Loss")));
    values->addWidget(m_loss);
    values->addStretch();
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(14);
    right->addLayout(header);
    right->addLayout(values);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addLayout(DeviceTestList::loadingColumn(m_loading));
    layout->addLayout(right);
    layout->addStretch();
    setStyleSheet(QLatin1String(kStyle));

    connect(m_tip, &CCommonLabel::sigMouseEnter, this,
            [this](bool entered) { emit sigToastWidgetVisible(ToastNetworkHelp, entered); }, Qt::QueuedConnection);
    connect(this, &FormNetworkDetect::updateLoadingState, m_loading, &CLoadingLabel::onUpdateState);
}

FormNetworkDetect::~FormNetworkDetect()
{
    m_probe->cancel();
}

void FormNetworkDetect::setLabelText(QLabel* label, const QString& text)
{
    const bool blocked = label->blockSignals(true);
    label->setText(text);
    label->blockSignals(blocked);
}

void FormNetworkDetect::startDetect()
{
    updateNetworkState(tr("Network Detecting"));
    m_tip->hide();
    emit updateLoadingState(Loading);
    m_replyCount = 0;
    m_samples.clear();
    m_running = true;
    // send() forgets a request of an earlier run: its reply counts in no run.
    if (!m_probe->send())
        onNetworkDetect(false, 0);
}

void FormNetworkDetect::detectNetwork()
{
    m_probe->send();
}

void FormNetworkDetect::onNetworkDetect(bool replied, int delayMs)
{
    if (!m_running)
        return;
    if (m_replyCount > 0 && replied && m_samples.size() < kSamplesPerRun)
        m_samples.append(qMax(0, delayMs));
    ++m_replyCount;
    if (m_replyCount < kRequestsPerRun) {
        // Without a request client every request is lost at once; the run still ends.
        if (!m_probe->send()) {
            onNetworkDetect(false, 0);
            return;
        }
        if (m_replyCount % 2 == 1 && replied)
            updateNetworkInfo(delayMs, 0);
        return;
    }
    m_running = false;
    const int usable = m_samples.size();
    const int loss = 100 - 100 * usable / kSamplesPerRun;
    double average = 0;
    if (usable > 0) {
        for (int sample : m_samples)
            average += sample;
        average /= usable;
        updateDelayInfo(average);
    } else {
        setLabelText(m_delay, QStringLiteral("--"));
    }
    updatePacketLoss(loss);
    const bool good = usable > 0 && loss <= 20 && average <= 400.0;
    m_samples.clear();
    m_replyCount = 0;
    updateNetworkQuality(good ? YqGlobal::NetworkGreat : YqGlobal::NetworkBad);
}

void FormNetworkDetect::updateDelayInfo(double ms)
{
    setLabelText(m_delay, QStringLiteral("%1ms").arg(ms, 0, 'g', 6));
}

void FormNetworkDetect::updatePacketLoss(int percent)
{
    setLabelText(m_loss, QStringLiteral("%1%").arg(percent));
}

void FormNetworkDetect::updateNetworkInfo(double ms, int percent)
{
    updateDelayInfo(ms);
    updatePacketLoss(percent);
}

void FormNetworkDetect::updateNetworkQuality(YqGlobal::NetworkState state)
{
    QString text;
    switch (state) {
    case YqGlobal::NetworkGreat:
        text = tr("state great");
        emit updateLoadingState(Success);
        emit sigDetectResult(1);
        break;
    case YqGlobal::NetworkFine:
        text = tr("state fine");
        emit updateLoadingState(Success);
        emit sigDetectResult(1);
        break;
    case YqGlobal::NetworkBad:
        text = tr("state bad");
        emit updateLoadingState(Failure);
        emit sigDetectResult(2);
        break;
    default:
        break;
    }
    updateNetworkState(text);
    m_tip->show();
}

void FormNetworkDetect::updateNetworkState(const QString& text)
{
    setLabelText(m_state, text);
    m_state->adjustSize();
}
