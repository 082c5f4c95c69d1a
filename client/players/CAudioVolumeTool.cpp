/*
 * Shows a vertical 0 to 100 slider in a small frameless window and passes the user's changes on
 * through sigAudioVolumeChange. The window dismisses itself when the mouse leaves it or it loses
 * activation, and closing deletes it, so holders need a guarded pointer.
 */
#include "CAudioVolumeTool.h"

#include "CMediaSlider.h"
#include "PlayerControls.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

const char* const kStyle = R"(
CAudioVolumeTool { background-color: rgba(52, 52, 52, 1); border-radius: 4px; }
QSlider#audio_volume { min-width: 16px; max-width: 16px; min-height: 88px; max-height: 88px; }
QSlider#audio_volume::groove:vertical { width: 4px; margin: 6px 0; border-radius: 2px; background: rgba(0, 0, 0, 50); }
QSlider#audio_volume::add-page:vertical { width: 4px; border-radius: 2px; background: rgba(239, 76, 79, 1); }
QSlider#audio_volume::sub-page:vertical { width: 4px; border-radius: 2px; background: rgba(80, 80, 80, 1); }
QSlider#audio_volume::handle:vertical { width: 10px; height: 10px; margin: 0 -3px; border-radius: 5px; background: rgba(239, 76, 79, 1); }
)";

} // namespace

CAudioVolumeTool::CAudioVolumeTool(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("CAudioVolumeTool"));
    // The margins leave 16 by 90, enough for the 16 by 88 slider fixed in the style sheet.
    setFixedSize(32, 100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->setSpacing(0);
    m_slider = new CVolumeSlider(this);
    m_slider->setObjectName(QStringLiteral("audio_volume"));
    m_slider->setOrientation(Qt::Vertical);
    m_slider->setRange(0, 100);
    m_slider->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_slider);
    setStyleSheet(QString::fromLatin1(kStyle));
    connect(m_slider, &QSlider::valueChanged, this, &CAudioVolumeTool::sigAudioVolumeChange);
}

// Shows the player's volume without emitting sigAudioVolumeChange, which would send the value
// straight back and could change the mute state.
void CAudioVolumeTool::setVolume(int volume)
{
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(volume);
}

void CAudioVolumeTool::paintEvent(QPaintEvent* event)
{
    playercontrols::paintStyledBackground(this);
    QWidget::paintEvent(event);
}

// A leave event can arrive with the cursor still inside, so the real position is checked before
// closing.
void CAudioVolumeTool::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        close();
}

// The visibility test avoids a second close when hiding the window itself causes the deactivation.
bool CAudioVolumeTool::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QWidget::event(event);
}
