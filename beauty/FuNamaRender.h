#pragma once
// The beauty filter's only user of the beauty SDK. Lives on the render thread, which builds it,
// hands it the queued changes, has it render each frame in place and destroys it.
#include "FaceUnity.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class FuGLContext;

class YQYAVFACEUNITY_EXPORT FuNamaRender
{
public:
    FuNamaRender();
    ~FuNamaRender();
    FuNamaRender(const FuNamaRender&) = delete;
    FuNamaRender& operator=(const FuNamaRender&) = delete;

    void fuSetBeautyParams(FaceUnity::BeautyParam param);
    void setBeautyParam(const QList<FaceUnity::BeautyParam>& params);
    // Replaces the sticker; an empty path only removes it.
    void setSticker(const QString& bundlePath);
    // The SDK renderer applies no background.
    void setBackground(const QString& bundlePath);
    void renderRGBAData(FaceUnity::DataInfo& info);
    void renderYUV420Data(FaceUnity::DataInfo& info);

    bool isReady() const { return m_bReady; }
    int frameId() const { return m_frameId; }
    const std::vector<int>& items() const { return m_items; }
    int beautyItem() const { return m_beautyItem; }
    int stickerItem() const { return m_stickerItem; }

    static bool readFileData(const QByteArray& pathUtf8, std::vector<char>& data);

private:
    bool initOpenGL();
    void render(FaceUnity::DataInfo& info, int format);

    bool m_bReady = false;
    int m_beautyItem = -1;
    int m_stickerItem = -1;
    int m_backgroundItem = -1;
    int m_frameId = 0;
    std::vector<int> m_items;
    std::unique_ptr<FuGLContext> m_gl;
};
