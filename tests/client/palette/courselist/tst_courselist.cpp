// The courseware list: its sections, rows and kinds from the core's lists, its height, the choice
// messages, the media states, the rebuild after the lists change and the page bookkeeping.
#include "CCoursePanel.h"
#include "CYqYavCore.h"
#include "PaletteTestKit.h"
#include "WidgetFont.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace palettetest;

namespace {
// A reference into the core's single instance, not a copy: what a test writes here is what a panel
// reads, and it stays until init() clears it.
CoursewareState& lists() { return CYqYavCore::instance()->coursewareState; }

// docType depends on the suffix alone, in any case: REPORT.PDF gives 1, everything else 0, even
// notes.docx. Tests that want another type overwrite it afterwards.
CourseWareForTeacher document(const QString& name, const QString& hash, int pages = 3)
{
    CourseWareForTeacher doc;
    doc.name = name;
    doc.lesHash = hash;
    doc.pageCount = pages;
    doc.docType = name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? 1 : 0;
    doc.jsonText = QStringLiteral("{\"lesHash\":\"%1\"}").arg(hash);
    return doc;
}

CourseWareYql yql(int id, const QString& name)
{
    CourseWareYql record;
    record.stuCoursewareId = id;
    record.name = name;
    return record;
}

// The tests use status 3 for a file that is ready, 2 for one still converting and -1 for one
// removed; other numbers stand for states the panel does not know.
CourseWareVideo media(int id, const QString& name, int status)
{
    CourseWareVideo record;
    record.id = id;
    record.fileName = name;
    record.status = status;
    record.videoFile = QStringLiteral("http://127.0.0.1/%1").arg(id);
    record.jsonText = QStringLiteral("{\"id\":%1}").arg(id);
    return record;
}

// Finds the section titles by object name, so renaming those labels in the panel would make the
// lists here come back empty.
QStringList headers(CCoursePanel& panel)
{
    QStringList texts;
    for (QLabel* label : panel.findChildren<QLabel*>(QStringLiteral("headerItem")))
        texts << label->text();
    return texts;
}

// Skips rows already deleted, whose QPointer has become null, and returns the first match when ids
// repeat. Null means that no row has the id.
CCourseItem* rowById(CCoursePanel& panel, const QString& id)
{
    for (const QPointer<CCourseItem>& row : panel.items())
        if (row && row->itemId() == id)
            return row;
    return nullptr;
}

// Text that does not parse gives an empty object; its values then read as empty strings and zeros,
// so a bad message fails the comparisons instead of stopping the test.
QJsonObject jsonOf(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}
} // namespace

// The tests work on the core's shared lists: they fill them, let a panel build its rows through
// setupUI() or OnPanelShow(), click rows or call slots, and read back the signal, the current
// records or the lists. Records have to be in place before the panel is built, since the rows are
// made from what the lists hold at that time.
class TestCourseList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void emptyLessonOpensEmptyThenBuilds();
    void height_data();
    void height();
    void documentKinds_data();
    void documentKinds();
    void mediaRows();
    void mediaStates();
    void yqlChoice();
    void listsChangedRebuildAtNextShow();
    void pageBookkeeping();
    void lookupsLeaveRecordsOnMiss();
    void badInput();
    void elidedText();
    void rowsShowNamesAsPlainText();
    void rowsPaintNamesInTheClientsFont();
    void scrollHandleFollowsTheTheme_data();
    void scrollHandleFollowsTheTheme();
};

void TestCourseList::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    startTracker();
}

// Qt Test calls this before every test function and every data row, so records of one row cannot
// leak into the next. The result of takeEvents() is dropped on purpose: leftover events would
// spoil checks that expect exactly one or none.
void TestCourseList::init()
{
    lists().documentCoursewares.clear();
    lists().yqlCoursewares.clear();
    lists().videoCoursewares.clear();
    takeEvents();
}

void TestCourseList::emptyLessonOpensEmptyThenBuilds()
{
    QWidget anchor;
    anchor.setGeometry(300, 600, 40, 40);
    anchor.show();
    CCoursePanel panel(nullptr);
    // The third argument selects showing (true) or hiding (false); the anchor is the button the
    // panel is placed against.
    panel.OnPanelShow(&anchor, nullptr, true, nullptr);
    QCOMPARE(panel.courseWareNum(), 0);
    QVERIFY(panel.items().isEmpty());
    QVERIFY(headers(panel).isEmpty());
    panel.OnPanelShow(&anchor, nullptr, false, nullptr);

    // Added while the panel is hidden. The same panel object must pick the record up at its next
    // show, although its first show found nothing.
    lists().documentCoursewares << document(QStringLiteral("a.pdf"), QStringLiteral("h1"));
    panel.OnPanelShow(&anchor, nullptr, true, nullptr);
    QCOMPARE(panel.courseWareNum(), 1);
    QCOMPARE(headers(panel), QStringList{QStringLiteral("PPT&PDF文件")});
    // One row of 40 px and one section header of 33 px.
    QCOMPARE(panel.height(), 40 + 33);
    // Placed 10 px above the button, left edges aligned.
    const QPoint buttonTop = anchor.mapToGlobal(QPoint(0, 0));
    // With the button's top at y = 600 and a height of 73 the panel goes to 600 - 73 - 10 = 517.
    // Its height therefore has to be final before it is placed.
    QCOMPARE(panel.pos(), QPoint(buttonTop.x(), buttonTop.y() - panel.height() - 10));
}

// The height is 40 px per listed row plus 33 px per section header, limited to 345. Three sections
// with four rows give 160 + 99 = 259.
void TestCourseList::height_data()
{
    QTest::addColumn<int>("documents");
    QTest::addColumn<int>("yqls");
    QTest::addColumn<QList<int>>("mediaStates");
    QTest::addColumn<int>("height");
    QTest::newRow("one document") << 1 << 0 << QList<int>{} << 73;
    QTest::newRow("three sections") << 2 << 1 << QList<int>{3} << 4 * 40 + 3 * 33;
    // A section's header depends on its list having records, not on rows being left: one document
    // row and two headers make 40 + 66 = 106.
    QTest::newRow("every media removed still has its header") << 1 << 0 << QList<int>{-1, -1} << 40 + 2 * 33;
    // Uncapped this would be 10 * 40 + 2 * 33 = 466.
    QTest::newRow("ten rows in two sections capped") << 6 << 4 << QList<int>{} << 345;
}

void TestCourseList::height()
{
    QFETCH(int, documents);
    QFETCH(int, yqls);
    QFETCH(QList<int>, mediaStates);
    for (int i = 0; i < documents; ++i)
        lists().documentCoursewares << document(QStringLiteral("d%1.pdf").arg(i), QStringLiteral("h%1").arg(i));
    // Ids start at 100 here and at 200 for media, so no two records of a row share one.
    for (int i = 0; i < yqls; ++i)
        lists().yqlCoursewares << yql(100 + i, QStringLiteral("y%1").arg(i));
    for (int i = 0; i < mediaStates.size(); ++i)
        lists().videoCoursewares << media(200 + i, QStringLiteral("m%1.mp4").arg(i), mediaStates.at(i));
    CCoursePanel panel(nullptr);
    panel.setupUI();
    QTEST(panel.height(), "height");
    widgettest::saveShot(&panel, QStringLiteral("courselist-%1").arg(QTest::currentDataTag()));
    QCOMPARE(panel.width(), 235);
    for (const QPointer<CCourseItem>& row : panel.items())
        QCOMPARE(row->size(), QSize(235, 40));
    // Only a capped list scrolls.
    panel.show();
    auto* area = panel.findChild<QScrollArea*>();
    // The scroll range is worked out by the layout after the show, so the comparison is retried
    // for up to 10 s. Both sides are booleans: a capped list must scroll, and an uncapped one must
    // not.
    QTRY_COMPARE_WITH_TIMEOUT(area->verticalScrollBar()->maximum() > 0, panel.height() == 345, 10000);
}

// Kinds: 1 for pdf, 0 for ppt and pptx, 5 for all else. slides.pptx and notes.docx both carry
// docType 0 yet expect different kinds, so the row's kind has to come from the name's suffix.
void TestCourseList::documentKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("pdf in capitals") << "REPORT.PDF" << 1;
    QTest::newRow("pptx") << "slides.pptx" << 0;
    QTest::newRow("ppt mixed case") << "slides.PpT" << 0;
    QTest::newRow("docx") << "notes.docx" << 5;
    QTest::newRow("no extension") << "notes" << 5;
    QTest::newRow("empty name") << "" << 5;
    QTest::newRow("pdf inside the name") << "x.pdf.txt" << 5;
}

// Follows one choice from the click to its effects: the signal with kind and message, the panel's
// current document, the panel hiding itself and one tracked event.
void TestCourseList::documentKinds()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    lists().documentCoursewares << document(name, QStringLiteral("hash-1"), 12);
    CCoursePanel panel(nullptr);
    panel.setupUI();
    CCourseItem* row = rowById(panel, QStringLiteral("hash-1"));
    QVERIFY(row);
    QCOMPARE(row->courseType(), kind);
    QCOMPARE(row->iconButton()->icon().isNull(), false);

    // Shown first so that the check for the hidden panel after the click means something.
    panel.show();
    QSignalSpy chosen(&panel, &CCoursePanel::CourseEventChanged);
    row->click();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), kind);
    const QString message = chosen.at(0).at(1).toString();
    // An unsupported document still answers the click, but with an empty JSON object, and it does
    // not become the current document.
    if (kind == 5) {
        QCOMPARE(message, QStringLiteral("{}"));
        QVERIFY(panel.currentDocument.lesHash.isEmpty());
    } else {
        const QJsonObject json = jsonOf(message);
        QCOMPARE(json.value("id").toString(), QStringLiteral("hash-1"));
        // Name and type are the same for kinds 0 and 1: a pptx is announced as "PPT" with type
        // "pdf" as well. The receiver tells them apart by the signal's first argument.
        QCOMPARE(json.value("name").toString(), QStringLiteral("PPT"));
        QCOMPARE(json.value("type").toString(), QStringLiteral("pdf"));
        QCOMPARE(json.value("page").toInt(), 1);
        QCOMPARE(json.value("pageTotal").toInt(), 12);
        QCOMPARE(json.value("data").toString(), QStringLiteral("{\"lesHash\":\"hash-1\"}"));
        QCOMPARE(panel.currentDocument.lesHash, QStringLiteral("hash-1"));
    }
    QVERIFY(!panel.isVisible());
    // A document choice is tracked once whatever its kind; for the unsupported kind the event goes
    // out with an empty id.
    const QList<TrackedEvent> events = takeTrackedEvents();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).id, QStringLiteral("xw_ls_zyk"));
    QCOMPARE(events.at(0).params.value("type"), QStringLiteral("json_int|%1").arg(kind));
    QCOMPARE(events.at(0).params.value("id"), kind == 5 ? QString() : QStringLiteral("hash-1"));
}

// Four records in four states: ready, converting, unknown and removed. They show which are listed,
// which can be chosen and what a choice leaves in currentMedia.
void TestCourseList::mediaRows()
{
    lists().videoCoursewares << media(1, QStringLiteral("song.MP3"), 3) << media(2, QStringLiteral("clip.mp4"), 2)
                             << media(3, QStringLiteral("film.mov"), 7) << media(4, QStringLiteral("gone.mp4"), -1);
    CCoursePanel panel(nullptr);
    panel.setupUI();
    // The removed record gets neither a row nor a place in the count.
    QCOMPARE(panel.courseWareNum(), 3);
    QCOMPARE(headers(panel), QStringList{QStringLiteral("音视频文件")});
    QVERIFY(!rowById(panel, QStringLiteral("4")));
    widgettest::saveShot(&panel, QStringLiteral("courselist-media"));

    CCourseItem* song = rowById(panel, QStringLiteral("1"));
    CCourseItem* clip = rowById(panel, QStringLiteral("2"));
    CCourseItem* film = rowById(panel, QStringLiteral("3"));
    // Suffix decides here as well, in any case: mp3 gives 2, mp4 gives 3 and mov, which is not
    // supported, gives 5.
    QCOMPARE(song->courseType(), 2);
    QCOMPARE(clip->courseType(), 3);
    QCOMPARE(film->courseType(), 5);
    // Converting: tagged, narrower name; an unknown state is listed without the tag.
    QVERIFY(clip->isConverting());
    QVERIFY(!clip->convertTag()->isHidden());
    // The tag takes 40 px from the name, 165 down to 125.
    QCOMPARE(clip->nameArea()->width(), 125);
    QVERIFY(!film->isConverting());
    QVERIFY(film->convertTag()->isHidden());
    QCOMPARE(film->nameArea()->width(), 165);

    panel.show();
    QSignalSpy chosen(&panel, &CCoursePanel::CourseEventChanged);
    // A converting row ignores the click altogether: no signal, and the panel stays open for
    // another choice.
    clip->click();
    QCOMPARE(chosen.size(), 0);
    QVERIFY(panel.isVisible());

    song->click();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 2);
    const QJsonObject json = jsonOf(chosen.at(0).at(1).toString());
    QCOMPARE(json.value("type").toString(), QStringLiteral("mp3"));
    QCOMPARE(json.value("data").toString(), QStringLiteral("{\"id\":1}"));
    QCOMPARE(panel.currentMedia.id, 1);
    QCOMPARE(panel.currentMedia.videoFile, QStringLiteral("http://127.0.0.1/1"));
    QVERIFY(!panel.isVisible());

    // The choice before hid the panel, so it has to be opened again.
    panel.show();
    film->click();
    QCOMPARE(chosen.last().at(0).toInt(), 5);
    QCOMPARE(chosen.last().at(1).toString(), QStringLiteral("{}"));
    // An unsupported file does not replace the current one, which is still the song.
    QCOMPARE(panel.currentMedia.id, 1);
    // Unlike documents, media choices leave no tracked event.
    QVERIFY(takeTrackedEvents().isEmpty());
}

void TestCourseList::mediaStates()
{
    lists().documentCoursewares << document(QStringLiteral("a.pdf"), QStringLiteral("h"));
    lists().videoCoursewares << media(5, QStringLiteral("clip.mp4"), 2) << media(6, QStringLiteral("other.mp4"), 3);
    CCoursePanel panel(nullptr);
    panel.setupUI();
    // Three rows and two headers: 120 + 66 = 186.
    QCOMPARE(panel.height(), 3 * 40 + 2 * 33);

    CYqYavCore::instance()->updateVideoStatus(5, 3);
    // updateVideoStatus() changes the core's record; this call makes the panel take the new state
    // over into its existing rows, without a rebuild.
    panel.onCourseVideoStatusChanged();
    // This pointer is used again at the end, after two more updates, so the row object has to
    // survive them.
    CCourseItem* clip = rowById(panel, QStringLiteral("5"));
    QVERIFY(!clip->isConverting());
    QVERIFY(clip->convertTag()->isHidden());
    QCOMPARE(clip->nameArea()->width(), 165);

    CYqYavCore::instance()->updateVideoStatus(6, -1);
    panel.onCourseVideoStatusChanged();
    // The removed row is hidden and not deleted: it can still be found by its id, while count and
    // height go down by one row, from 186 to 146.
    QVERIFY(rowById(panel, QStringLiteral("6"))->isHidden());
    QCOMPARE(panel.courseWareNum(), 2);
    QCOMPARE(panel.height(), 2 * 40 + 2 * 33);

    // A state other than -1 and 3 leaves the row as it is.
    CYqYavCore::instance()->updateVideoStatus(5, 2);
    panel.onCourseVideoStatusChanged();
    QVERIFY(!clip->isConverting());
}

// Two records share id 17. Each keeps its own row, but a choice is looked up by id, so a click on
// the first row yields the second record.
void TestCourseList::yqlChoice()
{
    CourseWareYql first = yql(17, QStringLiteral("first"));
    CourseWareYql second = yql(17, QStringLiteral("second"));
    second.opened = true;
    lists().yqlCoursewares << first << second << yql(18, QStringLiteral("other"));
    CCoursePanel panel(nullptr);
    panel.setupUI();
    QCOMPARE(headers(panel), QStringList{QStringLiteral("YQL课件")});
    QCOMPARE(panel.items().size(), 3);
    QCOMPARE(panel.items().at(0)->courseType(), 4);

    panel.show();
    QSignalSpy chosen(&panel, &CCoursePanel::CourseEventChanged);
    panel.items().at(0)->click();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 4);
    // Kind 4 sends an empty text, not the {} of an unsupported file; the receiver has to take the
    // record from currentYql.
    QCOMPARE(chosen.at(0).at(1).toString(), QString());
    // The last match wins, without its opened flag.
    QCOMPARE(panel.currentYql.name, QStringLiteral("second"));
    QCOMPARE(panel.currentYql.opened, false);
    QVERIFY(takeTrackedEvents().isEmpty());
}

void TestCourseList::listsChangedRebuildAtNextShow()
{
    QWidget anchor;
    anchor.setGeometry(300, 600, 40, 40);
    anchor.show();
    lists().documentCoursewares << document(QStringLiteral("a.pdf"), QStringLiteral("h1"));
    CCoursePanel panel(nullptr);
    panel.OnPanelShow(&anchor, nullptr, true, nullptr);
    QCOMPARE(panel.items().size(), 1);
    // Hidden before the list changes, so that the next show is what triggers the rebuild.
    panel.OnPanelShow(&anchor, nullptr, false, nullptr);

    // A document added in the lesson appears at the next show.
    lists().documentCoursewares << document(QStringLiteral("b.pptx"), QStringLiteral("h2"));
    panel.OnPanelShow(&anchor, nullptr, true, nullptr);
    QCOMPARE(panel.items().size(), 2);
    QVERIFY(rowById(panel, QStringLiteral("h2")));
    QCOMPARE(panel.height(), 2 * 40 + 33);

    // Unchanged lists keep the rows.
    const QPointer<CCourseItem> kept = panel.items().at(0);
    panel.OnPanelShow(&anchor, nullptr, true, nullptr);
    QVERIFY(kept);
    QCOMPARE(panel.items().at(0), kept);
}

// No panel is built here: the page calls work on the core's lists directly and do not need rows. A
// new record starts at page 1.
void TestCourseList::pageBookkeeping()
{
    lists().documentCoursewares << document(QStringLiteral("a.pdf"), QStringLiteral("h1"))
                                << document(QStringLiteral("b.pdf"), QStringLiteral("h1"));
    lists().yqlCoursewares << yql(17, QStringLiteral("x")) << yql(17, QStringLiteral("y")) << yql(18, QStringLiteral("z"));
    CCoursePanel panel(nullptr);

    // For kind 4 the id text is matched as a number, and every record with it gets the page; the
    // one with id 18 keeps its 1.
    panel.updateCourseCurrentPage(4, QStringLiteral("17"), 3);
    QCOMPARE(lists().yqlCoursewares.at(0).currentPage, 3);
    QCOMPARE(lists().yqlCoursewares.at(1).currentPage, 3);
    QCOMPARE(lists().yqlCoursewares.at(2).currentPage, 1);

    // Documents are matched by hash, again all of them, unlike UpdatePageNum further down.
    panel.updateCourseCurrentPage(1, QStringLiteral("h1"), 5);
    QCOMPARE(lists().documentCoursewares.at(0).currentPage, 5);
    QCOMPARE(lists().documentCoursewares.at(1).currentPage, 5);

    // The id may also be passed as a number.
    panel.updateCourseCurrentPage(4, 18, 2);
    QCOMPARE(lists().yqlCoursewares.at(2).currentPage, 2);

    // Kinds that keep no page must change nothing, even though both ids exist in the lists.
    for (int kind : {2, 3, 5, -1}) {
        panel.updateCourseCurrentPage(kind, QStringLiteral("h1"), 9);
        panel.updateCourseCurrentPage(kind, QStringLiteral("17"), 9);
    }
    QCOMPARE(lists().documentCoursewares.at(0).currentPage, 5);
    QCOMPARE(lists().yqlCoursewares.at(0).currentPage, 3);

    // UpdatePageNum writes the first document with the record's hash, not for a type above 4.
    CourseWareForTeacher record = document(QStringLiteral("a.pdf"), QStringLiteral("h1"));
    record.currentPage = 7;
    panel.UpdatePageNum(record);
    QCOMPARE(lists().documentCoursewares.at(0).currentPage, 7);
    QCOMPARE(lists().documentCoursewares.at(1).currentPage, 5);
    record.docType = 5;
    record.currentPage = 8;
    panel.UpdatePageNum(record);
    QCOMPARE(lists().documentCoursewares.at(0).currentPage, 7);
}

// A lookup that finds nothing leaves the current record as it was, so a caller cannot tell a miss
// from a hit without comparing the id.
void TestCourseList::lookupsLeaveRecordsOnMiss()
{
    lists().documentCoursewares << document(QStringLiteral("a.pdf"), QStringLiteral("Hash"));
    lists().videoCoursewares << media(9, QStringLiteral("c.mp4"), 3);
    CCoursePanel panel(nullptr);
    panel.GetCourseWareItemById(1, QStringLiteral("Hash"));
    QCOMPARE(panel.currentDocument.lesHash, QStringLiteral("Hash"));
    panel.GetCourseWareItemById(0, QStringLiteral("hash")); // case matters
    // The hash is right but kind 2 is not a document, so this lookup is a miss as well.
    panel.GetCourseWareItemById(2, QStringLiteral("Hash"));
    QCOMPARE(panel.currentDocument.lesHash, QStringLiteral("Hash"));

    // Id 9 exists, yet these kinds do not search the media list; currentMedia keeps its initial id
    // 0.
    for (int kind : {0, 1, 5})
        panel.GetCourseWareAVItemById(kind, QStringLiteral("9"));
    QCOMPARE(panel.currentMedia.id, 0);
    panel.GetCourseWareAVItemById(4, QStringLiteral("9"));
    QCOMPARE(panel.currentMedia.id, 9);
    // Text that is no number must not be taken for id 0 or clear the record found before.
    panel.GetCourseWareAVItemById(3, QStringLiteral("not a number"));
    QCOMPARE(panel.currentMedia.id, 9);

    panel.setCurrentYqlItem(QStringLiteral("404"));
    QCOMPARE(panel.currentYql.stuCoursewareId, 0);
}

void TestCourseList::badInput()
{
    // Empty names, duplicate ids, page counts at or below 0, media states outside the known ones.
    lists().documentCoursewares << document(QString(), QStringLiteral("dup"), 0) << document(QStringLiteral("x.pdf"), QStringLiteral("dup"), -4);
    lists().yqlCoursewares << yql(0, QString()) << yql(0, QString());
    lists().videoCoursewares << media(0, QString(), 99) << media(0, QString(), 2) << media(-3, QStringLiteral("a.mp3"), 0);
    CCoursePanel panel(nullptr);
    panel.setupUI();
    // 2 + 2 + 3 records, none of them in state -1, so all are listed, duplicates and nameless ones
    // too. Seven rows and three headers come to 280 + 99 = 379, which is capped.
    QCOMPARE(panel.courseWareNum(), 7);
    QCOMPARE(panel.items().size(), 7);
    QCOMPARE(panel.height(), 345);
    panel.show();
    QSignalSpy chosen(&panel, &CCoursePanel::CourseEventChanged);
    for (const QPointer<CCourseItem>& row : panel.items()) {
        // Needed in every round, because a successful choice hides the panel.
        panel.show();
        row->click();
    }
    // Every row but the converting one answers.
    QCOMPARE(chosen.size(), 6);
    CYqYavCore::instance()->updateVideoStatus(0, -1);
    panel.onCourseVideoStatusChanged();
    // Two media records share id 0, so the check asks only that at least one row has gone.
    QVERIFY(panel.courseWareNum() < 7);
}

// A text that fits comes back unchanged; a longer one is cut so that it stays within the width
// with the ellipsis character U+2026 included.
void TestCourseList::elidedText()
{
    QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const QString shortText = QStringLiteral("short");
    QCOMPARE(GetElidedText(font, shortText, metrics.horizontalAdvance(shortText) + 1), shortText);
    const QString longText = QStringLiteral("a rather long courseware name that cannot fit");
    const QString elided = GetElidedText(font, longText, 80);
    QVERIFY(elided.endsWith(QChar(0x2026)));
    QVERIFY(metrics.horizontalAdvance(elided) <= 80);
}

void TestCourseList::rowsShowNamesAsPlainText()
{
    lists().documentCoursewares << document(QStringLiteral("<b>bold</b>.pdf"), QStringLiteral("h"));
    CCoursePanel panel(nullptr);
    panel.setupUI();
    CCourseItem* row = rowById(panel, QStringLiteral("h"));
    // The name is kept as given; neither the tags nor the suffix are stripped.
    QCOMPARE(row->name(), QStringLiteral("<b>bold</b>.pdf"));
    for (QLabel* header : panel.findChildren<QLabel*>(QStringLiteral("headerItem")))
        QCOMPARE(header->textFormat(), Qt::PlainText);
    // The name is painted in the name area: the tag characters leave ink there.
    const QImage image = widgettest::painted(row);
    QVERIFY(widgettest::inkPixels(image, QRect(50, 0, 165, 40), QColor(40, 40, 40)) > 0);
}

void TestCourseList::rowsPaintNamesInTheClientsFont()
{
    // Previously "PingFang SC", which Debian lacks: another font drew the name.
    lists().documentCoursewares << document(QStringLiteral("Zed.pdf"), QStringLiteral("z"));
    CCoursePanel panel(nullptr);
    panel.setupUI();
    CCourseItem* row = rowById(panel, QStringLiteral("z"));
    QVERIFY(row);
    // A list with exactly one family: no part of the name may be drawn in a fallback font.
    QCOMPARE(YqPaintedTexts::familiesOf(row, QStringLiteral("Zed")), QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
}

void TestCourseList::scrollHandleFollowsTheTheme_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("handle");
    QTest::newRow("light") << "rgba(0, 0, 0, 0.2)" << "rgba(0, 0, 0, 0.2)";
    // An empty theme colour must not end up in the sheet, where it would leave an invalid rule; a
    // translucent white takes its place.
    QTest::newRow("no theme read yet") << "" << "rgba(255, 255, 255, 0.2)";
}

void TestCourseList::scrollHandleFollowsTheTheme()
{
    QFETCH(QString, theme);
    QFETCH(QString, handle);
    // A reference into the live configuration, which the whole process shares; the old value is
    // kept so that it can be put back.
    QString& colour = CYqYavCore::instance()->appConfig.appTheme.textColor3;
    const QString kept = colour;
    colour = theme;
    lists().documentCoursewares << document(QStringLiteral("a.pdf"), QStringLiteral("h"));
    CCoursePanel panel(nullptr);
    panel.setupUI();
    // Restored before the first check, since a failing check leaves the function at once. By now
    // setupUI() has already written the colour into the sheet.
    colour = kept;
    const QString sheet = panel.findChild<QScrollArea*>()->styleSheet();
    QVERIFY2(sheet.contains(QStringLiteral("QScrollBar::handle:vertical{width:5px;min-height:50px;max-height:50px;border-radius:2px;background:%1;}").arg(handle)),
             qPrintable(sheet));
}

// The application object made here has to exist before any panel, so the tests create their
// widgets inside the slots.
QTEST_MAIN(TestCourseList)
#include "tst_courselist.moc"
