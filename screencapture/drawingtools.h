#pragma once

#include "capturetool.h"

#include <QPainterPath>

/// Free-hand stroke.
class YQSCREENSHOT_EXPORT PencilTool : public AbstractPathTool
{
    Q_OBJECT
public:
    explicit PencilTool(QObject *parent = nullptr);
    static QString nameID();
    QIcon icon(const QColor &background, bool inEditor) const override;
    QString cssStr(QString &folder, bool highlighted) const override;
    QString name() const override;
    QString description() const override;
    CaptureTool *copy(QObject *parent = nullptr) override;
    void process(QPainter &painter, const QPixmap &pixmap, bool recordUndo = false) override;
    void paintMousePreview(QPainter &painter, const CaptureContext &context) override;
public slots:
    void drawStart(const CaptureContext &context) override;
    void pressed(const CaptureContext &context) override;
private:
    QColor m_color;
};

/// Shared parts of the two-point tools that paint with a colour.
class YQSCREENSHOT_EXPORT ColoredTwoPointTool : public AbstractTwoPointTool
{
    Q_OBJECT
public:
    explicit ColoredTwoPointTool(int thicknessOffset, QObject *parent = nullptr);
    void paintMousePreview(QPainter &painter, const CaptureContext &context) override;
public slots:
    void drawStart(const CaptureContext &context) override;
    void pressed(const CaptureContext &context) override;
protected:
    QColor m_color;
    int m_thicknessOffset;
};

#define YQ_TWO_POINT_TOOL_DECL(Class)                                                       \
public:                                                                                     \
    explicit Class(QObject *parent = nullptr);                                              \
    static QString nameID();                                                                \
    QIcon icon(const QColor &background, bool inEditor) const override;                     \
    QString cssStr(QString &folder, bool highlighted) const override;                       \
    QString name() const override;                                                          \
    QString description() const override;                                                   \
    CaptureTool *copy(QObject *parent = nullptr) override;                                  \
    void process(QPainter &painter, const QPixmap &pixmap, bool recordUndo = false) override;

/// Straight line, snapped horizontal within 13 pixels.
class YQSCREENSHOT_EXPORT LineTool : public ColoredTwoPointTool
{
    Q_OBJECT
    YQ_TWO_POINT_TOOL_DECL(LineTool)
public slots:
    void drawMove(const QPoint &p) override;
};

class YQSCREENSHOT_EXPORT ArrowTool : public ColoredTwoPointTool
{
    Q_OBJECT
    YQ_TWO_POINT_TOOL_DECL(ArrowTool)
    /// The filled head from `a` to `b` for thickness `t`, and the shaft's end.
    static QPainterPath arrowHead(const QPoint &a, const QPoint &b, int t, QPointF *shaftEnd = nullptr);
};

class YQSCREENSHOT_EXPORT SelectionTool : public ColoredTwoPointTool
{
    Q_OBJECT
    YQ_TWO_POINT_TOOL_DECL(SelectionTool)
};

class YQSCREENSHOT_EXPORT RectangleTool : public ColoredTwoPointTool
{
    Q_OBJECT
    YQ_TWO_POINT_TOOL_DECL(RectangleTool)
};

class YQSCREENSHOT_EXPORT CircleTool : public ColoredTwoPointTool
{
    Q_OBJECT
    YQ_TWO_POINT_TOOL_DECL(CircleTool)
};

/// Translucent band, snapped horizontal within 14 pixels.
class YQSCREENSHOT_EXPORT MarkerTool : public ColoredTwoPointTool
{
    Q_OBJECT
    YQ_TWO_POINT_TOOL_DECL(MarkerTool)
    void paintMousePreview(QPainter &painter, const CaptureContext &context) override;
public slots:
    void drawMove(const QPoint &p) override;
};

/// Blurred copy of the dragged area.
class YQSCREENSHOT_EXPORT BlurTool : public AbstractTwoPointTool
{
    Q_OBJECT
    YQ_TWO_POINT_TOOL_DECL(BlurTool)
    void paintMousePreview(QPainter &painter, const CaptureContext &context) override;
public slots:
    void drawStart(const CaptureContext &context) override;
    void pressed(const CaptureContext &context) override;
private:
    QPixmap m_preview;        // the whole image blurred, for the live preview of a drag
    qint64 m_previewKey = 0;  // cache key of the image it was made from
};

#undef YQ_TWO_POINT_TOOL_DECL
