// The lecturer's hand-over dialog: rows of three tutors, its two heights, updates by id and the
// all-accepted test; the tutor's accept dialog closes on its button.
#include "CFormAgreeSwitchToTutor.h"
#include "CFormSwitchToTutor.h"
#include "CLoadingExLabel.h"
#include "StudentsTestKit.h"
#include "WidgetTestKit.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace studentstest;

// There is no init() here: each test builds its own dialog or item and shares no state with the
// others.
class TestHandOver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void rowsAndHeights_data();
    void rowsAndHeights();
    void repeatedIdUpdatesItsTutor();
    void allSwitched_data();
    void allSwitched();
    void goneTutorIsSkipped();
    void stateLabelFollowsStatus();
    void acceptDialogSizeBeforeShow();
};

void TestHandOver::rowsAndHeights_data()
{
    QTest::addColumn<int>("tutors");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("height");
    QTest::newRow("one") << 1 << QList<int>{1} << 190;
    QTest::newRow("three") << 3 << QList<int>{3} << 190;
    QTest::newRow("four") << 4 << QList<int>{3, 1} << 260;
    // The dialog has two heights only: 190 for a single row and 260 from the second row on. Seven
    // tutors need three rows and still get 260.
    QTest::newRow("seven") << 7 << QList<int>{3, 3, 1} << 260;
}

void TestHandOver::rowsAndHeights()
{
    QFETCH(int, tutors);
    QFETCH(QList<int>, rows);
    QFETCH(int, height);
    CFormSwitchToTutor form(nullptr);
    // An empty dialog already has the one-row size, so adding the first three tutors does not
    // resize it.
    QCOMPARE(form.size(), QSize(330, 190));
    for (int i = 0; i < tutors; ++i)
        form.addItem(QStringLiteral("tu%1").arg(i), QStringLiteral("班主任%1").arg(i), QStringLiteral("WAITING"));
    // Collects the number of tutors in each row; comparing the whole list checks the row count and
    // the filling order together.
    QList<int> found;
    for (int r = 0; r < form.tutorList()->count(); ++r)
        found << form.row(r)->itemSize();
    QCOMPARE(found, rows);
    QCOMPARE(form.size(), QSize(330, height));
    // Only the first row is centred; every tutor is found by id, in insertion order.
    for (int r = 0; r < form.tutorList()->count(); ++r)
        QCOMPARE(form.row(r)->isHCentered(), r == 0);
    for (int i = 0; i < tutors; ++i) {
        CSwitchToTutorItem* item = form.findItem(QStringLiteral("tu%1").arg(i));
        QVERIFY(item);
        // Tutors fill rows of three from the left, so tutor 4 is in row 4 / 3 = 1 at position 4 %
        // 3 = 1.
        QCOMPARE(item, form.row(i / 3)->item(i % 3));
        // The row is the item's parent, so Qt deletes the item together with its row.
        QCOMPARE(item->parentWidget(), form.row(i / 3));
    }
    // Ids are matched with case, so "TU0" does not find "tu0".
    QVERIFY(!form.findItem(QStringLiteral("TU0")));
    // Positions outside 0 to 2 give null instead of reading past the row.
    QVERIFY(!form.row(0)->item(-1));
    QVERIFY(!form.row(0)->item(3));
}

void TestHandOver::repeatedIdUpdatesItsTutor()
{
    CFormSwitchToTutor form(nullptr);
    form.addItem(QStringLiteral("tu1"), QStringLiteral("一"), QStringLiteral("WAITING"));
    form.addItem(QStringLiteral("tu2"), QStringLiteral("二"), QStringLiteral("WAITING"));
    // What the classroom window does with a later hand-over state: known ids are updated.
    const QList<QPair<QString, QString>> later = {{QStringLiteral("tu2"), QStringLiteral("SWITCHED")},
                                                   {QStringLiteral("tu3"), QStringLiteral("WAITING")}};
    for (const auto& entry : later) {
        // "tu2" is found and only changes its status; "tu3" is unknown and is added with its id as
        // its name.
        if (CSwitchToTutorItem* item = form.findItem(entry.first))
            item->setTutorStatus(entry.second);
        else
            form.addItem(entry.first, entry.first, entry.second);
    }
    // Three and not four: the repeated "tu2" did not get a second item.
    QCOMPARE(form.row(0)->itemSize(), 3);
    QCOMPARE(form.findItem(QStringLiteral("tu2"))->tutorStatus(), QStringLiteral("SWITCHED"));
    // setTutorStatus() leaves the name alone, so an update that carries only id and status does
    // not lose it.
    QCOMPARE(form.findItem(QStringLiteral("tu2"))->tutorName(), QStringLiteral("二"));
    form.updateItem(QStringLiteral("tu1"), QStringLiteral("SWITCHED"));
    form.updateItem(QStringLiteral("nobody"), QStringLiteral("SWITCHED"));
    QCOMPARE(form.findItem(QStringLiteral("tu1"))->tutorStatus(), QStringLiteral("SWITCHED"));
    // "tu3" is still waiting, and a single such tutor is enough for false.
    QVERIFY(!form.isAllTutorSwitched());
    form.updateItem(QStringLiteral("tu3"), QStringLiteral("SWITCHED"));
    QVERIFY(form.isAllTutorSwitched());
}

void TestHandOver::allSwitched_data()
{
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<bool>("all");
    // With no tutors there is nobody left to wait for, so the answer is true. A caller who needs
    // at least one tutor has to check that separately.
    QTest::newRow("empty") << QStringList() << true;
    QTest::newRow("one waiting") << QStringList{"SWITCHED", "WAITING"} << false;
    // Only the exact upper-case word counts as accepted; an empty status does not count either.
    QTest::newRow("lower case") << QStringList{"SWITCHED", "switched"} << false;
    QTest::newRow("empty status") << QStringList{QString()} << false;
    // Four tutors span two rows, so the check has to go beyond the first row.
    QTest::newRow("all") << QStringList{"SWITCHED", "SWITCHED", "SWITCHED", "SWITCHED"} << true;
}

void TestHandOver::allSwitched()
{
    QFETCH(QStringList, states);
    QFETCH(bool, all);
    CFormSwitchToTutor form(nullptr);
    for (int i = 0; i < states.size(); ++i)
        form.addItem(QString::number(i), QString::number(i), states.at(i));
    QCOMPARE(form.isAllTutorSwitched(), all);
}

void TestHandOver::goneTutorIsSkipped()
{
    CFormSwitchToTutor form(nullptr);
    form.addItem(QStringLiteral("tu1"), QStringLiteral("一"), QStringLiteral("SWITCHED"));
    form.addItem(QStringLiteral("tu2"), QStringLiteral("二"), QStringLiteral("WAITING"));
    // Deletes the item behind the dialog's back, so the row must notice by itself that its tutor
    // is gone.
    delete form.findItem(QStringLiteral("tu2"));
    // The row still counts the place, but item(1) is null. Code that loops up to itemSize() must
    // therefore check each item.
    QCOMPARE(form.row(0)->itemSize(), 2);
    QVERIFY(!form.row(0)->item(1));
    QVERIFY(!form.findItem(QStringLiteral("tu2")));
    // The deleted tutor was the one still waiting. A missing item is passed over, so it cannot
    // hold back the result.
    QVERIFY(form.isAllTutorSwitched());
}

void TestHandOver::stateLabelFollowsStatus()
{
    CSwitchToTutorItem item(nullptr);
    // An item shows the spinner before it has been given any tutor.
    QCOMPARE(item.loadingState(), Loading);
    // The name contains tags on purpose: the label must show them as text and not turn the name
    // bold.
    item.setTutorInfo(QStringLiteral("tu1"), QStringLiteral("<b>班主任</b>"), QStringLiteral("SWITCHED"));
    QCOMPARE(item.loadingState(), Success);
    // The tick is set through the label's style sheet, so the image path is looked for there.
    QVERIFY(item.stateLabel()->styleSheet().contains(QLatin1String(":/res/images/uifeatrue/right.png")));
    auto* name = item.findChild<QLabel*>(QStringLiteral("name_label"));
    QCOMPARE(name->textFormat(), Qt::PlainText);
    // A later status other than the accepted one turns the tick back into the spinner.
    item.setTutorStatus(QStringLiteral("WAITING"));
    QCOMPARE(item.loadingState(), Loading);
    QVERIFY(!item.stateLabel()->styleSheet().contains(QLatin1String("right.png")));
}

void TestHandOver::acceptDialogSizeBeforeShow()
{
    // The classroom window places the dialog by its width before it first shows.
    CFormAgreeSwitchToTutor agree(nullptr);
    QCOMPARE(agree.size(), QSize(280, 175));
    // The attribute makes Qt delete the dialog when it closes. This one lives on the stack, so the
    // test must not close it.
    QVERIFY(agree.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(agree.windowFlags() & Qt::Tool);
    CFormSwitchToTutor form(nullptr);
    // The width is fixed by the constructor, so it can be used for placing the dialog while it is
    // still hidden.
    QCOMPARE(form.width(), 330);
}

QTEST_MAIN(TestHandOver)
#include "tst_handover.moc"
