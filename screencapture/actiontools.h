/*
 * Declares the toolbar's action tools, which share one set of overrides supplied by a macro. Plain
 * tools need nothing more, while those that open a window also override widget() and hold the
 * selection between pressed() and that call. The macro is undefined at the end, so it cannot be
 * used outside this header.
 */
#pragma once

#include "capturetool.h"

// Ends inside a `public slots` section, so whatever follows it in a class needs an access
// specifier of its own; that is why the larger classes write `public:` again.
#define YQ_ACTION_TOOL_DECL(Class)                                                      \
public:                                                                                 \
    explicit Class(QObject *parent = nullptr);                                          \
    static QString nameID();                                                            \
    bool closeOnButtonPressed() const override;                                         \
    QIcon icon(const QColor &background, bool inEditor) const override;                 \
    QString cssStr(QString &folder, bool highlighted) const override;                   \
    QString name() const override;                                                      \
    QString description() const override;                                               \
    CaptureTool *copy(QObject *parent = nullptr) override;                              \
public slots:                                                                           \
    void pressed(const CaptureContext &context) override;

// This tool and the six after it hold no data; they differ only in the function bodies behind
// these declarations.
class YQSCREENSHOT_EXPORT UndoTool : public AbstractActionTool { Q_OBJECT YQ_ACTION_TOOL_DECL(UndoTool) };
class YQSCREENSHOT_EXPORT RedoTool : public AbstractActionTool { Q_OBJECT YQ_ACTION_TOOL_DECL(RedoTool) };
class YQSCREENSHOT_EXPORT MoveTool : public AbstractActionTool { Q_OBJECT YQ_ACTION_TOOL_DECL(MoveTool) };
class YQSCREENSHOT_EXPORT SizeIndicatorTool : public AbstractActionTool { Q_OBJECT YQ_ACTION_TOOL_DECL(SizeIndicatorTool) };
class YQSCREENSHOT_EXPORT ExitTool : public AbstractActionTool { Q_OBJECT YQ_ACTION_TOOL_DECL(ExitTool) };
class YQSCREENSHOT_EXPORT CopyTool : public AbstractActionTool { Q_OBJECT YQ_ACTION_TOOL_DECL(CopyTool) };
class YQSCREENSHOT_EXPORT SaveTool : public AbstractActionTool { Q_OBJECT YQ_ACTION_TOOL_DECL(SaveTool) };

/// Saves the selection under the host's folder and hands the path to the host's callback.
class YQSCREENSHOT_EXPORT SendTool : public AbstractActionTool
{
    Q_OBJECT
    YQ_ACTION_TOOL_DECL(SendTool)
public:
    /// The folder the send tool saves into: the host's save path, or a per-user folder when
    /// the host gave none; "/chatImage" appended.
    static QString chatImageFolder();
};

// Must be pressed before widget() is called, since the window is built from the stored capture.
class YQSCREENSHOT_EXPORT ImgurUploaderTool : public AbstractActionTool
{
    Q_OBJECT
    YQ_ACTION_TOOL_DECL(ImgurUploaderTool)
public:
    QWidget *widget() override;
private:
    // The selection taken at the last press; a null pixmap until then.
    QPixmap m_capture;
};

class YQSCREENSHOT_EXPORT PinTool : public AbstractActionTool
{
    Q_OBJECT
    YQ_ACTION_TOOL_DECL(PinTool)
public:
    QWidget *widget() override;
    // The pin's place including the screen's offset; a null rectangle before the first press.
    QRect windowRect() const { return m_geometry; }
private:
    // Set together with m_pixmap in pressed(), so place and image come from the same selection.
    QRect m_geometry;
    QPixmap m_pixmap;
};

/// Opens the "Open With" window on the selection, as a window of its own.
class YQSCREENSHOT_EXPORT AppLauncher : public AbstractActionTool
{
    Q_OBJECT
    YQ_ACTION_TOOL_DECL(AppLauncher)
public:
    // Returns a new window at each call, showing the capture of the last press.
    QWidget *widget() override;
private:
    QPixmap m_capture;
};

#undef YQ_ACTION_TOOL_DECL
