/*
 * Declares a label that keeps an image at full size, displays a fitted copy and announces drags.
 */
#pragma once

#include "yqscreenshot_global.h"

#include <QLabel>

class QGraphicsDropShadowEffect;

/// A scaled preview of an image that can start a drag.
class YQSCREENSHOT_EXPORT ImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ImageLabel(QWidget *parent = nullptr);

    void setScreenshot(const QPixmap &pixmap);

signals:
    void dragInitiated();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setScaledPixmap();

    QGraphicsDropShadowEffect *m_shadow;
    // The unscaled original; scaling from it each time avoids adding up losses over repeated
    // resizes.
    QPixmap m_pixmap;
    // Position of the last left press, in label coordinates.
    QPoint m_dragStart;
};
