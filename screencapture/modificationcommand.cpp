/*
 * Passes undo and redo of one drawing step to its tool.
 */
#include "modificationcommand.h"

#include "capturetool.h"

#include <QPainter>

ModificationCommand::ModificationCommand(QPixmap *image, CaptureTool *tool)
    : m_image(image)
    , m_tool(tool)
{
    setText(tool->name());
}

ModificationCommand::~ModificationCommand()
{
    delete m_tool;
}

void ModificationCommand::undo()
{
    m_tool->undo(*m_image);
}

// QUndoStack::push() calls redo() at once, so the first drawing takes this path too.
void ModificationCommand::redo()
{
    QPainter painter(m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    m_tool->process(painter, *m_image, true);
}
