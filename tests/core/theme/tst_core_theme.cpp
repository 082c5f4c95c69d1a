/*
 * Checks how the core applies, saves and restores its theme by comparing the AppTheme fields and
 * the stored settings after each change. The tests go through changeAppTheme() or initAppTheme()
 * on one shared core object, so init() has to clear what the test before left behind. Built-in
 * themes are compared with fixed colours and resource paths. Skin packages are written to the skin
 * folder as a config.json with small PNG files and then applied by id. Packages that are refused
 * and unknown saved numbers must both end in the default theme, with the settings corrected to
 * match.
 */
#include "CYqYavCore.h"
#include "CoreStateFixture.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace CoreStateFixture;

class TestCoreTheme : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void builtInThemes_data();
    void builtInThemes();
    void darkStyleFields_data();
    void darkStyleFields();
    void builtInThemeDropsSkinId();
    void sameThemeTwiceEmitsOnce();
    void groupThemeIsNotSaved();
    void skinPackageIsApplied();
    void skinDefaultsAndKeptFields();
    void refusedSkinFallsBack_data();
    void refusedSkinFallsBack();
    void initAppThemeRestoresSavedChoice_data();
    void initAppThemeRestoresSavedChoice();
    void unknownSavedThemeFallsBackToDefault_data();
    void unknownSavedThemeFallsBackToDefault();

private:
    // The same instance serves the whole run, so a field set in one test stays until resetCore().
    CYqYavCore* core = CYqYavCore::instance();
    // A reference into the live configuration: tests read the current theme through it and may
    // also overwrite a field to prepare a case.
    AppTheme& theme() { return core->appConfig.appTheme; }
    // Ends with a slash, so a file name can be appended directly: id 12 gives the folder "12/"
    // below the skin path.
    QString packageDir(int id) const { return core->getSkinPath() + QLatin1Char('/') + QString::number(id) + QLatin1Char('/'); }
    void writePackage(int id, const QJsonObject& config, const QStringList& files = {});
    // Reads the stored choice through its own QSettings instead of asking the core. The default of
    // -100 marks a missing key and cannot be confused with -1, which is stored when no skin is
    // chosen.
    QPair<int, int> savedTheme() const
    {
        QSettings userInfo(core->getUserInfoFilePath(), QSettings::IniFormat);
        return {userInfo.value(QStringLiteral("config/theme"), -100).toInt(),
                userInfo.value(QStringLiteral("config/themeId"), -100).toInt()};
    }
};

// Qt Test calls this before each test function and before each data row, so no row sees the theme
// or settings of another.
void TestCoreTheme::init()
{
    removeUserFiles();
    resetCore();
}

void TestCoreTheme::writePackage(int id, const QJsonObject& config, const QStringList& files)
{
    // A failing QVERIFY leaves only this helper. The test is marked as failed, but the caller
    // carries on with an incomplete package.
    QVERIFY(writeFile(packageDir(id) + QStringLiteral("config.json"), QJsonDocument(config).toJson()));
    // The odd size of 8 x 6 lets a test tell a picture from the package from a built-in one of 320
    // x 640.
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (const QString& name : files) {
        // Names may contain a folder, such as "icons/hand.png", and QImage::save() does not create
        // folders.
        QDir().mkpath(QFileInfo(packageDir(id) + name).absolutePath());
        QVERIFY(image.save(packageDir(id) + name, "PNG"));
    }
}

void TestCoreTheme::builtInThemes_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("chatBackground");
    QTest::addColumn<QStringList>("colors");
    QTest::addColumn<QString>("handUpIcon");
    QTest::addColumn<QString>("skinIcon");
    QTest::newRow("default") << 0 << true << ":res/images/background/bg_container.png" << ""
                             << QStringList{"#333333", "#282828", "#5F6067", "#3D3D3D"}
                             << ":res/images/student_tool/black_hand_up.png" << ":res/images/student_tool/black_skin.png";
    QTest::newRow("pink") << 1 << false << ":res/images/background/bg_container_prism.png" << ":res/images/background/bg_windmill.png"
                          << QStringList{"#FFC4DF", "#FFA6D0", "#FF8BC1", "#FFC7E1"}
                          << ":res/images/student_tool/pink_hand_up.png" << ":res/images/student_tool/pink_skin.png";
    QTest::newRow("blue") << 2 << false << ":res/images/background/bg_container_space.png" << ":res/images/background/bg_space.png"
                          << QStringList{"#BFE0FF", "#A1CFFF", "#72B6FF", "#8A99FF"}
                          << ":res/images/student_tool/blue_hand_up.png" << ":res/images/student_tool/blue_skin.png";
    QTest::newRow("purple") << 3 << false << ":res/images/background/bg_container_purple.png" << ":res/images/background/bg_purple.png"
                            << QStringList{"#B5BDFF", "#A3AEFF", "#8A99FF", "#CAD1FF"}
                            << ":res/images/student_tool/purple_hand_up.png" << ":res/images/student_tool/purple_skin.png";
    // Paths are compared as plain strings, so the ":/res" of this row and the ":res" of the others
    // are not interchangeable. This theme has no skin icon.
    QTest::newRow("group") << 4 << true << ":/res/images/background/bg_container_group.png" << ":res/images/background/bg_group.png"
                           << QStringList{"#353A5E", "#292E55", "#8187B3", "#3E446E"}
                           << ":res/images/student_tool/group_hand_up.png" << "";
    // A number without a theme of its own gets the default look, but themeColor and the saved
    // value stay 9.
    QTest::newRow("unknown value looks like default") << 9 << true << ":res/images/background/bg_container.png" << ""
                                                      << QStringList{"#333333", "#282828", "#5F6067", "#3D3D3D"}
                                                      << ":res/images/student_tool/black_hand_up.png" << ":res/images/student_tool/black_skin.png";
}

void TestCoreTheme::builtInThemes()
{
    QFETCH(int, color);
    QFETCH(QStringList, colors);
    // The last argument forces the change even if the theme is already the current one, so the row
    // for the default theme does not depend on what the reset core holds.
    core->changeAppTheme(static_cast<YqGlobal::ThemeColor>(color), -1, true);
    QCOMPARE(static_cast<int>(theme().themeColor), color);
    // Theme 4 is never stored. As init() removed the user files, the key is missing and the helper
    // returns -100.
    QCOMPARE(savedTheme().first, color == 4 ? -100 : color);
    // QTEST compares with the data column of that name, so these columns need no QFETCH.
    QTEST(theme().darkStyle, "dark");
    QTEST(theme().backgroundImg, "background");
    QTEST(theme().chatBackgroundImg, "chatBackground");
    QCOMPARE((QStringList{theme().color1, theme().color2, theme().color3, theme().color4}), colors);
    QTEST(theme().handUpIcon, "handUpIcon");
    QTEST(theme().skinIcon, "skinIcon");
    // Cuts the common start out of the hand-up path: ":res/images/student_tool/pink_hand_up.png"
    // gives ":res/images/student_tool/pink", and the mark icon must then be that plus "_mark.png".
    const QString prefix = theme().handUpIcon.left(theme().handUpIcon.lastIndexOf(QLatin1String("_hand_up.png")));
    QCOMPARE(theme().eyeProtectIcon, prefix + "_eye_protect.png");
    QCOMPARE(theme().eyeProtectCheckedIcon, prefix + "_eye_protect_checked.png");
    QCOMPARE(theme().handIcon, prefix + "_hand.png");
    QCOMPARE(theme().markIcon, prefix + "_mark.png");
    QCOMPARE(theme().grabIcon, prefix + "_grab.png");
    // The core carries the built-in chat pictures (320 x 640); the black theme has none.
    QCOMPARE(theme().chatBackgroundSize, theme().chatBackgroundImg.isEmpty() ? QSize(0, 0) : QSize(320, 640));
}

void TestCoreTheme::darkStyleFields_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<QStringList>("expected");
    // The entries stand in the same order as the fields collected in darkStyleFields(); a new
    // field has to go to the same position in all three lists.
    const QStringList dark = {"rgb(255, 255, 255)", "rgba(255, 255, 255, 0.5)", "rgba(255, 255, 255, 0.2)",
                              "rgba(255, 255, 255, 0.1)", "rgba(255, 255, 255, 0.5)", "rgba(0, 0, 0, 0.3)",
                              "rgba(255, 255, 255, 0.2)", ":res/images/background/bg_teacher_dark.png",
                              ":res/images/background/bg_student_dark.png", ":res/images/message/nonetwork_dark.png",
                              ":res/images/message/socketfailed_dark.png", ":res/images/message/time_dark.png",
                              ":res/images/rank_show/rank_loading_dark.png",
                              "QPushButton{border:1px solid #EF4C4F;border-radius:22px;font-size:16px;color:#EF4C4F;}",
                              "QPushButton{border:0px solid #EF4C4F;border-radius:22px;background-color:#EF4C4F;font-size:16px;color:#FFFFFF;}"};
    // The outlined button looks the same in both styles, and the filled one differs only in its
    // text colour.
    const QStringList light = {"rgba(0, 0, 0, 0.8)", "rgba(0, 0, 0, 0.5)", "rgba(0, 0, 0, 0.2)", "rgba(0, 0, 0, 0.1)",
                               "rgba(255, 255, 255, 0.8)", "rgba(0, 0, 0, 0.1)", "rgba(0, 0, 0, 0.2)",
                               ":res/images/background/bg_teacher_light.png", ":res/images/background/bg_student_light.png",
                               ":res/images/message/nonetwork_light.png", ":res/images/message/socketfailed_light.png",
                               ":res/images/message/time_light.png", ":res/images/rank_show/rank_loading_light.png",
                               "QPushButton{border:1px solid #EF4C4F;border-radius:22px;font-size:16px;color:#EF4C4F;}",
                               "QPushButton{border:0px solid #EF4C4F;border-radius:22px;background-color:#EF4C4F;font-size:16px;color:rgba(255,255,255,0.8);}"};
    // Themes 0 and 4 have different colours but share one list, which shows that these fields
    // depend on darkStyle and not on the theme.
    QTest::newRow("dark default") << 0 << dark;
    QTest::newRow("light pink") << 1 << light;
    QTest::newRow("dark group") << 4 << dark;
}

void TestCoreTheme::darkStyleFields()
{
    QFETCH(int, color);
    QFETCH(QStringList, expected);
    core->changeAppTheme(static_cast<YqGlobal::ThemeColor>(color), -1, true);
    const AppTheme& t = theme();
    const QStringList actual = {t.textColor1, t.textColor2, t.textColor3, t.textColor4, t.textColor5, t.textColor6,
                                t.textColor7, t.teacherBackground, t.studentBackground, t.noNetworkImage,
                                t.socketFailedImage, t.timeImage, t.rankLoadingImage, t.buttonOutlineStyle,
                                t.buttonFilledStyle};
    QCOMPARE(actual, expected);
}

void TestCoreTheme::builtInThemeDropsSkinId()
{
    QSignalSpy changed(core, &CYqYavCore::sigAppThemeColorChanged);
    // A skin id means nothing for a built-in theme, so the 7 must be replaced by -1 both in memory
    // and in the settings.
    core->changeAppTheme(YqGlobal::ThemeBlue, 7, false);
    QCOMPARE(theme().themeId, -1);
    QCOMPARE(savedTheme(), qMakePair(2, -1));
    QCOMPARE(changed.count(), 1);
}

void TestCoreTheme::sameThemeTwiceEmitsOnce()
{
    QSignalSpy changed(core, &CYqYavCore::sigAppThemeColorChanged);
    core->changeAppTheme(YqGlobal::ThemePurple, -1, false);
    // Choosing the current theme again without force must stay silent; with force, below, the
    // signal comes again and the count goes from 1 to 2.
    core->changeAppTheme(YqGlobal::ThemePurple, -1, false);
    QCOMPARE(changed.count(), 1);
    core->changeAppTheme(YqGlobal::ThemePurple, -1, true);
    QCOMPARE(changed.count(), 2);
}

void TestCoreTheme::groupThemeIsNotSaved()
{
    core->changeAppTheme(YqGlobal::ThemePink, -1, false);
    core->changeAppTheme(YqGlobal::ThemeGroup, -1, false);
    QCOMPARE(theme().color1, QStringLiteral("#353A5E"));
    // The group colours are in use, but the settings still name pink (1), the last theme that was
    // saved.
    QCOMPARE(savedTheme(), qMakePair(1, -1));
}

void TestCoreTheme::skinPackageIsApplied()
{
    // Covers each skinIcon code the theme knows plus "somethingElse", which must be skipped
    // without refusing the package. "color2" and "color4" are left out on purpose to show that
    // missing colours keep their former value.
    const QJsonObject config{
        {"id", 12},
        {"darkStyle", false},
        {"colorConfig", QJsonObject{{"color1", "#010101"}, {"color3", "#030303"}}},
        {"skinIcon", QJsonArray{QJsonObject{{"code", "eyeProtection"}, {"normal", "eye.png"}, {"select", "eye_on.png"}},
                                QJsonObject{{"code", "peeling"}, {"normal", "skin.png"}},
                                QJsonObject{{"code", "raiseHand"}, {"normal", "icons/hand.png"}, {"select", "icons/hand_up.png"}},
                                QJsonObject{{"code", "mark"}, {"normal", "mark.png"}},
                                QJsonObject{{"code", "screenshots"}, {"normal", "grab.png"}},
                                QJsonObject{{"code", "somethingElse"}, {"normal", "other.png"}}}},
        {"backgroundImg", "bg.png"},
        {"backgroundType", 1},
        {"chatBackgroundImg", "chat.png"},
        {"chatBackgroundImgUrl", "https://cdn.example/chat.png"},
    };
    // The files must exist before the theme is applied, because a package that names a missing
    // image is refused.
    writePackage(12, config, {"eye.png", "eye_on.png", "skin.png", "icons/hand.png", "icons/hand_up.png", "mark.png",
                              "grab.png", "other.png", "bg.png", "chat.png"});
    // Sets a known starting point, so a kept colour can be recognised as blue's. The spy is
    // created afterwards and does not count this change.
    core->changeAppTheme(YqGlobal::ThemeBlue, -1, false);
    QSignalSpy changed(core, &CYqYavCore::sigAppThemeColorChanged);
    core->changeAppTheme(YqGlobal::ThemeSkin, 12, false);

    const QString dir = packageDir(12);
    const AppTheme& t = theme();
    QCOMPARE(static_cast<int>(t.themeColor), 5);
    QCOMPARE(t.themeId, 12);
    QCOMPARE(t.darkStyle, false);
    QCOMPARE(t.color1, QStringLiteral("#010101"));
    QCOMPARE(t.color2, QStringLiteral("#A1CFFF")); // kept from the blue theme
    QCOMPARE(t.color3, QStringLiteral("#030303"));
    QCOMPARE(t.eyeProtectIcon, dir + "eye.png");
    QCOMPARE(t.eyeProtectCheckedIcon, dir + "eye_on.png");
    QCOMPARE(t.skinIcon, dir + "skin.png");
    QCOMPARE(t.handIcon, dir + "icons/hand.png");
    QCOMPARE(t.handUpIcon, dir + "icons/hand_up.png");
    QCOMPARE(t.markIcon, dir + "mark.png");
    QCOMPARE(t.grabIcon, dir + "grab.png");
    QCOMPARE(t.backgroundImg, dir + "bg.png");
    // Type 1 clears the flag and type 0 sets it, as skinDefaultsAndKeptFields() checks.
    QCOMPARE(t.backgroundTypeFlag, false);
    QCOMPARE(t.chatBackgroundImg, dir + "chat.png");
    QCOMPARE(t.chatBackgroundImgUrl, QStringLiteral("https://cdn.example/chat.png"));
    // The size is taken from the package's own picture, not kept from the blue theme.
    QCOMPARE(t.chatBackgroundSize, QSize(8, 6));
    // "darkStyle" is false in the package, so the text colours must come from the light set.
    QCOMPARE(t.textColor1, QStringLiteral("rgba(0, 0, 0, 0.8)"));
    // For a skin both numbers are stored: 5 for the kind of theme and 12 for the package.
    QCOMPARE(savedTheme(), qMakePair(5, 12));
    QCOMPARE(changed.count(), 1);
}

void TestCoreTheme::skinDefaultsAndKeptFields()
{
    core->changeAppTheme(YqGlobal::ThemePink, -1, false);
    const QString pinkSkinIcon = theme().skinIcon;
    // A minimal package with no "darkStyle", colours, icons or pictures.
    writePackage(3, QJsonObject{{"id", 3}, {"backgroundType", 0}});
    // Set to false by hand, so the true expected below can only come from "backgroundType" 0.
    theme().backgroundTypeFlag = false;
    core->changeAppTheme(YqGlobal::ThemeSkin, 3, false);
    QCOMPARE(theme().themeId, 3);
    // A missing "darkStyle" means dark. Pink is a light theme, so this value cannot be left over
    // from it.
    QCOMPARE(theme().darkStyle, true);
    QCOMPARE(theme().backgroundTypeFlag, true);
    QCOMPARE(theme().skinIcon, pinkSkinIcon);
    QCOMPARE(theme().color1, QStringLiteral("#FFC4DF"));
}

void TestCoreTheme::refusedSkinFallsBack_data()
{
    QTest::addColumn<QByteArray>("configJson");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("why");
    QTest::newRow("other id") << QByteArray("{\"id\": 13}") << QStringList() << "names another id";
    // The id is required: a package without one is refused with the same message as one whose id
    // differs from its folder.
    QTest::newRow("no id") << QByteArray("{\"darkStyle\": false}") << QStringList() << "names another id";
    QTest::newRow("not json") << QByteArray("{\"id\": 12,") << QStringList() << "does not parse";
    // Valid JSON, but the top level has to be an object, so an array is reported as not parsing.
    QTest::newRow("json array") << QByteArray("[12]") << QStringList() << "does not parse";
    QTest::newRow("missing config") << QByteArray() << QStringList() << "no readable config.json";
    QTest::newRow("missing image") << QByteArray("{\"id\": 12, \"backgroundImg\": \"bg.png\"}") << QStringList() << "missing file";
    // This file does exist, since the test writes package 11 with a bg.png. The refusal must
    // therefore come from the name, not from a missing file.
    QTest::newRow("parent folder") << QByteArray("{\"id\": 12, \"backgroundImg\": \"../11/bg.png\"}") << QStringList() << "unsafe file name";
    // Starts inside the package but climbs out: "a/.." is back in folder 12, and the next ".."
    // leaves it.
    QTest::newRow("inner parent folder") << QByteArray("{\"id\": 12, \"chatBackgroundImg\": \"a/../../x.png\"}") << QStringList() << "unsafe file name";
    QTest::newRow("absolute path") << QByteArray("{\"id\": 12, \"skinIcon\": [{\"code\": \"mark\", \"normal\": \"/etc/hostname\"}]}") << QStringList() << "unsafe file name";
    // After C++ and JSON unescaping the name is "..\x.png", so a backslash has to count as a
    // separator in the check too.
    QTest::newRow("backslash parent") << QByteArray("{\"id\": 12, \"skinIcon\": [{\"code\": \"peeling\", \"normal\": \"..\\\\x.png\"}]}") << QStringList() << "unsafe file name";
}

void TestCoreTheme::refusedSkinFallsBack()
{
    QFETCH(QByteArray, configJson);
    QFETCH(QString, why);
    // A package next door whose files the unsafe names point at.
    writePackage(11, QJsonObject{{"id", 11}}, {"bg.png"});
    // The "missing config" row has nothing to write, so no config.json is created for it.
    if (!configJson.isEmpty())
        QVERIFY(writeFile(packageDir(12) + QStringLiteral("config.json"), configJson));
    core->changeAppTheme(YqGlobal::ThemeBlue, -1, false);
    const QString blueBackground = theme().backgroundImg;

    QSignalSpy changed(core, &CYqYavCore::sigAppThemeColorChanged);
    // The test fails if an expected warning does not appear, so these lines also check the reason
    // for the refusal. The text is escaped because "config.json" contains a dot, which would match
    // any character in a pattern.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(why)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("falling back to the default theme")));
    core->changeAppTheme(YqGlobal::ThemeSkin, 12, false);
    QCOMPARE(static_cast<int>(theme().themeColor), 0);
    QCOMPARE(theme().themeId, -1);
    QCOMPARE(theme().color1, QStringLiteral("#333333"));
    QCOMPARE(theme().backgroundImg, QStringLiteral(":res/images/background/bg_container.png"));
    // The fallback goes to the default theme, not back to the blue one that was active before.
    QVERIFY(theme().backgroundImg != blueBackground);
    // The fallback is saved as well: the pair (2, -1) stored for blue becomes (0, -1), so the
    // refused skin is not tried again from the settings.
    QCOMPARE(savedTheme(), qMakePair(0, -1));
    // One signal for the whole call: the refused skin must not announce itself before the default
    // theme does.
    QCOMPARE(changed.count(), 1);
}

void TestCoreTheme::initAppThemeRestoresSavedChoice_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<int>("playType");
    QTest::addColumn<int>("expectedColor");
    // Only a student with play type 0 gets the saved purple theme (3). The other rows have the
    // same settings file but must end with the default.
    QTest::newRow("student") << "STUDENT" << 0 << 3;
    QTest::newRow("student in an AI lesson") << "STUDENT" << 1 << 0;
    QTest::newRow("teacher") << "TEACHER" << 0 << 0;
    QTest::newRow("tutor") << "TUTOR" << 0 << 0;
}

void TestCoreTheme::initAppThemeRestoresSavedChoice()
{
    QFETCH(QString, own);
    QFETCH(int, playType);
    QFETCH(int, expectedColor);
    // Written straight to the settings file, as if saved by an earlier run; it has to be there
    // before initAppTheme() reads it.
    QVERIFY(writeFile(core->getUserInfoFilePath(), "[config]\ntheme=3\nthemeId=-1\n"));
    // Role and play type decide whether the saved choice counts, so both are set before the call.
    core->loginInfo.selfInfo.role = own;
    core->courseInfo.playType = playType;
    QSignalSpy changed(core, &CYqYavCore::sigAppThemeColorChanged);
    core->initAppTheme();
    QCOMPARE(static_cast<int>(theme().themeColor), expectedColor);
    // The signal comes exactly once in all rows, including those that end with the default theme.
    QCOMPARE(changed.count(), 1);
}

void TestCoreTheme::unknownSavedThemeFallsBackToDefault_data()
{
    QTest::addColumn<QByteArray>("saved");
    // The rows sit around the valid range: -1 is just below it and 6 just above 5, the skin theme.
    // The last one is the largest number an int can hold.
    QTest::newRow("negative") << QByteArray("-1");
    QTest::newRow("one past the last") << QByteArray("6");
    QTest::newRow("large") << QByteArray("99");
    QTest::newRow("int max") << QByteArray("2147483647");
}

// An edited settings file: the number must be checked before it becomes a ThemeColor.
void TestCoreTheme::unknownSavedThemeFallsBackToDefault()
{
    QFETCH(QByteArray, saved);
    // A skin id is stored next to the bad number; it must be dropped as well and come back as -1.
    QVERIFY(writeFile(core->getUserInfoFilePath(), "[config]\ntheme=" + saved + "\nthemeId=12\n"));
    // The one combination in which the saved theme is used. With another role or play type the
    // default would appear anyway and the test would prove nothing.
    core->loginInfo.selfInfo.role = QStringLiteral("STUDENT");
    core->courseInfo.playType = 0;
    QSignalSpy changed(core, &CYqYavCore::sigAppThemeColorChanged);
    core->initAppTheme();
    QCOMPARE(static_cast<int>(theme().themeColor), static_cast<int>(YqGlobal::ThemeDefault));
    QCOMPARE(theme().themeId, -1);
    QCOMPARE(theme().backgroundImg, QStringLiteral(":res/images/background/bg_container.png"));
    // The bad number is replaced in the settings too, so the next start reads a valid theme.
    QCOMPARE(savedTheme(), qMakePair(0, -1));
    QCOMPARE(changed.count(), 1);
}

// Creates the application object that fits the Qt modules linked in, unlike the task tests, which
// ask for one without a GUI.
QTEST_MAIN(TestCoreTheme)
#include "tst_core_theme.moc"
