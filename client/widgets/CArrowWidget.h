#pragma once
// Dark rounded bubble with a triangular pointer, painted by the widget itself; subclasses put their
// content on mainWidget. CArrowShadowWidget casts the shadow from the inner panel only,
// CBasePopupWidget is the pointer-less popup panel.
#include <QColor>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QWidget>

class CArrowWidget : public QWidget
{
    Q_OBJECT
public:
    // Fixed underlying type: callers may pass any value, which then behaves as BottomCenter.
    enum TriangleAlign : int {
        TopCenter = 0,
        BottomCenter = 1,
        TopRight = 2,
        BottomLeft = 3,
        RightCenter = 4,
    };

    CArrowWidget(short shadowWidth, TriangleAlign align, QWidget* parent, bool popup, bool transparentForMouse);

    // Global point the pointer aims at for the bottom alignments; (0, 0) restores the fixed pointer.
    void setArrowGlobalPos(const QPoint& pos);
    QPoint arrowGlobalPos() const { return m_arrowGlobalPos; }
    TriangleAlign triangleAlign() const { return m_align; }
    short shadowWidth() const { return m_shadowWidth; }
    bool isPopupBubble() const { return m_isPopup; }
    QWidget* contentPanel() const { return mainWidget; }

    // What paintEvent draws for the current size: the body and the pointer's three corners.
    QRect bodyRect() const;
    QPolygon pointerPolygon() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Read at every paint; subclasses may change them in their constructors.
    short triangleWidth = 10;
    short triangleHeight = 7;
    short radius = 4;
    QColor fillColor = QColor(60, 62, 70);
    QWidget* mainWidget = nullptr;

private:
    bool m_isPopup;
    short m_shadowWidth;
    TriangleAlign m_align;
    QPoint m_arrowGlobalPos;
};

class CArrowShadowWidget : public CArrowWidget
{
    Q_OBJECT
public:
    CArrowShadowWidget(short shadowWidth, CArrowWidget::TriangleAlign align, QWidget* parent, bool popup,
                       bool transparentForMouse);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CBasePopupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CBasePopupWidget(QWidget* parent);
    QWidget* contentPanel() const { return mainWidget; }

protected:
    bool event(QEvent* event) override;

    QWidget* mainWidget = nullptr;
};
