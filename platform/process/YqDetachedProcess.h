#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// Starts a program that outlives the caller. `input` is written to the program's standard
/// input, which then ends: the way to hand over a secret without putting it on the command line.
namespace YqDetachedProcess {

/// `program` must be an absolute path; no PATH look-up takes place. `input` is at most
/// maxInputSize() bytes. True once the program has been executed.
bool start(const QString& program, const QStringList& arguments, const QByteArray& input);

int maxInputSize();

} // namespace YqDetachedProcess
