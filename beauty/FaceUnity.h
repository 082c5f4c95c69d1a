#pragma once

#include "RtcMediaFrames.h"
#include "yqyavfaceunity_global.h"

#include <QList>
#include <QMap>
#include <QString>

class QImage;

/*!
 * The beauty filter: a static scope over the beauty SDK, never instantiated.
 *
 * Threads: the real-time library's capture thread calls RenderYUV420Data / RenderRGBAData (one
 * caller at a time: there is one frame slot); the GUI thread calls the setters,
 * getFaceUnityParams() and saveFaceUnityParams(); the engine set-up calls Create(); the shell
 * calls Release() at quit, after the engine has stopped delivering frames. Every SDK call runs
 * on the filter's own render thread. No operation reports an error: frames then come back
 * unchanged and a log line says why.
 */
class YQYAVFACEUNITY_EXPORT FaceUnity
{
public:
    //! 0 and 1: the client's own virtual background (1: its low-performance variant); any other
    //! value: the SDK's background. The SDK renderer applies no background.
    enum BackgroundMode {
        SelfDevelopedBackground = 0,
        SelfDevelopedLowPerformanceBackground = 1,
        SdkBackground = 2,
    };

    //! One SDK parameter (a value type).
    struct BeautyParam
    {
        bool bStrParam = false; //!< sent as the string strParam, else as the number curValue
        QString name;
        double curValue = 0.0;
        double maxValue = 1.0; //!< upper end of the panel's slider
        QString strParam;
    };

    //! One sticker or background folder of the catalogues.
    struct BundleParam
    {
        QString name;       //!< folder name, the catalogue key
        QString bundlePath; //!< the folder's ".bundle" file
        QString iconPath;   //!< the folder's ".png" file
        QString gifPath;    //!< the folder's ".gif" file
        QString caption;    //!< the ".png" file's base name
    };

    //! The process-wide parameters record; read and written directly by the panels (GUI thread).
    struct FaceUnityParams
    {
        QMap<QString, BeautyParam> beautyParams;
        QMap<QString, BundleParam> stickerBundles;
        QMap<QString, BundleParam> backgroundBundles;
        QList<QString> recentlyStickerNameList; //!< newest first, at most five by SetSticker
        QString curStickerName;
        QString curBackgroundName; //!< empty: no virtual background
        int backgroundMode = SelfDevelopedBackground; //!< a BackgroundMode value
    };

    //! The one frame slot shared by the callers and the render thread.
    struct DataInfo
    {
        unsigned char* data = nullptr; //!< owned by the slot
        int size = 0;                  //!< bytes
        int width = 0;
        int height = 0;
        int format = 0; //!< 0: I420, rows packed by width (Y, then U, then V); 1: RGBA
    };

    class CRenderThread;

    //! Starts the render thread; does nothing when one exists.
    static void Create();
    //! Stops the render thread, waits for its end and deletes it.
    static void Release();

    //! Beautifies an I420 frame in place (its three planes); waits at most 1000 ms.
    static void RenderYUV420Data(agora::media::IVideoFrameObserver::VideoFrame& frame);
    //! Beautifies a packed RGBA buffer of width x height x 4 bytes in place.
    static void RenderRGBAData(void* data, int width, int height);
    //! No background is rendered here: always false, nothing touched.
    static bool RenderVirtualBackgroundRGBAData(QImage& out, void* data, int width, int height);
    //! Does nothing; the stored mode is not changed.
    static void changeVirtualBackgroundMode(BackgroundMode mode);

    static void SetBeautyParam(const QString& name, double value);
    static void SetBeautyParam(const QString& name, const QString& value);
    static void SetSticker(const QString& name);
    static void SetBackground(const QString& name);

    //! True when the background mode is 0 or 1.
    static bool isSelfDevelopedVirtualBackground();
    //! The record, created and loaded on the first call; never null.
    static FaceUnityParams* getFaceUnityParams();
    //! Writes the record to "faceunityparams.json" in the user configuration folder.
    static void saveFaceUnityParams();
};
