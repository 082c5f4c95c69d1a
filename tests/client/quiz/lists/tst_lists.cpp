// The answer lists and rows: both pagers, page replies and the placeholder, the sort of the
// whole-paper list, and the rows' step and voice buttons (built from the row, clicked after the
// classroom's user list, updated live for the row's own user only).
#include "AnswerStageActions.h"
#include "CAnswerDetailInfo.h"
#include "CAnswerDetailListItem.h"
#include "CAnswerStatisticsInfo.h"
#include "CAnswerStatisticsListItem.h"
#include "CElidedLabel.h"
#include "CSortIndicatorLabel.h"
#include "QuizTestKit.h"
#include "Uifeatures.h"
#include "WidgetFont.h"
#include "WidgetTestKit.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using quiztest::child;
using quiztest::shown;

namespace {

// A kind other than "statistics" gives the detail list, so the data rows must spell the kind
// exactly. The list has no parent; the caller owns it and it is never shown on screen by itself.
std::unique_ptr<CAnswerPagedList> makeList(const QString& kind)
{
    if (kind == QLatin1String("statistics"))
        return std::make_unique<CAnswerStatisticsInfo>();
    return std::make_unique<CAnswerDetailInfo>();
}

// Both row types come back as their common base, so one test body can drive either kind and reach
// its buttons and labels by object name.
std::unique_ptr<CAnswerListItem> makeRow(const QString& kind, const StudentAnswerDetail& detail)
{
    if (kind == QLatin1String("statistics"))
        return std::make_unique<CAnswerStatisticsListItem>(detail);
    return std::make_unique<CAnswerDetailListItem>(detail);
}

// What the rows asked of the stage, as "action user" lines.
struct StageRecorder {
    // Kept in the order of the calls. The tests compare the whole list, so an extra, missing or
    // swapped request fails as well as a wrong user.
    QStringList calls;
    StageRecorder()
    {
        // The actions are one object shared by the whole process, and the reference makes these
        // assignments replace its hooks in place. The lambdas hold this recorder's address, so it
        // must be alive whenever a button is clicked.
        AnswerStageActions& actions = AnswerStageActions::instance();
        actions.onTable = [this](const QString& id) { calls << "onTable " + id; };
        actions.offTable = [this](const QString& id) { calls << "offTable " + id; };
        actions.openRTVoice = [this](const QString& id) { calls << "openRTVoice " + id; };
        actions.closeRTVoice = [this](const QString& id) { calls << "closeRTVoice " + id; };
    }
    // Puts the default actions back while the call list still exists. Hooks left behind would
    // point at a destroyed recorder when a later test clicks a button.
    ~StageRecorder() { AnswerStageActions::instance() = AnswerStageActions::defaults(); }
};

// Builds the record that goes out with sigUpdateUserInfo. Fields not set here keep the defaults of
// YqUserInfo. Sending it is separate from setRoomUser, which writes the classroom's record
// directly.
YqUserInfo roomUser(const QString& id, bool online, bool onStage, bool onVoice)
{
    YqUserInfo user;
    user.userId = id;
    user.online = online;
    user.onTableOrWall = onStage;
    user.lianMai = onVoice;
    return user;
}

// The classroom's own record of a user, as the stage and voice look-ups read it.
void setRoomUser(const QString& id, bool onStage, bool onVoice)
{
    Uifeatures::updateUserOnTableAndLianmai(id, onStage, onVoice);
}

// Folds text, colour and enabled state into one string such as "StepDown red on", so a single
// comparison covers the three and a failure prints them together. The colour is read from a
// dynamic property; a property that was never set reads as false and so as "white".
QString buttonState(const CAnswerListItem* row, const char* name, const char* property)
{
    const QPushButton* button = child<QPushButton>(row, name);
    return QStringLiteral("%1 %2 %3")
        .arg(button->text(), button->property(property).toBool() ? "red" : "white", button->isEnabled() ? "on" : "off");
}

} // namespace

class TestLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void pager_data();
    void pager();
    void pagerSteps_data();
    void pagerSteps();
    void pageReplies_data();
    void pageReplies();
    void sortIsKeptUntilAsked();

    void rowBuild_data();
    void rowBuild();
    void rowValues();
    void rowClicksFollowTheClassroom_data();
    void rowClicksFollowTheClassroom();
    void rowLiveUpdates_data();
    void rowLiveUpdates();
    void rowsOfAStudentDoNotFollow();
    void aiTutorSeesPlaceholder_data();
    void aiTutorSeesPlaceholder();
    void roomTextsArePlain();
    void screenshots_data();
    void screenshots();
};

void TestLists::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
}

void TestLists::init()
{
    // Runs before each test function and again before each of its data rows. A test for another
    // role sets it in its own body, before it builds a row.
    quiztest::setRole(quiztest::Role::Teacher);
}

void TestLists::pager_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("total");
    // label, previous, next: "-" hidden, "off" shown disabled, "on" shown enabled.
    QTest::addColumn<QString>("expected");
    // No value is clamped: with page 5 of 3 the label reads "5/3Page", previous is on because
    // there are pages before it, and next is off because 5 is not below 3. A total of 1 or less
    // hides label and buttons alike.
    const struct {
        const char* name;
        int current;
        int total;
        const char* expected;
    } rows[] = {
        {"one page", 1, 1, "- - -"},
        {"first of three", 1, 3, "1/3Page off on"},
        {"second of three", 2, 3, "2/3Page on on"},
        {"last of three", 3, 3, "3/3Page on off"},
        {"no pages", 0, 0, "- - -"},
        {"current above total", 5, 3, "5/3Page on off"},
        {"negative total", 1, -2, "- - -"},
    };
    // Seven cases for two lists make 14 data rows. The kind is part of the tag, so a failure tells
    // which list it came from.
    for (const char* kind : {"statistics", "detail"}) {
        for (const auto& row : rows)
            QTest::addRow("%s, %s", kind, row.name) << kind << row.current << row.total << row.expected;
    }
}

void TestLists::pager()
{
    QFETCH(QString, kind);
    QFETCH(int, current);
    QFETCH(int, total);
    QFETCH(QString, expected);
    const auto list = makeList(kind);
    // Sets the page numbers alone, without any answer rows, so the pager is tested apart from the
    // filling of the list.
    list->updateResultPage(current, total);
    auto state = [&list](const char* name) {
        // The pager's own state: its page may be behind the placeholder.
        const QWidget* widget = child(list.get(), name);
        // isHidden() looks at the widget's own flag. isVisible() would be false for everything
        // here, because the list itself is never shown. The test comes first, since a hidden label
        // may still hold a text.
        if (widget->isHidden())
            return QStringLiteral("-");
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            return label->text();
        return QString::fromLatin1(widget->isEnabled() ? "on" : "off");
    };
    QCOMPARE(QStringList({state("answer_page"), state("prev_page"), state("next_page")}).join(' '), expected);
    // The numbers are stored as given, also when they make no sense: 5 of 3 reads back as 5 and 3,
    // and a total of -2 stays -2.
    QCOMPARE(list->curPageIndex(), current);
    QCOMPARE(list->totalPageNum(), total);
}

void TestLists::pagerSteps_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("asked");
    // The last column is both the page carried by the signal and the current page afterwards. At
    // either end the step stays put: next on 3 of 3 asks for 3 again. With 0 of 0, before a reply
    // has come, next leaves the page at 0.
    const struct {
        const char* name;
        int current;
        int total;
        bool next;
        int asked;
    } rows[] = {
        {"next from the first", 1, 3, true, 2},
        {"previous from the second", 2, 3, false, 1},
        {"next on the last stays", 3, 3, true, 3},
        {"previous on the first stays", 1, 3, false, 1},
        {"one page stays", 1, 1, true, 1},
        {"before any reply", 0, 0, true, 0},
    };
    for (const char* kind : {"statistics", "detail"}) {
        for (const auto& row : rows)
            QTest::addRow("%s, %s", kind, row.name) << kind << row.current << row.total << row.next << row.asked;
    }
}

// The signal comes also when the page did not change; the label waits for the reply.
void TestLists::pagerSteps()
{
    QFETCH(QString, kind);
    QFETCH(int, current);
    QFETCH(int, total);
    QFETCH(bool, next);
    QFETCH(int, asked);
    const auto list = makeList(kind);
    list->updateResultPage(current, total);
    // Read before the step, to be compared after it.
    const QString label = quiztest::labelText(list.get(), "answer_page");
    // Made after the pages are set, so the count of one below covers the step alone.
    QSignalSpy spy(list.get(), &CAnswerPagedList::sigGotoPage);
    // From page 1 of 3, next asks for page 2 and the current page becomes 2 at once, while the
    // label still reads "1/3Page" until a reply arrives.
    next ? list->gotoNextPage() : list->gotoPrevPage();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), asked);
    QCOMPARE(list->curPageIndex(), asked);
    QCOMPARE(quiztest::labelText(list.get(), "answer_page"), label);
}

void TestLists::pageReplies_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"statistics", "detail"})
        QTest::newRow(kind) << kind;
}

// Each reply replaces every row; no rows or no pages show the placeholder and hide the pager.
void TestLists::pageReplies()
{
    QFETCH(QString, kind);
    const auto list = makeList(kind);
    // The class name is compared as text through the meta object, which tells the two row types
    // apart without a cast.
    const char* rowClass = kind == QLatin1String("statistics") ? "CAnswerStatisticsListItem" : "CAnswerDetailListItem";
    // A new list starts with the placeholder and page 0, before any reply has come.
    QVERIFY(list->showsPlaceholder());
    QCOMPARE(list->curPageIndex(), 0);

    // The arguments are the current page, the page total and the number of rows: page 1 of 3 with
    // five students.
    list->updateResultDetail(quiztest::page(1, 3, 5));
    QVERIFY(!list->showsPlaceholder());
    QCOMPARE(list->listView()->count(), 5);
    QWidget* first = list->listView()->itemWidget(list->listView()->item(0));
    // itemWidget() returns null for an item without a widget, so this must hold before the pointer
    // is used.
    QVERIFY(first);
    QCOMPARE(first->metaObject()->className(), rowClass);
    // The cast relies on the class name check above, which leaves the test on a mismatch.
    QCOMPARE(static_cast<CAnswerListItem*>(first)->answerDetail().answerInfo.userId, QStringLiteral("s0"));
    QCOMPARE(quiztest::labelText(list.get(), "answer_page"), QStringLiteral("1/3Page"));

    // A shorter page after a longer one: the count must be 2. Appending to the earlier five would
    // give 7.
    list->updateResultDetail(quiztest::page(2, 3, 2));
    QCOMPARE(list->listView()->count(), 2);
    QCOMPARE(list->curPageIndex(), 2);

    // Either lack is enough for the placeholder: one page with no rows, or four rows with a page
    // total of 0 or below.
    const struct {
        const char* name;
        QuestionResultPage page;
    } empties[] = {{"no rows", quiztest::page(1, 1, 0)}, {"no pages", quiztest::page(0, 0, 4)},
                   {"negative pages", quiztest::page(1, -1, 4)}};
    for (const auto& empty : empties) {
        // Fills the list with a two-page reply first, so that rows and pager are in view before
        // each empty reply. Otherwise the state left by the previous case would already satisfy
        // the checks.
        list->updateResultDetail(quiztest::page(1, 2, 3));
        list->updateResultDetail(empty.page);
        QVERIFY2(list->showsPlaceholder(), empty.name);
        QVERIFY2(child(list.get(), "answer_page")->isHidden(), empty.name);
        QVERIFY2(child(list.get(), "next_page")->isHidden(), empty.name);
    }
    // Rows stay out of sight from the reply on, even before the view deletes them.
    list->updateResultDetail(quiztest::page(1, 1, 3));
    list->updateResultDetail(quiztest::page(1, 1, 1));
    // The widgets set on items are direct children of the viewport, and replaced ones may still be
    // there until their deletion is carried out. Of up to 3 old rows and 1 new row just one may
    // count as visible. isVisibleTo() is used because the list has no window on screen.
    int visible = 0;
    for (QWidget* row : list->listView()->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        visible += row->isVisibleTo(list.get()) && row->inherits("CAnswerListItem");
    QCOMPARE(visible, 1);
}

void TestLists::sortIsKeptUntilAsked()
{
    CAnswerStatisticsInfo list;
    // The sort in force before any header was used.
    QCOMPARE(list.sortType(), QStringLiteral("DURATION"));
    QSignalSpy asked(&list, &CAnswerPagedList::sigGotoPage);
    // The header's signal is emitted directly, in place of a mouse click: true selects the
    // ascending name, false the descending one.
    emit list.correctRateHeader()->sigAscendOrder(true);
    QCOMPARE(list.sortType(), QStringLiteral("CORRECT_RATE_ASC"));
    emit list.correctRateHeader()->sigAscendOrder(false);
    QCOMPARE(list.sortType(), QStringLiteral("CORRECT_RATE_DESC"));
    // Choosing a sort only records it; no page is requested by the two changes above.
    QCOMPARE(asked.count(), 0);
    // A reply replaces the rows but must leave the chosen sort alone, or the next request would go
    // out with a different order.
    list.updateResultDetail(quiztest::page(1, 2, 2));
    QCOMPARE(list.sortType(), QStringLiteral("CORRECT_RATE_DESC"));
}

void TestLists::rowBuild_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("onVoice");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<bool>("labelsEnabled");
    // An empty position means in the audience, "seat" on the stage. Red needs the user to be
    // online as well: offline on the stage still reads "StepDown", but white and off. A user on
    // the stage without a voice link has the voice button off, because being on stage already
    // excludes it.
    const struct {
        const char* name;
        bool online;
        const char* position;
        bool onVoice;
        const char* step;
        const char* voice;
        bool labels;
    } rows[] = {
        {"online in the audience", true, "", false, "StepUp white on", "MicUp white on", true},
        {"online on the stage", true, "seat", false, "StepDown red on", "MicUp white off", true},
        {"online on a voice link", true, "", true, "StepUp white on", "MicDown red on", true},
        {"offline on the stage", false, "seat", true, "StepDown white off", "MicDown white off", false},
        {"offline", false, "", false, "StepUp white off", "MicUp white off", false},
    };
    for (const char* kind : {"statistics", "detail"}) {
        for (const auto& row : rows)
            QTest::addRow("%s, %s", kind, row.name) << kind << row.online << row.position << row.onVoice << row.step
                                                    << row.voice << row.labels;
    }
}

void TestLists::rowBuild()
{
    QFETCH(QString, kind);
    QFETCH(bool, online);
    QFETCH(QString, position);
    QFETCH(bool, onVoice);
    QFETCH(QString, step);
    QFETCH(QString, voice);
    QFETCH(bool, labelsEnabled);
    // The row takes its first look from this record alone; no classroom update is sent in this
    // test.
    const auto row = makeRow(kind, quiztest::student("u1", "Ann", online, position, onVoice));
    QCOMPARE(buttonState(row.get(), "step_button", "canStepDown"), step);
    QCOMPARE(buttonState(row.get(), "lianmai_button", "canMicDown"), voice);
    QCOMPARE(child(row.get(), "name_label")->isEnabled(), labelsEnabled);
    QCOMPARE(child(row.get(), "answer_time")->isEnabled(), labelsEnabled);
    // For a teacher the step button is in view and the AI tutor's placeholder is not;
    // aiTutorSeesPlaceholder checks the reverse.
    QVERIFY(shown(child(row.get(), "step_button")));
    QVERIFY(!shown(child(row.get(), "ai_tutor_oper")));
}

void TestLists::rowValues()
{
    // The time, count and rate expected below come from the defaults of quiztest::student; the
    // test changes just the options and the correct flag.
    StudentAnswerDetail detail = quiztest::student("u1", "Ann");
    // The spaces are deliberate: " A" and "C " must come out as "AC", trimmed and joined with no
    // separator.
    detail.resultOptions = QStringList{" A", "C "};
    CAnswerStatisticsListItem statistics(detail);
    // The name in the client's font; previously "Microsoft YaHei", which Debian lacks.
    statistics.resize(600, 40);
    QCOMPARE(YqPaintedTexts::familiesOf(&statistics, QStringLiteral("Ann")), QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
    QCOMPARE(quiztest::labelText(&statistics, "answer_time"), QStringLiteral("00:01:15"));
    QCOMPARE(quiztest::labelText(&statistics, "answer_num"), QStringLiteral("3"));
    QCOMPARE(quiztest::labelText(&statistics, "correct_rate"), QStringLiteral("67%"));

    CAnswerDetailListItem answered(detail);
    QCOMPARE(quiztest::labelText(&answered, "answer_label"), QStringLiteral("AC"));
    QCOMPARE(child(&answered, "answer_label")->property("correct").toBool(), true);
    // No options must give the text "Not Answer", not an empty label, and the style property
    // "correct" must turn false with the record's flag.
    detail.resultOptions.clear();
    detail.correct = false;
    CAnswerDetailListItem unanswered(detail);
    QCOMPARE(quiztest::labelText(&unanswered, "answer_label"), QStringLiteral("Not Answer"));
    QCOMPARE(child(&unanswered, "answer_label")->property("correct").toBool(), false);
}

void TestLists::rowClicksFollowTheClassroom_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<bool>("roomOnStage");
    QTest::addColumn<bool>("roomOnVoice");
    QTest::addColumn<QStringList>("calls");
    // The third case sets both room flags to true and still expects no call: without a user id
    // there is nobody to ask for.
    for (const char* kind : {"statistics", "detail"}) {
        // The row's copy says on the stage and on a voice link; the classroom's list decides.
        QTest::addRow("%s, audience in the classroom", kind) << kind << "u1" << false << false
                                                             << QStringList{"onTable u1", "openRTVoice u1"};
        QTest::addRow("%s, on stage in the classroom", kind) << kind << "u1" << true << true
                                                             << QStringList{"offTable u1", "closeRTVoice u1"};
        QTest::addRow("%s, no user id", kind) << kind << "" << true << true << QStringList();
    }
}

void TestLists::rowClicksFollowTheClassroom()
{
    QFETCH(QString, kind);
    QFETCH(QString, userId);
    QFETCH(bool, roomOnStage);
    QFETCH(bool, roomOnVoice);
    QFETCH(QStringList, calls);
    // Declared before the row, so it is destroyed after it and the hooks are in place for both
    // clicks.
    StageRecorder recorder;
    // The classroom's record must be written before the clicks, because the look-up happens at the
    // click. An empty id is not entered.
    if (!userId.isEmpty())
        setRoomUser(userId, roomOnStage, roomOnVoice);
    // Online, off the stage in the row's copy so that both buttons are enabled.
    const auto row = makeRow(kind, quiztest::student(userId, "Ann", true, QString(), true));
    // click() does nothing on a disabled button, so both must be enabled. The button reads
    // "StepUp" here, yet with the room saying on stage the call is offTable, as the room's record
    // wins.
    child<QPushButton>(row.get(), "step_button")->click();
    // The opposite mismatch: the row's copy has a voice link and its button reads "MicDown", but
    // with the room saying no link the call is openRTVoice.
    child<QPushButton>(row.get(), "lianmai_button")->click();
    // The step request has to come first, since the list keeps the order of the clicks.
    QCOMPARE(recorder.calls, calls);
}

void TestLists::rowLiveUpdates_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"statistics", "detail"})
        QTest::newRow(kind) << kind;
}

void TestLists::rowLiveUpdates()
{
    QFETCH(QString, kind);
    const auto row = makeRow(kind, quiztest::student("u7", "Ann"));
    // A second user's row, which must not react to updates for u7.
    const auto other = makeRow(kind, quiztest::student("u8", "Bob"));
    const QString before = buttonState(other.get(), "step_button", "canStepDown");

    // The checks follow with no event loop in between, so the row has to react within the emit.
    // Going on stage also turns the voice button off, as in a row built that way.
    emit Uifeatures::instance()->sigUpdateUserInfo(roomUser("u7", true, true, false));
    QCOMPARE(buttonState(row.get(), "step_button", "canStepDown"), QStringLiteral("StepDown red on"));
    QCOMPARE(buttonState(row.get(), "lianmai_button", "canMicDown"), QStringLiteral("MicUp white off"));
    QCOMPARE(buttonState(other.get(), "step_button", "canStepDown"), before);
    // The look-up used at a click must agree with the update, or the next click would ask for the
    // wrong direction.
    QVERIFY(Uifeatures::isUserOnTable("u7"));

    // Off the stage and onto a voice link in one update: both buttons change together, and both
    // look-ups follow.
    emit Uifeatures::instance()->sigUpdateUserInfo(roomUser("u7", true, false, true));
    QCOMPARE(buttonState(row.get(), "step_button", "canStepDown"), QStringLiteral("StepUp white on"));
    QCOMPARE(buttonState(row.get(), "lianmai_button", "canMicDown"), QStringLiteral("MicDown red on"));
    QVERIFY(!Uifeatures::isUserOnTable("u7"));
    QVERIFY(Uifeatures::isUserOnLianmai("u7"));

    // Offline: both buttons off; the labels keep their look.
    emit Uifeatures::instance()->sigUpdateUserInfo(roomUser("u7", false, false, false));
    QCOMPARE(buttonState(row.get(), "step_button", "canStepDown"), QStringLiteral("StepUp white off"));
    // This differs from a row built for an offline user, whose name label starts disabled.
    QVERIFY(child(row.get(), "name_label")->isEnabled());

    // An update without a user id, and a row without one, change nothing.
    const auto anonymous = makeRow(kind, quiztest::student("", "Nobody"));
    // The two empty ids are equal, so a plain comparison would match them and turn the button to
    // "StepDown red on". An empty id must be ruled out first.
    emit Uifeatures::instance()->sigUpdateUserInfo(roomUser("", true, true, true));
    QCOMPARE(buttonState(anonymous.get(), "step_button", "canStepDown"), QStringLiteral("StepUp white on"));
    QCOMPARE(buttonState(row.get(), "step_button", "canStepDown"), QStringLiteral("StepUp white off"));
}

void TestLists::rowsOfAStudentDoNotFollow()
{
    // The role is set before the row is built. If a student's row followed the update below, its
    // step button would read "StepDown red on".
    quiztest::setRole(quiztest::Role::Student);
    CAnswerDetailListItem row(quiztest::student("u9", "Ann"));
    emit Uifeatures::instance()->sigUpdateUserInfo(roomUser("u9", true, true, false));
    QCOMPARE(buttonState(&row, "step_button", "canStepDown"), QStringLiteral("StepUp white on"));
}

// The two kinds use different placeholder texts, so the expected one is a column of its own.
void TestLists::aiTutorSeesPlaceholder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("statistics") << "statistics" << "/";
    QTest::newRow("detail") << "detail" << "--";
}

void TestLists::aiTutorSeesPlaceholder()
{
    QFETCH(QString, kind);
    QFETCH(QString, placeholder);
    quiztest::setRole(quiztest::Role::AiTutor);
    // Confirms that the role has taken hold, so a failure further down is about the row and not
    // about the test's set-up.
    QVERIFY(CYqYavCore::instance()->isAILessonTutor());
    const auto row = makeRow(kind, quiztest::student("u1", "Ann"));
    // The placeholder takes the place of both buttons; having them side by side would be wrong.
    QVERIFY(!shown(child(row.get(), "step_button")));
    QVERIFY(!shown(child(row.get(), "lianmai_button")));
    QVERIFY(shown(child(row.get(), "ai_tutor_oper")));
    QCOMPARE(quiztest::labelText(row.get(), "ai_tutor_oper"), placeholder);
}

// Names and answers from the room never become markup.
void TestLists::roomTextsArePlain()
{
    // QLabel's default format guesses from the text and would render these tags as rich text, the
    // image included. The format must therefore be set to plain text explicitly.
    StudentAnswerDetail detail = quiztest::student("u1", "<b>Ann</b><img src=\"x\">");
    detail.resultOptions = QStringList{"<i>A</i>"};
    CAnswerDetailListItem row(detail);
    const auto* name = child<CElidedLabel>(&row, "name_label");
    QCOMPARE(name->textFormat(), Qt::PlainText);
    // text() must return the full name with its tags, unescaped and not shortened.
    QCOMPARE(name->text(), detail.answerInfo.username);
    const auto* answer = child<QLabel>(&row, "answer_label");
    QCOMPARE(answer->textFormat(), Qt::PlainText);
    QCOMPARE(answer->text(), QStringLiteral("<i>A</i>"));
}

void TestLists::screenshots_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::newRow("source texts") << false;
    QTest::newRow("Chinese") << true;
}

void TestLists::screenshots()
{
    QFETCH(bool, chinese);
    // Declared ahead of the window, so it outlives the widgets. Destroying a QTranslator removes
    // it from the application, and the texts would fall back to the source language.
    std::unique_ptr<QTranslator> translator;
    if (chinese) {
        // Installed before any widget is made, because texts set in a constructor are translated
        // at that moment.
        translator = quiztest::installChinese();
        QVERIFY(translator);
    }
    // Owns the three lists below through their parent, so they need no deletion of their own.
    QWidget window;
    window.setStyleSheet(QStringLiteral("background:#454545;"));
    auto* layout = new QHBoxLayout(&window);
    auto* statistics = new CAnswerStatisticsInfo(&window);
    statistics->setFixedSize(404, 300);
    auto* detail = new CAnswerDetailInfo(&window);
    detail->setFixedHeight(300);
    // Never given a reply, so it shows the placeholder next to the two filled lists.
    auto* empty = new CAnswerDetailInfo(&window);
    empty->setFixedHeight(300);
    layout->addWidget(statistics);
    layout->addWidget(detail);
    layout->addWidget(empty);
    // Starts as page 2 of 3 with no rows, which puts both pager buttons on. The three students
    // added next show one on stage, one on a voice link and one offline.
    QuestionResultPage page = quiztest::page(2, 3, 0);
    page.questionStuResults << quiztest::student("a", chinese ? QStringLiteral("欧阳娜娜") : QStringLiteral("Ann Longname-Whitaker"), true, "seat")
                            << quiztest::student("b", "Bob", true, QString(), true) << quiztest::student("c", "Cleo", false);
    // These indexes exist only after the students were added, and the page must be complete before
    // it goes to the lists.
    page.questionStuResults[1].resultOptions = QStringList{"A", "C"};
    page.questionStuResults[1].correct = false;
    page.questionStuResults[2].resultOptions.clear();
    page.questionStuResults[2].correct = false;
    statistics->updateResultDetail(page);
    detail->updateResultDetail(page);
    window.show();
    // Waits until the window is really on screen, so that layout and sizes are settled for the
    // picture.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widgettest::saveShot(&window, chinese ? QStringLiteral("quiz-lists-zh") : QStringLiteral("quiz-lists"));
    // Checked after the picture is saved, so a wrong count still leaves an image to look at.
    QCOMPARE(statistics->listView()->count(), 3);
    if (chinese)
        QCOMPARE(quiztest::labelText(empty, "tip_text"), QStringLiteral("暂无答题记录"));
}

// Supplies main() with the application object that widgets need. The moc output is included
// afterwards because the test class is declared in a source file, not in a header.
QTEST_MAIN(TestLists)
#include "tst_lists.moc"
