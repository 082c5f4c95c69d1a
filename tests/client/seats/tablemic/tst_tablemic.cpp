// The on-stage gate: every step-up kind against every video-PK stage, rect and membership as one
// table of what leaves it (a signal and its arguments, a centred tip, or nothing), and the room
// requests it sends itself (PK remove, real-time voice) as the scripted room server sees them.
#include "CSocketControl.h"
#include "CTableMicController.h"
#include "CYqYavCore.h"
#include "SeatRoom.h"
#include "SeatServices.h"

#include <QSignalSpy>
#include <QtTest>

// The gate tells the classroom window by its class name; the test's window carries that name.
class CDovivavMainWindow : public QWidget
{
    Q_OBJECT
};

namespace {

// The PK panel's one group area, in screen coordinates.
const QRect kGroupArea(100, 100, 200, 200);
const QRect kInGroup(150, 150, 20, 20);
const QRect kOutOfGroup(500, 500, 20, 20);
const char kMember[] = "pk-member";
const char kStudent[] = "stu-1";
const int kPkId = 42;

// The gate's tips as the classroom shows them.
const QString kWholeGroup = QStringLiteral("PK模式，暂不支持整组上下台哦");
const QString kWallOrVoice = QStringLiteral("PK模式，暂不支持上墙、连麦互动哦");
const QString kRunning = QStringLiteral("正在PK中，暂不支持上台上墙、连麦互动哦");
const QString kAlreadyMember = QStringLiteral("该学员已经在PK小组中");
const QString kNoStepDown = QStringLiteral("正在PK中，暂不支持下台");

} // namespace

class TestTableMic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void onTable_data();
    void onTable();
    void offTable_data();
    void offTable();
    void voice_data();
    void voice();

private:
    void addRow(int stage, int kind, const QString& rectName, bool member, bool window, int outKind,
                const QString& tip, bool seatInfo = false);
    SeatRoom m_room;
    CDovivavMainWindow m_window;
    int m_stage = 0;
    QStringList m_tips;
    QList<QRect> m_seatInfo;
};

void TestTableMic::initTestCase()
{
    m_room.open();

    SeatServices& s = SeatServices::instance();
    s.pkStage = [this] { return m_stage; };
    s.pkId = [] { return kPkId; };
    s.isPKMember = [](const QString& userId) { return userId == QLatin1String(kMember); };
    s.isInPkGroup = [](const QPoint& point) { return kGroupArea.contains(point); };
    s.setPkSeatInfo = [this](const QRect& rect) { m_seatInfo << rect; };
    s.showCenterMessageTip = [this](QWidget* window, const QString& text) {
        QCOMPARE(window, &m_window);
        m_tips << text;
    };
}

void TestTableMic::cleanupTestCase()
{
    CYqYavCore::instance()->classroomWindow = nullptr;
    SeatServices::instance() = SeatServices();
    m_room.close();
}

void TestTableMic::init()
{
    m_tips.clear();
    m_seatInfo.clear();
    m_stage = 0;
    CYqYavCore::instance()->classroomWindow = &m_window;
    m_room.mark();
}

void TestTableMic::addRow(int stage, int kind, const QString& rectName, bool member, bool window, int outKind,
                          const QString& tip, bool seatInfo)
{
    const QRect rect = rectName == QLatin1String("in") ? kInGroup : rectName == QLatin1String("out") ? kOutOfGroup : QRect();
    const QString name = QStringLiteral("stage %1 kind %2 %3 %4%5")
                             .arg(stage)
                             .arg(kind)
                             .arg(rectName, member ? QStringLiteral("member") : QStringLiteral("other"),
                                  window ? QString() : QStringLiteral(" no window"));
    QTest::newRow(qPrintable(name)) << stage << kind << rect << member << window << outKind << tip << seatInfo;
}

void TestTableMic::onTable_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("member");
    QTest::addColumn<bool>("window");
    QTest::addColumn<int>("outKind");  // the kind of the one step-up signal, -1 for none
    QTest::addColumn<QString>("tip");  // the one tip, empty for none
    QTest::addColumn<bool>("seatInfo");  // the PK manager was handed the rect

    const QStringList rects{QStringLiteral("empty"), QStringLiteral("in"), QStringLiteral("out")};
    // No PK, or one being prepared: every kind passes unchanged, 8 and unknown kinds too.
    for (int stage : {0, 1})
        for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
            for (const QString& rect : rects)
                for (bool member : {false, true})
                    addRow(stage, kind, rect, member, true, kind, QString());
    // In PK mode groups and wall moves are refused whatever else holds; a PK-seat kind (8) from
    // outside the gate is dropped.
    for (int stage : {2, 3, 4})
        for (const QString& rect : rects)
            for (bool member : {false, true}) {
                for (int kind : {2, 3, 5, 7})
                    addRow(stage, kind, rect, member, true, -1, kWholeGroup);
                for (int kind : {4, 6})
                    addRow(stage, kind, rect, member, true, -1, kWallOrVoice);
                addRow(stage, 8, rect, member, true, -1, QString());
            }
    // One student, kinds 0 and 1: the checks in their order.
    for (int kind : {0, 1}) {
        // Ready: the area check (skipped for an empty rect), then the member check, then a PK seat.
        addRow(2, kind, QStringLiteral("empty"), false, true, 8, QString(), true);
        addRow(2, kind, QStringLiteral("empty"), true, true, -1, kAlreadyMember);
        addRow(2, kind, QStringLiteral("in"), false, true, 8, QString(), true);
        addRow(2, kind, QStringLiteral("in"), true, true, -1, kAlreadyMember);
        addRow(2, kind, QStringLiteral("out"), false, true, -1, kWallOrVoice);
        addRow(2, kind, QStringLiteral("out"), true, true, -1, kWallOrVoice);
        // Running: refused before any other check.
        for (const QString& rect : rects)
            for (bool member : {false, true})
                addRow(3, kind, rect, member, true, -1, kRunning);
        // Result page: the area check's tip for a rect outside, the result's own for the rest.
        for (const QString& rect : rects)
            for (bool member : {false, true})
                addRow(4, kind, rect, member, true, -1, kWallOrVoice);
        // Without a classroom window no tip shows: the checks are passed over, a ready PK still
        // seats the student, a running one or a result page drops the request.
        for (const QString& rect : rects)
            for (bool member : {false, true}) {
                addRow(2, kind, rect, member, false, 8, QString(), true);
                addRow(3, kind, rect, member, false, -1, QString());
                addRow(4, kind, rect, member, false, -1, QString());
            }
    }
    // Groups and wall moves without a window are dropped silently.
    for (int kind : {2, 4, 5, 6})
        addRow(2, kind, QStringLiteral("empty"), false, false, -1, QString());
}

void TestTableMic::onTable()
{
    QFETCH(int, stage);
    QFETCH(int, kind);
    QFETCH(QRect, rect);
    QFETCH(bool, member);
    QFETCH(bool, window);
    QFETCH(int, outKind);
    QFETCH(QString, tip);
    QFETCH(bool, seatInfo);
    m_stage = stage;
    if (!window)
        CYqYavCore::instance()->classroomWindow = nullptr;
    CTableMicController* gate = CTableMicController::instance();
    QSignalSpy up(gate, &CTableMicController::sigUserStepUp);
    QSignalSpy down(gate, &CTableMicController::sigUserStepDown);
    const QString user = QLatin1String(member ? kMember : kStudent);
    const int group = kind >= 2 && kind != 4 && kind != 6 && kind != 8 ? 3 : -1;

    gate->onTable(YavClientGlobal::StepUpType(kind), user, group, rect);

    QCOMPARE(down.count(), 0);
    QCOMPARE(m_tips, tip.isEmpty() ? QStringList() : QStringList{tip});
    QCOMPARE(m_seatInfo, seatInfo ? QList<QRect>{rect} : QList<QRect>());
    if (outKind < 0) {
        QCOMPARE(up.count(), 0);
    } else {
        QCOMPARE(up.count(), 1);
        const QList<QVariant> args = up.takeFirst();
        QCOMPARE(int(args.at(0).value<YavClientGlobal::StepUpType>()), outKind);
        QCOMPARE(args.at(1).toString(), user);
        QCOMPARE(args.at(2).toInt(), group);
        QCOMPARE(args.at(3).toRect(), rect);
    }
    // The gate sends no room request for a step-up.
    QTest::qWait(20);
    QCOMPARE(m_room.sent(), QStringList());
}

void TestTableMic::offTable_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("stepDown");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("request");

    const QString remove = QStringLiteral("pk_remove_user [{\"pkId\":42,\"userId\":\"stu-1\"}]");
    QTest::newRow("no PK") << 0 << true << QString() << QString();
    QTest::newRow("preparing") << 1 << true << QString() << QString();
    QTest::newRow("ready") << 2 << false << QString() << remove;
    QTest::newRow("running") << 3 << false << kNoStepDown << QString();
    QTest::newRow("result page") << 4 << false << QString() << remove;
}

void TestTableMic::offTable()
{
    QFETCH(int, stage);
    QFETCH(bool, stepDown);
    QFETCH(QString, tip);
    QFETCH(QString, request);
    m_stage = stage;
    CTableMicController* gate = CTableMicController::instance();
    QSignalSpy up(gate, &CTableMicController::sigUserStepUp);
    QSignalSpy down(gate, &CTableMicController::sigUserStepDown);

    gate->offTable(QLatin1String(kStudent));

    QCOMPARE(up.count(), 0);
    QCOMPARE(down.count(), stepDown ? 1 : 0);
    if (stepDown)
        QCOMPARE(down.first().at(0).toString(), QLatin1String(kStudent));
    QCOMPARE(m_tips, tip.isEmpty() ? QStringList() : QStringList{tip});
    QVERIFY2(m_room.sentOnly(request), qPrintable(m_room.sent().join('\n')));
}

void TestTableMic::voice_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("window");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("request");

    const QString openOne = QStringLiteral("open_rt_voice [{\"userId\":\"stu-1\"}]");
    const QString closeOne = QStringLiteral("close_rt_voice [{\"userId\":\"stu-1\"}]");
    QTest::newRow("open, no PK") << 0 << true << true << "stu-1" << -1 << QString() << openOne;
    QTest::newRow("open a group, no PK") << 1 << true << true << "" << 2 << QString()
                                         << QStringLiteral("open_rt_voice [{\"groupSeq\":2}]");
    for (int stage : {2, 3, 4}) {
        QTest::addRow("open, stage %d", stage) << stage << true << true << "stu-1" << -1 << kWallOrVoice << QString();
        QTest::addRow("open, stage %d, no window", stage) << stage << false << true << "stu-1" << -1 << QString() << openOne;
        QTest::addRow("close, stage %d", stage) << stage << true << false << "stu-1" << -1 << QString() << closeOne;
    }
    QTest::newRow("close, no PK") << 0 << true << false << "stu-1" << -1 << QString() << closeOne;
}

void TestTableMic::voice()
{
    QFETCH(int, stage);
    QFETCH(bool, window);
    QFETCH(bool, open);
    QFETCH(QString, userId);
    QFETCH(int, group);
    QFETCH(QString, tip);
    QFETCH(QString, request);
    m_stage = stage;
    if (!window)
        CYqYavCore::instance()->classroomWindow = nullptr;
    CTableMicController* gate = CTableMicController::instance();

    if (open)
        gate->openRTVoice(userId, group);
    else
        gate->closeRTVoice(userId);

    QCOMPARE(m_tips, tip.isEmpty() ? QStringList() : QStringList{tip});
    QVERIFY2(m_room.sentOnly(request), qPrintable(m_room.sent().join('\n')));
}

QTEST_MAIN(TestTableMic)
#include "tst_tablemic.moc"
