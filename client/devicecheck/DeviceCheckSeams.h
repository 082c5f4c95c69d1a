#pragma once
// What the device check reaches of the libraries above it, installed by them at start-up: the
// video seats' frame view, which the camera test shows its preview in.
#include <QImage>

#include <functional>

class QWidget;

struct DeviceCheckSeams {
    // A widget that paints the latest frame it was given.
    std::function<QWidget*(QWidget* parent)> createFrameView;
    // Hands a frame to a view made by createFrameView.
    std::function<void(QWidget* view, const QImage& frame)> showFrame;

    static DeviceCheckSeams& instance();
};
