// The student tool bar as a student sees it and as its neighbours see it: the countdown pill,
// the buttons across lesson states and themes, hover tips, the AI-lesson bubbles, replay marks
// against the add-tag replies of the local HTTP test server, hands up and down at the scripted
// room server, and the end-of-countdown sound.
#include "CHandsAnimationButton.h"
#include "CSkinPeelerWidget.h"
#include "CStudentToolsWidget.h"
#include "CTipsWidget.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "SeatRoom.h"
#include "SeatServices.h"
#include "TrackerTestAgent.h"
#include "YqLessonWords.h"
#include "httpserver/YqTestHttpServer.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

using Reply = YqTestHttpServer::Reply;

// Turns the queued tracker rows into short strings, in queue order, so that a case can compare one
// list. A row with the id rcwmk and a state parameter of jsonbool|true becomes
// "rcwmk:jsonbool|true"; a row without a state parameter gives its id alone.
QStringList takeEventIds()
{
    QStringList ids;
    for (const auto& row : TrackerWire::queued()) {
        QString text = row.event.eid;
        if (row.event.params.contains(QStringLiteral("state")))
            text += QLatin1Char(':') + row.event.params.value(QStringLiteral("state"));
        ids.append(text);
    }
    // Draining after the read lets the next call report just what was queued since this one.
    // init() calls the function for this effect and ignores the list.
    TrackerWire::drainStore();
    return ids;
}

// A widget with no graphics effect, or with one of another kind, counts as fully opaque. An
// enabled button may therefore either carry an effect at 1.0 or have none.
double opacityOf(QWidget* widget)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// The texts of the toasts shown on a window, oldest first.
QStringList toasts(QWidget* window)
{
    QStringList texts;
    // findChildren() searches the whole tree below the window, so a toast parented to a nested
    // widget counts too. A toast without a tip_text label adds nothing to the list.
    for (CToastMessage* toast : window->findChildren<CToastMessage*>())
        if (QLabel* text = toast->findChild<QLabel*>(QStringLiteral("tip_text")))
            texts.append(text->text());
    return texts;
}

QStringList pngsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files);
}

} // namespace

// Each case builds its own tool bar on the stack as a child of m_window, so the bar is gone before
// the next case while the window, the HTTP server and the room server live on. Cases put the bar
// in a state through CYqYavCore and the two drill room flags, press its buttons, and then look at
// the widgets, the requests at the two servers and the tracker queue. Whatever outlives a bar has
// to be reset in init() or by the case itself.
class TestToolBar : public QObject
{
    Q_OBJECT

private:
    SeatRoom m_room;
    YqTestHttpServer m_http;
    QWidget m_window;
    // The SeatServices hooks read these two flags at call time through the captured object, so a
    // case changes the answer by plain assignment and need not install the hooks again.
    bool m_hasDrillRoom = false;
    bool m_inDrillRoom = false;
    // QTemporaryDir removes the folder when the test object is destroyed, so the path in m_picture
    // stays usable in every case.
    QTemporaryDir m_folder;
    QString m_picture;

private slots:
    void initTestCase()
    {
        QVERIFY(m_http.start());
        // Paths without a reply of their own get this success envelope. Replies that a case
        // installs with setReply() stay in force afterwards, since init() does not reset them.
        m_http.setDefaultReply(Reply::envelope("0", "ok", "{}"));
        QVERIFY(m_folder.isValid());
        m_picture = m_folder.filePath(QStringLiteral("face.png"));
        QImage face(48, 48, QImage::Format_RGB32);
        face.fill(Qt::red);
        QVERIFY(face.save(m_picture));
        CYqYavCore* core = CYqYavCore::instance();
        core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
        // Parented to the test object, which owns it from here on. The cases reach the request
        // object through CYqNetworkRequest::instance().
        new CYqNetworkRequest(this);
        m_room.open();
        TrackerWire::startTracker();
        m_window.resize(800, 600);
        // isVisible() on a child is true only while all its ancestors are visible, so the
        // visibility checks on the bar's buttons and pill need this window on screen.
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        core->classroomWindow = &m_window;
        SeatServices& s = SeatServices::instance();
        s.hasDrillRoom = [this] { return m_hasDrillRoom; };
        s.inDrillRoom = [this] { return m_inDrillRoom; };
    }

    void cleanupTestCase()
    {
        // Assigning a default-built object drops both lambdas, which hold a pointer to this test
        // object and must not be called once it is gone.
        SeatServices::instance() = SeatServices();
        m_room.close();
        m_http.stop();
    }

    void init()
    {
        // The starting point is a student in a started lesson, outside an AI lesson, with the
        // default theme and no drill room; a case then changes only what it is about.
        // classroomWindow is not restored here, so a case that clears it has to put it back.
        CYqYavCore* core = CYqYavCore::instance();
        core->loginInfo.selfInfo.role = YqLessonWords::student();
        core->courseInfo.progress = YqLessonWords::inLesson();
        core->courseInfo.realmStage = YqLessonWords::lessonStarted();
        core->courseInfo.playType = 0;
        core->appConfig.appTheme.themeColor = YqGlobal::ThemeDefault;
        m_hasDrillRoom = m_inDrillRoom = false;
        // Toasts belong to the window and can outlive the bar of the case that caused them. Left
        // in place, they would turn up in the next case's toasts() list.
        qDeleteAll(m_window.findChildren<CToastMessage*>());
        // Requests and tracker rows from earlier cases are put behind here, so sentOnly() and
        // takeEventIds() speak for the current case alone.
        m_room.mark();
        takeEventIds();
    }

    // The seconds are made by calling onTimerTimeout() directly, so the case walks through the
    // countdown without waiting for real time.
    void countdown()
    {
        CStudentToolsWidget bar(&m_window);
        bar.show();
        QVERIFY(!bar.pill()->isVisible());
        QCOMPARE(bar.pillText()->text(), QStringLiteral("00:00"));
        // Six seconds is the last value shown in the normal colour. The one tick below brings it
        // to 00:05, where the text and the icon both get the signed property and the red colour,
        // so the change lies between 6 and 5.
        bar.timerContinue(6);
        QVERIFY(bar.pill()->isVisible());
        QCOMPARE(bar.pill()->size(), QSize(75, 26));
        QVERIFY(bar.countdownRunning());
        QCOMPARE(bar.pillText()->text(), QStringLiteral("00:06"));
        QCOMPARE(bar.pillText()->property("signed").toBool(), false);
        QVERIFY(bar.pillText()->palette().color(QPalette::WindowText) != QColor(0xEF, 0x4C, 0x4F));
        bar.onTimerTimeout();
        QCOMPARE(bar.pillText()->text(), QStringLiteral("00:05"));
        for (QLabel* label : {bar.pillText(), bar.pillIcon()}) {
            QCOMPARE(label->property("signed").toBool(), true);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xEF, 0x4C, 0x4F));
        }
        // Calling timerContinue() on a running countdown replaces the remaining 5 seconds with 1.
        // One tick then reaches zero and stops the countdown by itself.
        bar.timerContinue(1);
        bar.onTimerTimeout();
        QCOMPARE(bar.pillText()->text(), QStringLiteral("00:00"));
        QVERIFY(!bar.countdownRunning());
        bar.onTimerTimeout(); // never below zero
        QCOMPARE(bar.remainSeconds(), 0);
        QCOMPARE(bar.pillText()->text(), QStringLiteral("00:00"));
        // A full hour adds a third field: 3600 seconds read 01:00:00, where the shorter times
        // above have minutes and seconds only.
        bar.timerContinue(3600);
        QCOMPARE(bar.pillText()->text(), QStringLiteral("01:00:00"));
        // 150 seconds are 2 minutes 30. The paused text is longer, so the pill grows from 75 to
        // 115 pixels at the same height of 26.
        bar.timerPause(150);
        QVERIFY(!bar.countdownRunning());
        QCOMPARE(bar.pillText()->text(), QStringLiteral("02:30 暂停中"));
        QCOMPARE(bar.pill()->size(), QSize(115, 26));
        bar.timerClose();
        QVERIFY(!bar.pill()->isVisible());
        QVERIFY(!bar.countdownRunning());
    }

    // Completion hides the pill and starts the sound in one call. The case then lets the media
    // backend really play the clip, which is why it needs an event loop wait with a generous
    // limit.
    void dingPlaysToItsEnd()
    {
        CStudentToolsWidget bar(&m_window);
        bar.show();
        bar.timerContinue(3);
        bar.timerComplete();
        QVERIFY(!bar.pill()->isVisible());
        QVERIFY(!bar.countdownRunning());
        QMediaPlayer* ding = bar.ding();
        QVERIFY(ding);
        QCOMPARE(ding->media().request().url(), QUrl(QStringLiteral("qrc:/res/audio/seats/timerding.mp3")));
        // EndOfMedia comes only after the clip was loaded and played through. If the backend
        // cannot do that, the wait runs out and the message shows the player's status and error
        // text.
        QTRY_VERIFY2_WITH_TIMEOUT(ding->mediaStatus() == QMediaPlayer::EndOfMedia,
                                  qPrintable(QStringLiteral("status %1, error %2").arg(ding->mediaStatus()).arg(ding->errorString())),
                                  30000);
        QVERIFY(ding->duration() > 0);
        // A second completion plays the same player again.
        bar.timerComplete();
        QCOMPARE(bar.ding(), ding);
    }

    // The first four columns are the input, the last three say which buttons must be enabled. In
    // these rows the grab button is off only before the class has started. Marking also needs the
    // in-lesson progress, and a group room the student has not entered blocks raising a hand and
    // marking but not grabbing.
    void lessonStates_data()
    {
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("hasRoom");
        QTest::addColumn<bool>("inRoom");
        QTest::addColumn<bool>("hands");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<bool>("grab");
        const QString in = YqLessonWords::inLesson(), pre = YqLessonWords::preLesson();
        const QString notStarted = YqLessonWords::lessonNotStart(), started = YqLessonWords::lessonStarted();
        QTest::newRow("before the class") << in << notStarted << false << false << false << false << false;
        QTest::newRow("in class") << in << started << false << false << true << true << true;
        QTest::newRow("before the lesson") << pre << started << false << false << true << false << true;
        QTest::newRow("group room, not in it") << in << started << true << false << false << false << true;
        QTest::newRow("group room, in it") << in << started << true << true << true << true << true;
    }

    void lessonStates()
    {
        QFETCH(QString, progress);
        QFETCH(QString, stage);
        QFETCH(bool, hasRoom);
        QFETCH(bool, inRoom);
        QFETCH(bool, hands);
        QFETCH(bool, mark);
        QFETCH(bool, grab);
        CYqYavCore* core = CYqYavCore::instance();
        core->courseInfo.progress = progress;
        core->courseInfo.realmStage = stage;
        m_hasDrillRoom = hasRoom;
        m_inDrillRoom = inRoom;
        CStudentToolsWidget bar(&m_window);
        // A new bar starts with the hand button disabled, so the cases that press a button call
        // lessonStateChange() first.
        QVERIFY(!bar.handsUpBt()->isEnabled()); // until the lesson state is known
        bar.lessonStateChange();
        QCOMPARE(bar.handsUpBt()->isEnabled(), hands);
        QCOMPARE(bar.markBt()->isEnabled(), mark);
        QCOMPARE(bar.grabBt()->isEnabled(), grab);
        // A disabled button must also be dimmed to 0.3. The casts give QCOMPARE one type on both
        // sides, and its float comparison is fuzzy, so the rounding of 0.3 does not matter.
        QCOMPARE(float(opacityOf(bar.handsUpBt())), hands ? 1.0f : 0.3f);
        QCOMPARE(float(opacityOf(bar.markBt())), mark ? 1.0f : 0.3f);
        QCOMPARE(float(opacityOf(bar.grabBt())), grab ? 1.0f : 0.3f);
    }

    // The numbers are cast to YqGlobal::ThemeColor in the case. Themes 0 and 5 keep the skin
    // button, theme 4 hides it.
    void themes_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("skin");
        QTest::newRow("black") << 0 << true;
        QTest::newRow("bought skin") << 5 << true;
        QTest::newRow("group room") << 4 << false;
    }

    void themes()
    {
        QFETCH(int, theme);
        QFETCH(bool, skin);
        CYqYavCore::instance()->appConfig.appTheme.themeColor = YqGlobal::ThemeColor(theme);
        CYqYavCore::instance()->appConfig.appTheme.skinIcon = QStringLiteral(":/skin.png");
        CStudentToolsWidget bar(&m_window);
        bar.show();
        QCOMPARE(bar.skinBt()->isVisible(), skin);
        // The icon must be in the style sheet for theme 4 too, although the button is hidden
        // there; hence no condition on the skin column.
        QVERIFY(bar.skinBt()->styleSheet().contains(QStringLiteral("border-image:url(:/skin.png)")));
        QVERIFY(!bar.eyeProtectionBt()->isVisible());
    }

    void hoverTips_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::newRow("skin") << 0 << "换肤";
        QTest::newRow("hand") << 1 << "举手";
        QTest::newRow("mark") << 2 << "标记";
        QTest::newRow("grab") << 3 << "截图";
    }

    void hoverTips()
    {
        QFETCH(int, which);
        QFETCH(QString, text);
        CStudentToolsWidget bar(&m_window);
        bar.resize(700, 44);
        bar.show();
        // The which column is an index into this list, so its order has to match the data rows: 0
        // skin, 1 hand, 2 mark, 3 grab.
        QPushButton* button = QList<QPushButton*>{bar.skinBt(), bar.handsUpBt(), bar.markBt(), bar.grabBt()}.at(which);
        // Sending the enter event straight to the button needs no real pointer, and sendEvent()
        // returns after the handler has run, so the tip can be checked at once.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(button, &enter);
        QPointer<CTipsWidget> tip = bar.tip();
        QVERIFY(tip);
        QCOMPARE(tip->text(), text);
        const QPoint at = button->mapToGlobal(QPoint(0, 0));
        // The tip is centred over the button with its bottom edge on the button's top. For a
        // button 24 wide at x 100 and a tip 60 wide, x is 100 + 12 - 30 = 82.
        QCOMPARE(tip->pos(), QPoint(at.x() + button->width() / 2 - tip->width() / 2, at.y() - tip->height()));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        // The bar lets go of the tip immediately, but the widget itself may live a little longer.
        // The QPointer turns null when it is really deleted, and that is what the wait below looks
        // for.
        QVERIFY(!bar.tip());
        QTRY_VERIFY_WITH_TIMEOUT(tip.isNull(), 10000);
    }

    // The default text rows expect the built-in sentence that names the feature behind the pressed
    // button. The server text row expects the configured text and nothing else.
    void aiLessonOnlyExplains_data()
    {
        QTest::addColumn<bool>("skin");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("shown");
        QTest::newRow("skin, default text") << true << "" << "AI课不支持「换肤」功能哦，购买正价课即可解锁全部课程功能～";
        QTest::newRow("hand, default text") << false << "" << "AI课不支持「举手上台」功能哦，购买正价课即可解锁全部课程功能～";
        QTest::newRow("hand, server text") << false << "not here" << "not here";
    }

    void aiLessonOnlyExplains()
    {
        QFETCH(bool, skin);
        QFETCH(QString, configured);
        QFETCH(QString, shown);
        CYqYavCore* core = CYqYavCore::instance();
        core->courseInfo.playType = 1; // an AI lesson
        QVERIFY(core->isAiLesson());
        // Both texts get the same value, so the skin column only has to choose which button is
        // pressed.
        core->aiClassHandsUpTip = configured;
        core->aiClassSwitchThemeTip = configured;
        CStudentToolsWidget bar(&m_window);
        bar.show();
        bar.lessonStateChange();
        QPushButton* button = skin ? bar.skinBt() : bar.handsUpBt();
        QCOMPARE(button->findChildren<QPushButton*>().size(), 1); // the lock badge
        QCOMPARE(button->findChildren<QPushButton*>().first()->geometry(), QRect(14, 0, 10, 10));
        QTest::mouseClick(button, Qt::LeftButton);
        QPointer<CAiTips> bubble = bar.findChild<CAiTips*>();
        QVERIFY(bubble);
        QCOMPARE(bubble->text(), shown);
        // In an AI lesson the bubble takes the place of the action: no chooser opens, no request
        // reaches the room server and no tracker row is queued.
        QVERIFY(!bar.chooser());
        QVERIFY(m_room.sentOnly(QString()));
        QCOMPARE(takeEventIds(), QStringList());
        bubble->close();
        core->courseInfo.playType = 0;
    }

    // Both texts hold markup that a rich text label would act on, one of them with a picture that
    // exists on disk. Each must come out of the bubble character for character.
    void aiTipsFromTheAppConfigShownAsWritten_data()
    {
        QTest::addColumn<bool>("skin");
        QTest::addColumn<QString>("text");
        QTest::newRow("skin, a local picture") << true << QStringLiteral("<img src=\"%1\">AI lesson").arg(m_picture);
        QTest::newRow("hand, bold and a link") << false << QStringLiteral("<b>AI</b> <a href=\"file:///etc/passwd\">buy</a>");
    }

    // The bubbles' texts come from the server's application configuration, as the lobby loads it.
    void aiTipsFromTheAppConfigShownAsWritten()
    {
        QFETCH(bool, skin);
        QFETCH(QString, text);
        // The item name picks the button the text belongs to. The reply wraps it as data, config,
        // items, which is the nesting the configuration request reads.
        const QJsonObject items{{QLatin1String(skin ? "AIClassSwitchThemeTip" : "AIClassHandsUpTip"), text}};
        const QJsonObject answer{{QStringLiteral("code"), 0},
                                 {QStringLiteral("data"), QJsonObject{{QStringLiteral("config"),
                                                                       QJsonObject{{QStringLiteral("items"), items}}}}}};
        m_http.setReply(QStringLiteral("/yav-config/config/whole/sync"),
                        Reply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
        CYqYavCore* core = CYqYavCore::instance();
        // With both texts cleared, the wait below can end only with the value brought by this
        // row's reply.
        core->aiClassHandsUpTip.clear();
        core->aiClassSwitchThemeTip.clear();
        CYqNetworkRequest::instance()->getAppConfig();
        QTRY_COMPARE_WITH_TIMEOUT(skin ? core->aiClassSwitchThemeTip : core->aiClassHandsUpTip, text, 10000);
        core->courseInfo.playType = 1; // an AI lesson
        CStudentToolsWidget bar(&m_window);
        bar.resize(700, 44);
        bar.show();
        bar.lessonStateChange();
        QTest::mouseClick(skin ? bar.skinBt() : bar.handsUpBt(), Qt::LeftButton);
        QPointer<CAiTips> bubble = bar.findChild<CAiTips*>();
        QVERIFY(bubble);
        QCOMPARE(bubble->text(), text);
        // Shown as written: plain text, with no document laid out for it once painted.
        auto* label = bubble->findChild<QLabel*>();
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // QLabel sets up its document for rich text only when it has to lay out or paint it.
        // Painting first keeps the following check from passing just because nothing was drawn
        // yet.
        label->grab();
        QVERIFY(label->findChildren<QTextDocument*>().isEmpty());
        // In the client's font; previously "Microsoft YaHei", which Debian lacks.
        QVERIFY2(YqPaintedTexts::inMissingFamilies(label).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(label).join(", ")));
        // Without painted texts the font check above would pass with nothing looked at.
        QVERIFY(!YqPaintedTexts::of(label).isEmpty());
        // The picture is written only when the variable names a folder, and only for the skin row
        // because the file name is fixed and the other row would overwrite it.
        const QString shots = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
        if (!shots.isEmpty() && skin)
            QVERIFY(bubble->grab().save(shots + QStringLiteral("/ai-tip-markup.png")));
        bubble->close();
        core->courseInfo.playType = 0;
    }

    // A press only sends a request. startHands() and stopHands() are called here in place of the
    // server's events, and they are what swaps the two buttons.
    void handsAtTheRoomServer()
    {
        CStudentToolsWidget bar(&m_window);
        bar.resize(700, 44);
        bar.show();
        bar.lessonStateChange();
        QTest::mouseClick(bar.handsUpBt(), Qt::LeftButton);
        QVERIFY(m_room.sentOnly(QStringLiteral("hands_up []")));
        // The button changes only with the server's event.
        QVERIFY(bar.handsUpBt()->isVisible());
        QVERIFY(!bar.handsDownBt()->isVisible());
        // Taken while the raise button is still in the layout, because startHands() hides it and
        // the position is needed afterwards.
        const QPoint at = bar.handsUpBt()->pos();
        bar.startHands();
        QVERIFY(!bar.handsUpBt()->isVisible());
        QVERIFY(bar.handsDownBt()->isVisible());
        QCOMPARE(bar.handsDownBt()->animationGroup()->state(), QAbstractAnimation::Running);
        QTRY_VERIFY_WITH_TIMEOUT(bar.handsDownBt()->geometry().topLeft() != QPoint(), 10000);
        // The animated button must stay in a 30 by 30 square that starts 3 pixels up and left of
        // the raise button. With that button at (100, 10) the square covers x 97 to 126 and y 7 to
        // 36.
        QVERIFY(QRect(at - QPoint(3, 3), QSize(30, 30)).contains(bar.handsDownBt()->geometry()));
        QCOMPARE(takeEventIds(), QStringList{"ruhd"});
        // Puts the hands_up request behind, so the next sentOnly() sees just hands_down.
        m_room.mark();
        // In the raise-hand button's spot: a press there waits until the raise is answered and
        // its double click is over (the busy cursor shows it).
        QTRY_VERIFY(bar.handsDownBt()->cursor().shape() != Qt::BusyCursor);
        QTest::mouseClick(bar.handsDownBt(), Qt::LeftButton);
        QVERIFY(m_room.sentOnly(QStringLiteral("hands_down []")));
        bar.stopHands();
        QVERIFY(bar.handsUpBt()->isVisible());
        QVERIFY(!bar.handsDownBt()->isVisible());
        QCOMPARE(takeEventIds(), QStringList{"rdhd"});
    }

    void marks_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::newRow("saved") << QByteArray("{\"code\":\"0\",\"message\":\"ok\"}") << 200 << "标记成功,可在回放中查看";
        // This row and the next arrive with status 200, so the network error text has to be chosen
        // from the body: once from a page that is not JSON, once from a message in mixed case.
        QTest::newRow("server error page") << QByteArray("<h1>HTTP Status 500</h1>") << 200
                                           << "Network error, please try again later.";
        QTest::newRow("server error, other case") << QByteArray("{\"code\":\"9\",\"message\":\"internal SERVER ERROR\"}") << 200
                                                  << "Network error, please try again later.";
        // The breaks are removed with nothing put in their place, so "too", CR LF, "many", LF
        // becomes "toomany". In the next row nothing is left after that, and the toast falls back
        // to the text also used for a failed transfer.
        QTest::newRow("line breaks stripped") << QByteArray("{\"code\":\"9\",\"message\":\"too\\r\\nmany\\n\"}") << 200 << "toomany";
        QTest::newRow("only line breaks") << QByteArray("{\"code\":\"9\",\"message\":\"\\r\\n\"}") << 200 << "标记失败";
        QTest::newRow("transfer failed") << QByteArray("down") << 503 << "标记失败";
    }

    void marks()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, toast);
        m_http.setReply(QStringLiteral("/yv-lec/preClass/tag/add"), Reply::typed("application/json", body, status));
        m_http.clearRequests();
        CStudentToolsWidget bar(&m_window);
        bar.show();
        bar.lessonStateChange();
        // The spy exists before the click, so the reply's signal cannot be missed however early it
        // comes.
        QSignalSpy replied(CYqNetworkRequest::instance(), &CYqNetworkRequest::sigAddTagFinished);
        QTest::mouseClick(bar.markBt(), Qt::LeftButton);
        // The event is already queued when the click returns, before any reply. Its state is true
        // in the failing rows as well, so it does not tell how the server answered.
        QCOMPARE(takeEventIds(), QStringList{"rcwmk:jsonbool|true"});
        QVERIFY(replied.wait(30000));
        // The third argument of the signal names the picture that was sent. The bar must have
        // removed this file once the toast is up, whether the mark was saved or refused.
        const QString file = replied.first().at(2).toString();
        QVERIFY(!file.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(toasts(&m_window), QStringList{toast}, 10000);
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(m_http.requests(QStringLiteral("/yv-lec/preClass/tag/add")).size(), 1);
    }

    // The finished signal is shared by all who send marks, so a bar has to recognise its own
    // picture. Here the signal is emitted by hand with a file this bar never sent.
    void othersRepliesLeftAlone()
    {
        CStudentToolsWidget bar(&m_window);
        const QString other = QDir::temp().filePath(QStringLiteral("someone-elses-mark.png"));
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("png");
        file.close();
        emit CYqNetworkRequest::instance()->sigAddTagFinished(false, QStringLiteral("refused"), other);
        // Spinning the event loop gives a wrong toast or a delayed removal time to show before the
        // checks.
        QTest::qWait(200);
        QVERIFY(QFileInfo::exists(other)); // not deleted, no toast
        QCOMPARE(toasts(&m_window), QStringList());
        QFile::remove(other);
    }

    void markWithoutWindowFails()
    {
        CYqYavCore::instance()->classroomWindow = nullptr;
        CStudentToolsWidget bar(&m_window);
        bar.show();
        bar.lessonStateChange();
        m_http.clearRequests();
        QTest::mouseClick(bar.markBt(), Qt::LeftButton);
        // Put back before the first check, because a failing QCOMPARE returns from the function
        // and would leave the later cases without a window.
        CYqYavCore::instance()->classroomWindow = &m_window;
        QCOMPARE(takeEventIds(), QStringList{"rcwmk:jsonbool|false"});
        // Gives a request time to arrive, so that the count of zero means none was sent.
        QTest::qWait(200);
        QCOMPARE(m_http.requests(QStringLiteral("/yv-lec/preClass/tag/add")).size(), 0);
    }

    void grabAndChooser()
    {
        CStudentToolsWidget bar(&m_window);
        bar.show();
        bar.lessonStateChange();
        QSignalSpy grab(&bar, &CStudentToolsWidget::sigGrabCourseware);
        QTest::mouseClick(bar.grabBt(), Qt::LeftButton);
        QCOMPARE(grab.count(), 1);
        QCOMPARE(takeEventIds(), QStringList{"pc_stu_zbj_jt"});
        QTest::mouseClick(bar.skinBt(), Qt::LeftButton);
        QVERIFY(bar.chooser());
        // As a child of the bar the chooser is destroyed with it at the end of the case.
        QCOMPARE(bar.chooser()->parentWidget(), static_cast<QWidget*>(&bar));
        QCOMPARE(takeEventIds(), QStringList{"hufu"});
        // The chooser's bottom edge sits 10 px below the skin button's top.
        const QPoint at = bar.skinBt()->mapToGlobal(QPoint(0, 0));
        // With the skin button at (100, 700) and a chooser 200 high, the position is x 100 + 13 -
        // 35 = 78 and y 700 - 200 + 10 = 510.
        QCOMPARE(bar.chooser()->pos(), QPoint(at.x() + 13 - 35, at.y() - bar.chooser()->height() + 10));
    }
};

QTEST_MAIN(TestToolBar)
#include "tst_toolbar.moc"
