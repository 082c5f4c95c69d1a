// The roll call without a room: what a reply shows (counts, pager, rows and their texts), the
// captions of a tutor, the class selector and the manager's one window.
#include "CComboLabel.h"
#include "CCommonComboBox.h"
#include "CElidedLabel.h"
#include "CMusterRosterManager.h"
#include "FormMusterRoster.h"
#include "StudentsTestKit.h"
#include "WidgetFont.h"
#include "WidgetTestKit.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace studentstest;

// Test data columns are stored as QVariant, so addColumn and QFETCH need this type registered. The
// macro specialises a Qt template and therefore has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(StudentStatise)

namespace {

// The defaults describe an online student who signed on in time. A test changes the field it is
// about, so the expected text depends on that field alone.
StudentStatise statise(const QString& name, const QString& ua = QStringLiteral("QT_PC"),
                       const QString& sign = QStringLiteral("PUNCTUAL_SIGN_ON"))
{
    StudentStatise s;
    s.name = name;
    s.online = true;
    s.ua = ua;
    s.signOnState = sign;
    s.version = QStringLiteral("3.2.1");
    return s;
}

// A missing label yields a marker text instead of a null access. The comparison then fails with a
// readable message, and the marker cannot be mistaken for an empty label.
QString labelText(QWidget* parent, const char* name)
{
    auto* label = parent->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// The index must be below rowCount(form). Fetch the row again after each
// updateMusterRosterDetail(), because a reply replaces the row widgets and an older pointer would
// dangle.
MusterRosterItem* row(FormMusterRoster& form, int index)
{
    auto* list = form.findChild<QListWidget*>(QStringLiteral("roster_list"));
    return qobject_cast<MusterRosterItem*>(list->itemWidget(list->item(index)));
}

int rowCount(FormMusterRoster& form)
{
    return form.findChild<QListWidget*>(QStringLiteral("roster_list"))->count();
}

} // namespace

class TestRollCall : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }
    // tutorSeesOwnClass() adds a tutor to the shared core, so the list is emptied here before each
    // test to keep the captions and the selector of the others unaffected.
    void init()
    {
        freshState();
        CYqYavCore* core = CYqYavCore::instance();
        core->courseInfo.tutorList.clear();
        core->courseInfo.playType = 0;
    }

    void pagerFollowsTheReply_data();
    void pagerFollowsTheReply();
    void rowTexts_data();
    void rowTexts();
    void badCountsStayAtZero();
    void tutorSeesOwnClass();
    void classSelectorFromTheReply();
    void openingTwiceLeavesOneWindow();
    void closedWhileAHeaderMenuIsOpen_data();
    void closedWhileAHeaderMenuIsOpen();
};

// A total of 0 or -4 counts as one page, so the text reads 1/1 and both buttons are off. Otherwise
// the previous button needs a page above 1 and the next button a page below the total: page 2 of 3
// enables both.
void TestRollCall::pagerFollowsTheReply_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("totalPage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("prev");
    QTest::addColumn<bool>("next");
    QTest::newRow("no pages") << 1 << 0 << "No 1/1 Page" << false << false;
    QTest::newRow("negative") << 1 << -4 << "No 1/1 Page" << false << false;
    QTest::newRow("first of three") << 1 << 3 << "No 1/3 Page" << false << true;
    QTest::newRow("middle") << 2 << 3 << "No 2/3 Page" << true << true;
    QTest::newRow("last") << 3 << 3 << "No 3/3 Page" << true << false;
}

void TestRollCall::pagerFollowsTheReply()
{
    QFETCH(int, page);
    QFETCH(int, totalPage);
    FormMusterRoster form(nullptr);
    // The pager has a valid text before any reply has arrived.
    QCOMPARE(labelText(&form, "muster_page"), QStringLiteral("No 1/1 Page"));
    // The page number is kept by the form and set by its user. The reply filled in below
    // contributes the total.
    form.setCurPageIndex(page);
    MusterRosterInfo info;
    info.totalPage = totalPage;
    info.stuCount = 30;
    info.onlineStuCount = 12;
    info.signOnCount = 9;
    form.updateMusterRosterDetail(info);
    QTEST(labelText(&form, "muster_page"), "text");
    QTEST(form.findChild<QPushButton*>(QStringLiteral("prev_page_button"))->isEnabled(), "prev");
    QTEST(form.findChild<QPushButton*>(QStringLiteral("next_page_button"))->isEnabled(), "next");
    // The number and the total sit in two labels, so their texts are joined to give "12/30".
    QCOMPARE(labelText(&form, "online_num") + labelText(&form, "online_count"), QStringLiteral("12/30"));
    // The object names are looked up as strings, so this spelling has to match the form exactly;
    // corrected on one side only, the label would no longer be found.
    QCOMPARE(labelText(&form, "singed_num") + labelText(&form, "singed_count"), QStringLiteral("9/30"));
}

// The label column is the object name of a label inside the row, and the text column is its raw
// content, markup included.
void TestRollCall::rowTexts_data()
{
    QTest::addColumn<StudentStatise>("record");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    StudentStatise mac = statise(QStringLiteral("a"), QStringLiteral("qt_Mac"));
    QTest::newRow("ua ignores case") << mac << "device_type_label" << "Mac PC";
    QTest::newRow("ipad") << statise("a", "IPAD") << "device_type_label" << "ipad";
    QTest::newRow("unknown device") << statise("a", "TV") << "device_type_label" << "--";
    QTest::newRow("no device") << statise("a", "") << "device_type_label" << "--";
    // The state is given in lower case to show that case does not matter. Only the last part of
    // the text is coloured.
    QTest::newRow("late ignores case") << statise("a", "QT_PC", "late_sign_on") << "signed_label"
                                       << "Sign-<font color=#FF9B1A>beLate</font>";
    QTest::newRow("on time") << statise("a", "QT_PC", "PUNCTUAL_SIGN_ON") << "signed_label" << "Sign-onTime";
    // A stated absence is matched without regard to case and shown in grey. An empty or unknown
    // state, as in the next two rows, falls back to the same word without colour.
    QTest::newRow("no sign") << statise("a", "QT_PC", "No_Sign_On") << "signed_label"
                             << "<font color=#686868>noSign</font>";
    QTest::newRow("empty sign") << statise("a", "QT_PC", "") << "signed_label" << "noSign";
    QTest::newRow("odd sign") << statise("a", "QT_PC", "SIGNED") << "signed_label" << "noSign";
    // The upper-case word anywhere in the version turns the whole text into "unknown". The
    // mixed-case "Unknown1" below does not match and is shown as it is.
    StudentStatise unknown = statise("a");
    unknown.version = QStringLiteral("2.0-UNKNOWN-x");
    QTest::newRow("unknown version") << unknown << "version_label" << "unknown";
    StudentStatise lower = statise("a");
    lower.version = QStringLiteral("Unknown1");
    QTest::newRow("the case counts") << lower << "version_label" << "Unknown1";
    StudentStatise noVersion = statise("a");
    noVersion.version.clear();
    QTest::newRow("empty version") << noVersion << "version_label" << "--";
    StudentStatise html = statise(QStringLiteral("<b>Bo</b>"));
    QTest::newRow("plain name") << html << "name_label" << "<b>Bo</b>";
}

void TestRollCall::rowTexts()
{
    QFETCH(StudentStatise, record);
    QFETCH(QString, label);
    FormMusterRoster form(nullptr);
    MusterRosterInfo info;
    info.examCount = 5;
    info.studentStatises << record;
    form.updateMusterRosterDetail(info);
    QCOMPARE(rowCount(form), 1);
    // The search starts at the row and not at the form, because "signed_label" is also the name of
    // a caption in the form itself.
    QLabel* found = row(form, 0)->findChild<QLabel*>(label);
    QVERIFY(found);
    QTEST(found->text(), "text");
    if (label == QLatin1String("name_label"))
        QCOMPARE(found->textFormat(), Qt::PlainText);
}

// Negative numbers in a reply must show as 0, both in the header and in the rows, and must not
// disturb the valid values beside them.
void TestRollCall::badCountsStayAtZero()
{
    FormMusterRoster form(nullptr);
    MusterRosterInfo info;
    info.examCount = 5;
    info.stuCount = -3;
    info.onlineStuCount = -1;
    StudentStatise good = statise(QStringLiteral("good"));
    // With 4 of 5 answers submitted and 3 of them right, the wrong count is 4 - 3 = 1.
    good.examSubmitCount = 4;
    good.examCorrectCount = 3;
    good.shouldUpgradeVersion = true;
    StudentStatise odd = statise(QStringLiteral("odd"));
    odd.coinCount = -5;
    odd.praiseCount = -1;
    // More right answers than submitted ones would give 2 - 4 = -2 wrong ones, which is shown as
    // 0. The right count itself still reads 4.
    odd.examSubmitCount = 2;
    odd.examCorrectCount = 4;
    info.studentStatises << good << odd;
    form.updateMusterRosterDetail(info);
    QCOMPARE(labelText(&form, "online_num") + labelText(&form, "online_count"), QStringLiteral("0/0"));
    // The order of these names fixes the order of the expected values below.
    const QStringList columns = {"answer_num", "right_num", "error_num", "prism_coins", "praised_num"};
    QStringList first, second;
    for (const QString& column : columns) {
        first << labelText(row(form, 0), qPrintable(column));
        second << labelText(row(form, 1), qPrintable(column));
    }
    QCOMPARE(first, (QStringList{"4/5", "3", "1", "0", "0"}));
    QCOMPARE(second, (QStringList{"2/5", "4", "0", "0", "0"}));
    // The tip appears just for the record with shouldUpgradeVersion set, so one row's flag must
    // not carry over to another.
    QVERIFY(!row(form, 0)->findChild<QLabel*>(QStringLiteral("version_tip_label"))->isHidden());
    QVERIFY(row(form, 1)->findChild<QLabel*>(QStringLiteral("version_tip_label"))->isHidden());
    // The next reply replaces every row.
    info.studentStatises = {statise(QStringLiteral("only"))};
    form.updateMusterRosterDetail(info);
    QCOMPARE(rowCount(form), 1);
    QCOMPARE(labelText(row(form, 0), "name_label"), QStringLiteral("only"));
}

void TestRollCall::tutorSeesOwnClass()
{
    // The role and the tutor list are set before the form is constructed, because the captions are
    // checked before any reply has come in.
    setRole(Role::Tutor);
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.name = QStringLiteral("<i>Tutor</i>");
    core->courseInfo.tutorList << core->loginInfo.selfInfo;
    FormMusterRoster form(nullptr);
    QCOMPARE(labelText(&form, "online_label"), QStringLiteral("Class Online Num: "));
    QCOMPARE(labelText(&form, "signed_label"), QStringLiteral("Class Signed Num: "));
    MusterRosterInfo info;
    // The reply names a tutor on purpose: for a tutor's own view it must not fill the selector,
    // which stays empty and hidden below.
    info.tutors << TutorInfo{QStringLiteral("tu1"), QStringLiteral("One"), QString()};
    form.updateMusterRosterDetail(info);
    auto* combo = form.findChild<CCommonComboBox*>(QStringLiteral("current_class"));
    auto* tutorLabel = form.findChild<CElidedLabel*>(QStringLiteral("tutor_name_label"));
    QVERIFY(combo->isHidden());
    QVERIFY(!tutorLabel->isHidden());
    QCOMPARE(tutorLabel->text(), QStringLiteral("<i>Tutor</i>"));
    QCOMPARE(tutorLabel->textFormat(), Qt::PlainText);
    // The form's texts in the client's font; previously "Microsoft YaHei", which Debian lacks.
    tutorLabel->resize(120, 20);
    QCOMPARE(YqPaintedTexts::familiesOf(tutorLabel, QStringLiteral("Tutor")), QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
    auto* online = form.findChild<QLabel*>(QStringLiteral("online_label"));
    // The form is not shown in this test, so its layout may not have sized the label. It gets room
    // for its text by hand before its painting is examined.
    online->resize(200, 20);
    QCOMPARE(YqPaintedTexts::familiesOf(online, QStringLiteral("Online")), QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
    QCOMPARE(combo->count(), 0);
    // With an empty selector the tutor id is empty as well.
    QCOMPARE(form.curTutorId(), QString());
}

void TestRollCall::classSelectorFromTheReply()
{
    FormMusterRoster form(nullptr);
    QCOMPARE(labelText(&form, "online_label"), QStringLiteral("Online Num: "));
    auto* combo = form.findChild<CCommonComboBox*>(QStringLiteral("current_class"));
    QVERIFY(!combo->isHidden());
    // Previously the class glyph took the panel's white label colour on the selector's light box
    // and could not be seen.
    {
        // grab() renders the widget into a picture, so the form does not have to be on screen.
        const QImage box = combo->grab().toImage();
        auto* icon = combo->findChild<QLabel*>(QStringLiteral("icon_label"));
        QVERIFY(icon);
        // The background is sampled 2 px to the left of the icon at half height, so the test does
        // not depend on a particular theme colour.
        const int background = qGray(box.pixel(icon->geometry().left() - 2, box.height() / 2));
        int inked = 0;
        // Counts the icon's pixels whose grey value is more than 100 away from the background;
        // each comparison adds 0 or 1. The loops include bottom() and right(), which for a QRect
        // are the last row and column inside it.
        for (int y = icon->geometry().top(); y <= icon->geometry().bottom(); ++y)
            for (int x = icon->geometry().left(); x <= icon->geometry().right(); ++x)
                inked += qAbs(qGray(box.pixel(x, y)) - background) > 100;
        QVERIFY2(inked > 10, qPrintable(QString::number(inked)));
    }
    MusterRosterInfo info;
    info.tutors << TutorInfo{QStringLiteral("tu1"), QStringLiteral("One"), QString()}
                << TutorInfo{QStringLiteral("tu2"), QStringLiteral("Two"), QString()};
    // The spy is in place before the reply is handled, so a query sent while the selector is being
    // filled would be counted.
    QSignalSpy queries(&form, &FormMusterRoster::sigGetMusterRoster);
    form.updateMusterRosterDetail(info);
    // Two tutors give three entries: "All Class" comes first with an empty id, and the tutors
    // follow, so index 2 is "tu2".
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentData().toString(), QString());
    QCOMPARE(combo->itemData(2).toString(), QStringLiteral("tu2"));
    // Filling the selector asks for nothing; a later reply keeps the choice.
    QCOMPARE(queries.count(), 0);
    // Changing the index from code sends a query just as a choice by the user would, exactly one
    // per change.
    combo->setCurrentIndex(2);
    QCOMPARE(queries.count(), 1);
    QCOMPARE(form.curTutorId(), QStringLiteral("tu2"));
    // A later reply without tutors must leave a filled selector alone: it keeps its three entries
    // and the chosen "tu2".
    info.tutors.clear();
    form.updateMusterRosterDetail(info);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(form.curTutorId(), QStringLiteral("tu2"));
    // Without tutors the selector holds "All Class" only.
    form.initUI();
    // initUI() empties the selector, and doing so sends no query, so the count stays at 1. Being
    // empty, the selector is filled again by the next reply.
    QCOMPARE(combo->count(), 0);
    QCOMPARE(queries.count(), 1);
    form.updateMusterRosterDetail(info);
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->itemText(0), QStringLiteral("All Class"));
}

void TestRollCall::openingTwiceLeavesOneWindow()
{
    // The classroom is the parent of each roster, so its children show how many of them exist.
    QWidget classroom;
    classroom.resize(1000, 700);
    classroom.show();
    QVERIFY(QTest::qWaitForWindowExposed(&classroom));
    CMusterRosterManager* manager = CMusterRosterManager::instance();
    // Global coordinates are taken after the window has been exposed, when its position on the
    // screen is known.
    const QRect area(classroom.mapToGlobal(QPoint(0, 0)), classroom.size());
    // The first close runs with no roster open and must do nothing. The second one closes the
    // roster of the first round.
    for (int round = 0; round < 2; ++round) {
        // What the classroom window does: close, then open.
        manager->closeMusterRoster();
        manager->showMusterRoster(area, &classroom);
    }
    // The test function does not return to the event loop here, so deletions posted with
    // deleteLater() are carried out by hand. Without this the closed roster could still be counted
    // among the children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(classroom.findChildren<FormMusterRoster*>().size(), 1);
    FormMusterRoster* form = manager->musterRoster();
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(form->curPageIndex(), 1);
    // Opened again while open: the same window as it was, nothing asked again. Previously it was
    // reset to an empty first page and no query sent, so the roll call stayed empty.
    form->setCurPageIndex(3);
    // The page, the filter, a row and the position are all moved away from their initial values,
    // so a reset by the second opening would show in at least one of the checks.
    form->setCurOnline(QStringLiteral("true"));
    form->addItem(5, statise(QStringLiteral("x")));
    form->move(form->pos() + QPoint(30, 20));
    const QPoint dragged = form->pos();
    // The spy starts after the changes above, so it counts what the second opening itself sends.
    QSignalSpy queries(form, &FormMusterRoster::sigGetMusterRoster);
    manager->showMusterRoster(area, &classroom);
    QCOMPARE(manager->musterRoster(), form);
    QCOMPARE(form->curPageIndex(), 3);
    QCOMPARE(rowCount(*form), 1);
    QCOMPARE(queries.count(), 0);
    QCOMPARE(form->pos(), dragged);
    form->requestChanged();
    // Argument 4, counted from zero, is the online filter. It still reads "true", so the filter
    // set before the second opening has survived.
    QCOMPARE(queries.last().at(4).toString(), QStringLiteral("true"));
    manager->closeMusterRoster();
    // The manager reports the roster as closed at once, while the widget itself goes with the
    // deferred deletion below.
    QVERIFY(!manager->isMusterRosterShown());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(classroom.findChildren<FormMusterRoster*>().isEmpty());
}

// The values are the object names of the header labels that open a filter menu, one run per label.
void TestRollCall::closedWhileAHeaderMenuIsOpen_data()
{
    QTest::addColumn<QString>("header");
    QTest::newRow("students") << "header_student";
    QTest::newRow("devices") << "header_device";
    QTest::newRow("sign-on") << "signed_status";
}

// A room event (a group-room entry or exit) closes every panel while the teacher has a header
// filter's menu open: the roster and its labels go inside the menu's own loop.
void TestRollCall::closedWhileAHeaderMenuIsOpen()
{
    QFETCH(QString, header);
    QWidget classroom;
    classroom.resize(1000, 700);
    classroom.show();
    QVERIFY(QTest::qWaitForWindowExposed(&classroom));
    CMusterRosterManager* manager = CMusterRosterManager::instance();
    manager->showMusterRoster(QRect(classroom.mapToGlobal(QPoint(0, 0)), classroom.size()), &classroom);
    // The form and the filter are destroyed during this test. QPointer turns null when that
    // happens, which both keeps the later checks valid and is what they test.
    QPointer<FormMusterRoster> form = manager->musterRoster();
    QVERIFY(form);
    QPointer<CComboLabel> filter = form->findChild<CComboLabel*>(header);
    QVERIFY(filter);
    // The spy lives on after its sender has been deleted, so its count can still be read at the
    // end.
    QSignalSpy picks(filter.data(), &CComboLabel::sigSelectionChanged);
    bool menuShown = false;
    // The timer is armed before the press, because the press does not return while the menu is
    // open. The callback runs inside the menu's own loop, and the locals it captures by reference
    // are still alive then.
    QTimer::singleShot(0, &classroom, [&] {
        // Noting that the menu was open right before the close keeps the test from passing when no
        // menu came up.
        menuShown = filter && filter->openMenu() && filter->openMenu()->isVisible();
        manager->closeMusterRoster();
    });
    // The press opens the menu and runs it until the roster has gone.
    QTest::mousePress(filter->findChild<QLabel*>(QStringLiteral("text_label")), Qt::LeftButton);
    QVERIFY(menuShown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form.isNull());
    QVERIFY(filter.isNull());
    // Closing the roster under an open menu must not count as a choice.
    QCOMPARE(picks.count(), 0);
    QVERIFY(!manager->isMusterRosterShown());
    // The next open builds a working roster again.
    manager->showMusterRoster(QRect(classroom.mapToGlobal(QPoint(0, 0)), classroom.size()), &classroom);
    QVERIFY(manager->musterRoster());
    manager->closeMusterRoster();
    // Carries out the pending deletion while the classroom, the roster's parent, still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestRollCall)
#include "tst_rollcall.moc"
