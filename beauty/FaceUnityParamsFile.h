#pragma once
// The parameters record's defaults, catalogue scan and file format, on a record given by the
// caller (the process-wide one lives in FaceUnityParams.cpp).
#include "FaceUnity.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace FaceUnityAssets {
// The one resource root of the beauty assets, relative to the working directory (the client
// makes its application folder the working directory).
QString root();
QString stickerFolder();    // root() + "/stiker"
QString backgroundFolder(); // root() + "/background"
QString modelPath();        // root() + "/ai_face_processor_pc.bundle"
QString beautificationPath(); // root() + "/face_beautification.bundle"
} // namespace FaceUnityAssets

namespace FaceUnityParamsFile {

// The 22 built-in parameters, in ascending name order.
const QList<FaceUnity::BeautyParam>& defaultBeautyParams();

// Defaults into `params`, background mode 2, then the two catalogues under `assetsRoot`.
void initFaceUnityParams(FaceUnity::FaceUnityParams& params, const QString& assetsRoot);

// Adds the item folders under `folder` to `catalogue`; a ".bundle" file is required unless
// `bundleOptional`.
void loadBundle(bool bundleOptional, const QString& folder, QMap<QString, FaceUnity::BundleParam>& catalogue);

// Applies a parameters document over `params`. What is unreadable (not JSON, a wrong type, a
// value out of range, a sticker or background missing from the catalogues) keeps its default;
// each such item is named in the returned list (empty: the document was sound).
QStringList loadFaceUnityParams(FaceUnity::FaceUnityParams& params, const QByteArray& json);

// The file's document (indented).
QByteArray toJson(const FaceUnity::FaceUnityParams& params);

// Writes the document atomically, creating the folder. False (with `error`) on failure.
bool writeFile(const FaceUnity::FaceUnityParams& params, const QString& path, QString* error);

} // namespace FaceUnityParamsFile

namespace FaceUnityRecord {

// Guards the process-wide record between the GUI thread's setters and the renderer's start-up
// reads on the render thread.
QMutex& mutex();

// "faceunityparams.json" in the user configuration folder.
QString getFaceUnityParamsFilePath();

// The record edits of the setters; each tells what to queue for the render thread.
bool editNumericParam(const QString& name, double value, FaceUnity::BeautyParam& queued);
bool editStringParam(const QString& name, const QString& value, FaceUnity::BeautyParam& queued);
QString editSticker(const QString& name);
// Returns true when the background path is to be queued (the SDK's background mode).
bool editBackground(const QString& name, QString& bundlePath);

} // namespace FaceUnityRecord
