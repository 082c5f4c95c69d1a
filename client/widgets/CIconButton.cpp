/*
 * Lays an icon glyph and a text side by side in two labels on top of a push button. The alignment
 * given at construction fixes their order for good; later calls change only the contents and the
 * gap.
 */
#include "CIconButton.h"

#include "IconGlyph.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QLabel>

CIconButton::CIconButton(QWidget* parent, IconButtonALign align)
    : QPushButton(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(8, 0, 8, 0);
    m_layout->setSpacing(6);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("icon"));
    YavClientGlobal::initIconFont();
    IconGlyph::apply(m_iconLabel, 18);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("text"));
    if (align == IconLeftAlign) {
        m_iconLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_layout->addWidget(m_iconLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
        m_layout->addWidget(m_textLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        m_iconLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_textLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_layout->addWidget(m_textLabel, 0, Qt::AlignRight | Qt::AlignVCenter);
        m_layout->addWidget(m_iconLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Takes the spare width, so icon and text stay together at the left in either order.
    m_layout->addStretch();
}

void CIconButton::setIconAndText(const QChar& glyph, const QString& text)
{
    // A null glyph means no icon: the gap drops to 0 so the text is not pushed aside.
    setIconTextSpacing(glyph.unicode() != 0 ? 6 : 0);
    m_iconLabel->setText(glyph.unicode() != 0 ? QString(glyph) : QString());
    m_textLabel->setText(text);
}

void CIconButton::setIconTextSpacing(int spacing)
{
    m_spacing = spacing;
    m_layout->setSpacing(spacing);
}

// Reads the inner label, since the text never goes to QPushButton itself.
QString CIconButton::text() const
{
    return m_textLabel->text();
}

// Changes the text alone; icon and gap stay as they were.
void CIconButton::updateText(const QString& text)
{
    const bool blocked = m_textLabel->blockSignals(true);
    m_textLabel->setText(text);
    m_textLabel->blockSignals(blocked);
}
