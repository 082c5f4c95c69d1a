/*
 * Keeps an icon, a slider and a number label in one row, with the number following the slider. A
 * change of the slider value runs the lambda, which writes the label and emits volumeChanged().
 * updateVolume() writes slider and label with signals held back, so a volume pushed in from
 * outside is not announced again as a change.
 */
#include "CSpeakerSlider.h"

#include "CCommonSlider.h"
#include "WidgetFont.h"

#include "WidgetResources.h"

#include <QHBoxLayout>
#include <QLabel>

CSpeakerSlider::CSpeakerSlider(QWidget* parent)
    : QWidget(parent)
{
    initWidgetResources();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("icon_label"));
    m_slider = new CCommonSlider(this);
    m_slider->setObjectName(QStringLiteral("voice_slider"));
    m_slider->setRange(0, 100);
    m_slider->setSingleStep(1);
    m_volumeLabel = new QLabel(QStringLiteral("0"), this);
    m_volumeLabel->setObjectName(QStringLiteral("volume_label"));
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_slider);
    layout->addWidget(m_volumeLabel);
    layout->addStretch();

    // The selectors find the children by the object names set above, so both must change together.
    // The font macro is joined to its neighbours at compile time and has to remain a string
    // literal.
    setStyleSheet(QStringLiteral(
        "CSpeakerSlider{min-width:100px;max-width:340px;min-height:20px;max-height:20px;background:rgba(255,255,255,1);border:none;}"
        "CSpeakerSlider QLabel#icon_label{min-width:16px;max-width:16px;min-height:16px;max-height:16px;"
        "background:rgba(255,255,255,1);border:none;border-image:url(:/res/images/device_detect/sound.png);}"
        "CSpeakerSlider QSlider#voice_slider{max-width:250px;background:rgba(255,255,255,1);border:none;}"
        "CSpeakerSlider QLabel#volume_label{min-width:30px;max-width:30px;min-height:18px;max-height:18px;"
        "background:rgba(255,255,255,1);border:none;font-size:12px;" YQ_UI_FONT_CSS
        "font-weight:500;color:rgba(204,204,204,1);line-height:15px;}"));

    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        m_volumeLabel->setText(QString::number(v));
        emit volumeChanged(v);
    });
}

void CSpeakerSlider::updateVolume(int volume)
{
    // Holds back valueChanged and with it the lambda. The former blocking state is put back
    // afterwards instead of a plain false, so a block set by a caller survives.
    bool blocked = m_slider->blockSignals(true);
    m_slider->setValue(volume);
    m_slider->blockSignals(blocked);
    blocked = m_volumeLabel->blockSignals(true);
    // Reads the value back because the slider clamps it: for 130 both show 100.
    m_volumeLabel->setText(QString::number(m_slider->value()));
    m_volumeLabel->blockSignals(blocked);
}

void CSpeakerSlider::hideIcon()
{
    m_iconLabel->hide();
}

void CSpeakerSlider::setSliderMinWidth(int width)
{
    m_slider->setMinimumWidth(width);
}

QString CSpeakerSlider::volumeText() const
{
    return m_volumeLabel->text();
}
