// Every resource path written in the client's and the core's sources is in the program's
// resources: a literal path must be there as a file (or, ending in "/", as a folder); a path
// made with arguments ("%1") must match at least one file. No two resource files of the program
// (its libraries and those it loads) share a path: the first one registered would hide the other.
#include "YqTargetGraph.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

namespace {

struct Use {
    QString path;   // as ":/res/..."
    QString source; // file:line
};

// The resource paths named in the sources below `root`'s client/ and core/ folders.
QList<Use> namedPaths(const QString& root)
{
    static const QRegularExpression named(QStringLiteral(R"(:/?res/[A-Za-z0-9_./%-]*)"));
    QList<Use> uses;
    for (const char* folder : {"client", "core"}) {
        QDirIterator files(root + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly))
                continue;
            int line = 0;
            while (!in.atEnd()) {
                ++line;
                const QString text = QString::fromUtf8(in.readLine());
                QRegularExpressionMatchIterator found = named.globalMatch(text);
                while (found.hasNext()) {
                    QString path = found.next().captured(0);
                    // Comments name the trees ("/res/...") rather than files.
                    if (path.contains(QLatin1String("..")))
                        continue;
                    path = QStringLiteral(":/") + path.mid(path.startsWith(QLatin1String(":/")) ? 2 : 1);
                    uses.append({path, QDir(root).relativeFilePath(file) + QLatin1Char(':') + QString::number(line)});
                }
            }
        }
    }
    return uses;
}

QStringList everyResourceFile()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

bool present(const QString& path, const QStringList& files)
{
    if (path.contains(QLatin1Char('%'))) {
        QStringList pieces;
        for (const QString& piece : path.split(QRegularExpression(QStringLiteral(R"(%\d)"))))
            pieces << QRegularExpression::escape(piece);
        const QString pattern = pieces.join(QStringLiteral("[^/]+"));
        const QRegularExpression made(QRegularExpression::anchoredPattern(pattern));
        for (const QString& file : files)
            if (made.match(file).hasMatch())
                return true;
        return false;
    }
    if (path.endsWith(QLatin1Char('/')))
        return QFileInfo(path).isDir();
    return QFileInfo(path).isFile();
}

// The libraries of this tree that @p program loads ("libX.so" for target X), read with readelf:
// the target graph leaves out the ones linked only to be loaded (the screen capture's).
QStringList loadedTargetsOf(const QString& program, QString* error)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    if (!readelf.waitForFinished(30000) || readelf.exitStatus() != QProcess::NormalExit || readelf.exitCode() != 0) {
        *error = QStringLiteral("readelf -d %1 failed: %2").arg(program, QString::fromLocal8Bit(readelf.readAllStandardError()));
        return {};
    }
    static const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\).*\[lib([^\]/]+)\.so[^\]]*\])"));
    QStringList targets;
    for (const QByteArray& line : readelf.readAllStandardOutput().split('\n')) {
        const QRegularExpressionMatch match = needed.match(QString::fromUtf8(line));
        if (match.hasMatch())
            targets << match.captured(1);
    }
    return targets;
}

// The resource files (.qrc) that the targets' closure in the build's target graph is built with:
// those among the sources, and those behind the sources qt5_add_resources generates
// ("qrc_<name>.cpp" from "<name>.qrc" in the target's folder or beside the generated file).
QStringList resourceFilesOf(const QString& graphPath, const QStringList& roots, QString* error)
{
    static const QRegularExpression generated(QStringLiteral("(^|/)qrc_([^/]+)\\.cpp$"));
    QSet<QString> found;
    *error = YqTargetGraph::walk(graphPath, roots, [&found](const YqTargetGraph::Row& row, const QString& path) {
        if (path.endsWith(QLatin1String(".qrc"))) {
            found.insert(path);
            return;
        }
        const QRegularExpressionMatch made = generated.match(path);
        if (!made.hasMatch())
            return;
        const QString qrc = made.captured(2) + QStringLiteral(".qrc");
        for (const QString& candidate : {QDir(row.folder).absoluteFilePath(qrc), QFileInfo(path).dir().absoluteFilePath(qrc)}) {
            if (QFileInfo::exists(candidate)) {
                found.insert(QDir::cleanPath(candidate));
                return;
            }
        }
    });
    QStringList sorted(found.begin(), found.end());
    sorted.sort();
    return sorted;
}

struct Entry {
    QString path; // ":/..." (with "[lang]" before it for a language's own files)
    QString file; // the resource file and the file it names
};

// The entries of one resource file, or the reason it cannot be read.
QList<Entry> entriesOf(const QString& qrcPath, QString* error)
{
    QFile qrc(qrcPath);
    if (!qrc.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + qrcPath;
        return {};
    }
    QList<Entry> entries;
    QXmlStreamReader xml(&qrc);
    QString prefix;
    QString lang;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("qresource")) {
            prefix = xml.attributes().value(QLatin1String("prefix")).toString();
            lang = xml.attributes().value(QLatin1String("lang")).toString();
        } else if (xml.name() == QLatin1String("file")) {
            const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
            const QString file = xml.readElementText().trimmed();
            const QString path = QDir::cleanPath(QStringLiteral("/") + prefix + QLatin1Char('/') + (alias.isEmpty() ? file : alias));
            entries.append({(lang.isEmpty() ? QString() : QLatin1Char('[') + lang + QLatin1Char(']')) + QLatin1Char(':') + path,
                            qrcPath + QStringLiteral(" (") + file + QLatin1Char(')')});
        }
    }
    if (xml.hasError())
        *error = qrcPath + QStringLiteral(": ") + xml.errorString();
    return entries;
}

} // namespace

class TestAppResources : public QObject
{
    Q_OBJECT
private slots:
    void everyNamedPathIsThere();
    void noTwoFilesShareAPath();
};

void TestAppResources::everyNamedPathIsThere()
{
    const QString root = qEnvironmentVariable("YQ_SOURCE_DIR");
    QVERIFY2(QFileInfo(root + QStringLiteral("/client")).isDir(), "YQ_SOURCE_DIR is not the source tree");
    const QList<Use> uses = namedPaths(root);
    // The scan finds what it is meant to find: pictures the classroom surely shows.
    QVERIFY2(uses.size() > 100, qPrintable(QString::number(uses.size())));
    const QStringList files = everyResourceFile();
    QStringList missing;
    QSet<QString> seen;
    for (const Use& use : uses) {
        if (!present(use.path, files) && !seen.contains(use.path)) {
            seen.insert(use.path);
            missing << use.path + QStringLiteral(" (") + use.source + QLatin1Char(')');
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("\n") + missing.join(QLatin1Char('\n'))));
}

void TestAppResources::noTwoFilesShareAPath()
{
    QString error;
    const QString build = qEnvironmentVariable("YQ_BINARY_DIR");
    const QStringList loaded = loadedTargetsOf(build + QStringLiteral("/bin/YqYavClient"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(loaded.contains(QLatin1String("yqScreenShot")), qPrintable(loaded.join(QLatin1Char(' '))));
    const QStringList qrcs = resourceFilesOf(build + QStringLiteral("/target-graph.tsv"),
                                             QStringList{QStringLiteral("YqYavClient")} + loaded, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The scan reaches the libraries' resources, the generated ones and the screen capture's.
    for (const char* expected : {"/webview/webview_res.qrc", "/client/activities/redpackets/res/redpackets_res.qrc",
                                 "/client/shell/res/language/language_res.qrc", "/screencapture/graphics.qrc"}) {
        const bool listed = std::any_of(qrcs.cbegin(), qrcs.cend(),
                                        [expected](const QString& qrc) { return qrc.endsWith(QLatin1String(expected)); });
        QVERIFY2(listed, expected);
    }
    QHash<QString, QStringList> filesAt;
    QStringList order;
    for (const QString& qrc : qrcs) {
        for (const Entry& entry : entriesOf(qrc, &error)) {
            if (!filesAt.contains(entry.path))
                order << entry.path;
            filesAt[entry.path] << entry.file;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    QVERIFY2(filesAt.size() > 100, qPrintable(QString::number(filesAt.size())));
    QStringList shared;
    for (const QString& path : qAsConst(order)) {
        if (filesAt.value(path).size() > 1)
            shared << path + QStringLiteral(":\n    ") + filesAt.value(path).join(QStringLiteral("\n    "));
    }
    QVERIFY2(shared.isEmpty(), qPrintable(QStringLiteral("\n") + shared.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestAppResources)
#include "tst_appresources.moc"
