// Run as another user by attack tests (see YqOtherUser.h): takes a segment, a lock or a socket
// name first and reports what reaches it.
#include "YqLocalIpc.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int fail(const char* what)
{
    std::fprintf(stderr, "other_user_helper: %s: %s\n", what, std::strerror(errno));
    return 1;
}

// Until standard input closes.
void waitForEnd()
{
    char buffer[256];
    while (::read(0, buffer, sizeof buffer) > 0) {
    }
}

key_t keyOf(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0)
        ::close(fd);
    return ::ftok(path.constData(), 'Q');
}

union SemaphoreArgument {
    int val;
    struct semid_ds* buf;
    unsigned short* array;
};

int segment(const QString& key, int size, int lockValue, const QByteArray& content)
{
    const QString semFile = YqLocalIpc::semaphoreKeyFile(key);
    const QString shmFile = YqLocalIpc::sharedMemoryKeyFile(key);
    int semId = -1;
    if (lockValue >= 0) {
        semId = ::semget(keyOf(semFile), 1, 0666 | IPC_CREAT | IPC_EXCL);
        if (semId < 0)
            return fail("semget");
        SemaphoreArgument value;
        value.val = lockValue;
        ::semctl(semId, 0, SETVAL, value);
    }
    int shmId = -1;
    if (size > 0) {
        shmId = ::shmget(keyOf(shmFile), size_t(size), 0666 | IPC_CREAT | IPC_EXCL);
        if (shmId < 0)
            return fail("shmget");
        void* data = ::shmat(shmId, nullptr, 0);
        if (data == reinterpret_cast<void*>(-1))
            return fail("shmat");
        std::memcpy(data, content.constData(), size_t(qMin(content.size(), size)));
        ::shmdt(data);
    }
    say("ready " + QByteArray::number(shmId) + " " + QByteArray::number(semId));
    waitForEnd();
    if (shmId >= 0)
        ::shmctl(shmId, IPC_RMID, nullptr);
    if (semId >= 0)
        ::semctl(semId, 0, IPC_RMID);
    QFile::remove(shmFile);
    QFile::remove(semFile);
    return 0;
}

int listenOn(const QByteArray& path)
{
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= int(sizeof address.sun_path))
        return fail("path too long");
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return fail("bind");
    ::chmod(path.constData(), 0777);
    if (::listen(server, 8) != 0)
        return fail("listen");
    say("ready");
    while (true) {
        struct pollfd watched[2] = {{0, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 && errno != EINTR)
            break;
        if (watched[0].revents) {
            char buffer[64];
            if (::read(0, buffer, sizeof buffer) <= 0)
                break;
        }
        if (watched[1].revents & POLLIN) {
            const int peer = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0)
                continue;
            // Read what the peer sends until it closes or stays quiet for 3 s.
            QByteArray received;
            char buffer[4096];
            struct pollfd one = {peer, POLLIN, 0};
            while (::poll(&one, 1, 3000) > 0) {
                const ssize_t got = ::read(peer, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                received.append(buffer, int(got));
            }
            ::close(peer);
            say("received " + QByteArray::number(received.size()) + " " + received.toHex());
        }
    }
    ::close(server);
    ::unlink(path.constData());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    if (command == QLatin1String("probe"))
        return 0;
    if (command == QLatin1String("segment") && args.size() >= 5)
        return segment(args.at(2), args.at(3).toInt(), args.at(4).toInt(), QByteArray::fromHex(args.value(5).toLatin1()));
    if (command == QLatin1String("listen") && args.size() >= 3)
        return listenOn(QFile::encodeName(args.at(2)));
    std::fprintf(stderr, "usage: other_user_helper segment <key> <size> <lock value> [hex] | listen <path> | probe\n");
    return 2;
}
