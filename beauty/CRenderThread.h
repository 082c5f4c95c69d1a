#pragma once
#include "FaceUnity.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>

class FuNamaRender;

/*!
 * The one render thread: builds the SDK renderer, then renders each frame placed in the frame
 * slot, applying the queued changes just before. The queueing operations are called from the
 * GUI thread; everything else runs on the thread itself.
 */
class FaceUnity::CRenderThread : public QThread
{
public:
    CRenderThread();
    ~CRenderThread() override; // the thread must have finished

    void setBeautyParam(const FaceUnity::BeautyParam& param);
    void setSticker(const QString& bundlePath);
    void setBackground(const QString& bundlePath);

protected:
    void run() override;

private:
    void applyChanges(FuNamaRender& render);

    // Guarded by m_paramsMutex (taken after the frame lock when both are held).
    std::atomic<bool> m_bBeautyParamChanged{false};
    std::atomic<bool> m_bStickerChanged{false};
    std::atomic<bool> m_bBackgroundChanged{false};
    QList<FaceUnity::BeautyParam> m_beautyParamList; // oldest first
    QString m_stickerPath;
    QString m_backgroundPath;
    QMutex m_paramsMutex;
};
