#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

/*!
 * Another user of the machine ("nobody"), for tests of what a local attacker could do. Only a
 * test that runs as root can be someone else; elsewhere unavailableReason() says why the case is
 * skipped.
 *
 * The helper program (other_user_helper.cpp) takes things first and reports on standard output:
 *   segment <key> <size> <lock value> [hex content]   a System V segment of `size` bytes (none for
 *       0) and its lock holding `lock value` (none for -1), under the keys QSharedMemory derives
 *       from <key>, both mode 0666; the content, when given, at offset 0. Answers
 *       "ready <segment id> <lock id>".
 *   listen <path>   a local socket at `path`, mode 0777; answers "ready", then one line
 *       "received <byte count> <hex>" for every connection once it closes.
 * Closing its standard input ends it; it removes what it made.
 */
class YqOtherUser
{
public:
    YqOtherUser();
    ~YqOtherUser();

    static uint uid();
    // Empty when this test can act as the other user, else the reason to skip.
    static QString unavailableReason();
    // `program arguments` run as the other user (through setpriv).
    static void startProgram(QProcess& process, const QString& program, const QStringList& arguments);

    // Starts the helper with a command and waits for its "ready" line (kept in readyLine()).
    bool start(const QStringList& command, int timeoutMs = 10000);
    QByteArray readyLine() const { return m_ready; }
    // The next line of the helper, empty when none came in time.
    QByteArray nextLine(int timeoutMs = 5000);
    // Ends the helper; what it made goes with it.
    void stop();
    QString errorText() const { return m_error; }

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_ready;
    QString m_error;
};
