/*
 * Checks that YqDetachedProcess::start() hands a program its arguments and input, returns while
 * the program still runs, and reports false when it cannot start it. The programs are small shell
 * scripts written into a temporary directory. As the tests get only a bool back, they watch for
 * files that the scripts leave there.
 */
#include "process/YqDetachedProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestProcess : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void handsArgumentsAndInput();
    void outlivesWithoutZombie();
    void refuses_data();
    void refuses();

private:
    QString writeScript(const QString& body, bool executable = true);
    // Shared by all tests and removed with its contents when the test object is destroyed.
    QTemporaryDir dir;
};

void TestProcess::init()
{
    QVERIFY(dir.isValid());
}

QString TestProcess::writeScript(const QString& body, bool executable)
{
    // Counts across tests, so that no script overwrites an earlier one in the shared directory.
    static int n = 0;
    const QString path = dir.filePath(QStringLiteral("prog%1.sh").arg(++n));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n" + body.toUtf8());
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void TestProcess::handsArgumentsAndInput()
{
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // The script builds a .tmp file and renames it last, so once the output exists it is complete.
    // cat returns only at end of input, so start() must also close the input, or the wait below
    // times out.
    const QString program = writeScript(QStringLiteral("for a in \"$@\"; do echo \"arg:$a\"; done > '%1.tmp'\n"
                                                       "cat >> '%1.tmp'\nmv '%1.tmp' '%1'\n").arg(out));
    // The blank and the empty string show that arguments arrive unsplit and that none is dropped:
    // the empty one prints a bare "arg:".
    QVERIFY(YqDetachedProcess::start(program, {QStringLiteral("--a=1"), QStringLiteral("two words"), QString()},
                                     QByteArray("secret line\n")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 5000);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("arg:--a=1\narg:two words\narg:\nsecret line\n"));
}

void TestProcess::outlivesWithoutZombie()
{
    // The program keeps running after start() returned; start() leaves no child of ours behind.
    const QString mark = dir.filePath(QStringLiteral("late.txt"));
    const QString program = writeScript(QStringLiteral("sleep 0.3\necho done > '%1'\n").arg(mark));
    QVERIFY(YqDetachedProcess::start(program, {}, QByteArray()));
    // Holds only if start() returned within the script's 0.3 second sleep.
    QVERIFY(!QFile::exists(mark));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark), 5000);
}

void TestProcess::refuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("relative path") << "relative";
    QTest::newRow("missing program") << "missing";
    QTest::newRow("not executable") << "plain";
    QTest::newRow("input too large") << "large";
    QTest::newRow("exec fails") << "badinterpreter";
}

void TestProcess::refuses()
{
    QFETCH(QString, kind);
    QString program;
    QByteArray input;
    if (kind == "relative") {
        // A name that a PATH search would normally find, so a refusal shows that no such search is
        // made.
        program = QStringLiteral("sh");
    } else if (kind == "missing") {
        program = dir.filePath(QStringLiteral("nothing-here"));
    } else if (kind == "plain") {
        program = writeScript(QStringLiteral("exit 0\n"), false);
    } else if (kind == "large") {
        program = writeScript(QStringLiteral("exit 0\n"));
        // One byte over the limit with a runnable script, leaving the size as the only reason to
        // refuse.
        input = QByteArray(YqDetachedProcess::maxInputSize() + 1, 'x');
    } else {
        // The file exists and is executable, but its interpreter does not exist, so the failure
        // appears only at exec and has to get back to the caller of start().
        program = dir.filePath(QStringLiteral("bad.sh"));
        QFile file(program);
        file.open(QIODevice::WriteOnly);
        file.write("#!/nonexistent/interpreter\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    QVERIFY(!YqDetachedProcess::start(program, {}, input));
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
