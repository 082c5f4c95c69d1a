// The micro-lecture chooser: list replies good and bad, the tiles' flags and covers, the
// selection rules, and what Confirm and the header button leave in the core.
#include "CMicroLectureItem.h"
#include "CMicroLectureSetting.h"
#include "CPixmapLabel.h"
#include "CStudyRoomManager.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "YqTestHttpServer.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QtTest>

namespace {
// The path starts with /api because initTestCase() hands the client the server's /api address as
// its base. Replies are set and recorded requests are looked up under this full path.
const QString kListPath = QStringLiteral("/api/yv-lec/selfStudyRoom/micro/lesson/list");
// The value is distinctive enough that finding it in a log line means the token itself was written
// there.
const QString kToken = QStringLiteral("secret-token-77");

// Messages gathered since the last clear. requestAndLog() empties it just before it opens a
// chooser, so that what it filters belongs to that opening.
QStringList g_log;
QtMessageHandler g_previous = nullptr;
// Passes each message on to the handler that was installed before, so that keeping a copy here
// does not silence the normal test output.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    g_log << text;
    if (g_previous)
        g_previous(type, context, text);
}

// One record of the server's list, selectable by default. The key joinDelete is true when the
// lecture still exists: the "deleted" row of tileFlags_data() passes false for it.
QJsonObject entry(int id, int seconds = 60, bool valid = true, bool notDeleted = true, const QString& cover = QString())
{
    return QJsonObject{{"joinCourseId", id},
                       {"joinCourseTitle", QStringLiteral("Lecture %1").arg(id)},
                       {"joinVideoUrl", QStringLiteral("http://127.0.0.1:9/v%1.mp4").arg(id)},
                       {"joinVideoDuration", seconds},
                       {"joinVideoImage", cover},
                       {"joinDelete", notDeleted},
                       {"joinStatus", valid}};
}

// Gives the bytes that the tests pass as the data part of a reply envelope.
QByteArray listOf(const QJsonArray& list)
{
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Ids run from 1 in list order, so the tile at index i carries id i + 1. The tests rely on this
// when they click by index and compare by id.
QByteArray lectures(int count)
{
    QJsonArray list;
    for (int id = 1; id <= count; ++id)
        list.append(entry(id));
    return listOf(list);
}

// Encodes a real picture in memory. The size is the mark by which covers() recognises it, so it
// should differ from that of the built-in covers.
QByteArray pngOf(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name from which a format could be told, so the format is named.
    image.save(&buffer, "PNG");
    return bytes;
}

// Takes the texts of the labels inside each widget and of the widget itself when it is a label,
// since findChildren() does not return the object it is called on. One helper thus serves both
// kinds of toast.
QStringList labelTexts(const QList<QWidget*>& widgets)
{
    QStringList texts;
    for (QWidget* widget : widgets) {
        for (QLabel* label : widget->findChildren<QLabel*>())
            texts << label->text();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
    }
    return texts;
}

// Looks at direct children only, which keeps toasts shown over one widget apart from those
// belonging to widgets nested in it. The result is a list of plain QWidget pointers, so that
// labelTexts() can take any type.
template <class T>
QList<QWidget*> widgetsOf(QWidget* parent)
{
    QList<QWidget*> list;
    for (T* t : parent->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly))
        list << t;
    return list;
}

// Parses the same record that lectures() serves for this id, so a choice placed in the core
// beforehand matches the tile built from the reply.
MicroLecture chosen(int id)
{
    MicroLecture m = microLectureFromJson(entry(id));
    return m;
}
} // namespace

// Lets a Reply travel through a QVariant, which addColumn() and QFETCH need. The macro specialises
// a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(YqTestHttpServer::Reply)

class TestMicroLecture : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase() once before the tests and cleanupTestCase() once after them. It
    // calls init() before each test function and, where there is a _data() slot, before each of
    // its rows.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void listReplies_data();
    void listReplies();
    void requestAndLog();
    void tileFlags_data();
    void tileFlags();
    void refusedPicks_data();
    void refusedPicks();
    void sixthPickRefused();
    void durations();
    void confirmReplacesList();
    void headerKeepsList();
    void covers();

private:
    // Both forms return null when no chooser appears or its list request does not reach the server
    // in time, so callers check the result first.
    CMicroLectureSetting* openChooser(const QByteArray& data);
    CMicroLectureSetting* openChooser(const YqTestHttpServer::Reply& reply);
    // Toasts over the classroom window report a list that could not be fetched, while those over
    // the chooser report a refused pick. The two are read separately.
    QStringList windowToasts() const { return labelTexts(widgetsOf<CToastMessage>(m_window)); }
    static QStringList chooserToasts(CMicroLectureSetting* chooser) { return labelTexts(widgetsOf<CToastLabel>(chooser)); }

    YqTestHttpServer m_http;
    // Has no parent, so cleanupTestCase() deletes it. It is the window over which the choosers
    // open.
    QWidget* m_window = nullptr;
};

// Opens a fresh chooser against the given reply. The reply is set first because opening sends the
// request, and any earlier chooser is closed so that the new one has to ask for itself. On return
// the request has arrived, but its answer may not yet be shown, so the tests still wait for tiles,
// tip or toast.
CMicroLectureSetting* TestMicroLecture::openChooser(const YqTestHttpServer::Reply& reply)
{
    m_http.setReply(kListPath, reply);
    // Counted before opening, so that an earlier request is not taken for the new one. In the
    // second half of headerKeepsList() this is 1, and the wait is for 2.
    const int before = m_http.requests(kListPath).size();
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->closeMicroLectureSetting();
    study->showMicroLectureSetting(QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size()), m_window);
    // Without a chooser there will be no request, so this saves the full wait of 30 seconds.
    if (!study->microLectureSetting())
        return nullptr;
    if (!m_http.waitForRequests(before + 1, 30000))
        return nullptr;
    // Asked for again after the wait instead of being kept from before it, so a chooser that was
    // closed in the meantime is not handed out.
    return study->microLectureSetting();
}

// Wraps the data in a successful envelope with code "0", for tests that care about the list and
// not about the reply around it.
CMicroLectureSetting* TestMicroLecture::openChooser(const QByteArray& data)
{
    return openChooser(YqTestHttpServer::Reply::envelope("0", "ok", data));
}

// The message handler goes in first, so that the log covers the whole set-up. The server has to be
// started before its address is put into the core's settings. The lesson id and token set here are
// the ones requestAndLog() expects back in the query.
void TestMicroLecture::initTestCase()
{
    g_previous = qInstallMessageHandler(collect);
    QVERIFY(m_http.start());
    // Made a child of the test object, which therefore deletes it.
    new CYqNetworkRequest(this);
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = m_http.url(QStringLiteral("/api"));
    core->courseInfo.lessonId = 4321;
    core->loginInfo.accessToken = kToken;
    m_window = new QWidget;
    m_window->resize(1200, 700);
    m_window->show();
    core->classroomWindow = m_window;
}

// Closes the panels and clears the core's pointer before the window is deleted, so neither is left
// referring to it. The old message handler returns last, so messages from the teardown still pass
// through collect().
void TestMicroLecture::cleanupTestCase()
{
    CStudyRoomManager::instance()->closeMicroLectureSetting();
    CStudyRoomManager::instance()->closeStudyTaskSetting();
    CYqYavCore::instance()->classroomWindow.clear();
    delete m_window;
    m_http.stop();
    qInstallMessageHandler(g_previous);
}

// Brings the shared singletons back to a known state, as they outlive each test. The chooser
// itself is not closed here, since openChooser() does that.
void TestMicroLecture::init()
{
    // A toast left by one row could satisfy the wait of the next: the "HTTP error" row accepts any
    // text that begins like the other failures.
    qDeleteAll(m_window->findChildren<CToastMessage*>(QString(), Qt::FindDirectChildrenOnly));
    CYqYavCore::instance()->microLectures.clear();
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->microLectureChosen = false;
    // Several tests check that the task setting has been opened, which would prove nothing if it
    // were still open from an earlier one.
    study->closeStudyTaskSetting();
    m_http.clearRequests();
    // Answers paths that have no reply of their own.
    m_http.setDefaultReply(YqTestHttpServer::Reply::text("no", 404));
}

// Each row gives a reply and what it should lead to. An empty toast column means that no failure
// may be reported, and emptyTip marks the rows where the library counts as empty.
void TestMicroLecture::listReplies_data()
{
    using Reply = YqTestHttpServer::Reply;
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<bool>("emptyTip");
    QTest::addColumn<QString>("toast");

    // The reply carries two good lectures, yet no tile is expected: a code other than 0 makes the
    // data irrelevant.
    QTest::newRow("code not 0") << Reply::envelope("500", "busy", lectures(2)) << 0 << false
                                << QStringLiteral("Failed to get microlecture list [busy]");
    // Code 0 is not enough when the status says otherwise. The message is empty here, so the
    // status stands in the brackets instead.
    QTest::newRow("status 404") << Reply::json(R"({"code":0,"status":404,"message":"","data":[]})") << 0 << false
                                << QStringLiteral("Failed to get microlecture list [404]");
    // The expected text stops at the bracket because the toast is matched by substring, which
    // leaves the rest of the message open.
    QTest::newRow("HTTP error") << Reply::text("down", 502) << 0 << false << QStringLiteral("Failed to get microlecture list [");
    QTest::newRow("empty list") << Reply::envelope("0", "", "[]") << 0 << true << QString();
    // Data of the wrong type is treated like an empty list and shows the tip, not a failure.
    QTest::newRow("data not an array") << Reply::envelope("0", "", R"({"joinCourseId":1})") << 0 << true << QString();
    QTest::newRow("null data") << Reply::envelope("0", "", "null") << 0 << true << QString();
    // Non-objects, empty objects, ids 0 or missing or mistyped, empty or mistyped URLs: no tile.
    QJsonArray bad{1, "x", QJsonValue(), QJsonArray{}, QJsonObject{},
                   QJsonObject{{"joinCourseId", "7"}, {"joinVideoUrl", "v7"}},
                   QJsonObject{{"joinCourseId", 0}, {"joinVideoUrl", "v0"}},
                   QJsonObject{{"joinVideoUrl", "v"}},
                   QJsonObject{{"joinCourseId", 8}, {"joinVideoUrl", 5}},
                   QJsonObject{{"joinCourseId", 9}, {"joinVideoUrl", ""}},
                   QJsonObject{{"joinCourseId", -3}, {"joinVideoUrl", "v"}},
                   entry(10)};
    // Twelve members go in and one tile comes out, that of id 10. Bad members are skipped one by
    // one and do not spoil the list; a negative id is refused like 0.
    QTest::newRow("bad members") << Reply::envelope("0", "", listOf(bad)) << 1 << false << QString();
    // The number of tiles stops at 300, however long the list is.
    QTest::newRow("thousands") << Reply::envelope("0", "", lectures(4000)) << 300 << false << QString();
    QTest::newRow("seven") << Reply::envelope("0", "", lectures(7)) << 7 << false << QString();
}

// Waits for the one sign that the row's reply has been handled, then checks everything else at
// once.
void TestMicroLecture::listReplies()
{
    QFETCH(YqTestHttpServer::Reply, reply);
    QFETCH(int, tiles);
    QFETCH(bool, emptyTip);
    QFETCH(QString, toast);
    CMicroLectureSetting* chooser = openChooser(reply);
    QVERIFY(chooser);
    // Becomes null if the chooser is deleted during the wait. A failed or empty list must leave it
    // open.
    QPointer<CMicroLectureSetting> guard(chooser);
    if (!toast.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(!windowToasts().filter(toast).isEmpty(), 30000);
    } else if (emptyTip) {
        // The tile count is 0 before the reply as well as after it, so waiting for the count would
        // end too early. The tip appears only with the answer.
        QTRY_VERIFY_WITH_TIMEOUT(chooser->isShowingEmptyTip(), 30000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(chooser->items().size(), tiles, 30000);
    }
    QVERIFY(guard);
    QCOMPARE(chooser->items().size(), tiles);
    QCOMPARE(chooser->isShowingEmptyTip(), emptyTip);
    // In fonts this machine has; previously "Microsoft YaHei", which Debian lacks.
    // Label by label: the panel's frame paints through a shadow effect, into a picture.
    int texts = 0;
    for (QLabel* label : chooser->findChildren<QLabel*>()) {
        texts += YqPaintedTexts::of(label).size();
        QVERIFY2(YqPaintedTexts::inMissingFamilies(label).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(label).join(", ")));
    }
    // A list of missing fonts is also empty when nothing was painted, so the loop's result counts
    // only if some text was found.
    QVERIFY(texts > 0);

    // The empty library offers Back only; otherwise Confirm stays and Back is hidden.
    QCOMPARE(chooser->backButton()->isHidden(), !emptyTip);
    // isHidden() tells whether the button itself was hidden, whatever the state of the widgets
    // around it.
    QCOMPARE(chooser->confirmButton()->isHidden(), emptyTip);
    if (emptyTip)
        QCOMPARE(chooser->emptyTip()->tipText(), QStringLiteral("please add them to the \"MicroLesson Library\" outside the class"));
    if (toast.isEmpty())
        QVERIFY(windowToasts().filter(QStringLiteral("microlecture")).isEmpty());
    // Three tiles to a row, in list order.
    for (int i = 0; i < chooser->items().size() && i < 7; ++i) {
        // Indexes 1, 2, 4 and 5 are compared with their left neighbour, while 0, 3 and 6 start a
        // row and are skipped.
        if (i % 3)
            QCOMPARE(chooser->items().at(i)->y(), chooser->items().at(i - 1)->y());
    }
}

// Checks what one opening sends, where the panel lands and what it logs.
void TestMicroLecture::requestAndLog()
{
    g_log.clear();
    CMicroLectureSetting* chooser = openChooser(lectures(2));
    QVERIFY(chooser);
    QTRY_COMPARE_WITH_TIMEOUT(chooser->items().size(), 2, 30000);
    const YqTestHttpServer::RecordedRequest request = m_http.requests(kListPath).last();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.queryItem(QStringLiteral("lessonId")), QStringLiteral("4321"));
    QCOMPARE(request.queryItem(QStringLiteral("access_token")), kToken);
    // The chooser opens centred over the window, and nothing it logs carries the token.
    QWidget* panel = chooser->window();
    const QRect area(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
    QCOMPARE(panel->size(), QSize(588, 428));
    // The expected position comes from the manager's own helper, so this checks that the panel is
    // placed by it and not the arithmetic inside it.
    QCOMPARE(panel->pos(), CStudyRoomManager::centredPanelPos(area, panel->size()));
    // Proves that the list reply was logged at all; without it the search for the token below
    // could pass on an empty log.
    QVERIFY(!g_log.filter(QStringLiteral("onGetMicroLectureList")).isEmpty());
    QVERIFY2(g_log.filter(kToken).isEmpty(), qPrintable(g_log.filter(kToken).join('\n')));
}

// Flag "0" stands for selectable, "1" for deleted and "2" for invalid. A lecture that is both
// invalid and deleted shows as invalid.
void TestMicroLecture::tileFlags_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("checkable");
    QTest::newRow("selectable") << entry(1) << "0" << true;
    QTest::newRow("deleted") << entry(1, 60, true, false) << "1" << false;
    QTest::newRow("invalid") << entry(1, 60, false) << "2" << false;
    QTest::newRow("invalid and deleted") << entry(1, 60, false, false) << "2" << false;
    QTest::newRow("no joinDelete, no joinStatus")
        << QJsonObject{{"joinCourseId", 1}, {"joinVideoUrl", "v"}, {"joinCourseTitle", "t"}} << "2" << false;
    // Read with the row above, this fixes the defaults: a missing joinStatus means invalid, but a
    // missing joinDelete means not deleted.
    QTest::newRow("only joinStatus") << QJsonObject{{"joinCourseId", 1}, {"joinVideoUrl", "v"}, {"joinStatus", true}} << "0" << true;
}

// Works on a bare tile, without server or chooser. The flag label, the check box and
// isSelectableMicroLecture() have to agree on the same record.
void TestMicroLecture::tileFlags()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, flag);
    QFETCH(bool, checkable);
    CMicroLectureItem item;
    item.setMicroLecture(microLectureFromJson(record));
    QCOMPARE(item.findChild<QLabel*>(QStringLiteral("flagLabel"))->property("flag").toString(), flag);
    QCOMPARE(item.checkBox()->isCheckable(), checkable);
    QCOMPARE(isSelectableMicroLecture(item.microLecture()), checkable);
}

// One row for each reason to refuse, as each has its own message. The first gets its invalid state
// from the missing joinStatus.
void TestMicroLecture::refusedPicks_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("toast");
    QTest::newRow("invalid, keys missing") << QJsonObject{{"joinCourseId", 3}, {"joinVideoUrl", "v"}, {"joinCourseTitle", "t"}}
                                           << "Current Video cannot be select for it is invalid";
    QTest::newRow("deleted") << entry(3, 60, true, false) << "Current Video cannot be select for it has been deleted";
}

// The record under test comes second, after a selectable lecture, so its tile is at index 1.
void TestMicroLecture::refusedPicks()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, toast);
    CMicroLectureSetting* chooser = openChooser(listOf({entry(1), record}));
    QVERIFY(chooser);
    QTRY_COMPARE_WITH_TIMEOUT(chooser->items().size(), 2, 30000);
    CMicroLectureItem* tile = chooser->items().at(1);
    // A press on the tile outside its box asks for the pick, and the refusal shows over the chooser.
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(80, 120));
    QTRY_VERIFY_WITH_TIMEOUT(!chooserToasts(chooser).filter(toast).isEmpty(), 30000);
    // Nothing was selected beforehand, as init() empties the core's list, so a refused pick must
    // leave the selection empty and Confirm disabled.
    QVERIFY(chooser->selection().isEmpty());
    QVERIFY(!tile->checkBox()->isChecked());
    QVERIFY(!chooser->confirmButton()->isEnabled());
}

// Ticks ids 1 to 5, is refused id 6, then swaps id 2 for it. Unticking 2 leaves 1, 3, 4, 5 and the
// new pick goes to the end, giving 1, 3, 4, 5, 6.
void TestMicroLecture::sixthPickRefused()
{
    CMicroLectureSetting* chooser = openChooser(lectures(7));
    QVERIFY(chooser);
    QTRY_COMPARE_WITH_TIMEOUT(chooser->items().size(), 7, 30000);
    QVERIFY(!chooser->confirmButton()->isEnabled());
    for (int i = 0; i < 5; ++i) {
        chooser->items().at(i)->checkBox()->click();
        // Waiting after each click makes sure one pick has been taken before the next is made,
        // which the order checked at the end depends on.
        QTRY_COMPARE_WITH_TIMEOUT(chooser->selection().size(), i + 1, 30000);
    }
    QVERIFY(chooser->confirmButton()->isEnabled());
    CMicroLectureItem* sixth = chooser->items().at(5);
    sixth->checkBox()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!chooserToasts(chooser).filter(QStringLiteral("At most 5 content can be selected")).isEmpty(), 30000);
    QCOMPARE(chooser->selection().size(), 5);
    // The click must not leave a tick behind, or the grid would show six choices while the
    // selection holds five.
    QVERIFY(!sixth->checkBox()->isChecked());
    // Unticking one makes room; the selection keeps ticking order.
    chooser->items().at(1)->checkBox()->click();
    QTRY_COMPARE_WITH_TIMEOUT(chooser->selection().size(), 4, 30000);
    // This time the pick comes from a press on the tile instead of its box, so both ways in are
    // covered.
    QTest::mouseClick(sixth, Qt::LeftButton, Qt::NoModifier, QPoint(80, 120));
    QTRY_COMPARE_WITH_TIMEOUT(chooser->selection().size(), 5, 30000);
    QVERIFY(sixth->checkBox()->isChecked());
    QList<int> ids;
    for (const MicroLecture& m : chooser->selection())
        ids << m.joinCourseId;
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(ids, (QList<int>{1, 3, 4, 5, 6}));
}

// One tile is given several lectures in turn, so each step also checks that nothing from the one
// before remains.
void TestMicroLecture::durations()
{
    CMicroLectureItem item;
    auto* label = item.findChild<QLabel*>(QStringLiteral("durationLabel"));
    auto* icon = item.findChild<QLabel*>(QStringLiteral("iconLabel"));
    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds.
    item.setMicroLecture(microLectureFromJson(entry(1, 3725)));
    QCOMPARE(label->text(), QStringLiteral("01:02:05"));
    // The tile is never shown, so isVisible() would be false for both labels in any case;
    // isHidden() still tells them apart.
    QVERIFY(!label->isHidden() && !icon->isHidden());
    // Without a positive duration there is nothing to show, so the label is hidden, and for 0 the
    // icon is checked too.
    item.setMicroLecture(microLectureFromJson(entry(1, 0)));
    QVERIFY(label->isHidden() && icon->isHidden());
    item.setMicroLecture(microLectureFromJson(entry(1, -40)));
    QVERIFY(label->isHidden());
    // Titles are plain text, elided to the label's two lines.
    QJsonObject record = entry(2);
    record["joinCourseTitle"] = QStringLiteral("<b>bold</b> <img src=x>");
    item.setMicroLecture(microLectureFromJson(record));
    auto* title = item.findChild<QLabel*>(QStringLiteral("titleLabel"));
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QCOMPARE(title->text(), QStringLiteral("<b>bold</b> <img src=x>"));
    record["joinCourseTitle"] = QString(200, QLatin1Char('w'));
    item.setMicroLecture(microLectureFromJson(record));
    // The 200 letters have no break between them, so a shorter text means the title was cut to
    // fit.
    QVERIFY(title->text().size() < 200);
}

// Starts with id 1 confirmed, unticks it, then ticks id 3 before id 2. The core should end up with
// 3, 2: the old list is replaced, and the order is that of ticking, not of the grid.
void TestMicroLecture::confirmReplacesList()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->microLectures = {chosen(1)};
    CMicroLectureSetting* chooser = openChooser(lectures(3));
    QVERIFY(chooser);
    // Checked before the tiles are waited for: the earlier choice is selected from the core, so
    // Confirm does not depend on the grid.
    QVERIFY(chooser->confirmButton()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(chooser->items().size(), 3, 30000);
    // The last confirmed choice is ticked; unticking it removes it by id from the rebuilt grid.
    QVERIFY(chooser->items().at(0)->checkBox()->isChecked());
    QCOMPARE(chooser->selection().size(), 1);
    chooser->items().at(0)->checkBox()->click();
    chooser->items().at(2)->checkBox()->click();
    chooser->items().at(1)->checkBox()->click();
    QTRY_COMPARE_WITH_TIMEOUT(chooser->selection().size(), 2, 30000);
    // Ticking changes the chooser's own selection; the core keeps the old list until Confirm.
    QCOMPARE(core->microLectures.size(), 1);
    QPointer<CMicroLectureSetting> guard(chooser);
    chooser->confirmButton()->click();
    // Checked without a wait, so the list has to be in the core by the time click() returns.
    QCOMPARE(core->microLectures.size(), 2);
    QCOMPARE(core->microLectures.at(0).joinCourseId, 3);
    QCOMPARE(core->microLectures.at(1).joinCourseId, 2);
    CStudyRoomManager* study = CStudyRoomManager::instance();
    QVERIFY(study->microLectureChosen);
    QVERIFY(study->isStudyTaskSettingShown());
    QVERIFY(!study->isMicroLectureSettingShown());
    // The chooser is hidden from the manager at once but may be deleted later, hence the wait.
    // From here on the raw pointer must not be used.
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 30000);
}

// The header button leaves without confirming. Id 1 is ticked beside id 2, yet the core must still
// hold id 2 alone and microLectureChosen must stay false.
void TestMicroLecture::headerKeepsList()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->microLectures = {chosen(2)};
    CMicroLectureSetting* chooser = openChooser(lectures(3));
    QVERIFY(chooser);
    QTRY_COMPARE_WITH_TIMEOUT(chooser->items().size(), 3, 30000);
    chooser->items().at(0)->checkBox()->click();
    QTRY_COMPARE_WITH_TIMEOUT(chooser->selection().size(), 2, 30000);
    chooser->headerButton()->click();
    QCOMPARE(core->microLectures.size(), 1);
    QCOMPARE(core->microLectures.at(0).joinCourseId, 2);
    CStudyRoomManager* study = CStudyRoomManager::instance();
    QVERIFY(!study->microLectureChosen);
    QVERIFY(study->isStudyTaskSettingShown());
    QVERIFY(!study->isMicroLectureSettingShown());

    // Back of an empty library returns to the task setting too, and changes nothing.
    chooser = openChooser(QByteArray("[]"));
    QVERIFY(chooser);
    QTRY_VERIFY_WITH_TIMEOUT(chooser->isShowingEmptyTip(), 30000);
    // The header button has already opened the task setting. It is closed here so that the check
    // below shows Back opening it again.
    study->closeStudyTaskSetting();
    chooser->backButton()->click();
    QCOMPARE(core->microLectures.size(), 1);
    QVERIFY(study->isStudyTaskSettingShown());
    QVERIFY(!study->isMicroLectureSettingShown());
}

// Five tiles, five cases: a good picture, bytes that are no picture, a file URL, a request left
// unanswered and no cover at all. The first shows its own picture, the next three the default
// cover and the last the "no cover" picture.
void TestMicroLecture::covers()
{
    m_http.setReply(QStringLiteral("/cover/good.png"), YqTestHttpServer::Reply::typed("image/png", pngOf(QSize(32, 18))));
    m_http.setReply(QStringLiteral("/cover/text.png"), YqTestHttpServer::Reply::typed("image/png", "not a picture"));
    // Keeps the request open without an answer, so this tile is still waiting when the chooser
    // closes.
    m_http.setReply(QStringLiteral("/cover/never.png"), YqTestHttpServer::Reply{200, {}, QByteArray(), 0, YqTestHttpServer::Mode::NeverAnswer});
    // A real picture on disk: a file URL must still not be read.
    QTemporaryFile local(QDir::tempPath() + QStringLiteral("/cover-XXXXXX.png"));
    QVERIFY(local.open());
    local.write(pngOf(QSize(40, 20)));
    // Writes the buffered bytes out, so that a client which did read the file would find a whole
    // picture of 40 by 20.
    local.flush();
    const QJsonArray list{entry(1, 60, true, true, m_http.url(QStringLiteral("/cover/good.png"))),
                          entry(2, 60, true, true, m_http.url(QStringLiteral("/cover/text.png"))),
                          entry(3, 60, true, true, QUrl::fromLocalFile(local.fileName()).toString()),
                          entry(4, 60, true, true, m_http.url(QStringLiteral("/cover/never.png"))),
                          entry(5, 60, true, true, QString())};
    CMicroLectureSetting* chooser = openChooser(listOf(list));
    QVERIFY(chooser);
    QTRY_COMPARE_WITH_TIMEOUT(chooser->items().size(), 5, 30000);
    // Looks the label up on each call, so that a repeated check sees the picture shown at that
    // moment.
    const auto cover = [chooser](int i) {
        return chooser->items().at(i)->findChild<CPixmapLabel*>(QStringLiteral("coverPanel"))->showPixmap();
    };
    const QImage defaultCover(QStringLiteral(":/res/images/studyroom/default_cover.png"));
    const QImage noCover(QStringLiteral(":/res/images/studyroom/no_cover.png"));
    // If the resources were missing, the comparisons below would be made against null images.
    QVERIFY(!defaultCover.isNull() && !noCover.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(cover(0).size(), QSize(32, 18), 30000);
    // Four requests are the list and three covers; the file URL and the empty one add none to the
    // expected number.
    QVERIFY(m_http.waitForRequests(4, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(!m_http.requests(QStringLiteral("/cover/text.png")).isEmpty(), 30000);
    QVERIFY(!m_http.requests(QStringLiteral("/cover/never.png")).isEmpty());
    // What did not decode, was not http(s) or has not arrived leaves the default cover.
    QTRY_VERIFY_WITH_TIMEOUT(chooser->items().at(1)->findChildren<QNetworkReply*>().isEmpty(), 30000);
    // QImage's comparison also looks at the pixel format, so the resource is converted to the
    // format of the shown picture first.
    QCOMPARE(cover(1).toImage(), defaultCover.convertToFormat(cover(1).toImage().format()));
    QCOMPARE(cover(2).toImage(), defaultCover.convertToFormat(cover(2).toImage().format()));
    QCOMPARE(cover(3).toImage(), defaultCover.convertToFormat(cover(3).toImage().format()));
    QCOMPARE(cover(4).toImage(), noCover.convertToFormat(cover(4).toImage().format()));
    // Closing the chooser with a cover still pending is safe.
    CStudyRoomManager::instance()->closeMicroLectureSetting();
}

// Creates a QApplication, which the widgets need before any of them is built.
QTEST_MAIN(TestMicroLecture)
#include "tst_microlecture.moc"
