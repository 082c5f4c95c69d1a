// The icon font the client registers (":res/font/iconfont.ttf" through YavClientGlobal) against
// the code points the sources use and the meanings of client/shellbase/res/font/iconfont-codepoints.txt.
#include "YavClientGlobal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The private use area of the basic plane, 6400 code points. Each fits in one 16-bit QChar, which
// the conversions through ushort below rely on.
constexpr uint kFirstPrivate = 0xE000;
constexpr uint kLastPrivate = 0xF8FF;

bool isPrivate(uint code)
{
    return code >= kFirstPrivate && code <= kLastPrivate;
}

// Four hex digits in upper case, the same form as in the table: 0xe6b1 gives "U+E6B1".
QString codeName(uint code)
{
    return QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

// Every private-use code point written in a source text, each with the lines it is on. The forms:
// hex literals (QChar(0xE6B1), const ushort k = 0xe6b1u), \u and \U escapes, UTF-8 byte escapes
// ("\xee\x9a\xb1"), HTML and XML character references, QChar of a decimal number, the character
// itself, and CSS escapes ("\e6b1") in style sheets and pages.
QMap<uint, QList<int>> scanText(const QString& text, const QString& suffix)
{
    // Exactly four digits and no name character in front: 0xE6E6E6 and x0xE6B1 are passed over,
    // while 0xe67du matches because u is not a hex digit.
    static const QRegularExpression hexLiteral(QStringLiteral("(?<![0-9A-Za-z_])0[xX]([0-9A-Fa-f]{4})(?![0-9A-Fa-f])"));
    static const QRegularExpression unicodeEscape(QStringLiteral("(?<!\\\\)\\\\(?:u|U0000)([0-9A-Fa-f]{4})(?![0-9A-Fa-f])"));
    // The area from U+E000 to U+F8FF is coded with the lead bytes EE and EF, each followed by two
    // bytes from 80 to BF.
    static const QRegularExpression utf8Escape(QStringLiteral(
        "\\\\x([eE][eEfF])\\\\x([89aAbB][0-9a-fA-F])\\\\x([89aAbB][0-9a-fA-F])(?![0-9a-fA-F])"));
    static const QRegularExpression hexReference(QStringLiteral("&#[xX]([0-9A-Fa-f]{4});"));
    // The area runs from 57344 to 63743 in decimal, so five digits are enough.
    static const QRegularExpression decimalReference(QStringLiteral("&#([0-9]{5});"));
    // Decimal numbers count only inside QChar( ), with or without ushort( ). A bare 60000 is
    // 0xEA60 and would otherwise look like an icon.
    static const QRegularExpression decimalChar(QStringLiteral("QChar\\s*\\(\\s*(?:ushort\\s*\\(\\s*)?([0-9]{5})(?![0-9])"));
    // Tried only for the suffixes listed next. In C++ a backslash and f is a form feed, so "\feed"
    // there would be taken for U+FEED or a similar code.
    static const QRegularExpression cssEscape(QStringLiteral("\\\\([eEfF][0-9A-Fa-f]{3})(?![0-9A-Fa-f])"));
    static const QStringList styleSuffixes{QStringLiteral("css"), QStringLiteral("qss"), QStringLiteral("less"),
                                           QStringLiteral("scss"), QStringLiteral("html"), QStringLiteral("htm")};

    QMap<uint, QList<int>> found;
    // All forms end here, so this is where values outside the private area are dropped, for
    // example 0xFFFD, which the hex pattern does match. A code point written twice on one line is
    // noted once.
    auto add = [&](uint code, int offset) {
        if (!isPrivate(code))
            return;
        const int line = text.leftRef(offset).count(QLatin1Char('\n')) + 1;
        if (!found[code].contains(line))
            found[code].append(line);
    };
    // Serves the patterns whose first group is the whole number; UTF-8 escapes have three groups
    // and are put together separately below.
    auto scan = [&](const QRegularExpression& pattern, int base) {
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            add(m.captured(1).toUInt(nullptr, base), m.capturedStart());
        }
    };
    scan(hexLiteral, 16);
    scan(unicodeEscape, 16);
    scan(hexReference, 16);
    scan(decimalReference, 10);
    scan(decimalChar, 10);
    if (styleSuffixes.contains(suffix.toLower()))
        scan(cssEscape, 16);
    for (auto it = utf8Escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const uint b0 = m.captured(1).toUInt(nullptr, 16), b1 = m.captured(2).toUInt(nullptr, 16),
                   b2 = m.captured(3).toUInt(nullptr, 16);
        // Joins the payload bits of a three-byte sequence. EE 9A B1 gives E000, 680 and 31 in hex,
        // together U+E6B1.
        add(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F), m.capturedStart());
    }
    // Looking at single 16-bit units is enough: the surrogates of higher characters lie in D800 to
    // DFFF, just below the area.
    for (int i = 0; i < text.size(); ++i)
        if (isPrivate(text.at(i).unicode()))
            add(text.at(i).unicode(), i);
    return found;
}

const QStringList& sourceSuffixes()
{
    static const QStringList suffixes{
        QStringLiteral("cpp"), QStringLiteral("cc"),  QStringLiteral("cxx"), QStringLiteral("c"),   QStringLiteral("h"),
        QStringLiteral("hh"),  QStringLiteral("hpp"), QStringLiteral("hxx"), QStringLiteral("mm"),  QStringLiteral("m"),
        QStringLiteral("ui"),  QStringLiteral("qml"), QStringLiteral("js"),  QStringLiteral("css"), QStringLiteral("qss"),
        QStringLiteral("less"), QStringLiteral("scss"), QStringLiteral("html"), QStringLiteral("htm")};
    return suffixes;
}

// The program's sources below root: tests, hidden folders, build trees and installed packages are
// not the program.
void scanTree(const QString& dir, const QString& root, QMap<uint, QStringList>& uses, int& files)
{
    const QDir here(dir);
    // A folder with this file is a CMake build tree. Generated sources in it would repeat the code
    // points of the real ones.
    if (here.exists(QStringLiteral("CMakeCache.txt")))
        return;
    for (const QFileInfo& entry : here.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString relative = QDir(root).relativeFilePath(entry.absoluteFilePath());
        // Linked folders are left out, since a link to a parent would make the recursion go round
        // and others would be read twice.
        if (entry.fileName().startsWith(QLatin1Char('.')) || (entry.isDir() && entry.isSymLink()))
            continue;
        if (entry.isDir()) {
            // "tests" is compared with the path from the root, so only the top folder of that name
            // is skipped; node_modules is skipped at each depth.
            if (relative == QLatin1String("tests") || entry.fileName() == QLatin1String("node_modules"))
                continue;
            // The root is handed on unchanged, so that paths in the messages stay relative to it
            // at each level.
            scanTree(entry.absoluteFilePath(), root, uses, files);
            continue;
        }
        if (!sourceSuffixes().contains(entry.suffix()))
            continue;
        QFile file(entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Counts files that could be opened. The caller uses the number to notice a scan that went
        // over the wrong folder.
        ++files;
        const QMap<uint, QList<int>> found = scanText(QString::fromUtf8(file.readAll()), entry.suffix());
        // Turns the line numbers of one file into "path:line" entries and adds them to those of
        // the files read before.
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            for (int line : it.value())
                uses[it.key()].append(QStringLiteral("%1:%2").arg(relative).arg(line));
    }
}

struct TableEntry
{
    uint code = 0;
    QString meaning;
    // Line in the listing, kept so that a failure message can point to it.
    int line = 0;
};

// Draws one glyph in white on a black square whose side is the font's pixel size. Parts outside
// the square are cut off.
QImage rasterise(const QRawFont& raw, quint32 glyph)
{
    const int side = qRound(raw.pixelSize());
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A glyph path has its origin on the baseline with y growing downwards, so the glyph mostly
    // has negative y. Moving down by the ascent brings it into the picture.
    painter.translate(0, raw.ascent());
    painter.fillPath(raw.pathForGlyph(glyph), Qt::white);
    painter.end();
    return image;
}

// Pixels on in one picture and off in the other.
int differingPixels(const QImage& a, const QImage& b)
{
    // Both pictures must have the same size, as only the first one's is used; rasterise gives that
    // when both come from the same raw font. A value above 127 counts as on, which keeps faint
    // antialiased edges out of the count.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* ra = a.constScanLine(y);
        const uchar* rb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            count += (ra[x] > 127) != (rb[x] > 127);
    }
    return count;
}

} // namespace

// Every problem on a line of its own (a check's message is cut short), then the check.
#define VERIFY_NONE(failures)                                                                        \
    do {                                                                                             \
        for (const QString& failure : failures)                                                      \
            qWarning().noquote() << failure;                                                         \
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(failures.size()))); \
    } while (false)

// initTestCase runs once, fills the table members and registers the font; the font tests build on
// that. If it fails, Qt Test does not run the others.
class TestIconFont : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void scannerReadsEveryForm_data();
    void scannerReadsEveryForm();
    void everyCodePointOfTheSourcesIsInTheFont();
    void tableAndFontHoldTheSameGlyphs();
    void differentMeaningsDrawDifferently();
    void screenshot();

private:
    QRawFont rawFont(int pixelSize) const;
    quint32 glyphOf(const QRawFont& raw, uint code) const;

    QString m_sourceDir;
    // In the order of the listing, which screenshot() keeps; m_meanings holds the same entries for
    // look-up by code point.
    QList<TableEntry> m_table;
    QMap<uint, QString> m_meanings;
};

void TestIconFont::initTestCase()
{
    // The environment names the root of the source tree. If it is not set or is wrong, the next
    // check stops the run with the path in the message.
    m_sourceDir = qEnvironmentVariable("YQ_SOURCE_DIR");
    QVERIFY2(QFileInfo(m_sourceDir + QStringLiteral("/client/shellbase")).isDir(), qPrintable(m_sourceDir));
    QFile listing(m_sourceDir + QStringLiteral("/client/shellbase/res/font/iconfont-codepoints.txt"));
    QVERIFY2(listing.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(listing.fileName()));
    // Three columns: the code in upper-case hex, a meaning of lower-case letters and dashes, and a
    // third word. The third is required but not kept.
    static const QRegularExpression entry(QStringLiteral("^U\\+([0-9A-F]{4})\\s+([a-z][a-z-]*)\\s+(\\S+)$"));
    int number = 0;
    while (!listing.atEnd()) {
        // Counted before blank and comment lines are skipped, so the number is the real line of
        // the listing.
        ++number;
        // Keeps what stands before the first #, so a comment may fill a line or follow an entry.
        const QString line = QString::fromUtf8(listing.readLine()).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch m = entry.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("line %1: \"%2\" is not \"U+XXXX meaning recipe\"").arg(number).arg(line)));
        TableEntry item{m.captured(1).toUInt(nullptr, 16), m.captured(2), number};
        QVERIFY2(isPrivate(item.code), qPrintable(line));
        // This keeps the code points in m_table distinct, so the pair test never compares one with
        // itself.
        QVERIFY2(!m_meanings.contains(item.code), qPrintable(QStringLiteral("%1 is listed twice").arg(codeName(item.code))));
        m_meanings.insert(item.code, item.meaning);
        m_table.append(item);
    }
    QVERIFY(!m_table.isEmpty());

    YavClientGlobal::initIconFont();
    const QRawFont raw = rawFont(24);
    QVERIFY(raw.isValid());
    // Qt quietly takes another family when the wanted one is not there. Without the name check,
    // later tests could examine a system font.
    QCOMPARE(raw.familyName(), QStringLiteral("YqIconFont"));
}

// Goes through the client's own getIconFont, so the tests see the font as the program gets it.
QRawFont TestIconFont::rawFont(int pixelSize) const
{
    return QRawFont::fromFont(YavClientGlobal::getIconFont(pixelSize));
}

// Returns 0 if there is no glyph; index 0 is by convention the font's "missing" glyph, so callers
// can treat the result as a yes or no.
quint32 TestIconFont::glyphOf(const QRawFont& raw, uint code) const
{
    if (!raw.supportsCharacter(code))
        return 0;
    const QVector<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(ushort(code))));
    return glyphs.size() == 1 ? glyphs.first() : 0;
}

void TestIconFont::scannerReadsEveryForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QList<uint>>("codes");
    // The texts are source code inside a C++ literal, so quotes and backslashes are escaped once
    // more than in the source they imitate.
    QTest::newRow("QChar of a hex literal") << QStringLiteral("m_btMute->setText(QString(QChar(0xE6B1)));") << QStringLiteral("cpp") << QList<uint>{0xE6B1};
    QTest::newRow("lower case with a suffix") << QStringLiteral("const ushort kStepDown = 0xe67du;") << QStringLiteral("cpp") << QList<uint>{0xE67D};
    QTest::newRow("a table of literals") << QStringLiteral("{0xE752, \"a\"}, {0xE754, \"b\"},") << QStringLiteral("cpp") << QList<uint>{0xE752, 0xE754};
    QTest::newRow("a conditional") << QStringLiteral("QChar(checked ? 0xE6B0 : 0xE6B1)") << QStringLiteral("cpp") << QList<uint>{0xE6B0, 0xE6B1};
    QTest::newRow("\\u escape") << QStringLiteral("QStringLiteral(\"\\uE64C Selecting\")") << QStringLiteral("cpp") << QList<uint>{0xE64C};
    QTest::newRow("\\U escape") << QStringLiteral("u8\"\\U0000e70f\"") << QStringLiteral("cpp") << QList<uint>{0xE70F};
    QTest::newRow("UTF-8 byte escapes") << QStringLiteral("QString::fromUtf8(\"\\xee\\x9a\\xb1\")") << QStringLiteral("cpp") << QList<uint>{0xE6B1};
    QTest::newRow("hex reference") << QStringLiteral("<span>&#xe653;</span>") << QStringLiteral("html") << QList<uint>{0xE653};
    // 59151 is 0xE70F in decimal.
    QTest::newRow("decimal reference") << QStringLiteral("<i>&#59151;</i>") << QStringLiteral("ui") << QList<uint>{0xE70F};
    QTest::newRow("QChar of a decimal") << QStringLiteral("QChar(59151)") << QStringLiteral("cpp") << QList<uint>{0xE70F};
    QTest::newRow("the character itself") << QStringLiteral("setText(\"") + QChar(0xE6DA) + QStringLiteral("\");") << QStringLiteral("cpp") << QList<uint>{0xE6DA};
    QTest::newRow("CSS escape in a style sheet") << QStringLiteral(".x:before{content:\"\\e6dc\";}") << QStringLiteral("css") << QList<uint>{0xE6DC};
    // Each number fails for its own reason: no 0x in front, too many digits, outside the area
    // (0xFFFD and 0x0E6B), a bare decimal, or a letter before the 0x.
    QTest::newRow("colours and other numbers") << QStringLiteral("color:#E6E6E6; 0xE6E6E6; 0xFFFD; 0x0E6B; 60000; x0xE6B1") << QStringLiteral("cpp") << QList<uint>{};
    QTest::newRow("an escaped backslash") << QStringLiteral("\"\\\\uE6B1\"") << QStringLiteral("cpp") << QList<uint>{};
}

void TestIconFont::scannerReadsEveryForm()
{
    QFETCH(QString, text);
    QFETCH(QString, suffix);
    QFETCH(QList<uint>, codes);
    // The keys of a QMap come sorted, so the expected codes have to be given in ascending order.
    // Line numbers are not compared here.
    QCOMPARE(scanText(text, suffix).keys(), codes);
}

// A code point the sources use shows nothing (or a box) unless the font draws it, and has no
// meaning unless the table gives one.
void TestIconFont::everyCodePointOfTheSourcesIsInTheFont()
{
    QMap<uint, QStringList> uses;
    int files = 0;
    scanTree(m_sourceDir, m_sourceDir, uses, files);
    // This check and the next keep the test from passing on an empty scan, after a wrong root or a
    // broken pattern.
    QVERIFY2(files > 100, qPrintable(QString::number(files)));
    QVERIFY2(uses.contains(0xE70C), "the scan found no icon of the sources");
    const QRawFont raw = rawFont(24);
    QStringList failures;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        // Names at most the first three places, with dots for the rest, to keep the message
        // readable.
        const QString where = it.value().mid(0, 3).join(QStringLiteral(", ")) + (it.value().size() > 3 ? QStringLiteral(", ...") : QString());
        const quint32 glyph = glyphOf(raw, it.key());
        if (!glyph)
            failures << QStringLiteral("%1 (%2) has no glyph in the icon font").arg(codeName(it.key()), where);
        else if (raw.pathForGlyph(glyph).isEmpty())
            failures << QStringLiteral("%1 (%2) has an empty glyph").arg(codeName(it.key()), where);
        // Separate from the glyph checks, so one code point can give two messages: one for the
        // font and one for the table.
        if (!m_meanings.contains(it.key()))
            failures << QStringLiteral("%1 (%2) is not in iconfont-codepoints.txt").arg(codeName(it.key()), where);
    }
    VERIFY_NONE(failures);
}

// The committed font is the table's: a glyph for every line, inside the em so that small buttons do
// not clip it, and no private-use glyph that the table does not list.
void TestIconFont::tableAndFontHoldTheSameGlyphs()
{
    const QRawFont raw = rawFont(48);
    QStringList failures;
    for (const TableEntry& item : qAsConst(m_table)) {
        const quint32 glyph = glyphOf(raw, item.code);
        if (!glyph) {
            failures << QStringLiteral("%1 (line %2) has no glyph").arg(codeName(item.code)).arg(item.line);
            continue;
        }
        const QRectF box = raw.pathForGlyph(glyph).boundingRect();
        const qreal advance = raw.advancesForGlyphIndexes(QVector<quint32>{glyph}).value(0).x();
        // The box a glyph may fill, with the baseline at y = 0: from the ascent above to the
        // descent below, and as wide as the glyph's advance.
        const QRectF em(0, -raw.ascent(), advance, raw.ascent() + raw.descent());
        // Tested first, because contains() is false for a null rectangle and a blank glyph would
        // be reported as reaching out of the em. The half pixel of slack in the next test is about
        // 1 % at 48 px.
        if (box.isEmpty())
            failures << QStringLiteral("%1 (line %2) draws nothing").arg(codeName(item.code)).arg(item.line);
        else if (!em.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
            failures << QStringLiteral("%1 (line %2) reaches out of the em").arg(codeName(item.code)).arg(item.line);
    }
    // The other direction: goes through the whole private area to find glyphs that the table does
    // not have.
    for (uint code = kFirstPrivate; code <= kLastPrivate; ++code)
        if (raw.supportsCharacter(code) && !m_meanings.contains(code))
            failures << QStringLiteral("%1 is in the font but not in the table").arg(codeName(code));
    VERIFY_NONE(failures);
}

// Two code points of different meanings never share a drawing: neither the outline nor a picture
// that differs in fewer than 0.5 % of the pixels at 48 px.
void TestIconFont::differentMeaningsDrawDifferently()
{
    const QRawFont raw = rawFont(48);
    const int side = qRound(raw.pixelSize());
    // 48 * 48 / 200 is 11 in whole numbers, so a pair fails with 10 differing pixels or fewer and
    // passes with 11.
    const int alike = side * side / 200;
    QList<uint> codes;
    QMap<uint, QPainterPath> paths;
    QMap<uint, QImage> pictures;
    for (const TableEntry& item : qAsConst(m_table)) {
        const quint32 glyph = glyphOf(raw, item.code);
        if (!glyph)
            continue; // reported by tableAndFontHoldTheSameGlyphs
        // The list and the two maps are filled together, so each code in the list has an outline
        // and a picture.
        codes << item.code;
        paths.insert(item.code, raw.pathForGlyph(glyph));
        pictures.insert(item.code, rasterise(raw, glyph));
    }
    // With fewer than two glyphs the loops below would compare nothing and the test would pass.
    QVERIFY(codes.size() > 1);
    QStringList failures;
    for (int i = 0; i < codes.size(); ++i)
        for (int j = i + 1; j < codes.size(); ++j) {
            const uint a = codes.at(i), b = codes.at(j);
            // Several code points may stand for one meaning, and those are free to share a
            // drawing.
            if (m_meanings.value(a) == m_meanings.value(b))
                continue;
            const QString pair = QStringLiteral("%1 (%2) and %3 (%4)").arg(codeName(a), m_meanings.value(a), codeName(b), m_meanings.value(b));
            // Equal outlines would also give equal pictures; asking for them first yields the more
            // exact message.
            if (paths.value(a) == paths.value(b))
                failures << pair + QStringLiteral(" share one outline");
            else if (differingPixels(pictures.value(a), pictures.value(b)) < alike)
                failures << pair + QStringLiteral(" draw alike");
        }
    VERIFY_NONE(failures);
}

// YQ_SCREENSHOT_DIR=/tmp/shots: every glyph of the table with its code point and meaning.
void TestIconFont::screenshot()
{
    const QString dir = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("YQ_SCREENSHOT_DIR is not set");
    const int columns = 10, cellWidth = 120, cellHeight = 84;
    // The number of rows is rounded up: 25 entries give (25 + 9) / 10 = 3 rows, a sheet of 1200 x
    // 252.
    QImage sheet(columns * cellWidth, (m_table.size() + columns - 1) / columns * cellHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont label;
    label.setPixelSize(11);
    for (int i = 0; i < m_table.size(); ++i) {
        // Entry 23 is in column 3 and row 2, so its cell starts at (360, 168).
        const QRect cell((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth, cellHeight);
        painter.setPen(QColor(0xDD, 0xDD, 0xDD));
        // A one-pixel pen draws a pixel beyond the rectangle's width and height, so it is made
        // smaller to keep the frame inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(QColor(0x33, 0x33, 0x33));
        painter.setFont(YavClientGlobal::getIconFont(40));
        // The cell is 84 high: the icon takes 4 to 48, the code 50 to 64 and the meaning 64 to 78.
        painter.drawText(QRect(cell.left(), cell.top() + 4, cellWidth, 44), Qt::AlignCenter, QString(QChar(ushort(m_table.at(i).code))));
        painter.setFont(label);
        painter.drawText(QRect(cell.left(), cell.top() + 50, cellWidth, 14), Qt::AlignCenter, codeName(m_table.at(i).code));
        painter.drawText(QRect(cell.left(), cell.top() + 64, cellWidth, 14), Qt::AlignCenter, m_table.at(i).meaning);
    }
    painter.end();
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(sheet.save(dir + QStringLiteral("/iconfont-table.png")));
}

QTEST_MAIN(TestIconFont)
#include "tst_iconfont.moc"
