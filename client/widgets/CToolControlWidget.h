#pragma once
// A top-level tool window bound to its parent window: it hides while the parent is hidden or
// minimised and comes back with the parent when it was asked to show.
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

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == T::parentWidget()) {
            if (event->type() == QEvent::Hide)
                T::setVisible(false);
            else if (event->type() == QEvent::Show && m_shownOnRequest)
                T::setVisible(true);
        }
        return T::eventFilter(object, event);
    }

    void setVisible(bool visible) override
    {
        QWidget* parent = T::parentWidget();
        if (!parent) {
            T::setVisible(visible);
            return;
        }
        m_shownOnRequest = visible;
        T::setVisible(visible && parent->isVisible() && !parent->isMinimized());
    }

    bool isShownOnRequest() const { return m_shownOnRequest; }

private:
    bool m_shownOnRequest = true;
};
