// The palette behind the courseware panel, at a page of the test's own: what the page's
// "sendMessageToJs" gets for tool choices, for its request of the current tool and for course
// messages, text for text.
#include "CCirclePanel.h"
#include "CClearPanel.h"
#include "CCoursePanel.h"
#include "CCoursewareWidget.h"
#include "CPaletteWidget.h"
#include "CYqYavCore.h"
#include "LobbyPanelTest.h"
#include "PaletteTestKit.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace LobbyTest;

namespace {

// The "data" texts of the page's calls carrying event `name`, in order.
QStringList dataOf(CYqYavWebView* view, const QString& name)
{
    QStringList texts;
    for (const QString& entry : pageLogNamed(view, name)) {
        const QString json = entry.section(QLatin1Char(' '), 2);
        texts << QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("data")).toString();
    }
    return texts;
}

} // namespace

class TestPageBridge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void reclickSendsAgain();
    void clearThenThePagesRequest();
    void panelSelectSendsOnce();
    void courseMessagesReachThePageUnchanged_data();
    void courseMessagesReachThePageUnchanged();

private:
    CYqYavWebView* view() const { return m_panel->webView(); }
    bool waitFor(const QString& name, int count)
    {
        QElapsedTimer clock;
        clock.start();
        while (pageLogNamed(view(), name).size() < count && clock.elapsed() < 10000)
            QTest::qWait(10);
        return pageLogNamed(view(), name).size() >= count;
    }

    QWidget m_window;
    WebEngineTest::PageServer m_pages;
    CCoursewareWidget* m_panel = nullptr;
    CPaletteWidget* m_palette = nullptr;
};

void TestPageBridge::initTestCase()
{
    prepareCore(QStringLiteral("TEACHER"));
    palettetest::startTracker();
    QVERIFY2(WebEngineTest::startBackend(m_pages), "the page server did not start");
    m_window.resize(1100, 700);
    m_panel = new CCoursewareWidget(800, 450, false, &m_window);
    m_palette = new CPaletteWidget(false, &m_window);
    m_palette->setGeometry(0, 640, 1100, 60);
    connect(m_palette, &CPaletteWidget::sendPaletteMessage, m_panel, &CCoursewareWidget::onSendPaletteMessage,
            Qt::QueuedConnection);
    connect(m_palette, &CPaletteWidget::sendYqlMessage, m_panel, &CCoursewareWidget::onSendPaletteMessage,
            Qt::QueuedConnection);
    connect(m_panel, &CCoursewareWidget::sigGetCurrentPalettMsg, m_palette, &CPaletteWidget::onGetCurrentPaletteMsg,
            Qt::QueuedConnection);
    m_window.show();
    QVERIFY(loadPanelPage(view(), m_pages, QStringLiteral("/room-server/courseware.html")));
}

void TestPageBridge::init()
{
    clearPageLog(view());
    CYqYavCore::instance()->coursewareState = CoursewareState();
    CYqYavCore::instance()->courseInfo.progress = QStringLiteral("IN_LESSON");
}

void TestPageBridge::cleanupTestCase()
{
    delete m_palette;
    delete m_panel;
}

void TestPageBridge::reclickSendsAgain()
{
    QSignalSpy sent(m_palette, &CPaletteWidget::sendPaletteMessage);
    m_palette->toolButton(CPaletteWidget::Text)->click();
    m_palette->toolButton(CPaletteWidget::Text)->click();
    QVERIFY(waitFor(QStringLiteral("PALETTE_EVENT"), 2));
    const QStringList got = dataOf(view(), QStringLiteral("PALETTE_EVENT"));
    QCOMPARE(got, (QStringList{sent.at(0).at(1).toString(), sent.at(1).at(1).toString()}));
    QCOMPARE(got.at(0), got.at(1));
}

void TestPageBridge::clearThenThePagesRequest()
{
    QSignalSpy clearPanel(m_palette->clearPanel(), &CClearPanel::PaletteEventChanged);
    m_palette->toolButton(CPaletteWidget::Clear)->click();
    QVERIFY(waitFor(QStringLiteral("PALETTE_EVENT"), 1));
    QCOMPARE(QJsonDocument::fromJson(dataOf(view(), QStringLiteral("PALETTE_EVENT")).first().toUtf8()).object(), QJsonObject());
    QCOMPARE(clearPanel.count(), 0);
    // The page asks which tool is active.
    pageSends(view(), QStringLiteral("sendMessageToQt"), QStringLiteral("getDefaultCourse"), QStringLiteral("{}"));
    QVERIFY(waitFor(QStringLiteral("PALETTE_EVENT"), 2));
    QCOMPARE(clearPanel.count(), 1);
    QCOMPARE(dataOf(view(), QStringLiteral("PALETTE_EVENT")).at(1), clearPanel.at(0).at(0).toString());
}

void TestPageBridge::panelSelectSendsOnce()
{
    m_palette->toolButton(CPaletteWidget::Point)->click();
    QVERIFY(waitFor(QStringLiteral("PALETTE_EVENT"), 1));
    clearPageLog(view());
    QSignalSpy panelSent(m_palette->circlePanel(), &CCirclePanel::PaletteEventChanged);
    m_palette->circlePanel()->GenPaletteMessage(true);
    QCOMPARE(panelSent.count(), 1);
    QVERIFY(waitFor(QStringLiteral("PALETTE_EVENT"), 1));
    settle(view());
    QCOMPARE(pageLogNamed(view(), QStringLiteral("PALETTE_EVENT")).size(), 1);
    QCOMPARE(m_palette->paletteType(), int(CPaletteWidget::Shape));
}

void TestPageBridge::courseMessagesReachThePageUnchanged_data()
{
    QTest::addColumn<QString>("hash");
    QTest::addColumn<QString>("json");
    QTest::newRow("plain") << "plain" << "{\"a\":1}";
    QTest::newRow("quotes and backslashes") << "q\"\\x" << "{\"n\":\"a\\\"b\\\\c\"}";
    QTest::newRow("line separator and script end") << QStringLiteral("s\u2028</script>")
                                                    << QStringLiteral("{\"n\":\"\u2028</script><b>\"}");
}

void TestPageBridge::courseMessagesReachThePageUnchanged()
{
    QFETCH(QString, hash);
    QFETCH(QString, json);
    CourseWareForTeacher doc;
    doc.lesHash = hash;
    doc.name = QStringLiteral("deck.pdf");
    doc.docType = 1;
    doc.pageCount = 3;
    doc.jsonText = json;
    CYqYavCore::instance()->coursewareState.documentCoursewares = {doc};
    QSignalSpy sent(m_palette, &CPaletteWidget::sendYqlMessage);
    m_palette->OnCourseWareChange(0, hash);
    m_palette->OnNextPageClicked();
    m_palette->OnLastPageClicked();
    QVERIFY(waitFor(QStringLiteral("COURSE_EVENT"), 3));
    const QStringList got = dataOf(view(), QStringLiteral("COURSE_EVENT"));
    QCOMPARE(got.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(got.at(i), sent.at(i).at(1).toString());
    const QJsonObject next = QJsonDocument::fromJson(got.at(1).toUtf8()).object();
    QCOMPARE(next.value("data").toString(), json);
    QCOMPARE(next.value("id").toString(), hash);
    QCOMPARE(next.value("name").toString(), QStringLiteral("PDF"));
    QCOMPARE(QJsonDocument::fromJson(got.at(2).toUtf8()).object().value("name").toString(), QStringLiteral("PPT"));
}

YQ_WEBENGINE_TEST_MAIN(TestPageBridge)
#include "tst_pagebridge.moc"
