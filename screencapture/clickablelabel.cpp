/*
 * Turns a mouse press with any button into the clicked signal, without waiting for the release.
 */
#include "clickablelabel.h"

ClickableLabel::ClickableLabel(QWidget *parent)
    : QLabel(parent)
{
}

ClickableLabel::ClickableLabel(QString text, QWidget *parent)
    : QLabel(text, parent)
{
}

void ClickableLabel::mousePressEvent(QMouseEvent *)
{
    emit clicked();
}
