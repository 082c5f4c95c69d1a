#pragma once
// The settings store of the AI lessons' QtAV-based player: one INI file, "qtavplayer.ini" in the
// data folder's config/, loaded once when the store is first asked for and written back when the
// application is about to quit (a failed write is logged). Most values are only carried from run
// to run; the player reads the frame rate, the time-out, the buffer, the demuxer options and the
// decoder priority. GUI thread only.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>
#include <QVariantHash>
#include <QVector>

#include <memory>

class Config : public QObject
{
    Q_OBJECT
public:
    enum OpenGLType { Auto = 0, Desktop = 1, OpenGLES = 2, Software = 3 };
    Q_ENUM(OpenGLType)

    static Config& instance();
    ~Config() override;

    // Loads every value from the file (missing keys take their defaults).
    void reload();
    QString filePath() const;

    QString logLevel() const;
    QString language() const;
    qreal forceFrameRate() const;
    bool abortOnTimeout() const;
    qreal timeout() const; // seconds
    int bufferValue() const;
    bool avformatOptionsEnabled() const;
    QVariantHash avformatOptions() const;
    QStringList decoderPriorityNames() const;
    bool zeroCopy() const;
    QString captureDir() const;
    qreal subtitleDelay() const;
    QFont subtitleFont() const;
    QColor subtitleColor() const;
    QStringList subtitleEngines() const;
    bool reduceBuffering() const;
    quint32 probeSize() const;
    int analyzeDuration() const;
    QString avformatExtra() const;
    // -1 when the stored name matched no type.
    int openGLType() const;
    QString fragSample() const;
    QString fragPostProcess() const;

public slots:
    void save();

signals:
    void changed();
    void logLevelChanged();
    void languageChanged();
    void lastFileChanged();
    void timeoutChanged();
    void abortOnTimeoutChanged();
    void forceFrameRateChanged();
    void decoderPriorityNamesChanged();
    void zeroCopyChanged();
    void captureDirChanged(const QString& dir);
    void captureFormatChanged(const QString& fmt);
    void captureQualityChanged(int quality);
    void subtitleAutoLoadChanged();
    void subtitleEnabledChanged();
    void subtitleEnginesChanged();
    void subtitleDelayChanged();
    void subtitleFontChanged();
    void subtitleColorChanged();
    void subtitleOutlineColorChanged();
    void subtitleOutlineChanged();
    void subtitleBottomMarginChanged();
    void assFontFileChanged();
    void assFontFileForcedChanged();
    void assFontsDirChanged();
    void previewEnabledChanged();
    void previewWidthChanged();
    void previewHeightChanged();
    void avformatOptionsEnabledChanged();
    void avfilterVideoChanged();
    void avfilterAudioChanged();
    void EGLChanged();
    void openGLTypeChanged();
    void ANGLEPlatformChanged();
    void userShaderEnabledChanged();
    void intermediateFBOChanged();
    void fragHeaderChanged();
    void fragSampleChanged();
    void fragPostProcessChanged();
    void bufferValueChanged();

private:
    Config();
    void moveOldConfig();
    template <typename T>
    void apply(T& held, const T& loaded, void (Config::*signal)());

    struct Data;
    std::unique_ptr<Data> d;
};

// The decoder ids of `names`, in order; names no decoder has are dropped.
QVector<int> idsFromNames(const QStringList& names);
// The platform's writable application data folder.
QString appDataDir();
