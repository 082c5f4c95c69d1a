#pragma once

#include "capturebutton.h"
#include "yqscreenshot_global.h"

#include <QObject>

class CaptureTool;

/// Turns a button type into a new tool.
class YQSCREENSHOT_EXPORT ToolFactory : public QObject
{
    Q_OBJECT
public:
    explicit ToolFactory(QObject *parent = nullptr);
    /// A new tool with `parent`, or null for a value outside 0 to 17.
    CaptureTool *CreateTool(CaptureButton::ButtonType t, QObject *parent = nullptr);
};
