/*
 * Maps each capture button type to a newly allocated tool through one switch. The factory keeps no
 * list of what it makes: the parent passed in owns the tool, and without a parent the caller does.
 */
#include "toolfactory.h"

#include "actiontools.h"
#include "drawingtools.h"

ToolFactory::ToolFactory(QObject *parent) : QObject(parent) {}

// Each call allocates again, so two calls with one type give two independent tools. A new button
// type needs its own case here, or its button gets null.
CaptureTool *ToolFactory::CreateTool(CaptureButton::ButtonType t, QObject *parent)
{
    switch (t) {
    case CaptureButton::TYPE_PENCIL: return new PencilTool(parent);
    case CaptureButton::TYPE_DRAWER: return new LineTool(parent);
    case CaptureButton::TYPE_ARROW: return new ArrowTool(parent);
    case CaptureButton::TYPE_SELECTION: return new SelectionTool(parent);
    case CaptureButton::TYPE_RECTANGLE: return new RectangleTool(parent);
    case CaptureButton::TYPE_CIRCLE: return new CircleTool(parent);
    case CaptureButton::TYPE_MARKER: return new MarkerTool(parent);
    case CaptureButton::TYPE_SELECTIONINDICATOR: return new SizeIndicatorTool(parent);
    case CaptureButton::TYPE_MOVESELECTION: return new MoveTool(parent);
    case CaptureButton::TYPE_UNDO: return new UndoTool(parent);
    case CaptureButton::TYPE_COPY: return new CopyTool(parent);
    case CaptureButton::TYPE_SAVE: return new SaveTool(parent);
    case CaptureButton::TYPE_EXIT: return new ExitTool(parent);
    case CaptureButton::TYPE_IMAGEUPLOADER: return new ImgurUploaderTool(parent);
    case CaptureButton::TYPE_SEND: return new SendTool(parent);
    case CaptureButton::TYPE_BLUR: return new BlurTool(parent);
    case CaptureButton::TYPE_REDO: return new RedoTool(parent);
    case CaptureButton::TYPE_PIN: return new PinTool(parent);
    }
    // Reached when the value matches no case, for instance a number cast to the enum, so callers
    // should test the result.
    return nullptr;
}
