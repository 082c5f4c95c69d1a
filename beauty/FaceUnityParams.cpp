// The process-wide parameters record: created once, read from the file once, edited by the
// setters, written by saveFaceUnityParams().
#include "FaceUnity.h"
#include "FaceUnityParamsFile.h"

#include "CYqYavCore.h"

#include <QDebug>
#include <QFile>

#include <atomic>
#include <mutex>

namespace {

std::atomic<FaceUnity::FaceUnityParams*> g_faceUnityParams{nullptr};
std::once_flag g_paramsOnce;
// When the loaded file held unreadable values: the record's document as it was then (defaults in
// their place). Saving leaves the file alone while the record still reads so, whoever edits the
// record (the setters, or panels writing its members), so what the user had stays on disk until
// a value changes. Empty otherwise; under FaceUnityRecord::mutex().
QByteArray g_flawedFileDocument;

void createParams()
{
    auto* params = new FaceUnity::FaceUnityParams;
    FaceUnityParamsFile::initFaceUnityParams(*params, FaceUnityAssets::root());
    const QString path = FaceUnityRecord::getFaceUnityParamsFilePath();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        file.close();
        const QStringList problems = FaceUnityParamsFile::loadFaceUnityParams(*params, bytes);
        if (!problems.isEmpty()) {
            // Written before the record is published; the lock guards the later reads and clears.
            g_flawedFileDocument = FaceUnityParamsFile::toJson(*params);
            qWarning().noquote() << "face unity params file" << path << "has unreadable values, defaults used for:"
                                 << problems.join(QStringLiteral("; ")) << "(the file is kept until a value changes)";
        }
    } else {
        qDebug().noquote() << "open face unity params file failed!" << path;
    }
    g_faceUnityParams = params;
}

} // namespace

namespace FaceUnityRecord {

QMutex& mutex()
{
    static QMutex recordMutex;
    return recordMutex;
}

QString getFaceUnityParamsFilePath()
{
    return CYqYavCore::instance()->getUserConfigDir() + QStringLiteral("/faceunityparams.json");
}

namespace {

// Edits the entry `name` (`update`), or adds `fresh` when there is none; `queued` gets the copy.
template <typename Update>
bool editParam(const QString& name, const FaceUnity::BeautyParam& fresh, Update update, FaceUnity::BeautyParam& queued)
{
    if (name.isEmpty())
        return false;
    FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
    QMutexLocker lock(&mutex());
    auto it = params->beautyParams.find(name);
    if (it == params->beautyParams.end())
        it = params->beautyParams.insert(name, fresh);
    else
        update(*it);
    queued = *it;
    return true;
}

} // namespace

bool editNumericParam(const QString& name, double value, FaceUnity::BeautyParam& queued)
{
    FaceUnity::BeautyParam fresh;
    fresh.name = name;
    fresh.curValue = value;
    fresh.maxValue = value; // a new parameter's slider ends at its first value
    return editParam(name, fresh, [value](FaceUnity::BeautyParam& param) { param.curValue = value; }, queued);
}

bool editStringParam(const QString& name, const QString& value, FaceUnity::BeautyParam& queued)
{
    FaceUnity::BeautyParam fresh;
    fresh.bStrParam = true;
    fresh.name = name;
    fresh.strParam = value;
    return editParam(name, fresh, [&value](FaceUnity::BeautyParam& param) { param.strParam = value; }, queued);
}

QString editSticker(const QString& name)
{
    FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
    QMutexLocker lock(&mutex());
    params->curStickerName = name;
    auto it = params->stickerBundles.constFind(name);
    if (it == params->stickerBundles.cend())
        return QString();
    if (!params->recentlyStickerNameList.contains(name)) {
        params->recentlyStickerNameList.prepend(name);
        if (params->recentlyStickerNameList.size() > 5)
            params->recentlyStickerNameList.removeLast();
    }
    return it->bundlePath;
}

bool editBackground(const QString& name, QString& bundlePath)
{
    FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
    QMutexLocker lock(&mutex());
    params->curBackgroundName = name;
    bundlePath = params->backgroundBundles.value(name).bundlePath;
    return static_cast<unsigned>(params->backgroundMode) > 1;
}

} // namespace FaceUnityRecord

FaceUnity::FaceUnityParams* FaceUnity::getFaceUnityParams()
{
    std::call_once(g_paramsOnce, createParams);
    return g_faceUnityParams;
}

bool FaceUnity::isSelfDevelopedVirtualBackground()
{
    return static_cast<unsigned>(getFaceUnityParams()->backgroundMode) < 2;
}

void FaceUnity::saveFaceUnityParams()
{
    FaceUnityParams* params = g_faceUnityParams;
    if (!params)
        return;
    const QString path = FaceUnityRecord::getFaceUnityParamsFilePath();
    QString error;
    bool written = false;
    {
        QMutexLocker lock(&FaceUnityRecord::mutex());
        if (!g_flawedFileDocument.isEmpty() && FaceUnityParamsFile::toJson(*params) == g_flawedFileDocument) {
            lock.unlock();
            qDebug().noquote() << "saveFaceUnityParams: nothing changed since the unreadable file was loaded, kept:" << path;
            return;
        }
        written = FaceUnityParamsFile::writeFile(*params, path, &error);
        if (written)
            g_flawedFileDocument.clear();
    }
    if (!written)
        qDebug().noquote() << "saveFaceUnityParams open failed:" << path << error;
}
