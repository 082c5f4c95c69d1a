// A search result row: its badges, buttons and glyphs for the student's state and the own role,
// the praise type and other requests its buttons make, the suggestion mode's clicks and
// highlight, and the head pictures it shows (from the local HTTP test server).
#include "CElidedLabel.h"
#include "CStudentSearchItem.h"
#include "CYqNetworkRequest.h"
#include "StudentsTestKit.h"
#include "WidgetTestKit.h"
#include "httpserver/YqTestHttpServer.h"

#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace studentstest;

namespace {

QByteArray pngOf(const QColor& colour)
{
    QImage image(QSize(40, 40), QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString glyph(ushort code)
{
    return QString(QChar(code));
}

QColor shownColour(const QLabel* label)
{
    const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
    return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
}

} // namespace

class TestSearchItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { delete m_client; }
    void init() { freshState(); }

    void praiseCount();
    void praiseTypeAndButtons_data();
    void praiseTypeAndButtons();
    void tutorNotHoldingSeesChatBanOnly();
    void teacherNotHoldingSeesDisabledButtons();
    void offlineStudent();
    void deviceBadge_data();
    void deviceBadge();
    void editingModeClicksAndHighlight();
    void chatBanFollowsTheClassroom();
    void requests();
    void headPictures();
    void goneRecord();
    void screenshot();

private:
    std::unique_ptr<CStudentSearchItem> finishedItem(YqUserInfo* user)
    {
        auto item = std::make_unique<CStudentSearchItem>(nullptr);
        item->resize(300, 50);
        item->setUserInfo(user);
        item->onSearchFinished(true);
        return item;
    }
    QString url(const char* path) const { return m_server.url(QString::fromLatin1(path)); }

    YqTestHttpServer m_server;
    CYqNetworkRequest* m_client = nullptr;
};

void TestSearchItem::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    startTracker();
    QVERIFY2(m_server.start(), "the local HTTP server did not start");
    m_client = new CYqNetworkRequest(nullptr);
    m_server.setReply(QStringLiteral("/red.png"), YqTestHttpServer::Reply::typed("image/png", pngOf(Qt::red)));
    m_server.setReply(QStringLiteral("/blue.png"), YqTestHttpServer::Reply::typed("image/png", pngOf(Qt::blue)));
    m_server.setReply(QStringLiteral("/late.png"), YqTestHttpServer::Reply::typed("image/png", pngOf(Qt::green)).delayed(400));
}

void TestSearchItem::praiseCount()
{
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    CStudentSearchItem item(nullptr);
    for (const auto& [count, text] : {std::pair<int, const char*>{0, "0"}, {99, "99"}, {100, "99+"}, {-3, "0"}, {1 << 30, "99+"}}) {
        user.thumbUpCount = count;
        item.setUserInfo(&user);
        QCOMPARE(item.praiseCountLabel()->text(), QLatin1String(text));
    }
    QCOMPARE(item.groupLabel()->text(), QStringLiteral("[group 1]"));
}

void TestSearchItem::praiseTypeAndButtons_data()
{
    QTest::addColumn<bool>("stage");
    QTest::addColumn<bool>("voice");
    QTest::addColumn<QString>("moveType");
    QTest::addColumn<QString>("stepGlyph");
    QTest::addColumn<QString>("voiceGlyph");
    QTest::addColumn<QString>("stepTip");
    QTest::addColumn<QString>("voiceTip");
    QTest::addColumn<bool>("voiceEnabled");
    QTest::newRow("on stage") << true << false << "2" << glyph(0xE67D) << glyph(0xE681) << "下台" << "上麦" << false;
    QTest::newRow("in voice") << false << true << "4" << glyph(0xE682) << glyph(0xE67F) << "上台" << "下麦" << true;
    QTest::newRow("neither") << false << false << "1" << glyph(0xE682) << glyph(0xE681) << "上台" << "上麦" << true;
}

void TestSearchItem::praiseTypeAndButtons()
{
    QFETCH(bool, stage);
    QFETCH(bool, voice);
    QFETCH(QString, moveType);
    QFETCH(QString, stepGlyph);
    QFETCH(QString, voiceGlyph);
    QFETCH(QString, stepTip);
    QFETCH(QString, voiceTip);
    QFETCH(bool, voiceEnabled);
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    user.onTableOrWall = stage;
    user.lianMai = voice;
    auto item = finishedItem(&user);
    QCOMPARE(item->stepUpButton()->text(), stepGlyph);
    QCOMPARE(item->lianMaiButton()->text(), voiceGlyph);
    QCOMPARE(item->tipText(item->stepUpButton()), stepTip);
    QCOMPARE(item->tipText(item->lianMaiButton()), voiceTip);
    QCOMPARE(item->lianMaiButton()->isEnabled(), voiceEnabled);
    QVERIFY(item->stepUpButton()->isEnabled());
    QVERIFY(!item->redPacketButton()->isHidden());
    QSignalSpy spy(item.get(), &CStudentSearchItem::sigUserPraise);
    item->praiseButton()->click();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("s1"));
    QCOMPARE(spy.at(0).at(1).toInt(), -1);
    QCOMPARE(spy.at(0).at(2).toString(), moveType);
    QCOMPARE(takeEvents(), QStringList{"zbj_bjxx_ss_dz/0090"});
}

void TestSearchItem::tutorNotHoldingSeesChatBanOnly()
{
    setRole(Role::Tutor, false);
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    auto item = finishedItem(&user);
    for (QPushButton* button : {item->stepUpButton(), item->lianMaiButton(), item->praiseButton(), item->redPacketButton()})
        QVERIFY(button->isHidden());
    QVERIFY(!item->onChatButton()->isHidden());
    // Holding the class: the actions show, the red packet stays a teacher's.
    setRole(Role::Tutor, true);
    item->lessonStateChange();
    QVERIFY(!item->stepUpButton()->isHidden());
    QVERIFY(item->stepUpButton()->isEnabled());
    QVERIFY(item->redPacketButton()->isHidden());
}

void TestSearchItem::teacherNotHoldingSeesDisabledButtons()
{
    setRole(Role::Teacher, false);
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    auto item = finishedItem(&user);
    for (QPushButton* button : {item->stepUpButton(), item->lianMaiButton(), item->praiseButton(), item->redPacketButton()}) {
        QVERIFY(!button->isHidden());
        QVERIFY(!button->isEnabled());
    }
}

void TestSearchItem::offlineStudent()
{
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"), false);
    user.handsUp = true;
    auto item = finishedItem(&user);
    QVERIFY(!item->content()->isEnabled());
    QCOMPARE(item->statusBadge()->text(), glyph(0xE72F));
    QCOMPARE(item->statusBadge()->property("status").toInt(), 1);
    QCOMPARE(item->tipText(item->statusBadge()), QStringLiteral("学生已离线"));
    for (QPushButton* button : {item->stepUpButton(), item->lianMaiButton(), item->praiseButton(), item->redPacketButton(),
                                item->onChatButton()})
        QVERIFY(button->isHidden());
    QVERIFY(item->statusOverlay()->isHidden());
    QVERIFY(!item->showsDeliveredPicture());
}

void TestSearchItem::deviceBadge_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("tip");
    QTest::newRow("video") << true << true << false << QStringLiteral("学生视频异常");
    QTest::newRow("network and video") << false << true << false << QStringLiteral("学生网络不佳\r\n学生视频异常");
    QTest::newRow("all well") << true << true << true << QString();
}

void TestSearchItem::deviceBadge()
{
    QFETCH(bool, network);
    QFETCH(bool, audio);
    QFETCH(bool, video);
    QFETCH(QString, tip);
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    user.networkOk = network;
    user.audioDeviceOk = audio;
    user.videoDeviceOk = video;
    CStudentSearchItem item(nullptr);
    item.setUserInfo(&user);
    // While typing the badge shows nothing but the offline glyph.
    QVERIFY(item.statusBadge()->text().isEmpty());
    item.onSearchFinished(true);
    QCOMPARE(item.statusBadge()->text(), tip.isEmpty() ? QString() : glyph(0xE730));
    QCOMPARE(item.statusBadge()->property("status").toInt(), tip.isEmpty() ? 0 : 2);
    QCOMPARE(item.tipText(item.statusBadge()), tip);
}

void TestSearchItem::editingModeClicksAndHighlight()
{
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    CStudentSearchItem item(nullptr);
    item.resize(300, 50);
    item.setUserInfo(&user);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    QSignalSpy clicked(&item, &CStudentSearchItem::sigClicked);
    QTest::mouseClick(&item, Qt::LeftButton, Qt::NoModifier, QPoint(150, 25));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("Ann"));
    for (QPushButton* button : {item.stepUpButton(), item.praiseButton(), item.onChatButton()})
        QVERIFY(button->isHidden());
    QHoverEvent hover(QEvent::HoverEnter, QPointF(10, 10), QPointF(-1, -1));
    QCoreApplication::sendEvent(&item, &hover);
    QCOMPARE(item.backgroundColor(), QColor(255, 255, 255, 13));
    QCOMPARE(item.cursor().shape(), Qt::PointingHandCursor);

    item.onSearchFinished(true);
    QCOMPARE(item.backgroundColor(), QColor(Qt::transparent));
    QCOMPARE(item.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(&item, Qt::LeftButton, Qt::NoModifier, QPoint(150, 25));
    QCoreApplication::sendEvent(&item, &hover);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(item.backgroundColor(), QColor(Qt::transparent));
}

void TestSearchItem::chatBanFollowsTheClassroom()
{
    bool wholeClassOff = false;
    StudentsHooks::instance().isOnChatUi = [&](const QString&, const QString&) -> std::optional<bool> { return wholeClassOff; };
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    user.tutorId = QStringLiteral("t1");
    auto item = finishedItem(&user);
    QCOMPARE(item->tipText(item->onChatButton()), QStringLiteral("禁言"));
    QSignalSpy spy(item.get(), &CStudentSearchItem::sigOnChat);
    item->onChatButton()->click();
    wholeClassOff = true;
    item->updateBtOnChat();
    QCOMPARE(item->tipText(item->onChatButton()), QStringLiteral("取消禁言"));
    QCOMPARE(item->onChatButton()->text(), glyph(0xE738));
    item->onChatButton()->click();
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(2).toBool(), true);
    QCOMPARE(spy.at(1).at(1).toString(), QStringLiteral("t1"));
    QCOMPARE(spy.at(1).at(2).toBool(), false);
    QCOMPARE(takeEvents(), (QStringList{"zbj_bjxx_ssjgy_jy/0000", "zbj_bjxx_ssjgy_qxjy/0000"}));
    // Without a classroom the last state stays.
    StudentsHooks::instance().isOnChatUi = nullptr;
    item->updateBtOnChat();
    QCOMPARE(item->tipText(item->onChatButton()), QStringLiteral("取消禁言"));
    // A single-user ban shows over the head.
    StudentsHooks::instance().isOffChatSingleUser = [](const QString&) -> std::optional<bool> { return true; };
    item->updateFunctionStatus();
    QVERIFY(!item->statusOverlay()->isHidden());
    QCOMPARE(item->statusOverlay()->text(), glyph(0xE739));
}

void TestSearchItem::requests()
{
    StageLog stage;
    YqUserInfo user = student(QStringLiteral("s1"), QStringLiteral("Ann"));
    auto item = finishedItem(&user);
    item->stepUpButton()->click();
    item->lianMaiButton()->click();
    user.onTableOrWall = true;
    user.lianMai = true;
    item->onUpdateUserInfo();
    item->stepUpButton()->click();
    item->onBtClickedLianMai();
    QCOMPARE(stage.calls, (QStringList{"onTable s1", "openRTVoice s1", "offTable s1", "closeRTVoice s1"}));
    QSignalSpy packets(item.get(), &CStudentSearchItem::sigRedPacket);
    item->redPacketButton()->click();
    QCOMPARE(packets.size(), 1);
    QCOMPARE(packets.at(0).at(2).toString(), QStringLiteral("Ann"));
    QCOMPARE(takeEvents(), (QStringList{"zbj_bjxx_ss_st/0090", "zbj_bjxx_ss_lm/0090", "zbj_bjxx_ss_xt/0090", "zbj_bjxx_ss_xm/0090",
                                        "zbj_bjxx_ss_fhb/0090"}));
}

void TestSearchItem::headPictures()
{
    YqUserInfo red = student(QStringLiteral("r"), QStringLiteral("Red"));
    red.avatar = url("/red.png");
    YqUserInfo late = student(QStringLiteral("l"), QStringLiteral("Late"));
    late.avatar = url("/late.png");
    CStudentSearchItem item(nullptr);
    item.setUserInfo(&red);
    QTRY_VERIFY_WITH_TIMEOUT(item.showsDeliveredPicture(), 10000);
    QCOMPARE(shownColour(item.headLabel()), QColor(Qt::red));
    // Another record: the default head until its own picture arrives, never the previous one.
    item.setUserInfo(&late);
    QVERIFY(!item.showsDeliveredPicture());
    QVERIFY(shownColour(item.headLabel()) != QColor(Qt::red));
    item.onUpdateUserInfo();
    QVERIFY(shownColour(item.headLabel()) != QColor(Qt::red));
    QTRY_VERIFY_WITH_TIMEOUT(item.showsDeliveredPicture(), 10000);
    QCOMPARE(shownColour(item.headLabel()), QColor(Qt::green));
    // A null picture is ignored.
    item.updateHeadImage(QSharedPointer<QPixmap>(new QPixmap));
    item.updateFunctionStatus();
    QCOMPARE(shownColour(item.headLabel()), QColor(Qt::green));
    // The head rectangle in global coordinates.
    QCOMPARE(item.getheadLabelGlobalRect().size(), QSize(36, 36));
    // A row deleted while its picture is on the way: the observer drops it.
    YqUserInfo blue = student(QStringLiteral("b"), QStringLiteral("Blue"));
    blue.avatar = url("/late.png?other");
    auto* doomed = new CStudentSearchItem(nullptr);
    doomed->setUserInfo(&blue);
    delete doomed;
    QTest::qWait(0);
}

void TestSearchItem::goneRecord()
{
    auto* user = new YqUserInfo(student(QStringLiteral("s1"), QStringLiteral("Ann")));
    auto item = finishedItem(user);
    delete user;
    QVERIFY(item->userId().isEmpty());
    StageLog stage;
    QSignalSpy spy(item.get(), &CStudentSearchItem::sigOnChat);
    item->onBtClickedStepUp();
    item->onBtOnChatClicked();
    item->onUpdateUserInfo();
    QVERIFY(stage.calls.isEmpty());
    QCOMPARE(spy.size(), 0);
    item->setUserInfo(nullptr);
    QVERIFY(item->tipText(item->praiseButton()).isEmpty());
}

void TestSearchItem::screenshot()
{
    CYqYavCore::instance()->changeAppTheme(YqGlobal::ThemeDefault, -1, true);
    QWidget back;
    back.setObjectName(QStringLiteral("back"));
    back.setStyleSheet(QStringLiteral("QWidget#back{background:#282828;}"));
    back.resize(320, 150);
    YqUserInfo users[3] = {student(QStringLiteral("a"), QStringLiteral("Ann")), student(QStringLiteral("b"), QStringLiteral("Bob on stage")),
                           student(QStringLiteral("c"), QStringLiteral("Cid offline"), false)};
    users[0].avatar = url("/blue.png");
    users[0].videoDeviceOk = false;
    users[1].onTableOrWall = true;
    users[1].thumbUpCount = 150;
    QList<CStudentSearchItem*> items;
    for (int i = 0; i < 3; ++i) {
        auto* item = new CStudentSearchItem(&back);
        item->setGeometry(0, 50 * i, 320, 50);
        item->setUserInfo(&users[i]);
        item->onSearchFinished(true);
        items << item;
    }
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    QTRY_VERIFY_WITH_TIMEOUT(items.first()->showsDeliveredPicture(), 10000);
    widgettest::saveShot(&back, QStringLiteral("students_searchitem"));
    QVERIFY(widgettest::pixelsNear(widgettest::painted(&back), QRect(0, 0, 60, 50), QColor(Qt::blue), 40) > 0);
}

QTEST_MAIN(TestSearchItem)
#include "tst_searchitem.moc"
