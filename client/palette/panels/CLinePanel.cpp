/*
 * Builds the panel on which line kind, stroke width, letter marks and colour are chosen, and
 * answers each click with one message holding all four. Line, width and colour clicks first store
 * the new value, then call GenPaletteMessage, which reads the members, the check box and the
 * selected colour button and emits JSON. The selected button of each group is kept so that a later
 * click can restyle it. The constructor must run setupUI before initStyle, which sizes and styles
 * the widgets made there.
 */
#include "CLinePanel.h"

#include "CMultiSourceButton.h"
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
// One line kind: its UTF-8 label and its icon as a single UTF-16 unit. The row position plus one
// is the line type put in messages, so reordering the rows changes what is sent.
struct LineKind {
    const char* text;
    ushort glyph;
};
const LineKind kLineKinds[] = {
    {"直线", 0xE635},
    {"箭头", 0xE636},
    {"虚线", 0xE644},
};
// Bounds both the button loop and the range check in CreateLineBtns, so it must equal the number
// of rows above.
constexpr int kLineKindCount = 3;
} // namespace

CLinePanel::CLinePanel(QWidget* parent) : QWidget(parent)
{
    // Must be set before setupUI, because CreatePenWidthBtns compares each index with it to pick
    // the dot that starts selected.
    m_dwPenWidth = 1;
    PalettePanelFrame::initWindow(this);
    setupUI();
    initStyle();
    PalettePanelFrame::makeFloating(this);
}

CLinePanel::~CLinePanel() = default;

void CLinePanel::setupUI()
{
    m_colorList = PalettePanelFrame::colorList();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 0, 0);

    m_title = new QLabel(QStringLiteral("线段"), this);
    m_separator = PalettePanelFrame::createSeparator(this, QSize(304, 2));
    m_verticalSeparator = PalettePanelFrame::createSeparator(this, QSize(2, 16));
    m_markBox = new QCheckBox(QStringLiteral("字母标记"), this);
    m_markBox->setFocusPolicy(Qt::NoFocus);
    // Qt emits clicked after the box has toggled, and not for setChecked, so the message carries
    // the new state and a change made from code sends nothing.
    connect(m_markBox, &QCheckBox::clicked, this, [this] { GenPaletteMessage(true); });
    m_hint = new QLabel(QStringLiteral("按住空格可以和鼠标一样操作"), this);

    layout->addWidget(m_title);
    layout->addStretch(1);

    auto* lineRow = new QHBoxLayout;
    lineRow->setContentsMargins(0, 0, 0, 0);
    for (int kind = 1; kind <= kLineKindCount; ++kind) {
        lineRow->addWidget(CreateLineBtns(kind));
        lineRow->addSpacing(20);
    }
    lineRow->addStretch();
    layout->addLayout(lineRow);
    layout->addStretch(1);

    auto* widthRow = new QHBoxLayout;
    widthRow->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < PalettePanelFrame::kShapeWidthCount; ++index) {
        widthRow->addWidget(CreatePenWidthBtns(index));
        widthRow->addSpacing(23);
    }
    widthRow->addWidget(m_verticalSeparator);
    widthRow->addSpacing(23);
    widthRow->addWidget(m_markBox);
    widthRow->addStretch();
    layout->addLayout(widthRow);
    layout->addStretch(1);

    layout->addWidget(m_separator);
    layout->addStretch(1);

    auto* colorRow = new QHBoxLayout;
    colorRow->setContentsMargins(0, 0, 0, 0);
    m_colorButtons = PalettePanelFrame::addColorRow(this, colorRow, QStringLiteral("background:transparent;border:0px;"));
    for (ColorButton* button : qAsConst(m_colorButtons)) {
        connect(button->swatch(), &QPushButton::clicked, this, [this, button] {
            OnColorBtnClicked(button);
            GenPaletteMessage(true);
        });
    }
    m_selectedColor = m_colorButtons.value(0);
    PalettePanelFrame::setBadgeShown(m_selectedColor, true);
    // The width dots were already painted with the member's initial colour. If the first palette
    // colour differed from it, the selected dot would keep the old one until the next click. The
    // row must hold at least one button.
    m_dwCurColor = m_selectedColor->color();
    colorRow->addStretch();
    layout->addLayout(colorRow);
    layout->addStretch(1);

    layout->addWidget(m_hint);
    layout->addStretch(1);
}

void CLinePanel::initStyle()
{
    setFixedSize(328, 185);
    setObjectName(QStringLiteral("LinePanel"));
    setStyleSheet(PalettePanelFrame::panelStyleSheet(QStringLiteral("CLinePanel"), objectName()));
    m_title->setFixedSize(28, 20);
    m_title->setStyleSheet(PalettePanelFrame::labelStyle(QStringLiteral("rgba(180,185,197,255)"), 14));
    m_markBox->setFixedHeight(30);
    m_markBox->setStyleSheet(PalettePanelFrame::checkBoxStyle(14));
    // The fixed size set above already applies, so width() is 328 and the hint becomes 308 wide.
    m_hint->setFixedSize(width() - 20, 17);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_hint->setStyleSheet(PalettePanelFrame::hintStyle());
}

CMultiSourceButton* CLinePanel::CreateLineBtns(int lineType)
{
    if (lineType < 1 || lineType > kLineKindCount)
        return nullptr;
    // Types count from 1 and rows from 0: type 3 reads row 2.
    CMultiSourceButton* button = PalettePanelFrame::createOptionButton(
        this, QString::fromUtf8(kLineKinds[lineType - 1].text), QChar(kLineKinds[lineType - 1].glyph), QSize(55, 20),
        lineType == 1);
    // The member is written directly rather than through setLineType, so building the panel emits
    // no LineTypeChanged.
    if (lineType == 1) {
        m_selectedLine = button;
        m_dwLineType = 1;
    }
    connect(button, &QPushButton::clicked, this, [this, lineType, button] { onLineClicked(lineType, button); });
    return button;
}

CRoundButton* CLinePanel::CreatePenWidthBtns(int index)
{
    CRoundButton* button = PalettePanelFrame::createShapeWidthButton(this, index, m_dwPenWidth, m_dwCurColor);
    if (index == m_dwPenWidth)
        m_selectedWidth = button;
    connect(button, &QPushButton::clicked, this, [this, index, button] {
        m_dwPenWidth = index;
        GenPaletteMessage(true);
        PalettePanelFrame::selectWidth(m_selectedWidth, button, m_selectedColor, m_dwCurColor);
    });
    return button;
}

// Emits even when the kind is unchanged. It neither sends a tool message nor moves the highlight;
// onLineClicked adds both.
void CLinePanel::setLineType(int lineType)
{
    m_dwLineType = lineType;
    emit LineTypeChanged();
}

void CLinePanel::OnLineTypeChanged() {}

void CLinePanel::onLineClicked(int lineType, CMultiSourceButton* button)
{
    setLineType(lineType);
    GenPaletteMessage(true);
    PalettePanelFrame::selectOption(m_selectedLine, button, m_dwCurColor);
}

// Recolours the selected dot and line button and emits ColorChanged, but sends no tool message.
// The swatch connection in setupUI calls GenPaletteMessage afterwards; another caller that wants a
// message must do so too.
void CLinePanel::OnColorBtnClicked(ColorButton* button)
{
    if (!button)
        return;
    PalettePanelFrame::selectColor(m_selectedColor, button, false);
    m_dwCurColor = button->color();
    PalettePanelFrame::paintDot(m_selectedWidth, m_dwCurColor);
    PalettePanelFrame::paintOption(m_selectedLine, m_dwCurColor);
    emit ColorChanged(m_dwCurColor);
}

// The selected button's colour takes precedence, so writing the m_dwCurColor property alone does
// not alter the colour sent while a button is selected.
void CLinePanel::GenPaletteMessage(bool select)
{
    const QString colour = m_selectedColor ? m_selectedColor->color() : m_dwCurColor;
    const bool mark = m_markBox && m_markBox->checkState() == Qt::Checked;
    const QVariantMap message = PaletteToolMessage::line(m_dwLineType, mark, colour, m_dwPenWidth);
    emit PaletteEventChanged(PaletteToolMessage::serialise(message, PaletteToolMessage::Layout::Compact), select);
    PaletteToolMessage::log(message);
}

void CLinePanel::OnPanelShow(QWidget* anchor, QWidget*, bool show)
{
    PalettePanelFrame::showAbove(this, anchor, show);
}

void CLinePanel::paintEvent(QPaintEvent*)
{
    PalettePanelFrame::paintStyledBackground(this);
}

void CLinePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PalettePanelFrame::applyRoundedMask(this);
}
