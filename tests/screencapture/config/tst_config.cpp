// The settings store: defaults, normalising, ranges, bad values, the shared file.
#include "confighandler.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using B = CaptureButton;
// Test columns travel through Qt's meta type system, which has to know this list type.
Q_DECLARE_METATYPE(QVector<CaptureButton::ButtonType>)

class ConfigTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row. All handlers share one settings file, so without
    // this a value from one test would reach the next.
    void init() { ConfigHandler().setDefaults(); }

    void defaultsWithoutFile();
    void fixedFileLocation();
    void storedButtonsNormalised_data();
    void storedButtonsNormalised();
    void setButtonsDropsNonIterable();
    void setAllTheButtons();
    void contrastOpacityRange_data();
    void contrastOpacityRange();
    void colours_data();
    void colours();
    void userColorsBadValue();
    void listsRoundTrip();
    void setDefaultsRestores();
    void uploadHasNoBuiltInService();
    void hostNamesUntouched();
    void importCopiesBytes();
    void failedImportKeepsStore();

private:
    // Writes a raw value into the store, as another process or a hand edit would.
    static void writeRaw(const QString &key, const QVariant &value)
    {
        // A second QSettings on the same file goes round the setters, so values they would not
        // write can be stored; sync() writes them out at once.
        QSettings raw(ConfigHandler().configFilePath(), QSettings::IniFormat);
        raw.setValue(key, value);
        raw.sync();
    }
    // Shows what the store itself holds, which can differ from what a getter returns: getButtons()
    // sorts its result, for example.
    static QVariant readRaw(const QString &key)
    {
        QSettings raw(ConfigHandler().configFilePath(), QSettings::IniFormat);
        return raw.value(key);
    }
};

void ConfigTest::defaultsWithoutFile()
{
    ConfigHandler c;
    QCOMPARE(c.getButtons(), (QVector<B::ButtonType>{B::TYPE_EXIT, B::TYPE_SEND}));
    QCOMPARE(c.getUserColors(), (QVector<QColor>{Qt::darkRed, Qt::red, Qt::yellow, Qt::green, Qt::darkGreen,
                                                 Qt::cyan, Qt::blue, Qt::magenta, Qt::darkMagenta}));
    QCOMPARE(c.savePathValue(), QString());
    // The fourth number is the alpha value, part of the stored colour.
    QCOMPARE(c.uiMainColorValue(), QColor(0, 0, 0, 10));
    QCOMPARE(c.uiContrastColorValue(), QColor(222, 222, 222, 60));
    QCOMPARE(c.drawColorValue(), QColor(Qt::red));
    QCOMPARE(c.showHelpValue(), true);
    QCOMPARE(c.desktopNotificationValue(), true);
    QCOMPARE(c.filenamePatternValue(), QString());
    QCOMPARE(c.disabledTrayIconValue(), false);
    QCOMPARE(c.drawThicknessValue(), 0);
    QCOMPARE(c.keepOpenAppLauncherValue(), false);
    QCOMPARE(c.contrastOpacityValue(), 190);
    // Setting this switch to true has no effect on what is read back.
    c.setStartupLaunch(true);
    QCOMPARE(c.startupLaunchValue(), false);
}

void ConfigTest::fixedFileLocation()
{
    // the host's names do not move the store
    QCoreApplication::setOrganizationName("SomeHost");
    QCoreApplication::setApplicationName("host");
    const QString path = ConfigHandler().configFilePath();
    QVERIFY2(path.endsWith("/YqYav/yqScreenShot.ini"), qPrintable(path));
    // The store lies inside the folder that XDG_CONFIG_HOME names, so the environment of the run
    // decides which file is used.
    QVERIFY(path.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

// Each row gives the raw value put into the store, the buttons read from it, and what the store
// holds after that read.
void ConfigTest::storedButtonsNormalised_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVector<B::ButtonType>>("read");
    QTest::addColumn<QVariant>("afterwards");
    // 99 is no button type and 9 is one that is not offered, so both drop out. The store keeps the
    // rest in its own order, 12, 14, 3, while the reader gets them sorted: selection (3), exit
    // (12), send (14).
    QTest::newRow("foreign and hidden types") << QVariant::fromValue(QList<int>{99, 12, 9, 9, 14, 3})
                                              << QVector<B::ButtonType>{B::TYPE_SELECTION, B::TYPE_EXIT, B::TYPE_SEND}
                                              << QVariant::fromValue(QList<int>{12, 14, 3});
    // An empty list is a valid choice and is not replaced by the default buttons.
    QTest::newRow("empty list stays empty") << QVariant::fromValue(QList<int>{}) << QVector<B::ButtonType>{}
                                            << QVariant::fromValue(QList<int>{});
    // -1 and -7 drop out. 15 and 0 stay in that order in the store and are read as pencil (0),
    // blur (15).
    QTest::newRow("negative values") << QVariant::fromValue(QList<int>{-1, 15, -7, 0})
                                     << QVector<B::ButtonType>{B::TYPE_PENCIL, B::TYPE_BLUR}
                                     << QVariant::fromValue(QList<int>{15, 0});
    // Numbers written as text are accepted one by one: "x" is left out, and 11 and 2 are read as
    // arrow (2), save (11).
    QTest::newRow("hand-written numbers") << QVariant(QStringList{"11", "x", "2"})
                                          << QVector<B::ButtonType>{B::TYPE_ARROW, B::TYPE_SAVE}
                                          << QVariant(QStringList{"11", "x", "2"});
    QTest::newRow("garbage text") << QVariant(QStringLiteral("garbage")) << QVector<B::ButtonType>{}
                                  << QVariant(QStringLiteral("garbage"));
}

void ConfigTest::storedButtonsNormalised()
{
    QFETCH(QVariant, stored);
    QFETCH(QVector<B::ButtonType>, read);
    QFETCH(QVariant, afterwards);
    writeRaw("buttons", stored);
    // The read itself cleans the stored list, so the store is looked at only after it.
    QCOMPARE(ConfigHandler().getButtons(), read);
    const QVariant now = readRaw("buttons");
    // QVariant has no text form for a list of int, so toString() would give an empty string; such
    // rows are compared as lists.
    if (afterwards.userType() == qMetaTypeId<QList<int>>())
        QCOMPARE(now.value<QList<int>>(), afterwards.value<QList<int>>());
    else
        QCOMPARE(now.toString(), afterwards.toString());
}

void ConfigTest::setButtonsDropsNonIterable()
{
    ConfigHandler().setButtons({B::TYPE_UNDO, B::TYPE_PIN, B::TYPE_COPY});
    // Only one of the three types may be stored, the one with the value 10.
    QCOMPARE(readRaw("buttons").value<QList<int>>(), QList<int>{10});
    // stored in the given order, sorted only when read
    ConfigHandler().setButtons({B::TYPE_SEND, B::TYPE_PENCIL});
    QCOMPARE(readRaw("buttons").value<QList<int>>(), (QList<int>{14, 0}));
    QCOMPARE(ConfigHandler().getButtons(), (QVector<B::ButtonType>{B::TYPE_PENCIL, B::TYPE_SEND}));
}

void ConfigTest::setAllTheButtons()
{
    ConfigHandler().setAllTheButtons();
    // The stored order is that of the offered types: 15 stands between 6 and 7, and 9 is missing,
    // which leaves 15 of the values 0 to 15.
    QCOMPARE(readRaw("buttons").value<QList<int>>(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 15, 7, 8, 10, 11, 12, 13, 14}));
    const auto read = ConfigHandler().getButtons();
    QCOMPARE(read.size(), 15);
    // Neighbours may have equal priority, so the order is checked with <= rather than <.
    for (int i = 1; i < read.size(); ++i)
        QVERIFY(B::getPriorityByButton(read.at(i - 1)) <= B::getPriorityByButton(read.at(i)));
    QCOMPARE(read.last(), B::TYPE_SEND);
    QCOMPARE(read.at(read.size() - 2), B::TYPE_SELECTIONINDICATOR);
}

// The getter limits the value to 0 to 255: 300 becomes 255 and -4 becomes 0. Text that is no
// number is read as 0, not as the default of 190.
void ConfigTest::contrastOpacityRange_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("read");
    QTest::newRow("300") << QVariant(300) << 255;
    QTest::newRow("-4") << QVariant(-4) << 0;
    QTest::newRow("120") << QVariant(120) << 120;
    QTest::newRow("not a number") << QVariant("lots") << 0;
}

void ConfigTest::contrastOpacityRange()
{
    QFETCH(QVariant, stored);
    QFETCH(int, read);
    writeRaw("contrastOpacity", stored);
    QCOMPARE(ConfigHandler().contrastOpacityValue(), read);
}

void ConfigTest::colours_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QColor>("read");
    QTest::newRow("colour value") << QVariant(QColor(1, 2, 3, 4)) << QColor(1, 2, 3, 4);
    // The digits are hexadecimal pairs: 10, 20 and 30 are 16, 32 and 48.
    QTest::newRow("colour name") << QVariant("#102030") << QColor(16, 32, 48);
    QTest::newRow("named colour") << QVariant("navy") << QColor(Qt::darkBlue);
    // What cannot be read as a colour gives an invalid QColor, not the default colour, so a caller
    // can still meet an invalid one.
    QTest::newRow("no colour") << QVariant("not-a-colour") << QColor();
    QTest::newRow("number") << QVariant(17) << QColor();
}

void ConfigTest::colours()
{
    QFETCH(QVariant, stored);
    QFETCH(QColor, read);
    // The same value goes under both keys, as both getters have to read it alike.
    writeRaw("uiColor", stored);
    writeRaw("drawColor", stored);
    QCOMPARE(ConfigHandler().uiMainColorValue(), read);
    QCOMPARE(ConfigHandler().drawColorValue(), read);
}

void ConfigTest::userColorsBadValue()
{
    // A single text is not taken apart into colours, even if it lists colour names; the result is
    // empty.
    writeRaw("userColors", QVariant("red, green"));
    QVERIFY(ConfigHandler().getUserColors().isEmpty());
}

void ConfigTest::listsRoundTrip()
{
    // The second colour has an alpha of 25, which has to survive the store as well.
    const QVector<QColor> colors = {QColor(1, 2, 3), QColor(200, 100, 50, 25)};
    {
        ConfigHandler writer;
        writer.setUserColors(colors);
        writer.setButtons({B::TYPE_BLUR, B::TYPE_ARROW});
        // another handler sees the values while the first still exists
        QCOMPARE(ConfigHandler().getUserColors(), colors);
    }
    // Checked once more after the writer is gone, so the values do not depend on its lifetime.
    QCOMPARE(ConfigHandler().getUserColors(), colors);
    QCOMPARE(ConfigHandler().getButtons(), (QVector<B::ButtonType>{B::TYPE_ARROW, B::TYPE_BLUR}));
    QSettings raw(ConfigHandler().configFilePath(), QSettings::IniFormat);
    // The store keeps the order given to the setter, blur (15) before arrow (2), though the read
    // above was sorted.
    QCOMPARE(raw.value("buttons").value<QList<int>>(), (QList<int>{15, 2}));
}

void ConfigTest::setDefaultsRestores()
{
    ConfigHandler c;
    c.setSavePath("/tmp/x");
    c.setDrawColor(Qt::green);
    c.setContrastOpacity(3);
    c.setdrawThickness(9);
    c.setShowHelp(false);
    c.setFilenamePattern("%Y");
    // A second handler sees the 9, so the 0 checked further down comes from the reset and not from
    // a setter that stored nothing.
    QCOMPARE(ConfigHandler().drawThicknessValue(), 9);
    c.setDefaults();
    ConfigHandler d;
    QCOMPARE(d.savePathValue(), QString());
    QCOMPARE(d.drawColorValue(), QColor(Qt::red));
    QCOMPARE(d.contrastOpacityValue(), 190);
    QCOMPARE(d.drawThicknessValue(), 0);
    QCOMPARE(d.showHelpValue(), true);
    QCOMPARE(d.filenamePatternValue(), QString());
}

void ConfigTest::uploadHasNoBuiltInService()
{
    ConfigHandler c;
    // With the defaults in place the three upload values are empty, so an upload has no target
    // until someone sets one.
    QCOMPARE(c.uploadApiUrlValue(), QString());
    QCOMPARE(c.uploadImageUrlValue(), QString());
    QCOMPARE(c.uploadClientIdValue(), QString());
}

void ConfigTest::hostNamesUntouched()
{
    QCoreApplication::setOrganizationName("HostOrg");
    // The store has its own fixed location, and opening it for a write must not change the name
    // that the host has set.
    ConfigHandler().setSavePath("/tmp");
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("HostOrg"));
}

void ConfigTest::importCopiesBytes()
{
    QTemporaryDir dir;
    // not valid in any 8-bit locale codec as text: must arrive byte for byte
    const QByteArray bytes = "[General]\nsavePath=/tmp/\xe6\x88\xaa\xe5\x9b\xbe\ndrawThickness=7\n";
    QFile source(dir.path() + "/in.ini");
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(bytes);
    source.close();
    ConfigHandler c;
    // A value other than the 7 in the file, so that reading 7 later proves the import.
    c.setdrawThickness(1);
    QString error;
    QVERIFY2(c.importFrom(source.fileName(), &error), qPrintable(error));
    QFile stored(c.configFilePath());
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // The whole file is compared, not single keys: rewriting the settings could change their order
    // or escape the bytes above 127.
    QCOMPARE(stored.readAll(), bytes);
    QCOMPARE(ConfigHandler().drawThicknessValue(), 7);
    // The reader takes the raw bytes as UTF-8.
    QCOMPARE(ConfigHandler().savePathValue(), QString::fromUtf8("/tmp/\xe6\x88\xaa\xe5\x9b\xbe"));
    QVERIFY(c.exportTo(dir.path() + "/out.ini", &error));
    QFile out(dir.path() + "/out.ini");
    QVERIFY(out.open(QIODevice::ReadOnly));
    // Export returns the same bytes, so the reads in between have not rewritten the store.
    QCOMPARE(out.readAll(), bytes);
}

void ConfigTest::failedImportKeepsStore()
{
    ConfigHandler c;
    c.setdrawThickness(5);
    c.setSavePath("/kept");
    // Writes the pending settings out first; otherwise the bytes read next might not yet contain
    // them.
    QSettings(c.configFilePath(), QSettings::IniFormat).sync();
    QFile file(c.configFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QString error;
    QVERIFY(!c.importFrom("/nonexistent/in.ini", &error));
    QVERIFY(!error.isEmpty());
    // Opened anew, so reading starts again at the beginning and sees the file as it is after the
    // failed import.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(ConfigHandler().drawThicknessValue(), 5);
}

QTEST_MAIN(ConfigTest)
#include "tst_config.moc"
