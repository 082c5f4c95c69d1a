#pragma once
// Binds any widget type T to the visibility of its parent window: the widget hides while the
// parent is hidden or minimised and comes back with the parent when it was last asked to show.
// GUI thread only. T is constructible from a parent pointer and does not override setVisible.
#include <QEvent>
#include <QWidget>

template <class T>
class CToolControlWidget : public T
{
public:
    explicit CToolControlWidget(QWidget* parent)
        : T(parent)
    {
        if (parent)
            parent->installEventFilter(this);
    }

    // Events of the current parent only; T's filter sees every event afterwards.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Creating a native window may deliver the parent's show again before it returns; a
        // nested show would create this window's native window twice.
        if (watched && watched == T::parentWidget() && !m_applyingVisibility) {
            if (event->type() == QEvent::Hide) {
                applyVisibility(false);
            } else if (event->type() == QEvent::Show && m_showRequested) {
                applyVisibility(true);
            }
        }
        return T::eventFilter(watched, event);
    }

    // The one path of show(), hide() and setVisible() from outside.
    void setVisible(bool visible) override
    {
        QWidget* parent = T::parentWidget();
        if (!parent) {
            QWidget::setVisible(visible);
            return;
        }
        m_showRequested = visible;
        applyVisibility(visible && parent->isVisible() && !parent->isMinimized());
    }

    // The visibility last asked for while the widget had a parent.
    bool isShownOnRequest() const { return m_showRequested; }

private:
    void applyVisibility(bool visible)
    {
        const bool outer = m_applyingVisibility;
        m_applyingVisibility = true;
        QWidget::setVisible(visible);
        m_applyingVisibility = outer;
    }

    bool m_showRequested = true;
    bool m_applyingVisibility = false;
};
