// The USB tablet: no tablet at start, an attach event handled on the GUI thread (open now and
// again after 800 ms), the three settings, closing and reopening, the failures of the search,
// and the data blocks: events by code, short blocks and unknown codes ignored.
#include "CRobotPenHandler.h"
#include "CTabletManager.h"
#include "CYqYavCore.h"
#include "RobotUsbStandIn.h"
#include "logcapture/YqLogCapture.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

#include <cstddef>
#include <cstring>

namespace {

// Upper limit in milliseconds for flushes and polled checks. A check that is met earlier goes on
// at once, so a generous value costs time only on failure.
constexpr int kWait = 10000;
// The type the scripted tablet reports. It differs from 37, under which the callback is registered
// while no tablet is found, so absentThenAttached can tell the two registrations apart.
constexpr int kTabletType = 5;

// Builds a raw data block as the library would deliver it: the first byte is the event code, the
// rest its payload. The ints are narrowed to char, and the values used here stay below 128, so the
// sign of char plays no part.
QByteArray block(std::initializer_list<int> bytes)
{
    QByteArray data;
    for (int b : bytes)
        data.append(char(b));
    return data;
}

// Writes the three tablet settings to the user's ini file. An invalid QVariant leaves its key out,
// which is how a test asks for the default, so writeSettings({}, {}, {}) clears them all.
void writeSettings(const QVariant& optimize, const QVariant& pointRate, const QVariant& gapTime)
{
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    // Removes the whole app_config group, not just the three keys, so that a value from an earlier
    // data row cannot survive where this row wants the key missing.
    settings.remove(QStringLiteral("app_config"));
    if (optimize.isValid())
        settings.setValue(QStringLiteral("app_config/rebotHandWriteOptimize"), optimize);
    if (pointRate.isValid())
        settings.setValue(QStringLiteral("app_config/rebotPointRate"), pointRate);
    if (gapTime.isValid())
        settings.setValue(QStringLiteral("app_config/rebotPointGapTime"), gapTime);
    settings.sync();
}

// Position of a virtual operation in its class's table of virtual functions (Itanium C++ ABI: a
// pointer to a virtual member holds 1 plus the operation's byte offset in the table).
template <typename Member>
int tablePosition(Member member)
{
    // Mirrors the two words of a member pointer so that memcpy can read them. A cast from a member
    // pointer to an integer does not compile.
    struct Representation {
        std::ptrdiff_t pointer;
        std::ptrdiff_t adjustment;
    };
    static_assert(sizeof(Member) == sizeof(Representation), "not an Itanium member pointer");
    Representation r{};
    std::memcpy(&r, &member, sizeof r);
    // An even value is the address of an ordinary function, not a table offset. The -1 matches no
    // expected position, so an operation that lost its virtual fails its row.
    if ((r.pointer & 1) == 0)
        return -1;
    // With 8-byte pointers, ConnectOpen at position 2 has the byte offset 16 and is held as 17:
    // (17 - 1) / 8 = 2.
    return int((r.pointer - 1) / std::ptrdiff_t(sizeof(void*)));
}

// Counts matching lines, not matches: a line that holds the text twice counts once.
int countLines(const YqLogCapture& log, const QString& text)
{
    int count = 0;
    for (const QString& line : log.lines())
        if (line.contains(text))
            ++count;
    return count;
}

} // namespace

class TestTablet : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void absentThenAttached();
    void closeAndReopen();
    void settings_data();
    void settings();
    void failedSearch_data();
    void failedSearch();
    void events_data();
    void events();
    void tableLayout_data();
    void tableLayout();

private:
    // An attach event for a tablet as scripted, handled to its end.
    void attach();
};

void TestTablet::initTestCase()
{
    RobotUsbStandIn::reset();
    writeSettings({}, {}, {});
}

void TestTablet::cleanup()
{
    // Runs after each test function and each data row. Flushing first lets pending callbacks
    // finish, then the pass through the event loop handles what they posted to the GUI thread, so
    // that nothing spills into the next test's recorded calls.
    QVERIFY(RobotUsbStandIn::flush(kWait));
    QTest::qWait(0);
}

void TestTablet::attach()
{
    // The wait below asks for exactly one search, so searches recorded earlier have to go first.
    RobotUsbStandIn::clearCalls();
    RobotUsbStandIn::sendBlock(block({21, 0}));
    QVERIFY(RobotUsbStandIn::flush(kWait));
    // The polling runs the event loop, without which the posted event would never be handled. It
    // ends once the search has begun; callers wait for the outcome themselves.
    QTRY_VERIFY_WITH_TIMEOUT(RobotUsbStandIn::countCalls(QStringLiteral("GetDeviceCount")) == 1, kWait);
}

void TestTablet::absentThenAttached()
{
    {
        YqLogCapture log;
        CTabletManager::instance()->Open();
        QCOMPARE(countLines(log, QStringLiteral("[RobotPen] GetDeviceCount = 0, not find Device")), 1);
        QCOMPARE(RobotUsbStandIn::countCalls(QStringLiteral("ConnectOpen")), 0);
        // Registered anyway, for a tablet plugged in later.
        QCOMPARE(RobotUsbStandIn::callbackDeviceType(), 37);
        // Registering the callback does not count as initialised; that takes a tablet that was
        // found.
        QVERIFY(!CRobotPenHandler::instance()->isInited());
    }

    RobotUsbStandIn::setDeviceCount(1);
    RobotUsbStandIn::setDeviceType(true, kTabletType);
    // Drops the GetDeviceCount of the Open above, so that the count of 0 after the flush speaks of
    // the attach event alone.
    RobotUsbStandIn::clearCalls();
    RobotUsbStandIn::sendBlock(block({21, 0}));
    // No event loop may run between this flush and the count of 0 below. A polled check here would
    // let the GUI thread handle the event and hide on which thread the search is made.
    QVERIFY(RobotUsbStandIn::flush(kWait));
    // The callback has returned; the event waits for the GUI thread.
    QCOMPARE(RobotUsbStandIn::countCalls(QStringLiteral("GetDeviceCount")), 0);
    QTRY_COMPARE_WITH_TIMEOUT(RobotUsbStandIn::countCalls(QStringLiteral("ConnectOpen")), 1, kWait);
    QVERIFY(CRobotPenHandler::instance()->isInited());
    QCOMPARE(RobotUsbStandIn::callbackDeviceType(), kTabletType);
    QVERIFY(RobotUsbStandIn::calls().contains(QStringLiteral("SelectDeviceType(5)")));
    // Starts at the opening and compares five calls, so the order is fixed for these while calls
    // before and after them are left free.
    const QStringList opened = RobotUsbStandIn::calls().mid(RobotUsbStandIn::calls().indexOf(QStringLiteral("ConnectOpen()")));
    QCOMPARE(opened.mid(0, 5), (QStringList{"ConnectOpen()", "SetDeviceMode(1)", "SetScale(1)", "SetOutputMode(1)",
                                            "SetReportEnabled(1)"}));
    // And again 800 ms later.
    QTRY_COMPARE_WITH_TIMEOUT(RobotUsbStandIn::countCalls(QStringLiteral("ConnectOpen")), 2, kWait);
}

void TestTablet::closeAndReopen()
{
    // Relies on absentThenAttached having left the tablet attached.
    QVERIFY(CRobotPenHandler::instance()->isInited());
    RobotUsbStandIn::clearCalls();
    CTabletManager::instance()->Close();
    // The whole list is compared: reports are switched off before the device is closed, and
    // nothing else is called.
    QCOMPARE(RobotUsbStandIn::calls(), (QStringList{"SetReportEnabled(0)", "Close()"}));

    YqLogCapture log;
    RobotUsbStandIn::clearCalls();
    CTabletManager::instance()->Open();
    // Closing leaves the handler initialised, so this Open takes the short way and does not look
    // for a device.
    QVERIFY(log.anyContains(QStringLiteral("[RobotPen] is already Init ")));
    // Nothing is opened inside the call itself; the single opening arrives later, while the polled
    // check below runs the event loop.
    QCOMPARE(RobotUsbStandIn::countCalls(QStringLiteral("ConnectOpen")), 0);
    QTRY_COMPARE_WITH_TIMEOUT(RobotUsbStandIn::countCalls(QStringLiteral("ConnectOpen")), 1, kWait);
    QCOMPARE(RobotUsbStandIn::countCalls(QStringLiteral("GetDeviceCount")), 0);
}

void TestTablet::settings_data()
{
    QTest::addColumn<QVariant>("optimize");
    QTest::addColumn<QVariant>("pointRate");
    QTest::addColumn<QVariant>("gapTime");
    QTest::addColumn<QStringList>("expected");

    // With no keys written, optimisation is set off and the gap time to 0, but no point rate is
    // sent at all: SetPointRate appears only in the rows that write that key.
    QTest::newRow("defaults") << QVariant() << QVariant() << QVariant()
                              << QStringList{"SetHandWriteOptimize(false)", "SetPointGapTime(0)"};
    QTest::newRow("optimise 1") << QVariant(1) << QVariant() << QVariant()
                                << QStringList{"SetHandWriteOptimize(true)", "SetPointGapTime(0)"};
    // 1 is what switches optimisation on; another number such as 2 does not count as true.
    QTest::newRow("optimise 2 is off") << QVariant(2) << QVariant() << QVariant()
                                       << QStringList{"SetHandWriteOptimize(false)", "SetPointGapTime(0)"};
    // A rate of 0 is sent because its key is present. The row expects no SetPointGapTime for a gap
    // of 5, while a missing gap time gives SetPointGapTime(0).
    QTest::newRow("rate 0, gap 5") << QVariant(0) << QVariant(0) << QVariant(5)
                                   << QStringList{"SetHandWriteOptimize(false)", "SetPointRate(0)"};
    // Text in place of a number gives 0 for rate and gap time, and leaves optimisation off.
    QTest::newRow("not numbers") << QVariant("on") << QVariant("fast") << QVariant("x")
                                 << QStringList{"SetHandWriteOptimize(false)", "SetPointRate(0)", "SetPointGapTime(0)"};
}

void TestTablet::settings()
{
    QFETCH(QVariant, optimize);
    QFETCH(QVariant, pointRate);
    QFETCH(QVariant, gapTime);
    QFETCH(QStringList, expected);
    writeSettings(optimize, pointRate, gapTime);
    RobotUsbStandIn::clearCalls();
    CTabletManager::instance()->reloadCfg();
    // Compares the complete list right after the reload, so a missing call, an extra one or a
    // changed order fails the row.
    QCOMPARE(RobotUsbStandIn::calls(), expected);
    writeSettings({}, {}, {});
}

void TestTablet::failedSearch_data()
{
    QTest::addColumn<bool>("usbInfo");
    QTest::addColumn<bool>("typeInfo");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("openResult");
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("inited");

    QTest::newRow("usb information fails") << false << true << kTabletType << 0
                                           << QStringLiteral("[RobotPen] GetDeviceInfo UsbInfo error") << false;
    // Expects the same message as the row above: the log does not tell which of the two queries
    // failed.
    QTest::newRow("device information fails") << true << false << kTabletType << 0
                                              << QStringLiteral("[RobotPen] GetDeviceInfo UsbInfo error") << false;
    QTest::newRow("unknown device type") << true << true << 0 << 0
                                         << QStringLiteral("[RobotPen] Init failed : device type unknow") << false;
    // The handler counts as initialised although opening returned -3, so isInited() tells that a
    // known tablet was found, not that it is open.
    QTest::newRow("open fails") << true << true << kTabletType << -3 << QStringLiteral("[RobotPen] ConnectOpen is error")
                                << true;
}

void TestTablet::failedSearch()
{
    QFETCH(bool, usbInfo);
    QFETCH(bool, typeInfo);
    QFETCH(int, type);
    QFETCH(int, openResult);
    QFETCH(QString, log);
    QFETCH(bool, inited);
    RobotUsbStandIn::setDeviceCount(1);
    RobotUsbStandIn::setUsbInfoResult(usbInfo);
    RobotUsbStandIn::setDeviceType(typeInfo, type);
    RobotUsbStandIn::setOpenResult(openResult);
    // Starts capturing before the attach event, because the message may be logged while attach()
    // still waits.
    YqLogCapture capture;
    attach();
    QTRY_VERIFY_WITH_TIMEOUT(capture.anyContains(log), kWait);
    // The first row starts from a handler that closeAndReopen left initialised, so false here also
    // shows that a failed search drops the earlier state.
    QCOMPARE(CRobotPenHandler::instance()->isInited(), inited);
    // Nothing is configured on a tablet that did not open.
    QCOMPARE(RobotUsbStandIn::countCalls(QStringLiteral("SetDeviceMode")), 0);
    QCOMPARE(RobotUsbStandIn::countCalls(QStringLiteral("SetHandWriteOptimize")), 0);
    RobotUsbStandIn::setUsbInfoResult(true);
    RobotUsbStandIn::setDeviceType(true, kTabletType);
    RobotUsbStandIn::setOpenResult(0);
}

void TestTablet::events_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("log"); // empty: nothing happens

    QTest::newRow("online status") << block({19}) << QStringLiteral("[RobotPen] Event: ROBOT_ONLINE_STATUS");
    QTest::newRow("device change") << block({20, 7}) << QStringLiteral("[RobotPen] Event: ROBOT_DEVICE_CHANGE");
    QTest::newRow("pen disconnected") << block({21, 1}) << QStringLiteral("[RobotPen] ROBOT_PEN_DISCONNECT");
    QTest::newRow("other state") << block({21, 4}) << QStringLiteral("[RobotPen] Event: ROBOT_DEVICE_CHANGED :4 ");
    // The mode is the third byte: 5 gives the hand, 0 in the next row the mouse. The second byte
    // differs between the rows (0 and 9) to show that it does not decide.
    QTest::newRow("search mode hand") << block({70, 0, 5}) << QStringLiteral("ROBOT_SEARCH_MODE mode:is DEVICE_HAND");
    QTest::newRow("search mode mouse") << block({70, 9, 0}) << QStringLiteral("ROBOT_SEARCH_MODE mode:is DEVICE_MOUSE");
    QTest::newRow("empty") << QByteArray() << QString();
    // This block and the two-byte search mode block end before the byte their code needs, so the
    // length has to be checked before the payload is read.
    QTest::newRow("attach without state") << block({21}) << QString();
    QTest::newRow("search mode without mode") << block({70, 1}) << QString();
    QTest::newRow("unknown code") << block({99, 0, 1}) << QString();
}

void TestTablet::events()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, log);
    YqLogCapture capture;
    RobotUsbStandIn::clearCalls();
    RobotUsbStandIn::sendBlock(data);
    // A marker after the block: once it is handled, the block was too.
    RobotUsbStandIn::sendBlock(block({19}));
    QVERIFY(RobotUsbStandIn::flush(kWait));
    // At least one, not exactly one: in the "online status" row the block under test logs the same
    // line as the marker.
    QTRY_VERIFY_WITH_TIMEOUT(countLines(capture, QStringLiteral("ROBOT_ONLINE_STATUS")) >= 1, kWait);
    // Keeps the tablet's own lines, so that other logging in the program cannot upset the count.
    const QStringList events = capture.lines().filter(QStringLiteral("[RobotPen]"));
    if (log.isEmpty()) {
        // The one line left is the marker's, so the ignored block logged nothing.
        QCOMPARE(events.size(), 1);
    } else {
        // Blocks are handled in the order they were sent, so the first line belongs to the block
        // under test and the marker's follows.
        QVERIFY2(events.first().contains(log), qPrintable(events.join('\n')));
        if (!data.isEmpty() && data.at(0) == 21)
            QVERIFY(events.filter(QStringLiteral("ROBOT_DEVICE_CHANGED :")).size() == 1);
    }
    // No event of the table searches again except an attach.
    QCOMPARE(RobotUsbStandIn::countCalls(QStringLiteral("GetDeviceCount")), 0);
}

// The vendor library answers each operation at its fixed position in the object's table; the
// client's calls must land there, not wherever a compact declaration would put them.
void TestTablet::tableLayout_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("expected");
    using T = IRobotUsbWrapper;
    // Taking a member's address needs no object, so the layout is checked from the declaration
    // alone. Positions count from 0, and gaps such as 4 to 11 are table entries the declaration
    // must keep, or every later operation would move up.
    QTest::newRow("set data callback") << tablePosition(&T::SetDataCallback) << 0;
    QTest::newRow("ConnectOpen") << tablePosition(&T::ConnectOpen) << 2;
    QTest::newRow("close") << tablePosition(&T::Close) << 3;
    QTest::newRow("is open") << tablePosition(&T::IsOpen) << 4;
    QTest::newRow("GetDeviceCount") << tablePosition(&T::GetDeviceCount) << 11;
    QTest::newRow("GetDeviceInfo") << tablePosition(&T::GetDeviceInfo) << 13;
    QTest::newRow("device information") << tablePosition(&T::GetDeviceTypeInfo) << 14;
    QTest::newRow("select device type") << tablePosition(&T::SelectDeviceType) << 19;
    // SetScale takes its place at 26 and SetOutputMode at 30; a reordering of the operations
    // between them would show here first.
    QTest::newRow("set at open, float") << tablePosition(&T::SetScale) << 26;
    QTest::newRow("set at open, int") << tablePosition(&T::SetOutputMode) << 30;
    QTest::newRow("handwriting optimisation") << tablePosition(&T::SetHandWriteOptimize) << 31;
    QTest::newRow("point rate") << tablePosition(&T::SetPointRate) << 41;
    QTest::newRow("point gap time") << tablePosition(&T::SetPointGapTime) << 42;
    QTest::newRow("device mode") << tablePosition(&T::SetDeviceMode) << 59;
    QTest::newRow("switched at open and close") << tablePosition(&T::SetReportEnabled) << 60;
}

void TestTablet::tableLayout()
{
    QFETCH(int, position);
    QFETCH(int, expected);
    QCOMPARE(position, expected);
}

// The macro's application object provides the event loop on the main thread that the attach event
// waits for. The moc file is included because the class is declared in a source file.
QTEST_MAIN(TestTablet)
#include "tst_tablet.moc"
