// The palette bar: tools and their messages, page turns and requests per course type, opening
// and closing documents and own coursewares, the restore after joining, and the looks that
// follow the state. Course messages are compared byte for byte with golden files.
#include "CCirclePanel.h"
#include "CClearPanel.h"
#include "CCoursePanel.h"
#include "CEraserPanel.h"
#include "CLinePanel.h"
#include "CPaletteButton.h"
#include "CPaletteWidget.h"
#include "CPenPanel.h"
#include "CYqYavCore.h"
#include "PaletteTestKit.h"
#include "WidgetFont.h"
#include "paintedtexts/YqPaintedTexts.h"
#include "logcapture/YqLogCapture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a document record for the core's list or for the panel's current item. The hash doubles
// as the id that course messages carry. The extension depends on the kind: 1 gives ".pdf" and any
// other value ".ppt", so document("B", 3, 0) is named "B.ppt". The page position and the opened
// fields keep their defaults, and the tests count on the position starting at 1.
CourseWareForTeacher document(const QString& hash, int pages, int kind, const QString& json = QStringLiteral("{\"k\":1}"))
{
    CourseWareForTeacher d;
    d.lesHash = hash;
    d.name = hash + (kind == 1 ? QStringLiteral(".pdf") : QStringLiteral(".ppt"));
    d.pageCount = pages;
    d.docType = kind;
    d.jsonText = json;
    return d;
}

// Builds an own courseware with two separate ids. The first is the one OnYqlChange takes and the
// core stores as the current id; the second is the one that goes out as "id" in the message. Keep
// them different in test data: with yql(3, 33, 2) a mix-up shows as "3" against "33".
CourseWareYql yql(int id, int hfive, int pages)
{
    CourseWareYql y;
    y.stuCoursewareId = id;
    y.coursewareHfiveId = hfive;
    y.pageCount = pages;
    y.name = QStringLiteral("yql %1").arg(id);
    y.jsonText = QStringLiteral("{\"yql\":%1}").arg(id);
    return y;
}

// Text that is not a JSON object gives an empty object, so a lookup on a malformed message yields
// an empty or zero value and the comparison after it fails there, not here.
QJsonObject parsed(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// Each test, and each data row, gets a new palette from init(), but the core behind it is one
// shared instance. Tests put their input into that core and into the course panel's current items,
// call the palette, then read the two signal spies, the tracked events and the core again.
class TestPaletteWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reclickSendsAndTracksAgain();
    void clearSendsOwnEmptyMessageThenPanelsOnRequest();
    void panelSelectTakesToolWithoutSecondMessage();
    void pageRequests_data();
    void pageRequests();
    void draftArrowsAtTheBounds();
    void documentNameFollowsTheOperation();
    void noCourseType();
    void tutorPagesThePreLessonDocument();
    void negativePageTotalShownAndStoredAsOne();
    void pageBoxInTheClientsFont();
    void closingAmongOpenDocuments_data();
    void closingAmongOpenDocuments();
    void nothingLeftToShowSendsNothing();
    void yqlEmptyOnce();
    void pendingAnswerBeforeAnotherItemOnly();
    void unusualTextsCarriedAsTheSameText();
    void loggedCourseMessageLeavesOutData();
    void segmentRounding_data();
    void segmentRounding();
    void resourceButton_data();
    void resourceButton();
    void penToEraserClearsColourMark();
    void courseTypeButtons();

private:
    void resetCore();
    QString lastCourseMessage() const;
    // Convenient for checks on single fields; where the exact bytes count, use
    // lastCourseMessage(), because parsing drops key order and spacing.
    QJsonObject lastCourse() const { return parsed(lastCourseMessage()); }
    // Counts each emission of sendYqlMessage, whatever event name it carries, so a check for an
    // unchanged count also catches messages that are not course events.
    int courseMessages() const { return m_course ? m_course->count() : 0; }

    // Owns the palette as its Qt child, so deleting this widget deletes the palette too.
    QWidget* m_parent = nullptr;
    CPaletteWidget* m_palette = nullptr;
    // First argument of a recorded signal is the event name, second the message text; both spies
    // share this layout.
    QSignalSpy* m_tool = nullptr;
    QSignalSpy* m_course = nullptr;
};

// Runs once, before init() makes the first widget, so the font setting and the tracker are in
// place for every palette built later.
void TestPaletteWidget::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    palettetest::startTracker();
}

// The core outlives the single tests, so what one of them leaves there would reach the next. A
// test that changes a core field other than these has to have it added here.
void TestPaletteWidget::resetCore()
{
    CYqYavCore* core = CYqYavCore::instance();
    // Assigning a fresh state clears the lists, the current id and the pending answer in one step.
    // The object itself stays the same, so references to it remain valid.
    core->coursewareState = CoursewareState();
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
}

// The order matters: the core is reset before the palette is built, so that construction meets a
// known state, and the spies come after it, so that signals emitted during construction are not
// counted.
void TestPaletteWidget::init()
{
    resetCore();
    m_parent = new QWidget;
    m_parent->resize(1280, 720);
    m_palette = new CPaletteWidget(false, m_parent);
    m_palette->setGeometry(0, 660, 1280, 60);
    m_tool = new QSignalSpy(m_palette, &CPaletteWidget::sendPaletteMessage);
    m_course = new QSignalSpy(m_palette, &CPaletteWidget::sendYqlMessage);
    // Drops events recorded so far; the tests compare complete lists of ids, and a leftover would
    // make them fail.
    palettetest::takeTrackedEvents();
}

// Also runs after a failed test, because Qt Test calls it whatever the outcome. The pointers are
// set to null so that nothing refers to the deleted objects until init() fills them again.
void TestPaletteWidget::cleanup()
{
    delete m_tool;
    delete m_course;
    m_tool = m_course = nullptr;
    delete m_parent;
    m_parent = nullptr;
    m_palette = nullptr;
}

// Looks at the newest emission alone. If that one is not a course event the result is a null
// string; there is no search back to an earlier course event, so call it right after the action
// under test.
QString TestPaletteWidget::lastCourseMessage() const
{
    if (!m_course || m_course->isEmpty())
        return QString();
    const QList<QVariant> last = m_course->last();
    return last.at(0).toString() == QLatin1String("COURSE_EVENT") ? last.at(1).toString() : QString();
}

// A click on the tool already chosen is not swallowed: two clicks give two identical messages and
// two tracked "ral" events, while the palette type stays Line.
void TestPaletteWidget::reclickSendsAndTracksAgain()
{
    QPushButton* line = m_palette->toolButton(CPaletteWidget::Line);
    line->click();
    line->click();
    QCOMPARE(m_tool->count(), 2);
    QCOMPARE(m_tool->at(0).at(0).toString(), QStringLiteral("PALETTE_EVENT"));
    QCOMPARE(m_tool->at(0).at(1), m_tool->at(1).at(1));
    QCOMPARE(parsed(m_tool->at(1).at(1).toString()).value("type").toString(), QStringLiteral("line_edit"));
    QStringList ids;
    for (const auto& e : palettetest::takeTrackedEvents())
        ids << e.id;
    QCOMPARE(ids, (QStringList{"ral", "ral"}));
    QCOMPARE(m_palette->paletteType(), int(CPaletteWidget::Line));
}

// The click on Clear sends a message without any fields and tracks nothing. The real content comes
// later, when onGetCurrentPaletteMsg() makes the clear panel emit its message and the palette
// passes it on.
void TestPaletteWidget::clearSendsOwnEmptyMessageThenPanelsOnRequest()
{
    m_palette->toolButton(CPaletteWidget::Clear)->click();
    QCOMPARE(m_tool->count(), 1);
    QCOMPARE(parsed(m_tool->at(0).at(1).toString()), QJsonObject());
    QVERIFY(palettetest::takeTrackedEvents().isEmpty());

    // Created after the click, so its count of 1 belongs to the request alone.
    QSignalSpy panel(m_palette->clearPanel(), &CClearPanel::PaletteEventChanged);
    m_palette->onGetCurrentPaletteMsg();
    QCOMPARE(panel.count(), 1);
    QCOMPARE(m_tool->count(), 2);
    // The forwarded text must equal the panel's own text exactly, with no re-encoding on the way.
    QCOMPARE(m_tool->at(1).at(1).toString(), panel.at(0).at(0).toString());
    QVERIFY(!parsed(m_tool->at(1).at(1).toString()).value("type").toString().isEmpty());
    QVERIFY(palettetest::takeTrackedEvents().isEmpty());
}

// Emits the panels' signals directly, without clicking any option, to test the palette's side by
// itself. The second argument is the select flag: true makes the panel's tool the current one,
// false leaves the tool as it is.
void TestPaletteWidget::panelSelectTakesToolWithoutSecondMessage()
{
    // Starts from another tool, so that the switch to Line is a real change and the type signal is
    // due once.
    m_palette->toolButton(CPaletteWidget::Point)->click();
    m_tool->clear();
    palettetest::takeTrackedEvents();
    QSignalSpy types(m_palette, &CPaletteWidget::PaletteTypeChanged);
    emit m_palette->linePanel()->PaletteEventChanged(QStringLiteral("{\"type\":\"linearrow_edit\"}"), true);
    // One message, not two: the panel's text is forwarded, and taking the tool this way adds
    // neither the message nor the tracked event that a click on the tool button would.
    QCOMPARE(m_tool->count(), 1);
    QCOMPARE(m_palette->paletteType(), int(CPaletteWidget::Line));
    QCOMPARE(types.count(), 1);
    QVERIFY(palettetest::takeTrackedEvents().isEmpty());

    // Asked for by the palette (select false): only forwarded.
    emit m_palette->penPanel()->PaletteEventChanged(QStringLiteral("{\"type\":\"brush\"}"), false);
    QCOMPARE(m_tool->count(), 2);
    QCOMPARE(m_palette->paletteType(), int(CPaletteWidget::Line));
}

// The rows sit on both sides of each bound: 1 to 100 for the draft board, 1 to 5 for the document
// and 1 to 3 for the own courseware, as the page counts in the test body set them.
void TestPaletteWidget::pageRequests_data()
{
    QTest::addColumn<int>("courseType");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("draft 0") << 2 << 0 << false;
    QTest::newRow("draft 1") << 2 << 1 << true;
    QTest::newRow("draft 100") << 2 << 100 << true;
    QTest::newRow("draft 101") << 2 << 101 << false;
    QTest::newRow("draft negative") << 2 << -3 << false;
    QTest::newRow("document 0") << 1 << 0 << false;
    QTest::newRow("document last") << 1 << 5 << true;
    QTest::newRow("document past last") << 1 << 6 << false;
    // The largest 32-bit int: a bound check that added 1 to the requested page would overflow
    // here.
    QTest::newRow("document huge") << 1 << 2147483647 << false;
    QTest::newRow("own courseware 0") << 0 << 0 << false;
    QTest::newRow("own courseware last") << 0 << 3 << true;
    QTest::newRow("own courseware past last") << 0 << 4 << false;
}

// Fills all sources at once and lets the course type decide which of them the page applies to. An
// accepted page must appear in the message, in the page box and in the core; a refused one sends
// nothing and leaves page 1 in force.
void TestPaletteWidget::pageRequests()
{
    QFETCH(int, courseType);
    QFETCH(int, page);
    QFETCH(bool, accepted);
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.documentCoursewares = {document("D1", 5, 1)};
    state.yqlCoursewares = {yql(11, 511, 3)};
    // The panel holds its own current item, separate from the entry in the core's list, so both
    // have to be set up. The checks at the end read the list entry, which shows that a page turn
    // is carried back to it.
    m_palette->coursePanel()->currentDocument = state.documentCoursewares.first();
    m_palette->coursePanel()->currentYql = state.yqlCoursewares.first();
    state.coursewareKind = courseType;
    m_palette->onCoursePageChanged(page);
    QCOMPARE(courseMessages(), accepted ? 1 : 0);
    if (!accepted) {
        QCOMPARE(m_palette->currCourseNum(), 1);
        return;
    }
    const QJsonObject message = lastCourse();
    QCOMPARE(message.value("page").toInt(), page);
    QCOMPARE(message.value("courseProgress").toString(), QStringLiteral("IN_LESSON"));
    QCOMPARE(m_palette->currCourseNum(), page);
    QCOMPARE(m_palette->pageEdit()->text(), QString::number(page));
    // The core's records follow the page.
    if (courseType == 1)
        QCOMPARE(state.documentCoursewares.first().currentPage, page);
    else if (courseType == 0)
        QCOMPARE(state.yqlCoursewares.first().currentPage, page);
    else
        QCOMPARE(state.boardPage, page);
}

// Walks the draft board over its upper bound and then to its lower one. OnLastPageClicked() means
// the page before, not the final page, so at page 1 it is the "last" arrow that takes the bound
// look.
void TestPaletteWidget::draftArrowsAtTheBounds()
{
    CYqYavCore::instance()->coursewareState.coursewareKind = 2;
    m_palette->onCoursePageChanged(99);
    QCOMPARE(m_palette->nextPageButton()->styleSheet(), CPaletteWidget::arrowUsableStyle());
    m_palette->OnNextPageClicked();
    QCOMPARE(lastCourse().value("page").toInt(), 100);
    QCOMPARE(m_palette->nextPageButton()->styleSheet(), CPaletteWidget::arrowBoundStyle());
    QCOMPARE(m_palette->nextPageButton()->cursor().shape(), Qt::ForbiddenCursor);
    const int sent = courseMessages();
    // At page 100 a further step must neither send a message nor change the look of the arrow.
    m_palette->OnNextPageClicked();
    QCOMPARE(courseMessages(), sent);
    QCOMPARE(m_palette->nextPageButton()->styleSheet(), CPaletteWidget::arrowBoundStyle());
    m_palette->onCoursePageChanged(1);
    QCOMPARE(m_palette->lastPageButton()->styleSheet(), CPaletteWidget::arrowBoundStyle());
    QCOMPARE(m_palette->nextPageButton()->styleSheet(), CPaletteWidget::arrowUsableStyle());
    m_palette->OnLastPageClicked();
    // The one extra message is the jump to page 1; the click back from there adds none.
    QCOMPARE(courseMessages(), sent + 1);
}

// Takes a four-page PDF through pages 2, 1, 3 and 4 by three routes: the next arrow, the previous
// arrow and a direct request. Each of the three has its own golden file because the message text
// depends on the operation, not just on the page.
void TestPaletteWidget::documentNameFollowsTheOperation()
{
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.documentCoursewares = {document("Pd", 4, 1)};
    m_palette->coursePanel()->currentDocument = state.documentCoursewares.first();
    state.coursewareKind = 1;
    m_palette->OnNextPageClicked();
    // Receives the description of a mismatch, which QVERIFY2 then prints; the same string serves
    // the three comparisons.
    QString why;
    QVERIFY2(palettetest::matchesGolden(QStringLiteral(YQ_GOLDEN_DIR), QStringLiteral("pdf-next"), lastCourseMessage(), &why),
             qPrintable(why));
    m_palette->OnLastPageClicked();
    QVERIFY2(palettetest::matchesGolden(QStringLiteral(YQ_GOLDEN_DIR), QStringLiteral("pdf-previous"), lastCourseMessage(), &why),
             qPrintable(why));
    m_palette->onCoursePageChanged(3);
    QVERIFY2(palettetest::matchesGolden(QStringLiteral(YQ_GOLDEN_DIR), QStringLiteral("pdf-request"), lastCourseMessage(), &why),
             qPrintable(why));
    // Next page up to the last: the next arrow takes its bound look.
    m_palette->OnNextPageClicked();
    QCOMPARE(lastCourse().value("page").toInt(), 4);
    QCOMPARE(m_palette->nextPageButton()->styleSheet(), CPaletteWidget::arrowBoundStyle());
    // A document kind other than PPT or PDF sends nothing.
    m_palette->coursePanel()->currentDocument.docType = 5;
    // The document stands on page 4 of 4, so going back and asking for page 1 would both be valid
    // moves. The changed kind alone is what stops them.
    const int sent = courseMessages();
    m_palette->OnLastPageClicked();
    m_palette->onCoursePageChanged(1);
    QCOMPARE(courseMessages(), sent);
}

// With the type at -1 the page number and the page total are both 0. The two arrows then differ:
// next sends nothing, while previous sends a message holding just the course progress and records
// its "rcpp" event. A direct page request is sent as well, even though the total is 0.
void TestPaletteWidget::noCourseType()
{
    CYqYavCore::instance()->coursewareState.coursewareKind = -1;
    QCOMPARE(m_palette->currCourseNum(), 0);
    QCOMPARE(m_palette->currCourseMaxNum(), 0);
    m_palette->OnNextPageClicked();
    QCOMPARE(courseMessages(), 0);
    // Clears what the next arrow may have recorded, so that the list below belongs to the previous
    // arrow.
    palettetest::takeTrackedEvents();
    m_palette->OnLastPageClicked();
    QCOMPARE(courseMessages(), 1);
    QCOMPARE(lastCourse(), (QJsonObject{{"courseProgress", "IN_LESSON"}}));
    QStringList ids;
    for (const auto& e : palettetest::takeTrackedEvents())
        ids << e.id;
    QCOMPARE(ids, QStringList{"rcpp"});
    m_palette->onCoursePageChanged(4);
    QCOMPARE(courseMessages(), 2);
}

// For a tutor before the lesson, page turns go to the pre-lesson document and not to the panel's
// current one. The page totals, 4 and 9, are chosen to tell the two apart.
void TestPaletteWidget::tutorPagesThePreLessonDocument()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.role = QStringLiteral("TUTOR");
    core->courseInfo.progress = QStringLiteral("PRE_LESSON");
    core->coursewareState.beforeLessonDocument = document("Before", 4, 0);
    core->coursewareState.documentCoursewares = {document("Listed", 9, 0)};
    m_palette->coursePanel()->currentDocument = core->coursewareState.documentCoursewares.first();
    core->coursewareState.coursewareKind = 1;
    m_palette->onCoursePageChanged(3);
    QCOMPARE(lastCourse().value("id").toString(), QStringLiteral("Before"));
    QCOMPARE(lastCourse().value("pageTotal").toInt(), 4);
    QCOMPARE(core->coursewareState.beforeLessonDocument.currentPage, 3);
    QCOMPARE(m_palette->coursePanel()->currentDocument.currentPage, 1);
    // Page 5 would fit the listed document with its 9 pages but not the pre-lesson one with 4, so
    // the refusal shows which total is used.
    m_palette->onCoursePageChanged(5);
    QCOMPARE(core->coursewareState.beforeLessonDocument.currentPage, 3);
}

// ChangePageNum() refreshes the page display and also corrects the record: a total of -4 is shown
// as "/ 1" and stored as 1 in the panel's current document. For the draft board the total is the
// fixed 100, whatever the document says.
void TestPaletteWidget::negativePageTotalShownAndStoredAsOne()
{
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    m_palette->coursePanel()->currentDocument = document("Neg", -4, 1);
    state.coursewareKind = 1;
    m_palette->ChangePageNum();
    QCOMPARE(m_palette->pageCountLabel()->text(), QStringLiteral("/ 1"));
    QCOMPARE(m_palette->coursePanel()->currentDocument.pageCount, 1);
    state.coursewareKind = 2;
    m_palette->ChangePageNum();
    QCOMPARE(m_palette->pageCountLabel()->text(), QStringLiteral("/ 100"));
    // On the draft board the page box takes no typing; pages there are changed through the arrows
    // or a request.
    QVERIFY(!m_palette->pageEdit()->isEnabled());
}

void TestPaletteWidget::pageBoxInTheClientsFont()
{
    // Previously "Microsoft YaHei", which Debian lacks, at the start and after each course change.
    const QStringList client{QStringLiteral(YQ_UI_FONT_FAMILY)};
    // familiesOf() looks for a given text in what the widget paints, so the box needs a known
    // content first.
    m_palette->pageEdit()->setText(QStringLiteral("7"));
    QCOMPARE(YqPaintedTexts::familiesOf(m_palette->pageEdit(), QStringLiteral("7")), client);
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    for (int kind : {1, 2}) {
        m_palette->coursePanel()->currentDocument = document("Zed", 9, 7);
        state.coursewareKind = kind;
        m_palette->ChangePageNum();
        // Put back after the refresh, which may have written the current page number into the box.
        m_palette->pageEdit()->setText(QStringLiteral("7"));
        QCOMPARE(YqPaintedTexts::familiesOf(m_palette->pageEdit(), QStringLiteral("7")), client);
    }
}

// When the shown document is closed, the open one with the latest opening time takes its place. On
// a tie the first in the list wins, which the last row pins: 200 against 200 gives "A".
void TestPaletteWidget::closingAmongOpenDocuments_data()
{
    QTest::addColumn<qint64>("firstAt");
    QTest::addColumn<qint64>("secondAt");
    QTest::addColumn<QString>("current");
    QTest::newRow("the later opened") << qint64(100) << qint64(200) << "B";
    QTest::newRow("the later opened first in the list") << qint64(300) << qint64(200) << "A";
    QTest::newRow("equal times: the earlier in the list") << qint64(200) << qint64(200) << "A";
}

// Closes the third of three open documents and checks that message, core and panel agree on the
// successor.
void TestPaletteWidget::closingAmongOpenDocuments()
{
    QFETCH(qint64, firstAt);
    QFETCH(qint64, secondAt);
    QFETCH(QString, current);
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.documentCoursewares = {document("A", 2, 1), document("B", 3, 0), document("C", 4, 1)};
    state.documentCoursewares[0].opened = true;
    state.documentCoursewares[0].openedAtMs = firstAt;
    state.documentCoursewares[1].opened = true;
    state.documentCoursewares[1].openedAtMs = secondAt;
    state.documentCoursewares[2].opened = true;
    // The newest time of all belongs to the document being closed, so a choice made before it is
    // marked as closed would wrongly return "C".
    state.documentCoursewares[2].openedAtMs = 999;
    // The first argument is the operation: 1 closes, 0 opens.
    m_palette->OnCourseWareChange(1, QStringLiteral("c")); // case is ignored
    QVERIFY(!state.documentCoursewares[2].opened);
    QCOMPARE(courseMessages(), 1);
    QCOMPARE(lastCourse().value("id").toString(), current);
    QCOMPARE(state.currentCoursewareId, current);
    QCOMPARE(m_palette->coursePanel()->currentDocument.lesHash, current);
    // This is the course area and not the file kind: it is 1 for documents in general, also when
    // the successor is "B", whose own kind is 0.
    QCOMPARE(state.coursewareKind, 1);
}

void TestPaletteWidget::nothingLeftToShowSendsNothing()
{
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.documentCoursewares = {document("Only", 2, 1)};
    state.yqlCoursewares = {yql(3, 33, 2)};
    state.currentCoursewareId = QStringLiteral("Only");
    m_palette->OnCourseWareChange(1, QStringLiteral("Only"));
    m_palette->OnCourseWareChange(0, QStringLiteral("missing"));
    m_palette->OnYqlChange(1, 3);
    m_palette->OnYqlChange(0, 404);
    QCOMPARE(courseMessages(), 0);
    QCOMPARE(state.currentCoursewareId, QStringLiteral("Only"));
    // Opening a listed item still works.
    m_palette->OnYqlChange(0, 3);
    QCOMPARE(courseMessages(), 1);
    // The message carries 33, the second id of yql(3, 33, 2), while the core keeps 3, the first
    // one.
    QCOMPARE(lastCourse().value("id").toString(), QStringLiteral("33"));
    QVERIFY(!lastCourse().contains("courseProgress"));
    QCOMPARE(state.currentCoursewareId, QStringLiteral("3"));
}

// With the resources marked as received and no own courseware in the list, the first whiteboard
// answer hides the button and emits the signal. The second answer must not emit it again, but its
// page, 8, is still taken over.
void TestPaletteWidget::yqlEmptyOnce()
{
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.courseResourceReceived = true;
    state.coursewareKind = 2;
    QSignalSpy empty(m_palette, &CPaletteWidget::sigYqlEmpty);
    m_palette->onCurWhiteboardDataResponse(2, 7);
    m_palette->onCurWhiteboardDataResponse(2, 8);
    QCOMPARE(empty.count(), 1);
    QVERIFY(m_palette->yqlButton()->isHidden());
    QCOMPARE(m_palette->draftPageNum(), 8);
}

// Opening the item already current keeps the pending flag; moving to another item clears it. The
// answer text itself is left in place in that case, so test the flag, not the text, to learn
// whether an answer is waiting.
void TestPaletteWidget::pendingAnswerBeforeAnotherItemOnly()
{
    // Without the mode flag nothing goes to the room; the pending flag is still consumed.
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.yqlCoursewares = {yql(1, 10, 3), yql(2, 20, 3)};
    state.currentCoursewareId = QStringLiteral("1");
    state.coursewareKind = 0;
    state.yqlAnswerPending = true;
    state.yqlAnswerData = QStringLiteral("[{\"doAnswer\":true}]");
    m_palette->OnYqlChange(0, 1);
    QVERIFY(state.yqlAnswerPending);
    m_palette->OnYqlChange(0, 2);
    QVERIFY(!state.yqlAnswerPending);
    QCOMPARE(state.yqlAnswerData, QStringLiteral("[{\"doAnswer\":true}]"));
    // Set a second time to show that a page turn within the current item clears the flag as well.
    state.yqlAnswerPending = true;
    m_palette->onCoursePageChanged(2);
    QVERIFY(!state.yqlAnswerPending);
}

// The courseware's JSON travels as a string inside another JSON text, so its quotes and
// backslashes are escaped once more. Parsing the message must give back the same characters.
void TestPaletteWidget::unusualTextsCarriedAsTheSameText()
{
    // U+2028 is legal inside a JSON string, but older JavaScript treats it as a line end, and
    // "</script>" would close an inline script. Both must survive the trip, and the golden file
    // fixes how they are written.
    const QString json = QStringLiteral("{\"n\":\"a\\\"b\\\\c\u2028</script>\"}");
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.documentCoursewares = {document("Q\"\\</script>", 2, 1, json)};
    m_palette->OnCourseWareChange(0, state.documentCoursewares.first().lesHash);
    QCOMPARE(lastCourse().value("data").toString(), json);
    QCOMPARE(lastCourse().value("id").toString(), state.documentCoursewares.first().lesHash);
    QString why;
    QVERIFY2(palettetest::matchesGolden(QStringLiteral(YQ_GOLDEN_DIR), QStringLiteral("pdf-open-unusual"), lastCourseMessage(), &why),
             qPrintable(why));
}

// Runs three routes that send a message (opening, next page and a change of the course type) and
// checks that the log shows the message without the value of its data field.
void TestPaletteWidget::loggedCourseMessageLeavesOutData()
{
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.documentCoursewares = {document("Signed", 2, 1, QStringLiteral("{\"url\":\"https://x/?Signature=SECRET\"}"))};
    // Has to exist before the first call, since it collects the log lines written from then on.
    YqLogCapture capture;
    m_palette->OnCourseWareChange(0, QStringLiteral("Signed"));
    m_palette->OnNextPageClicked();
    m_palette->setYqlCourseType(1, false);
    QCOMPARE(courseMessages(), 3);
    const QString all = capture.lines().join(QLatin1Char('\n'));
    QVERIFY2(!all.contains(QLatin1String("SECRET")), qPrintable(all));
    // Guards the check above: without it, a palette that logged nothing at all would pass too.
    QVERIFY(all.contains(QLatin1String("\"id\":\"Signed\"")));
}

// The three buttons form one bar in the order own courseware, document, draft board. The rounded
// left edge belongs to the first one still showing: with the first hidden it moves to the document
// button, with both hidden to the draft button.
void TestPaletteWidget::segmentRounding_data()
{
    QTest::addColumn<bool>("hideYql");
    QTest::addColumn<bool>("hidePpt");
    QTest::addColumn<bool>("pptLeftRound");
    QTest::addColumn<bool>("draftLeftRound");
    QTest::newRow("all three") << false << false << false << false;
    QTest::newRow("no own courseware") << true << false << true << false;
    QTest::newRow("blackboard alone") << true << true << true << true;
    QTest::newRow("no document") << false << true << false << false;
}

void TestPaletteWidget::segmentRounding()
{
    QFETCH(bool, hideYql);
    QFETCH(bool, hidePpt);
    QFETCH(bool, pptLeftRound);
    QFETCH(bool, draftLeftRound);
    const QString round = QStringLiteral("border-top-left-radius:4px");
    if (hideYql)
        m_palette->yqlButton()->hide();
    // The hide signal both hides the button and refreshes the style sheets. In the other rows
    // nothing triggers a refresh, so it is called directly.
    if (hidePpt)
        emit m_palette->sigHidePptBtn();
    else
        m_palette->UpdateCSS4YqlBtns();
    QVERIFY(m_palette->yqlButton()->styleSheet().contains(round));
    QCOMPARE(m_palette->pptButton()->styleSheet().contains(round), pptLeftRound);
    QCOMPARE(m_palette->draftButton()->styleSheet().contains(round), draftLeftRound);
    // The draft board closes the bar on the right in every row, so its right corner is round
    // throughout.
    QVERIFY(m_palette->draftButton()->styleSheet().contains(QLatin1String("border-top-right-radius:4px")));
    // isHidden() reads the button's own flag. isVisible() would be false for every button here,
    // because the parent window is never shown in this test.
    QCOMPARE(m_palette->pptButton()->isHidden(), hidePpt);
    emit m_palette->sigShowPptBtn();
    QVERIFY(!m_palette->pptButton()->isHidden());
}

// The button opens the panel when documents and media together make at least two items and the
// room is not for self-study: 1 + 1 opens, 1 + 0 does not, and 2 + 0 in a self-study room does not
// either.
void TestPaletteWidget::resourceButton_data()
{
    QTest::addColumn<int>("documents");
    QTest::addColumn<int>("media");
    QTest::addColumn<bool>("selfStudy");
    QTest::addColumn<bool>("opens");
    QTest::newRow("one item") << 1 << 0 << false << false;
    QTest::newRow("two items") << 1 << 1 << false << true;
    QTest::newRow("two items, self-study room") << 2 << 0 << true << false;
    QTest::newRow("none") << 0 << 0 << false << false;
}

void TestPaletteWidget::resourceButton()
{
    QFETCH(int, documents);
    QFETCH(int, media);
    QFETCH(bool, selfStudy);
    QFETCH(bool, opens);
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    for (int i = 0; i < documents; ++i)
        state.documentCoursewares.append(document(QStringLiteral("d%1").arg(i), 2, 1));
    for (int i = 0; i < media; ++i) {
        CourseWareVideo v;
        v.id = 70 + i;
        v.fileName = QStringLiteral("m.mp4");
        v.jsonText = QStringLiteral("{}");
        state.videoCoursewares.append(v);
    }
    // Needed for the visibility checks and the mouse click below; a child of a hidden window never
    // counts as visible.
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent));
    // Someone else's connection to the button outlives the update: only the palette's own goes.
    QSignalSpy clicks(m_palette->resourceButton(), &QPushButton::clicked);
    m_palette->updateResourceBtnStatus(selfStudy);
    QPushButton* button = m_palette->resourceButton();
    QVERIFY(button->isVisible());
    QCOMPARE(button->cursor().shape(), opens ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_palette->coursePanel()->isVisible(), opens);
    // In the rows that do not open, the button emits no clicked signal at all, so outside
    // listeners stay quiet too.
    QCOMPARE(clicks.count(), opens ? 1 : 0);
}

// The pen button shows the pen's colour while the pen is the current tool, and "transparent" once
// another tool is taken.
void TestPaletteWidget::penToEraserClearsColourMark()
{
    auto* pen = qobject_cast<CPaletteButton*>(m_palette->toolButton(CPaletteWidget::Pen));
    m_palette->toolButton(CPaletteWidget::Line)->click();
    m_palette->toolButton(CPaletteWidget::Pen)->click();
    const QString penColour = m_palette->penPanel()->property("m_strCurColor").toString();
    QCOMPARE(pen->color(), penColour);
    m_palette->toolButton(CPaletteWidget::Eraser)->click();
    QCOMPARE(pen->color(), QStringLiteral("transparent"));
    // A colour signal that arrives while the eraser is in use must not bring the mark back. The
    // emission does not change the panel's own colour either, which is why the pen later returns
    // with penColour and not "#123456".
    emit m_palette->penPanel()->ColorChanged(QStringLiteral("#123456"));
    QCOMPARE(pen->color(), QStringLiteral("transparent"));
    m_palette->toolButton(CPaletteWidget::Pen)->click();
    QCOMPARE(pen->color(), penColour);

    // The line glyph follows the line kind before its colour is applied.
    m_palette->linePanel()->setLineType(2);
    // Moves to another tool first, so that the click on Line is a new choice and the button sets
    // its glyph again.
    m_palette->toolButton(CPaletteWidget::Point)->click();
    m_palette->toolButton(CPaletteWidget::Line)->click();
    QCOMPARE(m_palette->toolButton(CPaletteWidget::Line)->text(), QString(QChar(0xE636)));
}

// Clicks through the three areas and follows the core along. Going to the documents with none open
// picks the first in the list and marks it as opened; its kind, 0, gives the message the name
// "PPT".
void TestPaletteWidget::courseTypeButtons()
{
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.documentCoursewares = {document("First", 3, 0), document("Second", 3, 1)};
    state.yqlCoursewares = {yql(8, 80, 2)};
    state.coursewareKind = 2;
    m_palette->pptButton()->click();
    QCOMPARE(state.coursewareKind, 1);
    QCOMPARE(state.currentCoursewareId, QStringLiteral("First"));
    QVERIFY(state.documentCoursewares.first().opened);
    QCOMPARE(lastCourse().value("name").toString(), QStringLiteral("PPT"));
    const int sent = courseMessages();
    m_palette->pptButton()->click(); // already shown: nothing
    QCOMPARE(courseMessages(), sent);
    m_palette->yqlButton()->click();
    QCOMPARE(state.coursewareKind, 0);
    QCOMPARE(state.currentCoursewareId, QStringLiteral("8"));
    QCOMPARE(lastCourse().value("id").toString(), QStringLiteral("80"));
    m_palette->draftButton()->click();
    QCOMPARE(state.currentCoursewareId, QStringLiteral("draftboard"));
    QCOMPARE(lastCourse().value("type").toString(), QStringLiteral("draftboard"));
    // One message each for the own courseware and the draft board.
    QCOMPARE(courseMessages(), sent + 2);
    // The lighter grey marks the area now shown, the darker one an area that is not.
    QVERIFY(m_palette->draftButton()->styleSheet().contains(QLatin1String("rgb(92,92,92)")));
    QVERIFY(m_palette->yqlButton()->styleSheet().contains(QLatin1String("rgb(25,25,25)")));
}

// Supplies main() with the application object and runs the private slots. The moc include has to
// follow the class because a Q_OBJECT class declared in a .cpp file has no header for moc to
// process.
QTEST_MAIN(TestPaletteWidget)
#include "tst_palettewidget.moc"
