// The head tile: its status glyph and its order, the device tip, the tutor's anonymous names,
// the volume meter, when a drag may start and what it carries, and the clicks that open the
// roster's hover tools.
#include "CElidedLabel.h"
#include "CHoverToolArrowWidget.h"
#include "CStudentHeadItem.h"
#include "CStudentListWidget.h"
#include "StudentsTestKit.h"
#include "WidgetTestKit.h"
#include "YqMimeData.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using namespace studentstest;

namespace {

// One QChar is enough because the codes used here lie in the private use area, below U+10000.
QString glyph(ushort code)
{
    return QString(QChar(code));
}

// Stands in for the pointer moving onto a widget. sendEvent() delivers at once and does not take
// the event, so it may live on the stack and the target has reacted by the time this returns.
void enter(QObject* target)
{
    QEvent event(QEvent::Enter);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

// Most tests build a tile from a YqUserInfo passed by pointer, then edit that same record and call
// one of the tile's update methods to see the change. The record therefore has to stay alive while
// the tile is used. Role, hooks and the CYqYavCore flags are shared by all tests, so they must be
// set before the tile or update that reads them.
class TestHeadItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }
    void init()
    {
        // Runs before each data row too, so a row that changes the role or installs a hook does
        // not colour the next one.
        setRole(Role::Teacher);
        clearHooks();
    }

    void statusGlyphPriority_data();
    void statusGlyphPriority();
    void groupSeatOnlyForATutorWithARoom();
    void offlineHidesStatusAndShowsBadge();
    void deviceTip_data();
    void deviceTip();
    void tutorSeesOtherTutorsStudentsAnonymously();
    void namesArePlainAndPraiseClamped();
    void volumeBars_data();
    void volumeBars();
    void dragRules_data();
    void dragRules();
    void releaseOpensTheRostersHoverTool();
    void recordDeletedElsewhere();
    void screenshot();
};

void TestHeadItem::statusGlyphPriority_data()
{
    // From "banned over all" to "stage over mic" the flags ranked below the winner are set as
    // well, so the rows prove the order banned, hand, stage, mic and not just the single glyphs.
    // An empty "shown" means that both glyph and overlay are hidden.
    QTest::addColumn<bool>("banned");
    QTest::addColumn<bool>("hand");
    QTest::addColumn<bool>("stage");
    QTest::addColumn<bool>("mic");
    QTest::addColumn<QString>("shown");
    const QString none;
    QTest::newRow("nothing") << false << false << false << false << none;
    QTest::newRow("banned over all") << true << true << true << true << glyph(0xE739);
    QTest::newRow("hand over stage") << false << true << true << true << glyph(0xE67E);
    QTest::newRow("stage over mic") << false << false << true << true << glyph(0xE682);
    QTest::newRow("mic") << false << false << false << true << glyph(0xE681);
}

void TestHeadItem::statusGlyphPriority()
{
    QFETCH(bool, banned);
    QFETCH(bool, hand);
    QFETCH(bool, stage);
    QFETCH(bool, mic);
    QFETCH(QString, shown);
    // Has to be in place before the tile is built, because the checks read the glyph straight
    // after construction. The flag is captured by value, since the hook stays in the shared
    // instance after this function returns.
    StudentsHooks::instance().isOffChatSingleUser = [banned](const QString& id) -> std::optional<bool> {
        return id == QLatin1String("s1") && banned;
    };
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    user.handsUp = hand;
    user.onTableOrWall = stage;
    user.lianMai = mic;
    CStudentHeadItem item(&user, nullptr, nullptr, CStudentHeadItem::ListItem);
    // The tile itself is never shown, so isVisible() would be false for all its children.
    // isHidden() tells only whether the child was hidden explicitly.
    QCOMPARE(!item.statusGlyph()->isHidden(), !shown.isEmpty());
    QCOMPARE(!item.overlay()->isHidden(), !shown.isEmpty());
    if (!shown.isEmpty())
        QCOMPARE(item.statusGlyph()->text(), shown);
}

void TestHeadItem::groupSeatOnlyForATutorWithARoom()
{
    StudentsHooks& hooks = StudentsHooks::instance();
    hooks.hasDrillRoom = [] { return true; };
    hooks.isInDrillRoomSeat = [](const QString& id) { return id == QLatin1String("s1"); };
    // Seat, hand and stage all hold for this student at once, so the glyph that appears tells
    // which of them won. Each case below builds a new tile, which works out its status for the
    // role and room flag of that moment.
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    user.handsUp = true;
    user.onTableOrWall = true;

    // A tutor outside the room: the seat shows; hands and stage of the big class do not count.
    setRole(Role::Tutor);
    {
        CStudentHeadItem item(&user, nullptr, nullptr, CStudentHeadItem::ListItem);
        QCOMPARE(item.statusGlyph()->text(), glyph(0xE73E));
    }
    // Inside the room the seat still comes before the hand.
    CYqYavCore::instance()->inDrillRoomFlag = true;
    {
        CStudentHeadItem item(&user, nullptr, nullptr, CStudentHeadItem::ListItem);
        QCOMPARE(item.statusGlyph()->text(), glyph(0xE73E));
    }
    // A teacher never sees the seat: the hand shows (the teacher is in the room).
    setRole(Role::Teacher);
    CYqYavCore::instance()->inDrillRoomFlag = true;
    {
        CStudentHeadItem item(&user, nullptr, nullptr, CStudentHeadItem::ListItem);
        // The stage flag is set too, so this also confirms that the hand keeps its rank over the
        // stage when the seat is left out.
        QCOMPARE(item.statusGlyph()->text(), glyph(0xE67E));
    }
    // The teacher outside a running room sees nothing of the big class's states.
    CYqYavCore::instance()->inDrillRoomFlag = false;
    CStudentHeadItem item(&user, nullptr, nullptr, CStudentHeadItem::ListItem);
    QVERIFY(item.statusGlyph()->isHidden());
}

void TestHeadItem::offlineHidesStatusAndShowsBadge()
{
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    user.handsUp = true;
    CStudentHeadItem item(&user, nullptr, nullptr, CStudentHeadItem::ListItem);
    QVERIFY(!item.statusGlyph()->isHidden());
    QVERIFY(item.deviceIcon()->isHidden());
    user.online = false;
    // Changing the record alone does not repaint the tile; this call makes it read the online flag
    // again. The raised hand is still set in the record, yet being offline hides it.
    item.updateOnlineStatus();
    QVERIFY(item.statusGlyph()->isHidden());
    QVERIFY(item.overlay()->isHidden());
    QVERIFY(!item.nameLabel()->isEnabled());
    QVERIFY(!item.deviceIcon()->isHidden());
    QCOMPARE(item.deviceIcon()->text(), glyph(0xE72F));
    // Back online with a poor network: the warning glyph.
    user.online = true;
    user.networkOk = false;
    // Two things change together here, so the full refresh is used. The badge stays visible but
    // moves from the offline glyph to the network one, and the name is enabled again.
    item.refreshUI(&user);
    QCOMPARE(item.deviceIcon()->text(), glyph(0xE730));
    QVERIFY(!item.deviceIcon()->isHidden());
    QVERIFY(item.nameLabel()->isEnabled());
}

void TestHeadItem::deviceTip_data()
{
    // The network line comes first and the device line follows after "\r\n", while audio and video
    // faults together merge into one message. With network and audio both false the tip has two
    // lines; with audio and video false it has one. An empty tip stands for no bubble at all.
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("tip");
    QTest::newRow("network and audio") << true << false << false << true << QStringLiteral("学生网络不佳\r\n学生音频异常");
    QTest::newRow("video") << true << true << true << false << QStringLiteral("学生视频异常");
    QTest::newRow("audio and video") << true << true << false << false << QStringLiteral("学生音视频异常");
    QTest::newRow("network") << true << false << true << true << QStringLiteral("学生网络不佳");
    QTest::newRow("offline") << false << true << true << true << QStringLiteral("学生已离线");
    QTest::newRow("all well") << true << true << true << true << QString();
}

void TestHeadItem::deviceTip()
{
    QFETCH(bool, online);
    QFETCH(bool, network);
    QFETCH(bool, audio);
    QFETCH(bool, video);
    QFETCH(QString, tip);
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"), online);
    user.networkOk = network;
    user.audioDeviceOk = audio;
    user.videoDeviceOk = video;
    CStudentHeadItem item(&user, nullptr, nullptr, CStudentHeadItem::ListItem);
    // The icon object exists in every row, even "all well", where it has nothing to report;
    // entering it then must open no bubble.
    QVERIFY(item.deviceIcon());
    enter(item.deviceIcon());
    QCOMPARE(bool(item.tipBubble()), !tip.isEmpty());
    if (!tip.isEmpty()) {
        QCOMPARE(item.tipBubble()->text(), tip);
        // The pointer onto the bubble closes it.
        enter(item.tipBubble());
        // The accessor has to give null at once, with no pass of the event loop in between.
        QVERIFY(!item.tipBubble());
    }
}

void TestHeadItem::tutorSeesOtherTutorsStudentsAnonymously()
{
    // Set before the tiles are built, because they choose between name and placeholder for the
    // current role.
    setRole(Role::Tutor);
    YqUserInfo own = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    own.tutorId = QStringLiteral("self");
    YqUserInfo other = student(QStringLiteral("s2"), QStringLiteral("Bob"));
    other.tutorId = QStringLiteral("t9");
    // No tutor is set for this student here, and such a student keeps the real name: only a
    // tutorId that belongs to somebody else hides it.
    YqUserInfo nobodys = student(QStringLiteral("s3"), QStringLiteral("Cid"));
    CStudentHeadItem a(&own, nullptr, nullptr, CStudentHeadItem::ListItem);
    CStudentHeadItem b(&other, nullptr, nullptr, CStudentHeadItem::ListItem);
    CStudentHeadItem c(&nobodys, nullptr, nullptr, CStudentHeadItem::ListItem);
    QCOMPARE(a.nameLabel()->text(), QStringLiteral("Ann"));
    QCOMPARE(b.nameLabel()->text(), QStringLiteral("匿名学生"));
    QVERIFY(b.isNotCurTutor());
    QCOMPARE(c.nameLabel()->text(), QStringLiteral("Cid"));
    // The teacher sees every name.
    setRole(Role::Teacher);
    // The same tile is used again, so the real name must still be in its record; the placeholder
    // replaces only the label's text.
    b.updateName();
    QCOMPARE(b.nameLabel()->text(), QStringLiteral("Bob"));
}

void TestHeadItem::namesArePlainAndPraiseClamped()
{
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("<img src=x>a very long name that never fits"));
    user.thumbUpCount = 100;
    CStudentHeadItem item(&user, nullptr, nullptr, CStudentHeadItem::ListItem);
    // Names come from users. As plain text the "<img" part is displayed letter by letter; a label
    // left to detect the format could take it for markup.
    QCOMPARE(item.nameLabel()->textFormat(), Qt::PlainText);
    // Counts above 99 are cut to "99+" and negative ones to "0", while 7 is shown as it is. The
    // record is edited in place, and updatePraise() reads it again each time.
    QCOMPARE(item.praiseCountLabel()->text(), QStringLiteral("99+"));
    user.thumbUpCount = -3;
    item.updatePraise();
    QCOMPARE(item.praiseCountLabel()->text(), QStringLiteral("0"));
    user.thumbUpCount = 7;
    item.updatePraise();
    QCOMPARE(item.praiseCountLabel()->text(), QStringLiteral("7"));
    // Empty id and name, and no record at all.
    YqUserInfo empty;
    // These two have no checks of their own on construction: building a tile from an empty record
    // or from none must simply not crash.
    CStudentHeadItem blank(&empty, nullptr, nullptr, CStudentHeadItem::ListItem);
    CStudentHeadItem none(nullptr, nullptr, nullptr, CStudentHeadItem::VoiceItem);
    none.setAudioVolumeIndication(200);
    // Without a record there is nothing to carry, so the result is null and a caller has to test
    // it before starting a drag.
    QVERIFY(!none.createDragMimeData());
}

void TestHeadItem::volumeBars_data()
{
    // The rows fit one bar for each 25.5 units, rounded down and held between 0 and 5. So 25 gives
    // 0 and 26 gives 1; 51 is exactly 2 steps; 127 / 25.5 = 4.98 gives 4, and 128 gives 5. Values
    // outside 0 to 255 are clamped, not rejected.
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("bars");
    QTest::newRow("silent") << 0 << 0;
    QTest::newRow("25") << 25 << 0;
    QTest::newRow("26") << 26 << 1;
    QTest::newRow("51") << 51 << 2;
    QTest::newRow("127") << 127 << 4;
    QTest::newRow("128") << 128 << 5;
    QTest::newRow("255") << 255 << 5;
    QTest::newRow("too loud") << 1000 << 5;
    QTest::newRow("negative") << -5 << 0;
}

void TestHeadItem::volumeBars()
{
    QFETCH(int, volume);
    QFETCH(int, bars);
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    CStudentHeadItem item(&user, nullptr, nullptr, CStudentHeadItem::VoiceItem);
    QCOMPARE(item.volumeBars().size(), 5);
    // A voice tile has neither praise pill nor status glyph, and the accessors return null for
    // them. Code that handles both kinds of tile must check before using them.
    QVERIFY(!item.praisePill());
    QVERIFY(!item.statusGlyph());
    item.setAudioVolumeIndication(volume);
    QCOMPARE(item.litVolumeBars(), bars);
    // The lit bars are the lowest ones.
    int lit = 0;
    for (int i = 0; i < 5; ++i) {
        // Looks for the lit colour in the style sheet, so litVolumeBars() is checked against what
        // the bars really show.
        const bool on = item.volumeBars().at(i)->styleSheet().contains(QLatin1String("#44D27D"));
        // Index 0 is the top bar. With bars = 2 the condition holds for i >= 3, so the bars at 3
        // and 4 are lit.
        QCOMPARE(on, i >= 5 - bars);
        lit += on;
    }
    QCOMPARE(lit, bars);
}

void TestHeadItem::dragRules_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("decision");
    // The decisions travel as int, so the enum needs no metatype declaration to serve as a test
    // column. An exam and a running self-study room swallow the move; the other obstacles leave it
    // to the base class handling.
    const int base = int(CStudentHeadItem::DragDecision::BaseHandling);
    QTest::newRow("free student") << QString() << int(CStudentHeadItem::DragDecision::StartDrag);
    QTest::newRow("on stage") << QStringLiteral("stage") << base;
    QTest::newRow("robot") << QStringLiteral("robot") << base;
    QTest::newRow("offline") << QStringLiteral("offline") << base;
    QTest::newRow("exam") << QStringLiteral("exam") << int(CStudentHeadItem::DragDecision::Swallowed);
    QTest::newRow("self-study room") << QStringLiteral("study") << int(CStudentHeadItem::DragDecision::Swallowed);
    QTest::newRow("pk") << QStringLiteral("pk") << base;
    QTest::newRow("student client") << QStringLiteral("student") << base;
    QTest::newRow("not holding the class") << QStringLiteral("notholder") << base;
    QTest::newRow("short move") << QStringLiteral("short") << base;
}

void TestHeadItem::dragRules()
{
    QFETCH(QString, change);
    QFETCH(int, decision);
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    user.avatar = QStringLiteral("http://127.0.0.1:1/a.png");
    // Each row spoils one condition of a student who could otherwise be dragged, so the decision
    // can be put down to that condition alone. "short" changes nothing here; it only picks the
    // nearer target point below.
    if (change == QLatin1String("stage"))
        user.onTableOrWall = true;
    else if (change == QLatin1String("robot"))
        user.robot = true;
    else if (change == QLatin1String("offline"))
        user.online = false;
    else if (change == QLatin1String("exam"))
        CYqYavCore::instance()->examState.status = 1;
    else if (change == QLatin1String("study"))
        StudentsHooks::instance().isSelfStudyRoomStart = [] { return true; };
    else if (change == QLatin1String("pk"))
        StudentsHooks::instance().isPkingOrPkResultStage = [] { return true; };
    else if (change == QLatin1String("student"))
        setRole(Role::Student);
    else if (change == QLatin1String("notholder"))
        setRole(Role::Teacher, false);
    CStudentHeadItem item(&user, nullptr, nullptr, CStudentHeadItem::ListItem);
    // The press gives the tile its starting point; dragDecision() measures the move from there.
    QTest::mousePress(&item, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // (11, 10) lies 1 px from the press and is too near for a drag, while (40, 40) is 30 px away
    // in both directions.
    const QPoint to = change == QLatin1String("short") ? QPoint(11, 10) : QPoint(40, 40);
    // Asking for the decision directly keeps a real drag, which would run an event loop of its
    // own, out of the test.
    QCOMPARE(int(item.dragDecision(to, Qt::LeftButton)), decision);
    // Without the left button nothing drags.
    QCOMPARE(item.dragDecision(to, Qt::RightButton), CStudentHeadItem::DragDecision::BaseHandling);

    // What a drag carries: the record's copy under its id.
    std::unique_ptr<YqMimeData> data(item.createDragMimeData());
    // The payload is made in every row, even where the decision refuses the drag:
    // createDragMimeData() does not repeat those rules. The caller owns the object.
    QVERIFY(data);
    QVERIFY(data->hasFormat(QLatin1String(YqMimeData::format())));
    QCOMPARE(data->userInfo.userId, QStringLiteral("s1"));
    QCOMPARE(data->userInfo.name, QStringLiteral("Ann"));
    // The exam state lives in the shared core object, and the rows after "exam" expect to start
    // without one.
    CYqYavCore::instance()->examState.status = 0;
}

void TestHeadItem::releaseOpensTheRostersHoverTool()
{
    CStudentListWidget list(300, 600, nullptr);
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    // Declared after the roster and the record, so it is destroyed first and takes its child tiles
    // with it while the objects they point to still exist.
    QWidget host;
    host.resize(200, 200);
    auto* tile = new CStudentHeadItem(&user, &list, &host, CStudentHeadItem::ListItem);
    tile->move(60, 80);
    auto* voice = new CStudentHeadItem(&user, &list, &host, CStudentHeadItem::VoiceItem);
    voice->move(120, 80);
    host.show();
    // The tiles need a window on screen, since the tool is placed by global coordinates.
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QTest::mouseClick(tile, Qt::LeftButton);
    // Polls, because the tool need not be open yet when mouseClick() returns.
    QTRY_VERIFY_WITH_TIMEOUT(list.hoverToolEx()->isVisible(), 10000);
    QCOMPARE(list.hoverToolEx()->user.userId, QStringLiteral("s1"));
    QCOMPARE(list.hoverToolEx()->itemType, CStudentHeadItem::ListItem);
    // The middle of the tile's upper edge in global coordinates. The roster compares such a point
    // to tell whose tool is open, so it is kept for the check with the other tile below.
    const QPoint top = tile->mapToGlobal(QPoint(tile->width() / 2, 0));
    // Going offline closes the tool shown for this tile.
    user.online = false;
    tile->updateOnlineStatus();
    QVERIFY(!list.hoverToolEx()->isVisible());
    // Both tiles share this record, so the student must be online again before the voice tile is
    // clicked.
    user.online = true;
    tile->updateOnlineStatus();

    QTest::mouseClick(voice, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(list.hoverTool()->isVisible(), 10000);
    QCOMPARE(list.hoverTool()->itemType, CStudentHeadItem::VoiceItem);
    // The tool shown for another tile stays when one tile's point is hidden.
    list.hideHoverToolWidget(true, top);
    QVERIFY(list.hoverTool()->isVisible());
    // The same call with the voice tile's own point does close the tool, so the point decides, not
    // the flag alone.
    list.hideHoverToolWidget(true, voice->mapToGlobal(QPoint(voice->width() / 2, 0)));
    QVERIFY(!list.hoverTool()->isVisible());

    // A robot or a student client opens nothing.
    user.robot = true;
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(!list.hoverToolEx()->isVisible());
}

void TestHeadItem::recordDeletedElsewhere()
{
    auto* user = new YqUserInfo(student(QStringLiteral("s1"), QStringLiteral("Ann")));
    CStudentHeadItem item(user, nullptr, nullptr, CStudentHeadItem::VoiceItem);
    item.forceDeleteUserInfo();
    // From here on the tile has no record. Refreshing with null, a volume report and a request for
    // drag data may still arrive, and each has to cope with the null pointer.
    QVERIFY(!item.userInfo());
    item.refreshUI(nullptr);
    item.setAudioVolumeIndication(100);
    QVERIFY(!item.createDragMimeData());
}

void TestHeadItem::screenshot()
{
    CYqYavCore::instance()->changeAppTheme(YqGlobal::ThemeDefault, -1, true);
    QWidget back;
    // The id selector keeps the background on this widget; a bare QWidget rule would also apply to
    // the tiles inside it.
    back.setStyleSheet(QStringLiteral("QWidget#back{background:#2B2C33;}"));
    back.setObjectName(QStringLiteral("back"));
    back.resize(5 * 60, 80);
    // One state for each tile: raised hand with praise, poor network with a count above 99,
    // offline, on stage, and a voice tile with its meter lit.
    YqUserInfo users[5] = {student(QStringLiteral("s1"), QStringLiteral("Ann")), student(QStringLiteral("s2"), QStringLiteral("Bobby Long Name")),
                           student(QStringLiteral("s3"), QStringLiteral("Cid"), false), student(QStringLiteral("s4"), QStringLiteral("Dee")),
                           student(QStringLiteral("s5"), QStringLiteral("Eve"))};
    users[0].handsUp = true;
    users[0].thumbUpCount = 5;
    users[1].networkOk = false;
    users[1].thumbUpCount = 120;
    users[3].onTableOrWall = true;
    for (int i = 0; i < 5; ++i) {
        auto* item = new CStudentHeadItem(&users[i], nullptr, &back, i == 4 ? CStudentHeadItem::VoiceItem : CStudentHeadItem::ListItem);
        // Slots of 60 px with a 5 px margin: the last tile starts at 5 + 60 * 4 = 245, within the
        // 300 px of the background.
        item->move(5 + 60 * i, 5);
        if (i == 4)
            item->setAudioVolumeIndication(160);
    }
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    widgettest::saveShot(&back, QStringLiteral("students_headitem"));
    // The rectangle covers the first tile's slot, and the colour repeats the one in the style
    // sheet above. If the two differed, the bare background could count as ink.
    QVERIFY(widgettest::inkPixels(widgettest::painted(&back), QRect(5, 5, 50, 70), QColor(0x2B, 0x2C, 0x33)) > 0);
}

QTEST_MAIN(TestHeadItem)
#include "tst_headitem.moc"
