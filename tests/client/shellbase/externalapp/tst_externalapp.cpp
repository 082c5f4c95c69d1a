// Installed programs, starting other programs, their path in the settings store, and the Qt grabs.
#include "ExternalApp.h"
#include "ScreenShot.h"

#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestExternalApp : public QObject
{
    Q_OBJECT

private slots:
    void installedPrograms_data();
    void installedPrograms();
    void quitsAnswerFalse();
    void startApp_data();
    void startApp();
    void pathFromTheSettingsStore();
    void grabsOfAWidget();
};

void TestExternalApp::installedPrograms_data()
{
    // A fixture: "bin:" an executable in the PATH folder, "plain:" a file there that is not
    // executable, "app:<id>:<lines>" a desktop entry in the user's applications folder,
    // "sys:<id>:<lines>" one in a system data folder (lines joined by "|").
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("installed");
    const QString entry = QStringLiteral("[Desktop Entry]|Type=Application|Name=YY|");
    QTest::newRow("on PATH") << QStringList{"bin:yyanchor"} << "yyanchor" << true;
    QTest::newRow("on PATH in another case") << QStringList{"bin:YYAnchor"} << "yyanchor" << true;
    QTest::newRow("on PATH, not executable") << QStringList{"plain:yyanchor"} << "yyanchor" << false;
    QTest::newRow("desktop entry of that name") << QStringList{"app:yyanchor:" + entry + "Exec=/opt/yy/run.sh"} << "yyanchor"
                                                << true;
    QTest::newRow("reverse-domain desktop entry") << QStringList{"sys:com.yy.YYAnchor:" + entry + "Exec=yy"} << "yyanchor"
                                                  << true;
    QTest::newRow("desktop entry starting it") << QStringList{"sys:yy:" + entry + "Exec=\"/opt/YY Live/yyanchor\" %U"}
                                               << "yyanchor" << true;
    QTest::newRow("started through env") << QStringList{"app:yy:" + entry + "Exec=env LANG=C yyanchor --tray"} << "yyanchor"
                                         << true;
    QTest::newRow("deleted desktop entry") << QStringList{"app:yyanchor:" + entry + "Exec=yyanchor|Hidden=true"} << "yyanchor"
                                           << false;
    QTest::newRow("desktop entry of a program gone") << QStringList{"app:yyanchor:" + entry + "TryExec=/nonexistent/yyanchor"}
                                                     << "yyanchor" << false;
    QTest::newRow("another group's Exec") << QStringList{"app:yy:" + entry + "Exec=yy|[Desktop Action x]|Exec=yyanchor"}
                                          << "yyanchor" << false;
    QTest::newRow("another program") << QStringList{"bin:yyanchor2", "app:yy:" + entry + "Exec=yy"} << "yyanchor" << false;
    QTest::newRow("nothing") << QStringList{} << "yyanchor" << false;
    QTest::newRow("empty name") << QStringList{"bin:yyanchor"} << "" << false;
    QTest::newRow("a path") << QStringList{"bin:yyanchor"} << "../bin/yyanchor" << false;
    QTest::newRow("a pattern") << QStringList{"bin:yyanchor"} << "yy*" << false;
    // No shell reads the name.
    QTest::newRow("shell words") << QStringList{"bin:yyanchor"} << "yyanchor; touch made" << false;
}

void TestExternalApp::installedPrograms()
{
    QFETCH(QStringList, fixture);
    QFETCH(QString, name);
    QFETCH(bool, installed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString apps = dir.filePath(QStringLiteral("home/applications"));
    const QString system = dir.filePath(QStringLiteral("system/applications"));
    for (const QString& path : {bin, apps, system})
        QVERIFY(QDir().mkpath(path));
    for (const QString& item : fixture) {
        const QString kind = item.section(QLatin1Char(':'), 0, 0);
        const QString id = item.section(QLatin1Char(':'), 1, 1);
        const QString lines = item.section(QLatin1Char(':'), 2).replace(QLatin1Char('|'), QLatin1Char('\n'));
        const QString folder = kind == QLatin1String("app") ? apps : kind == QLatin1String("sys") ? system : bin;
        QFile file(folder + QLatin1Char('/') + id + (folder == bin ? QString() : QStringLiteral(".desktop")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(folder == bin ? QByteArray("#!/bin/sh\n") : lines.toUtf8() + '\n');
        file.close();
        if (kind == QLatin1String("bin"))
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("PATH", bin.toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_DIRS", dir.filePath(QStringLiteral("system")).toUtf8());
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const bool found = ExternalApp::isExistApp(name);
    QDir::setCurrent(cwd);
    qputenv("PATH", path);
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("XDG_DATA_DIRS", dataDirs);
    QCOMPARE(found, installed);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("made"))));
}

void TestExternalApp::quitsAnswerFalse()
{
    QVERIFY(!ExternalApp::quitApp(QStringLiteral("sh")));
}

void TestExternalApp::startApp_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("fileMade");
    QTest::newRow("empty") << QString() << false << false;
    QTest::newRow("blank") << QStringLiteral("   ") << false << false;
    QTest::newRow("program and argument") << QStringLiteral("touch @") << true << true;
    QTest::newRow("no such program") << QStringLiteral("/nonexistent/yq-program @") << false << false;
    // No shell: the words after a ";" are arguments of the first program.
    QTest::newRow("no shell") << QStringLiteral("true ; touch @") << true << false;
}

void TestExternalApp::startApp()
{
    QFETCH(QString, command);
    QFETCH(bool, started);
    QFETCH(bool, fileMade);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("made"));
    command.replace(QLatin1Char('@'), file);
    QCOMPARE(ExternalApp::startApp(command), started);
    if (fileMade)
        QTRY_VERIFY(QFileInfo::exists(file));
    else {
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(file));
    }
}

void TestExternalApp::pathFromTheSettingsStore()
{
    QCOMPARE(ExternalApp::getAppPathFromRegedit(QStringLiteral("NoCompany"), QStringLiteral("NoApp"),
                                                QStringLiteral("InstallPath"), QStringLiteral("/opt/default")),
             QStringLiteral("/opt/default"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("from-settings"));
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("YqTestCo"), QStringLiteral("Helper"));
        store.setValue(QStringLiteral("InstallPath"), QStringLiteral("touch ") + file);
    }
    QCOMPARE(ExternalApp::getAppPathFromRegedit(QStringLiteral("YqTestCo"), QStringLiteral("Helper"),
                                                QStringLiteral("InstallPath"), QStringLiteral("/opt/default")),
             QStringLiteral("touch ") + file);
    QVERIFY(ExternalApp::startApp(QStringLiteral("YqTestCo"), QStringLiteral("Helper"), QStringLiteral("InstallPath"), QString()));
    QTRY_VERIFY(QFileInfo::exists(file));
    QVERIFY(!ExternalApp::startApp(QStringLiteral("NoCompany"), QStringLiteral("NoApp"), QStringLiteral("InstallPath"), QString()));
}

void TestExternalApp::grabsOfAWidget()
{
    QVERIFY(ScreenShot::screenShotPart(nullptr).isNull());
    QVERIFY(ScreenShot::screenShotPart(nullptr, QRect(0, 0, 10, 10)).isNull());
    QLabel label(QStringLiteral("hidden"));
    label.resize(120, 40);
    label.setStyleSheet(QStringLiteral("QLabel{background:#F32735;}"));
    // Hidden, it still paints itself.
    const QPixmap whole = ScreenShot::screenShotPart(&label);
    QCOMPARE(whole.size() / whole.devicePixelRatio(), QSize(120, 40));
    QCOMPARE(whole.toImage().pixelColor(2, 2), QColor(QStringLiteral("#F32735")));
    const QPixmap part = ScreenShot::screenShotPart(&label, QRect(10, 10, 30, 20));
    QCOMPARE(part.size() / part.devicePixelRatio(), QSize(30, 20));
}

QTEST_MAIN(TestExternalApp)
#include "tst_externalapp.moc"
