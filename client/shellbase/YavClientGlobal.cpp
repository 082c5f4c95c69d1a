#include "YavClientGlobal.h"

#include "CYqYavCore.h"

#include <QDebug>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>


// The resource lives in this static library; the linker keeps it only through this call.
static void initShellResources()
{
    Q_INIT_RESOURCE(shell_res);
}

namespace {
QFont& sharedIconFont()
{
    static QFont font;
    return font;
}
bool g_iconFontTried = false;
} // namespace

void YavClientGlobal::initIconFont()
{
    if (g_iconFontTried)
        return;
    g_iconFontTried = true;
    initShellResources();
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":res/font/iconfont.ttf"));
    if (id < 0)
        return; // a missing icon font is not reported: glyphs show as missing characters
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        sharedIconFont() = QFont(families.first());
}

QFont& YavClientGlobal::getIconFont(int pixelSize)
{
    QFont& font = sharedIconFont();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

QString YavClientGlobal::getWebViewInitData(bool maximize, bool signInPage)
{
    const CYqYavCore* core = CYqYavCore::instance();
    const LoginInfo& login = core->loginInfo;
    QVariantMap map;
    map.insert(QStringLiteral("userInfo"), signInPage ? login.selfInfo.rawInfo : QString());
    map.insert(QStringLiteral("version"), core->appConfig.version);
    map.insert(QStringLiteral("demandVersion"), core->appConfig.demandVersion);
    map.insert(QStringLiteral("platform"), QStringLiteral("QT"));
    map.insert(QStringLiteral("loginMobile"), login.mobile);
    map.insert(QStringLiteral("loginPassword"), signInPage ? login.password : QString());
    map.insert(QStringLiteral("loginRole"), login.role);
    map.insert(QStringLiteral("bRememberPW"), login.rememberPassword);
    map.insert(QStringLiteral("lessonInfo"), core->courseInfo.enterDovivavMessage);
    map.insert(QStringLiteral("lesson_progress"), core->courseInfo.progress);
    map.insert(QStringLiteral("lesson_real_stage"), core->courseInfo.realmStage);
    getSkinConfigMap(map);
    map.insert(QStringLiteral("maximize"), maximize);
    // Null strings would become JSON null; the pages expect strings.
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it.value().type() == QVariant::String && it.value().toString().isNull())
            it.value() = QString(QLatin1String(""));
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson());
}

void YavClientGlobal::getSkinConfigMap(QVariantMap& map)
{
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    QString name;
    switch (theme.themeColor) {
    case YqGlobal::ThemePink: name = QStringLiteral("pink"); break;
    case YqGlobal::ThemeBlue: name = QStringLiteral("blue"); break;
    case YqGlobal::ThemePurple: name = QStringLiteral("purple"); break;
    case YqGlobal::ThemeGroup: name = QStringLiteral("grouproom"); break;
    case YqGlobal::ThemeSkin:
        // A bought skin whose picture is gone shows the default theme instead of a blank page.
        if (!theme.backgroundImg.isEmpty() && QFileInfo::exists(theme.backgroundImg)) {
            QVariantMap skin;
            skin.insert(QStringLiteral("backgroundImage"), theme.backgroundImg);
            skin.insert(QStringLiteral("darkSkin"), theme.darkStyle);
            skin.insert(QStringLiteral("color1"), theme.color1);
            skin.insert(QStringLiteral("color2"), theme.color2);
            skin.insert(QStringLiteral("color3"), theme.color3);
            skin.insert(QStringLiteral("color4"), theme.color4);
            for (auto it = skin.begin(); it != skin.end(); ++it)
                if (it.value().type() == QVariant::String && it.value().toString().isNull())
                    it.value() = QString(QLatin1String(""));
            map.remove(QStringLiteral("theme"));
            map.insert(QStringLiteral("shopTheme"), skin);
            return;
        }
        qWarning() << "shell: the skin's background picture is missing; pages get the default theme";
        name = QStringLiteral("black");
        break;
    default: name = QStringLiteral("black"); break;
    }
    map.remove(QStringLiteral("shopTheme"));
    map.insert(QStringLiteral("theme"), name);
}

bool YavClientGlobal::jsonObjectToVariantMap(const QString& json, QVariantMap& map)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    map = document.object().toVariantMap();
    return true;
}

namespace {
YavClientGlobal::PageTipShower& pageTipShower()
{
    static YavClientGlobal::PageTipShower shower;
    return shower;
}
} // namespace

void YavClientGlobal::setPageTipShower(PageTipShower shower)
{
    pageTipShower() = std::move(shower);
}

bool YavClientGlobal::hasPageTipShower()
{
    return bool(pageTipShower());
}

void YavClientGlobal::toastMsgWebToQt(const QString& json)
{
    QVariantMap request;
    if (!jsonObjectToVariantMap(json, request))
        return;
    const QString text = request.value(QStringLiteral("msgText")).toString();
    if (text.isEmpty())
        return;
    QWidget* window = CYqYavCore::instance()->classroomWindow.data();
    if (!window)
        return;
    if (!pageTipShower()) {
        qWarning() << "shell: no page tip shower; the page's tip is dropped";
        return;
    }
    pageTipShower()(window, text, request.value(QStringLiteral("msgType")).toString(),
                    request.value(QStringLiteral("msgPos")).toString());
}
