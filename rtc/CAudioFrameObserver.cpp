#include "CAudioFrameObserver.h"

#include "CAgoraMediaManager.h"
#include "CFrameTap.h"

bool CAudioFrameObserver::onMixedAudioFrame(AudioFrame& frame)
{
    CAgoraMediaManager* manager = m_lpMediaManager.load();
    if (!manager)
        return true;
    manager->feedFrameTap([&frame](CFrameTap& tap) {
        AudioPluginFrame* record = tap.audioFrame();
        if (!record)
            return;
        record->type = frame.type;
        record->samples = frame.samples;
        record->bytesPerSample = frame.bytesPerSample;
        record->channels = frame.channels;
        record->samplesPerSec = frame.samplesPerSec;
        record->buffer = frame.buffer;
        record->renderTimeMs = frame.renderTimeMs;
        record->avsync_type = frame.avsync_type;
        tap.updateAudioData();
    });
    return true;
}
