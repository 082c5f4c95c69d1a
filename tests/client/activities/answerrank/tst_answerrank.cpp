#include "CAnswerRankListItem.h"
#include "CAnswerRankManager.h"
#include "CAnswerRankPanel.h"
#include "CElidedLabel.h"
#include "CPkProgressBar.h"
#include "CYqYavCore.h"
#include "SocketEventRecords.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

AnswerRankInfo ranking(int groups, int selfIndex = -1)
{
    AnswerRankInfo info;
    for (int i = 0; i < groups; ++i) {
        GroupAnswerRankInfo g;
        g.rankNo = i + 1;
        g.groupName = QStringLiteral("G%1").arg(i + 1);
        g.coinCount = 10 * (groups - i);
        g.percent = 100 - 10 * i;
        g.isMyGroup = i == selfIndex;
        info.rankGroups << g;
    }
    return info;
}


void saveShot(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
} // namespace

class TestAnswerRank : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fewerThanTwoIgnored();
    void heightsAndPlacement();
    void secondReplacesAndRestarts();
    void closeTimerEndsPanel();
    void rankTimeClamped();
    void foldKeepsTabAndTimer();
    void placesAndNames();
    void coinTexts_data();
    void coinTexts();
    void barColours();
    void ownBarAtZeroIsStriped();

private:
    QWidget* m_window = nullptr;
};

void TestAnswerRank::init()
{
    CYqYavCore::instance()->appConfig.serverAppConfig.groupsAswRankTime = 15;
    m_window = new QWidget;
    m_window->resize(1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestAnswerRank::cleanup()
{
    CAnswerRankManager::instance()->closeAnswerRank();
    delete m_window;
    m_window = nullptr;
}

void TestAnswerRank::fewerThanTwoIgnored()
{
    CAnswerRankManager* manager = CAnswerRankManager::instance();
    manager->showPkRanker(ranking(0), QRect(0, 0, 800, 600), m_window);
    manager->showPkRanker(ranking(1), QRect(0, 0, 800, 600), m_window);
    QVERIFY(!manager->isAnswerRankRunning());
    manager->showPkRanker(ranking(3), QRect(0, 0, 800, 600), m_window);
    CAnswerRankPanel* open = manager->panel();
    QVERIFY(open);
    // An open panel stays when a one-group ranking comes.
    manager->showPkRanker(ranking(1), QRect(0, 0, 800, 600), m_window);
    QCOMPARE(manager->panel(), open);
}

void TestAnswerRank::heightsAndPlacement()
{
    CAnswerRankManager* manager = CAnswerRankManager::instance();
    const QRect courseware(m_window->mapToGlobal(QPoint(100, 50)), QSize(800, 600));
    manager->showPkRanker(ranking(4), courseware, m_window);
    QCOMPARE(manager->panel()->detailWidget()->height(), 276);
    QVERIFY(!manager->panel()->isExpanded());
    QCOMPARE(manager->panel()->rowList()->findChildren<CAnswerRankListItem*>().size(), 4);
    QCOMPARE(manager->panel()->mapToGlobal(QPoint(0, 0)), courseware.topLeft() + QPoint(0, (599 - 479) / 2));
    manager->showPkRanker(ranking(5, 2), courseware, m_window);
    QCOMPARE(manager->panel()->detailWidget()->height(), 480);
    QVERIFY(manager->panel()->isExpanded());
    saveShot(manager->panel(), QStringLiteral("answer-rank"));
    QVERIFY(manager->panel()->isVisible());
}

void TestAnswerRank::secondReplacesAndRestarts()
{
    CAnswerRankManager* manager = CAnswerRankManager::instance();
    manager->showPkRanker(ranking(2), QRect(0, 0, 800, 600), m_window);
    QPointer<CAnswerRankPanel> first(manager->panel());
    manager->showPkRanker(ranking(3), QRect(0, 0, 800, 600), m_window);
    QVERIFY(manager->panel() != first);
    QTRY_VERIFY_WITH_TIMEOUT(!first, 5000);
    QVERIFY(manager->panel()->closeTimer()->isActive());
    QCOMPARE(manager->panel()->closeTimer()->interval(), 15000);
    QCOMPARE(manager->rankInfo().rankGroups.size(), 3);
}

void TestAnswerRank::closeTimerEndsPanel()
{
    CYqYavCore::instance()->appConfig.serverAppConfig.groupsAswRankTime = 0;
    CAnswerRankManager* manager = CAnswerRankManager::instance();
    manager->showPkRanker(ranking(2), QRect(0, 0, 800, 600), m_window);
    QVERIFY(manager->isAnswerRankRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!manager->isAnswerRankRunning(), 5000);
}

void TestAnswerRank::rankTimeClamped()
{
    QCOMPARE(CAnswerRankPanel::closeDelayMs(-5), 0);
    QCOMPARE(CAnswerRankPanel::closeDelayMs(15), 15000);
    QCOMPARE(CAnswerRankPanel::closeDelayMs(std::numeric_limits<qint32>::max()), 3600 * 1000);
    CYqYavCore::instance()->appConfig.serverAppConfig.groupsAswRankTime = std::numeric_limits<qint32>::max();
    CAnswerRankManager::instance()->showPkRanker(ranking(2), QRect(0, 0, 800, 600), m_window);
    QCOMPARE(CAnswerRankManager::instance()->panel()->closeTimer()->interval(), 3600 * 1000);
}

void TestAnswerRank::foldKeepsTabAndTimer()
{
    CAnswerRankManager* manager = CAnswerRankManager::instance();
    manager->showPkRanker(ranking(3), QRect(0, 0, 800, 600), m_window);
    CAnswerRankPanel* panel = manager->panel();
    QPushButton* fold = panel->foldButton();
    QCOMPARE(fold->text(), QString(QChar(0xE6EE)));
    fold->click();
    QVERIFY(!panel->detailWidget()->isVisible());
    QVERIFY(fold->isVisible());
    QCOMPARE(fold->property("show_panel").toBool(), false);
    QCOMPARE(fold->text(), QString(QChar(0xE6F0)));
    QVERIFY(panel->closeTimer()->isActive());
    fold->click();
    QVERIFY(panel->detailWidget()->isVisible());
    QCOMPARE(fold->property("show_panel").toBool(), true);
}

// A ranking as the room sends it: medals without a digit for the first three places, the number
// from the fourth, and names cut to the column by their width.
void TestAnswerRank::placesAndNames()
{
    AnswerRankInfo info = ranking(4, 1);
    const QString longName = QStringLiteral("第一小组的名字非常非常长");
    info.rankGroups[0].groupName = longName;
    info.rankGroups[2].groupName = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    info.rankGroups[3].groupName = QStringLiteral("一二三四五六七八九");
    CAnswerRankManager* manager = CAnswerRankManager::instance();
    manager->showPkRanker(info, QRect(m_window->mapToGlobal(QPoint(0, 0)), QSize(800, 600)), m_window);
    QVERIFY(manager->panel());
    manager->panel()->grab();
    const QList<CAnswerRankListItem*> rows = manager->panel()->rowList()->findChildren<CAnswerRankListItem*>();
    QCOMPARE(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        CAnswerRankListItem* row = rows.at(i);
        row->grab();
        const int place = i + 1;
        if (place <= 3) {
            QVERIFY(row->numberLabel()->text().isEmpty());
            QVERIFY(row->medalLabel()->isVisible());
            QCOMPARE(row->medalLabel()->property("signed").toInt(), place);
            QCOMPARE(row->medalLabel()->text(), QString());
        } else {
            QCOMPARE(row->numberLabel()->text(), QStringLiteral("4"));
            QVERIFY(!row->medalLabel()->isVisible());
        }
        CElidedLabel* name = row->nameLabel();
        QCOMPARE(name->text(), info.rankGroups.at(i).groupName);
        const QFontMetrics metrics(name->font());
        const bool fits = metrics.horizontalAdvance(name->text()) <= name->width();
        QCOMPARE(name->elidedText().isEmpty(), fits);
        if (!fits) {
            QVERIFY2(name->elidedText().endsWith(QChar(0x2026)), qPrintable(name->elidedText()));
            QVERIFY(metrics.horizontalAdvance(name->elidedText()) <= name->width());
        }
    }
    // The long names are cut, by width: the wide Latin one although it has fewer characters.
    QVERIFY(!rows.at(0)->nameLabel()->elidedText().isEmpty());
    QVERIFY(!rows.at(2)->nameLabel()->elidedText().isEmpty());
    QCOMPARE(rows.at(1)->nameLabel()->elidedText(), QString());
    QCOMPARE(rows.at(1)->nameLabel()->property("is_self").toBool(), true);
}

void TestAnswerRank::coinTexts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "+0";
    QTest::newRow("most") << 9999 << "+9999";
    QTest::newRow("capped") << 10000 << "+1w+";
    QTest::newRow("negative") << -5 << "-5";
}

void TestAnswerRank::coinTexts()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    CAnswerRankListItem item(nullptr, false);
    item.setCoinCount(count);
    QCOMPARE(item.coinLabel()->text(), text);
}

void TestAnswerRank::barColours()
{
    const QStringList expected{"#ff6767", "#8567ff", "#ff8b47", "#93d607", "#f13737",
                               "#f137b9", "#67beff", "#25cb84", "#007ed4", "#ffc267"};
    for (int index = 1; index <= 12; ++index) {
        CAnswerRankListItem item(nullptr, false);
        GroupAnswerRankInfo group;
        group.percent = 250; // above 100: full
        item.setProgressValue(group, index);
        QCOMPARE(item.progressBar()->progressColor().name(), expected.at(index % 10));
        QCOMPARE(item.progressBar()->value(), 100);
        QCOMPARE(item.progressBar()->size(), QSize(150, 12));
        QCOMPARE(item.progressBar()->isStriped(), false);
    }
}

void TestAnswerRank::ownBarAtZeroIsStriped()
{
    GroupAnswerRankInfo own;
    own.isMyGroup = true;
    own.percent = 0;
    CAnswerRankListItem self(nullptr, true);
    self.setProgressValue(own, 2);
    CPkProgressBar* bar = self.progressBar();
    QCOMPARE(bar->size(), QSize(150, 20));
    QVERIFY(bar->isStriped());
    QCOMPARE(bar->progressColor(), QColor(0x28, 0x28, 0x28));
    QCOMPARE(bar->progressWidth(), 150);
    // The grab: dark over the full width with the lighter stripes, no colour of the index.
    const QImage own0 = bar->grab().toImage();
    QVERIFY(!own0.isNull());
    bool lighter = false;
    for (int x = 0; x < own0.width(); ++x) {
        const QColor c = own0.pixelColor(x, own0.height() / 2);
        QVERIFY2(qAbs(c.red() - c.blue()) < 8, qPrintable(c.name()));
        lighter = lighter || c.red() > 0x40;
    }
    QVERIFY(lighter);

    GroupAnswerRankInfo other;
    other.percent = 0;
    CAnswerRankListItem row(nullptr, false);
    row.setProgressValue(other, 2);
    QCOMPARE(row.progressBar()->progressWidth(), 0);
    const QImage other0 = row.progressBar()->grab().toImage();
    const QColor orange(0xFF, 0x8B, 0x47);
    for (int x = 0; x < other0.width(); ++x)
        QVERIFY(other0.pixelColor(x, other0.height() / 2) != orange);
    // Half: the coloured part ends at an even width.
    other.percent = 51;
    row.setProgressValue(other, 2);
    QCOMPARE(row.progressBar()->progressWidth(), 76);
}

QTEST_MAIN(TestAnswerRank)
#include "tst_answerrank.moc"
