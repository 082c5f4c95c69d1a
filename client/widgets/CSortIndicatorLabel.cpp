#include "CSortIndicatorLabel.h"

#include "IconGlyph.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton* makeArrow(QWidget* parent, const char* name, QChar glyph)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    IconGlyph::apply(button, 7);
    button->setText(glyph);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setCheckable(true);
    button->setChecked(false);
    return button;
}
} // namespace

CSortIndicatorLabel::CSortIndicatorLabel(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("text_label"));
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textLabel->setContextMenuPolicy(Qt::NoContextMenu);
    m_textLabel->setEnabled(false);

    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 1, 0, 1);
    arrows->setSpacing(2);

    YavClientGlobal::initIconFont();
    m_ascendButton = makeArrow(this, "ascend_order_button", QChar(0xE6F3));
    m_descendButton = makeArrow(this, "descend_order_button", QChar(0xE6F5));

    arrows->addStretch();
    arrows->addWidget(m_ascendButton);
    arrows->addWidget(m_descendButton);
    arrows->addStretch();
    layout->addWidget(m_textLabel);
    layout->addLayout(arrows);
    layout->addStretch();

    const QString label = QStringLiteral("font-size:12px;" YQ_UI_FONT_CSS "font-weight:400;line-height:17px;");
    const QString arrow = QStringLiteral("min-width:9px;max-width:9px;min-height:6px;max-height:6px;border:none;background:transparent;");
    setStyleSheet(QStringLiteral("CSortIndicatorLabel QLabel#text_label{%1color:rgba(255,255,255,1);}"
                                 "CSortIndicatorLabel QLabel#text_label:disabled{%1color:rgba(255,255,255,0.5);}"
                                 "QPushButton#ascend_order_button,QPushButton#descend_order_button{%2color:rgba(255,255,255,0.5);}"
                                 "QPushButton#ascend_order_button:checked,QPushButton#descend_order_button:checked{%2color:rgba(255,255,255,1);}")
                      .arg(label, arrow));

    connect(m_ascendButton, &QPushButton::clicked, this, [this](bool checked) {
        m_descendButton->setChecked(false);
        m_textLabel->setEnabled(checked);
        emit sigAscendOrder(checked);
    });
    connect(m_descendButton, &QPushButton::clicked, this, [this](bool checked) {
        m_ascendButton->setChecked(false);
        m_textLabel->setEnabled(checked);
        emit sigAscendOrder(!checked);
    });
}

void CSortIndicatorLabel::setLabelText(const QString& text)
{
    const bool blocked = m_textLabel->blockSignals(true);
    m_textLabel->setText(text);
    m_textLabel->blockSignals(blocked);
}

bool CSortIndicatorLabel::isChecked() const
{
    return m_textLabel->isEnabled();
}

void CSortIndicatorLabel::setChecked(bool checked)
{
    for (QWidget* w : {static_cast<QWidget*>(m_textLabel), static_cast<QWidget*>(m_ascendButton), static_cast<QWidget*>(m_descendButton)}) {
        const bool blocked = w->blockSignals(true);
        if (w == m_textLabel)
            w->setEnabled(checked);
        else
            static_cast<QPushButton*>(w)->setChecked(checked);
        w->blockSignals(blocked);
    }
}
