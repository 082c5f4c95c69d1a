#pragma once
// Pictures of the screen or of a widget with Qt; a null pixmap when there is nothing to grab.
// GUI thread only.
#include <QObject>
#include <QPixmap>
#include <QRect>

class QWidget;

class ScreenShot : public QObject
{
    Q_OBJECT
public:
    explicit ScreenShot(QObject* parent = nullptr);

    // The available area of the primary screen.
    static QPixmap screenShot();
    static QPixmap screenShot(const QRect& rect);
    // The widget rendered by itself (also when hidden).
    static QPixmap screenShotPart(QWidget* widget);
    static QPixmap screenShotPart(QWidget* widget, const QRect& rect);
};
