/*
 * Starts the beauty SDK once per process, loads its face model and beautification package, then
 * filters frames in place. The constructor runs the start-up in order: GL context, SDK setup,
 * model, beauty item, recorded parameters and sticker. An early return leaves m_bReady false, and
 * render() then passes frames through untouched. setSticker() replaces an SDK item and rebuilds
 * the handle list that render() gives to the SDK. The GL context is made current on the thread
 * that runs the constructor, so later calls belong on that thread.
 */
#include "FuNamaRender.h"

#include "FaceUnityParamsFile.h"
#include "FuGLContext.h"
#include "YqNamaSdk.h"

#include "CYqYavCore.h"

#include <QDebug>
#include <QFile>
#include <QMutexLocker>
#include <QSettings>

#include <atomic>
#include <limits>
#include <mutex>

namespace {

constexpr int kRenderFlags = 0x1F0;

// Process-wide SDK start-up, attempted once: a failure holds for the rest of the process.
std::atomic<bool> g_bInitSDKFinished{false};
// Written under g_startMutex but read in render() without it, hence atomic.
std::atomic<bool> g_bInitSDKSuccess{false};
std::mutex g_startMutex;

// The SDK's licence key is a deployment setting ("beauty/licence_key" of the local settings
// file); none is built in. It is handed to the SDK only, never logged.
QByteArray licenceKey()
{
    QSettings settings(CYqYavCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("beauty/licence_key")).toString().toUtf8();
}

} // namespace

FuNamaRender::FuNamaRender()
{
    {
        // Held through the whole first attempt, so a second constructor waits here and then sees
        // settled flags.
        std::lock_guard<std::mutex> lock(g_startMutex);
        // After a failed start finished is true and success false, so neither this branch nor the
        // next one runs and the constructor returns at the check below.
        if (!g_bInitSDKSuccess && !g_bInitSDKFinished) {
            bool ok = initOpenGL();
            if (!ok) {
                qWarning() << "beauty filter: no GL context can be made here; frames pass unchanged";
            } else {
                const QByteArray key = licenceKey();
                ok = fuSetup(key.constData(), key.size()) == 1;
                if (!ok)
                    qWarning() << "beauty filter: the SDK did not start; frames pass unchanged";
            }
            g_bInitSDKSuccess = ok;
            g_bInitSDKFinished = true;
        } else if (g_bInitSDKSuccess && !initOpenGL()) {
            // The SDK runs, but this (later) render thread needs a context of its own.
            qDebug() << "beauty filter: no GL context on this render thread";
            // The SDK runs for the process, yet this instance stays not ready.
            return;
        }
    }
    if (!g_bInitSDKSuccess)
        return;

    const QByteArray modelPath = FaceUnityAssets::modelPath().toUtf8();
    {
        // The inner block frees the package bytes as soon as the SDK call has returned.
        std::vector<char> model;
        if (!readFileData(modelPath, model)) {
            qDebug().noquote() << "Error:fail load face processor model:" << QString::fromUtf8(modelPath);
            return;
        }
        fuLoadAIModelFromPackage(model.data(), static_cast<int>(model.size()), FU_AITYPE_FACEPROCESSOR);
    }
    const QByteArray beautyPath = FaceUnityAssets::beautificationPath().toUtf8();
    {
        std::vector<char> beauty;
        if (!readFileData(beautyPath, beauty)) {
            qDebug().noquote() << "load face beautification data failed:" << QString::fromUtf8(beautyPath);
            return;
        }
        m_beautyItem = fuCreateItemFromPackage(beauty.data(), static_cast<int>(beauty.size()));
        qDebug() << "load face beautification data:" << m_beautyItem;
        m_items.push_back(m_beautyItem);
    }

    {
        FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
        // Held for the whole replay, so the parameters, sticker and background come from one state
        // of the record.
        QMutexLocker lock(&FaceUnityRecord::mutex());
        for (const FaceUnity::BeautyParam& param : qAsConst(params->beautyParams))
            fuSetBeautyParams(param);
        // A current name that is missing from the catalogue simply leaves the sticker unset.
        auto sticker = params->stickerBundles.constFind(params->curStickerName);
        if (sticker != params->stickerBundles.cend())
            setSticker(sticker->bundlePath);
        // Modes 0 and 1 skip the background, 2 and up look it up. The cast lets a negative mode
        // through as well: -1 becomes 4294967295.
        if (static_cast<unsigned>(params->backgroundMode) > 1) {
            auto background = params->backgroundBundles.constFind(params->curBackgroundName);
            if (background != params->backgroundBundles.cend())
                setBackground(background->bundlePath);
        }
    }
    fuSetMaxFaces(1);
    // Set last, so that each early return above leaves the instance not ready.
    m_bReady = true;
}

FuNamaRender::~FuNamaRender()
{
    fuDestroyLibData();
    fuDestroyAllItems();
    fuReleaseAIModel(FU_AITYPE_FACEPROCESSOR);
    fuOnDeviceLost();
    m_items.clear();
    // The context outlives the SDK release calls above.
    m_gl.reset();
}

bool FuNamaRender::initOpenGL()
{
    try {
        auto gl = std::make_unique<FuGLContext>();
        if (!gl->create())
            return false;
        // m_gl is filled on success alone; a context that failed to start is destroyed on return.
        m_gl = std::move(gl);
        return true;
    } catch (...) {
        qDebug() << "catch:initOpenGL fail ";
        return false;
    }
}

void FuNamaRender::fuSetBeautyParams(FaceUnity::BeautyParam param)
{
    // Handles start at -1, so a parameter that arrives without a loaded beauty item is dropped.
    if (m_beautyItem < 0)
        return;
    const QByteArray name = param.name.toUtf8();
    if (param.bStrParam)
        fuItemSetParams(m_beautyItem, name.constData(), param.strParam.toUtf8().constData());
    else
        fuItemSetParamd(m_beautyItem, name.constData(), param.curValue);
}

void FuNamaRender::setBeautyParam(const QList<FaceUnity::BeautyParam>& params)
{
    for (const FaceUnity::BeautyParam& param : params)
        fuSetBeautyParams(param);
}

void FuNamaRender::setSticker(const QString& bundlePath)
{
    // The old sticker goes first, so an empty path or an unreadable package ends with no sticker.
    if (m_stickerItem >= 0) {
        fuDestroyItem(m_stickerItem);
        m_stickerItem = -1;
    }
    if (!bundlePath.isEmpty()) {
        std::vector<char> data;
        if (readFileData(bundlePath.toUtf8(), data)) {
            m_stickerItem = fuCreateItemFromPackage(data.data(), static_cast<int>(data.size()));
            qDebug().noquote() << "load sticker bundle data success:" << bundlePath;
        } else {
            qDebug().noquote() << "load sticker bundle data failed:" << bundlePath;
        }
    }
    // The list is rebuilt from the handles, beauty first, then sticker, then background, so the
    // destroyed sticker's handle cannot linger in it.
    m_items.clear();
    m_items.push_back(m_beautyItem);
    if (m_stickerItem >= 0)
        m_items.push_back(m_stickerItem);
    if (m_backgroundItem >= 0)
        m_items.push_back(m_backgroundItem);
}

void FuNamaRender::setBackground(const QString& bundlePath)
{
    Q_UNUSED(bundlePath)
}

void FuNamaRender::renderRGBAData(FaceUnity::DataInfo& info)
{
    render(info, FU_FORMAT_RGBA_BUFFER);
}

void FuNamaRender::renderYUV420Data(FaceUnity::DataInfo& info)
{
    render(info, FU_FORMAT_I420_BUFFER);
}

void FuNamaRender::render(FaceUnity::DataInfo& info, int format)
{
    if (!g_bInitSDKSuccess || !m_bReady || !info.data || info.width < 1 || info.height < 1)
        return;
    // Counts the frames handed to the SDK; those turned away above do not use up a number.
    const int frameId = m_frameId++;
    try {
        // Input and output are the same buffer and format, so the result replaces the frame.
        fuRenderItemsEx2(format, info.data, format, info.data, info.width, info.height, frameId,
                         m_items.data(), static_cast<int>(m_items.size()), kRenderFlags, nullptr);
    } catch (...) {
        // The frame stays as the SDK left it.
    }
}

bool FuNamaRender::readFileData(const QByteArray& pathUtf8, std::vector<char>& data)
{
    const QString path = QString::fromUtf8(pathUtf8);
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    qDebug().noquote() << "the path is :" << path;
    if (!opened)
        return false;
    const qint64 size = file.size();
    // Callers pass the size on as an int, so a larger file is refused here, as is an empty one.
    if (size <= 0 || size > std::numeric_limits<int>::max())
        return false;
    data.resize(static_cast<size_t>(size));
    const qint64 read = file.read(data.data(), size);
    if (read != size) {
        // A short read is not a package.
        data.clear();
        return false;
    }
    return true;
}
