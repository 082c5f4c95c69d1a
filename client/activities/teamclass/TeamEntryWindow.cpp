/*
 * Guards the entry with one flag, set both by entering and by closing, and draws the style-sheet
 * background that a plain QWidget subclass does not paint by itself.
 */
#include "TeamEntryWindow.h"

#include <QCloseEvent>
#include <QPainter>
#include <QStyleOption>

TeamEntryWindow::TeamEntryWindow(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

bool TeamEntryWindow::enterOnce()
{
    stopCountdowns();
    if (m_entered)
        return false;
    // Set before the signal, so a slot that calls back into enterOnce gets false instead of
    // entering twice.
    m_entered = true;
    emit sigEnterClassRoom();
    close();
    return true;
}

void TeamEntryWindow::closeEvent(QCloseEvent* event)
{
    stopCountdowns();
    m_entered = true;
    QWidget::closeEvent(event);
}

void TeamEntryWindow::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
