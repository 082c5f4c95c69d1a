/*
 * Keeps a button stretched over its parent by filtering the parent's events: a move or resize
 * resets the geometry, and a mouse press clicks the button.
 */
#include "COverlayWidget.h"

#include <QEvent>

COverlayWidget::COverlayWidget(QWidget* parent) : QPushButton(parent)
{
    if (parent)
        parent->installEventFilter(this);
}

COverlayWidget::~COverlayWidget() = default;

bool COverlayWidget::event(QEvent* event)
{
    if (QWidget* parent = parentWidget()) {
        switch (event->type()) {
        case QEvent::ParentChange:
            parent->installEventFilter(this);
            setGeometry(overlayGeometry());
            break;
        // Arrives while parentWidget() still gives the old parent, so the filter comes off that
        // one; ParentChange then puts it on the new one.
        case QEvent::ParentAboutToChange:
            parent->removeEventFilter(this);
            break;
        default:
            break;
        }
    }
    return QPushButton::event(event);
}

bool COverlayWidget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        setGeometry(overlayGeometry());
        break;
    case QEvent::MouseButtonPress:
        // The base filter returns false, so the press still goes on to the parent after the click.
        click();
        break;
    default:
        break;
    }
    return QPushButton::eventFilter(watched, event);
}

QRect COverlayWidget::overlayGeometry() const
{
    const QWidget* parent = parentWidget();
    return parent ? QRect(0, 0, parent->width(), parent->height()) : QRect();
}
