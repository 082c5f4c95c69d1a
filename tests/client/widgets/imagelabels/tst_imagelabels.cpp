// Picture labels, loading labels and the CPU badge with its sampler.
#include "CLoadingExLabel.h"
#include "CLoadingLabel.h"
#include "CPUUsageLabel.h"
#include "CPixmapLabel.h"
#include "WidgetTestKit.h"

#include <QMovie>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {
cpusample sample(quint64 system, quint64 user, quint64 idle)
{
    cpusample s;
    s.systemTicks = system;
    s.userNiceTicks = user;
    s.idleTicks = idle;
    return s;
}

// Hands out the given samples in order, then repeats the last one.
CCalcThread::Sampler scripted(QVector<cpusample> samples)
{
    // The counter is shared, so copies of the sampler go on through one sequence instead of each
    // starting over. It also lets the lambda count without being mutable.
    auto index = std::make_shared<int>(0);
    return [samples, index]() {
        // Once the samples run out the index stays at the last one. With an empty list it becomes
        // -1, for which QVector::value() returns a default sample instead of failing.
        const cpusample s = samples.value(qMin(*index, samples.size() - 1));
        ++*index;
        return s;
    };
}
} // namespace

// The badge and its sampler are fed scripted tick counts, so the results do not depend on how busy
// the machine is.
class TestImageLabels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void badgeTextAndColour_data();
    void badgeTextAndColour();
    void usageRate_data();
    void usageRate();
    void badgeShowsLastInterval();
    void hideStopsSamplingShowRestarts();
    void externalData();

    void pixmapLabelKeepsPictureOnNull();
    void loadingLabelStates();
    void loadingExLabelIdleKeepsFrame();
    void screenshot();
};

void TestImageLabels::badgeTextAndColour_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");
    const double inf = std::numeric_limits<double>::infinity();
    // The text limits the value to 0..100, and the colours change at 80 and at 90, with both
    // limits belonging to the higher band.
    QTest::newRow("negative") << -5.0 << "CPU: 0.00%" << "#0da74b";
    QTest::newRow("zero") << 0.0 << "CPU: 0.00%" << "#0da74b";
    // Two decimals turn 79.999 into 80.00, but the colour is chosen from the unrounded value,
    // which is still below 80.
    QTest::newRow("rounds up, colour from raw") << 79.999 << "CPU: 80.00%" << "#0da74b";
    QTest::newRow("80") << 80.0 << "CPU: 80.00%" << "#f5a622";
    QTest::newRow("89.99") << 89.99 << "CPU: 89.99%" << "#f5a622";
    QTest::newRow("90") << 90.0 << "CPU: 90.00%" << "#e22d2b";
    QTest::newRow("150") << 150.0 << "CPU: 100.00%" << "#e22d2b";
    // NaN compares false with everything, so a plain range check could let it through; it has to
    // read as zero.
    QTest::newRow("NaN") << std::nan("") << "CPU: 0.00%" << "#0da74b";
    QTest::newRow("huge") << 1e300 << "CPU: 100.00%" << "#e22d2b";
    QTest::newRow("-inf") << -inf << "CPU: 0.00%" << "#0da74b";
}

void TestImageLabels::badgeTextAndColour()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(QString, colour);
    CPUUsageLabel badge(nullptr, scripted({sample(0, 0, 0)}));
    // Switches the badge's own sampling off, so that no sampled rate can replace the text set
    // below.
    badge.useExternalData(true);
    badge.setText(95.0); // a different colour first, so that every row must repaint its colour
    badge.setText(value);
    QCOMPARE(badge.text(), text);
    QCOMPARE(badge.palette().color(QPalette::WindowText).name(), colour);
    // The badge takes the width its text needs, while the height stays at 24 for every text.
    QCOMPARE(badge.width(), badge.sizeHint().width());
    QCOMPARE(badge.height(), 24);
}

void TestImageLabels::usageRate_data()
{
    QTest::addColumn<quint64>("system");
    QTest::addColumn<quint64>("user");
    QTest::addColumn<quint64>("idle");
    QTest::addColumn<double>("rate");
    // Busy ticks are system plus user: 50 of 200. The divisor is 200 / 100 = 2, and 50 / 2 = 25.
    QTest::newRow("quarter") << quint64(30) << quint64(20) << quint64(150) << 25.0;
    QTest::newRow("all busy") << quint64(100) << quint64(100) << quint64(0) << 100.0;
    QTest::newRow("idle") << quint64(0) << quint64(0) << quint64(400) << 0.0;
    // Below 100 ticks in total the divisor is 1, not the fraction.
    QTest::newRow("small total divides by one") << quint64(3) << quint64(2) << quint64(20) << 5.0;
    // Here the divisor of 1 also prevents a division by zero.
    QTest::newRow("no ticks at all") << quint64(0) << quint64(0) << quint64(0) << 0.0;
}

void TestImageLabels::usageRate()
{
    QFETCH(quint64, system);
    QFETCH(quint64, user);
    QFETCH(quint64, idle);
    QFETCH(double, rate);
    // Starting from counters well above zero shows that only the differences count. It also leaves
    // room for the reversed call, where 1000 - 1030 in unsigned arithmetic would wrap to a huge
    // number.
    const cpusample from = sample(1000, 2000, 3000);
    const cpusample to = sample(1000 + system, 2000 + user, 3000 + idle);
    QCOMPARE(CCalcThread::usageRate(from, to), rate);
    // Counters that went backwards count as nothing, never as a wrapped-around huge value.
    QCOMPARE(CCalcThread::usageRate(to, from), 0.0);
}

void TestImageLabels::badgeShowsLastInterval()
{
    // Previously every rate was the average since the sampler was made: 100 % then 0 % read 50 %.
    CCalcThread sampler(2000, nullptr,
                        scripted({sample(0, 0, 0), sample(50, 50, 0), sample(50, 50, 100), sample(100, 100, 100)}));
    // Four samples make three intervals, the first sample being just the baseline. Busy ticks
    // against all ticks are 100 of 100, then 0 of 100, then 100 of 100, hence the rates 100, 0 and
    // 100.
    QSignalSpy spy(&sampler, &CCalcThread::sigSendCPUUsageRate);
    // Called directly instead of through the timer, so each signal is in the spy when the call
    // returns.
    sampler.calcCPUUsageRate();
    sampler.calcCPUUsageRate();
    sampler.calcCPUUsageRate();
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).toDouble(), 100.0);
    QCOMPARE(spy.at(1).at(0).toDouble(), 0.0);
    QCOMPARE(spy.at(2).at(0).toDouble(), 100.0);
}

void TestImageLabels::hideStopsSamplingShowRestarts()
{
    CPUUsageLabel badge(nullptr, scripted({sample(0, 0, 0)}));
    QVERIFY(badge.sampler());
    badge.show();
    QTRY_VERIFY(badge.sampler()->isRunning());
    // Waited for separately, because the thread can be running before its timer has been started.
    QTRY_VERIFY(badge.sampler()->isTimerActive());
    badge.hide();
    // The timer must be stopped when hide() returns, whereas the thread may take a moment to end
    // and is given time below.
    QVERIFY(!badge.sampler()->isTimerActive());
    QTRY_VERIFY(badge.sampler()->isFinished());
    badge.show();
    QVERIFY(badge.sampler()->isRunning());
    QTRY_VERIFY(badge.sampler()->isTimerActive());
    // Hide and show at once: the thread asked to quit is waited for and started again.
    badge.hide();
    badge.show();
    QVERIFY(badge.sampler()->isRunning());
    QTRY_VERIFY(badge.sampler()->isTimerActive());
}

void TestImageLabels::externalData()
{
    CPUUsageLabel badge(nullptr, scripted({sample(0, 0, 0)}));
    badge.useExternalData(true);
    // While external data is in use the badge has no sampler at all, so callers must expect null
    // here.
    QVERIFY(!badge.sampler());
    badge.setText(42.5);
    QCOMPARE(badge.text(), QStringLiteral("CPU: 42.50%"));
    badge.useExternalData(false);
    QVERIFY(badge.sampler());
    // The badge is not shown in this test, so going back to its own data has to start the sampler
    // without a show event.
    QTRY_VERIFY(badge.sampler()->isRunning());
}

void TestImageLabels::pixmapLabelKeepsPictureOnNull()
{
    CPixmapLabel label;
    QPixmap red(10, 10);
    red.fill(Qt::red);
    label.setShowPixmap(red);
    // A null pixmap is ignored, and the red one set before stays.
    label.setShowPixmap(QPixmap());
    QVERIFY(!label.showPixmap().isNull());
    QCOMPARE(label.showPixmap().toImage().pixelColor(5, 5), QColor(Qt::red));

    label.resize(40, 40);
    // A radius of 20 on a 40 x 40 label makes a circle. The centre lies inside it, while pixel (1,
    // 1) is about 26 px from the centre and so falls outside.
    label.setBorderRadius(20);
    const QImage painted = label.grab().toImage();
    QCOMPARE(painted.pixelColor(20, 20), QColor(Qt::red));
    QVERIFY(painted.pixelColor(1, 1) != QColor(Qt::red)); // corner clipped away
}

void TestImageLabels::loadingLabelStates()
{
    CLoadingLabel label;
    label.setLoadingPic(QStringLiteral("/tmp/loading.gif"));
    // An empty path is ignored in the same way, keeping the one set before.
    label.setLoadingPic(QString());
    QCOMPARE(label.loadingPic(), QStringLiteral("/tmp/loading.gif"));

    label.onUpdateState(Loading);
    QVERIFY(label.movie());
    QCOMPARE(label.movie(), label.loadingMovie());
    // Clears any result picture, which is drawn as a border image and would otherwise show behind
    // the animation.
    QCOMPARE(label.styleSheet(), QStringLiteral("border-image:none"));

    label.onUpdateState(Success);
    QVERIFY(!label.movie());
    // The style sheet merely names the pictures, and the text checks would pass even if they could
    // not be loaded. These two lines make sure that the resources exist.
    QVERIFY(!QPixmap(QStringLiteral(":/res/images/device_detect/ok.png")).isNull());
    QVERIFY(!QPixmap(QStringLiteral(":/res/images/device_detect/error.png")).isNull());
    QVERIFY(label.styleSheet().contains(QStringLiteral("ok.png")));
    label.onUpdateState(Failure);
    QVERIFY(label.styleSheet().contains(QStringLiteral("error.png")));
    // Goes through Loading first, so that there is an animation for Idle to remove.
    label.onUpdateState(Loading);
    label.onUpdateState(Idle);
    QVERIFY(!label.movie());
    QCOMPARE(label.styleSheet(), QStringLiteral("border-image:none"));
}

void TestImageLabels::loadingExLabelIdleKeepsFrame()
{
    CLoadingExLabel label;
    // These paths need not exist, since the test compares just the style sheet's text. The first
    // is the success picture, the second the failure picture.
    label.setStateImagePath(QStringLiteral(":/ok.png"), QStringLiteral(":/bad.png"));
    QCOMPARE(label.movie(), label.loadingMovie());
    label.onUpdateState(Loading);
    label.onUpdateState(Idle);
    // CLoadingLabel drops its movie when idle; this label keeps it and so goes on showing the
    // frame it stopped at.
    QCOMPARE(label.movie(), label.loadingMovie()); // the stopped animation stays in place
    QVERIFY(label.loadingMovie()->state() != QMovie::Running);
    label.onUpdateState(Failure);
    QVERIFY(!label.movie());
    QCOMPARE(label.styleSheet(), QStringLiteral("QLabel{border-image:url(:/bad.png);}"));
}

void TestImageLabels::screenshot()
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget#shot{background:#2b2b2b;}"));
    window.setObjectName(QStringLiteral("shot"));
    auto* layout = new QVBoxLayout(&window);
    // One value for each colour band: below 80, from 80 to below 90, and 90 or more.
    for (double v : {12.34, 85.0, 97.5}) {
        auto* badge = new CPUUsageLabel(&window, scripted({sample(0, 0, 0)}));
        badge->useExternalData(true);
        badge->setText(v);
        layout->addWidget(badge);
    }
    auto* picture = new CPixmapLabel(&window);
    QPixmap blue(60, 40);
    blue.fill(QColor(0x6F, 0xB2, 0xFF));
    picture->setShowPixmap(blue);
    picture->setBorderRadius(8);
    picture->setFixedSize(60, 40);
    layout->addWidget(picture);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widgettest::saveShot(&window, QStringLiteral("imagelabels"));
    // Each badge shows its figure in its own colour band; the picture keeps its blue.
    const QImage shot = widgettest::painted(&window);
    const QColor windowColour(0x2b, 0x2b, 0x2b);
    QList<QColor> inks;
    for (auto* badge : window.findChildren<CPUUsageLabel*>()) {
        const QImage own = widgettest::painted(badge);
        QVERIFY2(widgettest::inkPixels(shot, badge->geometry(), windowColour) > 100, "badge not painted");
        // The brightest pixel is the text's colour.
        QColor brightest;
        // An invalid QColor has a value() of 0, so the first pixel that is not black replaces it.
        // After that only a strictly brighter pixel does.
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x)
                if (own.pixelColor(x, y).value() > brightest.value())
                    brightest = own.pixelColor(x, y);
        inks << brightest;
    }
    // Checked first, because the next line reads three elements by index.
    QCOMPARE(inks.size(), 3);
    QVERIFY2(inks[0].hue() != inks[1].hue() && inks[1].hue() != inks[2].hue(), "the three levels share a colour");
    // The picture covers 60 * 40 = 2400 px; the lower limit allows for the rounded corners and
    // their blended edges.
    QVERIFY2(widgettest::pixelsNear(shot, picture->geometry(), QColor(0x6F, 0xB2, 0xFF), 4) > 1500, "no blue picture");
    // Rounded: the corner shows the window.
    QVERIFY(widgettest::pixelsNear(shot, QRect(picture->geometry().topLeft(), QSize(2, 2)), QColor(0x6F, 0xB2, 0xFF), 4) == 0);
}

QTEST_MAIN(TestImageLabels)
#include "tst_imagelabels.moc"
