// The choice of the real output device: the engine's speaker, the system's list topped up from the
// user's stored one, the manager's device, the lowest latency; and the user defaults it reads.
#include "../../../rtc/RtcTestSupport.h"

#include "CYqAgoraControl.h"
#include "YLPAudioDeviceManager.h"
#include "YLPPreferredOutputDevices.h"
#include "YLPUserDefaults.h"
#include "logcapture/YqLogCapture.h"
#include "loopback/YqLoopbackMachine.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(YLPPreferredOutputDevices::SystemAudioSettings)

namespace {
const char kAppId[] = "0123456789abcdef0123456789abcdef";

QVariantList entries(const QStringList& uids)
{
    QVariantList list;
    for (const QString& uid : uids)
        list << QVariantMap{{QStringLiteral("uid"), uid}};
    return list;
}

YLPPreferredOutputDevices::SystemAudioSettings outputList(const QVariant& output)
{
    YLPPreferredOutputDevices::SystemAudioSettings settings;
    settings.read = true;
    settings.settings = QVariantMap{{QStringLiteral("preferred devices"), QVariantMap{{QStringLiteral("output"), output}}}};
    return settings;
}
} // namespace

class TestPreferredDevices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void merge_data();
    void merge();
    void storedPreferredDevices_data();
    void storedPreferredDevices();
    void systemSettings_data();
    void systemSettings();
    void choice_data();
    void choice();
    void latencyTieGoesToTheFirstListed();
    void latencyPassSkipsDevicesThatMayNotBeTheOutput();
    void currentOutputDeviceBeforeTheLatency();
    void deviceRemovedDuringTheChoiceIsPassedOver();
    void deviceAddedDuringTheChoiceChangesNothing();

private:
    AudioObjectID idOf(const QString& uid) { return m_machine->hal->deviceForUID(uid.toStdString()); }
    /// The engine's speaker: a device's id in decimal, or the text itself after "text:".
    void setEngineSpeaker(const QString& speaker);
    QString uidOf(AudioObjectID id) { return QString::fromStdString(YLPAudioDevice(id).CopyDeviceUID()); }
    AudioObjectID choose(const QStringList& stored = {}, std::weak_ptr<YLPAudioDeviceManager> manager = {});

    std::unique_ptr<YqLoopbackMachine> m_machine;
    QTemporaryDir m_dir;
};

void TestPreferredDevices::initTestCase()
{
    RtcTest::reset();
    QVERIFY(CYqAgoraControl::instance()->initAgoraSDK(QLatin1String(kAppId), true));
}

void TestPreferredDevices::cleanupTestCase()
{
    CAgoraMediaManager::instance()->quit(true);
}

void TestPreferredDevices::init()
{
    m_machine = std::make_unique<YqLoopbackMachine>();
    const std::pair<const char*, UInt32> devices[] = {{"speakers", 100}, {"headphones", 50}, {"usb", 200}};
    for (const auto& device : devices)
        m_machine->addSpeakers(device.first, [&](YqFakeAudioHal::DeviceSpec& spec) { spec.latency = device.second; });
    m_machine->setDefaults(idOf("speakers"));
    setEngineSpeaker(QString());
    YLPPreferredOutputDevices::setSystemAudioSettingsReader(nullptr);
}

void TestPreferredDevices::cleanup()
{
    YLPPreferredOutputDevices::setSystemAudioSettingsReader(nullptr);
    m_machine.reset();
}

void TestPreferredDevices::setEngineSpeaker(const QString& speaker)
{
    if (speaker.startsWith(QLatin1String("text:")))
        RtcStandIn::setCurrentDevice(RtcStandIn::DeviceKind::Playback, speaker.mid(5));
    else
        RtcStandIn::setCurrentDevice(RtcStandIn::DeviceKind::Playback,
                                     speaker.isEmpty() ? QString() : QString::number(idOf(speaker)));
}

AudioObjectID TestPreferredDevices::choose(const QStringList& stored, std::weak_ptr<YLPAudioDeviceManager> manager)
{
    auto store = std::make_shared<QSettings>(m_dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    store->clear();
    if (!stored.isEmpty())
        store->setValue(QLatin1String(YLPUserDefaults::kPreferredDeviceUIDsKey), stored);
    YLPPreferredOutputDevices preferred(manager, std::make_shared<YLPUserDefaults>(store));
    return preferred.findPreferredDevice();
}

void TestPreferredDevices::merge_data()
{
    QTest::addColumn<QVariantList>("system");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("five system UIDs kept, nothing added")
        << entries({"a", "b", "c", "d", "e"}) << QStringList{"x", "y"} << QStringList{"a", "b", "c", "d", "e"};
    QTest::newRow("one real UID, stored [dup, a, b, c]")
        << entries({"uid"}) << QStringList{"uid", "a", "b", "c"} << QStringList{"uid", "a", "b"};
    QTest::newRow("a virtual instance's place goes to the next stored UID")
        << entries({"YLPDevice", "u"}) << QStringList{"s1", "s2"} << QStringList{"s1", "u", "s2"};
    QTest::newRow("only the main instance, nothing stored") << entries({"YLPDevice"}) << QStringList() << QStringList();
    QTest::newRow("stored UIDs already listed are passed over")
        << entries({"u", "v"}) << QStringList{"v", "u", "w"} << QStringList{"u", "v", "w"};
    QTest::newRow("system duplicates once") << entries({"u", "u"}) << QStringList() << QStringList{"u"};
    QTest::newRow("an empty stored entry fills its place with nothing")
        << entries({"YLPDevice_UISounds", "u"}) << QStringList{"", "a"} << QStringList{"u", "a"};
    QTest::newRow("entries without a text uid are skipped")
        << QVariantList{QVariantMap{{"uid", 5}}, QVariantMap{{"name", "x"}}, QStringLiteral("not a map"),
                        QVariantMap{{"uid", "u"}}}
        << QStringList() << QStringList{"u"};
    QTest::newRow("the null device's place too") << entries({"YLPNullDevice"}) << QStringList{"a"} << QStringList{"a"};
}

void TestPreferredDevices::merge()
{
    QFETCH(QVariantList, system);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    QCOMPARE(YLPPreferredOutputDevices::preferredDeviceUIDsFrom(system, stored), expected);
}

void TestPreferredDevices::storedPreferredDevices_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("persistent");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("logged");
    QTest::newRow("nothing stored") << QVariant() << true << QStringList() << QString();
    QTest::newRow("a list") << QVariant(QStringList{"a", "b"}) << true << QStringList{"a", "b"} << QString();
    QTest::newRow("one text is a list of one") << QVariant(QStringLiteral("a")) << true << QStringList{"a"} << QString();
    QTest::newRow("non-texts in the list are left out")
        << QVariant(QVariantList{1, QStringLiteral("a"), true, QStringLiteral("b")}) << true << QStringList{"a", "b"}
        << QStringLiteral("a stored preferred device is not a text");
    QTest::newRow("a size is not a list") << QVariant(QSize(1, 2)) << true << QStringList()
                                            << QStringLiteral("the stored preferred devices are not a list");
    QTest::newRow("a map is not a list") << QVariant(QVariantMap{{"a", 1}}) << true << QStringList()
                                         << QStringLiteral("the stored preferred devices are not a list");
    QTest::newRow("in memory only, the file is not read") << QVariant(QStringList{"a"}) << false << QStringList()
                                                          << QString();
}

void TestPreferredDevices::storedPreferredDevices()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, persistent);
    QFETCH(QStringList, expected);
    QFETCH(QString, logged);
    const QString path = m_dir.filePath(QStringLiteral("stored.ini"));
    {
        QSettings file(path, QSettings::IniFormat);
        file.clear();
        if (stored.isValid())
            file.setValue(QLatin1String(YLPUserDefaults::kPreferredDeviceUIDsKey), stored);
    }
    YqLogCapture log;
    const YLPUserDefaults defaults(persistent ? std::make_shared<QSettings>(path, QSettings::IniFormat) : nullptr);
    QCOMPARE(defaults.preferredDeviceUIDs(), expected);
    if (!logged.isEmpty())
        QVERIFY(log.anyContains(logged));
}

void TestPreferredDevices::systemSettings_data()
{
    using Settings = YLPPreferredOutputDevices::SystemAudioSettings;
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("logged");
    QTest::newRow("this platform: no list") << Settings() << QStringList{"speakers"}
                                            << QStringLiteral("readPreferredDevices: Couldn't read");
    Settings noDevices;
    noDevices.read = true;
    noDevices.settings = QVariantMap{{"volume", 3}};
    QTest::newRow("no preferred devices") << noDevices << QStringList{"speakers"}
                                          << QStringLiteral("readPreferredDevices: No preferred devices in");
    Settings noOutput = noDevices;
    noOutput.settings = QVariantMap{{"preferred devices", QVariantMap{{"input", entries({"mic"})}}}};
    QTest::newRow("no output list") << noOutput << QStringList{"speakers"}
                                    << QStringLiteral("readPreferredDevices: No preferred output devices in");
    QTest::newRow("output is not a list") << outputList(QStringLiteral("usb")) << QStringList{"speakers"}
                                          << QStringLiteral("readPreferredDevices: No preferred output devices in");
    QTest::newRow("the output list") << outputList(entries({"usb", "headphones"})) << QStringList{"usb", "headphones"}
                                     << QString();
}

void TestPreferredDevices::systemSettings()
{
    using Settings = YLPPreferredOutputDevices::SystemAudioSettings;
    QFETCH(Settings, settings);
    QFETCH(QStringList, expected);
    QFETCH(QString, logged);
    if (settings.read || !settings.error.isEmpty())
        YLPPreferredOutputDevices::setSystemAudioSettingsReader([settings] { return settings; });
    YqLogCapture log;
    const YLPPreferredOutputDevices preferred({}, std::make_shared<YLPUserDefaults>(nullptr));
    QCOMPARE(preferred.preferredDeviceUIDs(), expected);
    if (!logged.isEmpty())
        QVERIFY(log.anyContains(logged));
}

void TestPreferredDevices::choice_data()
{
    QTest::addColumn<QString>("defaultOutput");
    QTest::addColumn<QString>("engineSpeaker");
    QTest::addColumn<QStringList>("systemList"); // {"-"}: this platform (no list)
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the engine's speaker as default wins over the list")
        << "headphones" << "headphones" << QStringList{"speakers"} << QStringList{"usb"} << "headphones";
    QTest::newRow("the engine's speaker not the default still wins the first pass")
        << "headphones" << "usb" << QStringList{"speakers"} << QStringList() << "usb";
    QTest::newRow("engine not running: the system's list")
        << "headphones" << "" << QStringList{"speakers", "headphones"} << QStringList() << "speakers";
    QTest::newRow("an engine id that is not a number is ignored")
        << "headphones" << "text:spk-1" << QStringList{"speakers"} << QStringList() << "speakers";
    QTest::newRow("a number that is no device is ignored")
        << "headphones" << "text:999" << QStringList{"usb"} << QStringList() << "usb";
    QTest::newRow("this platform: the default output device")
        << "usb" << "" << QStringList{"-"} << QStringList{"speakers"} << "usb";
    QTest::newRow("a listed device that is gone: the stored one after it")
        << "headphones" << "" << QStringList{"gone"} << QStringList{"usb"} << "usb";
    QTest::newRow("the default is the main instance, nothing stored: lowest latency")
        << "YLPDevice" << "" << QStringList{"-"} << QStringList() << "headphones";
    QTest::newRow("the main instance as the engine's speaker is never chosen")
        << "YLPDevice" << "YLPDevice" << QStringList{"YLPDevice"} << QStringList() << "headphones";
}

void TestPreferredDevices::choice()
{
    QFETCH(QString, defaultOutput);
    QFETCH(QString, engineSpeaker);
    QFETCH(QStringList, systemList);
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    m_machine->setDefaults(idOf(defaultOutput));
    setEngineSpeaker(engineSpeaker);
    if (systemList != QStringList{"-"})
        YLPPreferredOutputDevices::setSystemAudioSettingsReader([systemList] { return outputList(entries(systemList)); });
    QCOMPARE(uidOf(choose(stored)), expected);
}

void TestPreferredDevices::latencyTieGoesToTheFirstListed()
{
    for (const char* uid : {"second", "first"})
        m_machine->addSpeakers(uid, [](YqFakeAudioHal::DeviceSpec& spec) { spec.latency = 10; });
    m_machine->setDefaults(m_machine->main);
    // "second" was added first: the system lists it first.
    QCOMPARE(uidOf(choose()), QStringLiteral("second"));
}

void TestPreferredDevices::latencyPassSkipsDevicesThatMayNotBeTheOutput()
{
    YqLoopbackMachine& m = *m_machine;
    m.addSpeakers("hidden", [](YqFakeAudioHal::DeviceSpec& spec) {
        spec.hidden = true;
        spec.latency = 1;
    });
    // The null device listed and the quickest of all.
    m.hal->setProperty(m.plugIn, YqGlobalAddress(YqFourCC("nuld")), UInt32(1));
    m.hal->defineProperty(m.nullDevice, {kAudioDevicePropertyLatency, kAudioObjectPropertyScopeOutput, 0}, UInt32(0),
                          false);
    QVERIFY(m.hal->deviceForUID("YLPNullDevice") != kAudioObjectUnknown);
    m.setDefaults(m.main);
    QCOMPARE(uidOf(choose()), QStringLiteral("headphones"));

    // Nothing but the virtual instances, the null device and a hidden device: none.
    for (const char* uid : {"speakers", "headphones", "usb"})
        m.hal->removeDevice(idOf(uid));
    QCOMPARE(choose(), kAudioObjectUnknown);
}

void TestPreferredDevices::currentOutputDeviceBeforeTheLatency()
{
    const std::shared_ptr<YLPAudioDeviceManager> manager = YLPAudioDeviceManager::create();
    QVERIFY(manager);
    QVERIFY(!manager->setOutputDeviceWithID(idOf("usb"), false));
    m_machine->setDefaults(m_machine->main);
    YLPPreferredOutputDevices::setSystemAudioSettingsReader([] { return outputList(entries({"gone"})); });
    QCOMPARE(uidOf(choose({}, manager)), QStringLiteral("usb"));
    // The manager's device gone too: the lowest latency.
    m_machine->hal->removeDevice(idOf("usb"));
    QCOMPARE(uidOf(choose({}, manager)), QStringLiteral("headphones"));
}

void TestPreferredDevices::deviceRemovedDuringTheChoiceIsPassedOver()
{
    YqLoopbackMachine& m = *m_machine;
    m.setDefaults(idOf("usb"));
    YLPPreferredOutputDevices::setSystemAudioSettingsReader([] { return outputList(entries({"speakers", "headphones"})); });
    auto store = std::make_shared<YLPUserDefaults>(nullptr);
    YLPPreferredOutputDevices preferred({}, store);
    // The speakers go as soon as the choice looks at them.
    const AudioObjectID speakers = idOf("speakers");
    const std::string firstLook = "get " + std::to_string(speakers) + " uid ";
    m.hal->setCallHook([hal = m.hal.get(), speakers, firstLook](const std::string& call) {
        if (call == firstLook)
            hal->removeDevice(speakers);
    });
    QCOMPARE(uidOf(preferred.findPreferredDevice()), QStringLiteral("headphones"));
    m.hal->setCallHook(nullptr);
}

void TestPreferredDevices::deviceAddedDuringTheChoiceChangesNothing()
{
    YqLoopbackMachine& m = *m_machine;
    YLPPreferredOutputDevices::setSystemAudioSettingsReader([] { return outputList(entries({"late", "usb"})); });
    YLPPreferredOutputDevices preferred({}, std::make_shared<YLPUserDefaults>(nullptr));
    bool listRead = false;
    bool added = false;
    m.hal->setCallHook([&](const std::string& call) {
        if (call == "get 1 dev#") {
            listRead = true;
        } else if (listRead && !added && call.compare(0, 4, "get ") == 0) {
            added = true;
            m.addSpeakers("late");
        }
    });
    // The device list was read before "late" came.
    const AudioObjectID chosen = preferred.findPreferredDevice();
    m.hal->setCallHook(nullptr);
    QCOMPARE(uidOf(chosen), QStringLiteral("usb"));
    QVERIFY(added);
}

QTEST_GUILESS_MAIN(TestPreferredDevices)
#include "tst_preferreddevices.moc"
