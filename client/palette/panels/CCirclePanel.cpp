/*
 * Builds the shape panel and keeps its choices as a shape number, a fill type, a width index and a
 * colour. Shape, fill and width clicks go through setters, which store the value and emit a notify
 * signal whose slot sends the message. Colour clicks and the mark box reach GenPaletteMessage
 * without a setter. GenPaletteMessage reads the whole state each time, so a new value has to be
 * stored before it is called. The constructor creates the widgets first, then styles them, and
 * connects the notify signals last.
 */
#include "CCirclePanel.h"

#include "CMultiSourceBtnV2.h"
#include "CMultiSourceButton.h"
#include "CRoundButton.h"
#include "ClearLayout.h"
#include "ColorButton.h"
#include "PalettePanelFrame.h"
#include "PaletteToolMessage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
struct ShapeKind {
    const char* text;
    ushort glyph;
    int width;
};
// Indexed by shape number minus one: shape 3 is kShapeKinds[2], 70 pixels wide. The order and
// number of rows have to agree with kShapeKindCount and kLastPlainShape.
const ShapeKind kShapeKinds[] = {
    {"圆", 0xE634, 40},
    {"方形", 0xE639, 55},
    {"三角形", 0xE63E, 70},
    {"圆心圆", 0xE622, 70},
    {"焦点椭圆", 0xE637, 85},
};
constexpr int kShapeKindCount = 5;
// Shapes 1 to 3 are drawn as outline or filled; 4 and 5 are the editable figures.
constexpr int kLastPlainShape = 3;
constexpr int kOptionSpacing = 23;
} // namespace

CCirclePanel::CCirclePanel(QWidget* parent) : QWidget(parent)
{
    // Has to be set before setupUI, which compares each width index with it to find the selected
    // button; with 1, the second of the three dots starts selected.
    m_dwPenWidth = 1;
    PalettePanelFrame::initWindow(this);
    setupUI();
    initStyle();
    PalettePanelFrame::makeFloating(this);
    // Connected only after setupUI, where setEclipseType(1) and setFillType(Outline) already emit
    // their signals; no slot of the panel answers them, so building the panel sends no message.
    connect(this, &CCirclePanel::EclipseTypeChanged, this, &CCirclePanel::OnEclipseTypeChanged);
    connect(this, &CCirclePanel::PenWidthChanged, this, &CCirclePanel::OnPenWidthChanged);
    connect(this, &CCirclePanel::FillTypeChanged, this, &CCirclePanel::OnFillTypeChanged);
}

CCirclePanel::~CCirclePanel() = default;

void CCirclePanel::setupUI()
{
    m_colorList = PalettePanelFrame::colorList();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 0, 0);

    m_title = new QLabel(QStringLiteral("图形"), this);
    for (auto& separator : m_separators)
        separator = PalettePanelFrame::createSeparator(this, QSize(390, 2));
    m_plainSeparator = PalettePanelFrame::createSeparator(this, QSize(2, 16));
    m_editSeparator = PalettePanelFrame::createSeparator(this, QSize(2, 16));
    m_editSeparator->hide();
    m_markBox = new QCheckBox(QStringLiteral("字母标记"), this);
    m_markBox->setFocusPolicy(Qt::NoFocus);
    m_markBox->hide();
    // Qt emits clicked for the user's click but not for setChecked, so checking the box from code
    // sends no message.
    connect(m_markBox, &QCheckBox::clicked, this, [this] { GenPaletteMessage(true); });
    m_hint = new QLabel(QStringLiteral("按住空格可以和鼠标一样操作"), this);

    layout->addWidget(m_title);
    layout->addStretch(1);

    auto* shapeRow = new QHBoxLayout;
    shapeRow->setContentsMargins(0, 0, 0, 0);
    for (int kind = 1; kind <= kShapeKindCount; ++kind) {
        shapeRow->addWidget(CreateEclipseBtns(kind));
        shapeRow->addSpacing(10);
    }
    shapeRow->addStretch();
    layout->addLayout(shapeRow);
    layout->addStretch(1);
    layout->addWidget(m_separators[0]);
    layout->addStretch(1);

    m_optionRow = new QHBoxLayout;
    m_optionRow->setContentsMargins(0, 0, 0, 0);
    CreateStrokBtns();
    // The row starts in the form that OnEclipseTypeChanged rebuilds for shapes 1 to 3, so a change
    // to the order or spacing has to be made in both places.
    m_optionRow->addWidget(m_strokeButton);
    m_optionRow->addSpacing(kOptionSpacing);
    m_optionRow->addWidget(m_fillButton);
    m_optionRow->addSpacing(kOptionSpacing);
    m_optionRow->addWidget(m_plainSeparator);
    m_optionRow->addSpacing(kOptionSpacing);
    for (int index = 0; index < PalettePanelFrame::kShapeWidthCount; ++index) {
        CRoundButton* button = CreatePenWidthBtns(index);
        m_widthButtons.insert(index, button);
    }
    addWidthButtons();
    m_optionRow->addStretch();
    layout->addLayout(m_optionRow);
    layout->addStretch(1);
    layout->addWidget(m_separators[1]);
    layout->addStretch(1);

    auto* colorRow = new QHBoxLayout;
    colorRow->setContentsMargins(0, 0, 0, 0);
    m_colorButtons = PalettePanelFrame::addColorRow(this, colorRow, QStringLiteral("background:transparent;border:0px;"));
    for (ColorButton* button : qAsConst(m_colorButtons))
        connect(button->swatch(), &QPushButton::clicked, this, [this, button] { OnColorBtnClicked(button); });
    // addColorRow has to return at least one button: value(0) is null for an empty list, and the
    // colour is read from it two lines down. The width row must already exist too, because the
    // selected dot is painted here.
    m_selectedColor = m_colorButtons.value(0);
    PalettePanelFrame::setBadgeShown(m_selectedColor, true);
    m_dwCurColor = m_selectedColor->color();
    PalettePanelFrame::paintDot(m_selectedWidth, m_dwCurColor);
    colorRow->addStretch();
    layout->addLayout(colorRow);
    layout->addStretch(1);

    layout->addWidget(m_hint);
    layout->addStretch(1);
}

void CCirclePanel::initStyle()
{
    setFixedSize(414, 200);
    setObjectName(QStringLiteral("LinePanel"));
    setStyleSheet(PalettePanelFrame::panelStyleSheet(QStringLiteral("CCirclePanel"), objectName()));
    m_title->setFixedSize(28, 20);
    m_title->setStyleSheet(PalettePanelFrame::labelStyle(QStringLiteral("rgba(180,185,197,255)"), 14));
    m_markBox->setFixedHeight(30);
    m_markBox->setStyleSheet(PalettePanelFrame::checkBoxStyle(14));
    // width() is already the 414 fixed above, so the hint gets 364 pixels.
    m_hint->setFixedSize(width() - 50, 17);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_hint->setStyleSheet(PalettePanelFrame::hintStyle());
}

CMultiSourceButton* CCirclePanel::CreateEclipseBtns(int eclipseType)
{
    if (eclipseType < 1 || eclipseType > kShapeKindCount)
        return nullptr;
    const ShapeKind& kind = kShapeKinds[eclipseType - 1];
    CMultiSourceButton* button = PalettePanelFrame::createOptionButton(
        this, QString::fromUtf8(kind.text), QChar(kind.glyph), QSize(kind.width, 20), eclipseType == 1);
    if (eclipseType == 1) {
        m_selectedShape = button;
        setEclipseType(1);
    }
    connect(button, &QPushButton::clicked, this, [this, eclipseType, button] { onShapeClicked(eclipseType, button); });
    return button;
}

void CCirclePanel::CreateStrokBtns()
{
    // renderType goes to the button and fillType is what a click stores. The two numberings
    // differ: stroke is 0 with Outline (2), fill is 1 with Filled (1).
    const auto make = [this](const QString& text, int renderType, const QString& colour, int fillType) {
        auto* button = new CMultiSourceBtnV2(this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(50, 20);
        button->setBtnDesc(text);
        button->SetRenderType(renderType);
        button->SetColor(colour);
        connect(button, &QPushButton::clicked, this, [this, fillType] { setFillType(fillType); });
        return button;
    };
    m_strokeButton = make(QStringLiteral("描边"), 0, m_colorList.first(), Outline);
    m_fillButton = make(QStringLiteral("填充"), 1, PalettePanelFrame::kIdleOptionColor, Filled);
    setFillType(Outline);
}

CRoundButton* CCirclePanel::CreatePenWidthBtns(int index)
{
    CRoundButton* button = PalettePanelFrame::createShapeWidthButton(this, index, m_dwPenWidth, m_dwCurColor);
    if (index == m_dwPenWidth)
        m_selectedWidth = button;
    // The index is stored first, so both messages of a click carry it: one goes out through
    // PenWidthChanged, the other from OnPenWidthBtnClicked once the selection has been updated.
    connect(button, &QPushButton::clicked, this, [this, index, button] {
        setPenWidth(index);
        OnPenWidthBtnClicked(button);
    });
    return button;
}

void CCirclePanel::addWidthButtons()
{
    for (CRoundButton* button : qAsConst(m_widthButtons)) {
        m_optionRow->addWidget(button);
        m_optionRow->addSpacing(kOptionSpacing);
    }
}

void CCirclePanel::setFillType(int fillType)
{
    // There is no check for an unchanged value, so a click on the button already in force emits
    // the signal and sends the message again.
    m_dwFillType = fillType;
    emit FillTypeChanged();
}

void CCirclePanel::setPenWidth(int index)
{
    m_dwPenWidth = index;
    emit PenWidthChanged();
}

void CCirclePanel::setEclipseType(int eclipseType)
{
    m_dwEclipseType = eclipseType;
    emit EclipseTypeChanged();
}

void CCirclePanel::onShapeClicked(int eclipseType, CMultiSourceButton* button)
{
    // The slot runs inside this call, so the row is rebuilt and the message sent before the shape
    // button is marked; the message depends on the stored number, not on the marked button.
    setEclipseType(eclipseType);
    PalettePanelFrame::selectOption(m_selectedShape, button, m_dwCurColor);
}

void CCirclePanel::OnEclipseTypeChanged()
{
    if (!m_optionRow)
        return;
    // Relies on clearLayout leaving the widgets alive, as the same buttons are put back below.
    clearLayout(m_optionRow);
    m_optionRow->setContentsMargins(0, 0, 0, 0);
    // Any value outside 1-3 takes the editable form, not just 4 and 5; a 0 written through the
    // property does so too.
    const bool plain = m_dwEclipseType >= 1 && m_dwEclipseType <= kLastPlainShape;
    // Widgets left out of the row are still children of the panel, so they are hidden instead of
    // staying visible at their old place.
    for (QWidget* widget : {static_cast<QWidget*>(m_strokeButton), static_cast<QWidget*>(m_fillButton),
                            static_cast<QWidget*>(m_plainSeparator)})
        if (widget)
            widget->setVisible(plain);
    for (QWidget* widget : {static_cast<QWidget*>(m_markBox), static_cast<QWidget*>(m_editSeparator)})
        if (widget)
            widget->setVisible(!plain);
    if (plain) {
        m_optionRow->addWidget(m_strokeButton);
        m_optionRow->addSpacing(kOptionSpacing);
        m_optionRow->addWidget(m_fillButton);
        m_optionRow->addSpacing(kOptionSpacing);
        m_optionRow->addWidget(m_plainSeparator);
        m_optionRow->addSpacing(kOptionSpacing);
        addWidthButtons();
    } else {
        addWidthButtons();
        m_optionRow->addWidget(m_editSeparator);
        m_optionRow->addSpacing(kOptionSpacing);
        m_optionRow->addWidget(m_markBox);
    }
    m_optionRow->addStretch();
    GenPaletteMessage(true);
    update();
}

void CCirclePanel::OnPenWidthChanged()
{
    GenPaletteMessage(true);
}

void CCirclePanel::OnFillTypeChanged()
{
    if (!m_strokeButton || !m_fillButton)
        return;
    // Only the button in force carries the current colour: with Filled, the fill button gets
    // m_dwCurColor and the stroke button the idle colour.
    const bool outline = m_dwFillType == Outline;
    m_strokeButton->SetRenderType(0);
    m_strokeButton->SetColor(outline ? m_dwCurColor : PalettePanelFrame::kIdleOptionColor);
    m_fillButton->SetRenderType(1);
    m_fillButton->SetColor(outline ? PalettePanelFrame::kIdleOptionColor : m_dwCurColor);
    GenPaletteMessage(true);
}

void CCirclePanel::OnPenWidthBtnClicked(CRoundButton* button)
{
    PalettePanelFrame::selectWidth(m_selectedWidth, button, m_selectedColor, m_dwCurColor);
    GenPaletteMessage(true);
}

void CCirclePanel::OnColorBtnClicked(ColorButton* button)
{
    if (!button)
        return;
    PalettePanelFrame::selectColor(m_selectedColor, button, true);
    m_dwCurColor = button->color();
    PalettePanelFrame::paintDot(m_selectedWidth, m_dwCurColor);
    PalettePanelFrame::paintOption(m_selectedShape, m_dwCurColor);
    CMultiSourceBtnV2* inForce = m_dwFillType == Outline ? m_strokeButton : m_fillButton;
    if (inForce) {
        inForce->SetColor(m_dwCurColor);
        inForce->update();
    }
    GenPaletteMessage(true);
    emit ColorChanged(m_dwCurColor);
    // A receiver of ColorChanged can write the m_dwCurColor property; this brings it back to the
    // clicked button's colour.
    m_dwCurColor = button->color();
}

void CCirclePanel::GenPaletteMessage(bool select)
{
    // The selected swatch comes before m_dwCurColor, so writing the property alone does not change
    // the colour in the message.
    const QString colour = m_selectedColor ? m_selectedColor->color() : m_dwCurColor;
    // Read for every shape: a box checked for shape 4 still gives true after a switch to shape 1,
    // although it is hidden by then.
    const bool mark = m_markBox && m_markBox->checkState() == Qt::Checked;
    const QVariantMap message =
        PaletteToolMessage::shape(m_dwEclipseType, m_dwFillType == Filled, colour, m_dwPenWidth, mark);
    emit PaletteEventChanged(PaletteToolMessage::serialise(message, PaletteToolMessage::Layout::Compact), select);
    PaletteToolMessage::log(message);
}

void CCirclePanel::OnPanelShow(QWidget* anchor, QWidget*, bool show)
{
    PalettePanelFrame::showAbove(this, anchor, show);
}

void CCirclePanel::paintEvent(QPaintEvent*)
{
    // Qt leaves the style-sheet background of a custom QWidget subclass to its own paintEvent, so
    // it is drawn here.
    PalettePanelFrame::paintStyledBackground(this);
}

void CCirclePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PalettePanelFrame::applyRoundedMask(this);
}
