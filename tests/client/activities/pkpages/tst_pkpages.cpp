// The PK's outcome and bar share, the split and the clock, the result page's parts by outcome
// and the transition page's geometry, movie and end.
#include "ActivityFixture.h"
#include "CPkProgressWidget.h"
#include "CPkResultWidget.h"
#include "CTransitionPageWidget.h"
#include "CYqYavCore.h"
#include "PkMovies.h"
#include "PkResultInfo.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtPlugin>
#include <QtTest>

// Runs the PK pages and their helper functions against records built in memory by record(). The
// data-driven tests feed small records or numbers through the outcome, ratio, split, clock and
// geometry code and compare exact results. The page tests open an ActivityRoom and parent the
// result or transition page to its window, then read the page's labels, sizes and movies through
// its accessors. All tests share one temporary data folder, which initTestCase() sets up before
// the first of them runs. The movie tests change a file there, so they remove it themselves when
// they need a fresh start.
Q_IMPORT_PLUGIN(YqApngImagePlugin)

using namespace activitytest;

// QTest::addColumn and QFETCH carry these types through QVariant, so both must be declared as
// metatypes, at global scope, before the data functions use them.
Q_DECLARE_METATYPE(PkResultCompare)
Q_DECLARE_METATYPE(PkResultInfo)

namespace {

// Builds one side's members from pairs of coin and praise. {{5, 1}, {5, 2}} gives two members with
// 5 coins each and 1 and 2 praise.
QList<PkPeopleInfo> side(const QList<QPair<int, int>>& counts)
{
    QList<PkPeopleInfo> list;
    for (const auto& c : counts) {
        PkPeopleInfo p;
        p.coin = c.first;
        p.praise = c.second;
        // The size is read before the append, so names count up from m0.
        p.name = QStringLiteral("m%1").arg(list.size());
        list << p;
    }
    return list;
}

// Start and end times are left as PkResultInfo sets them; durations() fills them in itself.
PkResultInfo record(const QList<QPair<int, int>>& left, const QList<QPair<int, int>>& right, bool team = false)
{
    PkResultInfo info;
    info.isTeamPk = team;
    info.leftMembers = side(left);
    info.rightMembers = side(right);
    info.leftGroupName = QStringLiteral("A组");
    info.rightGroupName = QStringLiteral("B组");
    return info;
}

// A null label gives an empty string, so a missing part fails the contains() check instead of
// crashing the test.
QString styleOf(const QLabel* label)
{
    return label ? label->styleSheet() : QString();
}

} // namespace

class TestPkPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void outcomeAndRatio_data();
    void outcomeAndRatio();
    void splitKeepsBothColours_data();
    void splitKeepsBothColours();
    void clockCountsFromTheStart();
    void durations_data();
    void durations();
    void pictureAreas_data();
    void pictureAreas();
    void zoomAndFontSize();
    void resultPageByOutcome();
    void teamHeaderSumsEveryMember();
    void transitionPageEndsOnce();
    void missingMovieStillEnds();
    void movieIsInstalledIntoTheDataFolder();

private:
    // Lives as long as the test object; the folder and the files in it are deleted with it.
    QTemporaryDir m_data;
};

void TestPkPages::initTestCase()
{
    // The folder must exist and the variable must be set before a test first asks for the data
    // path, or files could land in the user's real data folder.
    QVERIFY(m_data.isValid());
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
}

void TestPkPages::outcomeAndRatio_data()
{
    QTest::addColumn<PkResultInfo>("info");
    QTest::addColumn<PkResultCompare>("outcome");
    QTest::addColumn<double>("ratio");
    QTest::newRow("10:10, 2:2 draw") << record({{10, 2}}, {{10, 2}}) << PK_DRAW << 0.5;
    // Coins are level, so praise decides both the winner and the share: 1 / (1 + 3) = 0.25.
    QTest::newRow("10:10, 1:3 right") << record({{10, 1}}, {{10, 3}}) << PK_RIGHT_WIN << 0.25;
    // An empty side leaves no pairs to count, so the right side's 50 coins do not matter.
    QTest::newRow("empty left draw") << record({}, {{50, 9}}) << PK_DRAW << 0.5;
    // Only members paired by index count: the third left member is left out, 10 : 12.
    QTest::newRow("three against two") << record({{5, 0}, {5, 0}, {5, 0}}, {{6, 0}, {6, 0}}) << PK_RIGHT_WIN << 10.0 / 22;
    // The third right member has no partner, so its 50 coins are ignored: 12 against 10, a share
    // of 12 / 22.
    QTest::newRow("two against three") << record({{6, 2}, {6, 2}}, {{5, 9}, {5, 9}, {50, 9}}) << PK_LEFT_WIN << 12.0 / 22;
    QTest::newRow("equal lengths as before") << record({{3, 1}, {1, 1}}, {{2, 0}, {1, 0}}) << PK_LEFT_WIN << 4.0 / 7;
    // With coins that differ, the share is taken from the coins: 30 / 40.
    QTest::newRow("left coins 30:10") << record({{30, 0}}, {{10, 0}}) << PK_LEFT_WIN << 0.75;
    // Sums that differ but total 0 or less stay in the middle; the share stays within [0, 1].
    QTest::newRow("sums -2 and 2") << record({{-2, 0}}, {{2, 0}}) << PK_RIGHT_WIN << 0.5;
    QTest::newRow("sums -3 and 1") << record({{-3, 0}}, {{1, 0}}) << PK_RIGHT_WIN << 0.5;
    // The plain quotient would be 5 / 4 = 1.25, which is cut to 1.
    QTest::newRow("sums 5 and -1") << record({{5, 0}}, {{-1, 0}}) << PK_LEFT_WIN << 1.0;
}

void TestPkPages::outcomeAndRatio()
{
    QFETCH(PkResultInfo, info);
    QFETCH(PkResultCompare, outcome);
    QFETCH(double, ratio);
    QCOMPARE(getPkResultCompare(info), outcome);
    QCOMPARE(getPkLeftRatio(info), ratio);
    // The widget must pass on the same ratio that the free function gives for the record.
    CPkProgressWidget bar(471, 60, nullptr);
    bar.updateProgress(info);
    QCOMPARE(bar.progressLabel()->ratio(), ratio);
}

void TestPkPages::splitKeepsBothColours_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("split");
    // The split is rounded down: 451 * 0.5 = 225.5 gives 225.
    QTest::newRow("half") << 0.5 << 225;
    QTest::newRow("0 gives 5") << 0.0 << 5;
    // Each colour keeps at least 5 pixels, so a full share stops at 451 - 5 = 446.
    QTest::newRow("1 gives bar - 5") << 1.0 << 446;
    QTest::newRow("0.25") << 0.25 << 112;
}

void TestPkPages::splitKeepsBothColours()
{
    QFETCH(double, ratio);
    QFETCH(int, split);
    CPkProgressLabel bar(471, 60, nullptr);
    QCOMPARE(bar.barWidth(), 451);
    QCOMPARE(bar.getBgTopHeight(), 36);
    QCOMPARE(bar.barHeight(), 16);
    bar.updateProgress(ratio);
    QCOMPARE(bar.split(), split);
    // The top height follows the widget's height, not its width: 36 of 60 and 48 of 80 are both
    // 0.6.
    QCOMPARE(CPkProgressLabel(994, 80, nullptr).getBgTopHeight(), 48);
}

void TestPkPages::clockCountsFromTheStart()
{
    CPkProgressWidget bar(471, 60, nullptr);
    QCOMPARE(bar.clockLabel()->text(), QStringLiteral("00:00"));
    // The first argument is the start and the second is now, both in milliseconds: 3000 ms apart
    // reads 00:03.
    bar.updateTimer(100000, 103000);
    QCOMPARE(bar.clockLabel()->text(), QStringLiteral("00:03"));
    QVERIFY(bar.isClockRunning());
    // Waits for the widget's own timer to tick. The text is polled, so the one second during which
    // 00:04 shows is enough.
    QTRY_COMPARE_WITH_TIMEOUT(bar.clockLabel()->text(), QStringLiteral("00:04"), 10000);

    bar.updateTimer(0, (59 * 60 + 59) * 1000ULL);
    QCOMPARE(bar.clockLabel()->text(), QStringLiteral("59:59"));
    // Calls the tick by hand to cross the hour without waiting; the hours field appears only from
    // 3600 seconds on.
    bar.onTimerTimeout();
    QCOMPARE(bar.clockLabel()->text(), QStringLiteral("01:00:00"));
    // A start after now reads 00:00.
    bar.updateTimer(5000, 1000);
    QCOMPARE(bar.clockLabel()->text(), QStringLiteral("00:00"));
}

void TestPkPages::durations_data()
{
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("end");
    QTest::addColumn<QString>("text");
    // Part seconds are dropped, so one millisecond short of an hour still reads 59:59.
    QTest::newRow("3 599 999 ms") << quint64(1000) << quint64(1000 + 3599999) << "时长: 59:59";
    QTest::newRow("3 600 000 ms") << quint64(0) << quint64(3600000) << "时长: 01:00:00";
    QTest::newRow("end before start") << quint64(9000) << quint64(1000) << "时长: 00:00";
    QTest::newRow("65 s") << quint64(0) << quint64(65000) << "时长: 01:05";
}

void TestPkPages::durations()
{
    QFETCH(quint64, start);
    QFETCH(quint64, end);
    QFETCH(QString, text);
    PkResultInfo info = record({{1, 0}}, {{0, 0}});
    info.startTime = start;
    info.endTime = end;
    CPkResultWidget page(1040, 585, false, info, nullptr);
    QCOMPARE(page.durationLabel()->text(), text);
}

void TestPkPages::pictureAreas_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("area");
    // The picture keeps its shape and is centred. Here the height limits it: 1501 wide leaves 499,
    // and half of that, 249.5, is rounded up to 250.
    QTest::newRow("wider") << QSize(2000, 800) << QRect(250, 0, 1501, 800);
    // Here the width limits it: a height of 532 leaves 268, so 134 above and below.
    QTest::newRow("taller") << QSize(1000, 800) << QRect(0, 134, 1000, 532);
    QTest::newRow("empty") << QSize(0, 0) << QRect();
}

void TestPkPages::pictureAreas()
{
    QFETCH(QSize, page);
    QFETCH(QRect, area);
    QCOMPARE(getTransitionPictureRect(page), area);
}

void TestPkPages::zoomAndFontSize()
{
    QCOMPARE(getZoomPictureChildRect(1366, 683, QRect(100, 136, 296, 282)), QRect(50, 68, 148, 141));
    // Every value is scaled by 1501 / 1366 and rounded down: 970 becomes 1065.86, so 1065, and 282
    // becomes 309.87, so 309.
    QCOMPARE(getZoomPictureChildRect(1366, 1501, QRect(970, 348, 296, 282)), QRect(1065, 382, 325, 309));
    const int size = GetFontSizeByHeight(20);
    QFont font;
    font.setPixelSize(size);
    QVERIFY(QFontMetrics(font).height() > 20);
    // The size returned is the first whose text is taller than the given height, so two pixels
    // less must still fit. At 12 or below there is no such promise.
    if (size > 12) {
        font.setPixelSize(size - 2);
        QVERIFY(QFontMetrics(font).height() <= 20);
    }
    // Very large heights stop at 60 pixels.
    QCOMPARE(GetFontSizeByHeight(100000), 60);
}

void TestPkPages::resultPageByOutcome()
{
    ActivityRoom room(Role::Teacher);
    // One expected page: the record, whether a close button is wanted, and the picture file names
    // to find in the style sheets.
    struct Case {
        PkResultInfo info;
        bool close;
        QString centre;
        QString leftCrown;
        QString rightCrown;
    };
    const QList<Case> cases = {
        {record({{10, 2}}, {{10, 2}}), true, "pkdraw.png", "crowndraw.png", "crowndraw.png"},
        {record({{10, 1}}, {{10, 3}}), false, "pkvs.png", "crowncomeon.png", "crownwinpeople.png"},
        {record({{12, 0}}, {{10, 3}}), true, "pkvs.png", "crownwinpeople.png", "crowncomeon.png"},
    };
    for (const Case& c : cases) {
        // The page sits on the stack inside the room's window, so it has to be destroyed before
        // the room; otherwise the window would delete it as a child.
        CPkResultWidget page(1040, 585, c.close, c.info, room.window());
        page.show();
        QCOMPARE(page.closeButton() != nullptr, c.close);
        QVERIFY(styleOf(page.centrePicture()).contains(c.centre));
        QVERIFY(styleOf(page.crown(true)).contains(c.leftCrown));
        QVERIFY(styleOf(page.crown(false)).contains(c.rightCrown));
        QCOMPARE(page.resultPanel()->size(), QSize(730, 442));
        QCOMPARE(page.leftWidget()->size(), QSize(200, 292));
        // The flowers sit over the winner, or over the centre on a draw.
        const PkResultCompare outcome = getPkResultCompare(c.info);
        const QWidget* target = outcome == PK_DRAW ? static_cast<QWidget*>(page.centrePicture())
                                : outcome == PK_LEFT_WIN ? page.leftWidget() : page.rightWidget();
        // x() and y() are relative to the parent, so the middles compare only while the flowers
        // and their target share one.
        const auto middle = [](const QWidget* w) { return QPoint(w->x() + w->width() / 2, w->y() + w->height() / 2); };
        QCOMPARE(middle(page.flowerLabel()), middle(target));
        // Rings: golden for the winner and for both on a draw.
        const auto ring = [](QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("headCircleWidget"))->styleSheet(); };
        QCOMPARE(ring(page.leftWidget()).contains("circlegolden"), outcome != PK_RIGHT_WIN);
        QCOMPARE(ring(page.rightWidget()).contains("circlegolden"), outcome != PK_LEFT_WIN);
        if (c.close) {
            QSignalSpy closed(&page, &CPkResultWidget::sigWidgetClosedClicked);
            // 56 is the button's 40 pixels plus a 16 pixel margin on the right, equal to the one
            // above.
            QCOMPARE(page.closeButton()->geometry(), QRect(1040 - 56, 16, 40, 40));
            page.closeButton()->click();
            QCOMPARE(closed.count(), 1);
            // The click only emits the signal; the page does not hide itself, which leaves closing
            // to the receiver.
            QVERIFY(page.isVisible());
        }
    }
    // The flower movie starts a second later.
    CPkResultWidget page(1040, 585, false, record({{1, 0}}, {{0, 0}}), room.window());
    QVERIFY(page.flowerMovie()->isValid());
    QCOMPARE(page.flowerMovie()->state(), QMovie::NotRunning);
    QTRY_COMPARE_WITH_TIMEOUT(page.flowerMovie()->state(), QMovie::Running, 10000);
}

void TestPkPages::teamHeaderSumsEveryMember()
{
    ActivityRoom room(Role::Student);
    // The outcome pairs just two members a side, but the header counts all three on the left: 15
    // coins and 6 praise.
    PkResultInfo info = record({{5, 1}, {5, 2}, {5, 3}}, {{6, 0}, {6, 0}}, true);
    CPkResultWidget page(1040, 585, false, info, room.window());
    QCOMPARE(page.leftWidget()->size(), QSize(224, 310));
    QCOMPARE(page.leftWidget()->x() + 224 / 2, 160);
    // The centres 160 and 570 lie evenly about 365, the middle of a panel 730 wide.
    QCOMPARE(page.rightWidget()->x() + 224 / 2, 570);
    QStringList texts;
    for (QLabel* label : page.leftWidget()->findChildren<QLabel*>())
        texts << label->text();
    // The search also finds the members' own labels, but no single left member has 15 coins or 6
    // praise, so these texts point to the sums.
    QVERIFY2(texts.contains("15") && texts.contains("6"), qPrintable(texts.join(',')));
    QCOMPARE(page.crown(true), nullptr);
    QVERIFY(page.leftWidget()->findChildren<C2V2WidgetItem*>().size() == 3);
    QVERIFY(styleOf(page.centrePicture()).contains("pkvs.png"));
}

void TestPkPages::transitionPageEndsOnce()
{
    ActivityRoom room(Role::Student);
    PkResultInfo info = record({{0, 0}}, {{0, 0}});
    // The page deletes itself after its end, so it is made on the heap and watched through a
    // QPointer that turns null.
    QPointer<CTransitionPageWidget> page = new CTransitionPageWidget(info, room.window());
    page->show();
    QCOMPARE(page->geometry(), room.window()->rect());
    QCOMPARE(page->pictureArea()->geometry(), getTransitionPictureRect(room.window()->size()));
    QCOMPARE(page->findChildren<CTransitionPageItem*>().size(), 2);
    QVERIFY(page->movie()->isValid());
    QCOMPARE(page->movie()->state(), QMovie::Running);
    QSignalSpy ended(page.data(), &CTransitionPageWidget::sigMovieTimeout);
    QVERIFY(ended.wait(15000));
    QCOMPARE(ended.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(page.isNull(), 10000);
}

void TestPkPages::missingMovieStillEnds()
{
    ActivityRoom room(Role::Student);
    const QString file = CYqYavCore::instance()->getDataPath() + QStringLiteral("/apng/pkmovie.apng");
    // Installs the movie first, so that the folder exists and the shipped size can be read from
    // the file.
    pkmovies::dataFile(QStringLiteral("/apng/pkmovie.apng"));
    // A corrupt file of the shipped size stays and cannot be read.
    const qint64 size = QFileInfo(file).size();
    QVERIFY(size > 0);
    {
        // The inner scope closes the file, so all the bytes are on disk before the page opens it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(int(size), 'x'));
    }
    QPointer<CTransitionPageWidget> page = new CTransitionPageWidget(record({}, {}, true), room.window());
    QVERIFY(!page->movie()->isValid());
    // Even with no frame to play, the page must still send its end signal and go away, or it would
    // cover the room for good.
    QSignalSpy ended(page.data(), &CTransitionPageWidget::sigMovieTimeout);
    QVERIFY(ended.wait(15000));
    QTRY_VERIFY_WITH_TIMEOUT(page.isNull(), 10000);
    // A corrupt copy of the right size would be kept by dataFile(), so it is removed to let later
    // calls install a good one.
    QFile::remove(file);
}

void TestPkPages::movieIsInstalledIntoTheDataFolder()
{
    ActivityRoom room(Role::Student);
    const QString file = CYqYavCore::instance()->getDataPath() + QStringLiteral("/apng/pkmovie.apng");
    // Starts without the file, so the next call has to install it rather than find an earlier
    // copy.
    QFile::remove(file);
    QCOMPARE(pkmovies::dataFile(QStringLiteral("/apng/pkmovie.apng")), file);
    QVERIFY(QFileInfo::exists(file));
    QMovie movie(file, "apng");
    QVERIFY(movie.isValid());
    QCOMPARE(movie.frameCount(), 12);
    // A truncated copy is replaced.
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("x");
    }
    pkmovies::dataFile(QStringLiteral("/apng/pkmovie.apng"));
    // The size no longer matched the shipped one, so the single byte written above must have been
    // replaced.
    QVERIFY(QFileInfo(file).size() > 1);
}

QTEST_MAIN(TestPkPages)
#include "tst_pkpages.moc"
