#pragma once
// A small circular badge drawn over another widget: a short text or an icon.
#include "COverlayWidget.h"

#include <QColor>
#include <QIcon>
#include <QPointF>
#include <QString>

class CMaterialBadgePrivate;

class CMaterialBadge : public COverlayWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(QPointF relativePosition WRITE setRelativePosition READ relativePosition)
    Q_PROPERTY(int widthHint WRITE setWidthHint READ widthHint)
    Q_PROPERTY(int heightHint WRITE setHeightHint READ heightHint)

public:
    explicit CMaterialBadge(QWidget* parent = nullptr);
    explicit CMaterialBadge(const QIcon& icon, QWidget* parent = nullptr);
    explicit CMaterialBadge(const QString& text, QWidget* parent = nullptr);
    ~CMaterialBadge() override;

    // Colours of the theme ("canvas" text, "accent1" background) unless switched off.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setTextColor(const QColor& color);
    QColor textColor() const;
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    // Offset of the drawing inside the badge.
    void setRelativePosition(const QPointF& pos);
    void setRelativePosition(qreal x, qreal y);
    QPointF relativePosition() const;
    void setRelativeXPosition(qreal x);
    qreal relativeXPosition() const;
    void setRelativeYPosition(qreal y);
    qreal relativeYPosition() const;

    // Stored only; the new size shows at the next repaint. 0 means 14.
    void setWidthHint(const int& hint);
    int widthHint() const;
    void setHeightHint(const int& hint);
    int heightHint() const;
    int getDiameter() const;
    int getHeight() const;

    // A text drops the icon.
    void setText(const QString& text);
    QString text() const;
    void setIcon(const QIcon& icon);
    QIcon icon() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(CMaterialBadge)
    void init();

    CMaterialBadgePrivate* const d_ptr;
};
