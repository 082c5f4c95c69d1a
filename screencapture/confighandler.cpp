/*
 * Reads and writes the capture settings through QSettings, one key per setting. The getters supply
 * the value for a missing key, so defaults live in this code and not in the file. Button lists and
 * single colours are accepted both in the typed form the setters write and as plain text, because
 * the file may be edited by hand. Import and export copy the file as raw bytes and sync the
 * QSettings object first, so that file and memory agree.
 */
#include "confighandler.h"

#include <QFile>
#include <QMetaType>
#include <QSaveFile>

#include <algorithm>

namespace {

// QSettings puts these lists into the INI file through their stream operators, which must be
// registered before a list is stored or read back. The static initialiser runs once, however many
// instances are created.
void registerListTypes()
{
    static const bool registered = [] {
        qRegisterMetaTypeStreamOperators<QList<int>>("QList<int>");
        qRegisterMetaTypeStreamOperators<QList<QColor>>("QList<QColor>");
        return true;
    }();
    Q_UNUSED(registered);
}

const QVector<QColor> &defaultUserColors()
{
    static const QVector<QColor> colors = {Qt::darkRed, Qt::red,  Qt::yellow,  Qt::green,      Qt::darkGreen,
                                           Qt::cyan,    Qt::blue, Qt::magenta, Qt::darkMagenta};
    return colors;
}

} // namespace

const char *ConfigHandler::organizationName() { return "YqYav"; }
const char *ConfigHandler::applicationName() { return "yqScreenShot"; }

ConfigHandler::ConfigHandler()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(organizationName()),
                 QString::fromLatin1(applicationName()))
{
    registerListTypes();
    m_settings.setIniCodec("UTF-8");   // the file is read and written as UTF-8, whatever the locale
}

// A list written by setButtons comes back as QList<int>. A hand-written "12, 14" arrives as a
// string list and gives both numbers, while a lone "12" arrives as a plain string, for which
// toList is empty; the last branch handles that. Items that are not integers are skipped, so "12,
// x" gives just 12.
QVector<int> ConfigHandler::storedButtons(const QVariant &value) const
{
    if (value.userType() == qMetaTypeId<QList<int>>())
        return value.value<QList<int>>().toVector();
    // Hand-edited files hold plain lists ("buttons=12, 14"); take the numbers among them.
    QVector<int> result;
    for (const QVariant &item : value.toList()) {
        bool ok = false;
        const int v = item.toInt(&ok);
        if (ok)
            result.append(v);
    }
    if (value.type() == QVariant::String) {
        bool ok = false;
        const int v = value.toInt(&ok);
        if (ok)
            result.append(v);
    }
    return result;
}

// The default pair applies only while the key is absent; a stored list without a single usable id
// yields no buttons.
QVector<CaptureButton::ButtonType> ConfigHandler::getButtons()
{
    QVector<CaptureButton::ButtonType> buttons;
    if (m_settings.contains(QStringLiteral("buttons"))) {
        QVector<int> stored = storedButtons(m_settings.value(QStringLiteral("buttons")));
        // The file is rewritten only when an id was dropped, so an ordinary read does not wake
        // whoever watches it. This must also precede the conversion below, which does not check
        // its numbers.
        if (normalizeButtons(stored))
            m_settings.setValue(QStringLiteral("buttons"), QVariant::fromValue(stored.toList()));
        buttons = fromIntToButton(stored);
    } else {
        buttons = {CaptureButton::TYPE_EXIT, CaptureButton::TYPE_SEND};
    }
    // The stored order decides only between buttons of equal priority, which a stable sort leaves
    // as they were.
    std::stable_sort(buttons.begin(), buttons.end(), [](CaptureButton::ButtonType a, CaptureButton::ButtonType b) {
        return CaptureButton::getPriorityByButton(a) < CaptureButton::getPriorityByButton(b);
    });
    return buttons;
}

// Ids outside the iterable types are dropped before storing. The given order is kept in the file;
// getButtons sorts by priority when reading.
void ConfigHandler::setButtons(const QVector<CaptureButton::ButtonType> &buttons)
{
    QVector<int> values = fromButtonToInt(buttons);
    normalizeButtons(values);
    m_settings.setValue(QStringLiteral("buttons"), QVariant::fromValue(values.toList()));
}

void ConfigHandler::setAllTheButtons()
{
    m_settings.setValue(QStringLiteral("buttons"),
                        QVariant::fromValue(fromButtonToInt(CaptureButton::getIterableButtonTypes()).toList()));
}

// A missing key gives the built-in palette, but a value of any type other than the typed list,
// such as text entered by hand, gives an empty list. Callers must cope with having no colours.
QVector<QColor> ConfigHandler::getUserColors()
{
    if (!m_settings.contains(QStringLiteral("userColors")))
        return defaultUserColors();
    const QVariant v = m_settings.value(QStringLiteral("userColors"));
    if (v.userType() != qMetaTypeId<QList<QColor>>())
        return {};
    return v.value<QList<QColor>>().toVector();
}

void ConfigHandler::setUserColors(const QVector<QColor> &colors)
{
    m_settings.setValue(QStringLiteral("userColors"), QVariant::fromValue(colors.toList()));
}

QString ConfigHandler::savePathValue() { return m_settings.value(QStringLiteral("savePath")).toString(); }
void ConfigHandler::setSavePath(const QString &path) { m_settings.setValue(QStringLiteral("savePath"), path); }

// The fallback stands in for a missing key only, not for an unusable value. Stored text is parsed
// as a colour name: "red" gives red. Text with commas is read as a string list and ends as an
// invalid colour, which the caller receives as it is.
QColor ConfigHandler::colorValue(const QString &key, const QColor &fallback)
{
    if (!m_settings.contains(key))
        return fallback;
    const QVariant v = m_settings.value(key);
    if (v.type() == QVariant::Color)
        return v.value<QColor>();
    if (v.type() == QVariant::String)
        return QColor(v.toString());   // invalid for a text that names no colour
    return v.canConvert<QColor>() ? v.value<QColor>() : QColor();
}

QColor ConfigHandler::uiMainColorValue() { return colorValue(QStringLiteral("uiColor"), QColor(0, 0, 0, 10)); }
void ConfigHandler::setUIMainColor(const QColor &c) { m_settings.setValue(QStringLiteral("uiColor"), c); }
// Getter and setter must share this exact key; changing its spelling would leave colours already
// stored unread.
QColor ConfigHandler::uiContrastColorValue() { return colorValue(QStringLiteral("contastUiColor"), QColor(222, 222, 222, 60)); }
void ConfigHandler::setUIContrastColor(const QColor &c) { m_settings.setValue(QStringLiteral("contastUiColor"), c); }
QColor ConfigHandler::drawColorValue() { return colorValue(QStringLiteral("drawColor"), QColor(Qt::red)); }
void ConfigHandler::setDrawColor(const QColor &c) { m_settings.setValue(QStringLiteral("drawColor"), c); }

bool ConfigHandler::showHelpValue() { return m_settings.value(QStringLiteral("showHelp"), true).toBool(); }
void ConfigHandler::setShowHelp(bool show) { m_settings.setValue(QStringLiteral("showHelp"), show); }
bool ConfigHandler::desktopNotificationValue() { return m_settings.value(QStringLiteral("showDesktopNotification"), true).toBool(); }
void ConfigHandler::setDesktopNotification(bool show) { m_settings.setValue(QStringLiteral("showDesktopNotification"), show); }

QString ConfigHandler::filenamePatternValue() { return m_settings.value(QStringLiteral("filenamePattern")).toString(); }
void ConfigHandler::setFilenamePattern(const QString &pattern) { m_settings.setValue(QStringLiteral("filenamePattern"), pattern); }

bool ConfigHandler::disabledTrayIconValue() { return m_settings.value(QStringLiteral("disabledTrayIcon"), false).toBool(); }
void ConfigHandler::setDisabledTrayIcon(bool disabled) { m_settings.setValue(QStringLiteral("disabledTrayIcon"), disabled); }

// A missing or non-numeric value gives 0; no range is enforced here.
int ConfigHandler::drawThicknessValue() { return m_settings.value(QStringLiteral("drawThickness"), 0).toInt(); }
void ConfigHandler::setdrawThickness(int thickness) { m_settings.setValue(QStringLiteral("drawThickness"), thickness); }

bool ConfigHandler::keepOpenAppLauncherValue() { return m_settings.value(QStringLiteral("keepOpenAppLauncher"), false).toBool(); }
void ConfigHandler::setKeepOpenAppLauncher(bool keepOpen) { m_settings.setValue(QStringLiteral("keepOpenAppLauncher"), keepOpen); }

// Clamped on reading, since the setter and a hand-edited file can hold any number: 300 gives 255
// and -5 gives 0. Text that is not a number also gives 0, not the 190 used for a missing key.
int ConfigHandler::contrastOpacityValue()
{
    if (!m_settings.contains(QStringLiteral("contrastOpacity")))
        return 190;
    return std::clamp(m_settings.value(QStringLiteral("contrastOpacity")).toInt(), 0, 255);
}
void ConfigHandler::setContrastOpacity(int opacity) { m_settings.setValue(QStringLiteral("contrastOpacity"), opacity); }

bool ConfigHandler::startupLaunchValue() { return false; }
void ConfigHandler::setStartupLaunch(bool) {}

// The three upload values are trimmed on reading, so one made of blanks counts as empty; their
// setters store the text as given.
QString ConfigHandler::uploadApiUrlValue() { return m_settings.value(QStringLiteral("uploadApiUrl")).toString().trimmed(); }
void ConfigHandler::setUploadApiUrl(const QString &url) { m_settings.setValue(QStringLiteral("uploadApiUrl"), url); }
QString ConfigHandler::uploadImageUrlValue() { return m_settings.value(QStringLiteral("uploadImageUrl")).toString().trimmed(); }
void ConfigHandler::setUploadImageUrl(const QString &url) { m_settings.setValue(QStringLiteral("uploadImageUrl"), url); }
QString ConfigHandler::uploadClientIdValue() { return m_settings.value(QStringLiteral("uploadClientId")).toString().trimmed(); }
void ConfigHandler::setUploadClientId(const QString &id) { m_settings.setValue(QStringLiteral("uploadClientId"), id); }

// Copies a whole file through memory. The source is read completely before the target is opened,
// so a failed read leaves the target untouched. `error` may be null.
static bool copyBytes(const QString &from, const QString &to, QString *error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    // readAll has no failure result of its own; without this check a broken read would pass for a
    // shorter file.
    if (in.error() != QFileDevice::NoError) {
        if (error)
            *error = in.errorString();
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed or
    // short write keeps the old target.
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool ConfigHandler::importFrom(const QString &source, QString *error)
{
    // Pending changes are written out first; left pending, they could later be written over the
    // imported file.
    m_settings.sync();
    if (!copyBytes(source, configFilePath(), error))
        return false;
    // Makes this object take up the new content instead of serving the values it had loaded
    // before.
    m_settings.sync();
    return true;
}

bool ConfigHandler::exportTo(const QString &target, QString *error)
{
    // Values set but not yet synced are missing from the file, so they are flushed before the
    // copy. If the store has never been written there is no file to open, and the export returns
    // false.
    m_settings.sync();
    return copyBytes(configFilePath(), target, error);
}

void ConfigHandler::setDefaults()
{
    // Removes the keys instead of writing defaults; the getters then find nothing and return their
    // built-in values. Save path and upload settings go as well.
    m_settings.clear();
}

QString ConfigHandler::configFilePath() const
{
    return m_settings.fileName();
}

// Removes, in place, ids that are not iterable button types and tells whether any went: three ids
// with one unknown leave two and return true. Order and duplicates are kept.
bool ConfigHandler::normalizeButtons(QVector<int> &buttons)
{
    const QVector<CaptureButton::ButtonType> iterable = CaptureButton::getIterableButtonTypes();
    const int before = buttons.size();
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [&iterable](int v) {
                                     return !iterable.contains(static_cast<CaptureButton::ButtonType>(v));
                                 }),
                  buttons.end());
    return buttons.size() != before;
}

// The casts are unchecked; getButtons normalises its list first so that only known ids arrive
// here.
QVector<CaptureButton::ButtonType> ConfigHandler::fromIntToButton(const QVector<int> &buttons)
{
    QVector<CaptureButton::ButtonType> result;
    result.reserve(buttons.size());
    for (int v : buttons)
        result.append(static_cast<CaptureButton::ButtonType>(v));
    return result;
}

QVector<int> ConfigHandler::fromButtonToInt(const QVector<CaptureButton::ButtonType> &buttons)
{
    QVector<int> result;
    result.reserve(buttons.size());
    for (CaptureButton::ButtonType b : buttons)
        result.append(static_cast<int>(b));
    return result;
}
