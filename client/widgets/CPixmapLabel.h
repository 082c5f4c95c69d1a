#pragma once
// One picture scaled to the label and clipped to a rounded rectangle.
#include "CSmoothImageLabel.h"

#include <QPixmap>

class CPixmapLabel : public CSmoothImageLabel
{
    Q_OBJECT
public:
    explicit CPixmapLabel(QWidget* parent = nullptr);

    void setShowPixmap(const QPixmap& pixmap);
    QPixmap showPixmap() const { return m_pixmap; }
    void setBorderRadius(int radius) { m_radius = radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
    int m_radius = 4;
};
