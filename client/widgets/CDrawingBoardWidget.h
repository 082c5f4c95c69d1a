/*
 * Declares the board and its shape list; callers can read the list but not change it, and its
 * pointers are valid only until the next clear() or destroyShape().
 */
#pragma once
// Freehand drawing surface: every left press-drag-release leaves a red stroke of width 2.
#include <QFrame>
#include <QList>

class AbstractShape;

class CDrawingBoardWidget : public QFrame
{
    Q_OBJECT
public:
    explicit CDrawingBoardWidget(QWidget* parent = nullptr);
    ~CDrawingBoardWidget() override;

    void clear();
    // Empties the board without asking for a repaint; clear() does both.
    void destroyShape();
    const QList<AbstractShape*>& shapes() const { return m_shapes; }
    bool isDrawing() const { return m_drawing; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<AbstractShape*> m_shapes;
    // Also an element of m_shapes.
    AbstractShape* m_current = nullptr;
    int m_shapeKind = 0;
    bool m_drawing = false;
};
