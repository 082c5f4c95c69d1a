/*
 * Builds the parameters record from built-in defaults and the asset folders, overlays it with a
 * saved JSON document, and writes it back. initFaceUnityParams() has to come before
 * loadFaceUnityParams(), because loading checks sticker and background names against the
 * catalogues and falls back on the defaults already in place. A bad value does not stop the load:
 * it is described in the returned list and the rest is still read. Nothing here takes a lock, so
 * the caller must keep others from changing the record meanwhile.
 */
#include "FaceUnityParamsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace FaceUnityAssets {

QString root()
{
    // A relative path, so it is resolved against the process's working directory, not the
    // program's own folder.
    return QStringLiteral("../Resources/faceunity/assets");
}

QString stickerFolder()
{
    // The folder name is spelled this way in initFaceUnityParams() too; both must change together,
    // along with the folder on disk.
    return root() + QStringLiteral("/stiker");
}

QString backgroundFolder()
{
    return root() + QStringLiteral("/background");
}

QString modelPath()
{
    return root() + QStringLiteral("/ai_face_processor_pc.bundle");
}

QString beautificationPath()
{
    return root() + QStringLiteral("/face_beautification.bundle");
}

} // namespace FaceUnityAssets

namespace FaceUnityParamsFile {

namespace {

FaceUnity::BeautyParam numeric(const char* name, double value, double maxValue)
{
    // bStrParam keeps its default of false, which marks the parameter as a number.
    FaceUnity::BeautyParam param;
    param.name = QLatin1String(name);
    param.curValue = value;
    param.maxValue = maxValue;
    return param;
}

// The pointer goes into the static list of defaults, so it stays valid while the program runs.
// Null means the name is not built in, and such a parameter gets no range check.
const FaceUnity::BeautyParam* builtIn(const QString& name)
{
    for (const FaceUnity::BeautyParam& param : defaultBeautyParams())
        if (param.name == name)
            return &param;
    return nullptr;
}

QString typeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("boolean");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::String: return QStringLiteral("string");
    case QJsonValue::Array: return QStringLiteral("array");
    case QJsonValue::Object: return QStringLiteral("object");
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("nothing");
}

// Reads one key: missing gives `missing`; a wrong type gives `fallback` and names the problem.
template <typename T, typename Test, typename Get>
T readKey(const QJsonObject& object, const char* key, T missing, T fallback, const QString& where,
          QStringList& problems, Test isRight, Get get)
{
    // A missing key and a wrong type are told apart. For "color_level", a missing curValue quietly
    // gives 0.0, while a curValue written as a string gives the built-in 0.5 and adds a problem.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return missing;
    if (!isRight(value)) {
        problems << QStringLiteral("%1.%2 is a %3").arg(where, QLatin1String(key), typeName(value));
        return fallback;
    }
    return get(value);
}

void readBeautyParam(FaceUnity::FaceUnityParams& params, const QJsonValue& element, int index,
                     QStringList& problems)
{
    const QString where = QStringLiteral("beautyParams[%1]").arg(index);
    if (!element.isObject()) {
        problems << QStringLiteral("%1 is a %2").arg(where, typeName(element));
        return;
    }
    const QJsonObject object = element.toObject();
    const auto isString = [](const QJsonValue& v) { return v.isString(); };
    const auto isNumber = [](const QJsonValue& v) { return v.isDouble(); };
    const auto isBool = [](const QJsonValue& v) { return v.isBool(); };
    const auto getString = [](const QJsonValue& v) { return v.toString(); };
    const auto getNumber = [](const QJsonValue& v) { return v.toDouble(); };
    const auto getBool = [](const QJsonValue& v) { return v.toBool(); };

    const QString name = readKey(object, "name", QString(), QString(), where, problems, isString, getString);
    // An entry without a usable name is dropped, since the name is the map key. A missing or empty
    // name goes unreported; one of the wrong type has been reported by readKey().
    if (name.isEmpty())
        return;
    // Names that are not built in fall back on the plain member defaults. They are kept, so
    // parameters added at run time survive saving and loading.
    const FaceUnity::BeautyParam fallback = builtIn(name) ? *builtIn(name) : FaceUnity::BeautyParam();
    const QString at = QStringLiteral("beautyParams \"%1\"").arg(name);

    FaceUnity::BeautyParam param;
    param.name = name;
    param.bStrParam = readKey(object, "bStrParam", false, fallback.bStrParam, at, problems, isBool, getBool);
    param.curValue = readKey(object, "curValue", 0.0, fallback.curValue, at, problems, isNumber, getNumber);
    param.maxValue = readKey(object, "maxValue", 1.0, fallback.maxValue, at, problems, isNumber, getNumber);
    param.strParam = readKey(object, "strParam", QString(), fallback.strParam, at, problems, isString, getString);

    // A built-in parameter keeps to its slider: 0 to the built-in maximum.
    if (const FaceUnity::BeautyParam* known = builtIn(name)) {
        // The maximum is settled first because the current value is checked against it. For
        // "blur_level", a maxValue of 10 is reset to 6, and a curValue of 8 is then out of range
        // and becomes 0.
        if (!(param.maxValue > 0.0 && param.maxValue <= known->maxValue)) {
            problems << QStringLiteral("%1.maxValue %2 is out of range").arg(at).arg(param.maxValue);
            param.maxValue = known->maxValue;
        }
        if (!(param.curValue >= 0.0 && param.curValue <= param.maxValue)) {
            problems << QStringLiteral("%1.curValue %2 is out of range").arg(at).arg(param.curValue);
            // The default itself may lie above a lowered maximum. With "color_level" at maxValue
            // 0.3 and curValue 0.9, the smaller of 0.5 and 0.3 is taken, so the result is 0.3.
            param.curValue = std::min(known->curValue, param.maxValue);
        }
    }
    // Replaces the default of that name, and of two entries with the same name the later one wins.
    // Defaults the document does not mention stay in the record.
    params.beautyParams.insert(name, param);
}

// A current sticker or background: taken only when the catalogue has it.
void readCatalogueName(const QJsonObject& object, const char* key, const QMap<QString, FaceUnity::BundleParam>& catalogue,
                       const QString& what, QString& current, QStringList& problems)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // Whenever the name is not taken, current keeps the value it had. An empty name counts as
    // nothing chosen and is not a problem, but a null or a number is.
    if (value.isString()) {
        const QString name = value.toString();
        if (catalogue.contains(name))
            current = name;
        else if (!name.isEmpty())
            problems << QStringLiteral("%1 \"%2\" is not in the catalogue").arg(what, name);
    } else if (!value.isUndefined()) {
        problems << QStringLiteral("%1 is a %2").arg(QLatin1String(key), typeName(value));
    }
}

} // namespace

const QList<FaceUnity::BeautyParam>& defaultBeautyParams()
{
    // Built once, on the first call, and not changed afterwards, which is what lets builtIn() hand
    // out pointers into it. The third argument of numeric() is also the upper limit the loader
    // enforces on saved values.
    static const QList<FaceUnity::BeautyParam> defaults = [] {
        QList<FaceUnity::BeautyParam> list;
        FaceUnity::BeautyParam filter;
        filter.name = QStringLiteral("filter_name");
        filter.bStrParam = true;
        filter.strParam = QStringLiteral("red");
        // Two values are single-precision constants widened to double; the file keeps them so.
        list << numeric("blur_level", 0.0, 6.0) << numeric("change_frames", 0.0, 1.0)
             << numeric("cheek_narrow", 0.0, 1.0) << numeric("cheek_small", 0.0, 1.0)
             << numeric("cheek_thinning", double(0.3f), 1.0) << numeric("cheek_v", 0.0, 1.0)
             << numeric("color_level", 0.5, 1.0) << numeric("eye_bright", 0.0, 1.0)
             << numeric("eye_enlarging", 0.5, 1.0) << numeric("face_shape", 4.0, 4.0)
             << numeric("face_shape_level", 1.0, 1.0) << filter << numeric("heavy_blur", 1.0, 1.0)
             << numeric("intensity_chin", 0.0, 1.0) << numeric("intensity_forehead", 0.0, 1.0)
             << numeric("intensity_mouth", 0.0, 1.0) << numeric("intensity_nose", 0.0, 1.0)
             << numeric("is_beauty_on", 1.0, 1.0) << numeric("nonshin_blur_scale", double(0.45f), 1.0)
             << numeric("red_level", 0.5, 1.0) << numeric("skin_detect", 1.0, 1.0)
             << numeric("tooth_whiten", 0.0, 1.0);
        return list;
    }();
    return defaults;
}

void initFaceUnityParams(FaceUnity::FaceUnityParams& params, const QString& assetsRoot)
{
    for (const FaceUnity::BeautyParam& param : defaultBeautyParams())
        params.beautyParams.insert(param.name, param);
    // Differs from the member's own default of 0. This mode stays when there is no file or it
    // can't be parsed, whereas a valid document without the key switches to mode 0.
    params.backgroundMode = FaceUnity::SdkBackground;
    // A sticker folder must contain a ".bundle" file; a background folder is listed without one.
    loadBundle(false, assetsRoot + QStringLiteral("/stiker"), params.stickerBundles);
    loadBundle(true, assetsRoot + QStringLiteral("/background"), params.backgroundBundles);
}

void loadBundle(bool bundleOptional, const QString& folder, QMap<QString, FaceUnity::BundleParam>& catalogue)
{
    const QDir dir(folder);
    // A missing folder leaves the catalogue as it was and is not reported.
    if (!dir.exists())
        return;
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    const QFileInfoList items = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, order);
    for (const QFileInfo& item : items) {
        FaceUnity::BundleParam entry;
        entry.name = item.fileName();
        const QFileInfoList files = QDir(item.absoluteFilePath()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, order);
        for (const QFileInfo& file : files) {
            const QString name = file.fileName();
            // Suffixes are matched with case, so "A.PNG" is ignored. When several files share a
            // suffix, the last in the case-insensitive name order wins: of "a.png" and "b.png",
            // the second gives both icon and caption.
            if (name.endsWith(QLatin1String(".bundle"))) {
                entry.bundlePath = file.absoluteFilePath();
            } else if (name.endsWith(QLatin1String(".gif"))) {
                entry.gifPath = file.absoluteFilePath();
            } else if (name.endsWith(QLatin1String(".png"))) {
                entry.iconPath = file.absoluteFilePath();
                // baseName() stops at the first dot, so "cat.big.png" gives the caption "cat".
                entry.caption = file.baseName();
            }
        }
        // An entry needs a picture, either ".gif" or ".png". A folder holding only "x.png" is thus
        // accepted as a background but not as a sticker.
        if (!entry.name.isEmpty() && (bundleOptional || !entry.bundlePath.isEmpty())
            && (!entry.gifPath.isEmpty() || !entry.iconPath.isEmpty()))
            catalogue.insert(entry.name, entry);
    }
}

// Changes the record in place, value by value. An empty result means that everything present in
// the document was readable and accepted.
QStringList loadFaceUnityParams(FaceUnity::FaceUnityParams& params, const QByteArray& json)
{
    QStringList problems;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Returns before the record is touched, so the defaults stay complete. An empty file ends here
    // too, as it is not valid JSON.
    if (error.error != QJsonParseError::NoError) {
        problems << QStringLiteral("not JSON (%1 at offset %2)").arg(error.errorString()).arg(error.offset);
        return problems;
    }
    if (!document.isObject()) {
        problems << QStringLiteral("the document is not an object");
        return problems;
    }
    const QJsonObject object = document.object();

    const QJsonValue beautyParams = object.value(QLatin1String("beautyParams"));
    if (beautyParams.isArray()) {
        const QJsonArray array = beautyParams.toArray();
        for (int i = 0; i < array.size(); ++i)
            readBeautyParam(params, array.at(i), i, problems);
    } else if (!beautyParams.isUndefined()) {
        problems << QStringLiteral("beautyParams is a %1").arg(typeName(beautyParams));
    }

    readCatalogueName(object, "curStickerName", params.stickerBundles, QStringLiteral("sticker"), params.curStickerName, problems);

    const QJsonValue recent = object.value(QLatin1String("recentlyStickerNameList"));
    if (recent.isArray()) {
        for (const QJsonValue& element : recent.toArray()) {
            // toString() gives an empty string for other types, so isString() below decides
            // whether this was really a name. Accepted names keep the order of the document.
            const QString name = element.toString();
            if (element.isString() && params.stickerBundles.contains(name))
                params.recentlyStickerNameList.append(name);
            else if (element.isString())
                problems << QStringLiteral("recent sticker \"%1\" is not in the catalogue").arg(name);
            else
                problems << QStringLiteral("recentlyStickerNameList holds a %1").arg(typeName(element));
        }
    } else if (!recent.isUndefined()) {
        problems << QStringLiteral("recentlyStickerNameList is a %1").arg(typeName(recent));
    }

    // A document without the key selects mode 0, as earlier files expect.
    const QJsonValue mode = object.value(QLatin1String("backgroundMode"));
    if (mode.isUndefined()) {
        params.backgroundMode = FaceUnity::SelfDevelopedBackground;
    } else {
        // The default of -1.0 makes any non-number fail the range test. 2.0 is accepted as mode 2;
        // 1.5 fails because its floor is 1, and the record then keeps the mode it had.
        const double value = mode.toDouble(-1.0);
        if (mode.isDouble() && value >= 0.0 && value <= 2.0 && std::floor(value) == value)
            params.backgroundMode = static_cast<int>(value);
        else
            problems << QStringLiteral("backgroundMode %1 is not 0, 1 or 2")
                            .arg(mode.isDouble() ? QString::number(value) : typeName(mode));
    }

    readCatalogueName(object, "curBackgroundName", params.backgroundBundles, QStringLiteral("background"),
                      params.curBackgroundName, problems);
    return problems;
}

// The output depends only on the record's values: the map is walked in key order and QJsonObject
// keeps its keys sorted. saveFaceUnityParams() relies on this when it compares two documents byte
// for byte to see whether anything changed. The catalogues are left out, as they are rebuilt from
// the folders at each start.
QByteArray toJson(const FaceUnity::FaceUnityParams& params)
{
    QJsonArray beautyParams;
    for (auto it = params.beautyParams.cbegin(); it != params.beautyParams.cend(); ++it) {
        QJsonObject entry;
        // Written from the map key, which is also what readBeautyParam() files the entry under
        // when loading.
        entry.insert(QStringLiteral("name"), it.key());
        entry.insert(QStringLiteral("bStrParam"), it->bStrParam);
        entry.insert(QStringLiteral("curValue"), it->curValue);
        entry.insert(QStringLiteral("maxValue"), it->maxValue);
        entry.insert(QStringLiteral("strParam"), it->strParam);
        beautyParams.append(entry);
    }
    QJsonObject object;
    object.insert(QStringLiteral("beautyParams"), beautyParams);
    object.insert(QStringLiteral("recentlyStickerNameList"), QJsonArray::fromStringList(params.recentlyStickerNameList));
    object.insert(QStringLiteral("curStickerName"), params.curStickerName);
    object.insert(QStringLiteral("curBackgroundName"), params.curBackgroundName);
    object.insert(QStringLiteral("backgroundMode"), params.backgroundMode);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool writeFile(const FaceUnity::FaceUnityParams& params, const QString& path, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath() also succeeds when the folder already exists, so only a real failure ends here. The
    // error pointer may be null, hence the test before each use.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create ") + folder;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves the previous file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = toJson(params);
    // commit() is reached only after every byte was accepted; a short write skips it. The error
    // text is fetched before cancelWriting() discards the temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace FaceUnityParamsFile
