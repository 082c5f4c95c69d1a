// The beauty library's static class behind the library's beauty seam.
#include "IYqBeautyFilter.h"

#include "FaceUnity.h"

namespace {
class CFaceUnityBeautyFilter final : public IYqBeautyFilter
{
public:
    void Create() override { FaceUnity::Create(); }
    void Release() override { FaceUnity::Release(); }
    QString currentBackgroundName() override
    {
        FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
        return params ? params->curBackgroundName : QString();
    }
    bool isSelfDevelopedVirtualBackground() override { return FaceUnity::isSelfDevelopedVirtualBackground(); }
    void RenderYUV420Data(agora::media::IVideoFrameObserver::VideoFrame& frame) override
    {
        FaceUnity::RenderYUV420Data(frame);
    }
    void RenderRGBAData(void* data, int width, int height) override { FaceUnity::RenderRGBAData(data, width, height); }
    bool RenderVirtualBackgroundRGBAData(QImage& out, void* data, int width, int height) override
    {
        return FaceUnity::RenderVirtualBackgroundRGBAData(out, data, width, height);
    }
};
} // namespace

IYqBeautyFilter* YqBeautyFilter::createDefault()
{
    return new CFaceUnityBeautyFilter;
}
