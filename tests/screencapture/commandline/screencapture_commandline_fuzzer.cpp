// Arbitrary command lines (one element per line) through a parser with sub-commands, options with
// and without values, a value checker and both built-in options. No crash; an accepted line
// finds only what the tree holds, and a value it found passed the checker.
#include "commandlineparser.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

// Built once and shared by all inputs; the parser and its options are made anew in each call, so
// found values do not carry over from one input to the next.
const CommandArgument gui{QStringLiteral("gui"), QStringLiteral("Start a capture")};
const CommandArgument full{QStringLiteral("full"), QStringLiteral("Capture the whole screen")};
const CommandArgument screen{QStringLiteral("screen"), QStringLiteral("One screen")};
const CommandArgument absent{QStringLiteral("absent"), QStringLiteral("Never added")};

// Serves both as the checker given to the parser and as the test of what it accepted. toInt() also
// refuses an empty text and a number beyond int, such as 99999999999.
bool isNumber(const QString& value)
{
    bool ok = false;
    value.toInt(&ok);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!data)
        return 0;
    QCoreApplication::setApplicationName(QStringLiteral("snap"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    const CommandOption path({QStringLiteral("p"), QStringLiteral("path")}, QStringLiteral("Where to save"),
                             QStringLiteral("path"));
    const CommandOption raw(QStringLiteral("raw"), QStringLiteral("Print raw PNG"));
    CommandOption delay({QStringLiteral("d"), QStringLiteral("delay")}, QStringLiteral("Delay in ms"),
                        QStringLiteral("ms"));
    delay.addChecker(isNumber, QStringLiteral("Invalid delay, it must be a number"));
    CommandOption number(QStringLiteral("number"), QStringLiteral("Screen number"), QStringLiteral("n"));
    number.addChecker(isNumber, QStringLiteral("A number."));

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    CommandLineParser parser;
    parser.setOutputDevice(&out);
    // The low three bits of the first byte choose the set-up and the rest is the command line: a
    // first byte of 5 gives the help option and the general message, but no version option.
    if (data[0] & 1)
        parser.addHelpOption();
    if (data[0] & 2)
        parser.addVersionOption();
    if (data[0] & 4)
        parser.setGeneralErrorMessage(QStringLiteral("See 'snap --help'."));
    // A parent has to be in the tree before anything goes under it, so full comes before screen.
    // The last two calls must be refused, as absent is no part of the tree.
    if (!parser.AddArgument(gui) || !parser.AddArgument(full) || !parser.AddArgument(screen, full)
        || !parser.AddOptions({path, delay}, gui) || !parser.AddOption(raw, full) || !parser.AddOption(number, screen)
        || parser.AddArgument(gui, absent) || parser.AddOption(raw, absent))
        std::abort();

    QStringList args{QStringLiteral("snap")};
    // The lines gui, -d and 5 become the arguments snap gui -d 5.
    if (size > 1)
        args << QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, int(size) - 1).split(QLatin1Char('\n'));
    const bool accepted = parser.parse(args);
    if (accepted) {
        if (parser.isSet(absent))
            std::abort();
        if (parser.isSet(delay) && !isNumber(parser.value(delay)))
            std::abort();
        if (parser.isSet(number) && !isNumber(parser.value(number)))
            std::abort();
        // screen hangs under full, so a line can reach it only through full.
        if (parser.isSet(screen) && !parser.isSet(full))
            std::abort();
    }
    // This holds for refused lines too: path has no default, so unless it was found its value is
    // empty.
    if (!parser.isSet(path) && !parser.value(path).isEmpty())
        std::abort();
    // A second parse starts afresh.
    if (parser.parse({QStringLiteral("snap")}) != true || parser.isSet(gui) || parser.isSet(delay))
        std::abort();
    return 0;
}
