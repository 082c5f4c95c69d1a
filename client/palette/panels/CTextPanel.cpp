/*
 * Builds the panel for text size and colour and sends both in one message after each click on
 * either. Size buttons show the same glyph at different sizes, and the selected one is drawn in
 * the current colour. A size click stores its index, then OnTextBtnClicked moves the colouring and
 * sends the message, and trackTextSize logs the event. The colour list has to be filled before the
 * size buttons are created, since the starting one takes its first entry.
 */
#include "CTextPanel.h"

#include "ColorButton.h"
#include "IconGlyph.h"
#include "PalettePanelFrame.h"
#include "PaletteToolMessage.h"
#include "YavClientGlobal.h"
#include "YqTrackAgent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Per size index: the button's side and glyph size, and the analytics event.
constexpr int kSides[] = {20, 16, 14, 12};
// Must stay in step with kSides and hold kSizeCount entries; trackTextSize picks from it by the
// stored index.
const char* const kSizeEvents[] = {"zbj_jj_wzzh4", "zbj_jj_wzzh2", "zbj_jj_wzzh3", "zbj_jj_wzzh1"};
constexpr int kSizeCount = 4;
constexpr ushort kTextGlyph = 0xE6D8;

// Replaces the button's whole style sheet, so the background and border rules are repeated along
// with the colour. A null button is ignored, which lets callers pass a selection that may be
// empty.
void setSizeColour(QPushButton* button, const QString& colour)
{
    if (!button)
        return;
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:0px;color:%1}").arg(colour));
    button->update();
}
} // namespace

CTextPanel::CTextPanel(QWidget* parent) : QWidget(parent)
{
    PalettePanelFrame::initWindow(this);
    setupUI();
    initStyle();
    PalettePanelFrame::makeFloating(this);
}

CTextPanel::~CTextPanel() = default;

void CTextPanel::setupUI()
{
    YavClientGlobal::initIconFont();
    // CreatePenWidthBtns calls first() on this list, so it must be filled, and not empty, before
    // the size loop below.
    m_colorList = PalettePanelFrame::colorList();
    m_dwCurColor = m_colorList.first();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 0, 0);

    m_title = new QLabel(QStringLiteral("文字"), this);
    layout->addWidget(m_title);
    layout->addStretch(1);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < kSizeCount; ++index) {
        QPushButton* button = CreatePenWidthBtns(index);
        sizeRow->addWidget(button);
        sizeRow->addSpacing(23);
        m_sizeButtons.append(button);
    }
    sizeRow->addStretch();
    layout->addLayout(sizeRow);
    layout->addStretch(1);

    m_separator = PalettePanelFrame::createSeparator(this, QSize(304, 2));
    layout->addWidget(m_separator);
    layout->addStretch(1);

    auto* colorRow = new QHBoxLayout;
    colorRow->setContentsMargins(0, 0, 0, 0);
    m_colorButtons = PalettePanelFrame::addColorRow(this, colorRow, QStringLiteral("background:transparent;border:0px;"));
    for (ColorButton* button : qAsConst(m_colorButtons))
        connect(button->swatch(), &QPushButton::clicked, this, [this, button] { onColorClicked(button); });
    // The text panel marks its colour by the badge alone, from the start.
    m_selectedColor = m_colorButtons.value(0);
    PalettePanelFrame::setBadgeShown(m_selectedColor, true);
    // Takes the colour from the swatch itself, the same source GenPaletteMessage uses, so member
    // and message start out equal. At least one colour button must exist.
    m_dwCurColor = m_selectedColor->color();
    colorRow->addStretch();
    layout->addLayout(colorRow);
    layout->addStretch(1);

    m_hint = new QLabel(QStringLiteral("移动工具下，双击文字即可编辑"), this);
    layout->addWidget(m_hint);
    layout->addStretch(1);
}

void CTextPanel::initStyle()
{
    setFixedSize(328, 136);
    setObjectName(QStringLiteral("PenPanel"));
    setStyleSheet(PalettePanelFrame::panelStyleSheet(QStringLiteral("CTextPanel"), objectName()));
    m_title->setFixedSize(28, 20);
    m_title->setStyleSheet(PalettePanelFrame::labelStyle(QStringLiteral("rgba(180,185,197,255)"), 14));
    m_hint->setFixedSize(170, 17);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_hint->setStyleSheet(PalettePanelFrame::hintStyle());
}

QPushButton* CTextPanel::CreatePenWidthBtns(int index)
{
    auto* button = new QPushButton(this);
    button->setFocusPolicy(Qt::NoFocus);
    // An index outside 0 to 3 gets the side of entry 0, 20, instead of reading past the table.
    const int side = index >= 0 && index < kSizeCount ? kSides[index] : kSides[0];
    button->setFixedSize(side, side);
    IconGlyph::apply(button, side);
    button->setText(QString(QChar(kTextGlyph)));
    // This fixed 2 has to match the initial m_dwTextSize; otherwise the highlighted button and the
    // size first sent would differ.
    const bool selected = index == 2;
    if (selected)
        m_selectedSize = button;
    setSizeColour(button, selected ? m_colorList.first() : PalettePanelFrame::kIdleOptionColor);
    connect(button, &QPushButton::clicked, this, [this, index, button] {
        // The size is stored here because OnTextBtnClicked receives only the button, while the
        // message it sends and trackTextSize both read the member.
        m_dwTextSize = index;
        OnTextBtnClicked(button);
        trackTextSize();
    });
    return button;
}

// Moves the highlight to `button` and sends the message. It does not set the size, so a caller
// must store m_dwTextSize beforehand or the message carries the previous one.
void CTextPanel::OnTextBtnClicked(QPushButton* button)
{
    // Greyed before the new button is coloured: when the selected size is clicked again both calls
    // hit the same button, and the last one must win.
    setSizeColour(m_selectedSize, PalettePanelFrame::kIdleOptionColor);
    if (m_selectedColor) {
        m_selectedSize = button;
        setSizeColour(m_selectedSize, m_dwCurColor);
    }
    GenPaletteMessage(true);
}

// Stores the new colour before repainting the selected size button with it, then emits
// ColorChanged and sends the message itself. The button must not be null.
void CTextPanel::onColorClicked(ColorButton* button)
{
    PalettePanelFrame::selectColor(m_selectedColor, button, false);
    m_dwCurColor = button->color();
    setSizeColour(m_selectedSize, m_dwCurColor);
    emit ColorChanged(m_dwCurColor);
    GenPaletteMessage(true);
}

// Sends the size as an index, not as a pixel or point value. m_dwCurColor is used only if no
// colour button is selected.
void CTextPanel::GenPaletteMessage(bool select)
{
    const QString colour = m_selectedColor ? m_selectedColor->color() : m_dwCurColor;
    const QVariantMap message = PaletteToolMessage::text(colour, m_dwTextSize);
    emit PaletteEventChanged(PaletteToolMessage::serialise(message, PaletteToolMessage::Layout::Compact), select);
    PaletteToolMessage::log(message);
}

void CTextPanel::trackTextSize()
{
    // Any value but 1, 2 or 3 reports the largest size's event.
    const int index = m_dwTextSize >= 1 && m_dwTextSize <= 3 ? m_dwTextSize : 0;
    YqTrackAgent::instance()->onEventTriger4NormalType(QString::fromLatin1(kSizeEvents[index]),
                                                      QStringLiteral("0090"));
}

void CTextPanel::OnPanelShow(QWidget* anchor, QWidget*, bool show)
{
    PalettePanelFrame::showAbove(this, anchor, show);
}

// A QWidget subclass does not paint its style sheet background unaided, so it is drawn here.
void CTextPanel::paintEvent(QPaintEvent*)
{
    PalettePanelFrame::paintStyledBackground(this);
}

// The mask follows the widget's size and is therefore renewed after each resize.
void CTextPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PalettePanelFrame::applyRoundedMask(this);
}
