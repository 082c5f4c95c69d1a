// Device handles on the fake audio layer: which devices count, volume and mute copies, and the
// default-device switches.
#include "YLPAudioDevice.h"
#include "YLPYavLoopDevice.h"
#include "YqFakeAudioHal.h"
#include "logcapture/YqLogCapture.h"

#include <QtTest>

namespace {
// This is the scope at() uses by default, so a value copied with kOut is read back from the
// address it was written to.
const AudioObjectPropertyScope kOut = kAudioObjectPropertyScopeOutput;
// Builds an address with the arguments in the order the tests vary them: selector first, then
// element. Element 0 is the device as a whole and channels count from 1, so
// at(kAudioDevicePropertyVolumeScalar, 3) is the output volume of channel 3.
AudioObjectPropertyAddress at(AudioObjectPropertySelector selector, UInt32 element = 0,
                              AudioObjectPropertyScope scope = kAudioObjectPropertyScopeOutput)
{
    return {selector, scope, element};
}
// A value of another type gives -1, which is outside the 0 to 1 range of a volume, so the
// comparison fails and nothing is thrown.
Float32 floatOf(const YqHalValue& value)
{
    return std::get_if<Float32>(&value) ? *std::get_if<Float32>(&value) : -1.0f;
}
// The fallback of 999 can't be mistaken for a mute value, which is 0 or 1.
UInt32 uintOf(const YqHalValue& value)
{
    return std::get_if<UInt32>(&value) ? *std::get_if<UInt32>(&value) : 999;
}
} // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of a _data
// table, so every row builds its own devices. The tests act through the device handles and then
// read the result from the fake layer, not from the handle.
class TestYlpDevices : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void isYLPDevice();
    void canBeOutputDevice_data();
    void canBeOutputDevice();
    void copyVolumeAveragesChannels();
    void copyVolumeFallbacks_data();
    void copyVolumeFallbacks();
    void virtualMasterVolumeKeepsBalance();
    void copyMute();
    void createStatus_data();
    void createStatus();
    void setAndUnsetDefaults_data();
    void setAndUnsetDefaults();
    void userChoiceLeftAlone();
    void withoutDriverNothingChanges();

private:
    // Adds a device that differs from the DeviceSpec defaults only in these three fields. Tests
    // that need a mute state, a volume or the hidden flag fill in a spec themselves.
    AudioObjectID add(const char* uid, UInt32 outputs = 2, bool masterVolume = true);
    // Held from init() to cleanup(). The tests use it to set up properties, to read them back and
    // to look at the recorded calls.
    std::shared_ptr<YqFakeAudioHal> m_hal;
};

void TestYlpDevices::init()
{
    m_hal = YqFakeAudioHal::install();
}

void TestYlpDevices::cleanup()
{
    // Detaches the fake before the test gives up its own reference. Qt Test also calls cleanup()
    // after a failed check, so a failure doesn't leave this backend installed for the next row.
    YqAudioHal::setBackend(nullptr);
    m_hal.reset();
}

AudioObjectID TestYlpDevices::add(const char* uid, UInt32 outputs, bool masterVolume)
{
    YqFakeAudioHal::DeviceSpec spec;
    spec.uid = uid;
    spec.outputChannels = outputs;
    spec.masterVolume = masterVolume;
    return m_hal->addDevice(spec);
}

void TestYlpDevices::isYLPDevice()
{
    // The driver has to be there before the handles are looked up by UID, as an unknown UID gives
    // object ID 0.
    m_hal->addYavLoopDriver();
    const YLPAudioDevice main{std::string("YLPDevice")};
    const YLPAudioDevice ui{std::string("YLPDevice_UISounds")};
    const YLPAudioDevice speakers(add("speakers"));
    QVERIFY(main.GetObjectID() != 0);
    // The argument decides whether the UI-sounds instance counts too: with false only the main
    // instance matches, with true both do.
    QVERIFY(main.IsYLPDevice(false));
    QVERIFY(main.IsYLPDevice(true));
    QVERIFY(!ui.IsYLPDevice(false));
    QVERIFY(ui.IsYLPDevice(true));
    QVERIFY(!speakers.IsYLPDevice(true));
    // A default-constructed handle must answer false, whichever way it is asked.
    QVERIFY(!YLPAudioDevice().IsYLPDevice(false));
    QVERIFY(!YLPAudioDevice().IsYLPDevice(true));
    QCOMPARE(YLPAudioDevice(std::string("no such uid")).GetObjectID(), 0u);
}

// The first row is the accepted case. Each later row changes one condition besides the name, so a
// rejection can be traced to that condition. The last column is only a fragment of the expected
// log line.
void TestYlpDevices::canBeOutputDevice_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<bool>("canBeDefault");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("line");
    QTest::newRow("speakers") << "speakers" << 2 << true << false << true
                              << "in CanBeOutputDeviceInYLPApp,canBeDefault: true hasOutputChannels: true "
                                 "isNullDevice: false uid: speakers";
    QTest::newRow("null device with outputs") << "YLPNullDevice" << 2 << true << false << false
                                              << "isNullDevice: true uid: YLPNullDevice";
    QTest::newRow("main instance") << "YLPDevice" << 2 << true << false << false << "uid: YLPDevice";
    QTest::newRow("UI-sounds instance") << "YLPDevice_UISounds" << 2 << true << false << false << "uid: YLPDevice_UISounds";
    QTest::newRow("hidden") << "hidden speakers" << 2 << true << true << false << "uid: hidden speakers";
    QTest::newRow("no output channels") << "microphone" << 0 << true << false << false << "hasOutputChannels: false";
    QTest::newRow("cannot be default") << "aggregate" << 2 << false << false << false << "canBeDefault: false";
}

void TestYlpDevices::canBeOutputDevice()
{
    QFETCH(QString, uid);
    QFETCH(int, outputs);
    QFETCH(bool, canBeDefault);
    QFETCH(bool, hidden);
    QFETCH(bool, result);
    QFETCH(QString, line);
    YqFakeAudioHal::DeviceSpec spec;
    spec.uid = uid.toStdString();
    spec.outputChannels = UInt32(outputs);
    // A device without outputs gets one input instead, so the microphone row describes an
    // input-only device and not one with no channels at all.
    spec.inputChannels = outputs ? 0 : 1;
    spec.canBeDefault = canBeDefault;
    spec.hidden = hidden;
    const YLPAudioDevice device(m_hal->addDevice(spec));
    // Capturing starts after the device has been set up, so the count below is for the single
    // query.
    YqLogCapture log;
    QCOMPARE(device.CanBeOutputDeviceInYLPApp(), result);
    // QCOMPARE leaves the function when it fails, so at(0) is never reached with an empty list.
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().at(0).contains(line), qPrintable(log.lines().at(0)));
}

void TestYlpDevices::copyVolumeAveragesChannels()
{
    // Four output channels, two with controls (0.5 and 1.0), no master: (0.5 + 1.0) / 4.
    const AudioObjectID source = add("source", 4, false);
    // Channels 1 and 3 have controls and channel 2 has none, so the copy must not stop at the
    // first channel without one. Channels without a control still count in the divisor: 1.5 / 4 =
    // 0.375, where dividing by the two controls would give 0.75.
    m_hal->defineProperty(source, at(kAudioDevicePropertyVolumeScalar, 1), Float32(0.5f));
    m_hal->defineProperty(source, at(kAudioDevicePropertyVolumeScalar, 3), Float32(1.0f));
    YLPAudioDevice target(add("target"));
    target.CopyVolumeFrom(YLPAudioDevice(source), kOut);
    QCOMPARE(floatOf(m_hal->value(target.GetObjectID(), at(kAudioDevicePropertyVolumeScalar))), 0.375f);
}

void TestYlpDevices::copyVolumeFallbacks_data()
{
    QTest::addColumn<bool>("sourceVirtual");
    QTest::addColumn<bool>("targetVirtualSettable");
    QTest::addColumn<float>("channelVolume");
    // A negative value means the row doesn't check the virtual master. In the other rows and
    // columns 0.9 is the target's starting value, so expecting 0.9 means "not written".
    QTest::addColumn<float>("virtualVolume");
    // The source has master 0.6 and (maybe) a virtual master of 0.25; the target has no master.
    QTest::newRow("no virtual master on the source: per channel") << false << true << 0.6f << -1.0f;
    QTest::newRow("target's virtual master not settable: per channel") << true << false << 0.6f << 0.9f;
    QTest::newRow("virtual master copied, channels untouched") << true << true << 0.9f << 0.25f;
}

void TestYlpDevices::copyVolumeFallbacks()
{
    QFETCH(bool, sourceVirtual);
    QFETCH(bool, targetVirtualSettable);
    QFETCH(float, channelVolume);
    QFETCH(float, virtualVolume);
    YqFakeAudioHal::DeviceSpec spec;
    spec.uid = "source";
    spec.volume = 0.6f;
    const AudioObjectID source = m_hal->addDevice(spec);
    if (sourceVirtual)
        m_hal->defineProperty(source, at(kAudioHardwareServiceDeviceProperty_VirtualMasterVolume), Float32(0.25f));
    // Without a master control on the target, the 0.6 has to go to the channels one by one.
    const AudioObjectID target = add("target", 2, false);
    m_hal->defineProperty(target, at(kAudioDevicePropertyVolumeScalar, 1), Float32(0.9f));
    m_hal->defineProperty(target, at(kAudioDevicePropertyVolumeScalar, 2), Float32(0.9f));
    // The last argument says whether the property can be set. When it is false the property still
    // exists and can be read, which is the case the second row needs.
    m_hal->defineProperty(target, at(kAudioHardwareServiceDeviceProperty_VirtualMasterVolume), Float32(0.9f),
                          targetVirtualSettable);
    YLPAudioDevice(target).CopyVolumeFrom(YLPAudioDevice(source), kOut);
    QCOMPARE(floatOf(m_hal->value(target, at(kAudioDevicePropertyVolumeScalar, 1))), channelVolume);
    QCOMPARE(floatOf(m_hal->value(target, at(kAudioDevicePropertyVolumeScalar, 2))), channelVolume);
    if (virtualVolume >= 0)
        QCOMPARE(floatOf(m_hal->value(target, at(kAudioHardwareServiceDeviceProperty_VirtualMasterVolume))), virtualVolume);
}

void TestYlpDevices::virtualMasterVolumeKeepsBalance()
{
    YLPAudioDevice device(add("device", 2, false));
    // The device has no virtual master volume yet, so the setter reports false. The same call
    // succeeds once the property is defined below.
    QVERIFY(!device.SetVirtualMasterVolumeScalar(kOut, 0.5f));
    m_hal->defineProperty(device.GetObjectID(), at(kAudioHardwareServiceDeviceProperty_VirtualMasterVolume), Float32(1.0f));
    m_hal->defineProperty(device.GetObjectID(), at(kAudioHardwareServiceDeviceProperty_VirtualMasterBalance), Float32(0.3f));
    m_hal->clearCalls();
    QVERIFY(device.SetVirtualMasterVolumeScalar(kOut, 0.5f));
    // The order matters: the volume is written first, then the balance that was there before is
    // written back. Setting the virtual master volume can disturb the balance, so restoring it
    // earlier would be no use. Comparing the whole list also catches an extra or missing write.
    const QStringList expected{QStringLiteral("set %1 vmvc 0.5").arg(device.GetObjectID()),
                               QStringLiteral("set %1 vmbc 0.3").arg(device.GetObjectID())};
    QStringList calls;
    for (const std::string& call : m_hal->calls())
        calls << QString::fromStdString(call);
    QCOMPARE(calls, expected);
}

void TestYlpDevices::copyMute()
{
    YqFakeAudioHal::DeviceSpec spec;
    spec.uid = "source";
    spec.muted = true;
    const AudioObjectID source = m_hal->addDevice(spec);
    YLPAudioDevice target(add("target"));
    target.CopyMuteFrom(YLPAudioDevice(source), kOut);
    QCOMPARE(uintOf(m_hal->value(target.GetObjectID(), at(kAudioDevicePropertyMute))), 1u);
    // A target whose mute cannot be set is left alone.
    m_hal->defineProperty(target.GetObjectID(), at(kAudioDevicePropertyMute), UInt32(0), false);
    // The source is still muted, so a write that got through would turn the 0 into 1.
    target.CopyMuteFrom(YLPAudioDevice(source), kOut);
    QCOMPARE(uintOf(m_hal->value(target.GetObjectID(), at(kAudioDevicePropertyMute))), 0u);
}

void TestYlpDevices::createStatus_data()
{
    QTest::addColumn<bool>("driver");
    QTest::addColumn<bool>("uiSounds");
    QTest::addColumn<bool>("status");
    // The status is true only if both instances are found; the main instance alone isn't enough.
    QTest::newRow("both instances") << true << true << true;
    QTest::newRow("only the main instance") << true << false << false;
    QTest::newRow("no driver") << false << false << false;
}

void TestYlpDevices::createStatus()
{
    QFETCH(bool, driver);
    QFETCH(bool, uiSounds);
    QFETCH(bool, status);
    if (driver)
        m_hal->addYavLoopDriver(true, uiSounds);
    // The capture must exist before the device, because the message comes from the constructor.
    YqLogCapture log;
    YLPYavLoopDevice device;
    QCOMPARE(device.mCreateStatus, status);
    // The error is expected exactly when creation fails, even in the row where only the UI-sounds
    // instance is missing. The constructor doesn't throw, so callers have to look at
    // mCreateStatus.
    QCOMPARE(log.anyContains(QStringLiteral("YLPYavLoopDevice::YLPYavLoopDevice: Error getting YLPDevice ID")), !status);
}

void TestYlpDevices::setAndUnsetDefaults_data()
{
    QTest::addColumn<bool>("alertIsDefault");
    QTest::newRow("alert device is the default output") << true;
    QTest::newRow("alert device differs: left alone") << false;
}

void TestYlpDevices::setAndUnsetDefaults()
{
    QFETCH(bool, alertIsDefault);
    m_hal->addYavLoopDriver();
    const AudioObjectID speakers = add("speakers");
    const AudioObjectID headphones = add("headphones");
    // In the first row both defaults are the speakers. In the second, alerts go to the headphones
    // while ordinary output goes to the speakers.
    const AudioObjectID alert = alertIsDefault ? speakers : headphones;
    const AudioObjectPropertyAddress dOut{kAudioHardwarePropertyDefaultOutputDevice, kAudioObjectPropertyScopeGlobal, 0};
    const AudioObjectPropertyAddress sOut{kAudioHardwarePropertyDefaultSystemOutputDevice, kAudioObjectPropertyScopeGlobal, 0};
    m_hal->defineProperty(kAudioObjectSystemObject, dOut, UInt32(speakers));
    m_hal->defineProperty(kAudioObjectSystemObject, sOut, UInt32(alert));
    YLPYavLoopDevice loop;
    QVERIFY(loop.mCreateStatus);
    // The default output always moves to the main instance. The alert device moves to the
    // UI-sounds instance only if it was the same as the default output; otherwise the headphones
    // stay.
    loop.SetAsOSDefault();
    QCOMPARE(uintOf(m_hal->value(kAudioObjectSystemObject, dOut)), loop.GetObjectID());
    QCOMPARE(uintOf(m_hal->value(kAudioObjectSystemObject, sOut)),
             alertIsDefault ? loop.GetUISoundsInstance().GetObjectID() : headphones);
    // The caller passes the device to go back to. With shared defaults both return to the
    // speakers; with separate ones the alert device is still the headphones, not the speakers
    // passed in.
    loop.UnsetAsOSDefault(speakers);
    QCOMPARE(uintOf(m_hal->value(kAudioObjectSystemObject, dOut)), speakers);
    QCOMPARE(uintOf(m_hal->value(kAudioObjectSystemObject, sOut)), alert);
}

void TestYlpDevices::userChoiceLeftAlone()
{
    m_hal->addYavLoopDriver();
    const AudioObjectID speakers = add("speakers");
    const AudioObjectID headphones = add("headphones");
    const AudioObjectPropertyAddress dOut{kAudioHardwarePropertyDefaultOutputDevice, kAudioObjectPropertyScopeGlobal, 0};
    const AudioObjectPropertyAddress sOut{kAudioHardwarePropertyDefaultSystemOutputDevice, kAudioObjectPropertyScopeGlobal, 0};
    m_hal->defineProperty(kAudioObjectSystemObject, dOut, UInt32(speakers));
    m_hal->defineProperty(kAudioObjectSystemObject, sOut, UInt32(speakers));
    YLPYavLoopDevice loop;
    loop.SetAsOSDefault();
    // The user picks the headphones for both while recording.
    m_hal->defineProperty(kAudioObjectSystemObject, dOut, UInt32(headphones));
    m_hal->defineProperty(kAudioObjectSystemObject, sOut, UInt32(headphones));
    // Drops what was recorded during setup and SetAsOSDefault(), so that only calls made by
    // UnsetAsOSDefault() remain.
    m_hal->clearCalls();
    loop.UnsetAsOSDefault(speakers);
    // Neither default is a loop device any more, so nothing may be written. The empty list covers
    // the alert device as well, which isn't read back here.
    QVERIFY(m_hal->calls().empty());
    QCOMPARE(uintOf(m_hal->value(kAudioObjectSystemObject, dOut)), headphones);
}

void TestYlpDevices::withoutDriverNothingChanges()
{
    const AudioObjectID speakers = add("speakers");
    const AudioObjectPropertyAddress dOut{kAudioHardwarePropertyDefaultOutputDevice, kAudioObjectPropertyScopeGlobal, 0};
    m_hal->defineProperty(kAudioObjectSystemObject, dOut, UInt32(speakers));
    YLPYavLoopDevice loop;
    // No driver was added, so creation fails, yet the object can still be used: both calls below
    // must do nothing.
    QVERIFY(!loop.mCreateStatus);
    m_hal->clearCalls();
    loop.SetAsOSDefault();
    loop.UnsetAsOSDefault(speakers);
    QVERIFY(m_hal->calls().empty());
    QCOMPARE(uintOf(m_hal->value(kAudioObjectSystemObject, dOut)), speakers);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestYlpDevices)
#include "tst_ylpdevices.moc"
