/*
 * Collects the engine's device state into one report, and wires a courseware page and a palette to
 * each other. Both functions work on the objects they are given and keep nothing between calls.
 */
#include "ClassroomSharedRows.h"

#include "CCoursewareWidget.h"
#include "CPaletteWidget.h"
#include "CYqAgoraControl.h"
#include "CYqNetworkRequest.h"

namespace classroomrows {

void pushDeviceInfo(CYqNetworkRequest* request)
{
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    // Each call pairs the current device with the full list of the same kind; the name comes from
    // outside because each kind has its own getter.
    auto device = [engine](YqGlobal::MediaType type, const QString& name) {
        DeviceInfo info;
        info.currentId = engine->getCurDeviceID(type);
        info.currentName = name;
        info.devices = engine->getDevicesMap(type);
        return info;
    };
    request->pushDeviceInfo(device(YqGlobal::MediaMicrophone, engine->getCurMicName()),
                            device(YqGlobal::MediaSpeaker, engine->getCurSpeakerName()),
                            device(YqGlobal::MediaCamera, engine->getCurCameraName()));
}

void connectCoursewareAndPalette(CCoursewareWidget* courseware, CPaletteWidget* palette)
{
    // Queued, so a slot runs after the emitter has returned and the two widgets can't recurse into
    // each other. A second call for the same pair would deliver everything twice.
    QObject::connect(courseware, &CCoursewareWidget::sigYqlPageNoGet, palette, &CPaletteWidget::onYqlPageNumUpdate,
                     Qt::QueuedConnection);
    QObject::connect(courseware, &CCoursewareWidget::sigPptSwitchPage, palette, &CPaletteWidget::onCoursePageChanged,
                     Qt::QueuedConnection);
    QObject::connect(courseware, &CCoursewareWidget::sigGetCurrentPalettMsg, palette, &CPaletteWidget::onGetCurrentPaletteMsg,
                     Qt::QueuedConnection);
    QObject::connect(palette, &CPaletteWidget::sendPaletteMessage, courseware, &CCoursewareWidget::onSendPaletteMessage,
                     Qt::QueuedConnection);
}

} // namespace classroomrows
