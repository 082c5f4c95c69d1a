/*
 * Fills the application's theme from a built-in table or from a downloaded skin package, saves the
 * choice and announces it. initAppTheme() picks the starting theme and hands it to
 * changeAppTheme(), which also handles later switches. A skin goes through readSkinInfo(), and if
 * that refuses the package the default built-in theme takes its place. The fields that depend on
 * dark or light style are derived last, from whichever source set darkStyle, and the change signal
 * follows once the theme is complete.
 */
#include "CYqYavCore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QRegularExpression>

namespace {

// One row of the built-in table. The four colours go to color1 to color4 in order, and iconPrefix
// begins the file names of the tool icons.
struct BuiltInTheme {
    bool darkStyle;
    const char* backgroundImg;
    const char* chatBackgroundImg;
    const char* colors[4];
    const char* iconPrefix; // null: no icons of its own
};

// Index = theme colour 0..4; anything else is drawn as 0.
const BuiltInTheme kBuiltInThemes[] = {
    {true, ":res/images/background/bg_container.png", "",
     {"#333333", "#282828", "#5F6067", "#3D3D3D"}, "black"},
    {false, ":res/images/background/bg_container_prism.png", ":res/images/background/bg_windmill.png",
     {"#FFC4DF", "#FFA6D0", "#FF8BC1", "#FFC7E1"}, "pink"},
    {false, ":res/images/background/bg_container_space.png", ":res/images/background/bg_space.png",
     {"#BFE0FF", "#A1CFFF", "#72B6FF", "#8A99FF"}, "blue"},
    {false, ":res/images/background/bg_container_purple.png", ":res/images/background/bg_purple.png",
     {"#B5BDFF", "#A3AEFF", "#8A99FF", "#CAD1FF"}, "purple"},
    {true, ":/res/images/background/bg_container_group.png", ":res/images/background/bg_group.png",
     {"#353A5E", "#292E55", "#8187B3", "#3E446E"}, "group"},
};

// Derives text colours, images and button styles from darkStyle alone, for built-in themes and
// skins alike. It must run after darkStyle is set, or the fields would follow the previous theme.
void applyDarkStyleFields(AppTheme& theme)
{
    const bool dark = theme.darkStyle;
    auto pick = [dark](const char* darkValue, const char* lightValue) {
        return QString::fromUtf8(dark ? darkValue : lightValue);
    };
    theme.textColor1 = pick("rgb(255, 255, 255)", "rgba(0, 0, 0, 0.8)");
    theme.textColor2 = pick("rgba(255, 255, 255, 0.5)", "rgba(0, 0, 0, 0.5)");
    theme.textColor3 = pick("rgba(255, 255, 255, 0.2)", "rgba(0, 0, 0, 0.2)");
    theme.textColor4 = pick("rgba(255, 255, 255, 0.1)", "rgba(0, 0, 0, 0.1)");
    theme.textColor5 = pick("rgba(255, 255, 255, 0.5)", "rgba(255, 255, 255, 0.8)");
    theme.textColor6 = pick("rgba(0, 0, 0, 0.3)", "rgba(0, 0, 0, 0.1)");
    theme.textColor7 = pick("rgba(255, 255, 255, 0.2)", "rgba(0, 0, 0, 0.2)");
    theme.teacherBackground = pick(":res/images/background/bg_teacher_dark.png", ":res/images/background/bg_teacher_light.png");
    theme.studentBackground = pick(":res/images/background/bg_student_dark.png", ":res/images/background/bg_student_light.png");
    theme.noNetworkImage = pick(":res/images/message/nonetwork_dark.png", ":res/images/message/nonetwork_light.png");
    theme.socketFailedImage = pick(":res/images/message/socketfailed_dark.png", ":res/images/message/socketfailed_light.png");
    theme.timeImage = pick(":res/images/message/time_dark.png", ":res/images/message/time_light.png");
    theme.rankLoadingImage = pick(":res/images/rank_show/rank_loading_dark.png", ":res/images/rank_show/rank_loading_light.png");
    theme.buttonOutlineStyle = QStringLiteral("QPushButton{border:1px solid #EF4C4F;border-radius:22px;font-size:16px;color:#EF4C4F;}");
    theme.buttonFilledStyle = pick(
        "QPushButton{border:0px solid #EF4C4F;border-radius:22px;background-color:#EF4C4F;font-size:16px;color:#FFFFFF;}",
        "QPushButton{border:0px solid #EF4C4F;border-radius:22px;background-color:#EF4C4F;font-size:16px;color:rgba(255,255,255,0.8);}");
}

// A file name of a downloaded package must stay inside the package folder.
bool isSafePackageFileName(const QString& name)
{
    if (QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('\\')))
        return false;
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

// Reads themeColor and overwrites the colours, background images and icons from the matching row.
// A colour outside 1 to 4 selects row 0 without changing themeColor itself.
void CYqYavCore::applyBuiltInTheme(AppTheme& theme) const
{
    const int index = (theme.themeColor >= 1 && theme.themeColor <= 4) ? theme.themeColor : 0;
    const BuiltInTheme& builtIn = kBuiltInThemes[index];
    theme.darkStyle = builtIn.darkStyle;
    theme.backgroundImg = QString::fromUtf8(builtIn.backgroundImg);
    theme.chatBackgroundImg = QString::fromUtf8(builtIn.chatBackgroundImg);
    theme.color1 = QString::fromUtf8(builtIn.colors[0]);
    theme.color2 = QString::fromUtf8(builtIn.colors[1]);
    theme.color3 = QString::fromUtf8(builtIn.colors[2]);
    theme.color4 = QString::fromUtf8(builtIn.colors[3]);
    // The prefix ends in the row's name, so for the pink theme the hand icon becomes
    // ":res/images/student_tool/pink_hand.png".
    const QString prefix = QStringLiteral(":res/images/student_tool/") + QString::fromUtf8(builtIn.iconPrefix);
    theme.eyeProtectIcon = prefix + QStringLiteral("_eye_protect.png");
    theme.eyeProtectCheckedIcon = prefix + QStringLiteral("_eye_protect_checked.png");
    // Row 4 gets no skin icon; the empty string also clears one left by the theme before.
    theme.skinIcon = index == 4 ? QString() : prefix + QStringLiteral("_skin.png");
    theme.handIcon = prefix + QStringLiteral("_hand.png");
    theme.handUpIcon = prefix + QStringLiteral("_hand_up.png");
    theme.markIcon = prefix + QStringLiteral("_mark.png");
    theme.grabIcon = prefix + QStringLiteral("_grab.png");
}

// Without force, a request for the colour and id already in use returns early, with no save and no
// signal. Otherwise the signal is sent even if a skin was refused and the default theme was
// applied.
void CYqYavCore::changeAppTheme(YqGlobal::ThemeColor color, int themeId, bool force)
{
    AppTheme& theme = appConfig.appTheme;
    if (!force && color == theme.themeColor && themeId == theme.themeId)
        return;
    // Set before the skin is read, because readSkinInfo() finds the package folder by
    // theme.themeId.
    theme.themeColor = color;
    theme.themeId = themeId;

    bool skinApplied = false;
    if (color == YqGlobal::ThemeSkin) {
        skinApplied = readSkinInfo(theme);
        if (!skinApplied) {
            qWarning() << "core: skin package" << themeId << "cannot be used; falling back to the default theme";
            theme.themeColor = YqGlobal::ThemeDefault;
            theme.themeId = -1;
        }
    } else {
        // Built-in themes have no package, so whatever id was passed is replaced by -1.
        theme.themeId = -1;
    }
    if (!skinApplied)
        applyBuiltInTheme(theme);

    // Reset first, so a theme without a chat background, or with one that does not load, reports
    // 0x0 and not the size of the previous image.
    theme.chatBackgroundSize = QSize(0, 0);
    if (!theme.chatBackgroundImg.isEmpty()) {
        // QImage loads like a pixmap and needs no GUI application.
        const QImage image(theme.chatBackgroundImg);
        if (!image.isNull())
            theme.chatBackgroundSize = image.size();
    }
    applyDarkStyleFields(theme);

    // The group theme is not saved, so the user's earlier choice stays in the file. What is saved
    // is the theme actually applied: after a refused skin that is the default theme with id -1.
    if (theme.themeColor != YqGlobal::ThemeGroup) {
        QSettings userInfo(getUserInfoFilePath(), QSettings::IniFormat);
        if (isWritable(getUserInfoFilePath())) {
            userInfo.setValue(QStringLiteral("config/theme"), static_cast<int>(theme.themeColor));
            userInfo.setValue(QStringLiteral("config/themeId"), theme.themeId);
            userInfo.sync();
        }
    }
    // Comes last, so receivers find the new theme complete.
    emit sigAppThemeColorChanged();
}

// A saved theme is read only for a student in a lesson whose playType is not 1; everyone else
// starts with theme 0 and id -1. The role and course data must therefore be known before this
// call.
void CYqYavCore::initAppTheme()
{
    int theme = 0;
    int id = -1;
    if (isSelfStudent() && courseInfo.playType != 1) {
        QSettings userInfo(getUserInfoFilePath(), QSettings::IniFormat);
        theme = userInfo.value(QStringLiteral("config/theme"), 0).toInt();
        id = userInfo.value(QStringLiteral("config/themeId"), -1).toInt();
    }
    // A number outside the enum (an edited or foreign settings file) is not a theme: the
    // default one is used and saved instead.
    if (theme < YqGlobal::ThemeDefault || theme > YqGlobal::ThemeSkin) {
        qWarning() << "core: saved theme" << theme << "is unknown; using the default theme";
        theme = YqGlobal::ThemeDefault;
        id = -1;
    }
    // Forced, because the wanted colour and id may equal those already in the structure, and the
    // early return would then leave the remaining fields unfilled.
    changeAppTheme(static_cast<YqGlobal::ThemeColor>(theme), id, true);
}

// Loads the package of theme.themeId, for id 7 the folder "7" under the skin path. On false the
// theme is untouched, which lets the caller fall back cleanly; for that reason the checks must all
// stay ahead of the first assignment.
bool CYqYavCore::readSkinInfo(AppTheme& theme)
{
    const QString packageDir = getSkinPath() + QLatin1Char('/') + QString::number(theme.themeId) + QLatin1Char('/');
    QFile file(packageDir + QStringLiteral("config.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "core: skin package" << theme.themeId << "has no readable config.json";
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning() << "core: config.json of skin package" << theme.themeId << "does not parse:" << error.errorString();
        return false;
    }
    const QJsonObject config = document.object();
    // The id must be a JSON number. A string such as "7" reads as 0 and does not match package 7.
    if (!config.contains(QStringLiteral("id")) || config.value(QStringLiteral("id")).toInt() != theme.themeId) {
        qWarning() << "core: config.json of skin package" << theme.themeId << "names another id";
        return false;
    }

    // Every file the package names must exist inside the package, else the package is refused
    // before anything of it is applied.
    QStringList fileNames;
    // A missing or malformed icon list reads as an empty array, and the package can still be
    // accepted without icons.
    const QJsonArray icons = config.value(QStringLiteral("skinIcon")).toArray();
    for (const QJsonValue& icon : icons) {
        const QJsonObject entry = icon.toObject();
        for (const char* key : {"normal", "select"}) {
            if (entry.contains(QLatin1String(key)))
                fileNames << entry.value(QLatin1String(key)).toString();
        }
    }
    for (const char* key : {"backgroundImg", "chatBackgroundImg"}) {
        if (config.contains(QLatin1String(key)))
            fileNames << config.value(QLatin1String(key)).toString();
    }
    // Icons whose code is unknown further down are checked here as well, so a missing file behind
    // such an entry refuses the whole package.
    for (const QString& name : qAsConst(fileNames)) {
        if (name.isEmpty())
            continue; // names no file: the field ends up without an image
        if (!isSafePackageFileName(name)) {
            qWarning() << "core: skin package" << theme.themeId << "refused: unsafe file name" << name;
            return false;
        }
        if (!QFile::exists(packageDir + name)) {
            qWarning() << "core: skin package" << theme.themeId << "refused: missing file" << name;
            return false;
        }
    }

    // A package that does not state its style counts as dark.
    theme.darkStyle = config.value(QStringLiteral("darkStyle")).toBool(true);
    const QJsonObject colors = config.value(QStringLiteral("colorConfig")).toObject();
    // Pointers to the fields in key order: index 0 belongs to "color1", index 3 to "color4".
    // Colours the package leaves out keep their present value.
    QString* colorFields[] = {&theme.color1, &theme.color2, &theme.color3, &theme.color4};
    for (int i = 0; i < 4; ++i) {
        const QString key = QStringLiteral("color%1").arg(i + 1);
        if (colors.contains(key))
            *colorFields[i] = colors.value(key).toString();
    }
    for (const QJsonValue& icon : icons) {
        const QJsonObject entry = icon.toObject();
        const QString code = entry.value(QStringLiteral("code")).toString();
        // Turns a package name into a full path, and leaves the field alone when the entry lacks
        // the key. The names were checked in the loop above, so a new key used here has to be
        // added there too.
        auto file = [&](const char* key, QString& field) {
            if (entry.contains(QLatin1String(key)))
                field = packageDir + entry.value(QLatin1String(key)).toString();
        };
        if (code == QLatin1String("eyeProtection")) {
            file("normal", theme.eyeProtectIcon);
            file("select", theme.eyeProtectCheckedIcon);
        } else if (code == QLatin1String("peeling")) {
            file("normal", theme.skinIcon);
        } else if (code == QLatin1String("raiseHand")) {
            file("normal", theme.handIcon);
            file("select", theme.handUpIcon);
        } else if (code == QLatin1String("mark")) {
            file("normal", theme.markIcon);
        } else if (code == QLatin1String("screenshots")) {
            file("normal", theme.grabIcon);
        }
    }
    if (config.contains(QStringLiteral("backgroundImg")))
        theme.backgroundImg = packageDir + config.value(QStringLiteral("backgroundImg")).toString();
    // Type 0 sets the flag and any other number clears it. A value that is not a number reads as 0
    // and sets it as well.
    if (config.contains(QStringLiteral("backgroundType")))
        theme.backgroundTypeFlag = config.value(QStringLiteral("backgroundType")).toInt() == 0;
    if (config.contains(QStringLiteral("chatBackgroundImg")))
        theme.chatBackgroundImg = packageDir + config.value(QStringLiteral("chatBackgroundImg")).toString();
    // Taken over unchanged, without the package folder in front and without a file check, as it is
    // not the name of a package file.
    if (config.contains(QStringLiteral("chatBackgroundImgUrl")))
        theme.chatBackgroundImgUrl = config.value(QStringLiteral("chatBackgroundImgUrl")).toString();
    return true;
}
