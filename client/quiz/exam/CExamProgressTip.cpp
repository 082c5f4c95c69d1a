/*
 * Draws a fixed-size, frameless notice whose rounded background comes from its style sheet by way
 * of paintEvent.
 */
#include "CExamProgressTip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>

CExamProgressTip::CExamProgressTip(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Keeps the corners outside the rounded background see-through when the tip is a window of its
    // own.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(340, 50);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 0);
    auto* label = new QLabel(tr("An exam in progress, and new exam papers cannot be set temporarily"), this);
    label->setObjectName(QStringLiteral("progress_tip"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    // The radius is half the fixed height of 50, which makes both ends half circles, so change the
    // two together.
    setStyleSheet(QStringLiteral("CExamProgressTip { background: rgba(51, 51, 51, 0.7); border-radius: 25px; }"
                                 "QLabel#progress_tip { color: rgba(254, 180, 63, 1); font-size: 14px; background: transparent; }"));
}

// Without drawing PE_Widget here, the style sheet's background for this subclass would not appear.
void CExamProgressTip::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
