// Guarded steps: what they give back, and the entry each writes to the system log.
#include "YLP_Utils.h"
#include "hallog/YqTestHalLog.h"

#include <QtTest>

#include <stdexcept>

// Each data row is a separate run of guardedSteps, and Qt Test calls init before it. The log is
// therefore empty at the start, so a guard's entry can be counted and read at index 0.
class TestYlpUtils : public QObject
{
    Q_OBJECT
private slots:
    void init() { YqTestHalLog::clear(); }
    void guardedSteps_data();
    void guardedSteps();
    void nothingRaisedLogsNothing();
    void logException();
    void userInteractiveQueueRuns();

private:
    YqTestHalLog m_log;
};

void TestYlpUtils::guardedSteps_data()
{
    QTest::addColumn<int>("kind");   // 0 CAException '!dev', 1 CAException 'nope', 2 another exception
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");
    const QString closing = QStringLiteral("If you think this might be a bug: ");
    const QString unexpectedClosing = QStringLiteral("Feel free to report this at ");
    const QString url = QString::fromLatin1(YLP_Utils::kIssueTrackerURL);
    // The status is the four-character code read as one big-endian number: '!dev' is 0x21646576,
    // which is 560227702. With no message two spaces remain before the closing sentence, and the
    // CAException lines end in a space after the URL.
    QTest::newRow("'!dev' without message")
        << 0 << true << QString() << 560227702
        << "dev.cpp:12:Stop: CAException, code: '!dev' (560227702).  " + closing + url + " ";
    QTest::newRow("'!dev' with message")
        << 0 << true << "Deactivate" << 560227702
        << "dev.cpp:12:Stop: CAException, code: '!dev' (560227702). Deactivate. " + closing + url + " ";
    QTest::newRow("'nope' unexpected")
        << 1 << false << QString() << int(kAudioHardwareIllegalOperationError)
        << "dev.cpp:12:Stop: Unexpected CAException, code: 'nope' (1852797029).  " + unexpectedClosing + url + " ";
    // An exception that is not a CAException carries no status, so the guard gives back -1. These
    // lines end right after the URL, without the trailing space of the CAException rows.
    QTest::newRow("other exception") << 2 << true << QString() << -1
                                     << "dev.cpp:12:Stop: Unknown exception.  " + closing + url;
    QTest::newRow("other exception, message") << 2 << true << "InputDeviceIOProc" << -1
                                              << "dev.cpp:12:Stop: Unknown exception. InputDeviceIOProc. " + closing + url;
    QTest::newRow("other exception unexpected") << 2 << false << QString() << -1
                                                << "dev.cpp:12:Stop: Unexpected unknown exception.  " + unexpectedClosing + url;
}

void TestYlpUtils::guardedSteps()
{
    QFETCH(int, kind);
    QFETCH(bool, expected);
    QFETCH(QString, message);
    QFETCH(int, status);
    QFETCH(QString, line);
    // Every path throws, so a normal return from the guard proves that it caught the exception.
    auto step = [kind] {
        if (kind == 0)
            throw CAException(kAudioHardwareBadDeviceError);
        if (kind == 1)
            throw CAException(kAudioHardwareIllegalOperationError);
        throw std::runtime_error("not a CAException");
    };
    // The bytes need a named owner, because the guard receives a bare pointer from constData.
    const QByteArray text = message.toUtf8();
    OSStatus result;
    // The unexpected case is tested first and ignores the message. A null message then picks the
    // overload without a message argument.
    if (!expected)
        result = YLP_Utils::LogUnexpectedExceptions("dev.cpp", 12, "Stop", step);
    else if (message.isNull())
        result = YLP_Utils::LogAndSwallowExceptions("dev.cpp", 12, "Stop", step);
    else
        result = YLP_Utils::LogAndSwallowExceptions("dev.cpp", 12, "Stop", text.constData(), step);
    QCOMPARE(int(result), status);
    const auto entries = YqTestHalLog::entries();
    QCOMPARE(int(entries.size()), 1);
    QCOMPARE(entries[0].priority, LOG_ERR);
    QCOMPARE(QString::fromStdString(entries[0].line), line);
}

void TestYlpUtils::nothingRaisedLogsNothing()
{
    // The counter shows that both guards really ran their step; a guard that skipped it would
    // return 0 and log nothing as well.
    int runs = 0;
    QCOMPARE(int(YLP_Utils::LogAndSwallowExceptions(nullptr, 0, "f", [&] { ++runs; })), 0);
    QCOMPARE(int(YLP_Utils::LogUnexpectedExceptions(nullptr, 0, "f", [&] { ++runs; })), 0);
    QCOMPARE(runs, 2);
    QVERIFY(YqTestHalLog::entries().empty());
    // No file: the entry starts with an empty path.
    YLP_Utils::LogAndSwallowExceptions(nullptr, 3, "f", [] { throw CAException(kAudioHardwareBadDeviceError); });
    // rfind with position 0 can match just at the start, so this is a prefix test.
    QVERIFY(YqTestHalLog::entries().at(0).line.rfind(":3:f: CAException", 0) == 0);
}

void TestYlpUtils::logException()
{
    // Called directly, the function writes the place and the code and stops there, with no message
    // and no closing sentence.
    YLP_Utils::LogException("a.cpp", 7, "g", CAException(kAudioHardwareBadDeviceError));
    QCOMPARE(QString::fromStdString(YqTestHalLog::entries().at(0).line),
             QStringLiteral("a.cpp:7:g: CAException, code: '!dev' (560227702)."));
}

void TestYlpUtils::userInteractiveQueueRuns()
{
    // The block runs on another thread, hence the atomic. dispatch_async returns at once, so ran
    // is read after the wait.
    std::atomic<int> ran{0};
    dispatch_async(YLPGetDispatchQueue_PriorityUserInteractive(), [&] { ran = 1; });
    QVERIFY(YqDispatch::waitIdle(5000));
    QCOMPARE(ran.load(), 1);
    // Global queues are shared objects, one for each service class, so comparing the pointers is
    // enough.
    QVERIFY(YLPGetDispatchQueue_PriorityUserInteractive() == dispatch_get_global_queue(QOS_CLASS_USER_INTERACTIVE, 0));
}

QTEST_GUILESS_MAIN(TestYlpUtils)
#include "tst_ylputils.moc"
