/*
 * Starts a program as a grandchild, so that it outlives the caller and is not left behind as its
 * zombie. The input waits in a pipe that becomes the program's standard input. A second pipe
 * carries the errno of a failed exec back; when it ends without data and the middle process
 * reported a good fork, the start counts as done.
 */
#include "YqDetachedProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace YqDetachedProcess {

namespace {

// The input is written into the pipe before the fork, so it has to fit its buffer.
constexpr int kMaxInput = 16 * 1024;

void closeBoth(int fds[2])
{
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace

int maxInputSize()
{
    return kMaxInput;
}

bool start(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    if (!QDir::isAbsolutePath(program) || !QFileInfo(program).isExecutable() || input.size() > kMaxInput)
        return false;

    // Strings and argv are built before the fork, because allocating in the child of a threaded
    // process can deadlock.
    std::vector<std::string> storage;
    storage.push_back(QFile::encodeName(program).toStdString());
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit().toStdString());
    // The pointers refer into storage, which must not grow any more once they are taken.
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(&s[0]);
    argv.push_back(nullptr);

    int inputPipe[2];
    if (::pipe2(inputPipe, O_CLOEXEC) != 0)
        return false;
    const char* data = input.constData();
    ssize_t left = input.size();
    while (left > 0) {
        const ssize_t n = ::write(inputPipe[1], data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            closeBoth(inputPipe);
            return false;
        }
        data += n;
        left -= n;
    }
    ::close(inputPipe[1]);

    // Reports an exec failure of the grandchild; closed by a successful exec.
    int statusPipe[2];
    if (::pipe2(statusPipe, O_CLOEXEC) != 0) {
        ::close(inputPipe[0]);
        return false;
    }

    // The middle process exits at once and is reaped below, so the grandchild is adopted by the
    // system.
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(inputPipe[0]);
        closeBoth(statusPipe);
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        if (::dup2(inputPipe[0], STDIN_FILENO) < 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        const int error = errno;
        ssize_t ignored = ::write(statusPipe[1], &error, sizeof(error));
        (void)ignored;
        ::_exit(127);
    }

    ::close(inputPipe[0]);
    ::close(statusPipe[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t n;
    do {
        n = ::read(statusPipe[0], &execError, sizeof(execError));
    } while (n < 0 && errno == EINTR);
    ::close(statusPipe[0]);
    // A failed second fork also ends the status pipe without data; only the exit code 1 tells it
    // apart.
    const bool forked = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return forked && n == 0;
}

} // namespace YqDetachedProcess
