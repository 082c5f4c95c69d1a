/*
 * Fills the panel with one button per table row and turns a click into a message about that row.
 * The click stores the row's number, counted from 1, in m_dwClearType; GenPaletteMessage builds
 * and emits the message from it, and a tracking event follows.
 */
#include "CClearPanel.h"

#include "CClearButton.h"
#include "PalettePanelFrame.h"
#include "PaletteToolMessage.h"
#include "YqTrackAgent.h"

#include <QVBoxLayout>

namespace {
struct ClearKind {
    int height;
    bool withDetail;
    ushort glyph;
    const char* text;
    const char* detail;
};
// The row order gives the numbers 1, 2 and 3. The heights 46 + 64 + 46 add up to the panel's fixed
// 156, so adding or resizing a row means changing that height too.
const ClearKind kClearKinds[] = {
    {46, true, 0xE69D, "框选删除", ""},
    {64, true, 0xE693, "删除所选", "选中图案，按delete键删除"},
    {46, false, 0xE646, "清除本页", nullptr},
};
} // namespace

CClearPanel::CClearPanel(QWidget* parent) : QWidget(parent)
{
    PalettePanelFrame::initWindow(this);
    setupUI();
    PalettePanelFrame::makeFloating(this);
}

CClearPanel::~CClearPanel() = default;

void CClearPanel::setupUI()
{
    setFixedSize(220, 156);
    setObjectName(QStringLiteral("ClearPanel"));
    setStyleSheet(PalettePanelFrame::panelStyleSheet(QStringLiteral("CClearPanel"), objectName()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int clearType = 0;
    for (const ClearKind& kind : kClearKinds) {
        ++clearType;
        auto* button = new CClearButton(kind.withDetail, this);
        button->setFixedSize(width(), kind.height);
        button->SetFontText(QChar(kind.glyph));
        button->SetIconDesc(QString::fromUtf8(kind.text));
        // A null detail skips the call, while an empty one passes an empty text to the detail
        // line.
        if (kind.detail)
            button->SetIconDescDetail(QString::fromUtf8(kind.detail));
        // clearType is captured by value, so each button keeps its own number while the counter
        // goes on.
        connect(button, &QPushButton::clicked, this, [this, clearType] { onClearClicked(clearType); });
        layout->addWidget(button);
    }
    m_dwClearType = 1;
    layout->addStretch(0);
}

void CClearPanel::onClearClicked(int clearType)
{
    m_dwClearType = clearType;
    GenPaletteMessage(true);
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("rade"), QStringLiteral("0090"));
}

void CClearPanel::GenPaletteMessage(bool select)
{
    const QVariantMap message = PaletteToolMessage::clear(m_dwClearType);
    emit PaletteEventChanged(PaletteToolMessage::serialise(message, PaletteToolMessage::Layout::Compact), select);
    PaletteToolMessage::log(message);
}

void CClearPanel::OnPanelShow(QWidget* anchor, QWidget*, bool show)
{
    PalettePanelFrame::showAbove(this, anchor, show);
}

void CClearPanel::paintEvent(QPaintEvent*)
{
    PalettePanelFrame::paintStyledBackground(this);
}

void CClearPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PalettePanelFrame::applyRoundedMask(this);
}
