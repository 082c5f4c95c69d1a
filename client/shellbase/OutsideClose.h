#pragma once
// A close the window manager asks for (Alt+F4, the task bar's Close) goes the window's own way:
// the close event is refused and, on the next pass of the event loop, the window's close (or
// cancel) button is pressed, so the window ends what that button ends. A window without such a
// button keeps its place. The program's own close() is left alone. GUI thread only.
#include <QList>

#include <functional>

class QAbstractButton;
class QCloseEvent;
class QEvent;
class QWidget;

namespace OutsideClose {

// Whether a close event came from the window system rather than from the program's close().
bool isFromOutside(const QEvent* event);

// For a window's own closeEvent: a close from outside is refused and `road` runs on the next
// pass (once, however many closes came meanwhile). Returns whether the event was taken.
bool divert(QWidget* window, QCloseEvent* event, std::function<void()> road);

// Presses the first of `buttons` that is shown in its window, when it is enabled; nothing when
// none is shown or that one is disabled. Returns whether it pressed one.
bool pressFirstShown(const QList<QAbstractButton*>& buttons);

// From now on a close of `window` from outside presses the first of `buttons` that is shown.
void pressButton(QWidget* window, const QList<QAbstractButton*>& buttons);
// From now on a close of `window` from outside runs `road`.
void runRoad(QWidget* window, std::function<void()> road);
// From now on a close of `window` from outside is refused.
void refuse(QWidget* window);

// Asks `window` to close as the window manager does (a cover passes a close on to its box).
void askFromOutside(QWidget* window);

} // namespace OutsideClose
