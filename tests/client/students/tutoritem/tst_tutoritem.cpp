// The tutor entry: its look for each pair of checked and online, its two layouts, the counts and
// the record it owns.
#include "CElidedLabel.h"
#include "CTutorListItem.h"
#include "RoomRequestRecords.h"
#include "StudentsTestKit.h"
#include "WidgetTestKit.h"

#include <QLabel>
#include <QtTest>

using namespace studentstest;

namespace {

// The record is created on the heap for setInfo(), which takes ownership. A record that is not
// handed to an item has to be deleted by the caller.
LecturerInfo* tutor(const QString& name, int online, int total)
{
    auto* info = new LecturerInfo;
    info->userId = name.toLower();
    info->username = name;
    info->role = QStringLiteral("TUTOR");
    info->onlineStuCount = online;
    info->stuCount = total;
    return info;
}

} // namespace

// Checks the entry through its labels, its dot and its painted pixels. The lesson type and the own
// role live in the process-wide core, so they are set again before each case instead of being
// carried over.
class TestTutorItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }
    // Runs before each case and each data row. The reset of classType matters because
    // smallLessonHidesTheCount() leaves it at 1, which would hide the count label in a case that
    // runs later.
    void init()
    {
        setRole(Role::Teacher);
        CYqYavCore::instance()->courseInfo.classType = 0;
    }

    void newItem();
    void status_data();
    void status();
    void layoutByHeight_data();
    void layoutByHeight();
    void countsAndRecords();
    void smallLessonHidesTheCount();
    void screenshot();
};

void TestTutorItem::newItem()
{
    CTutorListItem item(89, 42, nullptr);
    QCOMPARE(item.size(), QSize(89, 42));
    QVERIFY(item.isCheckable());
    QVERIFY(!item.isChecked());
    QCOMPARE(item.iconLabel()->text(), QString(QChar(0xE73B)));
    // The item is not shown here, so isVisible() would be false for every child. isHidden() tells
    // whether the child itself was hidden.
    QVERIFY(item.onlineDot()->isHidden());
    QCOMPARE(item.onlineDot()->geometry(), QRect(8, 2, 4, 4));
    QVERIFY(item.nameLabel()->text().isEmpty());
    QCOMPARE(item.countLabel()->text(), QStringLiteral("0/0"));
    QVERIFY(!item.countLabel()->isHidden());
    QCOMPARE(item.nameLabel()->property("status").toInt(), 0);
    QVERIFY(!item.info());
    // Without a record there is nothing to count from: the refresh has to cope with the null info
    // and leave "0/0" standing.
    item.updateCountNum();
    QCOMPARE(item.countLabel()->text(), QStringLiteral("0/0"));
}

// Unchecked gives 0 whether online or not. Once the item is checked, the online flag decides
// between 1 and 2.
void TestTutorItem::status_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("status");
    QTest::newRow("unchecked, offline") << false << false << 0;
    QTest::newRow("unchecked, online") << false << true << 0;
    QTest::newRow("checked, offline") << true << false << 1;
    QTest::newRow("checked, online") << true << true << 2;
}

void TestTutorItem::status()
{
    QFETCH(bool, checked);
    QFETCH(bool, online);
    QFETCH(int, status);
    QWidget back;
    // The #back selector keeps the black from cascading to the child widgets, and the item itself
    // is made transparent below. White pixels found in the name area then come from the text.
    back.setStyleSheet(QStringLiteral("QWidget#back{background:#000000;}"));
    back.setObjectName(QStringLiteral("back"));
    back.resize(100, 50);
    auto* item = new CTutorListItem(89, 42, &back);
    item->setStyleSheet(QStringLiteral("CTutorListItem{border:none;background:transparent;}"));
    item->setInfo(tutor(QStringLiteral("WWWW"), 3, 12));
    // The status depends on both flags, so each setter has to leave it right. In the last row
    // setOnline(true) still gives 0, and setChecked(true) then raises it to 2.
    item->setOnline(online);
    item->setChecked(checked);
    back.show();
    // The cast gives the braced list a single element type, without which the loop does not
    // compile.
    for (QLabel* label : {item->iconLabel(), static_cast<QLabel*>(item->nameLabel()), item->countLabel()})
        QCOMPARE(label->property("status").toInt(), status);
    QCOMPARE(item->onlineDot()->isHidden(), !online);
    // The glyph follows the online flag alone; checking the item does not change it.
    QCOMPARE(item->iconLabel()->text(), QString(QChar(online ? 0xE712 : 0xE73B)));
    // Only status 2 paints full white text.
    const QRect name(item->nameLabel()->mapTo(&back, QPoint(0, 0)), item->nameLabel()->size());
    // The tolerance of 10 per channel leaves out dimmed text. Statuses 0 and 1 must therefore give
    // a count of zero.
    const int white = widgettest::pixelsNear(widgettest::painted(&back), name, QColor(255, 255, 255), 10);
    QCOMPARE(white > 0, status == 2);
}

// The rows 30 and 29 pin the limit: 30 is the smallest height that still gives two lines, 29 the
// largest that gives one.
void TestTutorItem::layoutByHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("twoLines");
    QTest::newRow("42") << 42 << true;
    QTest::newRow("30") << 30 << true;
    QTest::newRow("29") << 29 << false;
    QTest::newRow("24") << 24 << false;
}

void TestTutorItem::layoutByHeight()
{
    QFETCH(int, height);
    QFETCH(bool, twoLines);
    CTutorListItem item(140, height, nullptr);
    item.setInfo(tutor(QStringLiteral("Tutor"), 1, 2));
    // Showing the item activates its layout, so the label geometries read below are the final
    // ones.
    item.show();
    QCOMPARE(item.twoLines(), twoLines);
    const QRect name = item.nameLabel()->geometry();
    const QRect count = item.countLabel()->geometry();
    if (twoLines) {
        QVERIFY(count.top() > name.top());
        QVERIFY(count.left() <= name.left());
        QCOMPARE(item.nameLabel()->height(), 18);
        QCOMPARE(item.countLabel()->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        // QRect::right() is left + width - 1, the last pixel column of the name, so the count
        // starts at or beyond that column.
        QVERIFY(count.left() >= name.right());
        QCOMPARE(item.countLabel()->alignment(), Qt::Alignment(Qt::AlignCenter));
    }
}

void TestTutorItem::countsAndRecords()
{
    CTutorListItem item(89, 42, nullptr);
    // Counts can be set without a record; the setInfo() calls below then overwrite them with the
    // record's own numbers.
    item.setCount(3, 12);
    QCOMPARE(item.countLabel()->text(), QStringLiteral("3/12"));
    // The second record replaces (and frees) the first.
    item.setInfo(tutor(QStringLiteral("First"), 1, 5));
    item.setInfo(tutor(QStringLiteral("Second"), 4, 9));
    QCOMPARE(item.info()->username, QStringLiteral("Second"));
    QCOMPARE(item.nameLabel()->text(), QStringLiteral("Second"));
    QCOMPARE(item.countLabel()->text(), QStringLiteral("4/9"));
    // Changing the record does not touch the label by itself. updateCountNum() reads it again, and
    // "4/9" becomes "5/9".
    item.info()->onlineStuCount = 5;
    item.updateCountNum();
    QCOMPARE(item.countLabel()->text(), QStringLiteral("5/9"));
    item.setInfo(nullptr);
    QVERIFY(!item.info());
    // Markup stays text.
    item.setText(QStringLiteral("<b>x</b>"));
    QCOMPARE(item.nameLabel()->textFormat(), Qt::PlainText);
}

void TestTutorItem::smallLessonHidesTheCount()
{
    // Set before the item is built, because the label is checked straight after construction with
    // no other call in between.
    CYqYavCore::instance()->courseInfo.classType = 1;
    CTutorListItem item(89, 24, nullptr);
    QVERIFY(item.countLabel()->isHidden());
}

void TestTutorItem::screenshot()
{
    QWidget back;
    back.setObjectName(QStringLiteral("back"));
    back.setStyleSheet(QStringLiteral("QWidget#back{background:#2B2C33;}"));
    // Four columns of 89 pixels with gaps of 10 start at x = 10. The last one ends at 10 + 3 * 99
    // + 89 = 396, which leaves a margin of 10 in the width of 406.
    back.resize(4 * 99 + 10, 92);
    const QString style = QStringLiteral("CTutorListItem{border-radius:4px;background-color:rgba(0,0,0,0.3);}"
                                         "CTutorListItem:checked{border-radius:4px;background-color:rgba(255,255,255,0.2);}");
    // The index covers the four pairs of flags: odd columns are online and the last two are
    // checked. Column 0 is thus unchecked and offline, column 3 checked and online. Each column
    // shows the pair in both layouts, at heights 42 and 24.
    for (int i = 0; i < 4; ++i) {
        auto* two = new CTutorListItem(89, 42, &back);
        two->setStyleSheet(style);
        // The last column gets a name too long for its 89 pixels, so the picture also shows how a
        // long name is fitted.
        two->setInfo(tutor(i == 3 ? QStringLiteral("班主任名字很长很长") : QStringLiteral("班主任%1").arg(i + 1), i, 10 + i));
        two->setOnline(i % 2 == 1);
        two->setChecked(i >= 2);
        two->move(10 + 99 * i, 8);
        auto* one = new CTutorListItem(89, 24, &back);
        one->setStyleSheet(style);
        one->setInfo(tutor(QStringLiteral("Tutor %1").arg(i + 1), i, 9));
        one->setOnline(i % 2 == 1);
        one->setChecked(i >= 2);
        one->move(10 + 99 * i, 60);
    }
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    widgettest::saveShot(&back, QStringLiteral("students_tutoritem"));
    QVERIFY(widgettest::inkPixels(widgettest::painted(&back), QRect(10, 8, 89, 42), QColor(0x2B, 0x2C, 0x33)) > 0);
}

QTEST_MAIN(TestTutorItem)
#include "tst_tutoritem.moc"
