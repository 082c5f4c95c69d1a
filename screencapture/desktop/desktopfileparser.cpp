/*
 * Reads application entries line by line into a list, answers queries by category, and splits an
 * Exec value into program and arguments. processDirectory() fills m_appList through
 * parseDesktopFile(), so it has to run before the category queries give anything. Keys are matched
 * by how a line begins, and an entry that lacks a needed key is reported through ok and not added.
 */
#include "desktopfileparser.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTextCodec>

DesktopFileParser::DesktopFileParser()
{
    // For the locale de_DE the keys become Name[de_DE] and Name[de], and the same for Comment.
    const QString locale = QLocale().name();
    const QString localeShort = locale.left(2);
    m_localeName = QStringLiteral("Name[%1]").arg(locale);
    m_localeDescription = QStringLiteral("Comment[%1]").arg(locale);
    m_localeNameShort = QStringLiteral("Name[%1]").arg(localeShort);
    m_localeDescriptionShort = QStringLiteral("Comment[%1]").arg(localeShort);
    m_defaultIcon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
}

namespace {

// Fills lines only when the whole file is within the limit and decodes as UTF-8; on false they
// stay untouched.
bool readUtf8Lines(const QString& fileName, QStringList& lines)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    if (file.size() > DesktopFileParser::maxFileSize)
        return false;
    // Asks for one byte more than allowed: size() can be too small for a file that is growing or
    // has no fixed size, and the extra byte shows it.
    const QByteArray bytes = file.read(DesktopFileParser::maxFileSize + 1);
    if (bytes.size() > DesktopFileParser::maxFileSize)
        return false;
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0)
        return false;
    lines = text.split(QLatin1Char('\n'));
    return true;
}

} // namespace

DesktopAppData DesktopFileParser::parseDesktopFile(const QString& fileName, bool& ok) const
{
    DesktopAppData res;
    ok = true;
    QStringList lines;
    if (!readUtf8Lines(fileName, lines)) {
        ok = false;
        return res;
    }

    // Without the group header i runs past the end, the loop below does nothing, and the empty
    // exec makes ok false.
    int i = 0;
    while (i < lines.size() && lines.at(i) != QLatin1String("[Desktop Entry]"))
        ++i;
    ++i;

    // Once a localized text is found it stays; a plain Name= or Comment= counts only until then,
    // so it does not matter whether the plain or the localized line comes first.
    bool nameLocaleSet = false;
    bool descriptionLocaleSet = false;
    bool isApplication = false;
    for (; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const int eq = line.indexOf(QLatin1Char('='));
        const QString value = (eq < 0 ? line : line.mid(eq + 1)).trimmed();

        if (line.startsWith(QLatin1String("Icon"))) {
            res.icon = QIcon::fromTheme(value, m_defaultIcon);
        } else if (!nameLocaleSet && line.startsWith(QLatin1String("Name"))) {
            if (line.startsWith(m_localeName) || line.startsWith(m_localeNameShort)) {
                res.name = value;
                nameLocaleSet = true;
            } else if (line.startsWith(QLatin1String("Name="))) {
                res.name = value;
            }
        } else if (!descriptionLocaleSet && line.startsWith(QLatin1String("Comment"))) {
            if (line.startsWith(m_localeDescription) || line.startsWith(m_localeDescriptionShort)) {
                res.description = value;
                descriptionLocaleSet = true;
            } else if (line.startsWith(QLatin1String("Comment="))) {
                res.description = value;
            }
        } else if (line.startsWith(QLatin1String("Exec"))) {
            // An Exec without a percent sign has no place for a file, so the entry is refused.
            if (!line.contains(QLatin1Char('%'))) {
                ok = false;
                break;
            }
            res.exec = value;
        } else if (line.startsWith(QLatin1String("Type"))) {
            if (line.contains(QLatin1String("Application")))
                isApplication = true;
        } else if (line.startsWith(QLatin1String("Categories"))) {
            // A closing semicolon leaves an empty last item: "Graphics;Viewer;" gives "Graphics",
            // "Viewer" and an empty string.
            res.categories = line.mid(eq + 1).split(QLatin1Char(';'));
        } else if (line == QLatin1String("NoDisplay=true")) {
            ok = false;
            break;
        } else if (line == QLatin1String("Terminal=true")) {
            res.inTerminal = true;
        } else if (line.startsWith(QLatin1Char('['))) {
            // The next group, such as an action, may have its own Name and Exec, which must not
            // replace these.
            break;
        }
    }
    // Also reached after a break, so res may be half filled when ok is false.
    if (res.exec.isEmpty() || !isApplication || res.name.isEmpty())
        ok = false;
    return res;
}

// Tries the files of this folder, not of its subfolders, and adds to what earlier calls found.
// Returns how many this call added.
int DesktopFileParser::processDirectory(const QDir& dir)
{
    const QStringList entries = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    int added = 0;
    for (const QString& entry : entries) {
        bool ok = false;
        const DesktopAppData app = parseDesktopFile(dir.absoluteFilePath(entry), ok);
        if (ok) {
            m_appList.append(app);
            ++added;
        }
    }
    return added;
}

QVector<DesktopAppData> DesktopFileParser::getAppsByCategory(const QString& category) const
{
    QVector<DesktopAppData> res;
    for (const DesktopAppData& app : m_appList) {
        if (app.categories.contains(category))
            res.append(app);
    }
    return res;
}

// An application in several of the categories appears under each; a category without applications
// gets no key.
QMap<QString, QVector<DesktopAppData>> DesktopFileParser::getAppsByCategory(const QStringList& categories) const
{
    QMap<QString, QVector<DesktopAppData>> res;
    for (const DesktopAppData& app : m_appList) {
        for (const QString& category : categories) {
            if (app.categories.contains(category))
                res[category].append(app);
        }
    }
    return res;
}

QStringList expandDesktopExec(const QString& exec, const QString& file, const QString& iconName,
                              const QString& name)
{
    QStringList args;
    QString word;
    // Tells an empty word from no word: a pair of quotes alone gives an empty argument, while %f
    // with no file gives none. Expanded text is not split again, so with the file "/tmp/a b.png"
    // the value "view %f" becomes "view" and "/tmp/a b.png".
    bool inWord = false;
    bool quoted = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()
                       && QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                word += exec.at(++i);
            } else if (c == QLatin1Char('%')) {
                // Field codes are not allowed inside quotes; only a literal "%%" is.
                if (i + 1 < exec.size() && exec.at(i + 1) == QLatin1Char('%')) {
                    word += c;
                    ++i;
                } else {
                    return QStringList();
                }
            } else {
                word += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                args << word;
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            const QChar code = exec.at(++i);
            switch (code.toLatin1()) {
            case '%': word += code; inWord = true; break;
            case 'f': case 'F': case 'u': case 'U':
                if (!file.isEmpty()) {
                    word += file;
                    inWord = true;
                }
                break;
            case 'i':
                // Adds two arguments of its own, so it counts only at the start of a word.
                if (!iconName.isEmpty() && !inWord)
                    args << QStringLiteral("--icon") << iconName;
                break;
            case 'c':
                word += name;
                inWord = true;
                break;
            default:
                // %d %D %n %N %v %m %k and unknown codes expand to nothing.
                break;
            }
        } else if (c == QLatin1Char('%')) {
            // A lone percent sign at the very end is dropped.
            break;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return QStringList();
    if (inWord)
        args << word;
    return args;
}
