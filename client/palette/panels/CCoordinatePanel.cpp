/*
 * Builds the coordinate panel and reports its width and colour as a message. Each width or colour
 * click stores the new value, updates the selection through PalettePanelFrame and calls
 * GenPaletteMessage once. A colour click also emits ColorChanged, ahead of the message. The
 * widgets have to be created by setupUI before initStyle runs, because initStyle uses the title
 * and the hint without a null check.
 */
#include "CCoordinatePanel.h"

#include "CRoundButton.h"
#include "ColorButton.h"
#include "PalettePanelFrame.h"
#include "PaletteToolMessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CCoordinatePanel::CCoordinatePanel(QWidget* parent) : QWidget(parent)
{
    PalettePanelFrame::initWindow(this);
    setupUI();
    initStyle();
    PalettePanelFrame::makeFloating(this);
}

CCoordinatePanel::~CCoordinatePanel() = default;

void CCoordinatePanel::setupUI()
{
    m_colorList = PalettePanelFrame::colorList();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 0, 0);

    m_title = new QLabel(QStringLiteral("直角坐标系"), this);
    layout->addWidget(m_title);
    layout->addStretch(1);

    auto* widthRow = new QHBoxLayout;
    widthRow->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < PalettePanelFrame::kShapeWidthCount; ++index) {
        widthRow->addWidget(CreatePenWidthBtns(index));
        widthRow->addSpacing(23);
    }
    widthRow->addStretch();
    layout->addLayout(widthRow);
    layout->addStretch(1);

    m_separator = PalettePanelFrame::createSeparator(this, QSize(304, 2));
    layout->addWidget(m_separator);
    layout->addStretch(1);

    auto* colorRow = new QHBoxLayout;
    colorRow->setContentsMargins(0, 0, 0, 0);
    m_colorButtons = PalettePanelFrame::addColorRow(this, colorRow, QStringLiteral("background:transparent;border:0px;"));
    for (ColorButton* button : qAsConst(m_colorButtons))
        connect(button->swatch(), &QPushButton::clicked, this, [this, button] { onColorClicked(button); });
    // In force from the start, but marked only from the first colour click.
    m_selectedColor = m_colorButtons.value(0);
    // addColorRow has to return at least one button: value(0) is null for an empty list, and it is
    // dereferenced here.
    m_dwCurColor = m_selectedColor->color();
    colorRow->addStretch();
    layout->addLayout(colorRow);
    layout->addStretch(1);

    m_hint = new QLabel(QStringLiteral("按住shift可以画等比坐标系"), this);
    layout->addWidget(m_hint);
    layout->addStretch(1);
}

void CCoordinatePanel::initStyle()
{
    setFixedSize(328, 136);
    setObjectName(QStringLiteral("PenPanel"));
    // Reads the object name back, so setObjectName has to come first.
    setStyleSheet(PalettePanelFrame::panelStyleSheet(QStringLiteral("CCoordinatePanel"), objectName()));
    m_title->setFixedSize(65, 20);
    m_title->setStyleSheet(PalettePanelFrame::labelStyle(QStringLiteral("rgba(180,185,197,255)"), 12));
    m_hint->setFixedSize(156, 17);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_hint->setStyleSheet(PalettePanelFrame::hintStyle());
}

CRoundButton* CCoordinatePanel::CreatePenWidthBtns(int index)
{
    CRoundButton* button = PalettePanelFrame::createShapeWidthButton(this, index, m_dwPenWidth, m_dwCurColor);
    // m_dwPenWidth is 1 while the panel is built, so the second of the three dots is remembered as
    // the selected one.
    if (index == m_dwPenWidth)
        m_selectedWidth = button;
    connect(button, &QPushButton::clicked, this, [this, index, button] {
        // Stored before the message is built, since GenPaletteMessage reads it: a click on the
        // third dot passes on 2.
        m_dwPenWidth = index;
        OnPenWidthBtnClicked(button);
        GenPaletteMessage(true);
    });
    return button;
}

void CCoordinatePanel::OnPenWidthBtnClicked(CRoundButton* button)
{
    PalettePanelFrame::selectWidth(m_selectedWidth, button, m_selectedColor, m_dwCurColor);
}

void CCoordinatePanel::onColorClicked(ColorButton* button)
{
    PalettePanelFrame::selectColor(m_selectedColor, button, false);
    // Has to come before the next two steps, which paint the dot and emit the signal with this
    // value.
    m_dwCurColor = button->color();
    PalettePanelFrame::paintDot(m_selectedWidth, m_dwCurColor);
    emit ColorChanged(m_dwCurColor);
    GenPaletteMessage(true);
}

void CCoordinatePanel::GenPaletteMessage(bool select)
{
    // The selected swatch decides the colour; m_dwCurColor is used only if there is no swatch,
    // which includes a deleted one, as QPointer then turns null.
    const QString colour = m_selectedColor ? m_selectedColor->color() : m_dwCurColor;
    const QVariantMap message = PaletteToolMessage::coordinate(colour, m_dwPenWidth);
    emit PaletteEventChanged(PaletteToolMessage::serialise(message, PaletteToolMessage::Layout::Compact), select);
    PaletteToolMessage::log(message);
}

void CCoordinatePanel::OnPanelShow(QWidget* anchor, QWidget*, bool show)
{
    PalettePanelFrame::showAbove(this, anchor, show);
}

void CCoordinatePanel::paintEvent(QPaintEvent*)
{
    // A custom QWidget subclass has to draw its style-sheet background in its own paintEvent.
    PalettePanelFrame::paintStyledBackground(this);
}

void CCoordinatePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A widget mask does not grow or shrink with the widget, so it is applied again after each
    // resize.
    PalettePanelFrame::applyRoundedMask(this);
}
