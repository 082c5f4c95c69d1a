/*
 * Builds the panel for stroke width, letter marks and colour, and sends all three in one message
 * whenever any of them is clicked. Width and colour clicks have their own handlers, which update
 * the members and then call GenPaletteMessage; the check box calls it directly, since its state is
 * read from the widget. The first palette colour is the starting choice and needs a non-empty
 * colour list. setupUI must precede initStyle, which styles the widgets it creates.
 */
#include "CPolygonPanel.h"

#include "CRoundButton.h"
#include "ColorButton.h"
#include "PalettePanelFrame.h"
#include "PaletteToolMessage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Dot radius per width index, largest first; the index, not the radius, goes into the message.
constexpr int kRadii[] = {8, 6, 4, 2};
// Drives the loop that reads kRadii, so it must match that table's length.
constexpr int kWidthCount = 4;
} // namespace

CPolygonPanel::CPolygonPanel(QWidget* parent) : QWidget(parent)
{
    PalettePanelFrame::initWindow(this);
    setupUI();
    initStyle();
    PalettePanelFrame::makeFloating(this);
}

CPolygonPanel::~CPolygonPanel() = default;

void CPolygonPanel::setupUI()
{
    m_colorList = PalettePanelFrame::colorList();
    // Taken from the list because the dots are made before the colour row exists and m_dwCurColor
    // is still empty. first() requires at least one colour.
    const QString startColour = m_colorList.first();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 0, 0);

    m_title = new QLabel(QStringLiteral("多边形"), this);
    layout->addWidget(m_title);
    layout->addStretch(1);

    auto* optionRow = new QHBoxLayout;
    optionRow->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < kWidthCount; ++index) {
        // With the initial index of 2, the dot of radius 4 starts out in the palette's first
        // colour.
        const bool selected = index == m_dwPenWidth;
        CRoundButton* button = PalettePanelFrame::createWidthButton(
            this, kRadii[index], selected ? startColour : PalettePanelFrame::kIdleColor);
        if (selected)
            m_selectedWidth = button;
        connect(button, &QPushButton::clicked, this, [this, index, button] { onPenWidthClicked(index, button); });
        optionRow->addWidget(button);
        optionRow->addSpacing(23);
        m_widthButtons.append(button);
    }
    m_verticalSeparator = PalettePanelFrame::createSeparator(this, QSize(2, 16));
    optionRow->addWidget(m_verticalSeparator);
    optionRow->addSpacing(23);
    m_markBox = new QCheckBox(QStringLiteral("字母标记"), this);
    m_markBox->setFocusPolicy(Qt::NoFocus);
    // By the time clicked arrives the box has its new state, which GenPaletteMessage reads.
    // Calling setChecked from code does not emit clicked and so sends nothing.
    connect(m_markBox, &QCheckBox::clicked, this, [this] { GenPaletteMessage(true); });
    optionRow->addWidget(m_markBox);
    optionRow->addStretch();
    layout->addLayout(optionRow);
    layout->addStretch(1);

    m_separator = PalettePanelFrame::createSeparator(this, QSize(304, 2));
    layout->addWidget(m_separator);
    layout->addStretch(1);

    auto* colorRow = new QHBoxLayout;
    colorRow->setContentsMargins(0, 0, 0, 0);
    m_colorButtons = PalettePanelFrame::addColorRow(this, colorRow, QStringLiteral("background:transparent;border:0px;"));
    for (ColorButton* button : qAsConst(m_colorButtons))
        connect(button->swatch(), &QPushButton::clicked, this, [this, button] { onColorClicked(button); });
    // No colour shows its mark until the first colour click.
    m_selectedColor = m_colorButtons.value(0);
    // From here on the member agrees with the first swatch. value(0) yields null for an empty
    // list, so the row must have at least one button.
    m_dwCurColor = m_selectedColor->color();
    colorRow->addStretch();
    layout->addLayout(colorRow);
    layout->addStretch(1);
    // No hint label follows the colours here; the second stretch gives the bottom two shares of
    // the spare height where the other gaps get one.
    layout->addStretch(1);
}

void CPolygonPanel::initStyle()
{
    setFixedSize(328, 115);
    setObjectName(QStringLiteral("PolygonPanel"));
    setStyleSheet(PalettePanelFrame::panelStyleSheet(QStringLiteral("CPolygonPanel"), objectName()));
    m_title->setFixedSize(50, 20);
    m_title->setStyleSheet(PalettePanelFrame::labelStyle(QStringLiteral("rgba(180,185,197,255)"), 14));
    m_markBox->setStyleSheet(PalettePanelFrame::checkBoxStyle(12));
}

// The index is stored before the message is built, because GenPaletteMessage takes the width from
// the member. The highlight then moves to the clicked dot in the selected colour.
void CPolygonPanel::onPenWidthClicked(int index, CRoundButton* button)
{
    m_dwPenWidth = index;
    GenPaletteMessage(true);
    PalettePanelFrame::selectWidth(m_selectedWidth, button, m_selectedColor,
                                   m_selectedColor ? m_selectedColor->color() : QString());
}

// Unlike a bare colour change, this also sends the tool message, so the swatch connection needs no
// second call. The button must not be null; setupUI connects only existing ones. ColorChanged
// reaches listeners before the message does.
void CPolygonPanel::onColorClicked(ColorButton* button)
{
    PalettePanelFrame::selectColor(m_selectedColor, button, true);
    PalettePanelFrame::paintDot(m_selectedWidth, button->color());
    m_dwCurColor = button->color();
    emit ColorChanged(m_dwCurColor);
    GenPaletteMessage(true);
}

// Reads everything from current state, so it can be called at any time to resend the selection.
// `select` is passed through to the signal unchanged and is not part of the JSON.
void CPolygonPanel::GenPaletteMessage(bool select)
{
    const QString colour = m_selectedColor ? m_selectedColor->color() : m_dwCurColor;
    const bool mark = m_markBox && m_markBox->checkState() == Qt::Checked;
    const QVariantMap message = PaletteToolMessage::polygon(colour, m_dwPenWidth, mark);
    emit PaletteEventChanged(PaletteToolMessage::serialise(message, PaletteToolMessage::Layout::Compact), select);
    PaletteToolMessage::log(message);
}

void CPolygonPanel::OnPanelShow(QWidget* anchor, QWidget*, bool show)
{
    PalettePanelFrame::showAbove(this, anchor, show);
}

void CPolygonPanel::paintEvent(QPaintEvent*)
{
    PalettePanelFrame::paintStyledBackground(this);
}

// Runs the base handling first, then fits the rounded mask to the new size.
void CPolygonPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PalettePanelFrame::applyRoundedMask(this);
}
