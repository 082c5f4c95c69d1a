#pragma once

#include "capturecontext.h"
#include "yqscreenshot_global.h"

#include <QIcon>
#include <QObject>

class QPainter;
class QWidget;

/// A tool behind one capture button: a drawing tool paints one modification per drag, an
/// action tool works when its button is pressed. GUI thread only; requests are delivered
/// through direct connections.
class YQSCREENSHOT_EXPORT CaptureTool : public QObject
{
    Q_OBJECT
public:
    enum Request {
        REQ_CLOSE_CAPTURE,
        REQ_HIDE_CAPTURE,
        REQ_SELECT_ALL,
        REQ_HIDE_SELECTION,
        REQ_UNDO,
        REQ_REDO,
        REQ_CLEAR_MODIFICATIONS,
        REQ_MOVE_MODE,
        REQ_RESERVED,
        REQ_TOGGLE_PANEL,
        REQ_REDRAW,
        REQ_CAPTURE_DONE,
        REQ_ADD_CHILD_WIDGET,
        REQ_ADD_EXTERNAL_WIDGET,
        REQ_ADD_WINDOW,
    };

    explicit CaptureTool(QObject *parent = nullptr);
    ~CaptureTool() override;

    virtual bool isValid() const = 0;
    virtual bool closeOnButtonPressed() const = 0;
    virtual bool isSelectable() const = 0;
    virtual bool showMousePreview() const = 0;
    /// `inEditor` is true for a capture button, false for the configuration list.
    virtual QIcon icon(const QColor &background, bool inEditor) const = 0;
    virtual QString cssStr(QString &folder, bool highlighted) const = 0;
    virtual QString name() const = 0;
    virtual QString description() const = 0;
    /// New widget owned by the caller, or null.
    virtual QWidget *widget() = 0;
    virtual QWidget *configurationWidget() = 0;
    virtual CaptureTool *copy(QObject *parent = nullptr) = 0;
    virtual void undo(QPixmap &pixmap) = 0;
    virtual void process(QPainter &painter, const QPixmap &pixmap, bool recordUndo = false) = 0;
    virtual void paintMousePreview(QPainter &painter, const CaptureContext &context) = 0;

    /// Style sheet for a button image: `image` under ":img/dpi/<folder>/".
    static QString buttonSheet(const QString &image, const QString &folder, bool highlighted);
    /// Icon folder for a background colour.
    static QString iconPath(const QColor &background);

signals:
    void requestAction(CaptureTool::Request r);

public slots:
    virtual void drawEnd(const QPoint &p) = 0;
    virtual void drawMove(const QPoint &p) = 0;
    virtual void drawStart(const CaptureContext &context) = 0;
    virtual void pressed(const CaptureContext &context) = 0;
};

Q_DECLARE_METATYPE(CaptureTool::Request)

/// Base of tools that record every point of a drag.
class YQSCREENSHOT_EXPORT AbstractPathTool : public CaptureTool
{
    Q_OBJECT
public:
    explicit AbstractPathTool(QObject *parent = nullptr);

    bool isValid() const override;
    bool closeOnButtonPressed() const override;
    bool isSelectable() const override;
    bool showMousePreview() const override;
    QWidget *widget() override;
    QWidget *configurationWidget() override;
    void undo(QPixmap &pixmap) override;

    const QVector<QPoint> &points() const { return m_points; }
    QRect backupArea() const { return m_backupArea; }

public slots:
    void drawEnd(const QPoint &p) override;
    void drawMove(const QPoint &p) override;

protected:
    void updateBackup(const QPixmap &pixmap);
    void addPoint(const QPoint &point);
    QRect grownBackupArea() const;

    QPixmap m_pixmap;
    QRect m_backupArea;
    QVector<QPoint> m_points;
    int m_thickness = 0;
    int m_padding = 0;
};

/// Base of tools defined by the press point and the current point.
class YQSCREENSHOT_EXPORT AbstractTwoPointTool : public CaptureTool
{
    Q_OBJECT
public:
    explicit AbstractTwoPointTool(QObject *parent = nullptr);

    bool isValid() const override;
    bool closeOnButtonPressed() const override;
    bool isSelectable() const override;
    bool showMousePreview() const override;
    QWidget *widget() override;
    QWidget *configurationWidget() override;
    void undo(QPixmap &pixmap) override;

    QPoint firstPoint() const { return m_first; }
    QPoint secondPoint() const { return m_second; }
    int thickness() const { return m_thickness; }
    /// The two points' rectangle, grown by thickness and margin, within `limits`.
    QRect backupRect(const QRect &limits) const;

public slots:
    void drawEnd(const QPoint &p) override;
    void drawMove(const QPoint &p) override;

protected:
    void updateBackup(const QPixmap &pixmap);

    QPixmap m_pixmap;
    QPoint m_first;
    QPoint m_second;
    int m_thickness = 0;
    int m_padding = 0;
};

/// Base of tools that act when their button is pressed.
class YQSCREENSHOT_EXPORT AbstractActionTool : public CaptureTool
{
    Q_OBJECT
public:
    explicit AbstractActionTool(QObject *parent = nullptr);

    bool isValid() const override;
    bool isSelectable() const override;
    bool showMousePreview() const override;
    QWidget *widget() override;
    QWidget *configurationWidget() override;
    void undo(QPixmap &pixmap) override;
    void process(QPainter &painter, const QPixmap &pixmap, bool recordUndo = false) override;
    void paintMousePreview(QPainter &painter, const CaptureContext &context) override;

public slots:
    void drawEnd(const QPoint &p) override;
    void drawMove(const QPoint &p) override;
    void drawStart(const CaptureContext &context) override;
};
