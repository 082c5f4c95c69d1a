#include "ColorButton.h"

#include "CMaterialBadge.h"
#include "PaletteResources.h"

ColorButton::ColorButton(QString colour, QWidget* parent) : QPushButton(parent), m_strColor(colour)
{
    initPaletteResources();
    setFocusPolicy(Qt::NoFocus);

    m_swatch = new QPushButton(this);
    m_swatch->setFixedSize(16, 16);
    m_swatch->move(0, 0);
    m_swatch->setFocusPolicy(Qt::NoFocus);
    m_swatch->setStyleSheet(QString::fromLatin1(kSwatchStyle).arg(m_strColor));

    // Made without a parent and then given one, so that it starts covering the button at once.
    m_badge = new CMaterialBadge;
    m_badge->setParent(this);
    m_badge->setWidthHint(8);
    m_badge->setHeightHint(8);
    m_badge->setRelativePosition(4, 4);
    m_badge->setBackgroundColor(QColor(0, 0, 0, 0));
    m_badge->setIcon(QIcon(QStringLiteral(":/res/images/color_select.png")));
    m_badge->hide();
}

ColorButton::~ColorButton() = default;
