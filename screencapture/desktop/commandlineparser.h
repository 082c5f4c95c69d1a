/*
 * Declares a parser that is set up once and can parse many times: the tree holds what is allowed,
 * the two found lists hold what the last parse() met. A parent has to be in the tree before its
 * sub-commands and options are added.
 */
#pragma once

#include "commandargument.h"
#include "commandoption.h"
#include "../yqscreenshot_global.h"

#include <QList>
#include <QStringList>
#include <QTextStream>

class QIODevice;

// A tree of sub-commands with options at each level, built-in help and version options. Texts go to
// standard output.
class YQSCREENSHOT_EXPORT CommandLineParser
{
public:
    CommandLineParser();

    // Stops at the first error with false, its text already written. Printing help or version also
    // gives true, so ask isSet() for those before going on.
    bool parse(const QStringList& args);

    // Switches the built-in option on; the returned copy is the key for isSet().
    CommandOption addVersionOption();
    CommandOption addHelpOption();

    bool AddArgument(const CommandArgument& arg, const CommandArgument& parent = CommandArgument());
    bool AddOption(const CommandOption& option, const CommandArgument& parent = CommandArgument());
    bool AddOptions(const QList<CommandOption>& options, const CommandArgument& parent = CommandArgument());

    void setGeneralErrorMessage(const QString& msg);
    void setDescription(const QString& description);

    bool isSet(const CommandArgument& arg) const;
    bool isSet(const CommandOption& option) const;
    QString value(const CommandOption& option) const;

    // Where the texts go; standard output unless a test hands another device.
    void setOutputDevice(QIODevice* device);

private:
    // One level of the command line; the root node has an empty argument.
    struct Node
    {
        CommandArgument argument;
        QList<CommandOption> options;
        QList<Node> subNodes;
    };

    using Cursor = QStringList::const_iterator;

    Node* findParent(const CommandArgument& parent);
    Node* recursiveParentSearch(const CommandArgument& parent, Node& node) const;
    bool processIfOptionIsHelp(const QStringList& args, Cursor& cursor, Node*& node);
    bool processArgs(const QStringList& args, Cursor& cursor, Node*& node);
    bool processOptions(const QStringList& args, Cursor& cursor, Node* node);
    void printVersion();
    void printHelp(QStringList args, const Node* node);

    bool m_withHelp = false;
    bool m_withVersion = false;
    QString m_description;
    QString m_generalErrorMessage;
    Node m_parseTree;
    // Both lists are in the order met; the options are copies carrying the given value.
    QList<CommandArgument> m_foundArgs;
    QList<CommandOption> m_foundOptions;
    QTextStream m_out;
    QTextStream m_err;
};
