#include "terminallauncher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QVector>

namespace {

const QVector<TerminalEntry> terminalApps = {
    {QStringLiteral("x-terminal-emulator"), QStringLiteral("-e")},
    {QStringLiteral("xfce4-terminal"), QStringLiteral("-x")},
    {QStringLiteral("konsole"), QStringLiteral("-e")},
    {QStringLiteral("gnome-terminal"), QStringLiteral("--")},
    {QStringLiteral("terminator"), QStringLiteral("-e")},
    {QStringLiteral("terminology"), QStringLiteral("-e")},
    {QStringLiteral("tilix"), QStringLiteral("-e")},
    {QStringLiteral("xterm"), QStringLiteral("-e")},
    {QStringLiteral("aterm"), QStringLiteral("-e")},
    {QStringLiteral("Eterm"), QStringLiteral("-e")},
    {QStringLiteral("rxvt"), QStringLiteral("-e")},
    {QStringLiteral("urxvt"), QStringLiteral("-e")},
};

} // namespace

TerminalLauncher::TerminalLauncher(QObject* parent) : QObject(parent) {}

TerminalEntry TerminalLauncher::getPreferedTerminal()
{
    for (const TerminalEntry& entry : terminalApps) {
        if (!QStandardPaths::findExecutable(entry.program).isEmpty())
            return entry;
    }
    return TerminalEntry();
}

bool TerminalLauncher::launchDetached(const QStringList& command)
{
    if (command.isEmpty() || command.first().isEmpty())
        return false;
    const TerminalEntry terminal = getPreferedTerminal();
    if (terminal.program.isEmpty())
        return QProcess::startDetached(command.first(), command.mid(1));
    return QProcess::startDetached(terminal.program, QStringList{terminal.option} + command);
}
