// One instance of a guarded program: singleinstance_helper <app name> <allow secondary 0|1> <options>
// [message]. Reports on standard output, one line per event; the primary quits on the message "quit".
// "singleinstance_helper --name <app name> <options>" prints the server name its instances use.
#include "singleapplication.h"
#include "singleapplication_p.h"

#include <cstdio>

namespace {
void report(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && QByteArray(argv[1]) == "--name") {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[2]));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        SingleApplicationPrivate d(nullptr);
        d.options = SingleApplication::Options(QByteArray(argv[3]).toInt());
        d.genBlockServerName(1000);
        report(d.blockServerName.toLatin1());
        return 0;
    }
    if (argc < 4)
        return 2;
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[1]));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    const bool allowSecondary = QByteArray(argv[2]) == "1";
    const SingleApplication::Options options(QByteArray(argv[3]).toInt());
    const QByteArray message = argc > 4 ? QByteArray(argv[4]) : QByteArray();

    SingleApplication app(argc, argv, allowSecondary, options, 1000);
    report("instance " + QByteArray::number(app.isPrimary() ? 1 : 0) + " " + QByteArray::number(app.instanceId())
           + " " + QByteArray::number(app.primaryPid()));
    if (app.isSecondary()) {
        if (!message.isEmpty())
            report(app.sendMessage(message, 1000) ? "sent" : "not sent");
        return 0;
    }
    QObject::connect(&app, &SingleApplication::instanceStarted, [] { report("started"); });
    QObject::connect(&app, &SingleApplication::receivedMessage, [&app](quint32 id, const QByteArray& bytes) {
        report("message " + QByteArray::number(id) + " " + bytes);
        if (bytes == "quit")
            app.quit();
    });
    report("ready");
    return app.exec();
}
