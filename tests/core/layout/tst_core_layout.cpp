/*
 * Checks the window layout that initUIMess() computes from a screen rectangle and stores in the
 * core's uiMetrics. One test runs it over a table of screen sizes and compares the derived sizes
 * and positions; the other checks constants and three fields the call must leave alone. Both work
 * on the same CYqYavCore singleton, so values set by one test stay until the next call overwrites
 * them.
 */
#include "CYqYavCore.h"

#include <QtTest>

class TestCoreLayout : public QObject
{
    Q_OBJECT
private slots:
    void metrics_data();
    void metrics();
    void fixedValuesAndUnchangedWindowSizes();
};

// Columns: side panel, zoom w×h, big w×h, camera spacing, seat w×h, board x, y, y with seats, w, h, content width.
void TestCoreLayout::metrics_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QList<int>>("expected");
    // In each row the content width is the screen width less the side panel and 8: 1366 - 320 - 8
    // = 1038. The board is centred in it: (1038 - 892) / 2 = 73.
    QTest::newRow("1366x728") << QSize(1366, 728) << QList<int>{320, 252, 189, 373, 279, 2, 150, 112, 73, 108, 168, 892, 502, 1038};
    // Centring would give (952 - 904) / 2 = 24 here, but board x does not go below 40. The
    // 1600x900 and 1000x1400 rows meet the same limit.
    QTest::newRow("1280x720, narrow board") << QSize(1280, 720) << QList<int>{320, 252, 189, 373, 279, 2, 152, 114, 40, 101, 162, 904, 508, 952};
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QList<int>{340, 340, 255, 520, 390, 8, 206, 154, 64, 129, 210, 1443, 812, 1572};
    QTest::newRow("1600x900") << QSize(1600, 900) << QList<int>{340, 291, 218, 420, 315, 2, 150, 112, 40, 106, 166, 1204, 677, 1252};
    QTest::newRow("1700x960") << QSize(1700, 960) << QList<int>{340, 340, 255, 520, 390, 2, 200, 150, 57, 127, 206, 1237, 696, 1352};
    QTest::newRow("2560x1440") << QSize(2560, 1440) << QList<int>{340, 420, 315, 700, 525, 8, 230, 172, 80, 138, 228, 2051, 1154, 2212};
    QTest::newRow("1000x1400, tall") << QSize(1000, 1400) << QList<int>{320, 252, 189, 373, 279, 2, 105, 78, 40, 519, 562, 624, 351, 672};
}

void TestCoreLayout::metrics()
{
    QFETCH(QSize, screen);
    QFETCH(QList<int>, expected);
    CYqYavCore* core = CYqYavCore::instance();
    // Set to true first, so the check below proves that initUIMess() turns it off.
    core->appConfig.windowMovable = true;
    // The rectangle starts at y = 25, yet the expected values depend on its size alone.
    core->initUIMess(QRect(QPoint(0, 25), screen), 700, 2.0);
    const UiMetrics& m = core->uiMetrics;
    const QList<int> actual{m.sidePanelWidth, m.zoomSeatWidth, m.zoomSeatHeight, m.bigSeatWidth, m.bigSeatHeight,
                            m.cameraSpacing, m.seatWidth, m.seatHeight, m.boardX, m.boardY, m.boardYWithSeats,
                            m.boardWidth, m.boardHeight, m.contentWidth};
    QCOMPARE(actual, expected);
    QCOMPARE(int(m.screenWidth), screen.width());
    QCOMPARE(int(m.screenHeight), screen.height());
    // Integer division: a panel of 320 gives 240, one of 340 gives 255.
    QCOMPARE(int(m.sidePanelVideoHeight), m.sidePanelWidth * 3 / 4);
    QCOMPARE(m.sideRectHeight, m.seatHeight);
    QCOMPARE(core->appConfig.windowMovable, false);
    QCOMPARE(m.boardYAtPk, m.boardYWithSeats);
    QVERIFY(m.boardYAtPk > m.boardY);
}

void TestCoreLayout::fixedValuesAndUnchangedWindowSizes()
{
    CYqYavCore* core = CYqYavCore::instance();
    UiMetrics& m = core->uiMetrics;
    // Marker values no real layout would give; they must come through the call unchanged.
    m.loginWindowWidth = 1;
    m.lobbyWindowHeight = 2;
    m.logoutWindowWidth = 3;
    core->initUIMess(QRect(0, 0, 1366, 728), 0, 1.0);
    QCOMPARE(int(m.bannerHeight), 40);
    QCOMPARE(int(m.topBarHeight), 50);
    QCOMPARE(int(m.margin), 8);
    QCOMPARE(int(m.sideRectX), 0);
    QCOMPARE(int(m.sideRectY), 48);
    QCOMPARE(int(m.sideRectWidth), 24);
    QCOMPARE(int(m.seatLabelHeight), 24);
    QCOMPARE(int(m.seatRowTop), 48);
    QCOMPARE(int(m.footerHeight), 48);
    QCOMPARE(int(m.bottomMargin), 50);
    QCOMPARE(int(m.seatRowLeft), 24);
    QCOMPARE(int(m.rightColumnTop), 48);
    QCOMPARE(int(m.loginWindowWidth), 1);
    QCOMPARE(int(m.lobbyWindowHeight), 2);
    QCOMPARE(int(m.logoutWindowWidth), 3);
}

QTEST_MAIN(TestCoreLayout)
#include "tst_core_layout.moc"
