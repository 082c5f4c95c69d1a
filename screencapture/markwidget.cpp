/*
 * Wraps a text edit in a white, rounded label.
 */
#include "markwidget.h"

#include <QVBoxLayout>

MarkWidget::MarkWidget(QWidget *parent)
    : QLabel(parent)
    , m_textEdit(this)
{
    setStyleSheet(QStringLiteral("background-color:#ffffff;border-radius:4px;"));
    m_textEdit.setPlaceholderText(QStringLiteral("请输入备注"));
    m_textEdit.setStyleSheet(QStringLiteral(
        "background-color:#ffffff;border:0px solid #d9d9d9; color:#000000;font: 14px Microsoft YaHei;"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    // The edit is a member, destroyed before the QWidget base deletes its children, so it is not
    // deleted twice.
    layout->addWidget(&m_textEdit);
}
