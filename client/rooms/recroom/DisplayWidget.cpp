/*
 * Gives the widget its own native window without making its ancestors native as well.
 */
#include "DisplayWidget.h"

DisplayWidget::DisplayWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
}
