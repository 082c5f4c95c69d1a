/*
 * Places two labels on a flat push button and fills them by style sheet. The button's own text is
 * not set here, so the caption has to be read through labelText() instead of text(). Clicks on the
 * labels still reach the button, because a plain QLabel ignores mouse presses.
 */
#include "CRECIconButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CRECIconButton::CRECIconButton(QWidget* parent)
    : QPushButton(parent)
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(22, 22);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_textLabel = new QLabel(this);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* iconColumn = new QVBoxLayout;
    iconColumn->setContentsMargins(0, 0, 0, 0);
    iconColumn->setSpacing(0);
    // Together with the stretch below, this pins the icon 10 px under the top edge at any button
    // height.
    iconColumn->addSpacing(10);
    iconColumn->addWidget(m_iconLabel);
    iconColumn->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The caption starts at 17 + 22 + 2 = 41 px from the left.
    layout->addSpacing(17);
    layout->addLayout(iconColumn);
    layout->addSpacing(2);
    layout->addWidget(m_textLabel);
}

void CRECIconButton::setIconAndText(const QString& iconPath, const QString& text, int fontPixels,
                                    int fontWeight)
{
    if (!iconPath.isEmpty())
        m_iconLabel->setStyleSheet(
            QStringLiteral("QLabel{background:transparent;border-image:url(%1);}").arg(iconPath));
    // The font values are applied only along with a text; with an empty text they are ignored.
    if (!text.isEmpty()) {
        m_textLabel->setText(text);
        m_textLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:%1px;"
                                                  "font-weight:%2;color:rgba(255,255,255,0.5);}")
                                       .arg(fontPixels)
                                       .arg(fontWeight));
    }
}

QString CRECIconButton::labelText() const
{
    return m_textLabel->text();
}
