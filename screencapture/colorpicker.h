#pragma once

#include "yqscreenshot_global.h"

#include <QColor>
#include <QRect>
#include <QVector>
#include <QWidget>

/// A ring of colour swatches; hovering a swatch makes its colour the drawing colour.
/// GUI thread only.
class YQSCREENSHOT_EXPORT ColorPicker : public QWidget
{
    Q_OBJECT
public:
    explicit ColorPicker(QWidget *parent = nullptr);

    QColor drawColor();
    /// Grabs the mouse, then shows the picker.
    void show();
    /// Releases the mouse, then hides the picker.
    void hide();

    QVector<QRect> handleMask() const;

signals:
    void colorSelected(QColor c);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int m_colorAreaSize = 0;
    QVector<QRect> m_colorAreaList;
    QVector<QColor> m_colorList;
    QColor m_uiColor;
    QColor m_drawColor;
};
