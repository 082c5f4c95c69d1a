/*
 * Lays a translucent colour over a window while another widget, such as a dialog, is shown above
 * it. installWidget ties the two together: the mask follows the widget's Show and Hide through the
 * event filter and closes when the widget is destroyed. Its place is worked out anew at each show.
 */
#include "CMaskWidget.h"

#include "CYqYavCore.h"
#include "OutsideClose.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QPainter>
#include <QVariant>

CMaskWidget::CMaskWidget(QWidget* parent, int kind)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_kind(kind)
{
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the mask, so a plain pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowOpacity(0.7);
}

void CMaskWidget::setMaskColor(const QColor& colour, double opacity)
{
    // An invalid colour leaves both colour and opacity as they were.
    if (!colour.isValid())
        return;
    m_color = colour;
    setWindowOpacity(qBound(0.0, opacity, 1.0));
    repaint();
}

void CMaskWidget::installWidget(QWidget* widget)
{
    if (!widget)
        return;
    widget->installEventFilter(this);
    m_widget = widget;
    // Queued, so that close() runs from the event loop and not inside the widget's destructor.
    connect(widget, &QObject::destroyed, this, &QWidget::close, Qt::QueuedConnection);
}

void CMaskWidget::setMaskGeometry(const QRect& rect)
{
    // A hidden mask only remembers the rectangle, and showEvent applies it later.
    m_maskRect = rect;
    if (isVisible())
        setGeometry(rect);
}

// Prefers the classroom window, then the parent, then the active window; the result can be null.
QWidget* CMaskWidget::referenceWindow() const
{
    QWidget* classroom = CYqYavCore::instance()->classroomWindow.data();
    if (classroom && classroom->isWidgetType())
        return classroom;
    if (parentWidget())
        return parentWidget();
    return QApplication::activeWindow();
}

void CMaskWidget::resetMaskGeometryByParent()
{
    QWidget* reference = referenceWindow();
    if (!reference)
        return;
    // A window without this property gives 0 and no inset. An odd margin is split unevenly: 9
    // becomes 4 at the top left and 5 at the bottom right, so a base of 100 by 100 gives a mask of
    // 91 by 91.
    const int margin = reference->property("windowShadowMargin").toInt();
    const QRect base = m_maskRect.isValid() ? m_maskRect : reference->geometry();
    const int near = margin / 2;
    const int far = margin - near;
    setGeometry(QRect(base.topLeft() + QPoint(near, near), base.bottomRight() - QPoint(far, far)));
}

bool CMaskWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_widget && watched == m_widget) {
        if (event->type() == QEvent::Hide)
            hide();
        else if (event->type() == QEvent::Show) {
            show();
            // Shown after the box, the mask would cover it where no window manager restacks.
            if (m_widget->isWindow())
                m_widget->raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool CMaskWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    // A click on the mask or its activation would leave it in front, so the covered window is
    // raised again.
    case QEvent::WindowActivate:
        if (m_widget && m_widget->isWindow()) {
            m_widget->raise();
            QWidget* reference = referenceWindow();
            if (reference && !reference->isVisible())
                reference->activateWindow();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void CMaskWidget::closeEvent(QCloseEvent* event)
{
    // The dialog above decides, as if the window manager had asked it; a cover alone goes.
    QPointer<QWidget> covered = m_widget;
    // The callback holds a QPointer copy, which turns null if the dialog is destroyed before it
    // runs.
    if (covered && covered->isWindow()
        && OutsideClose::divert(this, event, [covered] { OutsideClose::askFromOutside(covered); }))
        return;
    QWidget::closeEvent(event);
}

void CMaskWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

void CMaskWidget::showEvent(QShowEvent* event)
{
    // Done at every show, because the reference window may have moved or changed size while the
    // mask was hidden.
    resetMaskGeometryByParent();
    QWidget::showEvent(event);
}
