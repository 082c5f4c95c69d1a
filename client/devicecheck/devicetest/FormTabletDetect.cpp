/*
 * Lays out a checkable button and a drawing board for trying a pen, and resets both on request.
 * The constructor builds everything and connects no signals: the button keeps its own checked
 * state and the board its own strokes. An owner that wants to react reaches them through button()
 * and board(), and calls clear() before the next try.
 */
#include "FormTabletDetect.h"

#include "CDrawingBoardWidget.h"
#include "DeviceCheckStyle.h"
#include "WidgetFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The pressed state shows only through the :checked image, and the selectors match the object
// names set in the constructor, so a renamed widget loses its look.
const char kStyle[] =
    "QLabel{" YQ_UI_FONT_CSS "}"
    "QLabel#tablet_label{font-size:14px;font-weight:bold;color:rgba(51,51,51,1);}"
    "QLabel#tablet_tip_label{font-size:14px;color:rgba(153,153,153,1);}"
    "QPushButton#yav_button{border:0px;background:transparent;image:url(:/res/images/device_detect/yav.png);}"
    "QPushButton#yav_button:checked{image:url(:/res/images/device_detect/yav_checked.png);}"
    "CDrawingBoardWidget#drawing_board{border-radius:8px;border:2px solid rgba(246,246,246,1);background:#FFFFFF;}";

} // namespace

FormTabletDetect::FormTabletDetect(QWidget* parent)
    : QWidget(parent)
{
    DeviceCheckStyle::registerResources();
    setObjectName(QStringLiteral("tablet_detect"));
    setFixedWidth(350);
    // The least height is the sum of the fixed parts: header 20, spacing 10 and button 60 give 90.
    setMinimumHeight(90);

    auto* title = DeviceCheckStyle::label(this, QStringLiteral("tablet_label"), tr("Tablet"));
    title->setFixedSize(90, 20);
    auto* tip = DeviceCheckStyle::label(this, QStringLiteral("tablet_tip_label"), tr("click buttons with tablet."));
    tip->setFixedSize(200, 20);
    tip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("yav_button"));
    m_button->setFlat(true);
    m_button->setCheckable(true);
    m_button->setAutoExclusive(true);
    // A press leaves the keyboard focus where it was, and Tab skips the button.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFixedSize(60, 60);
    m_board = new CDrawingBoardWidget(this);
    m_board->setObjectName(QStringLiteral("drawing_board"));
    m_board->setFixedSize(245, 56);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(title);
    header->addWidget(tip);
    header->addStretch();
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(m_button);
    row->addWidget(m_board);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addLayout(header);
    layout->addLayout(row);
    layout->addStretch();
    setStyleSheet(QLatin1String(kStyle));
}

void FormTabletDetect::clear()
{
    // An auto-exclusive button alone in its group cannot be turned off by setChecked(false).
    m_button->setAutoExclusive(false);
    // Has to run while exclusivity is off; the next line then restores the setting the constructor
    // made.
    m_button->setChecked(false);
    m_button->setAutoExclusive(true);
    m_board->clear();
}
