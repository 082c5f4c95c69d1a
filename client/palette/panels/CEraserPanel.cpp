/*
 * Builds a column of round buttons and turns a click on one into a tool message. The click goes
 * through onSizeClicked, which moves the highlight, stores the size and has GenPaletteMessage emit
 * it as JSON through PaletteEventChanged. Window setup, placement and background are left to
 * PalettePanelFrame. Building the panel sends nothing, so a listener hears of a size only after a
 * click or a direct GenPaletteMessage call.
 */
#include "CEraserPanel.h"

#include "CRoundButton.h"
#include "PalettePanelFrame.h"
#include "PaletteToolMessage.h"

#include <QVBoxLayout>

namespace {
// Button sides top to bottom; each is also the size sent, twice the drawn radius.
constexpr int kSizes[] = {14, 18, 24, 32, 40};
} // namespace

CEraserPanel::CEraserPanel(QWidget* parent) : QWidget(parent)
{
    PalettePanelFrame::initWindow(this);
    setupUI();
    initStyle();
    PalettePanelFrame::makeFloating(this);
    // Has to agree with the button setupUI leaves active: its loop ends on the last entry of
    // kSizes, 40. Reordering kSizes means changing this too.
    m_dwRadius = 40;
}

CEraserPanel::~CEraserPanel() = default;

void CEraserPanel::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int size : kSizes) {
        auto* button = new CRoundButton(this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(size, size);
        button->SetRenderColor(PalettePanelFrame::kIdleColor);
        button->SetRenderRadius(size / 2);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        connect(button, &QPushButton::clicked, this, [this, size, button] { onSizeClicked(size, button); });
        m_selectedSize = button;
    }
    m_selectedSize->SetActiveFlag(true);
}

void CEraserPanel::initStyle()
{
    setFixedSize(48, 225);
    setObjectName(QStringLiteral("EraserPanel"));
    setStyleSheet(PalettePanelFrame::panelStyleSheet(QStringLiteral("CEraserPanel"), objectName()));
}

void CEraserPanel::onSizeClicked(int size, CRoundButton* button)
{
    // The old button is cleared before the new one is set, so clicking the selected size again
    // leaves it active.
    if (m_selectedSize)
        m_selectedSize->SetActiveFlag(false);
    m_dwRadius = size;
    m_selectedSize = button;
    m_selectedSize->SetActiveFlag(true);
    GenPaletteMessage(size, true);
}

void CEraserPanel::GenPaletteMessage(int radius, bool select)
{
    const QVariantMap message = PaletteToolMessage::eraser(radius);
    emit PaletteEventChanged(PaletteToolMessage::serialise(message, PaletteToolMessage::Layout::Indented), select);
    PaletteToolMessage::log(message);
}

void CEraserPanel::OnPanelShow(QWidget* anchor, QWidget*, bool show)
{
    PalettePanelFrame::showAbove(this, anchor, show);
}

void CEraserPanel::paintEvent(QPaintEvent*)
{
    PalettePanelFrame::paintStyledBackground(this);
}

void CEraserPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PalettePanelFrame::applyRoundedMask(this);
}
