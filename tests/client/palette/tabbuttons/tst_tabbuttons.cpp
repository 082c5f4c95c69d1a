// The courseware tab (its rotated name, tool tip, looks and close glyph) and the answer button's
// dot, from their pixels.
#include "CCoursewareBtn.h"
#include "CRoundButton.h"
#include "PaletteTestKit.h"

#include <QTextDocument>
#include <QtTest>

using namespace widgettest;

namespace {
const QColor kInactive(41, 41, 41);
const QColor kActive(92, 92, 92);

// Rows of the name label (0 at its top) that hold white ink.
QPair<int, int> inkRows(const QImage& image, const QRect& area)
{
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (pixelsNear(image, QRect(area.left(), y, area.width(), 1), Qt::white, 90) > 0) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return {first, last};
}
} // namespace

class TestTabButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }
    void nameRunsBottomToTop_data();
    void nameRunsBottomToTop();
    void nameReadsFromTheBottom();
    void toolTipHoldsWholeName_data();
    void toolTipHoldsWholeName();
    void looksAndCloseGlyph();
    void answerDot();
};

void TestTabButtons::nameRunsBottomToTop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short") << "Unit 1" << false;
    QTest::newRow("long") << "A very long document name for the fractions unit.pdf" << true;
}

void TestTabButtons::nameRunsBottomToTop()
{
    QFETCH(QString, name);
    QFETCH(bool, elided);
    CCoursewareBtn tab;
    tab.SetDocName(name);
    QCOMPARE(tab.size(), QSize(35, 170));
    CCourseNameLabel* label = tab.nameLabel();
    QCOMPARE(label->geometry(), QRect(0, 30, 35, 125));
    QCOMPARE(label->name(), name);

    const QImage image = painted(label);
    saveShot(&tab, QStringLiteral("tab-%1").arg(QTest::currentDataTag()));
    // Rotated text: the ink lies in a narrow column at the 24 px baseline (descenders a little past it), spread along the height.
    const QPair<int, int> rows = inkRows(image, image.rect());
    QVERIFY(rows.first >= 0);
    QCOMPARE(pixelsNear(image, QRect(29, 0, 6, 125), Qt::white, 90), 0);
    QVERIFY(pixelsNear(image, QRect(8, 0, 17, 125), Qt::white, 90) > 0);
    if (elided) {
        // Starts at the bottom edge and fills the height.
        QVERIFY2(rows.second >= 122, qPrintable(QString::number(rows.second)));
        QVERIFY(rows.first <= 8);
    } else {
        // Centred along the height.
        const int above = rows.first;
        const int below = 124 - rows.second;
        QVERIFY2(qAbs(above - below) <= 3, qPrintable(QStringLiteral("%1 / %2").arg(above).arg(below)));
        QVERIFY(above > 20);
    }
}

void TestTabButtons::nameReadsFromTheBottom()
{
    // Heavy letters first, light dots last: read bottom to top, the ink gathers at the bottom.
    CCoursewareBtn tab;
    tab.SetDocName(QStringLiteral("MMMM......"));
    const QImage image = painted(tab.nameLabel());
    const QPair<int, int> rows = inkRows(image, image.rect());
    const int middle = (rows.first + rows.second) / 2;
    const int top = pixelsNear(image, QRect(0, rows.first, 35, middle - rows.first), Qt::white, 90);
    const int bottom = pixelsNear(image, QRect(0, middle, 35, rows.second - middle + 1), Qt::white, 90);
    QVERIFY2(bottom > 2 * top, qPrintable(QStringLiteral("%1 / %2").arg(top).arg(bottom)));
}

void TestTabButtons::toolTipHoldsWholeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shownText");
    QTest::newRow("plain") << "A very long document name for the fractions unit.pdf"
                           << "A very long document name for the fractions unit.pdf";
    QTest::newRow("markup shown as typed") << "<b>Bold</b> & notes.pdf" << "<b>Bold</b> & notes.pdf";
}

void TestTabButtons::toolTipHoldsWholeName()
{
    QFETCH(QString, name);
    QFETCH(QString, shownText);
    CCoursewareBtn tab;
    tab.SetDocName(name);
    // What the tool tip shows: rich text is rendered, so read it back as plain text.
    QTextDocument document;
    if (Qt::mightBeRichText(tab.toolTip()))
        document.setHtml(tab.toolTip());
    else
        document.setPlainText(tab.toolTip());
    QCOMPARE(document.toPlainText(), shownText);
    QCOMPARE(tab.property("m_strDocName").toString(), name);
}

void TestTabButtons::looksAndCloseGlyph()
{
    QWidget host;
    host.resize(100, 200);
    auto* tab = new CCoursewareBtn(&host);
    tab->move(10, 10);
    tab->SetDocName(QStringLiteral("slides.pptx"));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    const QRect background(2, 2, 3, 3);
    QVERIFY(pixelsNear(painted(tab), background, kInactive, 3) == 9);
    tab->SetActiveFlag(true);
    QVERIFY(pixelsNear(painted(tab), background, kActive, 3) == 9);
    QCOMPARE(tab->property("m_bActiveFlag").toBool(), true);

    for (bool active : {true, false}) {
        tab->SetActiveFlag(active);
        QVERIFY(tab->closeButton()->isHidden());
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(tab, &enter);
        QVERIFY(!tab->closeButton()->isHidden());
        QCOMPARE(tab->closeButton()->geometry(), QRect(10, 15, 13, 13));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(tab, &leave);
        QVERIFY(tab->closeButton()->isHidden());
        QVERIFY(pixelsNear(painted(tab), background, active ? kActive : kInactive, 3) == 9);
    }
}

void TestTabButtons::answerDot()
{
    AnswerFormBtn button;
    button.resize(60, 26);
    CRoundButton* dot = button.dot();
    QCOMPARE(dot->geometry(), QRect(4, 10, 5, 5));
    QVERIFY(dot->isHidden());

    button.SetActiveFlag(true);
    QVERIFY(!dot->isHidden());
    QCOMPARE(dot->renderColor().toLower(), QStringLiteral("#7fff00"));
    // The dot is visible: its centre is green, its corners are not.
    QImage image(dot->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    dot->render(&image);
    QCOMPARE(QColor(image.pixel(2, 2)), QColor(0x7f, 0xff, 0x00));
    QVERIFY(QColor(image.pixel(0, 0)) != QColor(0x7f, 0xff, 0x00));

    button.SetActiveFlag(false);
    QVERIFY(dot->isHidden());
    QCOMPARE(button.property("m_bActive").toBool(), false);
}

QTEST_MAIN(TestTabButtons)
#include "tst_tabbuttons.moc"
