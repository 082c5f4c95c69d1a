#pragma once

#include "capturebutton.h"
#include "capturecontext.h"
#include "capturetool.h"
#include "confighandler.h"
#include "yqscreenshot_global.h"

#include <QPointer>
#include <QUndoStack>
#include <QWidget>

class ButtonHandler;
class ColorPicker;
class HoverEventFilter;
class MarkWidget;
class NotifierBox;
class QLabel;
class SelectionWidget;
class UtilityPanel;

/// The interactive capture screen: a frameless, always-on-top window over the grabbed desktop
/// on which the user selects an area, draws on it and presses an action button. It deletes
/// itself when closed; its destructor reports the outcome. GUI thread only.
class YQSCREENSHOT_EXPORT CaptureWidget : public QWidget
{
    Q_OBJECT
public:
    /// With `fullScreen` the desktop is grabbed; otherwise nothing is grabbed and the screen's
    /// own rectangle is the only screen region.
    CaptureWidget(int type, uint id = 0, const QString &savePath = QString(), bool fullScreen = true,
                  QWidget *parent = nullptr);
    ~CaptureWidget() override;

    void updateButtons();
    /// The selected area of the working image.
    QPixmap pixmap();

    const CaptureContext &captureContext() const { return m_context; }
    /// The frame's geometry in device pixels, or the null rectangle while it is hidden.
    QRect extendedSelection() const;
    /// True while a button's tool or a save runs (the host's callback, or a modal dialog whose
    /// loop the screen waits in): the screen must then not be deleted under it.
    bool isBusy() const;
    /// Deletes the screen: at once, or while it is busy, hidden now and deleted (deferred) as
    /// soon as what keeps it busy has returned.
    void destroyWhenIdle();

signals:
    void captureTaken(uint id, QByteArray p);
    void captureFailed(uint id);

private slots:
    void copyScreenshot();
    void saveScreenshot();
    void undo();
    void redo();
    void togglePanel();
    void childEnter();
    void childLeave();
    void leftResize();
    void rightResize();
    void upResize();
    void downResize();
    void setState(CaptureButton *b);
    void processTool(CaptureTool *t);
    void handleButtonSignal(CaptureTool::Request r);
    void setDrawColor(const QColor &c);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void initShortcuts();
    void updateCursor();
    void makeChild(QWidget *w);
    int handleSize();
    void initWidget();
    void updateSizeIndicator();
    void updateSelectionArea(const QRect &before);
    /// Puts the toolbar under (or inside the bottom of) the frame, takes the frame's geometry
    /// as the selection and lines the buttons up in the toolbar.
    void placeToolbar();
    /// After a keyboard move or resize: what is saved follows what is shown, and so does the
    /// toolbar.
    void selectionChangedByKeys(bool resized);
    void resizeSelection(const QMargins &change, bool allowed);
    void enterBusy();
    /// Ends what enterBusy began; false when the screen is to go (its deletion is scheduled).
    bool leaveBusy();

    // All of the following: GUI thread only.
    CaptureContext m_context;
    QColor m_uiColor;
    int m_opacity = 70;
    bool m_mouseIsClicked = false;
    bool m_newSelection = false;
    bool m_grabbing = false;
    bool m_captureDone = false;
    bool m_previewEnabled = true;
    QUndoStack m_undoStack;
    QPointer<CaptureButton> m_sizeIndButton;
    QPointer<CaptureButton> m_activeButton;
    QPointer<CaptureTool> m_activeTool;
    QLabel *m_toolbar = nullptr;
    MarkWidget *m_remarkBox = nullptr;
    ButtonHandler *m_buttonHandler = nullptr;
    UtilityPanel *m_panel = nullptr;
    ColorPicker *m_colorPicker = nullptr;
    ConfigHandler m_config;
    NotifierBox *m_notifierBox = nullptr;
    HoverEventFilter *m_eventFilter = nullptr;
    SelectionWidget *m_selection = nullptr;
    QPoint m_dragStartPoint;
    int m_mouseSide = 8;   // SelectionWidget::SIDE_NONE
    uint m_id = 0;
    int m_busyDepth = 0;
    bool m_destroyRequested = false;
};
