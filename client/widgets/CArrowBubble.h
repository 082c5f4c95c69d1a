#pragma once
// Shared painting of the speech bubbles: a body with a triangular arrow on one side.
#include <QColor>
#include <QPainter>
#include <QWidget>

enum ArrowAlign {
    ArrowTop = 1,
    ArrowLeft = 2,
    ArrowRight = 3,
    ArrowBottom = 4,
};

class QBoxLayout;

class CArrowBubble : public QWidget
{
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        int inset;              // room left for a shadow
        int radius;
        QPainter::RenderHints hints;
        int marginTopBottom;    // extra layout margin on an arrow side at the top or bottom
        int marginLeftRight;    // and at the left or right
        bool resetStartOnSide;  // setArrowLayout zeroes the start coordinate along the arrow side
    };

    CArrowBubble(QWidget* parent, const Look& look, QPoint start, QSize triangle, int contentMargin, ArrowAlign side);

    void setStartPos(int x, int y) { m_start = QPoint(x, y); }
    QPoint startPos() const { return m_start; }
    void setContentMargin(int margin) { m_contentMargin = margin; }
    void setTriangleSize(int width, int height) { m_triangle = QSize(width, height); }
    void setArrowLayout(ArrowAlign side);
    ArrowAlign arrowLayout() const { return m_side; }

    // The triangle's three points and the body rectangle for the current size and settings.
    QPolygon trianglePoints() const;
    QRect bodyRect() const;

protected:
    void setBubbleLayout(QBoxLayout* layout) { m_layout = layout; }
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
    QPoint m_start;
    QSize m_triangle;
    int m_contentMargin;
    ArrowAlign m_side;
    QBoxLayout* m_layout = nullptr;
};
