#pragma once

#include "yqscreenshot_global.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>

class QPropertyAnimation;

/// The frame of the selected rectangle on the capture screen. Takes no mouse input: the screen
/// asks it which grab area lies under the pointer. Areas and handles are in the parent's
/// coordinates. GUI thread only.
class YQSCREENSHOT_EXPORT SelectionWidget : public QWidget
{
    Q_OBJECT
public:
    enum SideType {
        SIDE_TOPLEFT = 0,
        SIDE_BOTTOMLEFT = 1,
        SIDE_TOPRIGHT = 2,
        SIDE_BOTTOMRIGHT = 3,
        SIDE_TOP = 4,
        SIDE_BOTTOM = 5,
        SIDE_RIGHT = 6,
        SIDE_LEFT = 7,
        SIDE_NONE = 8,
    };
    using HandleSide = SideType;

    SelectionWidget(const QColor &c, QWidget *parent = nullptr);

    HandleSide getMouseSide(const QPoint &point) const;
    /// The eight handle rectangles: top-left, top-right, bottom-left, bottom-right, left, top,
    /// right, bottom.
    QVector<QRect> handlerAreas();
    /// The eight grab areas, in the same order.
    QVector<QRect> grabAreas() const;

    void setGeometryAnimated(const QRect &r);
    void saveGeometry();
    QRect savedGeometry();

signals:
    void animationEnded();

public slots:
    void updateColor(const QColor &c);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void updateAreas();

    QPropertyAnimation *m_animation = nullptr;
    QColor m_color;
    QPoint m_areaOffset;
    QPoint m_handleOffset;
    QRect m_geometryBackup;

    // Handles, in the order of handlerAreas().
    QRect m_TLHandle, m_TRHandle, m_BLHandle, m_BRHandle;
    QRect m_LHandle, m_THandle, m_RHandle, m_BHandle;

    // Grab areas, in the same order.
    QRect m_TLArea, m_TRArea, m_BLArea, m_BRArea;
    QRect m_LArea, m_TArea, m_RArea, m_BArea;
};
