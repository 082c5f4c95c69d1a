// Every resource path written in the client's and the core's sources is in the program's
// resources: a literal path must be there as a file (or, ending in "/", as a folder); a path
// made with arguments ("%1") must match at least one file.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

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

} // namespace

class TestAppResources : public QObject
{
    Q_OBJECT
private slots:
    void everyNamedPathIsThere();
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

QTEST_GUILESS_MAIN(TestAppResources)
#include "tst_appresources.moc"
