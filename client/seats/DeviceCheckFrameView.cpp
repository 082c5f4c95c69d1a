/*
 * Fills the device check's two preview hooks: one creates the view, the other hands it frames.
 */
#include "DeviceCheckFrameView.h"

#include "CImageWidget.h"
#include "DeviceCheckSeams.h"

namespace DeviceCheckFrameView {

void install()
{
    DeviceCheckSeams& seams = DeviceCheckSeams::instance();
    seams.createFrameView = [](QWidget* parent) -> QWidget* { return new CImageWidget(parent); };
    // A null view or one of another class fails the cast, and its frame is dropped.
    seams.showFrame = [](QWidget* view, const QImage& frame) {
        if (auto* image = qobject_cast<CImageWidget*>(view))
            image->setImage(frame);
    };
}

} // namespace DeviceCheckFrameView
