// The classroom exam's windows: the setting page's enable rule, type grid and paper rows, the
// self-study choice, the record rows and "View", the exam menu, the manager's placement and
// limits, the correcting table's pager, the correcting panel's modes, counts and results, and
// texts from the room shown as plain text.
#include "CClassroomExamManager.h"
#include "CCommonLabel.h"
#include "CElidedRadioButton.h"
#include "CIconButton.h"
#include "CCorrectingDataListItem.h"
#include "CEmptyExamInfoTip.h"
#include "CExamDataInfo.h"
#include "CExamDataListItem.h"
#include "CExamPaperListItem.h"
#include "CExamRecordListItem.h"
#include "CExamRecordListView.h"
#include "CExamSettingMenu.h"
#include "CSocketControl.h"
#include "CToastMessage.h"
#include "ExamStudyRoomSeams.h"
#include "FormClassroomExam.h"
#include "FormCorrectingPanel.h"
#include "WidgetFont.h"
#include "paintedtexts/YqPaintedTexts.h"
#include "FormExamCorrecting.h"
#include "FormExamRecord.h"
#include "FormExamSetting.h"
#include "QuizTestKit.h"
#include "TrackerTestAgent.h"
#include "Uifeatures.h"
#include "WidgetTestKit.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The defaults give a paper that can be chosen; a test turns off online or sets deleted to get a
// row that refuses.
ExamContent paper(int id, const QString& title, bool online = true, bool deleted = false)
{
    ExamContent content;
    content.examTemplateId = id;
    content.title = title;
    content.questionCount = 10;
    content.sumScore = 100;
    content.online = online;
    content.deleted = deleted;
    return content;
}

// seq is the number the page looks a type up by, id and name are what the look-ups return.
ExamTypeInfo type(const QString& id, int seq, const QString& name)
{
    ExamTypeInfo info;
    info.id = id;
    info.seq = seq;
    info.name = name;
    return info;
}

ExamSettingInfo setting(int types, const QList<ExamContent>& papers)
{
    ExamSettingInfo info;
    // Ids count from 0 but seq from 1: three types are T0 with seq 1, T1 with seq 2 and T2 with
    // seq 3. With 0 types a test can append its own.
    for (int i = 0; i < types; ++i)
        info.examTypes << type(QStringLiteral("T%1").arg(i), i + 1, QStringLiteral("Type %1").arg(i));
    info.examContents = papers;
    return info;
}

// The length is in seconds, while the record row shows whole minutes.
ExamRecord record(int id, const QString& status, int seconds)
{
    ExamRecord r;
    r.examId = id;
    r.examTitle = QStringLiteral("Paper %1").arg(id);
    r.examTypeName = QStringLiteral("Unit");
    r.status = status;
    r.durationTime = seconds;
    return r;
}

// Toasts are children of the window they cover, so callers pass the room window. Going through
// each toast to its tip_text label leaves out the window's other labels.
QStringList toastTexts(QWidget* parent)
{
    QStringList texts;
    for (const CToastMessage* toast : parent->findChildren<CToastMessage*>()) {
        for (const QLabel* label : toast->findChildren<QLabel*>(QStringLiteral("tip_text")))
            texts << label->text();
    }
    return texts;
}

// How many of the parent's labels read @p text (the panel toasts are labels of their own).
int labelsReading(QWidget* parent, const QString& text)
{
    // The comparison yields 0 or 1, so the sum is the number of matches. Hidden labels count too,
    // since visibility is not asked.
    int count = 0;
    for (const QLabel* label : parent->findChildren<QLabel*>())
        count += label->text() == text;
    return count;
}

// The page of a window for @p info, prepared as the exam window prepares it.
struct SettingPage {
    explicit SettingPage(const ExamSettingInfo& info)
    {
        // The window takes its mode from the core while it is built and filled, so a test of the
        // self-study size, buttons or restored choice has to set the flag and the seams before it
        // creates this struct.
        window.setExamSettingInfo(info);
        window.show();
    }
    FormExamSetting* page() { return window.settingPage(); }
    // The index is the button's place in the group, not the type's seq. In self-study the group is
    // empty, so no index is valid there.
    void checkType(int index) { page()->examTypeGroup()->buttons().at(index)->click(); }
    void clickRow(int row) { page()->paperRow(row)->click(); }
    // Held by value: the page, its rows and buttons die with this struct, so pointers taken from
    // them must not outlive it.
    FormClassroomExam window;
};

// total counts pages, rows counts the students on this page: correctPage(3, 4) is one page of four
// students out of three pages.
ExamCorrectInfo correctPage(int total, int rows)
{
    ExamCorrectInfo info;
    info.questionId = QStringLiteral("q1");
    info.total = total;
    for (int i = 0; i < rows; ++i) {
        ExamCorrectingData data;
        data.userId = QStringLiteral("s%1").arg(i);
        data.userName = QStringLiteral("Student %1").arg(i);
        data.timeCost = 75;
        data.rightCount = i;
        info.pageData << data;
    }
    return info;
}

// Builds one answer for each result word; an empty word is an answer not corrected yet. Both texts
// carry tags, so a test can see what becomes of them: the key "<p>key</p>" is shown as "Keys:key".
UserAnswerInfo answers(const QStringList& results)
{
    UserAnswerInfo info;
    for (const QString& result : results) {
        ExamAnswerInfo answer;
        answer.answer = QStringLiteral("<b>answer</b>");
        answer.rightAnswer = QStringLiteral("<p>key</p>");
        answer.correctionResult = result;
        info.answers << answer;
    }
    return info;
}

} // namespace

// The tests share the core, the manager, the study-room seams and the tracker, which all outlive a
// single test. init() and cleanup() put that state back around each of them; a test that changes
// other shared state has to restore it itself, as pager() does.
class TestExam : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first init(), which already takes events from the tracker.
    void initTestCase() { TrackerWire::startTracker(); }
    void init();
    void cleanup();

    void enableRule_data();
    void enableRule();
    void durationRefusesOutOfRange();
    void sixTypesARow();
    void longTypeNamesEndInAnEllipsis_data();
    void longTypeNamesEndInAnEllipsis();
    void typeLookup();
    void unselectablePapers_data();
    void unselectablePapers();
    void oneChosenPaper();
    void backgroundRefillsDuration();
    void selfStudyRestore_data();
    void selfStudyRestore();
    void selfStudyConfirmStoresTheChoice();
    void issueRefusals_data();
    void issueRefusals();
    void emptySettingRecord();
    void windowModes_data();
    void windowModes();
    void recordRows_data();
    void recordRows();
    void recordReplies();
    void replacedRowsAreHeardGoing();
    void viewRecord();
    void placement();
    void selfClosedWindowReadsAbsent();
    void menuPlacement_data();
    void menuPlacement();
    void menuActions();
    void pager_data();
    void pager();
    void emptyPageKeepsTheTable();
    void studentRowRecordsTheStudent();
    void namesInTheClientsFont_data();
    void namesInTheClientsFont();
    void panelModes_data();
    void panelModes();
    void countsFollowTheChoices();
    void resultsFromAnswerRowsOnly();
    void correctionFailureReenables();
    void roomTextIsPlain();
    void chineseTexts();

private:
    // Plays the classroom window: the toasts and the manager's windows belong to it. The core
    // holds only a plain pointer to it, which cleanup() clears before this is destroyed.
    std::unique_ptr<QWidget> m_room;
};

void TestExam::init()
{
    quiztest::setRole(quiztest::Role::Teacher);
    m_room.reset(new QWidget);
    m_room->setGeometry(0, 0, 1280, 800);
    m_room->show();
    // Positions, visibility and focus are compared later, so the window has to be on screen first.
    // A failure here skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_room.get()));
    CYqYavCore::instance()->classroomWindow = m_room.get();
    // Tests put lambdas into the seams, some with references to their own locals. A fresh object
    // here and in cleanup() drops them before another test could call one whose locals are gone.
    ExamStudyRoomSeams::instance() = ExamStudyRoomSeams();
    CYqYavCore::instance()->correctingState = ExamCorrectingState();
    CYqYavCore::instance()->examState = ClassroomExamState();
    // takeEvents() hands over what was collected and empties the collection, so a test sees only
    // its own events.
    TrackerWire::takeEvents();
}

void TestExam::cleanup()
{
    // The manager's windows go first, while the room window they were shown in still exists; then
    // the core's pointer is cleared, and only then is the room deleted. The close calls also run
    // when a test opened nothing, so they must accept an absent window.
    CClassroomExamManager* manager = CClassroomExamManager::instance();
    manager->closeClassroomExam();
    manager->closeExamSettingMenu();
    manager->closeExamCorrecting();
    manager->closeCorrectingPanel();
    CYqYavCore::instance()->classroomWindow = nullptr;
    CYqYavCore::instance()->setInSelfStudyRoomExam(false);
    m_room.reset();
    ExamStudyRoomSeams::instance() = ExamStudyRoomSeams();
}

// Issue needs a type, exactly one paper and 5 to 120 minutes.
void TestExam::enableRule_data()
{
    // The minutes are text so that an empty edit can be a case. The first three rows lack a type,
    // a paper or both; the others have both and vary only the duration, with 4 and 5 on either
    // side of the lower limit and 120 on the upper one.
    QTest::addColumn<bool>("checkType");
    QTest::addColumn<bool>("choosePaper");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("nothing chosen") << false << false << "10" << false;
    QTest::newRow("type only") << true << false << "10" << false;
    QTest::newRow("paper only") << false << true << "10" << false;
    QTest::newRow("all, 10") << true << true << "10" << true;
    QTest::newRow("all, 5") << true << true << "5" << true;
    QTest::newRow("all, 120") << true << true << "120" << true;
    QTest::newRow("all, 4") << true << true << "4" << false;
    QTest::newRow("all, empty") << true << true << "" << false;
}

void TestExam::enableRule()
{
    QFETCH(bool, checkType);
    QFETCH(bool, choosePaper);
    QFETCH(QString, minutes);
    QFETCH(bool, enabled);
    SettingPage s(setting(3, {paper(1, "A"), paper(2, "B")}));
    QVERIFY(!s.page()->issueButton()->isEnabled());
    if (checkType)
        s.checkType(1);
    if (choosePaper)
        s.clickRow(0);
    // setText is not held back by a validator as typing is, so "4" and the empty text reach the
    // rule itself.
    s.page()->durationEdit()->setText(minutes);
    // The call returns the verdict and also sets the button; the two must agree.
    QCOMPARE(s.page()->checkAndEnableLssuePaper(), enabled);
    QCOMPARE(s.page()->issueButton()->isEnabled(), enabled);
    // The data tag in the name keeps one picture for each row instead of overwriting the last.
    widgettest::saveShot(&s.window, QStringLiteral("exam-setting-") + QTest::currentDataTag());
}

// "121" cannot be typed: the edit keeps "12".
void TestExam::durationRefusesOutOfRange()
{
    SettingPage s(setting(1, {paper(1, "A")}));
    QLineEdit* edit = s.page()->durationEdit();
    edit->clear();
    edit->setFocus();
    // "1" and "12" may still become or already are valid; the third key would make 121, above 120,
    // so it is dropped.
    QTest::keyClicks(edit, QStringLiteral("121"));
    QCOMPARE(edit->text(), QStringLiteral("12"));
    edit->clear();
    // No duration from 5 to 120 begins with a zero, so the key is refused even in an empty edit.
    QTest::keyClicks(edit, QStringLiteral("0"));
    QCOMPARE(edit->text(), QString());
}

void TestExam::sixTypesARow()
{
    // Seven types are one more than a row holds, the smallest number that shows the wrap.
    SettingPage s(setting(7, {paper(1, "A")}));
    const QList<QAbstractButton*> buttons = s.page()->examTypeGroup()->buttons();
    QCOMPARE(buttons.size(), 7);
    QList<QPoint> cells;
    for (QAbstractButton* button : buttons) {
        QCOMPARE(button->objectName(), QStringLiteral("exam_type_button"));
        QVERIFY(!button->isChecked());
        cells << QPoint(button->x(), button->y());
    }
    // Six along the first row, the seventh under the first.
    for (int i = 1; i < 6; ++i) {
        QCOMPARE(cells[i].y(), cells[0].y());
        QVERIFY(cells[i].x() > cells[i - 1].x());
    }
    QCOMPARE(cells[6].x(), cells[0].x());
    QVERIFY(cells[6].y() > cells[0].y());
    // A rebuild keeps one set of buttons, none checked.
    buttons.first()->click();
    // A button was checked just before, so a null checkedButton() proves that the rebuild drops
    // the choice. The list of buttons taken earlier may point to deleted ones from here on, so the
    // group is asked again.
    s.page()->updateExamTypeChoices();
    QCOMPARE(s.page()->examTypeGroup()->buttons().size(), 7);
    QVERIFY(!s.page()->examTypeGroup()->checkedButton());
}

// A type button keeps its 78 x 18 and shows a name too long for it cut with "…", the whole name in
// its tool tip; the type is still looked up by its whole name. Previously "Mid-term" was clipped.
void TestExam::longTypeNamesEndInAnEllipsis_data()
{
    QTest::addColumn<QString>("name");
    // Tells which rows must be shortened. The Chinese rows cover a script without spaces, where
    // there is no word gap to cut at.
    QTest::addColumn<bool>("cut");
    QTest::newRow("fits") << QStringLiteral("期中") << false;
    QTest::newRow("one word too long") << QStringLiteral("Mid-term") << true;
    QTest::newRow("far too long") << QStringLiteral("Final examination of the spring term") << true;
    QTest::newRow("Chinese, too long") << QStringLiteral("第二学期期末综合测试") << true;
}

void TestExam::longTypeNamesEndInAnEllipsis()
{
    QFETCH(QString, name);
    QFETCH(bool, cut);
    // No generated types, so the named one is the only button, at position 0.
    ExamSettingInfo info = setting(0, {paper(1, "A")});
    info.examTypes << type(QStringLiteral("t"), 3, name);
    SettingPage s(info);
    // The shortening depends on the font and the size the button has on screen, so the window has
    // to be shown before the text is read.
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    // value(0) gives null on an empty group and the cast passes it on, so a missing button fails
    // at the next check instead of crashing.
    auto* button = qobject_cast<QRadioButton*>(s.page()->examTypeGroup()->buttons().value(0));
    QVERIFY(button);
    QCOMPARE(button->size(), QSize(78, 18));
    // What the button paints is what it shows: the name, or its start and "…".
    QStringList painted;
    // The text may be painted in several pieces; joined, they must equal what text() says, so
    // nothing is shortened only while painting.
    for (const YqPaintedTexts::Text& text : YqPaintedTexts::ofItself(button))
        painted << text.text;
    QCOMPARE(painted.join(QString()), button->text());
    if (cut) {
        // QChar(0x2026) is the one-character ellipsis. chopped(1) takes it off, and what remains
        // must be the beginning of the full name.
        QVERIFY2(button->text().endsWith(QChar(0x2026)), qPrintable(button->text()));
        QVERIFY(name.startsWith(button->text().chopped(1)));
        QCOMPARE(button->toolTip(), name);
    } else {
        QCOMPARE(button->text(), name);
        QVERIFY(button->toolTip().isEmpty());
    }
    // Nothing of the text is cut off at the right edge: the last columns stay empty.
    QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
    // The picture starts transparent, and empty render flags leave out the window background and
    // the children, so a pixel with any alpha was painted by the button itself.
    image.fill(Qt::transparent);
    button->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // Checks columns 76 and 77 of the 78. Ink there would mean that the text runs up to the edge
    // and may be clipped.
    for (int x = image.width() - 2; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            QVERIFY2(qAlpha(image.pixel(x, y)) == 0, qPrintable(QStringLiteral("painted at %1, %2").arg(x).arg(y)));
    QCOMPARE(s.page()->getExamTypeNameBySeq(3), name);
}

void TestExam::typeLookup()
{
    ExamSettingInfo info = setting(0, {paper(1, "A")});
    // Two types share seq 3, so the look-up has to settle on the first in the list.
    info.examTypes << type("first", 3, "First") << type("second", 3, "Second") << type("other", 4, "Other");
    SettingPage s(info);
    QCOMPARE(s.page()->getExamTypeIdBySeq(3), QStringLiteral("first"));
    QCOMPARE(s.page()->getExamTypeNameBySeq(3), QStringLiteral("First"));
    // A seq that no type has gives an empty string, not the first or last type.
    QCOMPARE(s.page()->getExamTypeIdBySeq(-1), QString());
    QCOMPARE(s.page()->getExamTypeNameBySeq(9), QString());
    // Set after the page was built: the look-ups read the flag on every call. In self-study they
    // ignore seq, so 3 and even -1 give the fixed self-study type.
    CYqYavCore::instance()->setInSelfStudyRoomExam(true);
    QCOMPARE(s.page()->getExamTypeIdBySeq(3), QStringLiteral("ZI_XI_CE"));
    QCOMPARE(s.page()->getExamTypeNameBySeq(-1), QStringLiteral("自习测试"));
}

void TestExam::unselectablePapers_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("toast");
    // Flag 1 is a deleted paper, 2 a withdrawn one. The third row is both and expects 2, so being
    // withdrawn is tested first and decides the toast too.
    QTest::newRow("deleted") << true << true << 1 << "Current paper cannot be select for it has been delete";
    QTest::newRow("withdrawn") << false << false << 2 << "Current paper cannot be select for it has been under carrage";
    QTest::newRow("withdrawn and deleted") << false << true << 2 << "Current paper cannot be select for it has been under carrage";
}

void TestExam::unselectablePapers()
{
    QFETCH(bool, online);
    QFETCH(bool, deleted);
    QFETCH(int, flag);
    QFETCH(QString, toast);
    SettingPage s(setting(1, {paper(1, "A"), paper(2, "B", online, deleted)}));
    s.checkType(0);
    // Paper A is chosen beforehand, so the test can see whether a refused click on B disturbs an
    // existing choice.
    s.clickRow(0);
    CExamPaperListItem* row = s.page()->paperRow(1);
    QCOMPARE(row->flag(), flag);
    row->click();
    // A second way to choose: the row's own click came first, this one presses the radio button
    // inside it. Each must be refused with its own toast, hence the count of 2 at the end.
    QTest::mouseClick(row->radioButton(), Qt::LeftButton);
    QVERIFY(!row->isChecked());
    QVERIFY(!row->radioButton()->isChecked());
    // The selection stays with the first paper.
    QVERIFY(s.page()->paperRow(0)->isChecked());
    QCOMPARE(s.page()->paperList()->selectedItems().size(), 1);
    // The item data at this role has to give 1, the id of paper A.
    QCOMPARE(s.page()->paperList()->selectedItems().first()->data(Qt::UserRole + 1).toInt(), 1);
    QCOMPARE(labelsReading(s.page(), toast), 2);
}

void TestExam::oneChosenPaper()
{
    SettingPage s(setting(1, {paper(1, "A"), paper(2, "B")}));
    s.checkType(0);
    s.clickRow(0);
    s.clickRow(1);
    // The row's check mark and the list's selection are two separate states that must move
    // together, so both are read for the paper that lost the choice.
    QVERIFY(!s.page()->paperRow(0)->isChecked());
    QVERIFY(!s.page()->paperList()->item(0)->isSelected());
    QVERIFY(s.page()->paperRow(1)->radioButton()->isChecked());
    QVERIFY(s.page()->issueButton()->isEnabled());
    // Unchecking B leaves none chosen.
    s.clickRow(1);
    QVERIFY(s.page()->paperList()->selectedItems().isEmpty());
    QVERIFY(!s.page()->issueButton()->isEnabled());
}

void TestExam::backgroundRefillsDuration()
{
    // The refill is 10 in both modes, although a self-study page without an earlier choice opens
    // with 30, as selfStudyRestore shows.
    for (bool selfStudy : {false, true}) {
        CYqYavCore::instance()->setInSelfStudyRoomExam(selfStudy);
        SettingPage s(setting(1, {paper(1, "A")}));
        QLineEdit* edit = s.page()->durationEdit();
        // A widget has the focus only while its window is active, and activation comes from the
        // window system some time later; hence the wait for hasFocus() below.
        s.window.activateWindow();
        edit->clear();
        edit->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), 5000);
        // Five pixels in from the lower left corner, meant to hit the page itself and not one of
        // its controls.
        QTest::mouseClick(s.page(), Qt::LeftButton, Qt::NoModifier, QPoint(5, s.page()->height() - 5));
        QVERIFY(!edit->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("10"));
    }
}

// The self-study exam task: the earlier choice comes back.
void TestExam::selfStudyRestore_data()
{
    QTest::addColumn<int>("paperId");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<int>("checkedRow");
    // 2700 s / 60 = 45 minutes, and paper 12 is in row 1. A checkedRow of -1 equals no row, so the
    // loop then expects every row unchecked.
    QTest::newRow("paper 12, 45 min") << 12 << 2700 << "45" << 1;
    QTest::newRow("no choice") << -1 << 0 << "30" << -1;
}

void TestExam::selfStudyRestore()
{
    QFETCH(int, paperId);
    QFETCH(int, seconds);
    QFETCH(QString, minutes);
    QFETCH(int, checkedRow);
    CYqYavCore::instance()->setInSelfStudyRoomExam(true);
    StudyRoomExamInfo chosen;
    chosen.paperId = paperId;
    chosen.durationSeconds = seconds;
    if (paperId != -1)
        chosen.examTypeId = QStringLiteral("ZI_XI_CE");
    // The choice is captured by value, so the seam stays usable after this function has returned
    // and until cleanup() replaces it. It must be in place before the page is built, because the
    // restoring happens then.
    ExamStudyRoomSeams::instance().studyRoomExamInfo = [chosen] { return chosen; };
    SettingPage s(setting(2, {paper(11, "A"), paper(12, "B")}));
    QCOMPARE(s.window.size(), QSize(600, 440));
    QCOMPARE(s.page()->durationEdit()->text(), minutes);
    QCOMPARE(s.page()->issueButton()->text(), QStringLiteral("Confirm"));
    // A restored choice is complete, so Confirm is usable without another click.
    QCOMPARE(s.page()->issueButton()->isEnabled(), checkedRow != -1);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(s.page()->paperRow(row)->isChecked(), row == checkedRow);
        QCOMPARE(s.page()->paperList()->item(row)->isSelected(), row == checkedRow);
    }
    // Without a type: a paper alone enables Confirm.
    s.clickRow(0);
    QVERIFY(s.page()->issueButton()->isEnabled());
}

void TestExam::selfStudyConfirmStoresTheChoice()
{
    CYqYavCore::instance()->setInSelfStudyRoomExam(true);
    // The seam below writes into this list by reference, so it must outlive every press of the
    // button; the click further down is the only one.
    QStringList chosen;
    ExamStudyRoomSeams::instance().chooseExam = [&chosen](const QString& name, const QString& id, int seconds, int paperId) {
        chosen << QStringLiteral("%1/%2/%3/%4").arg(name, id).arg(seconds).arg(paperId);
    };
    SettingPage s(setting(0, {paper(11, "A"), paper(12, "B")}));
    s.clickRow(1);
    s.page()->durationEdit()->setText(QStringLiteral("20"));
    // Created after the window, so the spy counts only what the press sends.
    QSignalSpy hub(Uifeatures::instance(), &Uifeatures::sigShowClassroomExamSetting);
    s.page()->issueButton()->click();
    // Name, type id, seconds and paper id: 20 minutes become 1200 s, and row 1 is paper 12. The
    // type is filled in although the record has none.
    QCOMPARE(chosen, QStringList{QStringLiteral("自习测试/ZI_XI_CE/1200/12")});
    // The room window is no classroom window: nothing else happens, nothing is issued.
    QCOMPARE(hub.count(), 0);
    QVERIFY(CYqYavCore::instance()->examState.pendingExamTypeName.isEmpty());
}

// What cannot be issued says so and leaves the button usable.
void TestExam::issueRefusals_data()
{
    QTest::addColumn<int>("paperId");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("toast");
    // Each row breaks one condition and keeps the others right, so the toast can be traced to it.
    // Paper id and type name share one message, the duration has its own.
    QTest::newRow("paper id -1") << -1 << "Unit" << "10" << "failed to lssue exam paper, please check again.";
    QTest::newRow("type without name") << 5 << "" << "10" << "failed to lssue exam paper, please check again.";
    QTest::newRow("duration 4") << 5 << "Unit" << "4" << "Please input the right duration";
}

void TestExam::issueRefusals()
{
    QFETCH(int, paperId);
    QFETCH(QString, typeName);
    QFETCH(QString, minutes);
    QFETCH(QString, toast);
    ExamSettingInfo info = setting(0, {paper(paperId, "A")});
    info.examTypes << type("T", 1, typeName);
    SettingPage s(info);
    s.checkType(0);
    s.clickRow(0);
    s.page()->durationEdit()->setText(minutes);
    // The slot is called directly: at 4 minutes the button is disabled, and a click on it would
    // never reach the check.
    s.page()->onLssueExamPaperClicked();
    QCOMPARE(toastTexts(m_room.get()), QStringList{toast});
    QVERIFY(!s.page()->isIssuing());
    // The rows with a bad paper or type keep a valid duration, so their button stays enabled for
    // another try; with "4" the enable rule has already turned it off.
    QCOMPARE(s.page()->issueButton()->isEnabled(), minutes == QLatin1String("10"));
    QVERIFY(CYqYavCore::instance()->examState.pendingExamTypeName.isEmpty());
    // The refusal has to come before the tracker hears of an issued paper.
    QVERIFY(TrackerWire::takeEvents().isEmpty());
}

// Neither papers nor types: the empty tip, no type buttons, nothing to issue.
void TestExam::emptySettingRecord()
{
    SettingPage s(ExamSettingInfo{});
    QVERIFY(s.page()->isEmptyTipShown());
    QVERIFY(s.page()->examTypeGroup()->buttons().isEmpty());
    QVERIFY(!s.page()->issueButton()->isEnabled());
    // Called past the disabled button: with no type and no paper the slot must return without
    // starting to issue.
    s.page()->onLssueExamPaperClicked();
    QVERIFY(!s.page()->isIssuing());
    QVERIFY(TrackerWire::takeEvents().isEmpty());
    // Papers without types: still nothing to issue in the classroom.
    SettingPage papersOnly(setting(0, {paper(1, "A")}));
    // The paper can be chosen, but the classroom also needs a type, so the button stays disabled.
    // In self-study the paper alone is enough.
    papersOnly.clickRow(0);
    QVERIFY(!papersOnly.page()->isEmptyTipShown());
    QVERIFY(!papersOnly.page()->issueButton()->isEnabled());
}

void TestExam::windowModes_data()
{
    QTest::addColumn<bool>("selfStudy");
    QTest::addColumn<bool>("started");
    QTest::newRow("classroom") << false << false;
    QTest::newRow("self-study") << true << false;
    QTest::newRow("self-study, exam running") << true << true;
}

void TestExam::windowModes()
{
    QFETCH(bool, selfStudy);
    QFETCH(bool, started);
    CYqYavCore* core = CYqYavCore::instance();
    core->setInSelfStudyRoomExam(selfStudy);
    // 1 is a running exam in this test, -1 none. The mode and the status are both set before the
    // window is built, since it arranges itself by them.
    core->examState.status = started ? 1 : -1;
    SettingPage s(setting(2, {paper(1, "A")}));
    QCOMPARE(s.window.size(), selfStudy ? QSize(600, 440) : QSize(600, 536));
    // The classroom window has a close button and a tab, the self-study window a back button in
    // their place; never both sets.
    QCOMPARE(s.window.closeButton()->isVisible(), !selfStudy);
    QCOMPARE(s.window.backButton()->isVisible(), selfStudy);
    QCOMPARE(s.window.settingTab()->isVisible(), !selfStudy);
    QVERIFY(s.window.settingTab()->isChecked());
    QCOMPARE(s.window.currentPage(), 0);
    QCOMPARE(s.page()->isEnabled(), !started);
    // The tip may not exist when no exam runs, so the pointer is tested before its visibility.
    // Either way the result is a bool to compare with started.
    QCOMPARE(s.page()->progressTip() && s.page()->progressTip()->isVisible(), started);
    // The record holds two types, yet self-study shows none of them.
    QCOMPARE(s.page()->examTypeGroup()->buttons().size(), selfStudy ? 0 : 2);
    widgettest::saveShot(&s.window, QStringLiteral("exam-window-") + QTest::currentDataTag());
}

void TestExam::recordRows_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("duration");
    // Minutes are cut, not rounded: 90 s gives 1, 59 s gives 0, and a negative length gives 0 as
    // well. "ON" counts in any letter case; every other word, the empty one included, reads as
    // ended.
    QTest::newRow("ON, 90 s") << "ON" << 90 << "ExamOn" << "1min";
    QTest::newRow("on, 59 s") << "on" << 59 << "ExamOn" << "0min";
    QTest::newRow("On, 600 s") << "On" << 600 << "ExamOn" << "10min";
    QTest::newRow("OFF") << "OFF" << 600 << "ExamEnd" << "10min";
    QTest::newRow("empty status") << "" << 60 << "ExamEnd" << "1min";
    QTest::newRow("unknown word") << "RUNNING" << 60 << "ExamEnd" << "1min";
    QTest::newRow("negative duration") << "ON" << -120 << "ExamOn" << "0min";
}

void TestExam::recordRows()
{
    QFETCH(QString, status);
    QFETCH(int, seconds);
    QFETCH(QString, progress);
    QFETCH(QString, duration);
    CExamRecordListItem row(record(3, status, seconds));
    QCOMPARE(row.progressText(), progress);
    QCOMPARE(row.durationText(), duration);
    // The dynamic property has to say the same as the text, or the label would be marked as
    // running while it reads ended.
    QCOMPARE(row.findChild<QLabel*>("exam_progress")->property("isEnd").toBool(), progress == QLatin1String("ExamEnd"));
}

void TestExam::recordReplies()
{
    FormExamRecord page;
    // Before the first reply the page shows neither rows nor the tip, so a slow reply is not taken
    // for an empty one.
    QVERIFY(!page.isEmptyTipShown());
    QCOMPARE(page.listView()->recordList()->count(), 0);
    ExamRecordInfo five;
    for (int i = 0; i < 5; ++i)
        five.records << record(i, "ON", 60);
    page.updateExamRecords(five);
    QCOMPARE(page.listView()->recordList()->count(), 5);
    ExamRecordInfo two;
    two.records << record(7, "OFF", 60) << record(8, "OFF", 60);
    // A reply replaces the list: after five and then two records there are two rows, not seven.
    page.updateExamRecords(two);
    QCOMPARE(page.listView()->recordList()->count(), 2);
    page.updateExamRecords(ExamRecordInfo());
    QVERIFY(page.isEmptyTipShown());
    QCOMPARE(page.emptyTip()->tipText(), QStringLiteral("No exam records for this class"));
}

// "View" on exam 7: the data view, the re-open flag, the window closed, the status re-read, in
// this order; on id -1 only the toast.
// A refill takes the old rows away; previously it cut their every connection first, so their
// end went unheard (Qt's style sheet clean-up among the listeners).
void TestExam::replacedRowsAreHeardGoing()
{
    SettingPage s(setting(1, {paper(1, "A"), paper(2, "B")}));
    s.checkType(0);
    QVERIFY(s.page()->paperRow(0));
    // Counts the destroyed signals of the first page's rows. The lambda holds a reference to this
    // local, so the rows must be gone before the function ends.
    int papersGone = 0;
    for (int row = 0; row < 2; ++row)
        connect(s.page()->paperRow(row), &QObject::destroyed, this, [&papersGone] { ++papersGone; });
    // The list is short at once, but the old row widgets may still be waiting for deletion, so
    // their end is counted only after the deferred deletes have run.
    s.page()->updateExamPaperList({paper(3, "C")});
    QCOMPARE(s.page()->paperList()->count(), 1);

    FormExamRecord records;
    ExamRecordInfo two;
    two.records << record(1, "ON", 60) << record(2, "OFF", 60);
    records.updateExamRecords(two);
    QListWidget* list = records.listView()->recordList();
    QCOMPARE(list->count(), 2);
    int recordsGone = 0;
    for (int row = 0; row < 2; ++row)
        connect(list->itemWidget(list->item(row)), &QObject::destroyed, this, [&recordsGone] { ++recordsGone; });
    ExamRecordInfo one;
    one.records << record(3, "OFF", 60);
    records.updateExamRecords(one);
    QCOMPARE(list->count(), 1);

    // deleteLater takes effect in the event loop, which does not run here. This carries out the
    // waiting deletions of all objects, so both counters are final when they are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Two means that the connections made above were still in place when the rows were destroyed.
    QCOMPARE(papersGone, 2);
    QCOMPARE(recordsGone, 2);
}

// The hub and the socket control are shared objects, so the test listens to both and writes each
// signal into one list. Comparing that list checks the order as well as the content.
void TestExam::viewRecord()
{
    CClassroomExamManager* manager = CClassroomExamManager::instance();
    QStringList effects;
    // The context of the connections below. The hub and the socket control outlive the test; when
    // guard is destroyed its connections are cut. It is declared after effects and so goes before
    // it, which keeps the lambdas from writing into a dead list.
    QObject guard;
    Uifeatures* hub = Uifeatures::instance();
    connect(hub, &Uifeatures::sigViewExamInfo, &guard, [&effects](const QString& id) {
        effects << QStringLiteral("view ") + id + (CYqYavCore::instance()->examState.onReOpen ? " reopen" : "");
    });
    connect(hub, &Uifeatures::sigShowClassroomExamSetting, &guard, [&effects, manager](bool show, ExamSettingInfo*) {
        effects << QStringLiteral("show %1 reopen %2").arg(show).arg(CYqYavCore::instance()->examState.onReOpen);
        // The test answers the hub's request by closing the window itself; without this the status
        // signal would still find the window open.
        if (!show)
            manager->closeClassroomExam();
    });
    connect(CSocketControl::instance(), &CSocketControl::sigClassroomExamStatusChanged, &guard,
            [&effects, manager] { effects << QStringLiteral("status open %1").arg(manager->isClassroomExamShown()); });
    // The refused id comes first and leaves the window open, so the round for 7 is shown in a
    // window that already exists.
    for (int id : {-1, 7}) {
        effects.clear();
        // The round for 7 expects the flag to turn on, so it has to start switched off.
        CYqYavCore::instance()->examState.onReOpen = false;
        ExamSettingInfo info = setting(1, {paper(1, "A")});
        manager->showClassroomExam(&info, QRect(0, 0, 1280, 800), m_room.get());
        ExamRecordInfo records;
        records.records << record(id, "OFF", 60);
        manager->updateRecordInfo(records);
        manager->examWindow()->recordTab()->click();
        widgettest::saveShot(manager->examWindow(), QStringLiteral("exam-record-%1").arg(id));
        auto* row = qobject_cast<CExamRecordListItem*>(
            manager->examWindow()->recordPage()->listView()->recordList()->itemWidget(
                manager->examWindow()->recordPage()->listView()->recordList()->item(0)));
        QVERIFY(row);
        row->viewButton()->click();
        if (id == -1) {
            QVERIFY(effects.isEmpty());
            QCOMPARE(toastTexts(m_room.get()).last(), QStringLiteral("invalid exam id.[-1]"));
            QVERIFY(manager->isClassroomExamShown());
        } else {
            // "view 7" has no "reopen" after it, because the flag is still off when the view is
            // asked for. It is on by the time the window is told to hide, and the status is read
            // again only after the window has closed.
            QCOMPARE(effects, QStringList({"view 7", "show 0 reopen 1", "status open 0"}));
            QVERIFY(CYqYavCore::instance()->examState.onReOpen);
        }
    }
}

// 600 x 536 in 1280 x 800: placed at (340, 132), dragged with x in -500..1180 and y in 0..700;
// a second show keeps the place and takes the new record.
void TestExam::placement()
{
    CClassroomExamManager* manager = CClassroomExamManager::instance();
    ExamSettingInfo first = setting(1, {paper(1, "A")});
    manager->showClassroomExam(&first, QRect(0, 0, 1280, 800), m_room.get());
    auto* window = manager->examWindow();
    QVERIFY(window);
    QCOMPARE(window->size(), QSize(600, 536));
    // Centred: (1280 - 600) / 2 = 340 and (800 - 536) / 2 = 132.
    QCOMPARE(window->pos(), QPoint(340, 132));
    QCOMPARE(window->moveAreaHeight(), 50);
    const QRect limit = window->limitRect();
    // The rectangle bounds the whole window, not its corner: x up to 1180 plus 600 - 1 is 1779, y
    // up to 700 plus 536 - 1 is 1235. On the left, -500 keeps 100 of the 600 pixels in view. A
    // QRect made of two points includes both.
    QCOMPARE(limit, QRect(QPoint(-500, 0), QPoint(1779, 1235)));
    const struct {
        QPoint to;
        QPoint reached;
    } drags[] = {{{-900, -50}, {-500, 0}}, {{2000, 900}, {1180, 700}}, {{100, 100}, {100, 100}}};
    for (const auto& drag : drags) {
        window->moveToLimitPos(drag.to);
        QCOMPARE(window->pos(), drag.reached);
    }
    ExamSettingInfo second = setting(2, {paper(1, "A"), paper(2, "B")});
    // The room is now 100 pixels further right: the limits move along, from -500 to -400 and from
    // 1779 to 1879, while the window stays where it was dragged.
    manager->showClassroomExam(&second, QRect(100, 0, 1280, 800), m_room.get());
    QCOMPARE(manager->examWindow(), window);
    QCOMPARE(window->pos(), QPoint(100, 100));
    QCOMPARE(window->limitRect(), QRect(QPoint(-400, 0), QPoint(1879, 1235)));
    QCOMPARE(window->settingPage()->paperList()->count(), 2);
    QCOMPARE(window->settingPage()->examTypeGroup()->buttons().size(), 2);
}

void TestExam::selfClosedWindowReadsAbsent()
{
    CClassroomExamManager* manager = CClassroomExamManager::instance();
    ExamSettingInfo info = setting(1, {paper(1, "A")});
    manager->showClassroomExam(&info, QRect(0, 0, 1280, 800), m_room.get());
    // A QPointer turns null when the widget is destroyed, so the test can wait for the end of a
    // window that deletes itself after close().
    QPointer<QWidget> window = manager->examWindow();
    window->close();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
    QVERIFY(!manager->isClassroomExamShown());
    // With every window absent these calls must do nothing, not touch the deleted one.
    manager->updateRecordInfo(ExamRecordInfo());
    manager->closeExamCorrecting();
    manager->closeCorrectingPanel();
    manager->closeExamSettingMenu();
    manager->showClassroomExam(&info, QRect(0, 0, 1000, 700), m_room.get());
    // A new window is centred afresh in the smaller room: (1000 - 600) / 2 = 200 and (700 - 536) /
    // 2 = 82.
    QCOMPARE(manager->examWindow()->pos(), QPoint(200, 82));
}

// The menu is centred over the button, and moved in from the room window's right edge only when
// there is room for it (g > 10).
void TestExam::menuPlacement_data()
{
    QTest::addColumn<int>("roomWidth");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QPoint>("expected");
    // The menu is 228 x 148. Its x is the button's middle less half the menu: 600 + 20 - 114 =
    // 506. Its y puts the lower edge 3 pixels over the button's top: 740 - 148 + 3 = 595.
    QTest::newRow("inside") << 1280 << QRect(600, 740, 40, 40) << QPoint(506, 740 - 148 + 3);
    // Centred it would start at 1106 and end beyond the room's last column, 1279, so it moves to
    // 10 pixels from that edge: 1279 - 228 - 10 = 1041.
    QTest::newRow("at the right edge") << 1280 << QRect(1200, 740, 40, 40) << QPoint(1279 - 228 - 10, 740 - 148 + 3);
    // g is the room's last column less the menu's width: 239 - 228 = 11, just enough, so x becomes
    // 11 - 10 = 1. One pixel less gives g = 10, and the menu keeps its centred 200 + 20 - 114 =
    // 106.
    QTest::newRow("g 11") << 240 << QRect(200, 740, 40, 40) << QPoint(1, 740 - 148 + 3);
    QTest::newRow("g 10 stays centred") << 239 << QRect(200, 740, 40, 40) << QPoint(106, 740 - 148 + 3);
}

void TestExam::menuPlacement()
{
    QFETCH(int, roomWidth);
    QFETCH(QRect, button);
    QFETCH(QPoint, expected);
    m_room->setGeometry(0, 0, roomWidth, 800);
    // A window system may apply the new size late. The expected points assume a room starting at x
    // = 0 on the screen, so the test waits until its right edge is where it should be.
    QTRY_COMPARE_WITH_TIMEOUT(m_room->mapToGlobal(QPoint(0, 0)).x() + m_room->width(), roomWidth, 5000);
    CClassroomExamManager* manager = CClassroomExamManager::instance();
    manager->openExamSettingMenu(button);
    QVERIFY(manager->isShowExamSettingMenu());
    QCOMPARE(manager->examSettingMenu()->size(), QSize(228, 148));
    QCOMPARE(manager->examSettingMenu()->pos(), expected);
    // Hidden, not closed, because closing the menu also asks for the tool panel to close, as
    // menuActions shows.
    manager->examSettingMenu()->hide();
}

void TestExam::menuActions()
{
    CClassroomExamManager* manager = CClassroomExamManager::instance();
    // A reference into the core, so what is set here is what the menu reads at its next opening or
    // click.
    ClassroomExamState& exam = CYqYavCore::instance()->examState;
    exam.examTypeName = QStringLiteral("Unit test");
    manager->openExamSettingMenu(QRect(600, 740, 40, 40));
    CExamSettingMenu* menu = manager->examSettingMenu();
    QCOMPARE(menu->typeNameLabel()->text(), QStringLiteral("(Unit test)"));
    widgettest::saveShot(menu, QStringLiteral("exam-menu"));
    QSignalSpy closePanel(Uifeatures::instance(), &Uifeatures::sigCloseToolPanel);
    QSignalSpy view(Uifeatures::instance(), &Uifeatures::sigViewExamInfo);
    QSignalSpy status(CSocketControl::instance(), &CSocketControl::sigClassroomExamStatusChanged);

    exam.examId = -1;
    menu->viewDataButton()->click();
    QVERIFY(!menu->isVisible());
    QCOMPARE(toastTexts(m_room.get()), QStringList{"Failed to view exam data"});
    // Neither count can be negative, so a sum of 0 means that neither signal was sent.
    QCOMPARE(view.count() + status.count(), 0);

    exam.examTypeName.clear();
    exam.examId = 31;
    manager->openExamSettingMenu(QRect(600, 740, 40, 40));
    // The manager keeps one menu and refreshes it on opening. With the type name cleared the label
    // is empty, without a bare pair of brackets.
    QCOMPARE(manager->examSettingMenu(), menu);
    QCOMPARE(menu->typeNameLabel()->text(), QString());
    menu->viewDataButton()->click();
    QCOMPARE(view.count(), 1);
    QCOMPARE(view.first().first().toString(), QStringLiteral("31"));
    QVERIFY(exam.onReOpen);
    QCOMPARE(status.count(), 1);
    QVERIFY(!menu->isVisible());

    // Retake closes the open exam window first.
    ExamSettingInfo info = setting(1, {paper(1, "A")});
    manager->showClassroomExam(&info, QRect(0, 0, 1280, 800), m_room.get());
    manager->openExamSettingMenu(QRect(600, 740, 40, 40));
    menu->retakeButton()->click();
    QVERIFY(!manager->isClassroomExamShown());
    QVERIFY(!menu->isVisible());
    // The menu has been hidden by its own actions three times by now, and none of them may close
    // the tool panel; only closing the popup does.
    QCOMPARE(closePanel.count(), 0);

    // A click elsewhere closes the popup, which closes the tool bar too.
    manager->openExamSettingMenu(QRect(600, 740, 40, 40));
    QVERIFY(menu->isVisible());
    menu->close();
    QCOMPARE(closePanel.count(), 1);
    // Still true after the popup has closed, so this call does not tell whether the menu is on
    // screen; ask the menu's isVisible() for that.
    QVERIFY(manager->isShowExamSettingMenu());
}

void TestExam::pager_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("barShown");
    QTest::addColumn<bool>("prevEnabled");
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<QString>("indicator");
    // total is the number of pages. The bar appears only from two pages on, and prev and next are
    // off at their own end. A total of 0 is shown as it is, "1/0Page".
    QTest::newRow("1 of 1") << 1 << 1 << false << false << false << "1/1Page";
    QTest::newRow("total 0") << 0 << 1 << false << false << false << "1/0Page";
    QTest::newRow("1 of 3") << 3 << 1 << true << false << true << "1/3Page";
    QTest::newRow("2 of 3") << 3 << 2 << true << true << true << "2/3Page";
    QTest::newRow("3 of 3") << 3 << 3 << true << true << false << "3/3Page";
}

void TestExam::pager()
{
    QFETCH(int, total);
    QFETCH(int, page);
    QFETCH(bool, barShown);
    QFETCH(bool, prevEnabled);
    QFETCH(bool, nextEnabled);
    QFETCH(QString, indicator);
    FormExamCorrecting window;
    window.show();
    CExamDataInfo* table = window.dataInfo();
    // The reply built by correctPage names no page, so the table goes by its own index, which has
    // to be set first.
    table->setCurPageIndex(page);
    const ExamCorrectInfo info = correctPage(total, 3);
    window.updateExamDataInfo(&info);
    // The rows come from the page's data and are 3 in every case, whatever the total says.
    QCOMPARE(table->list()->count(), 3);
    QCOMPARE(table->pageLabel()->isVisible(), barShown);
    QCOMPARE(table->prevButton()->isVisible(), barShown);
    QCOMPARE(table->nextButton()->isVisible(), barShown);
    QCOMPARE(table->prevButton()->isEnabled(), prevEnabled);
    QCOMPARE(table->nextButton()->isEnabled(), nextEnabled);
    QCOMPARE(table->pageLabel()->text(), indicator);
    widgettest::saveShot(&window, QStringLiteral("exam-correcting-") + QTest::currentDataTag());
    // A step asks for the next page (the same one past the end); the number moves with the reply.
    // Previously it moved with the press, so a request that failed left it one ahead.
    CYqYavCore* core = CYqYavCore::instance();
    const ExamCorrectingState savedState = core->correctingState;
    const QString savedUser = core->loginInfo.selfInfo.userId;
    // A failed QCOMPARE returns from the function at once; the guard puts the state and the user
    // back on that way out too.
    const auto restore = qScopeGuard([&] {
        core->correctingState = savedState;
        core->loginInfo.selfInfo.userId = savedUser;
    });
    core->correctingState.questionId = QStringLiteral("fill-1");
    core->loginInfo.selfInfo.userId = QStringLiteral("teacher");
    table->gotoNextPage();
    // The press alone leaves the index as it was. Only the reply below moves it: from 1 of 3 to 2,
    // while 3 of 3 stays at 3.
    QCOMPARE(table->curPageIndex(), page);
    window.updateExamDataInfo(&info);
    QCOMPARE(table->curPageIndex(), nextEnabled ? page + 1 : page);
    // A request the room refuses leaves the page where it was.
    table->gotoPrevPage();
    // Drops the step that was asked for. Without it the next reply would be taken as the answer
    // and move the index back by one.
    table->pageRequestUnanswered();
    window.updateExamDataInfo(&info);
    QCOMPARE(table->curPageIndex(), nextEnabled ? page + 1 : page);
}

void TestExam::emptyPageKeepsTheTable()
{
    FormExamCorrecting window;
    // Three pages, four students on this one; two different numbers, so the checks at the end
    // cannot mix them up.
    const ExamCorrectInfo three = correctPage(3, 4);
    window.updateExamDataInfo(&three);
    QVERIFY(!window.isEmptyTipShown());
    const ExamCorrectInfo empty = correctPage(0, 0);
    window.updateExamDataInfo(&empty);
    // The tip covers an empty reply, while the table beneath keeps its four rows and its page
    // total of 3.
    QVERIFY(window.isEmptyTipShown());
    QCOMPARE(window.dataInfo()->list()->count(), 4);
    QCOMPARE(window.dataInfo()->totalPageNum(), 3);
}

void TestExam::studentRowRecordsTheStudent()
{
    ExamCorrectingState& state = CYqYavCore::instance()->correctingState;
    for (bool reviewed : {false, true}) {
        for (bool published : {false, true}) {
            // The state starts anew in each of the four rounds, so what is read after the click
            // was written by that click.
            state = ExamCorrectingState();
            state.published = published;
            ExamCorrectingData data;
            data.userId = QStringLiteral("s9");
            data.userName = QStringLiteral("Ann");
            // 3725 s is 3600 + 120 + 5, shown as 01:02:05.
            data.timeCost = 3725;
            data.rightCount = 2;
            data.wrongCount = 1;
            data.partRightCount = 3;
            data.reviewed = reviewed;
            CExamDataListItem row(data);
            QCOMPARE(row.timeText(), QStringLiteral("01:02:05"));
            // Only a student neither reviewed nor published can still be corrected; the other
            // three combinations offer a look.
            QCOMPARE(row.operateButton()->text(), reviewed || published ? QStringLiteral("View") : QStringLiteral("Go to Correct"));
            row.operateButton()->click();
            // The click stores the student and the three counts in the core, where the correcting
            // panel takes its name and starting counts from.
            QCOMPARE(state.studentId, QStringLiteral("s9"));
            QCOMPARE(state.studentName, QStringLiteral("Ann"));
            QCOMPARE(state.studentReviewed, reviewed);
            QCOMPARE(QList<int>({state.rightCount, state.wrongCount, state.partRightCount}), QList<int>({2, 1, 3}));
            // The event follows the reviewed flag alone: a published but unreviewed student has a
            // "View" button and still records completion_review.
            QCOMPARE(TrackerWire::takeEvents(), QStringList{reviewed ? "completion_see/0090" : "completion_review/0090"});
        }
    }
}

void TestExam::namesInTheClientsFont_data()
{
    QTest::addColumn<QString>("widget");
    QTest::newRow("paper row") << "paper row";
    QTest::newRow("record row") << "record row";
    QTest::newRow("correcting row") << "correcting row";
    QTest::newRow("correcting panel") << "correcting panel";
}

void TestExam::namesInTheClientsFont()
{
    // Previously they named "Microsoft YaHei", which Debian lacks, and fell back to another font.
    QFETCH(QString, widget);
    // Short, so no row has to shorten it; the painted text is found by this exact string.
    const QString name = QStringLiteral("Zed");
    // One of the two owns the widget until the end of the test; painted only points into it. The
    // local name hides the helper function of the same name, which is why the helper is called
    // with a leading ::.
    std::unique_ptr<SettingPage> setting;
    std::unique_ptr<QWidget> shown;
    QWidget* painted = nullptr;
    if (widget == QLatin1String("paper row")) {
        setting = std::make_unique<SettingPage>(::setting(1, {paper(1, name)}));
        setting->checkType(0);
        painted = setting->page()->paperRow(0);
    } else if (widget == QLatin1String("record row")) {
        ExamRecord r = record(3, QStringLiteral("END"), 60);
        r.examTitle = name;
        shown = std::make_unique<CExamRecordListItem>(r);
    } else if (widget == QLatin1String("correcting row")) {
        ExamCorrectingData data;
        data.userName = name;
        shown = std::make_unique<CExamDataListItem>(data);
    } else {
        CYqYavCore::instance()->correctingState = ExamCorrectingState();
        // The panel takes the name when it is constructed, so the state has to be filled first.
        CYqYavCore::instance()->correctingState.studentName = name;
        shown = std::make_unique<FormCorrectingPanel>();
    }
    if (shown) {
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        painted = shown.get();
    }
    // The panel's frame paints through a shadow effect, into a picture: its name label is read.
    if (widget == QLatin1String("correcting panel"))
        painted = shown->findChild<QLabel*>(QStringLiteral("stu_name"));
    QVERIFY(painted);
    // Exactly one family may turn up, so a second font for part of the name would fail as well.
    QCOMPARE(YqPaintedTexts::familiesOf(painted, name), QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
}

void TestExam::panelModes_data()
{
    QTest::addColumn<bool>("published");
    QTest::addColumn<bool>("reviewed");
    QTest::newRow("to correct") << false << false;
    QTest::newRow("published") << true << false;
    QTest::newRow("corrected") << false << true;
}

void TestExam::panelModes()
{
    QFETCH(bool, published);
    QFETCH(bool, reviewed);
    ExamCorrectingState& state = CYqYavCore::instance()->correctingState;
    state.published = published;
    state.studentReviewed = reviewed;
    // Either flag alone makes the panel read-only.
    const bool readOnly = published || reviewed;
    FormCorrectingPanel panel;
    panel.show();
    // A known result, an answer not corrected yet, another known result and a word the panel does
    // not know.
    UserAnswerInfo info = answers({"right", "", "partRight", "odd"});
    panel.setUserAnswerInfo(&info);
    QCOMPARE(panel.backButton()->isVisible(), readOnly);
    QCOMPARE(panel.correctedButton()->isVisible(), !readOnly);
    const QList<CCorrectingDataListItem*> rows = panel.answerRows();
    QCOMPARE(rows.size(), 4);
    for (CCorrectingDataListItem* row : rows) {
        // isHidden() reads the widget's own flag and so does not depend on whether its parents are
        // on screen.
        QCOMPARE(!row->choiceWidget()->isHidden(), !readOnly);
        QCOMPARE(row->keyLabel()->text(), QStringLiteral("Keys:key"));
    }
    // Collects every result label a row shows, so two at once would read "right,wrong" and fail.
    // For the last label its text is taken, since that is what varies.
    const auto shownResult = [](CCorrectingDataListItem* row) {
        QStringList shown;
        if (!row->rightLabel()->isHidden())
            shown << "right";
        if (!row->wrongLabel()->isHidden())
            shown << "wrong";
        if (!row->partRightLabel()->isHidden())
            shown << "partRight";
        if (!row->notCorrectLabel()->isHidden())
            shown << row->notCorrectLabel()->text();
        return shown.join(',');
    };
    // While correcting, no stored result is shown, not even "right". Read-only, the empty result
    // reads "Not Correct", and the unknown word yields no text at all.
    const QStringList expected = readOnly ? QStringList({"right", "Not Correct", "partRight", ""}) : QStringList({"", "", "", ""});
    QStringList seen;
    for (CCorrectingDataListItem* row : rows)
        seen << shownResult(row);
    QCOMPARE(seen, expected);
    // Gives pending layout and painting a moment in the event loop, so the picture shows the
    // finished panel.
    QTest::qWait(50);
    widgettest::saveShot(&panel, QStringLiteral("exam-panel-") + QTest::currentDataTag());
}

// Right then wrong on one answer: right back where it was, wrong one higher, three events.
void TestExam::countsFollowTheChoices()
{
    ExamCorrectingState& state = CYqYavCore::instance()->correctingState;
    // Set before the panel is constructed, which starts from these counts. The partly right count
    // stays at the 0 that init() left.
    state.rightCount = 2;
    state.wrongCount = 1;
    FormCorrectingPanel panel;
    UserAnswerInfo info = answers({"", ""});
    panel.setUserAnswerInfo(&info);
    CCorrectingDataListItem* row = panel.answerRows().first();
    row->rightButton()->click();
    QCOMPARE(panel.rightCountLabel()->text(), QStringLiteral("3"));
    // The change of mind moves one answer: right goes from 3 back to 2 and wrong from 1 to 2.
    // Without taking the first choice back, the sum would be one too high.
    row->wrongButton()->click();
    QCOMPARE(panel.rightCountLabel()->text(), QStringLiteral("2"));
    QCOMPARE(panel.wrongCountLabel()->text(), QStringLiteral("2"));
    QCOMPARE(panel.partRightCountLabel()->text(), QStringLiteral("0"));
    // Two clicks leave three events, with the right one twice, so the events cannot be used to
    // count answers.
    QCOMPARE(TrackerWire::takeEvents(), QStringList({"completion_review_right/0090", "completion_review_right/0090",
                                                     "completion_review_wrong/0090"}));
    QCOMPARE(row->correctResult(), QStringLiteral("wrong"));
}

void TestExam::resultsFromAnswerRowsOnly()
{
    FormCorrectingPanel panel;
    panel.show();
    UserAnswerInfo info = answers({"", "", ""});
    panel.setUserAnswerInfo(&info);
    // Another item of the row layout neither blocks the send nor adds a result.
    panel.rowLayout()->addWidget(new QLabel(QStringLiteral("note")));
    // A spacing item has no widget, so the walk over the layout meets a null pointer there and
    // must pass over it.
    panel.rowLayout()->addSpacing(10);
    QList<CCorrectingDataListItem*> rows = panel.answerRows();
    rows[0]->rightButton()->click();
    rows[2]->partRightButton()->click();
    QList<QString> results;
    // Returns how many rows are corrected, 2, while the list has an entry for every row. The empty
    // one in the middle keeps the results in line with the answers.
    QCOMPARE(panel.getCorrectResult(results), 2);
    QCOMPARE(results, QList<QString>({"right", "", "partRight"}));
    // Three rows less two corrected leaves the 1 in the message. The press is refused, so the
    // button must stay usable.
    panel.correctedButton()->click();
    QCOMPARE(labelsReading(&panel, QStringLiteral("There is still 1 problem not corrected")), 1);
    QVERIFY(panel.correctedButton()->isEnabled());
    rows[1]->wrongButton()->click();
    // The list is passed in still holding three entries and must be filled anew; appending would
    // make six.
    QCOMPARE(panel.getCorrectResult(results), 3);
    QCOMPARE(results, QList<QString>({"right", "wrong", "partRight"}));
    // Throws away the events of the choices, so that the next list holds only the completion.
    TrackerWire::takeEvents();
    panel.correctedButton()->click();
    // Disabled once the results are sent, so a second press cannot send them again while the
    // answer is awaited.
    QVERIFY(!panel.correctedButton()->isEnabled());
    QCOMPARE(TrackerWire::takeEvents(), QStringList{"completion_review_complete/0090"});
}

void TestExam::correctionFailureReenables()
{
    CClassroomExamManager* manager = CClassroomExamManager::instance();
    UserAnswerInfo info = answers({""});
    manager->showCorrectingPanel(&info, QRect(0, 0, 1280, 800), m_room.get());
    FormCorrectingPanel* panel = manager->correctingPanel();
    panel->answerRows().first()->rightButton()->click();
    panel->correctedButton()->click();
    QVERIFY(!panel->correctedButton()->isEnabled());
    // The failure reaches the panel through the manager and gives the button back, so the teacher
    // can send once more.
    manager->correctionFailed();
    QVERIFY(panel->correctedButton()->isEnabled());
    // A student without answers: the empty correction is handed on at once (the room socket
    // sends nothing for it), and the button is not left waiting for an acknowledgement.
    // Previously the press did nothing at all.
    manager->closeCorrectingPanel();
    UserAnswerInfo none;
    manager->showCorrectingPanel(&none, QRect(0, 0, 1280, 800), m_room.get());
    TrackerWire::takeEvents();
    // The panel is asked for again, because the pointer taken earlier belongs to the panel that
    // was closed.
    manager->correctingPanel()->correctedButton()->click();
    QVERIFY(manager->correctingPanel()->correctedButton()->isEnabled());
    QCOMPARE(TrackerWire::takeEvents(), QStringList{"completion_review_complete/0090"});
    // No answers means nothing left to correct, so the reminder must not appear with a zero.
    QCOMPARE(labelsReading(manager->correctingPanel(), QStringLiteral("There is still 0 problem not corrected")), 0);
}

// Names, titles, answers and type names from the room are not markup.
void TestExam::roomTextIsPlain()
{
    const QString markup = QStringLiteral("<b>bold</b><img src=x>");
    // The state is filled before the panel further down is constructed, which is when it takes the
    // student's name.
    CYqYavCore::instance()->correctingState.studentName = markup;
    BlankAnswerInfo blank;
    blank.title = markup;
    FormExamCorrecting window;
    window.setBlankAnswerInfo(&blank);
    QCOMPARE(window.titleLabel()->textFormat(), Qt::PlainText);
    // The tags have to stay in the text as typed: they are neither interpreted nor stripped.
    QCOMPARE(window.titleLabel()->text(), markup);
    FormCorrectingPanel panel;
    QLabel* name = panel.findChild<QLabel*>(QStringLiteral("stu_name"));
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(name->text(), markup);
    UserAnswerInfo info;
    ExamAnswerInfo answer;
    answer.answer = markup;
    info.answers << answer;
    panel.setUserAnswerInfo(&info);
    // Had the answer been set as HTML, toPlainText() would have lost the tags; getting them back
    // proves that it went in as plain text.
    QCOMPARE(panel.answerRows().first()->answerEdit()->toPlainText(), markup);
    ExamRecord r = record(1, "ON", 60);
    r.examTitle = markup;
    r.examTypeName = markup;
    CExamRecordListItem row(r);
    for (const char* label : {"paper_name", "paper_type"}) {
        QCOMPARE(row.findChild<QLabel*>(label)->textFormat(), Qt::PlainText);
    }
    QCOMPARE(row.findChild<QLabel*>("paper_type")->text(), markup);
    CYqYavCore::instance()->examState.examTypeName = markup;
    CExamSettingMenu menu;
    menu.updateExamTypeName();
    QCOMPARE(menu.typeNameLabel()->textFormat(), Qt::PlainText);
    // A NaN score reads 0.
    ExamContent bad = paper(1, "A");
    // NaN compares false with every number, so a check such as "below zero" would let it pass; it
    // needs a test of its own.
    bad.sumScore = std::nan("");
    CExamPaperListItem paperRow(bad);
    QCOMPARE(paperRow.findChild<QLabel*>("total_score")->text(), QStringLiteral("0 points total"));
}

// The client's translation reaches every window (the pictures are saved in Chinese too).
void TestExam::chineseTexts()
{
    // Asked for before any window is built, because captions set in a constructor would otherwise
    // stay English. A translation that fails to load ends the test here with a clear message.
    const quiztest::PictureLanguage language = quiztest::pictureLanguage(true);
    QVERIFY2(!language.missing, "the client's translation did not load");
    // The second paper is withdrawn, so the picture also shows a row that cannot be chosen.
    SettingPage s(setting(3, {paper(1, "Unit 3"), paper(2, "Unit 2", false)}));
    s.checkType(0);
    s.clickRow(0);
    QCOMPARE(s.page()->issueButton()->text(), QStringLiteral("下发试卷"));
    QCOMPARE(s.window.settingTab()->text(), QStringLiteral("考试设置"));
    QCOMPARE(s.window.recordTab()->text(), QStringLiteral("考试记录"));
    widgettest::saveShot(&s.window, QStringLiteral("exam-setting-zh"));
    ExamRecordInfo records;
    // One running and one ended record, so the picture has both states; the checks below read the
    // first, with 600 s / 60 = 10 minutes.
    records.records << record(7, "ON", 600) << record(8, "OFF", 90);
    s.window.updateExamRecordInfo(records);
    s.window.recordTab()->click();
    auto* row = qobject_cast<CExamRecordListItem*>(
        s.window.recordPage()->listView()->recordList()->itemWidget(s.window.recordPage()->listView()->recordList()->item(0)));
    QCOMPARE(row->progressText(), QStringLiteral("进行中"));
    QCOMPARE(row->durationText(), QStringLiteral("10分钟"));
    widgettest::saveShot(&s.window, QStringLiteral("exam-record-zh"));

    CYqYavCore::instance()->examState.examTypeName = QStringLiteral("单元测试");
    CClassroomExamManager::instance()->openExamSettingMenu(QRect(600, 740, 40, 40));
    CExamSettingMenu* menu = CClassroomExamManager::instance()->examSettingMenu();
    QCOMPARE(menu->retakeButton()->text(), QStringLiteral("重新考试"));
    widgettest::saveShot(menu, QStringLiteral("exam-menu-zh"));

    FormExamCorrecting correcting;
    BlankAnswerInfo blank;
    blank.title = QStringLiteral("填空题");
    correcting.setBlankAnswerInfo(&blank);
    // Two pages, so that the pager bar is visible in the picture.
    const ExamCorrectInfo page = correctPage(2, 3);
    correcting.updateExamDataInfo(&page);
    correcting.show();
    QCOMPARE(correcting.subTitleLabel()->text(), QStringLiteral("批改结果公布后学生可查看"));
    widgettest::saveShot(&correcting, QStringLiteral("exam-correcting-zh"));
    CYqYavCore::instance()->correctingState.studentName = QStringLiteral("小明");
    FormCorrectingPanel panel;
    // One open answer and one already right. The panel is still in correcting mode here, because
    // init() left both flags off.
    UserAnswerInfo info = answers({"", "right"});
    panel.setUserAnswerInfo(&info);
    panel.show();
    QCOMPARE(panel.correctedButton()->text(), QStringLiteral("批改完成"));
    QCOMPARE(panel.answerRows().first()->keyLabel()->text(), QStringLiteral("答案：key"));
    QTest::qWait(50);
    widgettest::saveShot(&panel, QStringLiteral("exam-panel-zh"));
}

// The same arrangement as in the editors' test: main() with an application object, and the moc
// output of the class declared in this source file.
QTEST_MAIN(TestExam)
#include "tst_exam.moc"
