/*
 * Calls helpers of YavClientGlobal and compares what they return, or what they do to widgets and
 * folders, with values worked out by hand. The larger tables sit in slots ending in _data, and the
 * slot of the same name runs once for each row. CYqYavCore::instance()->classroomWindow is the
 * shared input of the centring and toast tests: a test points it at a window on its own stack and
 * sets it back to null. The expected screen values hold for the offscreen platform. The last test
 * goes through a worker thread and waits for it with a semaphore.
 */
#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "CoreStateFixture.h"
#include "YavClientGlobal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Qt Test runs the private slots in the order declared here, all in one process, so a setting that
// one test leaves in YavClientGlobal or CYqYavCore is what the next one finds.
class TestGeometry : public QObject
{
    Q_OBJECT
private slots:
    void limitMove_data();
    void limitMove();
    void screenMetrics();
    void centreOnClassroomWindow();
    void capitalNumbers_data();
    void capitalNumbers();
    void requestErrorTexts_data();
    void requestErrorTexts();
    void studentStatus_data();
    void studentStatus();
    void clearDirectory();
    void opacityAndLookUp();
    void recordDirAndCleanUpThread();
};

// Expected positions follow from the edges. A rectangle at x 700 and 200 wide ends at 900, past
// the limit's 800, so x becomes 800 - 200 = 600.
void TestGeometry::limitMove_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("limit");
    QTest::addColumn<QPoint>("pos");
    const QRect limit(0, 0, 800, 600);
    QTest::newRow("inside stays") << QRect(100, 100, 200, 100) << limit << QPoint(100, 100);
    QTest::newRow("half out right moves left") << QRect(700, 100, 200, 100) << limit << QPoint(600, 100);
    QTest::newRow("out left snaps to left") << QRect(-50, 100, 200, 100) << limit << QPoint(0, 100);
    QTest::newRow("out below moves up") << QRect(100, 550, 200, 100) << limit << QPoint(100, 500);
    QTest::newRow("out above snaps to top") << QRect(100, -20, 200, 100) << limit << QPoint(100, 0);
    // Both sides stick out here, and the left edge wins: x goes to 0 although the right edge is
    // still at 900.
    QTest::newRow("wider than limit, from left") << QRect(-10, 0, 900, 100) << limit << QPoint(0, 0);
    // Only the right side sticks out: 10 + 900 = 910, so x becomes 800 - 900 = -100. The result is
    // not pushed back to the left edge afterwards.
    QTest::newRow("wider than limit, from inside") << QRect(10, 0, 900, 100) << limit << QPoint(-100, 0);
    // The limit does not start at the origin, so a helper that compared with 0 instead of the
    // limit's own left and top would fail on this row alone.
    QTest::newRow("offset limit") << QRect(0, 0, 50, 50) << QRect(100, 200, 300, 300) << QPoint(100, 200);
}

void TestGeometry::limitMove()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, limit);
    QFETCH(QPoint, pos);
    QCOMPARE(YavClientGlobal::getLimitMovePos(rect, limit), pos);
}

void TestGeometry::screenMetrics()
{
    // The offscreen platform has one 800 x 600 screen.
    int width = 0, height = 0, screenHeight = 0;
    YavClientGlobal::getScreenResolution(width, height, screenHeight);
    QCOMPARE(QSize(width, height), QSize(800, 600));
    QCOMPARE(screenHeight, 600);
    QCOMPARE(YavClientGlobal::getScreenAvailableGeometry(), QRect(0, 0, 800, 600));
    QCOMPARE(YavClientGlobal::getScreenDpiFactor(), 1.0);
}

void TestGeometry::centreOnClassroomWindow()
{
    // Without a classroom window the centre is that of the available screen area.
    CYqYavCore::instance()->classroomWindow = nullptr;
    const QRect available = YavClientGlobal::getScreenAvailableGeometry();
    // The odd width fixes the rounding: (800 - 201) / 2 is 299 in whole numbers, the half pixel is
    // dropped.
    QCOMPARE(YavClientGlobal::getMainWindowGlobalCenterPos(201, 100),
             QPoint(available.x() + (available.width() - 201) / 2, available.y() + (available.height() - 100) / 2));
    QWidget window;
    window.setGeometry(40, 30, 600, 400);
    CYqYavCore::instance()->classroomWindow = &window;
    // The expected point is built on the mapped origin, so the test holds wherever the platform
    // really puts the window. The offset is (600 - 201) / 2 = 199 and (400 - 100) / 2 = 150.
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    QCOMPARE(YavClientGlobal::getMainWindowGlobalCenterPos(201, 100), origin + QPoint(199, 150));
    CYqYavCore::instance()->classroomWindow = nullptr;
}

// Digits from 0 to 9 become words; the rows 10 and -1 lie just outside that range and come back as
// plain numbers.
void TestGeometry::capitalNumbers_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("word");
    QTest::newRow("3") << 3 << "three";
    QTest::newRow("0") << 0 << "zero";
    QTest::newRow("9") << 9 << "nine";
    QTest::newRow("10") << 10 << "10";
    QTest::newRow("-1") << -1 << "-1";
}

void TestGeometry::capitalNumbers()
{
    QFETCH(int, n);
    QFETCH(QString, word);
    QCOMPARE(YavClientGlobal::getCapitalNumber(n), word);
}

// Codes 10000 to 10002 have texts of their own and ignore the message. Code 42 shows the message,
// or a general text when the message is empty or blank, and code 0 gives no text.
void TestGeometry::requestErrorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("10000") << 10000 << "msg" << QStringLiteral("请求失败，服务器错误");
    QTest::newRow("10001") << 10001 << "msg" << QStringLiteral("请求超时");
    QTest::newRow("10002") << 10002 << "msg" << QStringLiteral("请求失败，请检测网络");
    QTest::newRow("42") << 42 << "msg" << QStringLiteral("msg");
    QTest::newRow("42 without a message") << 42 << "" << QStringLiteral("请求失败");
    QTest::newRow("42 with blanks only") << 42 << "  " << QStringLiteral("请求失败");
    QTest::newRow("0") << 0 << "msg" << QString();
}

void TestGeometry::requestErrorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(YavClientGlobal::requestErrorText(code, message), text);
    // What the user sees: the toast over the classroom window, never an empty one.
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CYqYavCore::instance()->classroomWindow = &window;
    YavClientGlobal::showRequestErrorTips(code, message);
    // Cleared before the checks, because a failing QCOMPARE returns at once and would leave the
    // core pointing at a window that is gone from the stack.
    CYqYavCore::instance()->classroomWindow = nullptr;
    // The window is new for each row, so its child toasts are those of this one call.
    const QList<CToastMessage*> toasts = window.findChildren<CToastMessage*>();
    QCOMPARE(toasts.size(), text.isEmpty() ? 0 : 1);
    if (!toasts.isEmpty())
        QCOMPARE(toasts.first()->findChild<QLabel*>(QStringLiteral("tip_text"))->text(), text);
}

// The lowest set bit decides the glyph: 0b01010 sets the second and fourth flag, and the glyph is
// the second's. The row names count the flags from 1.
void TestGeometry::studentStatus_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("glyph");
    QTest::newRow("banned first") << 0b11111 << QString(QChar(0xE739));
    QTest::newRow("2 and 4") << 0b01010 << QString(QChar(0xE73E));
    QTest::newRow("3") << 0b00100 << QString(QChar(0xE67E));
    QTest::newRow("4") << 0b01000 << QString(QChar(0xE682));
    QTest::newRow("5") << 0b10000 << QString(QChar(0xE681));
    QTest::newRow("none") << 0 << QString();
}

void TestGeometry::studentStatus()
{
    QFETCH(int, flags);
    QFETCH(QString, glyph);
    studentStatusInfo info;
    info.chatBanned = flags & 1;
    info.inDrillRoomSeat = flags & 2;
    info.flag3 = flags & 4;
    info.flag4 = flags & 8;
    info.flag5 = flags & 16;
    QLabel label(QStringLiteral("before"));
    // The return value tells whether a glyph was written. With no flag set it is false and the
    // label must keep "before", which shows that the text is left alone and not emptied.
    QCOMPARE(YavClientGlobal::showStudentStatus(info, &label), !glyph.isEmpty());
    QCOMPARE(label.text(), glyph.isEmpty() ? QStringLiteral("before") : glyph);
}

void TestGeometry::clearDirectory()
{
    QTemporaryDir root;
    const QString top = root.filePath(QStringLiteral("top"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(top + QStringLiteral("/a/b")));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(CoreStateFixture::writeFile(top + QStringLiteral("/f.txt"), "1"));
    QVERIFY(CoreStateFixture::writeFile(top + QStringLiteral("/a/b/g.txt"), "2"));
    QVERIFY(CoreStateFixture::writeFile(outside + QStringLiteral("/keep.txt"), "3"));
    // A link to a folder outside: clearing must remove the link itself and not walk through it, or
    // keep.txt would be lost.
    QVERIFY(QFile::link(outside, top + QStringLiteral("/link")));
    QVERIFY(YavClientGlobal::clearDirectory(top));
    QVERIFY(QDir(top).exists());
    // Hidden and System are in the filter so that a leftover dot file or a broken link would be
    // listed too.
    QCOMPARE(QDir(top).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), QStringList());
    QVERIFY(QFile::exists(outside + QStringLiteral("/keep.txt")));
    // A folder that does not exist counts as cleared, so callers need not create it first.
    QVERIFY(YavClientGlobal::clearDirectory(root.filePath(QStringLiteral("missing"))));
}

void TestGeometry::opacityAndLookUp()
{
    QWidget window;
    window.setObjectName(QStringLiteral("CAboutDialog"));
    YavClientGlobal::setWidgetOpacity(&window, 0.5f);
    // The QPointer turns null when the effect is deleted, which is how the replacement is seen
    // below.
    QPointer<QGraphicsEffect> first = window.graphicsEffect();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(first.data());
    QVERIFY(effect);
    // 0.5 has an exact float form, so widening it to qreal brings no rounding error into the
    // comparison.
    QCOMPARE(effect->opacity(), 0.5);
    YavClientGlobal::setWidgetOpacity(&window, 0.25f);
    QVERIFY(first.isNull()); // the earlier effect is dropped
    // A null widget must be accepted and ignored.
    YavClientGlobal::setWidgetOpacity(nullptr, 1.0f);
    QVERIFY(YavClientGlobal::findTopLevelWidget(QStringLiteral("CAboutDialog")));
    // The name has to match in full; a prefix of it finds nothing.
    QVERIFY(!YavClientGlobal::findTopLevelWidget(QStringLiteral("CAbout")));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(qAbs(YavClientGlobal::getCurrentTimeStamp().toLongLong() - now) < 1000);
    QCOMPARE(YavClientGlobal::isUseQtScale(), true);
    YavClientGlobal::setUseQtScale(false);
    QCOMPARE(YavClientGlobal::isUseQtScale(), false);
}

void TestGeometry::recordDirAndCleanUpThread()
{
    QCOMPARE(YavClientGlobal::getLocalRecordDir(),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/yavel_record_files"));
    // The semaphore is released after the thread handle is written, so once it is acquired here
    // the handle can be read without a lock.
    QSemaphore ran;
    Qt::HANDLE cleanerThread = nullptr;
    YavClientGlobal::setRecordFileCleaner([&] {
        cleanerThread = QThread::currentThreadId();
        ran.release();
    });
    YavClientGlobal::handleLocalRecordFiles();
    // This blocks the test's thread without running its event loop, so a cleaner that was merely
    // queued to this thread would time out.
    QVERIFY(ran.tryAcquire(1, 5000));
    QVERIFY(cleanerThread != QThread::currentThreadId());
    // The cleaner holds references to local variables and so must be uninstalled before they go
    // out of scope.
    YavClientGlobal::setRecordFileCleaner(nullptr);
    YavClientGlobal::handleLocalRecordFiles(); // nothing installed: no thread, no crash
    // Let the finished thread's deferred deletion run.
    QTest::qWait(50);
    // Naming the event type delivers deferred deletions that plain event processing can hold back
    // outside a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestGeometry)
#include "tst_geometry.moc"
