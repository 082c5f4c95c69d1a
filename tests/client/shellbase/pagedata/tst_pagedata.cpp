/*
 * Checks the JSON text a web page gets at start-up, the tips a page asks the client to show, and
 * the icon font. Most cases write values into the CYqYavCore singleton, call YavClientGlobal and
 * inspect what comes out: startUpData parses the page's JSON, while tips raised by toastMsgWebToQt
 * are looked up in CGlobalMessageTipManage. The core and the installed tip shower are shared by
 * the whole process, so init puts both back ahead of each case and each data row. The last of the
 * font cases also reads a listing from the source tree, found through an environment variable.
 */
#include "CGlobalMessageTipManage.h"
#include "CYqYavCore.h"
#include "CoreStateFixture.h"
#include "YavClientGlobal.h"
#include "YavClientPageTips.h"

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {
// Text that does not parse, or is not an object, gives an empty object. A check that a key is
// present then fails, but one that a key is absent passes, so the latter needs a positive check
// beside it.
QJsonObject startUpData(bool maximize, bool signInPage = false)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(YavClientGlobal::getWebViewInitData(maximize, signInPage).toUtf8(), &error);
    return error.error == QJsonParseError::NoError ? doc.object() : QJsonObject();
}
} // namespace

class TestPageData : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void everyKeyBeforeSignIn();
    void valuesFromCore();
    void passwordOnlyForSignInPage();
    void themes_data();
    void themes();
    void boughtSkin();
    void boughtSkinWithoutPicture();
    void jsonObjects_data();
    void jsonObjects();
    void pageTips_data();
    void pageTips();
    void pageTipDropped_data();
    void pageTipDropped();
    void iconFontSizes();
    void iconFontHasToastGlyphs();
    void iconFontHasEveryListedGlyph();
};

// Qt Test calls this before each data row too. Installing again also makes up for the
// pageTipDropped row that takes the shower away.
void TestPageData::init()
{
    CoreStateFixture::resetCore();
    // As the program installs it at start-up.
    YavClientPageTips::install();
}

void TestPageData::everyKeyBeforeSignIn()
{
    const QJsonObject data = startUpData(false);
    const QStringList keys = {"userInfo",   "version",    "demandVersion", "platform",        "loginMobile",
                              "loginPassword", "loginRole", "bRememberPW",   "lessonInfo",      "lesson_progress",
                              "lesson_real_stage", "theme", "maximize"};
    // Equal counts plus the loop below mean exactly these 13 keys, so a key added to the data has
    // to be added here. `theme` being among them also rules out `shopTheme`.
    QCOMPARE(data.keys().size(), keys.size());
    for (const QString& key : keys)
        QVERIFY2(data.contains(key), qPrintable(key));
    // isString() is needed because toString() returns an empty string for a missing or null value
    // as well.
    for (const QString& key : {"userInfo", "loginMobile", "loginPassword", "lessonInfo"})
        QVERIFY2(data.value(key).isString() && data.value(key).toString().isEmpty(), qPrintable(key));
    QCOMPARE(data.value("platform").toString(), QStringLiteral("QT"));
    // Compared with the core rather than a literal, so the case does not depend on what the reset
    // leaves in this flag.
    QCOMPARE(data.value("bRememberPW").toBool(), CYqYavCore::instance()->loginInfo.rememberPassword);
    QCOMPARE(data.value("maximize").toBool(), false);
    // The indented form, keys in ascending order.
    const QString text = YavClientGlobal::getWebViewInitData(true);
    // Read from the raw text, since a parsed QJsonObject sorts its keys itself and drops the
    // indentation. The leading line break and four spaces are what the indented form puts before a
    // top-level key.
    QVERIFY(text.contains(QLatin1String("\n    \"bRememberPW\"")));
    QVERIFY(text.indexOf(QLatin1String("\"version\"")) > text.indexOf(QLatin1String("\"userInfo\"")));
}

// The strings all differ, so two fields swapped on the way to the page would show up.
void TestPageData::valuesFromCore()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.version = QStringLiteral("3.4.5");
    core->appConfig.demandVersion = QStringLiteral("7");
    core->loginInfo.mobile = QStringLiteral("138");
    core->loginInfo.role = QStringLiteral("TEACHER");
    core->loginInfo.rememberPassword = true;
    // This is JSON itself, but it reaches the page as a string value and not as a nested object;
    // the page has to parse it a second time.
    core->courseInfo.enterDovivavMessage = QStringLiteral("{\"a\":1}");
    core->courseInfo.progress = QStringLiteral("PRE_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_NOT_START");
    const QJsonObject data = startUpData(true);
    QCOMPARE(data.value("version").toString(), QStringLiteral("3.4.5"));
    QCOMPARE(data.value("demandVersion").toString(), QStringLiteral("7"));
    QCOMPARE(data.value("loginMobile").toString(), QStringLiteral("138"));
    QCOMPARE(data.value("loginRole").toString(), QStringLiteral("TEACHER"));
    QCOMPARE(data.value("bRememberPW").toBool(), true);
    QCOMPARE(data.value("lessonInfo").toString(), QStringLiteral("{\"a\":1}"));
    QCOMPARE(data.value("lesson_progress").toString(), QStringLiteral("PRE_LESSON"));
    QCOMPARE(data.value("lesson_real_stage").toString(), QStringLiteral("LESSON_NOT_START"));
    QCOMPARE(data.value("maximize").toBool(), true);
}

void TestPageData::passwordOnlyForSignInPage()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.password = QStringLiteral("pw-SECRET");
    // The raw user info carries the password a second time, so leaving loginPassword blank is not
    // enough to pass.
    core->loginInfo.selfInfo.rawInfo = QStringLiteral("{\"password\":\"pw-SECRET\"}");
    const QString otherPage = YavClientGlobal::getWebViewInitData(false);
    // Searching the unparsed text covers every key at once, whichever one the password might come
    // through.
    QVERIFY(!otherPage.contains(QLatin1String("pw-SECRET")));
    // The key stays in the data for other pages; only its value is withheld.
    QVERIFY(startUpData(false).contains("loginPassword"));
    const QJsonObject signIn = startUpData(false, true);
    QCOMPARE(signIn.value("loginPassword").toString(), QStringLiteral("pw-SECRET"));
    QCOMPARE(signIn.value("userInfo").toString(), core->loginInfo.selfInfo.rawInfo);
}

void TestPageData::themes_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("name");
    QTest::newRow("0 default") << 0 << "black";
    QTest::newRow("1 pink") << 1 << "pink";
    QTest::newRow("2 blue") << 2 << "blue";
    QTest::newRow("3 purple") << 3 << "purple";
    QTest::newRow("4 group room") << 4 << "grouproom";
    // A number without a theme of its own falls back to the name used for 0.
    QTest::newRow("7 unknown") << 7 << "black";
}

void TestPageData::themes()
{
    QFETCH(int, theme);
    QFETCH(QString, name);
    // The cast lets a row feed in a number that the enum may not name, as the last row does.
    CYqYavCore::instance()->appConfig.appTheme.themeColor = YqGlobal::ThemeColor(theme);
    const QJsonObject data = startUpData(false);
    QCOMPARE(data.value("theme").toString(), name);
    QVERIFY(!data.contains("shopTheme"));
    // The map form replaces an earlier skin key.
    QVariantMap map{{QStringLiteral("shopTheme"), 1}, {QStringLiteral("theme"), QStringLiteral("x")}};
    // Both keys are filled in beforehand: "x" has to be overwritten and the skin key removed, so
    // that a reused map never describes two themes.
    YavClientGlobal::getSkinConfigMap(map);
    QCOMPARE(map.value("theme").toString(), name);
    QVERIFY(!map.contains("shopTheme"));
}

void TestPageData::boughtSkin()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("bg.png"));
    // What is written is not image data, yet the skin is used below: a file at that path is
    // enough. The next case covers a path with no file.
    QVERIFY(CoreStateFixture::writeFile(picture, "png"));
    AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    theme.themeColor = YqGlobal::ThemeSkin;
    theme.backgroundImg = picture;
    theme.darkStyle = false;
    theme.color1 = QStringLiteral("#111111");
    theme.color4 = QStringLiteral("#444444");
    const QJsonObject data = startUpData(false);
    QVERIFY(!data.contains("theme"));
    const QJsonObject skin = data.value("shopTheme").toObject();
    // keys() comes back sorted, so the list must be in that order. color2 and color3 were not set
    // here and are still sent.
    QCOMPARE(skin.keys(), (QStringList{"backgroundImage", "color1", "color2", "color3", "color4", "darkSkin"}));
    QCOMPARE(skin.value("backgroundImage").toString(), picture);
    // The default of true makes a missing or non-boolean value fail, where plain toBool() would
    // return false and pass.
    QCOMPARE(skin.value("darkSkin").toBool(true), false);
    QCOMPARE(skin.value("color1").toString(), QStringLiteral("#111111"));
    QCOMPARE(skin.value("color2").toString(), QString(""));
    QCOMPARE(skin.value("color4").toString(), QStringLiteral("#444444"));
}

void TestPageData::boughtSkinWithoutPicture()
{
    AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    theme.themeColor = YqGlobal::ThemeSkin;
    // The theme is still the skin, but without its picture the page gets the name "black" and none
    // of the skin's colours.
    theme.backgroundImg = QStringLiteral("/nonexistent/skin/bg.png");
    const QJsonObject data = startUpData(false);
    QCOMPARE(data.value("theme").toString(), QStringLiteral("black"));
    QVERIFY(!data.contains("shopTheme"));
}

void TestPageData::jsonObjects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isObject");
    QTest::newRow("object") << "{\"a\":1}" << true;
    // Valid JSON, but not an object, so it counts as a failure just like the broken text.
    QTest::newRow("array") << "[1,2]" << false;
    QTest::newRow("broken") << "{\"a\":" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPageData::jsonObjects()
{
    QFETCH(QString, text);
    QFETCH(bool, isObject);
    // The earlier entry shows both outcomes: on success the map is replaced, not merged, so "old"
    // is gone; on failure it is left as it was.
    QVariantMap map{{QStringLiteral("old"), 5}};
    QCOMPARE(YavClientGlobal::jsonObjectToVariantMap(text, map), isObject);
    if (isObject)
        QCOMPARE(map, (QVariantMap{{QStringLiteral("a"), 1.0}}));
    else
        QCOMPARE(map, (QVariantMap{{QStringLiteral("old"), 5}}));
}

void TestPageData::pageTips_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("icon");
    // Tells which of the manager's two tips is expected. False means bottomTip(), which also
    // serves requests without a known position, although those appear near the top.
    QTest::addColumn<bool>("centre");
    // Distance from the window's top edge to the tip's top edge. At a height of 400, 325 leaves 75
    // pixels below that edge, and 185 is 15 above the middle line at 200.
    QTest::addColumn<int>("offset");
    // The window is 400 high. Icons are the tip's own kinds: Wrong 1, Error 2, Success 3, Info 4.
    QTest::newRow("error lower case, bottom") << R"({"msgType":"error","msgText":"t","msgPos":"bottom"})" << 2 << false << 325;
    // Type and position are matched without regard to case: the rows use "error", "Success",
    // "WRONG" and "CENTER".
    QTest::newRow("success centre") << R"({"msgType":"Success","msgText":"t","msgPos":"CENTER"})" << 3 << true << 185;
    QTest::newRow("wrong, no position") << R"({"msgType":"WRONG","msgText":"t"})" << 1 << false << 15;
    // An unknown type is shown as Info, and an unknown position is handled like a missing one.
    QTest::newRow("other type, other position") << R"({"msgType":"x","msgText":"t","msgPos":"top"})" << 4 << false << 15;
}

void TestPageData::pageTips()
{
    QFETCH(QString, request);
    QFETCH(int, icon);
    QFETCH(bool, centre);
    QFETCH(int, offset);
    QWidget window;
    window.resize(600, 400);
    window.show();
    CYqYavCore::instance()->classroomWindow = &window;
    YavClientGlobal::toastMsgWebToQt(request);
    CGlobalMessageTipManage* tips = CGlobalMessageTipManage::instance();
    CMessageTip* tip = centre ? tips->centerTip() : tips->bottomTip();
    CMessageTip* other = centre ? tips->bottomTip() : tips->centerTip();
    QVERIFY(tip);
    // The other tip may exist, but it must not belong to this window, or the request would have
    // raised two.
    QVERIFY(!other || other->parentWidget() != &window);
    QCOMPARE(tip->parentWidget(), &window);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->shownText(), QStringLiteral("t"));
    QCOMPARE(int(tip->iconType()), icon);
    // The tip's position is in screen coordinates, so the window's own origin is taken off. With
    // the window's content at y 100 and the tip at y 425, the offset is 325.
    QCOMPARE(tip->pos().y() - window.mapToGlobal(QPoint(0, 0)).y(), offset);
    // Shown with its countdown: it goes 3 s later.
    QVERIFY(tip->isCounting());
    // Deleting a child detaches it from its parent, so the window does not delete it again when it
    // goes out of scope.
    delete tip;
}

// Each row breaks one condition and keeps the others, so a dropped tip points to that condition:
// an object, a text, a window to show it on, and something installed to show it.
void TestPageData::pageTipDropped_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("withWindow");
    QTest::addColumn<bool>("withShower");
    QTest::newRow("not an object") << R"(["msgText"])" << true << true;
    QTest::newRow("empty text") << R"({"msgType":"Error","msgText":""})" << true << true;
    QTest::newRow("no classroom window") << R"({"msgText":"t"})" << false << true;
    QTest::newRow("no tip shower installed") << R"({"msgText":"t"})" << true << false;
}

void TestPageData::pageTipDropped()
{
    QFETCH(QString, request);
    QFETCH(bool, withWindow);
    QFETCH(bool, withShower);
    QWidget window;
    CYqYavCore::instance()->classroomWindow = withWindow ? &window : nullptr;
    if (!withShower)
        YavClientGlobal::setPageTipShower(nullptr);
    // Confirms the set-up before the request, so the last row really runs without a shower and the
    // others with one.
    QVERIFY(YavClientGlobal::hasPageTipShower() == withShower);
    YavClientGlobal::toastMsgWebToQt(request);
    CGlobalMessageTipManage* tips = CGlobalMessageTipManage::instance();
    // Asking for a tip does not create one: null here means that none was raised.
    QVERIFY(!tips->centerTip());
    QVERIFY(!tips->bottomTip());
}

void TestPageData::iconFontSizes()
{
    YavClientGlobal::initIconFont();
    // A copy on purpose. getIconFont returns a reference to a shared font, so a caller that needs
    // its size to last must copy; this copy stays at 14 after the next call asks for 20.
    const QFont copy = YavClientGlobal::getIconFont(14);
    QCOMPARE(copy.pixelSize(), 14);
    QCOMPARE(YavClientGlobal::getIconFont(20).pixelSize(), 20);
    QCOMPARE(copy.pixelSize(), 14);
    // Both calls return the same object, so a reference kept from the first would follow the size
    // asked for by the second.
    QCOMPARE(&YavClientGlobal::getIconFont(20), &YavClientGlobal::getIconFont(8));
}

void TestPageData::iconFontHasToastGlyphs()
{
    YavClientGlobal::initIconFont();
    const QRawFont raw = QRawFont::fromFont(YavClientGlobal::getIconFont(16));
    QVERIFY(raw.isValid());
    // Qt quietly substitutes another font when a family is not found; the name proves that the
    // glyph checks below look at the icon font.
    QCOMPARE(raw.familyName(), QStringLiteral("YqIconFont"));
    for (ushort code : {0xE6C5, 0xE6FF, 0xE700, 0xE701, 0xE702, 0xE739, 0xE73E, 0xE67E, 0xE682, 0xE681})
        QVERIFY2(raw.supportsCharacter(QChar(code)), qPrintable(QString::number(code, 16)));
    // A code that must be missing shows that the check above can fail at all.
    QVERIFY(!raw.supportsCharacter(QChar(0xE7FF)));
}

// Every code point of the committed list is in the generated font (the list and the font drift
// apart when one is edited without running the generator).
void TestPageData::iconFontHasEveryListedGlyph()
{
    YavClientGlobal::initIconFont();
    // With YQ_SOURCE_DIR unset the path starts at "/client", and the open below fails with that
    // path in its message.
    QFile listing(qEnvironmentVariable("YQ_SOURCE_DIR") + QStringLiteral("/client/shellbase/res/font/iconfont-codepoints.txt"));
    QVERIFY2(listing.open(QIODevice::ReadOnly), qPrintable(listing.fileName()));
    const QRawFont raw = QRawFont::fromFont(YavClientGlobal::getIconFont(24));
    QString all;
    int count = 0;
    for (const QByteArray& line : listing.readAll().split('\n')) {
        // Anything from "#" on is a remark. "U+E70C # cross" becomes "U+E70C", and a line that is
        // blank or only a remark ends up empty and is skipped.
        const QByteArray item = line.split('#').first().trimmed();
        if (item.isEmpty())
            continue;
        QVERIFY2(item.startsWith("U+"), item.constData());
        bool ok = false;
        // Takes the four digits after "U+", here "E70C", as hexadecimal 0xE70C. Four digits fit
        // one ushort and so one QChar.
        const ushort code = item.mid(2, 4).toUShort(&ok, 16);
        QVERIFY2(ok, item.constData());
        QVERIFY2(raw.supportsCharacter(QChar(code)), item.constData());
        all += QChar(code);
        all += QLatin1Char(' ');
        ++count;
    }
    // Without a minimum, an empty or wrongly split listing would pass with nothing checked.
    QVERIFY(count >= 20);
    const QString dir = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
    // The picture is for people to look at: it is made only when a folder is given, and the result
    // of saving it does not affect the test.
    if (!dir.isEmpty()) {
        QLabel strip(all);
        strip.setFont(YavClientGlobal::getIconFont(24));
        // The sheet names no font, so the icon font set on the label stays in force.
        strip.setStyleSheet(QStringLiteral("background: white; color: #333333; padding: 6px;"));
        strip.adjustSize();
        strip.grab().save(dir + QStringLiteral("/iconfont.png"));
    }
}

QTEST_MAIN(TestPageData)
#include "tst_pagedata.moc"
