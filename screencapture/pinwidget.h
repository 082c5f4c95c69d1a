#pragma once

#include "yqscreenshot_global.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

/// A frameless, stay-on-top window showing a pinned capture; drag, wheel zoom, double click
/// or Escape/Ctrl+Q to close.
class YQSCREENSHOT_EXPORT PinWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PinWidget(const QPixmap &pixmap, QWidget *parent = nullptr);

    void setScaledPixmap(const QSize &size);
    QLabel *label() const { return m_label; }

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPixmap m_pixmap;
    QVBoxLayout *m_layout;
    QLabel *m_label;
    double m_offsetX = 0;
    double m_offsetY = 0;
};
