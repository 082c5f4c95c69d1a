/*
 * Stacks title row, separator, optional gap and button grid in one vertical layout on the host,
 * then hands back the grid for the caller to fill.
 */
#include "ToolBarFrame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QGridLayout* buildToolBarFrame(QWidget* host, const QString& title, int gridVertical, int gapAfterSeparator)
{
    // Installs itself on the host, which must not have a layout yet: Qt refuses a second one.
    auto* frame = new QVBoxLayout(host);
    frame->setContentsMargins(0, 7, 0, 7);
    frame->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(15, 0, 0, 7);
    head->setSpacing(0);
    auto* label = new QLabel(title, host);
    label->setObjectName(QStringLiteral("title_label"));
    head->addWidget(label, 0, Qt::AlignLeft | Qt::AlignVCenter);
    head->addStretch();
    frame->addLayout(head);
    auto* separator = new QLabel(host);
    separator->setObjectName(QStringLiteral("head_separator"));
    separator->setFixedHeight(1);
    frame->addWidget(separator);
    if (gapAfterSeparator > 0)
        frame->addSpacing(gapAfterSeparator);
    // Has no parent until addLayout passes it to the frame, which then owns it.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, gridVertical, 10, gridVertical);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    frame->addLayout(grid);
    return grid;
}
