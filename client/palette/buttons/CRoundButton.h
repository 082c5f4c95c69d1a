#pragma once
// A dot of a given radius in a colour or an image, with an optional black ring 3 px wide.
#include <QPushButton>
#include <QString>

#include <memory>

class CRoundButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int m_bRenderType MEMBER m_bRenderType)
    Q_PROPERTY(bool m_bActive READ isActive WRITE SetActiveFlag)

public:
    enum RenderType { RenderNothing = 0, RenderImage = 1, RenderColor = 2 };

    explicit CRoundButton(QWidget* parent = nullptr);
    ~CRoundButton() override;

    // Draws the ring around a dot of radius - 3, and repaints.
    void SetActiveFlag(bool active);
    bool isActive() const { return m_bActive; }
    // Shows the image cut to the circle; the caller repaints.
    void SetImagePath(QString& path);
    // Shows the colour; the caller repaints.
    void SetRenderColor(QString colour);
    QString renderColor() const { return m_renderColor; }
    // Repaints only when the radius changes.
    void SetRenderRadius(int radius);
    int renderRadius() const { return m_renderRadius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A pixmap of the widget's size in device pixels, filled with `fill`.
    std::unique_ptr<QPixmap> makePixmap(const QColor& fill) const;

    int m_bRenderType = RenderNothing;
    bool m_bActive = false;
    QString m_imagePath;
    QString m_renderColor;
    std::unique_ptr<QPixmap> m_content; // the colour fill or the image; may be absent
    std::unique_ptr<QPixmap> m_ring;    // black, made by SetActiveFlag; may be absent
    int m_renderRadius = 0;
};
