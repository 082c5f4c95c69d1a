#pragma once

#include "yqscreenshot_global.h"

#include <QUndoCommand>

class CaptureTool;
class QPixmap;

/// One finished drawing drag as an undoable change of the image. Owns the tool.
class YQSCREENSHOT_EXPORT ModificationCommand : public QUndoCommand
{
public:
    ModificationCommand(QPixmap *image, CaptureTool *tool);
    ~ModificationCommand() override;

    void undo() override;
    void redo() override;

private:
    QPixmap *m_image;     // not owned: the capture screen's working image
    CaptureTool *m_tool;  // owned
};
