/*
 * Renders frames on one thread that holds the frame lock except while it waits for work. Setters
 * store changes under a second lock and raise flags, and the render loop collects them just before
 * it renders a frame, so a change takes effect with the next frame. A stop request ends the loop,
 * which then frees the slot and wakes a waiting caller.
 */
#include "CRenderThread.h"

#include "FaceUnityState.h"
#include "FuNamaRender.h"

#include <QMutexLocker>

#include <memory>

using namespace FaceUnityState;

FaceUnity::CRenderThread::CRenderThread() = default;

FaceUnity::CRenderThread::~CRenderThread() = default;

void FaceUnity::CRenderThread::setBeautyParam(const FaceUnity::BeautyParam& param)
{
    QMutexLocker lock(&m_paramsMutex);
    m_beautyParamList.append(param);
    m_bBeautyParamChanged = true;
}

void FaceUnity::CRenderThread::setSticker(const QString& bundlePath)
{
    QMutexLocker lock(&m_paramsMutex);
    m_stickerPath = bundlePath;
    m_bStickerChanged = true;
}

void FaceUnity::CRenderThread::setBackground(const QString& bundlePath)
{
    QMutexLocker lock(&m_paramsMutex);
    m_backgroundPath = bundlePath;
    m_bBackgroundChanged = true;
}

void FaceUnity::CRenderThread::applyChanges(FuNamaRender& render)
{
    // Read without the lock, so a frame with nothing queued skips the mutex. A change flagged just
    // after this test keeps its flag and is taken with the next frame.
    if (!m_bBeautyParamChanged && !m_bStickerChanged && !m_bBackgroundChanged)
        return;
    QList<FaceUnity::BeautyParam> params;
    QString sticker;
    QString background;
    bool stickerChanged = false;
    bool backgroundChanged = false;
    {
        // Taken out under the lock and applied after it, so the setters never wait for the SDK.
        QMutexLocker lock(&m_paramsMutex);
        // Beauty changes pile up and are all delivered, while of two stickers set between frames
        // only the second survives.
        if (m_bBeautyParamChanged.exchange(false))
            params.swap(m_beautyParamList);
        if ((stickerChanged = m_bStickerChanged.exchange(false)))
            sticker = m_stickerPath;
        if ((backgroundChanged = m_bBackgroundChanged.exchange(false)))
            background = m_backgroundPath;
    }
    render.setBeautyParam(params);
    if (stickerChanged)
        render.setSticker(sticker);
    if (backgroundChanged)
        render.setBackground(background);
}

void FaceUnity::CRenderThread::run()
{
    // Slow (GL context, SDK start, model and items); the frame lock is not held meanwhile.
    auto render = std::make_unique<FuNamaRender>();

    QMutexLocker lock(&g_dataMutex);
    for (;;) {
        while (!g_bNewData && !g_bStopRenderThread)
            g_beginRenderCond.wait(&g_dataMutex);
        if (g_bStopRenderThread)
            break;
        FaceUnity::DataInfo& slot = g_renderDataInfo;
        if (slot.data && slot.size > 0) {
            applyChanges(*render);
            if (slot.format == 1)
                render->renderRGBAData(slot);
            else if (slot.format == 0)
                render->renderYUV420Data(slot);
        }
        // Cleared even for an empty slot or an unknown format, or this loop would spin on the same
        // frame.
        g_bNewData = false;
        g_renderFinishCond.wakeAll();
    }
    freeSlot();
    g_bNewData = false;
    g_renderFinishCond.wakeAll();
    lock.unlock();
    render.reset();
}
