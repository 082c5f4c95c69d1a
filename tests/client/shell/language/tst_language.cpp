// The Chinese catalogue against the texts the client translates: lupdate lists every tr() text of
// the sources the client program is built from (read from the build's target graph), and each must
// have its entry in the catalogue the start-up installs. A source with a new text shows that the
// check finds one without an entry.
#include "YavClientStartup.h"
#include "YqTargetGraph.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Text {
    QString context;
    QString source;
    QString comment;
    bool numerus = false;
};

QString describe(const Text& text)
{
    return text.context + QStringLiteral(": \"") + text.source + QLatin1Char('"');
}

// Source files of `target` and of everything it links, as the build's target graph lists them,
// objects of object libraries included.
QStringList sourcesOf(const QString& graphPath, const QString& target, const QString& sourceRoot, QString* error)
{
    const QString buildRoot = QFileInfo(graphPath).absolutePath() + QLatin1Char('/');
    QSet<QString> files;
    *error = YqTargetGraph::walk(graphPath, {target}, [&](const YqTargetGraph::Row&, const QString& path) {
        // Only our own sources: generated files and outside headers carry no texts of ours.
        if (!path.startsWith(sourceRoot) || path.startsWith(buildRoot))
            return;
        if (path.endsWith(QLatin1String(".cpp")) || path.endsWith(QLatin1String(".h")) || path.endsWith(QLatin1String(".ui")))
            files.insert(path);
    });
    if (!error->isEmpty())
        return {};
    QStringList sorted(files.begin(), files.end());
    sorted.sort();
    return sorted;
}

QString lupdateProgram()
{
    const QString named = qEnvironmentVariable("YQ_LUPDATE");
    if (!named.isEmpty())
        return named;
    return QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
}

// The texts lupdate finds in `files`; `error` says why there are none (lupdate missing or failing);
// `warnings` gets what lupdate says about texts it cannot place.
QList<Text> textsOf(const QStringList& files, QString* error, QString* warnings = nullptr)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return {};
    }
    const QString list = dir.filePath(QStringLiteral("sources.lst"));
    const QString ts = dir.filePath(QStringLiteral("found.ts"));
    QFile listFile(list);
    if (!listFile.open(QIODevice::WriteOnly) || listFile.write(files.join(QLatin1Char('\n')).toUtf8() + '\n') < 0) {
        *error = QStringLiteral("cannot write ") + list;
        return {};
    }
    listFile.close();
    const QString program = lupdateProgram();
    if (!QFileInfo(program).isExecutable()) {
        *error = QStringLiteral("lupdate not found at ") + program + QStringLiteral(" (Debian package qttools5-dev-tools)");
        return {};
    }
    QProcess lupdate;
    lupdate.start(program, {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                            QLatin1Char('@') + list, QStringLiteral("-ts"), ts});
    if (!lupdate.waitForFinished(60000) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0) {
        *error = QStringLiteral("lupdate failed: ") + QString::fromLocal8Bit(lupdate.readAllStandardError());
        return {};
    }
    if (warnings)
        *warnings = QString::fromLocal8Bit(lupdate.readAllStandardError()).trimmed();

    QFile found(ts);
    if (!found.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("lupdate wrote no ") + ts;
        return {};
    }
    QList<Text> texts;
    QXmlStreamReader xml(&found);
    QString context;
    Text text;
    // The element whose characters are being read; lupdate writes control characters as
    // <byte value="xd"/> inside them.
    QString* reading = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("context")) {
                context.clear();
            } else if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                text = Text{context, QString(), QString(), xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes")};
            } else if (name == QLatin1String("source")) {
                reading = &text.source;
            } else if (name == QLatin1String("comment")) {
                reading = &text.comment;
            } else if (name == QLatin1String("byte") && reading) {
                QString value = xml.attributes().value(QLatin1String("value")).toString();
                bool ok = false;
                const uint code = value.startsWith(QLatin1Char('x')) ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok, 10);
                if (ok)
                    reading->append(QChar(code));
            }
        } else if (xml.isCharacters() && reading) {
            reading->append(xml.text());
        } else if (xml.isEndElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("source") || name == QLatin1String("comment"))
                reading = nullptr;
            else if (name == QLatin1String("message"))
                texts << text;
        }
    }
    if (xml.hasError())
        *error = QStringLiteral("cannot read lupdate's list: ") + xml.errorString();
    return texts;
}

// The texts without an entry in the catalogue `translator` holds.
QStringList missingIn(const QTranslator& translator, const QList<Text>& texts)
{
    QStringList missing;
    for (const Text& text : texts) {
        const QByteArray context = text.context.toUtf8();
        const QByteArray source = text.source.toUtf8();
        const QByteArray comment = text.comment.toUtf8();
        // An entry whose text stays Chinese as written is still an entry; no entry gives nothing.
        if (translator.translate(context.constData(), source.constData(), comment.isEmpty() ? nullptr : comment.constData(),
                                 text.numerus ? 1 : -1)
                .isEmpty())
            missing << describe(text);
    }
    return missing;
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyTextHasItsEntry();
    void aNewTextWithoutAnEntryIsFound();
    void cleanupTestCase();

private:
    QTranslator m_chinese;
    QStringList m_sources;
};

void TestLanguage::initTestCase()
{
    // The catalogue the program installs at start.
    YavClientStartup::installTranslator(m_chinese);
    QVERIFY2(!m_chinese.isEmpty(), "the start-up installed no catalogue");
    const QString sourceRoot = QDir::cleanPath(qEnvironmentVariable("YQ_SOURCE_DIR")) + QLatin1Char('/');
    const QString binaryRoot = qEnvironmentVariable("YQ_BINARY_DIR");
    QVERIFY2(sourceRoot.size() > 1 && !binaryRoot.isEmpty(), "YQ_SOURCE_DIR and YQ_BINARY_DIR name the trees");
    QString error;
    m_sources = sourcesOf(binaryRoot + QStringLiteral("/target-graph.tsv"), QStringLiteral("YqYavClient"), sourceRoot, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The program's own folder and the room socket's channels are among them.
    QVERIFY(m_sources.contains(sourceRoot + QStringLiteral("client/app/main.cpp")));
    QVERIFY(m_sources.contains(sourceRoot + QStringLiteral("socket/channels/CRandomSelectionSocket.cpp")));
}

void TestLanguage::everyTextHasItsEntry()
{
    QString error;
    QString warnings;
    const QList<Text> texts = textsOf(m_sources, &error, &warnings);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList found;
    for (const Text& text : texts)
        found << describe(text);
    // Texts that pass through a variable are listed where they are written.
    for (const char* text : {"QObject: \"failed to close selector\"", "QObject: \"failed to try compete\"",
                             "QObject: \"failed to select student\"", "CHelpSelfCheck: \"Good\""})
        QVERIFY2(found.contains(QLatin1String(text)), text);
    const QStringList missing = missingIn(m_chinese, texts);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 texts without a Chinese entry:\n").arg(missing.size())
                                           + missing.join(QLatin1Char('\n'))));
    // A text lupdate cannot place (a tr() without a class) is a text the catalogue cannot hold.
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
    // And the catalogue answers as the program asks.
    QCOMPARE(QCoreApplication::translate("QObject", "failed to close selector"), QStringLiteral("关闭随机选人失败"));
}

void TestLanguage::aNewTextWithoutAnEntryIsFound()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString added = dir.filePath(QStringLiteral("CAddedPanel.cpp"));
    QFile file(added);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#include <QWidget>\n"
               "class CAddedPanel : public QWidget\n{\n    Q_OBJECT\npublic:\n"
               "    void show() { setWindowTitle(tr(\"a panel no catalogue knows\")); }\n};\n"
               "QString failure() { return QObject::tr(\"failed to close selector\"); }\n");
    file.close();
    QString error;
    const QStringList before = missingIn(m_chinese, textsOf(m_sources, &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList after = missingIn(m_chinese, textsOf(m_sources + QStringList{added}, &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const QString& text : before)
        after.removeOne(text);
    // The new text is found; the known one in the same file is not.
    QCOMPARE(after, QStringList{"CAddedPanel: \"a panel no catalogue knows\""});
}

void TestLanguage::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_chinese);
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
