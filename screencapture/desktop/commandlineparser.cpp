/*
 * Walks an argument list along a tree of sub-commands and records what it meets. Callers build the
 * tree with the Add methods, then call parse(), then ask isSet() and value(). parse() moves one
 * cursor over the list and one node pointer down the tree: a word starting with '-' is looked up
 * among the current node's options, while another word has to name one of its sub-commands. The
 * helpers move the cursor themselves when they take more than one word, and write their own error
 * text before returning false.
 */
#include "commandlineparser.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cstdio>

namespace {

const CommandOption& versionOption()
{
    static const CommandOption option({QStringLiteral("v"), QStringLiteral("version")},
                                      QStringLiteral("Displays version information"));
    return option;
}

const CommandOption& helpOption()
{
    static const CommandOption option({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Displays this help"));
    return option;
}

QString optionName(const CommandOption& option)
{
    QString text = option.dashedNames().join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QStringLiteral(" <%1>").arg(option.valueName());
    return text;
}

} // namespace

CommandLineParser::CommandLineParser()
    : m_description(qApp ? qApp->applicationName() : QString()), m_out(stdout), m_err(stderr)
{
}

void CommandLineParser::setOutputDevice(QIODevice* device)
{
    m_out.flush();
    if (device)
        m_out.setDevice(device);
}

CommandOption CommandLineParser::addVersionOption()
{
    m_withVersion = true;
    return versionOption();
}

CommandOption CommandLineParser::addHelpOption()
{
    m_withHelp = true;
    return helpOption();
}

// Depth first, the node itself before its children. The result points into the tree and is meant
// for use at once, before more nodes are added.
CommandLineParser::Node* CommandLineParser::recursiveParentSearch(const CommandArgument& parent, Node& node) const
{
    if (node.argument == parent)
        return &node;
    for (Node& sub : node.subNodes) {
        if (Node* found = recursiveParentSearch(parent, sub))
            return found;
    }
    return nullptr;
}

CommandLineParser::Node* CommandLineParser::findParent(const CommandArgument& parent)
{
    if (parent == CommandArgument())
        return &m_parseTree;
    for (Node& sub : m_parseTree.subNodes) {
        if (Node* found = recursiveParentSearch(parent, sub))
            return found;
    }
    return nullptr;
}

bool CommandLineParser::AddArgument(const CommandArgument& arg, const CommandArgument& parent)
{
    Node* node = findParent(parent);
    if (!node)
        return false;
    Node child;
    child.argument = arg;
    node->subNodes.append(child);
    return true;
}

bool CommandLineParser::AddOption(const CommandOption& option, const CommandArgument& parent)
{
    Node* node = findParent(parent);
    if (!node)
        return false;
    node->options.append(option);
    return true;
}

// Options go in one by one with a fresh parent lookup. Adding options moves no node, so an unknown
// parent already fails on the first one and nothing is left half added; an empty list succeeds
// whatever the parent.
bool CommandLineParser::AddOptions(const QList<CommandOption>& options, const CommandArgument& parent)
{
    for (const CommandOption& option : options) {
        if (!AddOption(option, parent))
            return false;
    }
    return true;
}

void CommandLineParser::setGeneralErrorMessage(const QString& msg) { m_generalErrorMessage = msg; }
void CommandLineParser::setDescription(const QString& description) { m_description = description; }

bool CommandLineParser::isSet(const CommandArgument& arg) const { return m_foundArgs.contains(arg); }
bool CommandLineParser::isSet(const CommandOption& option) const { return m_foundOptions.contains(option); }

// Matches by names, description and value name, not by value, so the option object the caller
// declared finds the filled copy. When an option was given twice, the first one wins.
QString CommandLineParser::value(const CommandOption& option) const
{
    for (const CommandOption& found : m_foundOptions) {
        if (found == option)
            return found.value();
    }
    return QString();
}

void CommandLineParser::printVersion()
{
    m_out << "Snapquill " << QCoreApplication::applicationVersion() << "\nCompiled with QT " << QT_VERSION_STR
          << "\n";
    m_out.flush();
}

void CommandLineParser::printHelp(QStringList args, const Node* node)
{
    // The last word is the help option itself; dropping it leaves the path for the usage line. For
    // "app gui -h" that gives "Usage: app gui [gui-options]", followed by "[arguments]" only if
    // gui has sub-commands.
    args.removeLast();
    const QString argName = node->argument.name().isEmpty() ? QCoreApplication::applicationName()
                                                            : node->argument.name();
    QString text = QStringLiteral("Usage: %1 [%2-options] %3\n\n")
                       .arg(args.join(QStringLiteral(" ")), argName,
                            node->subNodes.isEmpty() ? QString() : QStringLiteral("[arguments]"));

    QList<CommandOption> options = node->options;
    if (m_withHelp)
        options << helpOption();
    // Only the root lists it, as parse() accepts the version option only right after the program
    // name.
    if (m_withVersion && node == &m_parseTree)
        options << versionOption();

    // Both tables share one column width. With "-h, --help" (10 characters) and a sub-command
    // "gui", names are padded to 10.
    int width = 0;
    QStringList names;
    for (const CommandOption& option : options) {
        names << optionName(option);
        width = qMax(width, names.last().length());
    }
    for (const Node& sub : node->subNodes)
        width = qMax(width, sub.argument.name().length());

    if (!options.isEmpty()) {
        text += QStringLiteral("Options:\n");
        for (int i = 0; i < options.size(); ++i)
            text += QStringLiteral("  %1  %2\n").arg(names.at(i).leftJustified(width), options.at(i).description());
        if (!node->subNodes.isEmpty())
            text += QStringLiteral("\n");
    }
    if (!node->subNodes.isEmpty()) {
        text += QStringLiteral("Arguments:\n");
        for (const Node& sub : node->subNodes)
            text += QStringLiteral("  %1  %2\n")
                        .arg(sub.argument.name().leftJustified(width), sub.argument.description());
    }
    m_out << text;
    m_out.flush();
}

// Returns true both when there is no help option at the cursor and when help was printed; false
// only when more words follow it. After printing, the cursor has moved to the end of the list.
bool CommandLineParser::processIfOptionIsHelp(const QStringList& args, Cursor& cursor, Node*& node)
{
    if (!m_withHelp || cursor == args.cend())
        return true;
    if (!helpOption().dashedNames().contains(*cursor))
        return true;
    if (cursor + 1 == args.cend()) {
        // Recorded so that the caller can tell by isSet() that help was printed.
        m_foundOptions << helpOption();
        printHelp(args, node);
        ++cursor;
        return true;
    }
    m_out << "Invalid arguments after the help option.";
    m_out.flush();
    return false;
}

bool CommandLineParser::processArgs(const QStringList& args, Cursor& cursor, Node*& node)
{
    for (Node& sub : node->subNodes) {
        if (sub.argument.name() == *cursor) {
            // Moves down for good: later options and words are looked up under this sub-command,
            // so options of the parent have to come before it.
            node = &sub;
            m_foundArgs << sub.argument;
            // One step back after the help check: the main loop advances past the help option too.
            ++cursor;
            // Trace for "app gui -h": the cursor goes from 1 to 2 for the check, to 3 after
            // printing, back to 2 below, and the main loop's step to 3 ends the parse.
            const bool ok = processIfOptionIsHelp(args, cursor, node);
            --cursor;
            return ok;
        }
    }
    m_out << QStringLiteral("'%1' is not a valid argument.").arg(*cursor);
    m_out.flush();
    return false;
}

bool CommandLineParser::processOptions(const QStringList& args, Cursor& cursor, Node* node)
{
    QString text = *cursor;
    QString inlineValue;
    bool hasInline = false;
    // Only the first '=' splits: "--path=/a=b" gives the name "path" and the value "/a=b".
    const int eq = text.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        inlineValue = text.mid(eq + 1);
        text = text.left(eq);
        hasInline = true;
    }

    const bool isDouble = text.startsWith(QLatin1String("--"));
    // A long name needs at least two letters and a short one exactly one: "-p" and "--path" pass,
    // while "-", "--", "--p" and "-path" are refused.
    if ((isDouble && text.length() <= 3) || (!isDouble && text.length() != 2)) {
        m_out << QStringLiteral("the option %1 has a wrong format.").arg(text);
        m_out.flush();
        return false;
    }
    const QString name = text.mid(isDouble ? 2 : 1);

    const CommandOption* match = nullptr;
    for (const CommandOption& option : node->options) {
        if (option.names().contains(name)) {
            match = &option;
            break;
        }
    }
    if (!match) {
        const QString argName = node->argument.name().isEmpty() ? QCoreApplication::applicationName()
                                                                : node->argument.name();
        m_out << QStringLiteral("the option '%1' is not a valid option for the argument '%2'.").arg(name, argName);
        m_out.flush();
        return false;
    }

    // Works on a copy: the value goes into the found list, and the tree keeps its declaration for
    // the next parse.
    CommandOption found = *match;
    if (found.valueName().isEmpty()) {
        if (hasInline) {
            m_out << QStringLiteral("the option '%1' contains a '=' and it doesn't require a value.").arg(name);
            m_out.flush();
            return false;
        }
    } else {
        QString value = inlineValue;
        if (!hasInline) {
            if (cursor + 1 == args.cend()) {
                m_out << QStringLiteral("Expected value after the option '%1'.").arg(name);
                m_out.flush();
                return false;
            }
            // Takes the next word whatever it looks like, so "-d -5" gives the value "-5".
            ++cursor;
            value = *cursor;
        }
        if (!found.checkValue(value)) {
            QString msg = found.errorMsg();
            // parse() may append the general message on the same line, so this text has to end as
            // a sentence.
            if (!msg.endsWith(QLatin1Char('.')))
                msg += QLatin1Char('.');
            m_out << msg;
            m_out.flush();
            return false;
        }
        found.setValue(value);
    }
    m_foundOptions << found;
    return true;
}

bool CommandLineParser::parse(const QStringList& args)
{
    m_foundArgs.clear();
    m_foundOptions.clear();
    Node* node = &m_parseTree;
    Cursor cursor = args.cbegin();
    if (cursor != args.cend())
        ++cursor;

    // Tested ahead of the loop because processOptions() searches only the node's own options, and
    // the built-in one is not put among them.
    if (m_withVersion && args.size() > 1 && versionOption().dashedNames().contains(args.at(1))) {
        if (args.size() == 2) {
            printVersion();
            m_foundOptions << versionOption();
            return true;
        }
        m_out << "Invalid arguments after the version option.";
        m_out.flush();
        return false;
    }

    bool ok = processIfOptionIsHelp(args, cursor, node);
    while (ok && cursor != args.cend()) {
        if (cursor->startsWith(QLatin1Char('-')))
            ok = processOptions(args, cursor, node);
        else
            ok = processArgs(args, cursor, node);
        ++cursor;
    }
    if (!ok && !m_generalErrorMessage.isEmpty()) {
        m_out << QStringLiteral(" %1\n").arg(m_generalErrorMessage);
        m_out.flush();
    }
    return ok;
}
