/*
 * Builds a row of small glyph buttons and forwards their clicks as signals, taking no action
 * itself. The role is read once, in the constructor, so a later role change does not add or remove
 * the third button.
 */
#include "CCameraHoverToolArrowWidget.h"

#include "CYqYavCore.h"
#include "IconGlyph.h"

#include <QHBoxLayout>

namespace {

QPushButton* toolButton(QWidget* parent, ushort glyph)
{
    auto* button = new QPushButton(QString(QChar(glyph)), parent);
    button->setFixedSize(20, 20);
    IconGlyph::apply(button, 16);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;color:rgba(255,255,255,0.6);}"
                                         "QPushButton:disabled{color:#646464;}"));
    return button;
}

} // namespace

CCameraHoverToolArrowWidget::CCameraHoverToolArrowWidget(QWidget* parent)
    : CArrowWidget(0, CArrowWidget::TopCenter, parent, true, false)
{
    setObjectName(QStringLiteral("CameraHoverToolArrowWidget"));
    // Closing must only hide the pop-up: the seat keeps a plain pointer to it, which would dangle
    // if closing deleted it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Three 20 px buttons, two 5 px gaps and two 5 px margins make 80, so a fourth button needs a
    // wider pop-up.
    setFixedSize(80, 40);
    auto* layout = new QHBoxLayout(contentPanel());
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    m_praise = toolButton(contentPanel(), 0xE678);
    m_stepDown = toolButton(contentPanel(), 0xE65F);
    connect(m_praise, &QPushButton::clicked, this, &CCameraHoverToolArrowWidget::sigPraise);
    connect(m_stepDown, &QPushButton::clicked, this, &CCameraHoverToolArrowWidget::sigStepDown);
    layout->addWidget(m_praise);
    layout->addSpacing(5);
    layout->addWidget(m_stepDown);
    if (CYqYavCore::instance()->isSelfTeacher()) {
        m_redPacket = toolButton(contentPanel(), 0xE67A);
        connect(m_redPacket, &QPushButton::clicked, this, &CCameraHoverToolArrowWidget::sigRedPacket);
        layout->addSpacing(5);
        layout->addWidget(m_redPacket);
    }
}
