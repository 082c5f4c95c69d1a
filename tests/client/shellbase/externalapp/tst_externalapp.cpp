// Starting other programs, their path in the settings store, and the Qt grabs.
#include "ExternalApp.h"
#include "ScreenShot.h"

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestExternalApp : public QObject
{
    Q_OBJECT

private slots:
    void runningTestsAnswerFalse();
    void startApp_data();
    void startApp();
    void pathFromTheSettingsStore();
    void grabsOfAWidget();
};

void TestExternalApp::runningTestsAnswerFalse()
{
    QVERIFY(!ExternalApp::isExistApp(QStringLiteral("sh")));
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
