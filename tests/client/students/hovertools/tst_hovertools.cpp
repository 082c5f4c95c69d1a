// The two action bubbles over a head tile: what their buttons show for the copied record, the
// stage requests and signals their clicks make, their widths, and how the roster places, hides
// and passes them on.
#include "CHoverToolArrowWidget.h"
#include "CStudentListWidget.h"
#include "CTipsButton.h"
#include "StudentsTestKit.h"
#include "WidgetTestKit.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace studentstest;

// A tool works on its own copy of the record: a test fills the user member, calls updateUI() and
// clicks. Results are read in three places: the StageLog for stage requests, signal spies for what
// the tool passes on, and takeEvents() for tracking. In the last tests a CStudentListWidget fills
// and places the tools itself.
class TestHoverTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WIDGETTEST_FIXED_FONT();
        startTracker();
    }
    // Several tests set a role only for their tutor part and otherwise rely on the state this
    // leaves, as the teacher width of 240 shows.
    void init() { freshState(); }

    void stepUpAndDown_data();
    void stepUpAndDown();
    void micLinkOpensAndCloses();
    void offlineStudentBlocksActions();
    void widthByRole();
    void chatBanButton_data();
    void chatBanButton();
    void redPacketAndPraise();
    void rosterPlacesAndHidesTools();
    void rosterPraiseTypes();
    void screenshot();
};

void TestHoverTools::stepUpAndDown_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<bool>("onStage");
    QTest::newRow("plain off stage") << false << false;
    QTest::newRow("plain on stage") << false << true;
    QTest::newRow("extended off stage") << true << false;
    QTest::newRow("extended on stage") << true << true;
}

void TestHoverTools::stepUpAndDown()
{
    QFETCH(bool, extended);
    QFETCH(bool, onStage);
    // Has to exist before the click, as it collects the stage requests that the click makes.
    StageLog stage;
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    user.onTableOrWall = onStage;
    // True in every row, on stage too. There the label still offers to open the mic and the button
    // is disabled, so being on stage outweighs this flag.
    user.lianMai = true;
    QWidget* tool = nullptr;
    QPushButton* step = nullptr;
    QPushButton* mic = nullptr;
    // Both tools are built in each row, but only the chosen one is filled and shown. The shared
    // pointers let the checks at the end serve both kinds.
    CHoverToolArrowWidget plain(nullptr);
    CHoverToolArrowWidgetEx ex(nullptr);
    if (extended) {
        ex.user = user;
        ex.updateUI();
        tool = &ex;
        step = ex.stepUpButton();
        mic = ex.micLinkButton();
        QCOMPARE(ex.stepUpButton()->textLabel()->text(), onStage ? QStringLiteral("下台") : QStringLiteral("上台"));
        // On stage the mic link is off and shown as such.
        QCOMPARE(ex.micLinkButton()->textLabel()->text(), onStage ? QStringLiteral("上麦") : QStringLiteral("下麦"));
    } else {
        plain.user = user;
        plain.updateUI();
        tool = &plain;
        step = plain.stepUpButton();
        mic = plain.micLinkButton();
        // The plain tool has no text label for this button; its glyph changes instead.
        QCOMPARE(step->text(), QString(QChar(onStage ? 0xE65F : 0xE659)));
    }
    QCOMPARE(mic->isEnabled(), !onStage);
    QVERIFY(step->isEnabled());
    // Shown first, since otherwise the later check that the click hides the tool would pass
    // without proving anything.
    tool->show();
    step->click();
    QCOMPARE(stage.calls, QStringList{(onStage ? QStringLiteral("offTable s1") : QStringLiteral("onTable s1"))});
    QVERIFY(!tool->isVisible());
    // Both tools report the same event, so tracking does not tell which one was used.
    QCOMPARE(takeEvents(), QStringList{(onStage ? QStringLiteral("rfftab/0090") : QStringLiteral("rontab/0090"))});
}

void TestHoverTools::micLinkOpensAndCloses()
{
    StageLog stage;
    CHoverToolArrowWidgetEx ex(nullptr);
    ex.user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    ex.updateUI();
    ex.micLinkButton()->click();
    // The direction of the next click follows the tool's copy of the record, so the flag is set
    // and updateUI() called before clicking again.
    ex.user.lianMai = true;
    ex.updateUI();
    QCOMPARE(ex.micLinkButton()->textLabel()->text(), QStringLiteral("下麦"));
    ex.micLinkButton()->click();
    QCOMPARE(stage.calls, (QStringList{"openRTVoice s1", "closeRTVoice s1"}));
    QCOMPARE(takeEvents(), (QStringList{"onelonma/0090", "onelofma/0090"}));
}

void TestHoverTools::offlineStudentBlocksActions()
{
    CHoverToolArrowWidgetEx ex(nullptr);
    ex.user = student(QStringLiteral("s1"), QStringLiteral("Ann"), false);
    ex.updateUI();
    // The chat-ban button is not among the four buttons that an offline student blocks.
    for (CTipsButton* button : {ex.stepUpButton(), ex.praiseButton(), ex.micLinkButton(), ex.redPacketButton()})
        QVERIFY(!button->isEnabled());
    // A teacher who does not hold the class: blocked too.
    setRole(Role::Teacher, false);
    // The student is online again, so only the role is left to block the button. The tool does not
    // follow role changes by itself; each one needs another updateUI().
    ex.user.online = true;
    ex.updateUI();
    QVERIFY(!ex.stepUpButton()->isEnabled());
    setRole(Role::Teacher);
    ex.updateUI();
    QVERIFY(ex.stepUpButton()->isEnabled());
    QVERIFY(ex.redPacketButton()->isEnabled());
}

void TestHoverTools::widthByRole()
{
    CHoverToolArrowWidgetEx teacher(nullptr);
    // Five buttons of 48 px make 240. The tutor has no red packet button, which leaves 4 * 48 =
    // 192. The width is already right after construction, without updateUI().
    QCOMPARE(teacher.width(), 240);
    QVERIFY(!teacher.redPacketButton()->isHidden());
    setRole(Role::Tutor);
    CHoverToolArrowWidgetEx tutor(nullptr);
    QCOMPARE(tutor.width(), 192);
    QVERIFY(tutor.redPacketButton()->isHidden());
}

void TestHoverTools::chatBanButton_data()
{
    QTest::addColumn<bool>("tutor");
    QTest::addColumn<bool>("banned");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("event");
    // The longer text for lifting a ban needs a button of 64 px instead of 48, and the tool grows
    // by the same 16: 240 becomes 256 for the teacher and 192 becomes 208 for the tutor.
    QTest::newRow("teacher, allowed") << false << false << 240 << QStringLiteral("禁言") << QStringLiteral("zbj_bjxx_xstx_jy/0000");
    QTest::newRow("teacher, banned") << false << true << 256 << QStringLiteral("取消禁言") << QStringLiteral("zbj_bjxx_xstx_qxjy/0000");
    QTest::newRow("tutor, banned") << true << true << 208 << QStringLiteral("取消禁言") << QStringLiteral("zbj_bjxx_xstx_qxjy/0000");
}

void TestHoverTools::chatBanButton()
{
    QFETCH(bool, tutor);
    QFETCH(bool, banned);
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(QString, event);
    if (tutor)
        setRole(Role::Tutor);
    QString askedUser;
    QString askedTutor;
    StudentsHooks::instance().isOnChatUi = [&](const QString& id, const QString& tutorId) -> std::optional<bool> {
        askedUser = id;
        askedTutor = tutorId;
        return banned;
    };
    CHoverToolArrowWidgetEx ex(nullptr);
    ex.user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    ex.user.tutorId = QStringLiteral("t1");
    ex.updateUI();
    // updateUI() itself asks for the ban state, and passes the student's tutor along with the id.
    QCOMPARE(askedUser, QStringLiteral("s1"));
    QCOMPARE(askedTutor, QStringLiteral("t1"));
    QCOMPARE(ex.width(), width);
    QCOMPARE(ex.onChatButton()->textLabel()->text(), text);
    QCOMPARE(ex.onChatButton()->width(), banned ? 64 : 48);
    QSignalSpy spy(&ex, &CHoverToolArrowWidgetEx::sigOnChat);
    ex.show();
    ex.onChatButton()->click();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("s1"));
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("t1"));
    // The third argument is the state wanted, not the present one: for a student who is not banned
    // it is true.
    QCOMPARE(spy.at(0).at(2).toBool(), !banned);
    QVERIFY(!ex.isVisible());
    QCOMPARE(takeEvents(), QStringList{event});

    // Without a chat-ban state the button stays as it was.
    StudentsHooks::instance().isOnChatUi = nullptr;
    ex.updateBtOnChat();
    QCOMPARE(ex.onChatButton()->textLabel()->text(), text);
}

void TestHoverTools::redPacketAndPraise()
{
    CHoverToolArrowWidgetEx ex(nullptr);
    ex.user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    ex.itemType = CStudentHeadItem::ListItem;
    ex.updateUI();
    QSignalSpy packets(&ex, &CHoverToolArrowWidgetEx::sigRedPacket);
    QSignalSpy praises(&ex, &CHoverToolArrowWidgetEx::sigPraise);
    ex.redPacketButton()->click();
    ex.praiseButton()->click();
    QCOMPARE(packets.size(), 1);
    QCOMPARE(packets.at(0).at(1).toString(), QStringLiteral("Ann"));
    QCOMPARE(praises.size(), 1);
    // The item type is passed through unchanged, so the receiver can tell a list tile from a voice
    // tile.
    QCOMPARE(praises.at(0).at(1).toInt(), int(CStudentHeadItem::ListItem));
    // Both buttons were clicked, yet only the red packet leaves a tracking event here.
    QCOMPARE(takeEvents(), QStringList{"zbj_bjxx_djtx_fhb/0090"});

    CHoverToolArrowWidget plain(nullptr);
    plain.user = ex.user;
    plain.itemType = CStudentHeadItem::VoiceItem;
    QSignalSpy plainPraises(&plain, &CHoverToolArrowWidget::sigPraise);
    plain.praiseButton()->click();
    QCOMPARE(plainPraises.size(), 1);
    QCOMPARE(plainPraises.at(0).at(1).toInt(), int(CStudentHeadItem::VoiceItem));
}

void TestHoverTools::rosterPlacesAndHidesTools()
{
    QWidget window;
    window.setGeometry(100, 100, 400, 500);
    auto* list = new CStudentListWidget(300, 400, &window);
    takeEvents(); // the teacher's panel reports its starting view once
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));

    const QPoint at(200, 300);
    list->showHoverToolWidget(user, at, CStudentHeadItem::VoiceItem);
    CHoverToolArrowWidget* plain = list->hoverTool();
    QVERIFY(plain->isVisible());
    // The tool is centred on the point and its lower edge lies 9 px below it: for (200, 300) the
    // edge is at 309. QRect::bottom() is one less than top plus height, hence the + 1.
    QCOMPARE(plain->x() + plain->width() / 2, at.x());
    QCOMPARE(plain->geometry().bottom() + 1, at.y() + 9);
    QCOMPARE(takeEvents(), QStringList{"rcport/0090"});

    // Near the window's right edge the extended tool keeps 20 px from it.
    const int right = window.mapToGlobal(QPoint(window.width(), 0)).x();
    // Centred here, a tool 240 px wide would reach right - 30 + 120 = right + 90, so it has to be
    // moved left to keep its margin.
    const QPoint nearEdge(right - 30, 300);
    list->showHoverToolWidgetEx(user, nearEdge, CStudentHeadItem::ListItem);
    CHoverToolArrowWidgetEx* ex = list->hoverToolEx();
    QVERIFY(ex->isVisible());
    QCOMPARE(ex->geometry().right() + 1, right - 20);
    QCOMPARE(ex->geometry().bottom() + 1, nearEdge.y() + 9);
    QCOMPARE(ex->user.userId, QStringLiteral("s1"));

    // Hiding at another point leaves both; at the extended tool's point only that one goes.
    list->hideHoverToolWidget(true, QPoint(10, 10));
    QVERIFY(plain->isVisible());
    QVERIFY(ex->isVisible());
    // Shown again at a new point, and only that point closes it now; the plain tool keeps its own
    // point and stays open.
    list->showHoverToolWidgetEx(user, QPoint(200, 200), CStudentHeadItem::ListItem);
    list->hideHoverToolWidgetEx(true, QPoint(200, 200));
    QVERIFY(!ex->isVisible());
    QVERIFY(plain->isVisible());
    // With false the point is not compared, so an empty one is enough to close the tool.
    list->hideHoverToolWidget(false, QPoint());
    QVERIFY(!plain->isVisible());

    // The extended tool's chat-ban request goes out as the roster's own.
    QSignalSpy spy(list, &CStudentListWidget::sigOnChat);
    list->showHoverToolWidgetEx(user, QPoint(200, 200), CStudentHeadItem::ListItem);
    // ex is still the pointer from the first showing: the roster reuses one extended tool and does
    // not build a new one each time.
    ex->onChatButton()->click();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(2).toBool(), true);
}

void TestHoverTools::rosterPraiseTypes()
{
    CStudentListWidget list(300, 400, nullptr);
    QSignalSpy spy(&list, &CStudentListWidget::sigUserPraise);
    list.onPraise(QStringLiteral("a"), 0);
    list.onPraise(QStringLiteral("b"), 1);
    list.onPraise(QStringLiteral("c"), 7);
    // Type 0 goes out as "1" and type 1 as "4". The unknown type 7 sends no signal, so two signals
    // come from three calls.
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("a"));
    QCOMPARE(spy.at(0).at(1).toInt(), -1);
    QCOMPARE(spy.at(0).at(2).toString(), QStringLiteral("1"));
    QCOMPARE(spy.at(1).at(2).toString(), QStringLiteral("4"));
}

void TestHoverTools::screenshot()
{
    // A banned student on stage gives the teacher's tool its widest form, with the long ban text
    // and the mic button disabled. The hook must be set before updateUI() asks for it.
    StudentsHooks::instance().isOnChatUi = [](const QString&, const QString&) -> std::optional<bool> { return true; };
    CHoverToolArrowWidgetEx ex(nullptr);
    ex.user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    ex.user.onTableOrWall = true;
    ex.updateUI();
    ex.move(50, 50);
    ex.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ex));
    widgettest::saveShot(&ex, QStringLiteral("students_hovertool_ex"));
    CHoverToolArrowWidget plain(nullptr);
    plain.user = ex.user;
    plain.updateUI();
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    widgettest::saveShot(&plain, QStringLiteral("students_hovertool"));
    QVERIFY(widgettest::inkPixels(widgettest::painted(&ex), ex.rect(), QColor(0, 0, 0), 20) > 0);
}

QTEST_MAIN(TestHoverTools)
#include "tst_hovertools.moc"
