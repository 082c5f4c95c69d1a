#pragma once

#include "capturebutton.h"
#include "yqscreenshot_global.h"

#include <QColor>
#include <QList>
#include <QSettings>
#include <QVector>

/// The screen-capture settings. Every instance works on the same INI file, under fixed
/// organisation and application names of this library. GUI thread only.
class YQSCREENSHOT_EXPORT ConfigHandler
{
public:
    ConfigHandler();

    QVector<CaptureButton::ButtonType> getButtons();
    void setButtons(const QVector<CaptureButton::ButtonType> &buttons);
    void setAllTheButtons();

    QVector<QColor> getUserColors();
    void setUserColors(const QVector<QColor> &colors);

    QString savePathValue();
    void setSavePath(const QString &path);

    QColor uiMainColorValue();
    void setUIMainColor(const QColor &c);
    QColor uiContrastColorValue();
    void setUIContrastColor(const QColor &c);
    QColor drawColorValue();
    void setDrawColor(const QColor &c);

    bool showHelpValue();
    void setShowHelp(bool show);
    bool desktopNotificationValue();
    void setDesktopNotification(bool show);

    QString filenamePatternValue();
    void setFilenamePattern(const QString &pattern);

    bool disabledTrayIconValue();
    void setDisabledTrayIcon(bool disabled);

    int drawThicknessValue();
    void setdrawThickness(int thickness);

    bool keepOpenAppLauncherValue();
    void setKeepOpenAppLauncher(bool keepOpen);

    int contrastOpacityValue();
    void setContrastOpacity(int opacity);

    bool startupLaunchValue();
    void setStartupLaunch(bool start);

    /// The image-upload service: base URLs of its API and of its image host, and the client id
    /// it issued. None has a built-in value; with the API URL or client id empty upload is off.
    QString uploadApiUrlValue();
    void setUploadApiUrl(const QString &url);
    QString uploadImageUrlValue();
    void setUploadImageUrl(const QString &url);
    QString uploadClientIdValue();
    void setUploadClientId(const QString &id);

    /// Replaces the store with the bytes of `source`, unchanged; the store is left as it was
    /// when reading or writing fails. `error` receives the reason.
    bool importFrom(const QString &source, QString *error = nullptr);
    /// Writes a byte copy of the store to `target`.
    bool exportTo(const QString &target, QString *error = nullptr);

    void setDefaults();
    QString configFilePath() const;

    static bool normalizeButtons(QVector<int> &buttons);
    static QVector<CaptureButton::ButtonType> fromIntToButton(const QVector<int> &buttons);
    static QVector<int> fromButtonToInt(const QVector<CaptureButton::ButtonType> &buttons);

    static const char *organizationName();
    static const char *applicationName();

private:
    QColor colorValue(const QString &key, const QColor &fallback);
    QVector<int> storedButtons(const QVariant &value) const;

    QSettings m_settings;
};
