// The about dialog: the version text by role, the update check's answers (none, false, true,
// false after true), its buttons' signals and the dialog the program's hook makes.
#include "CMaskWidget.h"
#include "CYqYavCore.h"
#include "DeviceCheckSetup.h"
#include "FormAbout.h"
#include "YavClientHooks.h"
#include "YavClientGlobal.h"
#include "YqLessonWords.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <memory>

// Builds the about dialog over one shared lobby widget, first directly and at the end through the
// hook table. The slots run in the order they are declared, and initTestCase has to come first,
// because the expected texts rely on the translation and the version number it sets. The role is
// kept in the core singleton, so versionByRole leaves its last role behind for the tests after it.
// The dialog reports clicks by signal and takes the update answer as a call, so the tests play the
// part of its owner.
class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void versionByRole_data();
    void versionByRole();
    void updateAnswers();
    void buttonsOnlySignal();
    void installedHook();

private:
    void shot(QWidget* widget, const QString& name);

    QTranslator m_chinese;
    std::unique_ptr<QWidget> m_lobby;
};

void TestAbout::initTestCase()
{
    // The translator is a member because Qt drops a translator when it is destroyed; a local one
    // would leave the later tests with untranslated texts.
    QVERIFY(m_chinese.load(QStringLiteral(":/res/language/zh.qm")));
    QCoreApplication::installTranslator(&m_chinese);
    CYqYavCore::instance()->appConfig.version = QStringLiteral("3.14.2");
    YavClientGlobal::initIconFont();
    m_lobby = std::make_unique<QWidget>();
    m_lobby->resize(1100, 700);
    m_lobby->show();
}

void TestAbout::shot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("YQ_DEVICECHECK_SHOTS");
    // With the variable unset the folder is empty and no picture is taken. The result of save is
    // not looked at, so a folder that does not exist fails no test.
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void TestAbout::versionByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("version");
    QTest::newRow("student") << YqLessonWords::student() << "版本号 V STU 3.14.2";
    QTest::newRow("teacher") << YqLessonWords::teacher() << "版本号 V TEC 3.14.2";
    // A tutor shares the teacher's TEC mark; a student gets STU. The number is the one
    // initTestCase put into the core.
    QTest::newRow("tutor") << YqLessonWords::tutor() << "版本号 V TEC 3.14.2";
}

void TestAbout::versionByRole()
{
    QFETCH(QString, role);
    QFETCH(QString, version);
    // The role goes into the core before the dialog is made, so the dialog can read it at any
    // point from its constructor on.
    CYqYavCore::instance()->loginInfo.selfInfo.role = role;
    FormAbout about(m_lobby.get());
    QCOMPARE(about.versionText(), version);
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("title_label"))->text(), QStringLiteral("关于我们"));
    QCOMPARE(about.size(), QSize(340, 470));
    // The dialog was given the lobby as parent but ends up inside a mask widget; the cast gives
    // null for a parent of another class.
    QVERIFY(qobject_cast<CMaskWidget*>(about.parentWidget()));
}

void TestAbout::updateAnswers()
{
    FormAbout about(m_lobby.get());
    // A child of a hidden window is never visible, so without this show the check that the button
    // is hidden would pass for the wrong reason.
    about.show();
    // No answer yet: the check is still running and no button shows.
    QCOMPARE(about.updateText(), QStringLiteral("正在检查更新..."));
    QVERIFY(!about.updateButton()->isVisible());
    shot(&about, QStringLiteral("about-checking"));
    about.checkUpdateResult(true);
    QCOMPARE(about.updateText(), QStringLiteral("检测到有新的版本需要更新"));
    QVERIFY(about.updateButton()->isVisible());
    QCOMPARE(about.updateButton()->text(), QStringLiteral("立即更新"));
    shot(&about, QStringLiteral("about-update"));
    // A later "no update" only changes the text.
    about.checkUpdateResult(false);
    QCOMPARE(about.updateText(), QStringLiteral("当前已是最新版本"));
    QVERIFY(about.updateButton()->isVisible());

    // A second dialog is needed here: the first one's button stays visible after its true answer,
    // so it can't show what a lone false answer does.
    FormAbout latest(m_lobby.get());
    latest.show();
    latest.checkUpdateResult(false);
    QCOMPARE(latest.updateText(), QStringLiteral("当前已是最新版本"));
    QVERIFY(!latest.updateButton()->isVisible());
    shot(&latest, QStringLiteral("about-latest"));
}

void TestAbout::buttonsOnlySignal()
{
    FormAbout about(m_lobby.get());
    about.show();
    about.checkUpdateResult(true);
    QSignalSpy closing(&about, &FormAbout::sigCloseAboutDialog);
    QSignalSpy updating(&about, &FormAbout::sigStartUpdateFromAboutDialog);
    about.findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    about.updateButton()->click();
    QCOMPARE(closing.size(), 1);
    QCOMPARE(updating.size(), 1);
    // The click on close has only sent its signal; hiding or deleting the dialog is left to
    // whoever listens.
    QVERIFY(about.isVisible());
}

void TestAbout::installedHook()
{
    // As the controller drives it: signals connected by name, the answer passed by name.
    DeviceCheckSetup::install();
    QWidget* dialog = YavClientHooks::instance().createAboutDialog(m_lobby.get());
    QVERIFY(dialog);
    QPointer<QWidget> guard(dialog);
    // The mask is read from the parent while the dialog lives. The QPointer turns null when the
    // mask is destroyed, which the end of the test waits for.
    QPointer<QWidget> mask(dialog->parentWidget());
    QSignalSpy closing(dialog, SIGNAL(sigCloseAboutDialog()));
    // Signals named by string are looked up at run time, so a renamed signal would still compile;
    // isValid is what catches it.
    QVERIFY(closing.isValid());
    QVERIFY(QSignalSpy(dialog, SIGNAL(sigStartUpdateFromAboutDialog())).isValid());
    dialog->show();
    QVERIFY(mask && mask->isVisible());
    // invokeMethod returns false when no invokable method has this name and argument. The direct
    // connection runs it before returning, so the text can be compared on the next line.
    QVERIFY(QMetaObject::invokeMethod(dialog, "checkUpdateResult", Qt::DirectConnection, Q_ARG(bool, false)));
    QCOMPARE(qobject_cast<FormAbout*>(dialog)->updateText(), QStringLiteral("当前已是最新版本"));
    dialog->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    QCOMPARE(closing.size(), 1);
    delete dialog;
    // The mask goes with the dialog.
    QTRY_VERIFY(!mask);
    YavClientHooks::instance() = YavClientHooks();
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
