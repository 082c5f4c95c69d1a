/*
 * Builds the panel for stroke width and colour and reports either choice as a message that holds
 * both. A width click stores the index, sends the message, moves the highlight and logs an
 * analytics event; a colour click repaints the selected dot, emits ColorChanged and then sends the
 * message. GenPaletteMessage works from the stored selection, so handlers must update that first.
 * Shared looks and window behaviour come from PalettePanelFrame.
 */
#include "CPenPanel.h"

#include "CRoundButton.h"
#include "ColorButton.h"
#include "PalettePanelFrame.h"
#include "PaletteToolMessage.h"
#include "YqTrackAgent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Per width index: the dot's radius and the analytics event.
constexpr int kRadii[] = {8, 6, 5, 4, 2};
// Looked up with m_dwPenWidth by trackPenWidth, so it needs kWidthCount entries in the same index
// order as kRadii.
const char* const kWidthEvents[] = {"zbj_jj_hbzh5", "zbj_jj_hbzh3", "zbj_jj_hbzh4", "zbj_jj_hbzh2", "zbj_jj_hbzh1"};
constexpr int kWidthCount = 5;
} // namespace

CPenPanel::CPenPanel(QWidget* parent) : QWidget(parent)
{
    PalettePanelFrame::initWindow(this);
    // Creates the title and hint labels that initStyle dereferences, so it has to come first.
    setupUI();
    initStyle();
    PalettePanelFrame::makeFloating(this);
}

CPenPanel::~CPenPanel() = default;

void CPenPanel::setupUI()
{
    m_colorList = PalettePanelFrame::colorList();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 0, 0);

    m_title = new QLabel(QStringLiteral("画笔"), this);
    layout->addWidget(m_title);
    layout->addStretch(1);

    auto* widthRow = new QHBoxLayout;
    widthRow->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < kWidthCount; ++index) {
        // The member's initial value picks the starting dot: index 3 gives the one of radius 4,
        // drawn in m_strCurColor while the others get the idle colour.
        const bool selected = index == m_dwPenWidth;
        CRoundButton* button = PalettePanelFrame::createWidthButton(
            this, kRadii[index], selected ? m_strCurColor : PalettePanelFrame::kIdleColor);
        if (selected)
            m_selectedWidth = button;
        connect(button, &QPushButton::clicked, this, [this, index, button] { onPenWidthClicked(index, button); });
        widthRow->addWidget(button);
        widthRow->addSpacing(23);
        m_widthButtons.append(button);
    }
    widthRow->addStretch();
    layout->addLayout(widthRow);
    layout->addStretch(1);

    m_separator = PalettePanelFrame::createSeparator(this, QSize(304, 2));
    layout->addWidget(m_separator);
    layout->addStretch(1);

    auto* colorRow = new QHBoxLayout;
    colorRow->setContentsMargins(0, 0, 0, 0);
    m_colorButtons = PalettePanelFrame::addColorRow(this, colorRow, QStringLiteral("#ColorBtn{background:transparent;border:0px;}"),
                                                    QStringLiteral("ColorBtn"));
    for (ColorButton* button : qAsConst(m_colorButtons)) {
        // OnColorBtnClicked sends no message itself, so it is sent here, after the colour state it
        // reads has been updated.
        connect(button->swatch(), &QPushButton::clicked, this, [this, button] {
            OnColorBtnClicked(button);
            GenPaletteMessage(true);
        });
    }
    // No colour shows its mark until the first colour click.
    m_selectedColor = m_colorButtons.value(0);
    colorRow->addStretch();
    layout->addLayout(colorRow);
    layout->addStretch(1);

    m_hint = new QLabel(QStringLiteral("按住空格可以和鼠标一样操作"), this);
    layout->addWidget(m_hint);
    layout->addStretch(1);
}

void CPenPanel::initStyle()
{
    setFixedSize(328, 136);
    setObjectName(QStringLiteral("PenPanel"));
    // The object name is read back for the style sheet, so it must be set before this call.
    setStyleSheet(PalettePanelFrame::panelStyleSheet(QStringLiteral("CPenPanel"), objectName()));
    m_title->setFixedSize(28, 20);
    m_title->setStyleSheet(PalettePanelFrame::labelStyle(QStringLiteral("rgba(180,185,197,255)"), 14));
    // Relies on the fixed size set above: 328 - 30 leaves 298.
    m_hint->setFixedSize(width() - 30, 17);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_hint->setStyleSheet(PalettePanelFrame::hintStyle());
}

void CPenPanel::onPenWidthClicked(int index, CRoundButton* button)
{
    // Stored first because both GenPaletteMessage and trackPenWidth read the index from the
    // member, not from an argument.
    m_dwPenWidth = index;
    GenPaletteMessage(true);
    PalettePanelFrame::selectWidth(m_selectedWidth, button, m_selectedColor,
                                   m_selectedColor ? m_selectedColor->color() : QString());
    trackPenWidth();
}

// A null button is ignored and leaves the selection as it was. Callers other than the swatch
// connection get ColorChanged but no tool message.
void CPenPanel::OnColorBtnClicked(ColorButton* button)
{
    if (!button)
        return;
    PalettePanelFrame::selectColor(m_selectedColor, button, true);
    PalettePanelFrame::paintDot(m_selectedWidth, button->color());
    m_strCurColor = button->color();
    emit ColorChanged(m_strCurColor);
}

// Uses the selected button's colour and falls back to m_strCurColor only when no button is
// selected, so writing that property does not by itself change the message.
void CPenPanel::GenPaletteMessage(bool select)
{
    const QString colour = m_selectedColor ? m_selectedColor->color() : m_strCurColor;
    const QVariantMap message = PaletteToolMessage::brush(colour, m_dwPenWidth);
    emit PaletteEventChanged(PaletteToolMessage::serialise(message, PaletteToolMessage::Layout::Compact), select);
    PaletteToolMessage::log(message);
}

// The width is also a writable property, which stores any int unchecked. The range test keeps such
// a value from indexing past the table: 5 is dropped without an event.
void CPenPanel::trackPenWidth()
{
    if (m_dwPenWidth < 0 || m_dwPenWidth >= kWidthCount)
        return;
    YqTrackAgent::instance()->onEventTriger4NormalType(QString::fromLatin1(kWidthEvents[m_dwPenWidth]),
                                                      QStringLiteral("0090"));
}

void CPenPanel::OnPanelShow(QWidget* anchor, QWidget*, bool show)
{
    PalettePanelFrame::showAbove(this, anchor, show);
}

void CPenPanel::paintEvent(QPaintEvent*)
{
    PalettePanelFrame::paintStyledBackground(this);
}

// The mask depends on the widget's size, so it is applied again after each resize.
void CPenPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PalettePanelFrame::applyRoundedMask(this);
}
