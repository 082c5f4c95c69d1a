#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

struct TerminalEntry
{
    QString program;
    QString option;
};

// Starts a command inside the first terminal emulator found on the search path.
class TerminalLauncher : public QObject
{
    Q_OBJECT
public:
    explicit TerminalLauncher(QObject* parent = nullptr);

    static TerminalEntry getPreferedTerminal();
    // The command is a program and its arguments, handed on as a list (no shell). Without a terminal the
    // program is started by itself.
    static bool launchDetached(const QStringList& command);
};
