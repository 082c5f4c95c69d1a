/*
 * Keeps the player settings in memory and in an ini file. The single Config object works out the
 * file path, brings over settings from an older folder, and loads the file through reload(), which
 * signals what differs from the held values; save() writes the values back when the application
 * quits. reload() and save() name the same groups and keys, so a setting has to be added or
 * renamed in both. The free functions at the end turn decoder names into ids and give the data
 * folder.
 */
#include "AvPlayerConfig.h"

#include "CYqYavCore.h"
#include "VideoDecoder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Both shader texts serve twice, as the first value in Data and as the fallback for a missing key
// in reload(). They are built during static initialisation, so Config must not be created from a
// static initialiser in another source file, where the order is not fixed.
const QString kFragSample = QStringLiteral("// horizontal mirror effect\n"
                                           "vec4 sample2d(sampler2D tex, vec2 pos, int p) {\n"
                                           "    return texture(tex, vec2(1.0-pos.x, pos.y));\n"
                                           "}");
const QString kFragPostProcess =
    QStringLiteral("//negate color effect\n"
                   "gl_FragColor.rgb = vec3(1.0-gl_FragColor.r, 1.0-gl_FragColor.g, 1.0-gl_FragColor.b);");

// The application font can be asked for only when a GUI application exists; otherwise a default
// QFont is the base. Data and reload() both call this, so a missing font key compares equal to the
// first value.
QFont defaultSubtitleFont()
{
    QFont font = QCoreApplication::instance() && qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                     ? QGuiApplication::font()
                     : QFont();
    font.setPointSize(20);
    font.setWeight(75);
    return font;
}

// Copies `from` to `to` and removes `from` once copied.
bool moveFile(const QString& from, const QString& to)
{
    // QFile::copy() neither creates folders nor replaces an existing file, so the folder is made
    // first and an existing target makes the move fail.
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!QFile::copy(from, to))
        return false;
    // Reached only after a complete copy, so a failed move leaves the old file in place. The
    // result of the removal does not count.
    QFile::remove(from);
    return true;
}

} // namespace

// The held settings. The first values match the fallbacks in reload(), captureDir aside, so keys
// that are missing from the file do not show up as changes on the first load. Change a default in
// both places.
struct Config::Data {
    QString file;
    // True while reload() runs; save() then returns at once, so a slot that saves on a change
    // signal cannot write a half-loaded state over the file.
    bool loading = false;

    QString logLevel;
    QString language = QStringLiteral("system");
    QString lastFile;
    // In seconds.
    qreal timeout = 30.0;
    bool abortOnTimeout = true;
    qreal forceFrameRate = 0.0;
    QStringList decoderPriorityNames{QStringLiteral("HW"), QStringLiteral("FFmpeg")};
    bool zeroCopy = true;
    // Empty until reload() fills it from the file or with the user's pictures folder.
    QString captureDir;
    QString captureFormat = QStringLiteral("png");
    int captureQuality = 100;
    bool subtitleAutoLoad = true;
    bool subtitleEnabled = true;
    QStringList subtitleEngines{QStringLiteral("FFmpeg"), QStringLiteral("LibASS")};
    qreal subtitleDelay = 0;
    QFont subtitleFont = defaultSubtitleFont();
    QColor subtitleColor{QStringLiteral("white")};
    QColor subtitleOutlineColor{QStringLiteral("blue")};
    bool subtitleOutline = true;
    int subtitleBottomMargin = 8;
    QString assFontFile;
    bool assFontFileForced = false;
    QString assFontsDir;
    bool previewEnabled = true;
    int previewWidth = 160;
    int previewHeight = 90;
    bool avformatOptionsEnabled = false;
    // This and the next three values have no change signal of their own; avformatOptions() reads
    // them whenever it is called.
    bool reduceBuffering = false;
    quint32 probeSize = 5000000;
    int analyzeDuration = 5000000;
    QString avformatExtra;
    bool avfilterVideoEnable = true;
    QString avfilterVideoOptions;
    bool avfilterAudioEnable = true;
    QString avfilterAudioOptions;
    bool EGL = false;
    // One of the OpenGLType values, or -1 after a load that met an unknown name.
    int openGLType = Config::OpenGLES;
    QString ANGLEPlatform = QStringLiteral("d3d9");
    bool userShaderEnabled = false;
    bool intermediateFBO = false;
    QString fragHeader;
    QString fragSample = kFragSample;
    QString fragPostProcess = kFragPostProcess;
    int bufferValue = -1;
};

// The object is made on the first call, which also loads the file. Its constructor asks CYqYavCore
// for the folder, so the core must be usable by then.
Config& Config::instance()
{
    static Config config;
    return config;
}

// The order matters: the path is needed by moveOldConfig(), and the old file must be in place
// before reload() reads it.
Config::Config()
    : QObject(nullptr)
    , d(new Data)
{
    d->file = CYqYavCore::instance()->getExeConfigDir() + QStringLiteral("/qtavplayer.ini");
    moveOldConfig();
    // The link to aboutToQuit is made only if an application object exists at the first use of
    // Config. Signals emitted by the reload() below find no listeners yet, so users read the
    // getters for the starting values.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Config::save);
    reload();
}

Config::~Config() = default;

QString Config::filePath() const
{
    return d->file;
}

// Looks for an old folder beside the program and then in the home directory. An existing settings
// file ends the move at once, so playlist and history are brought over only while there is no new
// settings file.
void Config::moveOldConfig()
{
    QString old = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    if (!QDir(old).exists())
        old = QDir::homePath() + QStringLiteral("/.QtAV");
    if (!QDir(old).exists() || QFile::exists(d->file))
        return;
    // The old settings file is named after the application, so the application name must be set
    // before Config is first used.
    const QString oldSettings = old + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".ini");
    if (QFile::exists(oldSettings))
        moveFile(oldSettings, d->file);
    const QString playlist = old + QStringLiteral("/playlist.qds");
    // The playlist and history go to the application data folder, not beside the settings; a
    // failed move is only logged.
    if (QFile::exists(playlist) && !moveFile(playlist, appDataDir() + QStringLiteral("/playlist.qds")))
        qWarning("error to move old playlist data");
    const QString history = old + QStringLiteral("/history.qds");
    if (QFile::exists(history) && !moveFile(history, appDataDir() + QStringLiteral("/history.qds")))
        qWarning("error to move old history data");
}

// Stores a loaded value and emits its own signal and then changed(), but only if it differs. The
// value is stored before the signals go out, so a slot that asks the getter sees the new one. It
// fits signals without arguments; the capture settings send their value along and are written out
// by hand in reload().
template <typename T>
void Config::apply(T& held, const T& loaded, void (Config::*signal)())
{
    if (held == loaded)
        return;
    held = loaded;
    emit(this->*signal)();
    emit changed();
}

// Reads the whole file again. A key that is missing takes its fallback, so deleting a line from
// the file resets that setting. Signals go out during the reading: a slot that asks for a setting
// further down still gets the old value.
void Config::reload()
{
    d->loading = true;
    QSettings s(d->file, QSettings::IniFormat);
    // Lower case, so "Debug" and "debug" in the file count as the same level.
    apply(d->logLevel, s.value(QStringLiteral("log"), QString()).toString().toLower(), &Config::logLevelChanged);
    apply(d->language, s.value(QStringLiteral("language"), QStringLiteral("system")).toString(), &Config::languageChanged);
    apply(d->lastFile, s.value(QStringLiteral("last_file"), QString()).toString(), &Config::lastFileChanged);
    apply(d->timeout, s.value(QStringLiteral("timeout"), 30.0).toReal(), &Config::timeoutChanged);
    apply(d->abortOnTimeout, s.value(QStringLiteral("abort_timeout"), true).toBool(), &Config::abortOnTimeoutChanged);
    apply(d->forceFrameRate, s.value(QStringLiteral("force_fps"), 0.0).toReal(), &Config::forceFrameRateChanged);

    // Groups nest: the keys below are read from decoder/video. Each beginGroup() needs its
    // endGroup(), or the keys that follow would be looked up under the wrong prefix.
    s.beginGroup(QStringLiteral("decoder"));
    s.beginGroup(QStringLiteral("video"));
    // Names are separated by spaces and empty pieces are dropped: "HW  FFmpeg" with two spaces
    // still gives HW and FFmpeg. Their order is the priority.
    const QStringList priority = s.value(QStringLiteral("priority"), QStringLiteral("HW FFmpeg"))
                                     .toString()
                                     .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // apply() makes the same comparison; this branch only adds the log line.
    if (priority == d->decoderPriorityNames)
        qDebug("decoderPriority not changed");
    else
        apply(d->decoderPriorityNames, priority, &Config::decoderPriorityNamesChanged);
    apply(d->zeroCopy, s.value(QStringLiteral("zeroCopy"), true).toBool(), &Config::zeroCopyChanged);
    s.endGroup();
    s.endGroup();

    s.beginGroup(QStringLiteral("capture"));
    QString dir = s.value(QStringLiteral("dir"), QString()).toString();
    if (dir != d->captureDir) {
        d->captureDir = dir;
        emit captureDirChanged(dir);
        emit changed();
    }
    // Without a folder in the file the user's pictures folder is used. save() then writes that
    // path out, so the next load finds it as an ordinary value.
    if (d->captureDir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (dir != d->captureDir) {
            d->captureDir = dir;
            emit captureDirChanged(dir);
            emit changed();
        }
    }
    // The signal carries the new value, which apply() cannot pass, so compare, store and emit are
    // spelled out here and for the quality.
    const QString format = s.value(QStringLiteral("format"), QStringLiteral("png")).toString();
    if (format != d->captureFormat) {
        d->captureFormat = format;
        emit captureFormatChanged(format);
        emit changed();
    }
    const int quality = s.value(QStringLiteral("quality"), 100).toInt();
    if (quality != d->captureQuality) {
        d->captureQuality = quality;
        emit captureQualityChanged(quality);
        emit changed();
    }
    s.endGroup();

    s.beginGroup(QStringLiteral("subtitle"));
    apply(d->subtitleAutoLoad, s.value(QStringLiteral("autoLoad"), true).toBool(), &Config::subtitleAutoLoadChanged);
    apply(d->subtitleEnabled, s.value(QStringLiteral("enabled"), true).toBool(), &Config::subtitleEnabledChanged);
    // QSettings may give a list of one entry back as a plain string; toStringList() makes it a
    // list again.
    apply(d->subtitleEngines,
          s.value(QStringLiteral("engines"), QStringList{QStringLiteral("FFmpeg"), QStringLiteral("LibASS")}).toStringList(),
          &Config::subtitleEnginesChanged);
    apply(d->subtitleDelay, qreal(s.value(QStringLiteral("delay"), 0.0).toInt()), &Config::subtitleDelayChanged);
    apply(d->subtitleFont, s.value(QStringLiteral("font"), defaultSubtitleFont()).value<QFont>(),
          &Config::subtitleFontChanged);
    apply(d->subtitleColor, s.value(QStringLiteral("color"), QColor(QStringLiteral("white"))).value<QColor>(),
          &Config::subtitleColorChanged);
    apply(d->subtitleOutlineColor,
          s.value(QStringLiteral("outline_color"), QColor(QStringLiteral("blue"))).value<QColor>(),
          &Config::subtitleOutlineColorChanged);
    apply(d->subtitleOutline, s.value(QStringLiteral("outline"), true).toBool(), &Config::subtitleOutlineChanged);
    apply(d->subtitleBottomMargin, s.value(QStringLiteral("bottom margin"), 8).toInt(),
          &Config::subtitleBottomMarginChanged);
    // Nested in the subtitle group, so these keys lie under subtitle/ass; two endGroup() calls
    // follow.
    s.beginGroup(QStringLiteral("ass"));
    apply(d->assFontFile, s.value(QStringLiteral("font_file"), QString()).toString(), &Config::assFontFileChanged);
    apply(d->assFontFileForced, s.value(QStringLiteral("force_font_file"), false).toBool(),
          &Config::assFontFileForcedChanged);
    apply(d->assFontsDir, s.value(QStringLiteral("fonts_dir"), QString()).toString(), &Config::assFontsDirChanged);
    s.endGroup();
    s.endGroup();

    s.beginGroup(QStringLiteral("preview"));
    apply(d->previewEnabled, s.value(QStringLiteral("enabled"), true).toBool(), &Config::previewEnabledChanged);
    apply(d->previewWidth, s.value(QStringLiteral("width"), 160).toInt(), &Config::previewWidthChanged);
    apply(d->previewHeight, s.value(QStringLiteral("height"), 90).toInt(), &Config::previewHeightChanged);
    s.endGroup();

    s.beginGroup(QStringLiteral("avformat"));
    apply(d->avformatOptionsEnabled, s.value(QStringLiteral("enable"), false).toBool(),
          &Config::avformatOptionsEnabledChanged);
    // Only the text "direct" switches this on. The "0" written by save() and a missing key both
    // leave it off.
    d->reduceBuffering = s.value(QStringLiteral("avioflags"), 0).toString() == QLatin1String("direct");
    d->probeSize = s.value(QStringLiteral("probesize"), 5000000u).toUInt();
    d->analyzeDuration = s.value(QStringLiteral("analyzeduration"), 5000000).toInt();
    d->avformatExtra = s.value(QStringLiteral("extra"), QString()).toString();
    s.endGroup();

    s.beginGroup(QStringLiteral("avfilterVideo"));
    // The switch and the options share one signal, so a load that changes both emits it twice. The
    // audio filter below works the same way.
    apply(d->avfilterVideoEnable, s.value(QStringLiteral("enable"), true).toBool(), &Config::avfilterVideoChanged);
    apply(d->avfilterVideoOptions, s.value(QStringLiteral("options"), QString()).toString(),
          &Config::avfilterVideoChanged);
    s.endGroup();
    s.beginGroup(QStringLiteral("avfilterAudio"));
    apply(d->avfilterAudioEnable, s.value(QStringLiteral("enable"), true).toBool(), &Config::avfilterAudioChanged);
    apply(d->avfilterAudioOptions, s.value(QStringLiteral("options"), QString()).toString(),
          &Config::avfilterAudioChanged);
    s.endGroup();

    s.beginGroup(QStringLiteral("opengl"));
    apply(d->EGL, s.value(QStringLiteral("egl"), false).toBool(), &Config::EGLChanged);
    // The type is stored by its enum name, so the file does not depend on the numeric values.
    const QByteArray typeName = s.value(QStringLiteral("type"), QStringLiteral("OpenGLES")).toString().toLatin1();
    bool known = false;
    const int type = QMetaEnum::fromType<OpenGLType>().keyToValue(typeName.constData(), &known);
    // An unknown name gives -1, not the fallback OpenGLES, which applies only when the key is
    // missing.
    apply(d->openGLType, known ? type : -1, &Config::openGLTypeChanged);
    apply(d->ANGLEPlatform, s.value(QStringLiteral("angle_platform"), QStringLiteral("d3d9")).toString(),
          &Config::ANGLEPlatformChanged);
    s.endGroup();

    s.beginGroup(QStringLiteral("shader"));
    apply(d->userShaderEnabled, s.value(QStringLiteral("enable"), false).toBool(), &Config::userShaderEnabledChanged);
    apply(d->intermediateFBO, s.value(QStringLiteral("fbo"), false).toBool(), &Config::intermediateFBOChanged);
    apply(d->fragHeader, s.value(QStringLiteral("fragHeader"), QString()).toString(), &Config::fragHeaderChanged);
    // Only a missing key brings the built-in snippet back; a text that is present but empty is
    // kept as empty.
    apply(d->fragSample, s.value(QStringLiteral("fragSample"), kFragSample).toString(), &Config::fragSampleChanged);
    apply(d->fragPostProcess, s.value(QStringLiteral("fragPostProcess"), kFragPostProcess).toString(),
          &Config::fragPostProcessChanged);
    s.endGroup();

    s.beginGroup(QStringLiteral("buffer"));
    apply(d->bufferValue, s.value(QStringLiteral("value"), -1).toInt(), &Config::bufferValueChanged);
    s.endGroup();
    // From here on save() writes again.
    d->loading = false;
}

// Writes the held values, including those that still equal their defaults, so after the first save
// the file lists them all explicitly. It does nothing during reload().
void Config::save()
{
    if (d->loading)
        return;
    qDebug().noquote() << "sync config to " + d->file;
    // Makes sure the folder exists before the file is written.
    QDir().mkpath(QFileInfo(d->file).absolutePath());
    QSettings s(d->file, QSettings::IniFormat);
    s.setValue(QStringLiteral("log"), d->logLevel);
    s.setValue(QStringLiteral("language"), d->language);
    s.setValue(QStringLiteral("last_file"), d->lastFile);
    s.setValue(QStringLiteral("timeout"), d->timeout);
    s.setValue(QStringLiteral("abort_timeout"), d->abortOnTimeout);
    s.setValue(QStringLiteral("force_fps"), d->forceFrameRate);
    s.beginGroup(QStringLiteral("decoder"));
    s.beginGroup(QStringLiteral("video"));
    // The reverse of the split in reload(): HW and FFmpeg become "HW FFmpeg". A name that contains
    // a space would come back as two names.
    s.setValue(QStringLiteral("priority"), d->decoderPriorityNames.join(QLatin1Char(' ')));
    s.setValue(QStringLiteral("zeroCopy"), d->zeroCopy);
    s.endGroup();
    s.endGroup();
    s.beginGroup(QStringLiteral("capture"));
    s.setValue(QStringLiteral("dir"), d->captureDir);
    s.setValue(QStringLiteral("format"), d->captureFormat);
    s.setValue(QStringLiteral("quality"), d->captureQuality);
    s.endGroup();
    s.beginGroup(QStringLiteral("subtitle"));
    s.setValue(QStringLiteral("autoLoad"), d->subtitleAutoLoad);
    s.setValue(QStringLiteral("enabled"), d->subtitleEnabled);
    s.setValue(QStringLiteral("engines"), d->subtitleEngines);
    s.setValue(QStringLiteral("delay"), d->subtitleDelay);
    s.setValue(QStringLiteral("font"), d->subtitleFont);
    s.setValue(QStringLiteral("color"), d->subtitleColor);
    s.setValue(QStringLiteral("outline_color"), d->subtitleOutlineColor);
    s.setValue(QStringLiteral("outline"), d->subtitleOutline);
    s.setValue(QStringLiteral("bottom margin"), d->subtitleBottomMargin);
    s.beginGroup(QStringLiteral("ass"));
    s.setValue(QStringLiteral("font_file"), d->assFontFile);
    s.setValue(QStringLiteral("force_font_file"), d->assFontFileForced);
    s.setValue(QStringLiteral("fonts_dir"), d->assFontsDir);
    s.endGroup();
    s.endGroup();
    s.beginGroup(QStringLiteral("preview"));
    s.setValue(QStringLiteral("enabled"), d->previewEnabled);
    s.setValue(QStringLiteral("width"), d->previewWidth);
    s.setValue(QStringLiteral("height"), d->previewHeight);
    s.endGroup();
    s.beginGroup(QStringLiteral("avformat"));
    s.setValue(QStringLiteral("enable"), d->avformatOptionsEnabled);
    // Written as text, since reload() compares with "direct".
    s.setValue(QStringLiteral("avioflags"), d->reduceBuffering ? QStringLiteral("direct") : QStringLiteral("0"));
    s.setValue(QStringLiteral("probesize"), d->probeSize);
    s.setValue(QStringLiteral("analyzeduration"), d->analyzeDuration);
    s.setValue(QStringLiteral("extra"), d->avformatExtra);
    s.endGroup();
    s.beginGroup(QStringLiteral("avfilterVideo"));
    s.setValue(QStringLiteral("enable"), d->avfilterVideoEnable);
    s.setValue(QStringLiteral("options"), d->avfilterVideoOptions);
    s.endGroup();
    s.beginGroup(QStringLiteral("avfilterAudio"));
    s.setValue(QStringLiteral("enable"), d->avfilterAudioEnable);
    s.setValue(QStringLiteral("options"), d->avfilterAudioOptions);
    s.endGroup();
    s.beginGroup(QStringLiteral("opengl"));
    s.setValue(QStringLiteral("egl"), d->EGL);
    // valueToKey() returns null for a number outside the enum, such as the -1 of an unknown name;
    // an empty text is then stored.
    const char* typeName = QMetaEnum::fromType<OpenGLType>().valueToKey(d->openGLType);
    s.setValue(QStringLiteral("type"), typeName ? QString::fromLatin1(typeName) : QString());
    s.setValue(QStringLiteral("angle_platform"), d->ANGLEPlatform);
    s.endGroup();
    s.beginGroup(QStringLiteral("shader"));
    s.setValue(QStringLiteral("enable"), d->userShaderEnabled);
    s.setValue(QStringLiteral("fbo"), d->intermediateFBO);
    s.setValue(QStringLiteral("fragHeader"), d->fragHeader);
    s.setValue(QStringLiteral("fragSample"), d->fragSample);
    s.setValue(QStringLiteral("fragPostProcess"), d->fragPostProcess);
    s.endGroup();
    s.beginGroup(QStringLiteral("buffer"));
    s.setValue(QStringLiteral("value"), d->bufferValue);
    s.endGroup();
    // Forces the writing now, so that status() below can tell whether it worked. Without it the
    // file would be written later and a failure would go unnoticed here.
    s.sync();
    if (s.status() != QSettings::NoError)
        qWarning().noquote() << "Config: writing" << d->file << "failed";
    qDebug("sync end");
}

// The getters return copies. A caller that keeps one must listen to the change signals to learn of
// a later value.
QString Config::logLevel() const { return d->logLevel; }
QString Config::language() const { return d->language; }
qreal Config::forceFrameRate() const { return d->forceFrameRate; }
bool Config::abortOnTimeout() const { return d->abortOnTimeout; }
// Seconds; AvPlayer multiplies by 1000 for the player.
qreal Config::timeout() const { return d->timeout; }
int Config::bufferValue() const { return d->bufferValue; }
bool Config::avformatOptionsEnabled() const { return d->avformatOptionsEnabled; }
QStringList Config::decoderPriorityNames() const { return d->decoderPriorityNames; }
bool Config::zeroCopy() const { return d->zeroCopy; }
QString Config::captureDir() const { return d->captureDir; }
qreal Config::subtitleDelay() const { return d->subtitleDelay; }
QFont Config::subtitleFont() const { return d->subtitleFont; }
QColor Config::subtitleColor() const { return d->subtitleColor; }
QStringList Config::subtitleEngines() const { return d->subtitleEngines; }
bool Config::reduceBuffering() const { return d->reduceBuffering; }
quint32 Config::probeSize() const { return d->probeSize; }
int Config::analyzeDuration() const { return d->analyzeDuration; }
QString Config::avformatExtra() const { return d->avformatExtra; }
// May be -1, see reload().
int Config::openGLType() const { return d->openGLType; }
QString Config::fragSample() const { return d->fragSample; }
QString Config::fragPostProcess() const { return d->fragPostProcess; }

// Builds the options from the free text first and the separate settings after it. It does not look
// at avformatOptionsEnabled(); callers test that before they use the result.
QVariantHash Config::avformatOptions() const
{
    QVariantHash options;
    if (!d->avformatExtra.isEmpty()) {
        for (const QString& piece : d->avformatExtra.split(QLatin1Char(' '))) {
            // Each piece is cut at its first '=': "a=1 b c=x=y" gives a with "1" and c with "x=y",
            // while b has no '=' and is skipped.
            const int at = piece.indexOf(QLatin1Char('='));
            if (at < 0)
                continue;
            options.insert(piece.left(at), piece.mid(at + 1));
        }
    }
    // insert() replaces an equal key, so a probe size other than 0 wins over one in the free text:
    // "probesize=32" with a setting of 5000000 ends as 5000000. With 0 the one from the text
    // stays. The analyse duration follows the same rule.
    if (d->probeSize != 0)
        options.insert(QStringLiteral("probesize"), d->probeSize);
    if (d->analyzeDuration != 0)
        options.insert(QStringLiteral("analyzeduration"), d->analyzeDuration);
    // When off, nothing is added, so an avioflags entry from the free text remains.
    if (d->reduceBuffering)
        options.insert(QStringLiteral("avioflags"), QStringLiteral("direct"));
    return options;
}

// Turns decoder names into QtAV ids and keeps their order, which is the priority. Empty names and
// names with id 0 are left out and duplicates are kept, so the result can be shorter than the
// input or empty.
QVector<int> idsFromNames(const QStringList& names)
{
    QVector<int> ids;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        const int id = QtAV::VideoDecoder::id(name.toLatin1().constData());
        if (id != 0)
            ids << id;
    }
    return ids;
}

// Qt builds this path from the organisation and application names, so both must be set before the
// first call or the folder will differ.
QString appDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
