// Used when the beauty library is not part of the build: frames pass unchanged.
#include "IYqBeautyFilter.h"

namespace {
class CNullBeautyFilter final : public IYqBeautyFilter
{
public:
    void Create() override {}
    void Release() override {}
    QString currentBackgroundName() override { return QString(); }
    bool isSelfDevelopedVirtualBackground() override { return false; }
    void RenderYUV420Data(agora::media::IVideoFrameObserver::VideoFrame&) override {}
    void RenderRGBAData(void*, int, int) override {}
    bool RenderVirtualBackgroundRGBAData(QImage&, void*, int, int) override { return false; }
};
} // namespace

IYqBeautyFilter* YqBeautyFilter::createDefault()
{
    return new CNullBeautyFilter;
}
