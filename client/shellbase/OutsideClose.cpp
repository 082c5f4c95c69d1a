/*
 * Turns closes sent by the window system into a callback that runs later. pressButton and refuse
 * both go through runRoad, which installs an event filter on the window; the filter hands its
 * close events to divert. A dynamic property on the window marks a callback already waiting, and
 * it is shared by the filters and by direct callers of divert.
 */
#include "OutsideClose.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

const char kPendingProperty[] = "yqOutsideClosePending";

// Installed on one window: its closes from outside run the road instead.
class OutsideCloseFilter : public QObject
{
public:
    // The filter is a child of the window and is deleted with it. Qt asks the filter installed
    // last first, so after several runRoad calls the newest road takes the close.
    OutsideCloseFilter(QWidget* window, std::function<void()> road)
        : QObject(window)
        , m_window(window)
        , m_road(std::move(road))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Close)
            return OutsideClose::divert(m_window, static_cast<QCloseEvent*>(event), m_road);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    std::function<void()> m_road;
};

} // namespace

namespace OutsideClose {

bool isFromOutside(const QEvent* event)
{
    return event && event->type() == QEvent::Close && event->spontaneous();
}

bool divert(QWidget* window, QCloseEvent* event, std::function<void()> road)
{
    if (!isFromOutside(event))
        return false;
    event->ignore();
    if (window->property(kPendingProperty).toBool())
        return true;
    window->setProperty(kPendingProperty, true);
    qInfo().noquote() << "window" << window->metaObject()->className() << window->objectName()
                      << "closed from outside: its own road runs";
    // Inside the close event the window cannot close itself yet: the road runs on the next pass.
    QTimer::singleShot(0, window, [window, road = std::move(road)] {
        // Cleared before the road runs, so a close that arrives while the road is in a nested
        // event loop is scheduled again. With the window as context, nothing runs if it is
        // destroyed first.
        window->setProperty(kPendingProperty, false);
        if (road)
            road();
    });
    return true;
}

bool pressFirstShown(const QList<QAbstractButton*>& buttons)
{
    for (QAbstractButton* button : buttons) {
        if (!button || !button->isVisibleTo(button->window()))
            continue;
        // The first shown button decides: a disabled one ends the search even if an enabled one
        // follows.
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    }
    return false;
}

void pressButton(QWidget* window, const QList<QAbstractButton*>& buttons)
{
    // Buttons deleted before the close turn into null pointers here, which pressFirstShown skips.
    QList<QPointer<QAbstractButton>> held;
    for (QAbstractButton* button : buttons)
        held << button;
    runRoad(window, [held] {
        QList<QAbstractButton*> buttons;
        for (const QPointer<QAbstractButton>& button : held)
            buttons << button.data();
        pressFirstShown(buttons);
    });
}

void runRoad(QWidget* window, std::function<void()> road)
{
    if (window)
        new OutsideCloseFilter(window, std::move(road));
}

void refuse(QWidget* window)
{
    runRoad(window, nullptr);
}

void askFromOutside(QWidget* window)
{
    if (!window)
        return;
    // QWidget::close() would send an event that is not spontaneous, and isFromOutside would let it
    // through. A widget without a native window handle is left alone.
    if (QWindow* handle = window->windowHandle())
        handle->close();
}

} // namespace OutsideClose
