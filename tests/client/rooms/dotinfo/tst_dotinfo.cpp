// dotinfo.json: the exact compact bytes with sorted keys, JSON types a strict reader sees, which
// marks are left out, and writes that fail or replace an earlier file.
#include "DotInfo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Sets just the time and the type. The other fields keep their defaults, and the expected JSON for
// such a mark has no keys for them.
DotInfo keyPoint(int second)
{
    DotInfo dot;
    dot.dotTime = second;
    dot.dotType = QStringLiteral("keyPoint");
    return dot;
}

// dotMsg follows from the number of answers: {"A","C"} gives multiChoice, while one answer or none
// gives singleChoice.
DotInfo answer(int start, int length, const QStringList& options, const QStringList& answers)
{
    DotInfo dot;
    dot.dotTime = start;
    dot.answerTime = length;
    dot.dotType = QStringLiteral("answer");
    dot.dotMsg = answers.size() > 1 ? QStringLiteral("multiChoice") : QStringLiteral("singleChoice");
    dot.options = options;
    dot.answers = answers;
    return dot;
}

// The video name holds angle brackets, quotes and Chinese text, so the byte comparison shows that
// quotes are escaped and the rest is written as it is.
DotInfoLesson lesson(const QString& userId = QStringLiteral("1234567890123"))
{
    return {QStringLiteral("4021"), QStringLiteral("王老师"), userId, QStringLiteral("<b>分数</b> \"一\"")};
}
}

// Needed so that QVariant can carry the marks through the data table's QVector<DotInfo> column.
Q_DECLARE_METATYPE(DotInfo)

class TestDotInfo : public QObject
{
    Q_OBJECT
private slots:
    void exactBytes_data();
    void exactBytes();
    void pythonReadsTypes();
    void failedWriteKeepsEarlierFile();
};

void TestDotInfo::exactBytes_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QVector<DotInfo>>("dots");
    QTest::addColumn<QByteArray>("json");
    // The part after dotList is the same for several rows, since dotList sorts before the other
    // keys. The user id stands without quotes because it is written as a number.
    const QByteArray tail = R"("lessonId":"4021","teacherName":"王老师","teacherUserId":1234567890123,)"
                            R"("videoName":"<b>分数</b> \"一\"","videoPath":""})";
    QTest::newRow("no marks") << QStringLiteral("1234567890123") << QVector<DotInfo>()
                              << QByteArray(R"({"dotList":[],)") + tail;
    // Six marks go in and four come out. The answer at 100 has no options and the one at 110 has
    // no answers, so both are left out; the rest keep their order.
    QTest::newRow("key point and answers")
        << QStringLiteral("1234567890123")
        << QVector<DotInfo>({keyPoint(12),
                             answer(30, 45, {"A", "B", "C"}, {"A", "C"}),
                             answer(90, 5, {"对", "错"}, {"对"}),
                             answer(100, 3, {}, {"A"}),
                             answer(110, 3, {"A"}, {}),
                             keyPoint(130)})
        << QByteArray(R"({"dotList":[{"dotTime":12,"dotType":"keyPoint"},)"
                      R"({"answer":["A","C"],"answerTime":45,"dotMsg":"multiChoice","dotTime":30,"dotType":"answer","option":["A","B","C"]},)"
                      R"({"answer":["对"],"answerTime":5,"dotMsg":"singleChoice","dotTime":90,"dotType":"answer","option":["对","错"]},)"
                      R"({"dotTime":130,"dotType":"keyPoint"}],)") + tail;
    // Above 2^53 a double drops the last digit: the id is written digit for digit.
    QTest::newRow("id above 2^53")
        << QStringLiteral("9007199254740993") << QVector<DotInfo>({keyPoint(7)})
        << QByteArray(R"({"dotList":[{"dotTime":7,"dotType":"keyPoint"}],"lessonId":"4021","teacherName":"王老师",)"
                      R"("teacherUserId":9007199254740993,"videoName":"<b>分数</b> \"一\"","videoPath":""})");
    DotInfo other = keyPoint(5);
    // The type is matched with its exact case: "KeyPoint" is not "keyPoint", so the mark is
    // dropped. The same row shows that an id which is not a number is written as 0.
    other.dotType = QStringLiteral("KeyPoint");
    QTest::newRow("other type, id not a number")
        << QStringLiteral("t-77") << QVector<DotInfo>({other})
        << QByteArray(R"({"dotList":[],"lessonId":"4021","teacherName":"王老师","teacherUserId":0,)"
                      R"("videoName":"<b>分数</b> \"一\"","videoPath":""})");
}

void TestDotInfo::exactBytes()
{
    QFETCH(QString, userId);
    QFETCH(QVector<DotInfo>, dots);
    QFETCH(QByteArray, json);
    // The bytes are checked in memory first and then read back from disk, so a difference added by
    // the file writing shows up separately.
    QCOMPARE(dotInfoJson(lesson(userId), dots), json);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dotinfo.json"));
    QVERIFY(writeDotInfoFile(path, lesson(userId), dots));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), json);
}

void TestDotInfo::pythonReadsTypes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dotinfo.json"));
    QVERIFY(writeDotInfoFile(path, lesson(), {keyPoint(12), answer(30, 45, {"A", "B"}, {"A", "B"})}));
    // Unpacking into k and a fails unless there are exactly two marks, and comparing k with a
    // whole dict rules out extra keys. A failed assert ends Python with a nonzero exit code.
    const QString script = QStringLiteral(
        "import json,sys\n"
        "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
        "assert isinstance(d['teacherUserId'],int) and d['teacherUserId']==1234567890123\n"
        "assert isinstance(d['lessonId'],str) and d['lessonId']=='4021'\n"
        "assert d['videoPath']=='' and d['teacherName']=='王老师'\n"
        "k,a=d['dotList']\n"
        "assert k=={'dotTime':12,'dotType':'keyPoint'}\n"
        "assert a['dotMsg']=='multiChoice' and a['answer']==['A','B'] and a['answerTime']==45\n"
        "print('ok')\n");
    QProcess python;
    // The arguments are passed as a list without a shell, so the script needs no quoting. With -c
    // the path arrives as sys.argv[1].
    python.start(QStringLiteral(YQ_PYTHON), {QStringLiteral("-c"), script, path});
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);
    QCOMPARE(python.readAllStandardOutput().trimmed(), QByteArray("ok"));
}

void TestDotInfo::failedWriteKeepsEarlierFile()
{
    QTemporaryDir dir;
    // The parent folder does not exist: the write reports failure and does not create it.
    QVERIFY(!writeDotInfoFile(dir.filePath(QStringLiteral("missing/dotinfo.json")), lesson(), {}));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing/dotinfo.json"))));

    // A second finish replaces the file whole.
    const QString path = dir.filePath(QStringLiteral("dotinfo.json"));
    QVERIFY(writeDotInfoFile(path, lesson(), {keyPoint(1), keyPoint(20)}));
    // The second write has fewer marks than the first, so the check below would still see the old
    // list if the file had not been replaced.
    QVERIFY(writeDotInfoFile(path, lesson(), {}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith(R"({"dotList":[],)"));
    // The folder holds just the final file, so a finished write leaves no helper file beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("dotinfo.json")}));
}

QTEST_GUILESS_MAIN(TestDotInfo)
#include "tst_dotinfo.moc"
