#pragma once
// The beauty filter as the real-time library uses it. The default implementation calls the
// beauty library's static class when that library is part of the build, else it does nothing;
// tests put a fake in with YqBeautyFilter::set().
#include "RtcMediaFrames.h"
#include "yqyavagora_global.h"

#include <QImage>
#include <QString>

class YQYAVAGORA_EXPORT IYqBeautyFilter
{
public:
    virtual ~IYqBeautyFilter() = default;
    virtual void Create() = 0;
    virtual void Release() = 0;
    // The beauty parameters' current background name; empty when none is chosen.
    virtual QString currentBackgroundName() = 0;
    virtual bool isSelfDevelopedVirtualBackground() = 0;
    virtual void RenderYUV420Data(agora::media::IVideoFrameObserver::VideoFrame& frame) = 0;
    virtual void RenderRGBAData(void* data, int width, int height) = 0;
    // Composes the RGBA pixels over the chosen background into `out`; false when it can't.
    virtual bool RenderVirtualBackgroundRGBAData(QImage& out, void* data, int width, int height) = 0;
};

namespace YqBeautyFilter {
// The filter in use: the one set, else the default one. Never null.
YQYAVAGORA_EXPORT IYqBeautyFilter* get();
// Not owned; null restores the default.
YQYAVAGORA_EXPORT void set(IYqBeautyFilter* filter);
// The build's default (defined in CFaceUnityBeautyFilter.cpp or CNullBeautyFilter.cpp).
IYqBeautyFilter* createDefault();
} // namespace YqBeautyFilter
