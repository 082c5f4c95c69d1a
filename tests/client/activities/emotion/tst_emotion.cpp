/*
 * Runs CChatEmotionPanel and CEmotionItem against a local HTTP server and checks both the widgets
 * and the lists held in CYqYavCore. Before each test the core's API address is pointed at that
 * server, the shared lists are emptied and the standard replies are set. A test then either puts
 * parsed emoticons straight into the core or changes a reply before the panel asks for it. Replies
 * arrive asynchronously, so results are awaited through the server's request log, the core's lists
 * or the panel's page number. What a click sends is read back from the room's own request log.
 */
#include "ActivityFixture.h"
#include "CChatEmotionPanel.h"
#include "CEmotionItem.h"
#include "CReloadWidget.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "WidgetTestKit.h"
#include "YqApiReplyParser.h"
#include "httpserver/YqTestHttpServer.h"

#include <QGridLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace activitytest;

namespace {

// Each path serves twice: replies are set under it and requests are counted under it, so a test
// can tell which of the two lists the panel asked for.
const QString kAll = QStringLiteral("/yv-lec/chat/findAllEmoticonList");
const QString kMine = QStringLiteral("/yv-lec/chat/findOperationEmoticonList");

QByteArray pngBytes(const QColor& colour)
{
    // The 3:2 shape matters: the picture height 33 expected in thirteenInRowsOfSix() comes from 50
    // x 40 / 60 = 33.3, so another size here changes that check.
    return widgettest::pngOf(QSize(60, 40), colour);
}

QJsonObject element(int id, int series, const QString& content, const QString& alt, const QString& preview = QString())
{
    QJsonObject o{{"id", id}, {"seriesId", series}, {"content", content}, {"alt", alt}};
    // Without a preview the key is left out altogether, not sent as an empty string, so the parser
    // meets an entry that has content only.
    if (!preview.isEmpty())
        o.insert("previewContent", preview);
    return o;
}

// Gives just the inner data object, which Reply::envelope() wraps. An empty array still yields the
// emoticons key, unlike the "no emoticons key" row in parse_data().
QByteArray envelopeData(const QJsonArray& emoticons)
{
    return QJsonDocument(QJsonObject{{"emoticons", emoticons}}).toJson(QJsonDocument::Compact);
}

void saveShot(QWidget* widget, const QString& name)
{
    // Pictures are opt-in: with the variable unset or empty nothing is grabbed. The result of
    // save() is not looked at, so a folder that does not exist costs the picture and not the test.
    const QString dir = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TestEmotion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void parse_data();
    void parse();
    void thirteenInRowsOfSix();
    void secondShowRefreshesOnlyMine();
    void mineTabKeptAndEmptyPage();
    void previewOrContentPicture();
    void reloadAfterEmptyAndFailure();
    void badPictures();
    void clickSendsAndHides();
    void mineRowsBelowTheFirstScreenFillWhenScrolled();

private:
    QString url(const QString& path) const { return m_http.url(path); }
    QJsonArray thirteen() const;

    // Started once and kept for the whole run, so its state passes from test to test except for
    // what init() sets again.
    YqTestHttpServer m_http;
    // Made anew for each test. Its window is the parent of the panels, which are locals of the
    // test functions.
    std::unique_ptr<ActivityRoom> m_room;
};

// Ids run from 1 to 13 and share series 7, so the fifth entry goes out as "5 7". Thirteen fills
// two rows of six and leaves one entry for a third.
QJsonArray TestEmotion::thirteen() const
{
    QJsonArray list;
    for (int i = 1; i <= 13; ++i)
        list.append(element(i, 7, url(QStringLiteral("/pic/%1.png").arg(i)), QStringLiteral("表情%1").arg(i)));
    return list;
}

void TestEmotion::initTestCase()
{
    // QtTest runs this before the first init(), which needs the server's address. A failure here
    // makes QtTest skip the test functions.
    QVERIFY(m_http.start());
}

void TestEmotion::init()
{
    // cleanup() has already emptied the pointer. With an old room still in it, reset() would build
    // the new room before destroying the old one.
    m_room.reset(new ActivityRoom(Role::Student));
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    // The core is a singleton that outlives each test. Lists or a tab left over from the test
    // before would decide which page the next panel opens on.
    core->allEmotions.clear();
    core->mineEmotions.clear();
    core->emotionTab = 0;
    // Answers the paths that have no reply of their own, so the /pic/ addresses yield a picture
    // without being set one by one.
    m_http.setDefaultReply(YqTestHttpServer::Reply::typed("image/png", pngBytes(Qt::red)));
    m_http.setReply(kAll, YqTestHttpServer::Reply::envelope("0", "", envelopeData(thirteen())));
    m_http.setReply(kMine, YqTestHttpServer::Reply::envelope("0", "", envelopeData(QJsonArray())));
    // Comes last, so that the exact request counts in the tests start from zero.
    m_http.clearRequests();
}

void TestEmotion::cleanup()
{
    // The test's panels are locals and have been destroyed by now. Were their parent window to go
    // first, it would try to delete objects that live on the stack.
    m_room.reset();
}

void TestEmotion::parse_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstId");
    QTest::addColumn<QString>("firstPreview");
    // This row and the next two are valid JSON without an emoticons array; each must leave an
    // empty list in the core.
    QTest::newRow("array data") << QByteArray("[1,2]") << false << 0 << 0 << "";
    QTest::newRow("string data") << QByteArray("\"x\"") << false << 0 << 0 << "";
    QTest::newRow("no emoticons key") << QByteArray("{\"list\":[]}") << false << 0 << 0 << "";
    // An empty object still counts as one entry, with id 0 and no picture. The parser does not
    // drop it; leaving such entries out of the grid is up to the panel.
    QTest::newRow("missing keys") << QByteArray("{\"emoticons\":[{}]}") << true << 1 << 0 << "";
    // The id is the string "3". It has the wrong type for a number, so it reads as 0 and is not
    // converted to 3; the numeric content likewise reads as empty text.
    QTest::newRow("wrong types") << QByteArray("{\"emoticons\":[{\"id\":\"3\",\"content\":5}]}") << false << 1 << 0 << "";
    // The same data appears in both of these rows and only the flag differs: previewContent
    // reaches imageUrl when the mine list is parsed and is ignored for the full list.
    QTest::newRow("preview read") << QByteArray("{\"emoticons\":[{\"id\":4,\"previewContent\":\"p\"}]}") << true << 1 << 4 << "p";
    QTest::newRow("preview not read") << QByteArray("{\"emoticons\":[{\"id\":4,\"previewContent\":\"p\"}]}") << false << 1 << 4 << "";
}

void TestEmotion::parse()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, preview);
    QFETCH(int, count);
    QFETCH(int, firstId);
    QFETCH(QString, firstPreview);
    // Through the panel's own reply path, from the test server.
    m_http.setReply(preview ? kMine : kAll, YqTestHttpServer::Reply::envelope("0", "", data));
    CChatEmotionPanel panel(m_room->window());
    if (preview) {
        // A list the reply replaces: only its own entries have an id other than -1.
        ChatEmotion before;
        // The ids in the rows are 0 and 4, so -1 can only be this placeholder. A size check could
        // not show the reply's arrival, because the old list and the expected one both hold one
        // entry.
        before.emoticonId = -1;
        CYqYavCore::instance()->mineEmotions = {before};
        CYqYavCore::instance()->allEmotions = {ChatEmotion()};
        panel.initEmotion();
        QTRY_VERIFY_WITH_TIMEOUT(m_http.requests(kMine).size() == 1, 10000);
        const auto replaced = [] {
            const QList<ChatEmotion>& mine = CYqYavCore::instance()->mineEmotions;
            // An emptied list counts as replaced too, so a reply that wrongly yields nothing fails
            // at the size comparison and not by running out of time.
            return mine.isEmpty() || mine.first().emoticonId != -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(replaced(), 10000);
        QCOMPARE(CYqYavCore::instance()->mineEmotions.size(), count);
        if (count)
            QCOMPARE(CYqYavCore::instance()->mineEmotions.first().imageUrl, firstPreview);
    } else {
        // Three placeholders, because the rows expect 0 or 1 entries: the wait below cannot be
        // satisfied by the old list.
        CYqYavCore::instance()->allEmotions = {ChatEmotion(), ChatEmotion(), ChatEmotion()};
        panel.onReload();
        QTRY_COMPARE_WITH_TIMEOUT(CYqYavCore::instance()->allEmotions.size(), count, 10000);
        if (count) {
            const ChatEmotion& first = CYqYavCore::instance()->allEmotions.first();
            QCOMPARE(first.emoticonId, firstId);
            QCOMPARE(first.imageUrl, firstPreview);
            // No row carries a seriesId, so the missing key must read as 0.
            QCOMPARE(first.seriesId, 0);
        }
    }
}

void TestEmotion::thirteenInRowsOfSix()
{
    CYqYavCore* core = CYqYavCore::instance();
    // With the list already in the core the grid can be checked at once, without waiting for a
    // reply.
    core->allEmotions = YqApiReply::parseEmotions(QJsonObject{{"emoticons", thirteen()}}, false);
    // Filtered out: no id, no series, no picture.
    core->allEmotions << ChatEmotion() << ChatEmotion{0, 7, url("/pic/x.png"), {}, {}}
                      << ChatEmotion{3, 0, url("/pic/x.png"), {}, {}} << ChatEmotion{3, 7, {}, {}, {}};
    CChatEmotionPanel panel(m_room->window());
    // Page 2 is what the panel shows before its first initEmotion() and again while a reload is
    // under way; page 0 holds the grid and page 1 the reload widget.
    QCOMPARE(panel.currentPage(), 2);
    panel.initEmotion();
    QCOMPARE(panel.currentPage(), 0);
    // Of the 17 entries in the core, the four added above must not get a cell.
    QCOMPARE(panel.items().size(), 13);
    QList<int> perRow{0, 0, 0};
    for (CEmotionItem* item : panel.items()) {
        int row, column, rs, cs;
        // Asks the layout for the cell's place instead of relying on pixel positions, which would
        // depend on the panel having been laid out. The two spans are only there because the call
        // wants them.
        panel.grid()->getItemPosition(panel.grid()->indexOf(item), &row, &column, &rs, &cs);
        ++perRow[row];
        QVERIFY(column < 6);
    }
    QCOMPARE(perRow, QList<int>({6, 6, 1}));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Every picture arrives and shows at the label's width.
    for (CEmotionItem* item : panel.items())
        QTRY_VERIFY_WITH_TIMEOUT(item->imageLabel()->pixmap() && !item->imageLabel()->pixmap()->isNull(), 15000);
    // Scaled to the label's width, the aspect kept (60 x 40 gives 50 x 33, rounded down).
    QVERIFY(qAbs(panel.items().first()->imageLabel()->pixmap()->width() - 50) <= 1);
    QCOMPARE(panel.items().first()->imageLabel()->pixmap()->height(), 33);
    QCOMPARE(panel.items().first()->textLabel()->text(), QStringLiteral("表情1"));
    saveShot(&panel, QStringLiteral("emotion-default"));
}

void TestEmotion::secondShowRefreshesOnlyMine()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->allEmotions = YqApiReply::parseEmotions(QJsonObject{{"emoticons", thirteen()}}, false);
    CChatEmotionPanel panel(m_room->window());
    panel.initEmotion();
    // Keeps the cell pointers themselves, so the comparison at the end tells kept cells from new
    // ones with the same content.
    const QList<CEmotionItem*> first = panel.items();
    // The first request must have reached the server before the reply is changed. Otherwise the
    // first request could fetch the new list and the size check below would pass without a second
    // one.
    QTRY_COMPARE_WITH_TIMEOUT(m_http.requests(kMine).size(), 1, 10000);
    m_http.setReply(kMine, YqTestHttpServer::Reply::envelope(
                               "0", "", envelopeData({element(9, 2, url("/pic/m.png"), "mine", url("/pic/p.png"))})));
    panel.initEmotion();
    QTRY_COMPARE_WITH_TIMEOUT(core->mineEmotions.size(), 1, 10000);
    // One request for each initEmotion(), while the full list, already in the core, is not asked
    // for at all.
    QCOMPARE(m_http.requests(kMine).size(), 2);
    QCOMPARE(m_http.requests(kAll).size(), 0);
    QCOMPARE(panel.items(), first); // the grid is not rebuilt
}

void TestEmotion::mineTabKeptAndEmptyPage()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->allEmotions = YqApiReply::parseEmotions(QJsonObject{{"emoticons", thirteen()}}, false);
    {
        // The inner scope destroys this panel, so the next one can learn the chosen tab only from
        // core->emotionTab.
        CChatEmotionPanel panel(m_room->window());
        panel.initEmotion();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::mouseClick(panel.mineTab(), Qt::LeftButton);
        QCOMPARE(core->emotionTab, 1);
        QVERIFY(panel.mineEmpty()->isVisible());
        QVERIFY(!panel.emotionArea()->isVisible());
        // The tab is 40 wide and the indicator 20, so a centred indicator starts (40 - 20) / 2 =
        // 10 to the right of the tab's left edge.
        QCOMPARE(panel.indicator()->x(), panel.mineTab()->x() + (40 - 20) / 2);
        saveShot(&panel, QStringLiteral("emotion-mine-empty"));
    }
    CChatEmotionPanel again(m_room->window());
    // Checked before initEmotion(): the constructor alone must restore the tab.
    QVERIFY(again.mineTab()->isChecked());
    again.initEmotion();
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QTRY_VERIFY(again.mineEmpty()->isVisible());
    QTest::mouseClick(again.defaultTab(), Qt::LeftButton);
    QCOMPARE(core->emotionTab, 0);
    QVERIFY(again.emotionArea()->isVisible());
}

void TestEmotion::previewOrContentPicture()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->allEmotions = YqApiReply::parseEmotions(QJsonObject{{"emoticons", thirteen()}}, false);
    m_http.setReply(kMine, YqTestHttpServer::Reply::envelope(
                               "0", "",
                               envelopeData({element(1, 2, url("/pic/c1.png"), "带预览", url("/pic/p1.png")),
                                             element(2, 2, url("/pic/c2.png"), "无预览")})));
    // Set before the panel is built, since the constructor reads it, so the panel opens on the
    // mine list.
    core->emotionTab = 1;
    CChatEmotionPanel panel(m_room->window());
    panel.show();
    panel.initEmotion();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTRY_COMPARE_WITH_TIMEOUT(core->mineEmotions.size(), 2, 10000);
    QTRY_VERIFY(panel.mineList()->isVisible());
    // Entry 1 has a preview and must load p1, entry 2 has none and must fall back to c2. Waiting
    // for both requests first gives the next check its meaning: by then the cells have picked
    // their addresses.
    QTRY_VERIFY_WITH_TIMEOUT(!m_http.requests("/pic/p1.png").isEmpty() && !m_http.requests("/pic/c2.png").isEmpty(),
                             10000);
    QVERIFY(m_http.requests("/pic/c1.png").isEmpty());
    saveShot(&panel, QStringLiteral("emotion-mine"));
}

void TestEmotion::reloadAfterEmptyAndFailure()
{
    CChatEmotionPanel panel(m_room->window());
    panel.initEmotion();
    QCOMPARE(panel.currentPage(), 1); // nothing in the core: the reload page
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    saveShot(&panel, QStringLiteral("emotion-reload"));
    m_http.setReply(kAll, YqTestHttpServer::Reply::envelope("500", "broken", "null"));
    // A recognisable value that the loop below looks for in the logged reload lines.
    CYqYavCore::instance()->loginInfo.accessToken = QStringLiteral("SECRET-TOKEN");
    // Emits the reload widget's signal directly, in place of a click on it.
    emit panel.reloadWidget()->sigReload();
    // The switch to page 2 happens inside the signal, before any reply. This check also makes the
    // wait below a real one, since the panel was on page 1 to begin with.
    QCOMPARE(panel.currentPage(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(panel.currentPage(), 1, 10000);
    QTRY_VERIFY(!m_room->requests(QStringLiteral("onReloadEmotion")).isEmpty());
    for (const QString& line : m_room->requests(QStringLiteral("onReloadEmotion")))
        QVERIFY2(!line.contains(QLatin1String("SECRET-TOKEN")), qPrintable(line));
    // Trying again after a failure must work on the same panel, with nothing rebuilt by the test.
    m_http.setReply(kAll, YqTestHttpServer::Reply::envelope("0", "", envelopeData(thirteen())));
    emit panel.reloadWidget()->sigReload();
    QTRY_COMPARE_WITH_TIMEOUT(panel.currentPage(), 0, 10000);
    QCOMPARE(panel.items().size(), 13);
}

void TestEmotion::badPictures()
{
    // Two ways to fail: a body that arrives but is no picture, and a 404. Both must still end in
    // sigImageFinished, or the waits below run out.
    m_http.setReply("/pic/text.png", YqTestHttpServer::Reply::text("not an image"));
    m_http.setReply("/pic/gone.png", YqTestHttpServer::Reply::text("", 404));
    CEmotionItem text;
    QSignalSpy textDone(&text, &CEmotionItem::sigImageFinished);
    text.setEmotion(ChatEmotion{1, 1, url("/pic/text.png"), {}, "t"});
    QVERIFY(textDone.wait(10000));
    // A label may hold no pixmap or a null one; either counts as showing no picture.
    QVERIFY(!text.imageLabel()->pixmap() || text.imageLabel()->pixmap()->isNull());
    CEmotionItem gone;
    QSignalSpy goneDone(&gone, &CEmotionItem::sigImageFinished);
    gone.setEmotion(ChatEmotion{1, 1, url("/pic/gone.png"), {}, "g"});
    QVERIFY(goneDone.wait(10000));
    QVERIFY(!gone.imageLabel()->pixmap() || gone.imageLabel()->pixmap()->isNull());
    // A cell deleted while its picture is on the way drops the download.
    m_http.setReply("/pic/slow.png", YqTestHttpServer::Reply::typed("image/png", pngBytes(Qt::blue)).delayed(400));
    auto* slow = new CEmotionItem;
    QSignalSpy slowDone(slow, &CEmotionItem::sigImageFinished);
    slow->setEmotion(ChatEmotion{1, 1, url("/pic/slow.png"), {}, "s"});
    // Waits until the request is at the server, so that the delete falls within the 400 ms before
    // the reply and not before the download starts.
    QTRY_VERIFY_WITH_TIMEOUT(!m_http.requests("/pic/slow.png").isEmpty(), 10000);
    delete slow;
    // Twice the reply's delay, so a late signal would have had time to come. The spy is its own
    // object and can still be read after the cell is gone.
    QTest::qWait(800);
    QCOMPARE(slowDone.size(), 0);
    // Cleared so that the check after the loop sees only what these three addresses caused.
    m_http.clearRequests();
    for (const QString& address : {QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://127.0.0.1/x.png"),
                                   QStringLiteral("data:image/png;base64,AAAA")}) {
        CEmotionItem other;
        QSignalSpy done(&other, &CEmotionItem::sigImageFinished);
        other.loadEmotionImage(address);
        // Counted from the call on: a signal sent inside it counts too.
        QTest::qWait(300);
        QCOMPARE(done.count(), 0);
    }
    QVERIFY(m_http.requests().isEmpty());
}

void TestEmotion::clickSendsAndHides()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->allEmotions = YqApiReply::parseEmotions(QJsonObject{{"emoticons", thirteen()}}, false);
    core->mineEmotions = {ChatEmotion{21, 3, url("/pic/c.png"), url("/pic/p.png"), "mine"}};
    CChatEmotionPanel panel(m_room->window());
    panel.initEmotion();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Index 4 is the fifth emoticon, so id 5 and series 7 must go out. The panel hides within the
    // click, while the message is waited for.
    QTest::mouseClick(panel.items().at(4), Qt::LeftButton);
    QVERIFY(!panel.isVisible());
    QTRY_COMPARE(m_room->requests(QStringLiteral("sendEmotion 5 7")).size(), 1);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseClick(panel.mineTab(), Qt::LeftButton);
    QTRY_VERIFY(panel.mineList()->isVisible());
    const QList<CChatEmotionItem*> mine = panel.mineList()->findChildren<CChatEmotionItem*>();
    QVERIFY(!mine.isEmpty());
    QTRY_VERIFY(mine.first()->isVisible());
    QTest::mouseClick(mine.first(), Qt::LeftButton);
    QVERIFY(!panel.isVisible());
    QTRY_COMPARE(m_room->requests(QStringLiteral("sendEmotion 21 3")).size(), 1);
}

// Previously the mine list never followed its scroll bar: rows below the first screen stayed
// empty when scrolled to, and their emoticons could not be sent.
void TestEmotion::mineRowsBelowTheFirstScreenFillWhenScrolled()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->allEmotions = YqApiReply::parseEmotions(QJsonObject{{"emoticons", thirteen()}}, false);
    QList<ChatEmotion> mine;
    // Ids run from 101 to 122, so 122 is the last entry and sits at the very end of the list.
    for (int i = 1; i <= 22; ++i)
        mine.append(ChatEmotion{100 + i, 9, url(QStringLiteral("/pic/m%1.png").arg(i)), QString(), QStringLiteral("我的%1").arg(i)});
    core->mineEmotions = mine;
    core->emotionTab = 1;
    CChatEmotionPanel panel(m_room->window());
    panel.initEmotion();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTRY_VERIFY(panel.mineList()->isVisible());
    QScrollBar* bar = panel.mineList()->listScrollArea()->verticalScrollBar();
    // The maximum stays 0 until the list is laid out taller than its viewport; setting the bar
    // before that would move nothing.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());   // the user drags the bar to the end
    QWidget* viewport = panel.mineList()->listScrollArea()->viewport();
    // The cells now in view, each with its own emoticon.
    QMap<int, CChatEmotionItem*> shown;
    for (CChatEmotionItem* item : panel.mineList()->listContentWidget()->findChildren<CChatEmotionItem*>()) {
        // isVisible() stays true for a cell that is merely scrolled out, so its rectangle is put
        // into viewport coordinates and must also meet the viewport.
        const QRect onScreen(item->mapTo(viewport, QPoint(0, 0)), item->size());
        if (item->isVisible() && onScreen.intersects(viewport->rect()))
            shown.insert(item->emotion().emoticonId, item);
    }
    QVERIFY2(shown.contains(122), qPrintable(QStringLiteral("in view: %1").arg(shown.size())));
    saveShot(&panel, QStringLiteral("emotion-mine-scrolled"));
    // The click shows that the filled cell works as well: it must send its own id and series, not
    // those of a row shown earlier.
    QTest::mouseClick(shown.value(122), Qt::LeftButton);
    QVERIFY(!panel.isVisible());
    QTRY_COMPARE(m_room->requests(QStringLiteral("sendEmotion 122 9")).size(), 1);
}

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestEmotion)
#include "tst_emotion.moc"
