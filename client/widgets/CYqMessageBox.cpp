/*
 * Fills the base box's panel with three centred text lines, each shown once its setter is called.
 * build runs in the constructor's body, when the base has already made mainWidget and the buttons
 * it relabels. The three click slots replace the base's: they close the box only when
 * m_closeOnClick is set but emit their signal either way, so an owner that keeps the box open
 * still hears of the press.
 */
#include "CYqMessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The line starts hidden, and a hidden widget takes no room in the layout, so a box with only a
// message shows no gaps.
QLabel* makeLine(QWidget* panel, const QString& styleSheet, bool wrap)
{
    auto* label = new QLabel(panel);
    // Without this QLabel would guess the format and could render a message that looks like markup
    // as rich text.
    label->setTextFormat(Qt::PlainText); // backend messages among them
    label->setStyleSheet(styleSheet);
    label->setWordWrap(wrap);
    label->setAlignment(Qt::AlignCenter);
    label->hide();
    return label;
}

} // namespace

CYqMessageBox::CYqMessageBox(QWidget* parent, bool withMask, int maskKind)
    : CYqMessageBox(true, parent, withMask, maskKind)
{
}

CYqMessageBox::CYqMessageBox(bool closeOnClick, QWidget* parent, bool withMask, int maskKind)
    : YqBaseMsgBox(310, 202, parent, withMask, maskKind, false)
    , m_closeOnClick(closeOnClick)
{
    build();
}

void CYqMessageBox::build()
{
    setLeftBtText(QStringLiteral("取消"));
    setRightBtText(QStringLiteral("确定"));
    auto* layout = new QVBoxLayout(mainWidget);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(6);
    m_titleLabel = makeLine(mainWidget, QStringLiteral("QLabel{background:transparent;font-size:18px;font-weight:500;color:#333333;}"), false);
    m_msgLabel = makeLine(mainWidget, QStringLiteral("QLabel{background:transparent;font-size:15px;font-weight:500;color:#282626;}"), true);
    m_tipTextLabel = makeLine(mainWidget, QStringLiteral("QLabel{background:transparent;font-size:14px;font-weight:400;color:#666666;line-height:20px}"), true);
    layout->addStretch(1);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_msgLabel);
    layout->addWidget(m_tipTextLabel);
    // The base places the buttons by geometry, unknown to this layout. These 60 pixels and the
    // bottom margin of 20 reserve 80 below the text, and the buttons begin 75 above the panel's
    // lower edge.
    layout->addSpacing(60);
    layout->addStretch(1);
}

void CYqMessageBox::setTitleText(const QString& text)
{
    m_titleLabel->setText(text);
    m_titleLabel->show();
}

void CYqMessageBox::setMsgText(const QString& text)
{
    m_msgLabel->setText(text);
    m_msgLabel->show();
}

void CYqMessageBox::setTipText(const QString& text)
{
    m_tipTextLabel->setText(text);
    m_tipTextLabel->show();
}

void CYqMessageBox::setMsgTextAlign(Qt::Alignment alignment)
{
    m_msgLabel->setAlignment(alignment);
}

void CYqMessageBox::onCloseWindow()
{
    if (m_closeOnClick)
        close();
    emit sigCloseClicked();
}

void CYqMessageBox::onBtLeftClicked()
{
    if (m_closeOnClick)
        close();
    emit sigBtLeftClicked();
}

void CYqMessageBox::onBtRightClicked()
{
    if (m_closeOnClick)
        close();
    emit sigBtRightClicked();
}
