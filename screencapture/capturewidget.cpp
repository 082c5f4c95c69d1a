/*
 * Shows the grabbed desktop in a widget where the user frames an area, draws on it, and copies or
 * saves it. Mouse events either shape the selection frame or, while a button is active, feed a
 * fresh copy of its tool; a valid stroke becomes a command on the undo stack that changes the
 * screenshot. Tools answer through requests, which one handler turns into actions on the widget.
 * Painting reads the same shared context that the handlers write. The outcome is reported from the
 * destructor, so the done flag must be set before the widget goes.
 */
#include "capturewidget.h"

#include "buttonhandler.h"
#include "colorpicker.h"
#include "globalvalues.h"
#include "hovereventfilter.h"
#include "markwidget.h"
#include "modificationcommand.h"
#include "notifierbox.h"
#include "screengrabber.h"
#include "screenshotsaver.h"
#include "selectionwidget.h"
#include "systemnotification.h"
#include "utilitypanel.h"

#include <QApplication>
#include <QBuffer>
#include <QDebug>
#include <QDesktopWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QUndoView>

#include <algorithm>

namespace {

constexpr int toolbarWidth = 166;
constexpr int toolbarHeight = 40;
constexpr int toolbarEndPadding = 19;   // after the last button: 166 = 33 + 24 + 30 + 60 + 19

} // namespace

CaptureWidget::CaptureWidget(int type, uint id, const QString &savePath, bool fullScreen, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
{
    m_eventFilter = new HoverEventFilter(this);
    connect(m_eventFilter, &HoverEventFilter::hoverIn, this, &CaptureWidget::childEnter);
    connect(m_eventFilter, &HoverEventFilter::hoverOut, this, &CaptureWidget::childLeave);
    // close() therefore also destroys the widget, and its destructor is what tells the host how
    // the capture ended.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, move events arrive only while a button is held, and neither the handle
    // cursors nor the mouse preview would follow the pointer.
    setMouseTracking(true);
    initWidget();

    m_context.widgetRect = rect();
    m_context.color = m_config.drawColorValue();
    m_context.savePath = savePath;
    m_context.screenOrigin = mapToGlobal(QPoint(0, 0));
    m_context.cursorPos = mapFromGlobal(QCursor::pos());
    m_context.thickness = m_config.drawThicknessValue();
    m_context.fullScreen = fullScreen;

    initShortcuts();

    if (fullScreen) {
        m_context.scaleRatio = 1.0;
        m_context.captureType = type;
        bool ok = true;
        m_context.screenshot = ScreenGrabber().grabEntireDesktop(1.0, ok);
        if (!ok) {
            SystemNotification().sendMessage(tr("Unable to capture screen"));
            close();   // deleted once control returns to the event loop
        }
        // The undo commands are given a pointer to `screenshot`, not to this second pixmap.
        m_context.grabbedScreenshot = m_context.screenshot;
        // setWindowFlags() hides a widget, so whoever creates the capture has to show it
        // afterwards.
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint
                       | Qt::WindowStaysOnTopHint);
        qDebug() << "CaptureWidget, before resize ,size:" << size();
        resize(m_context.selectedScreenshotArea().size());
        qDebug() << "CaptureWidget, after resize ,size:" << size();
    }

    m_buttonHandler = new ButtonHandler(this);

    m_toolbar = new QLabel(this);
    m_toolbar->setObjectName(QStringLiteral("captureToolbar"));
    m_toolbar->setCursor(Qt::ArrowCursor);
    m_toolbar->setStyleSheet(QStringLiteral("background-color:#000000;border:0px;"));
    m_toolbar->hide();

    m_remarkBox = new MarkWidget(this);
    m_remarkBox->setCursor(Qt::ArrowCursor);
    m_remarkBox->hide();
    connect(m_remarkBox->textEdit(), &QTextEdit::textChanged, this,
            [this] { m_context.remark = m_remarkBox->textEdit()->toPlainText(); });

    // Needs m_buttonHandler to exist, and sets m_uiColor, which the selection widget below is
    // constructed with. Moving it past either point breaks one of the two.
    updateButtons();

    // With a full-screen capture there is one region per screen, in desktop coordinates; otherwise
    // the widget's own rectangle is the only one.
    QVector<QRect> areas;
    if (fullScreen) {
        for (QScreen *screen : QGuiApplication::screens())
            areas.append(screen->geometry());
    } else {
        areas.append(rect());
    }
    m_buttonHandler->updateScreenRegions(areas);
    m_buttonHandler->hide();

    m_selection = new SelectionWidget(m_uiColor, this);
    // At the end of the glide the toolbar is placed around the new frame, as after a release
    // (placing the buttons by the ring would move them out of the toolbar that holds them), and
    // the selection follows the frame.
    connect(m_selection, &SelectionWidget::animationEnded, this, &CaptureWidget::placeToolbar);
    m_selection->hide();
    m_selection->setGeometry(QRect());
    updateCursor();

    m_colorPicker = new ColorPicker(this);
    connect(m_colorPicker, &ColorPicker::colorSelected, this, &CaptureWidget::setDrawColor);
    m_colorPicker->hide();

    m_notifierBox = new NotifierBox(this);
    m_notifierBox->hide();

    // Pushing, undoing and redoing all change the index, so this one connection repaints for each.
    // That is why undo() and redo() don't call update() themselves.
    connect(&m_undoStack, &QUndoStack::indexChanged, this, [this](int) { update(); });

    m_panel = new UtilityPanel(this);
    makeChild(m_panel);
    QScreen *primary = QGuiApplication::primaryScreen();
    // The panel sits on the primary screen, which need not start at the left end of the desktop.
    // The origin is a global position here and is mapped to widget coordinates when the geometry
    // is set.
    const QPoint panelOrigin = fullScreen && primary ? primary->geometry().topLeft() : QPoint(0, 0);
    const int panelHeight = fullScreen && primary ? primary->geometry().height() : height();
    m_panel->setGeometry(QRect(mapFromGlobal(panelOrigin), QSize(3 * m_colorPicker->width(), panelHeight)));
    auto *history = new QUndoView(&m_undoStack, this);
    m_panel->pushWidget(history);
}

// Emits exactly one of the two signals, chosen by m_captureDone. The image is encoded here, so
// strokes made up to the end are in it. The thickness is written to the configuration only now,
// not at each turn of the wheel.
CaptureWidget::~CaptureWidget()
{
    if (m_captureDone) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        m_context.selectedScreenshotArea().save(&buffer, "PNG");
        emit captureTaken(m_id, bytes);
    } else {
        emit captureFailed(m_id);
    }
    m_config.setdrawThickness(m_context.thickness);
}

// Creates a button for each type in the configuration and wires it up. A button may have no tool,
// in which case only its press is connected. The connection made here is to the button's own tool;
// the copies made for drawing get theirs in mousePressEvent().
void CaptureWidget::updateButtons()
{
    m_uiColor = m_config.uiMainColorValue();
    QVector<CaptureButton *> buttons;
    for (const CaptureButton::ButtonType t : m_config.getButtons()) {
        auto *b = new CaptureButton(t, this);
        if (t == CaptureButton::TYPE_SELECTIONINDICATOR)
            m_sizeIndButton = b;
        makeChild(b);
        connect(b, &CaptureButton::pressedButton, this, &CaptureWidget::setState);
        if (b->tool())
            connect(b->tool(), &CaptureTool::requestAction, this, &CaptureWidget::handleButtonSignal);
        buttons.append(b);
    }
    m_buttonHandler->setButtons(buttons);
}

QPixmap CaptureWidget::pixmap()
{
    return m_context.selectedScreenshotArea();
}

// The selection in device pixels of the screenshot, or a null rectangle while no selection is
// shown. Each value is truncated by itself: at a ratio of 1.5, a left edge of 101 becomes 151 and
// a width of 101 also becomes 151.
QRect CaptureWidget::extendedSelection() const
{
    if (!m_selection->isVisible())
        return QRect();
    const QRect r = m_selection->geometry();
    const double k = m_context.screenshot.devicePixelRatio();
    return QRect(static_cast<int>(r.left() * k), static_cast<int>(r.top() * k), static_cast<int>(r.width() * k),
                 static_cast<int>(r.height() * k));
}

void CaptureWidget::initShortcuts()
{
    // The slot parameter is `auto` because the member pointers differ in type: close() returns
    // bool, the others void. Each shortcut is a child of the widget and goes with it.
    auto add = [this](const QKeySequence &keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    add(QKeySequence(tr("Ctrl+Q")), &CaptureWidget::close);
    add(QKeySequence(tr("Ctrl+W")), &CaptureWidget::show);
    add(QKeySequence(tr("Ctrl+S")), &CaptureWidget::saveScreenshot);
    add(QKeySequence(tr("Ctrl+C")), &CaptureWidget::copyScreenshot);
    add(QKeySequence(tr("Ctrl+Z")), &CaptureWidget::undo);
    add(QKeySequence(tr("Ctrl+Shift+Z")), &CaptureWidget::redo);
    // Shift with an arrow key resizes through these shortcuts; the plain arrow keys are left to
    // keyPressEvent(), which moves the frame.
    add(QKeySequence(Qt::SHIFT + Qt::Key_Right), &CaptureWidget::rightResize);
    add(QKeySequence(Qt::SHIFT + Qt::Key_Left), &CaptureWidget::leftResize);
    add(QKeySequence(Qt::SHIFT + Qt::Key_Up), &CaptureWidget::upResize);
    add(QKeySequence(Qt::SHIFT + Qt::Key_Down), &CaptureWidget::downResize);
    add(QKeySequence(Qt::Key_Space), &CaptureWidget::togglePanel);
    add(QKeySequence(Qt::Key_Escape), &CaptureWidget::close);
    add(QKeySequence(Qt::Key_Return), &CaptureWidget::copyScreenshot);
}

void CaptureWidget::initWidget() {}

// Seven tenths of the application font's line height, truncated: a height of 17 gives 11.9 and so
// 11.
int CaptureWidget::handleSize()
{
    return static_cast<int>(QFontMetrics(QApplication::font()).height() * 0.7);
}

// Changing the parent hides a widget, so one that should be seen must be shown after this call.
// The event filter switches the mouse preview off while the pointer is over the child.
void CaptureWidget::makeChild(QWidget *w)
{
    w->setParent(this);
    w->installEventFilter(m_eventFilter);
}

// Paints in layers: screenshot, then the current stroke or the mouse preview, then the veil
// outside the selection, then the handles. Strokes outside the frame are thus dimmed like the rest
// of the picture.
void CaptureWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole desktop over the whole screen. (Drawn into the primary screen's rectangle, a
    // desktop of several screens would be squeezed onto the first one, and what is selected
    // would not be what is saved.) On one screen both rectangles are the same.
    painter.drawPixmap(rect(), m_context.screenshot);

    // A stroke in progress is not yet part of the screenshot, so it is drawn again at each
    // repaint. save() and restore() keep the tool's pen, brush and clip out of the veil drawn
    // below.
    if (m_activeTool && m_mouseIsClicked) {
        painter.save();
        m_activeTool->process(painter, m_context.screenshot, false);
        painter.restore();
    } else if (m_activeButton && m_activeButton->tool() && m_activeButton->tool()->showMousePreview()
               && m_previewEnabled) {
        painter.save();
        m_activeButton->tool()->paintMousePreview(painter, m_context);
        painter.restore();
    }

    const QColor veil(0, 0, 0, m_opacity);
    painter.setBrush(veil);
    // The clear hole is one pixel smaller than the frame at the right and bottom: a selection over
    // x 10 to 109 leaves 10 to 108 undimmed.
    QRect frame = m_selection->geometry().normalized();
    frame.setRight(frame.right() - 1);
    frame.setBottom(frame.bottom() - 1);
    QRegion dimmed(rect());
    if (m_selection->isVisible())
        dimmed = dimmed.subtracted(QRegion(frame));
    painter.setClipRegion(dimmed);
    // The rectangle is placed so that its outline falls outside the widget. At a width of 100 the
    // outline runs at x = -1 and x = 100, and the fill covers 0 to 99.
    painter.drawRect(QRect(QPoint(-1, -1), QPoint(width() - 1, height() - 1)));
    // Undoes the veil's clip, which would cut off whatever part of a handle lies inside the frame.
    painter.setClipRect(rect());

    if (m_selection->isVisible()) {
        painter.setPen(m_uiColor);
        painter.setBrush(m_uiColor);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QRect &handle : m_selection->handlerAreas())
            painter.drawRoundedRect(handle, 100, 100, Qt::RelativeSize);
    }
}

// The first match wins: a grab in progress, then an active button, then the handle under the
// pointer, then the inside of the frame. m_mouseSide must be up to date before the call.
void CaptureWidget::updateCursor()
{
    if (m_grabbing) {
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (m_activeButton) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    switch (m_mouseSide) {
    case SelectionWidget::SIDE_TOPLEFT:
    case SelectionWidget::SIDE_BOTTOMRIGHT:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case SelectionWidget::SIDE_BOTTOMLEFT:
    case SelectionWidget::SIDE_TOPRIGHT:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case SelectionWidget::SIDE_TOP:
    case SelectionWidget::SIDE_BOTTOM:
        setCursor(Qt::SizeVerCursor);
        break;
    case SelectionWidget::SIDE_LEFT:
    case SelectionWidget::SIDE_RIGHT:
        setCursor(Qt::SizeHorCursor);
        break;
    default:
        if (m_selection && m_selection->isVisible() && m_selection->geometry().contains(m_context.cursorPos))
            setCursor(Qt::OpenHandCursor);
        else
            setCursor(Qt::ArrowCursor);
        break;
    }
}

void CaptureWidget::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        updateCursor();
        return;
    }
    m_mouseIsClicked = true;
    // A press may come without a move before it (touch, tablet): the drag starts here.
    m_context.cursorPos = e->pos();
    if (m_activeButton) {
        // Only a stroke that ended invalid is still here; a valid one was passed to its command
        // and the pointer cleared.
        if (m_activeTool)
            m_activeTool->deleteLater();
        // Every drag draws with its own copy, so that a finished stroke on the undo stack keeps
        // its points when the next one starts.
        m_activeTool = m_activeButton->tool() ? m_activeButton->tool()->copy(this) : nullptr;
        if (m_activeTool) {
            // A copy does not inherit signal connections, so without this its requests would go
            // nowhere.
            connect(m_activeTool.data(), &CaptureTool::requestAction, this, &CaptureWidget::handleButtonSignal);
            m_activeTool->drawStart(m_context);
        }
    } else {
        m_dragStartPoint = e->pos();
        m_selection->saveGeometry();
        // A press on a handle counts as a grab even if the handle reaches beyond the frame, hence
        // the second test. m_mouseSide comes from the last move without a button held.
        if (!m_selection->geometry().contains(e->pos()) && m_mouseSide == SelectionWidget::SIDE_NONE) {
            m_selection->setGeometry(QRect(e->pos(), e->pos()));
            // The frame stays hidden until the first move, so a plain click outside the old frame
            // leaves no selection and the release places no toolbar.
            m_selection->setVisible(false);
            m_newSelection = true;
            m_buttonHandler->hide();
            m_toolbar->hide();
            update();
        } else {
            m_grabbing = true;
        }
    }
    updateCursor();
}

// Handles four cases in turn: shaping the selection, extending a stroke, refreshing the mouse
// preview, and finding the handle under the pointer. The position is stored first because painting
// and the cursor choice read it from the context.
void CaptureWidget::mouseMoveEvent(QMouseEvent *e)
{
    m_context.cursorPos = e->pos();

    if (m_mouseIsClicked && !m_activeButton) {
        const QRect before = m_selection->isVisible() ? m_selection->geometry() : QRect();
        // Hidden during the drag; mouseReleaseEvent() takes the hidden buttons as its cue to place
        // the toolbar again.
        if (m_buttonHandler->isVisible()) {
            m_buttonHandler->hide();
            m_toolbar->hide();
        }
        if (m_newSelection) {
            m_selection->setVisible(true);
            m_selection->setGeometry(QRect(m_dragStartPoint, m_context.cursorPos).normalized());
            updateSelectionArea(before);
        } else if (m_mouseSide == SelectionWidget::SIDE_NONE) {
            // Moving: pushed against a screen edge the frame shrinks rather than stops.
            QRect r = m_selection->savedGeometry().normalized();
            // The offset is counted from the press and applied to the saved frame, so a frame
            // shrunk at an edge regains its size when the pointer returns. For instance, x 50 to
            // 149 moved by -80 becomes -30 to 69, and setLeft(0) cuts it to 0 to 69, 70 pixels
            // wide.
            r.moveTo(r.topLeft() + (m_context.cursorPos - m_dragStartPoint));
            const QRect bounds = rect();
            if (r.left() < 0)
                r.setLeft(0);
            else if (r.right() > bounds.right())
                r.setRight(bounds.right());
            if (r.top() < 0)
                r.setTop(0);
            else if (r.bottom() > bounds.bottom())
                r.setBottom(bounds.bottom());
            m_selection->setGeometry(r.normalized().intersected(bounds));
            updateSelectionArea(before);
        } else {
            QRect r = m_selection->savedGeometry();
            const QPoint d = m_context.cursorPos - m_dragStartPoint;
            // With Shift held, the opposite edge moves the other way and the centre stays put.
            // Dragging the top of a frame from y 100 to 199 up by 10 gives 90 to 209, a height of
            // 120 instead of 100.
            const bool symmetric = e->modifiers() & Qt::ShiftModifier;
            auto moveTop = [&](int dy) { r.setTop(r.top() + dy); if (symmetric) r.setBottom(r.bottom() - dy); };
            auto moveBottom = [&](int dy) { r.setBottom(r.bottom() + dy); if (symmetric) r.setTop(r.top() - dy); };
            auto moveLeft = [&](int dx) { r.setLeft(r.left() + dx); if (symmetric) r.setRight(r.right() - dx); };
            auto moveRight = [&](int dx) { r.setRight(r.right() + dx); if (symmetric) r.setLeft(r.left() - dx); };
            switch (m_mouseSide) {
            case SelectionWidget::SIDE_TOPLEFT: moveTop(d.y()); moveLeft(d.x()); break;
            case SelectionWidget::SIDE_BOTTOMLEFT: moveLeft(d.x()); moveBottom(d.y()); break;
            case SelectionWidget::SIDE_TOPRIGHT: moveTop(d.y()); moveRight(d.x()); break;
            case SelectionWidget::SIDE_BOTTOMRIGHT: moveBottom(d.y()); moveRight(d.x()); break;
            case SelectionWidget::SIDE_TOP: moveTop(d.y()); break;
            case SelectionWidget::SIDE_BOTTOM: moveBottom(d.y()); break;
            case SelectionWidget::SIDE_LEFT: moveLeft(d.x()); break;
            case SelectionWidget::SIDE_RIGHT: moveRight(d.x()); break;
            default: break;
            }
            m_selection->setGeometry(r.intersected(rect()).normalized());
            updateSelectionArea(before);
        }
        return;
    }
    if (m_mouseIsClicked && m_activeTool) {
        m_activeTool->drawMove(e->pos());
        update();
        // Buttons lying inside the selection give way while the stroke passes over them and come
        // back once the pointer has left their place.
        if (m_buttonHandler->buttonsAreInside()) {
            if (m_buttonHandler->contains(m_context.cursorPos)) {
                m_buttonHandler->hide();
                m_toolbar->hide();
            } else {
                m_buttonHandler->show();
                m_toolbar->show();
            }
        }
        return;
    }
    if (m_activeButton && m_activeButton->tool() && m_activeButton->tool()->showMousePreview()) {
        update();
        return;
    }
    if (!m_selection->isVisible())
        return;
    // Kept for the next press, which uses it to tell a resize from a move.
    m_mouseSide = m_selection->getMouseSide(m_context.cursorPos);
    updateCursor();
}

void CaptureWidget::updateSelectionArea(const QRect &before)
{
    // Only the frame's old and new places change (veil and handles): repainting just those keeps
    // a move cheap on large desktops.
    const int margin = GlobalValues::buttonBaseSize();
    const QMargins grow(margin, margin, margin, margin);
    QRegion dirty(m_selection->geometry() + grow);
    // Null when the selection was hidden before the move; there is then no old place to repaint.
    if (!before.isNull())
        dirty += before + grow;
    update(dirty);
}

void CaptureWidget::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::RightButton) {
        m_colorPicker->hide();
    } else if (m_mouseIsClicked && m_activeTool) {
        m_activeTool->drawEnd(m_context.cursorPos);
        if (m_activeTool->isValid()) {
            // push() runs the command's redo() at once, which applies the stroke, and it discards
            // commands that had been undone.
            m_undoStack.push(new ModificationCommand(&m_context.screenshot, m_activeTool));
            m_activeTool = nullptr;   // owned by the command now
        }
    }
    if (!m_buttonHandler->isVisible() && m_selection->isVisible())
        placeToolbar();
    m_mouseIsClicked = false;
    m_newSelection = false;
    m_grabbing = false;
    updateCursor();
}

// Besides placing the bar, this clips the frame to the widget and copies it to the context. The
// drag handlers don't update the context, so every change of the selection has to end here, or
// tools would be given the old area.
void CaptureWidget::placeToolbar()
{
    // Lined up from x = 33 with 30 pixels between them; the bar is 166 wide, wider when more
    // buttons than that holds are configured, so that none is cut off.
    int needed = 33;
    for (int i = 0; i < m_buttonHandler->size(); ++i)
        needed += m_buttonHandler->buttonAt(i)->width() + 30;
    // The loop adds a gap after the last button too, which is taken off again. Three buttons 24
    // wide give 33 + 3 * 54 = 195, and 195 - 30 + 19 = 184 pixels.
    m_toolbar->resize(std::max(toolbarWidth, needed - 30 + toolbarEndPadding), toolbarHeight);
    m_toolbar->setStyleSheet(QStringLiteral("background:#ffffff;border-radius: 4px;"));
    const QRect frame = m_selection->geometry();
    // The screen that holds the selection decides: below the selection when the bar fits above
    // that screen's bottom, inside its bottom otherwise; flush with the selection's right side,
    // but never beyond that screen's sides, so that the exit and send buttons stay in reach.
    QRect area = rect();
    // There may be no screen at the frame's centre, for instance in a gap between screens of
    // different heights; the whole widget is then the area.
    if (QScreen *holder = QGuiApplication::screenAt(mapToGlobal(frame.center())))
        area = QRect(mapFromGlobal(holder->geometry().topLeft()), holder->geometry().size()).intersected(rect());
    if (area.isEmpty())
        area = rect();
    const int top = frame.bottom() + 41 <= area.bottom() + 1 ? frame.bottom() + 6 : frame.bottom() - 39;
    // The outer max lets the left side win. With the area starting at 0, a frame whose right edge
    // is 99 would put a bar of 166 at -67, so it goes to 0.
    const int left = std::max(area.left(), std::min(frame.right() - m_toolbar->width(), area.right() + 1 - m_toolbar->width()));
    m_toolbar->move(left, top);
    m_toolbar->show();

    m_selection->setGeometry(m_selection->geometry().intersected(rect()));
    m_context.selection = m_selection->geometry();

    int x = 33;
    for (int i = 0; i < m_buttonHandler->size(); ++i) {
        CaptureButton *b = m_buttonHandler->buttonAt(i);
        // Positions below are relative to the bar. Changing the parent hides a button, which is
        // why the handler's show() comes after the loop.
        b->setParent(m_toolbar);
        b->move(x, (m_toolbar->height() - 24) / 2);
        x += b->width() + 30;
    }
    m_selection->setStyleSheet(QStringLiteral("QWidget{border:2px solid #6DC0E0;}"));
    m_buttonHandler->show();
}

void CaptureWidget::selectionChangedByKeys(bool resized)
{
    if (resized)
        updateSizeIndicator();
    placeToolbar();
    update();
}

// Moves the frame by one pixel per key event and keeps its size. At the widget's edge the step
// stays null and nothing is placed or repainted.
void CaptureWidget::keyPressEvent(QKeyEvent *e)
{
    if (!m_selection->isVisible())
        return;
    const QRect frame = m_selection->geometry();
    QPoint step;
    switch (e->key()) {
    case Qt::Key_Left:
        if (frame.left() >= 1)
            step = QPoint(-1, 0);
        break;
    case Qt::Key_Up:
        if (frame.top() >= 1)
            step = QPoint(0, -1);
        break;
    case Qt::Key_Right:
        if (frame.right() < rect().right())
            step = QPoint(1, 0);
        break;
    case Qt::Key_Down:
        if (frame.bottom() < rect().bottom())
            step = QPoint(0, 1);
        break;
    default:
        return;
    }
    if (step.isNull())
        return;
    m_selection->move(frame.topLeft() + step);
    selectionChangedByKeys(false);
}

// The margins are added to the frame, so a negative one pulls that edge inwards. Only the right
// and bottom edges are changed by the callers, which also work out the limit and pass it as
// `allowed`.
void CaptureWidget::resizeSelection(const QMargins &change, bool allowed)
{
    if (!m_selection->isVisible() || !allowed)
        return;
    m_selection->setGeometry(m_selection->geometry() + change);
    selectionChangedByKeys(true);
}

void CaptureWidget::leftResize()
{
    const QRect r = m_selection->geometry();
    // Moves the right edge left, from x 10 to 109 down to 10 to 108, and stops when the frame is
    // one pixel wide.
    resizeSelection(QMargins(0, 0, -1, 0), r.left() < r.right());
}

void CaptureWidget::rightResize()
{
    resizeSelection(QMargins(0, 0, 1, 0), m_selection->geometry().right() < rect().right());
}

void CaptureWidget::upResize()
{
    const QRect r = m_selection->geometry();
    resizeSelection(QMargins(0, 0, 0, -1), r.top() < r.bottom());
}

void CaptureWidget::downResize()
{
    resizeSelection(QMargins(0, 0, 0, 1), m_selection->geometry().bottom() < rect().bottom());
}

// Shows the size in device pixels: 300 x 200 at a ratio of 2 reads 600 over 400. Without a visible
// selection it reads 0 over 0, and without an indicator button nothing happens.
void CaptureWidget::updateSizeIndicator()
{
    if (!m_sizeIndButton)
        return;
    const QRect r = m_selection->isVisible() ? m_selection->geometry() : QRect();
    const double k = m_context.screenshot.devicePixelRatio();
    m_sizeIndButton->setText(QStringLiteral("%1\n%2")
                                 .arg(static_cast<int>(r.width() * k))
                                 .arg(static_cast<int>(r.height() * k)));
}

void CaptureWidget::wheelEvent(QWheelEvent *e)
{
    // A usual wheel notch is 120 units, so three notches from 98 give 101, held to 100. The
    // division is in integers: a delta of 40 changes nothing.
    m_context.thickness = std::clamp(m_context.thickness + e->angleDelta().y() / 120, 0, 100);
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect screenGeometry = screen ? screen->geometry() : QRect();
    const int offset = m_notifierBox->width() / 4;
    m_notifierBox->move(mapFromGlobal(screenGeometry.topLeft()) + QPoint(offset, offset));
    m_notifierBox->showMessage(QString::number(m_context.thickness));
    if (m_activeButton && m_activeButton->tool() && m_activeButton->tool()->showMousePreview())
        update();
}

void CaptureWidget::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    m_context.widgetRect = rect();
    m_context.screenOrigin = mapToGlobal(QPoint(0, 0));
    if (m_panel)
        m_panel->setFixedHeight(height());
    // A full-screen capture keeps the regions taken from the screens in the constructor.
    if (!m_context.fullScreen && m_buttonHandler)
        m_buttonHandler->updateScreenRegions(rect());
}

void CaptureWidget::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    m_context.screenOrigin = mapToGlobal(QPoint(0, 0));
}

// Runs the button's tool, then closes or switches the active button as the tool asks. Pressing the
// active button again deactivates it, and drags then work on the selection once more.
void CaptureWidget::setState(CaptureButton *b)
{
    if (!b)
        return;
    for (int i = 0; i < m_buttonHandler->size(); ++i)
        m_buttonHandler->buttonAt(i)->updateNormalCss();
    CaptureTool *tool = b->tool();
    if (!tool)
        return;
    QPointer<CaptureButton> button(b);
    enterBusy();
    processTool(tool);   // may call the host's callback or wait in a save dialog
    // While the tool ran, the host may have asked for the widget's destruction or the button may
    // have been deleted; neither may be touched further.
    if (!leaveBusy() || !button)
        return;
    // close() leaves the deletion to the event loop, so the rest of this method may still use the
    // members.
    if (tool->closeOnButtonPressed())
        close();
    if (!tool->isSelectable())
        return;
    if (b == m_activeButton) {
        b->updateHighCss();
        m_activeButton = nullptr;
    } else {
        if (m_activeButton)
            m_activeButton->updateNormalCss();
        m_activeButton = b;
        b->updateHighCss();
    }
    update();
}

void CaptureWidget::processTool(CaptureTool *t)
{
    const QPointer<CaptureTool> previous = m_activeTool;
    // Requests sent from pressed() arrive directly, and the handler asks m_activeTool for its
    // widget. The former value must be put back, or the next press would delete the button's own
    // tool as a leftover stroke.
    m_activeTool = t;
    t->pressed(m_context);
    m_activeTool = previous;
    if (QWidget *config = t->configurationWidget())
        m_panel->addToolWidget(config);
}

void CaptureWidget::handleButtonSignal(CaptureTool::Request r)
{
    switch (r) {
    case CaptureTool::REQ_CLOSE_CAPTURE:
        close();
        break;
    case CaptureTool::REQ_HIDE_CAPTURE:
        hide();
        break;
    case CaptureTool::REQ_SELECT_ALL:
        m_selection->setGeometryAnimated(rect());
        break;
    case CaptureTool::REQ_HIDE_SELECTION:
        // The hidden frame keeps its geometry, so a press inside it would count as a grab. While
        // this flag is set, a drag draws a new frame instead.
        m_newSelection = true;
        m_selection->setVisible(false);
        updateCursor();
        break;
    case CaptureTool::REQ_UNDO:
        m_undoStack.undo();
        update();
        break;
    case CaptureTool::REQ_REDO:
        m_undoStack.redo();
        update();
        break;
    case CaptureTool::REQ_CLEAR_MODIFICATIONS:
        // Undoes every command but leaves them on the stack, so they can still be redone.
        m_undoStack.setIndex(0);
        update();
        break;
    case CaptureTool::REQ_MOVE_MODE:
        // The button is already active, so for a selectable tool this takes the branch of
        // setState() that clears it.
        if (m_activeButton)
            setState(m_activeButton);
        break;
    case CaptureTool::REQ_TOGGLE_PANEL:
        togglePanel();
        break;
    case CaptureTool::REQ_REDRAW:
        update();
        break;
    case CaptureTool::REQ_CAPTURE_DONE:
        // Only records the outcome; closing takes a request of its own or a tool with
        // closeOnButtonPressed().
        m_captureDone = true;
        break;
    case CaptureTool::REQ_ADD_CHILD_WIDGET:
        if (m_activeTool) {
            if (QWidget *w = m_activeTool->widget()) {
                makeChild(w);
                w->move(m_context.cursorPos);
                w->show();
            }
        }
        break;
    case CaptureTool::REQ_ADD_EXTERNAL_WIDGET:
        if (m_activeTool) {
            if (QWidget *w = m_activeTool->widget()) {
                // The widget has no parent here, so this connection is what deletes it along with
                // the capture.
                connect(this, &QObject::destroyed, w, &QObject::deleteLater);
                w->show();
            }
        }
        break;
    case CaptureTool::REQ_ADD_WINDOW:
        if (m_activeTool) {
            if (QWidget *w = m_activeTool->widget()) {
                // Unlike the two cases above, this window outlives the capture and is deleted when
                // it is closed itself.
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->show();
            }
        }
        break;
    default:
        break;
    }
}

bool CaptureWidget::isBusy() const
{
    return m_busyDepth > 0;
}

// The caller must not use the widget afterwards: when idle it is deleted on the spot, and the
// result signal is sent from within this call.
void CaptureWidget::destroyWhenIdle()
{
    if (!isBusy()) {
        delete this;
        return;
    }
    // A deferred delete now would be run by the dialog's own event loop, under the code that
    // waits for it: the deletion waits for the busy part to return instead.
    m_destroyRequested = true;
    hide();
}

// A counter rather than a flag, because busy parts can nest, such as a save started by shortcut
// while a tool is waiting. The inner one's end must not release the outer one.
void CaptureWidget::enterBusy()
{
    ++m_busyDepth;
}

// Returns whether the caller may go on with the widget. With a destruction pending, a step from 2
// to 1 only returns false, and the step from 1 to 0 also schedules the deletion. It is deferred
// because the callers are still on the stack.
bool CaptureWidget::leaveBusy()
{
    if (--m_busyDepth > 0 || !m_destroyRequested)
        return !m_destroyRequested;
    deleteLater();
    return false;
}

void CaptureWidget::copyScreenshot()
{
    // Must be set before close(), since the destructor picks its signal by it.
    m_captureDone = true;
    ScreenshotSaver().saveToClipboard(m_context.selectedScreenshotArea());
    close();
}

void CaptureWidget::saveScreenshot()
{
    m_captureDone = true;
    // Takes the overlay away first, so that it doesn't cover the save dialog.
    hide();
    enterBusy();
    if (m_context.savePath.isEmpty())
        ScreenshotSaver().saveToFilesystemGUI(m_context.selectedScreenshotArea());
    else
        ScreenshotSaver().saveToFilesystem(m_context.selectedScreenshotArea(), m_context.savePath);
    // If destruction was requested during the dialog, the deletion is already scheduled and
    // close() is not needed.
    if (leaveBusy())
        close();
}

void CaptureWidget::undo()
{
    m_undoStack.undo();
}

void CaptureWidget::redo()
{
    m_undoStack.redo();
}

void CaptureWidget::togglePanel()
{
    m_panel->toggle();
}

// The repaint removes a preview already drawn next to the child the pointer has entered.
void CaptureWidget::childEnter()
{
    m_previewEnabled = false;
    update();
}

void CaptureWidget::childLeave()
{
    m_previewEnabled = true;
    update();
}

// The context carries the colour to the next stroke. Unlike the thickness, it is also written to
// the configuration at each choice.
void CaptureWidget::setDrawColor(const QColor &c)
{
    m_context.color = c;
    ConfigHandler().setDrawColor(c);
}
