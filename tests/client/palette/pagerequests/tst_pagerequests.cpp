// What the palette asks of the room at the scripted socket.io 2.5.1 room server: a page switch
// before the page's course message, a load on a course-type change with notify and for a
// pending room request, the pending answer before an own-courseware page or item changes; and
// nothing at all from a palette without the classroom flag.
#include "CCoursePanel.h"
#include "CPaletteWidget.h"
#include "CYqYavCore.h"
#include "SocketEventRecords.h"
#include "PaletteTestKit.h"
#include "SeatRoom.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

const char kPendingAnswer[] =
    R"([0,0,0,0,["op",{"questionId":"q1","role":"teacher","operation":{"doAnswer":true,"showAnswer":false}}]])";

QStringList names(const QStringList& sent)
{
    QStringList out;
    for (const QString& line : sent) {
        if (line.contains(QLatin1String("!switch-slide")))
            out << QStringLiteral("!switch-slide");
        else if (line.contains(QLatin1String("!load-slides")))
            out << QStringLiteral("!load-slides");
        else if (line.contains(QLatin1String("doAnswer")))
            out << QStringLiteral("doAnswer");
        else
            out << line.section(QLatin1Char(' '), 0, 0);
    }
    return out;
}

// `expected` appear among `got` in this order (the room's answers to earlier cases may add
// requests of their own in between).
bool foundInOrder(const QStringList& got, const QStringList& expected)
{
    int next = 0;
    for (const QString& name : got)
        if (next < expected.size() && name == expected.at(next))
            ++next;
    return next == expected.size();
}

// A media file of the lesson at http://127.0.0.1/<name>.
CourseWareVideo mediaFile(int id, const QString& name, int status)
{
    CourseWareVideo media;
    media.id = id;
    media.fileName = name;
    media.videoFile = QStringLiteral("http://127.0.0.1/") + name;
    media.status = status;
    media.jsonText = QStringLiteral("{\"id\":%1}").arg(id);
    return media;
}

bool inOrder(const QStringList& got, const QStringList& expected)
{
    if (foundInOrder(got, expected))
        return true;
    qWarning().noquote() << "room got" << got.join(QLatin1String(", ")) << "expected in order" << expected.join(QLatin1String(", "));
    return false;
}

} // namespace

class TestPageRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_room.close(); }
    void init();
    void cleanup();
    void withoutTheFlagNothingIsSent();
    void switchBeforeTheMessage();
    void loadOnTypeChangeWithNotify();
    void loadForAPendingRoomRequest();
    void answerBeforeOwnCoursewareChanges();
    void heldRightSwitchesAtMostOncePer500ms();
    void pickedDocumentTurnsWithItsOwnPage();
    void choicesFromTheResourceList();
    void roomSignalsReachOnlyAClassroomPalette_data();
    void roomSignalsReachOnlyAClassroomPalette();
    void tutorDocumentButton_data();
    void tutorDocumentButton();

private:
    CPaletteWidget* make(bool classroom);
    // Waits (up to 10 s) until the room got `expected` in this order since the mark.
    bool arrived(const QStringList& expected)
    {
        QElapsedTimer clock;
        clock.start();
        while (!foundInOrder(names(m_room.sent()), expected) && clock.elapsed() < 10000)
            QTest::qWait(10);
        return inOrder(names(m_room.sent()), expected);
    }
    SeatRoom m_room;
    QWidget* m_parent = nullptr;
};

void TestPageRequests::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    palettetest::startTracker();
    m_room.open();
}

void TestPageRequests::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->coursewareState = CoursewareState();
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    CourseWareYql a;
    a.stuCoursewareId = 1;
    a.coursewareHfiveId = 101;
    a.pageCount = 4;
    a.jsonText = QStringLiteral("{\"a\":1}");
    CourseWareYql b = a;
    b.stuCoursewareId = 2;
    b.coursewareHfiveId = 202;
    core->coursewareState.yqlCoursewares = {a, b};
    m_parent = new QWidget;
}

void TestPageRequests::cleanup()
{
    delete m_parent;
    m_parent = nullptr;
}

CPaletteWidget* TestPageRequests::make(bool classroom)
{
    auto* palette = new CPaletteWidget(classroom, m_parent);
    // The room's answers to earlier cases restore the whiteboard and may publish it again; the
    // cases call the restore themselves.
    QObject::disconnect(CSocketControl::instance(), nullptr, palette, nullptr);
    m_room.mark();
    return palette;
}

void TestPageRequests::switchBeforeTheMessage()
{
    CPaletteWidget* palette = make(true);
    CYqYavCore::instance()->coursewareState.coursewareKind = 2;
    // The room has the switch by the time the page gets its message.
    int messages = 0;
    bool switched = false;
    connect(palette, &CPaletteWidget::sendYqlMessage, this, [&] {
        ++messages;
        switched = arrived(QStringList{"!switch-slide"});
    });
    palette->OnNextPageClicked();
    QCOMPARE(messages, 1);
    QVERIFY(switched);
    QVERIFY(m_room.sent().filter(QLatin1String("!switch-slide")).first().contains(QLatin1String("[1]")));
}

void TestPageRequests::loadOnTypeChangeWithNotify()
{
    CPaletteWidget* palette = make(true);
    CYqYavCore::instance()->coursewareState.coursewareKind = 1;
    palette->setYqlCourseType(2, false);
    palette->setYqlCourseType(2, true);
    QVERIFY(arrived(QStringList{"!load-slides"}));
    QVERIFY(m_room.sent().filter(QLatin1String("!load-slides")).first().contains(QLatin1String("draftboard")));
}

void TestPageRequests::loadForAPendingRoomRequest()
{
    CPaletteWidget* palette = make(true);
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.publishWhiteboardPending = true;
    state.coursewareKind = 2;
    state.boardPage = 3;
    palette->onCurWhiteboardDataResponse(2, 3);
    QVERIFY(arrived((QStringList{"!load-slides", "!switch-slide"})));
    QVERIFY(!state.publishWhiteboardPending);
}

void TestPageRequests::answerBeforeOwnCoursewareChanges()
{
    CPaletteWidget* palette = make(true);
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    palette->OnYqlChange(0, 1);
    QVERIFY(arrived(QStringList{"!load-slides"}));
    // The same item again: no answer is sent.
    state.yqlAnswerPending = true;
    state.yqlAnswerData = QString::fromLatin1(kPendingAnswer);
    m_room.mark();
    palette->OnYqlChange(0, 1);
    QVERIFY(arrived(QStringList{"!load-slides"}));
    QVERIFY(!names(m_room.sent()).contains(QStringLiteral("doAnswer")));
    QVERIFY(state.yqlAnswerPending);
    // A page change sends it first.
    m_room.mark();
    palette->onCoursePageChanged(2);
    QVERIFY(arrived((QStringList{"doAnswer", "!switch-slide"})));
    QVERIFY(!state.yqlAnswerPending);
    // Another item: the answer, then its load.
    state.yqlAnswerPending = true;
    m_room.mark();
    palette->OnYqlChange(0, 2);
    QVERIFY(arrived((QStringList{"doAnswer", "!load-slides"})));
}

void TestPageRequests::withoutTheFlagNothingIsSent()
{
    CPaletteWidget* palette = make(false);
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.publishWhiteboardPending = true;
    state.yqlAnswerPending = true;
    state.yqlAnswerData = QString::fromLatin1(kPendingAnswer);
    QSignalSpy messages(palette, &CPaletteWidget::sendYqlMessage);
    palette->OnYqlChange(0, 1);
    palette->onCoursePageChanged(2);
    palette->setYqlCourseType(2, true);
    palette->OnNextPageClicked();
    palette->onCurWhiteboardDataResponse(2, 1);
    QVERIFY(messages.count() >= 4);
    QVERIFY(!state.publishWhiteboardPending);
    QVERIFY(m_room.sentOnly(QString()));
}

void TestPageRequests::heldRightSwitchesAtMostOncePer500ms()
{
    CPaletteWidget* palette = make(true);
    CYqYavCore::instance()->coursewareState.coursewareKind = 2;
    m_parent->resize(1280, 720);
    palette->setGeometry(0, 660, 1280, 60);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent));
    QSignalSpy turns(palette, &CPaletteWidget::sendYqlMessage);
    m_room.mark();
    // Right held for 2 s: a first press, then auto-repeat every 30 ms.
    QElapsedTimer clock;
    clock.start();
    bool repeat = false;
    while (clock.elapsed() < 2000) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
        palette->OnExternalKeyPressEvent(&key);
        repeat = true;
        QTest::qWait(30);
    }
    QVERIFY(turns.count() >= 1);
    QVERIFY2(turns.count() <= 5, qPrintable(QString::number(turns.count())));
    auto switches = [this] { return m_room.sent().filter(QLatin1String("!switch-slide")).size(); };
    QTRY_COMPARE_WITH_TIMEOUT(switches(), turns.count(), 10000);
    QTest::qWait(200);
    QCOMPARE(switches(), turns.count());
}

void TestPageRequests::pickedDocumentTurnsWithItsOwnPage()
{
    CPaletteWidget* palette = make(true);
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    CourseWareForTeacher doc;
    doc.lesHash = QStringLiteral("les-x");
    doc.name = QStringLiteral("x.pdf");
    doc.docType = 1;
    doc.pageCount = 12;
    doc.currentPage = 4;
    doc.jsonText = QStringLiteral("{}");
    state.documentCoursewares = {doc};
    // Picked from the courseware list, then turned once: the room gets page 5 (index 4).
    palette->coursePanel()->GetCourseWareItemById(1, doc.lesHash);
    emit palette->coursePanel()->CourseEventChanged(1, QStringLiteral("{}"));
    m_room.mark();
    palette->OnNextPageClicked();
    QVERIFY(arrived(QStringList{"!switch-slide"}));
    QVERIFY2(m_room.sent().filter(QLatin1String("!switch-slide")).first().contains(QLatin1String("[4]")),
             qPrintable(m_room.sent().filter(QLatin1String("!switch-slide")).first()));
}

// What the resource list's rows lead to: another own courseware sends the pending answer
// before its load, the same one sends nothing; audio and video go to the player paused and in
// their place; an other file ("kind 5") only tells the tabs, with no request.
void TestPageRequests::choicesFromTheResourceList()
{
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.videoCoursewares = {mediaFile(31, QStringLiteral("song.mp3"), 3), mediaFile(32, QStringLiteral("clip.mp4"), 3),
                              mediaFile(33, QStringLiteral("notes.mov"), 3)};
    state.currentCoursewareId = QStringLiteral("1");
    state.coursewareKind = 0;
    CPaletteWidget* palette = make(true);
    m_parent->resize(1280, 720);
    palette->setGeometry(0, 660, 1280, 60);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent));
    QList<MediaInfo> played;
    connect(palette, &CPaletteWidget::sigMediaPlay, this, [&played](MediaInfo& info) { played << info; });
    QSignalSpy tabs(palette, &CPaletteWidget::sigCoursewareInfoChanged);
    auto row = [palette](int kind, const QString& id) -> CCourseItem* {
        palette->resourceButton()->click();
        for (const QPointer<CCourseItem>& item : palette->coursePanel()->items())
            if (item && item->courseType() == kind && item->itemId() == id)
                return item;
        return nullptr;
    };

    CCourseItem* same = row(4, QStringLiteral("1"));
    QVERIFY(same);
    state.yqlAnswerPending = true;
    state.yqlAnswerData = QString::fromLatin1(kPendingAnswer);
    same->click();
    QVERIFY(arrived(QStringList{"!load-slides"}));
    QVERIFY(!names(m_room.sent()).contains(QStringLiteral("doAnswer")));
    QVERIFY(state.yqlAnswerPending);

    m_room.mark();
    CCourseItem* another = row(4, QStringLiteral("2"));
    QVERIFY(another);
    another->click();
    QVERIFY(arrived((QStringList{"doAnswer", "!load-slides"})));
    QVERIFY(m_room.sent().filter(QLatin1String("doAnswer")).first().contains(QLatin1String("q1")));
    QVERIFY(!state.yqlAnswerPending);
    QCOMPARE(state.currentCoursewareId, QStringLiteral("2"));

    for (int kind : {2, 3}) {
        CCourseItem* media = row(kind, kind == 2 ? QStringLiteral("31") : QStringLiteral("32"));
        QVERIFY2(media, qPrintable(QString::number(kind)));
        media->click();
    }
    QCOMPARE(played.size(), 2);
    QCOMPARE(played.at(0).mediaId, QStringLiteral("31"));
    QCOMPARE(played.at(0).mediaUrl, QStringLiteral("http://127.0.0.1/song.mp3"));
    QCOMPARE(played.at(0).mediaName, QStringLiteral("song.mp3"));
    QCOMPARE(played.at(1).mediaId, QStringLiteral("32"));
    QCOMPARE(played.at(1).mediaUrl, QStringLiteral("http://127.0.0.1/clip.mp4"));
    for (const MediaInfo& info : played) {
        QVERIFY(info.paused);
        QVERIFY(!info.fullScreen);
    }

    tabs.clear();
    m_room.mark();
    CCourseItem* file = row(5, QStringLiteral("33"));
    QVERIFY(file);
    file->click();
    QCOMPARE(played.size(), 2);
    QCOMPARE(tabs.size(), 1);
    QCOMPARE(tabs.first().at(0).toInt(), 5);
    QVERIFY(!tabs.first().at(1).value<QVariant>().isValid());
    QTest::qWait(300);
    QVERIFY(m_room.sentOnly(QString()));
}

// The room socket's page signals: a classroom palette restores the room's board and page and
// refreshes the media rows; a recording-room palette is not connected to them.
void TestPageRequests::roomSignalsReachOnlyAClassroomPalette_data()
{
    QTest::addColumn<bool>("classroom");
    QTest::newRow("classroom") << true;
    QTest::newRow("recording room") << false;
}

void TestPageRequests::roomSignalsReachOnlyAClassroomPalette()
{
    QFETCH(bool, classroom);
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.videoCoursewares = {mediaFile(41, QStringLiteral("clip.mp4"), 2)};
    state.coursewareKind = 0;
    auto* palette = new CPaletteWidget(classroom, m_parent);
    m_room.mark();
    palette->resourceButton()->click();
    CCourseItem* row = nullptr;
    for (const QPointer<CCourseItem>& item : palette->coursePanel()->items())
        if (item && item->itemId() == QLatin1String("41"))
            row = item;
    QVERIFY(row);
    QVERIFY(row->isConverting());
    QSignalSpy messages(palette, &CPaletteWidget::sendYqlMessage);

    CSocketControl* room = CSocketControl::instance();
    state.coursewareKind = 2;
    emit room->slgUpdateDraftPageNum(2, 7);
    emit room->sigGetSliderPangeNum(2, 7);
    CYqYavCore::instance()->updateVideoStatus(41, 3);
    emit room->sigCourseVideoStatusChanged();
    QCoreApplication::processEvents();
    if (classroom) {
        QCOMPARE(palette->draftPageNum(), 7);
        QCOMPARE(palette->pageEdit()->text(), QStringLiteral("7"));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(messages.first().at(1).toString().toUtf8()).object().value(QStringLiteral("type")).toString(),
                 QStringLiteral("draftboard"));
        QVERIFY(!row->isConverting());
    } else {
        QCOMPARE(palette->draftPageNum(), 1);
        QCOMPARE(messages.size(), 0);
        QVERIFY(row->isConverting());
    }
    QVERIFY(m_room.sentOnly(QString()));
}

// A tutor's document button before and after the lesson shows the lesson's pre- or
// after-lesson document, not the list's, and turns its pages.
void TestPageRequests::tutorDocumentButton_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("hash");
    QTest::newRow("before the lesson") << "PRE_LESSON" << "PRE";
    QTest::newRow("after the lesson") << "AFTER_LESSON" << "AFTER";
}

void TestPageRequests::tutorDocumentButton()
{
    QFETCH(QString, stage);
    QFETCH(QString, hash);
    CYqYavCore* core = CYqYavCore::instance();
    const QString role = core->loginInfo.selfInfo.role;
    core->loginInfo.selfInfo.role = QStringLiteral("TUTOR");
    CoursewareState& state = core->coursewareState;
    auto document = [](const QString& lesHash, int pages) {
        CourseWareForTeacher doc;
        doc.lesHash = lesHash;
        doc.name = lesHash + QStringLiteral(".pdf");
        doc.docType = 1;
        doc.pageCount = pages;
        doc.jsonText = QStringLiteral("{\"lesHash\":\"%1\"}").arg(lesHash);
        return doc;
    };
    state.beforeLessonDocument = document(QStringLiteral("PRE"), 3);
    state.afterLessonDocument = document(QStringLiteral("AFTER"), 5);
    state.documentCoursewares = {document(QStringLiteral("LIST"), 7)};
    state.coursewareKind = 2;
    core->courseInfo.progress = stage;
    CPaletteWidget* palette = make(true);
    QSignalSpy messages(palette, &CPaletteWidget::sendYqlMessage);
    palette->pptButton()->click();
    QVERIFY(arrived(QStringList{"!load-slides"}));
    QCOMPARE(state.coursewareKind, 1);
    QCOMPARE(state.currentCoursewareId, hash);
    QVERIFY(!messages.isEmpty());
    const QJsonObject shown = QJsonDocument::fromJson(messages.last().at(1).toString().toUtf8()).object();
    QCOMPARE(shown.value(QStringLiteral("id")).toString(), hash);
    const int pages = hash == QLatin1String("PRE") ? 3 : 5;
    QCOMPARE(shown.value(QStringLiteral("pageTotal")).toInt(), pages);
    QCOMPARE(shown.value(QStringLiteral("courseProgress")).toString(), stage);
    palette->OnNextPageClicked();
    const QJsonObject turned = QJsonDocument::fromJson(messages.last().at(1).toString().toUtf8()).object();
    QCOMPARE(turned.value(QStringLiteral("id")).toString(), hash);
    QCOMPARE(turned.value(QStringLiteral("page")).toInt(), 2);
    QCOMPARE((hash == QLatin1String("PRE") ? state.beforeLessonDocument : state.afterLessonDocument).currentPage, 2);
    QCOMPARE(state.documentCoursewares.first().currentPage, 1);
    QCOMPARE(palette->pageCountLabel()->text(), QStringLiteral("/ %1").arg(pages));
    core->loginInfo.selfInfo.role = role;
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
}

QTEST_MAIN(TestPageRequests)
#include "tst_pagerequests.moc"
