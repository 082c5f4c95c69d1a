// The UI colour editor: which colour the wheel edits, previews, and storing on release only.
#include "../iconpicture.h"
#include "../settingsshot.h"
#include "capturebutton.h"
#include "clickablelabel.h"
#include "confighandler.h"
#include "uicoloreditor.h"

#include <QMouseEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

// Each test builds its own editor on the stack and reaches its children by object name through
// parts(). Settings are written through ConfigHandler before the editor is built, because the
// tests expect it to open with the stored colours.
class UIcolorEditorTest : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this before each test and each data row, so colours stored by one row do not
    // reach the next.
    void init() { ConfigHandler().setDefaults(); }

    void builtWithMainSelected();
    void labelsSelect_data();
    void labelsSelect();
    void previewButtonSelects();
    void dragRecoloursOnlySelectedAndStoresOnRelease_data();
    void dragRecoloursOnlySelectedAndStoresOnRelease();
    void selectingKeepsEachPreviewsIcon_data();
    void selectingKeepsEachPreviewsIcon();
    void refreshKeepsSelection();
    void leavesCaptureButtonColourAlone();
    void clickableLabelReportsEveryPress();

private:
    // Plain pointers into the editor's child tree. The editor owns the widgets, so a Parts must
    // not be used after its editor is gone.
    struct Parts {
        QWidget *wheel;
        CaptureButton *main, *contrast;
        ClickableLabel *mainLabel, *contrastLabel;
    };
    static Parts parts(UIcolorEditor &e)
    {
        // The order must follow the declaration order in Parts. Neighbours of the same type, such
        // as main and contrast, would swap without a compile error. A name that is not found gives
        // null.
        return {e.findChild<QWidget *>(QStringLiteral("colorWheel")),
                e.findChild<CaptureButton *>(QStringLiteral("mainColorButton")),
                e.findChild<CaptureButton *>(QStringLiteral("contrastColorButton")),
                e.findChild<ClickableLabel *>(QStringLiteral("mainColorLabel")),
                e.findChild<ClickableLabel *>(QStringLiteral("contrastColorLabel"))};
    }
    // Read through Qt's property system, so the test needs only a QWidget and not the wheel's own
    // type.
    static QColor wheelColor(QWidget *wheel) { return wheel->property("color").value<QColor>(); }
    static bool sameRgb(const QColor &a, const QColor &b)
    {
        // One step per channel is allowed for rounding: 200 matches 199 and 201 but not 198. Alpha
        // is not compared, so tests that care about it check it separately.
        return qAbs(a.red() - b.red()) <= 1 && qAbs(a.green() - b.green()) <= 1 && qAbs(a.blue() - b.blue()) <= 1;
    }
    // A grey label marks the colour that is not selected; the tests expect exactly one of the two
    // labels to be grey.
    static bool isGrey(QLabel *l) { return l->styleSheet().contains(QStringLiteral("gray")); }
    // The preview is drawn with the capture button's sheet: its background is the colour's name.
    static bool shows(CaptureButton *b, const QColor &c)
    {
        // name() gives #rrggbb without alpha, so QColor(222, 222, 222) is looked up as
        // "background-color: #dedede;". The qualified call reads the sheet set on the widget
        // itself, even if CaptureButton has a member of the same name.
        return b->QWidget::styleSheet().contains(QStringLiteral("background-color: %1;").arg(c.name()));
    }
    // With release false the button stays down, so the caller can look at the state in the middle
    // of a drag and must send the release itself.
    static void dragOnWheel(QWidget *wheel, QPoint from, QPoint to, bool release)
    {
        QTest::mousePress(wheel, Qt::LeftButton, {}, from);
        // Built by hand to carry the held button: in a move event button() is NoButton, while
        // buttons() says that the left one is down. sendEvent delivers it at once, so the new
        // colour can be read when this returns.
        QMouseEvent move(QEvent::MouseMove, to, wheel->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wheel, &move);
        if (release)
            QTest::mouseRelease(wheel, Qt::LeftButton, {}, to);
    }
};

void UIcolorEditorTest::builtWithMainSelected()
{
    UIcolorEditor e;
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    Parts p = parts(e);
    // Checked before any use: a renamed child would give null here instead of a crash further
    // down.
    QVERIFY(p.wheel && p.main && p.contrast && p.mainLabel && p.contrastLabel);
    QCOMPARE(e.title(), QStringLiteral("UI Color Editor"));
    QVERIFY(sameRgb(wheelColor(p.wheel), QColor(0, 0, 0)));
    QVERIFY(!isGrey(p.mainLabel));
    QVERIFY(isGrey(p.contrastLabel));
    // Empty store: black at alpha 10 and light grey 222 at alpha 60.
    QVERIFY(shows(p.main, QColor(0, 0, 0)));
    QVERIFY(shows(p.contrast, QColor(222, 222, 222)));
    // The previews show the circle tool's icon, white on the dark main colour, black on the
    // light contrast colour.
    QVERIFY(showsIconFor(static_cast<QAbstractButton *>(p.main)->icon(), QColor(0, 0, 0)));
    // The cast makes icon() resolve to QAbstractButton's getter, which returns the icon set on the
    // button, whatever CaptureButton declares under that name.
    QVERIFY(showsIconFor(static_cast<QAbstractButton *>(p.contrast)->icon(), QColor(222, 222, 222)));
    saveSettingsShot(&e, QStringLiteral("uicoloreditor"));
}

void UIcolorEditorTest::labelsSelect_data()
{
    QTest::addColumn<bool>("twice");
    QTest::newRow("once") << false;
    // The second click lands on a label that is already selected; it must not toggle the selection
    // back.
    QTest::newRow("twice changes nothing more") << true;
}

void UIcolorEditorTest::labelsSelect()
{
    QFETCH(bool, twice);
    // The two colours are far apart in red and blue, so the wheel cannot match both within
    // sameRgb's tolerance.
    ConfigHandler().setUIMainColor(QColor(200, 30, 30, 40));
    ConfigHandler().setUIContrastColor(QColor(20, 90, 220, 60));
    UIcolorEditor e;
    Parts p = parts(e);
    // This editor is not shown: QTest hands the click straight to the label.
    QTest::mouseClick(p.contrastLabel, Qt::LeftButton);
    if (twice)
        QTest::mouseClick(p.contrastLabel, Qt::LeftButton);
    QVERIFY(sameRgb(wheelColor(p.wheel), QColor(20, 90, 220)));
    QVERIFY(isGrey(p.mainLabel));
    QVERIFY(!isGrey(p.contrastLabel));
    // Going back shows that the wheel is loaded again on each change of selection, not just on the
    // first.
    QTest::mouseClick(p.mainLabel, Qt::LeftButton);
    QVERIFY(sameRgb(wheelColor(p.wheel), QColor(200, 30, 30)));
    QVERIFY(!isGrey(p.mainLabel));
    QVERIFY(isGrey(p.contrastLabel));
}

void UIcolorEditorTest::previewButtonSelects()
{
    ConfigHandler().setUIContrastColor(QColor(20, 90, 220, 60));
    UIcolorEditor e;
    Parts p = parts(e);
    // A press without a release: the preview has to select as soon as the button goes down.
    QTest::mousePress(p.contrast, Qt::LeftButton);
    QVERIFY(sameRgb(wheelColor(p.wheel), QColor(20, 90, 220)));
    QVERIFY(isGrey(p.mainLabel));
}

void UIcolorEditorTest::dragRecoloursOnlySelectedAndStoresOnRelease_data()
{
    QTest::addColumn<bool>("contrastSelected");
    QTest::newRow("main") << false;
    QTest::newRow("contrast") << true;
}

void UIcolorEditorTest::dragRecoloursOnlySelectedAndStoresOnRelease()
{
    QFETCH(bool, contrastSelected);
    // The alphas differ, 10 and 60, so a colour stored with the other one's alpha fails the checks
    // after the release.
    const QColor mainBefore(40, 120, 60, 10);
    const QColor contrastBefore(20, 90, 220, 60);
    ConfigHandler().setUIMainColor(mainBefore);
    ConfigHandler().setUIContrastColor(contrastBefore);
    UIcolorEditor e;
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    Parts p = parts(e);
    if (contrastSelected)
        QTest::mouseClick(p.contrastLabel, Qt::LeftButton);
    // From here on the test speaks of the edited and the other colour, so both rows run the same
    // checks with the roles swapped.
    CaptureButton *edited = contrastSelected ? p.contrast : p.main;
    CaptureButton *other = contrastSelected ? p.main : p.contrast;
    const QColor editedBefore = contrastSelected ? contrastBefore : mainBefore;
    const QColor otherBefore = contrastSelected ? mainBefore : contrastBefore;

    // Inside the wheel's square: saturation and value change, so the colour does.
    const QPoint c = p.wheel->rect().center();
    dragOnWheel(p.wheel, c, c + QPoint(6, -4), false);
    const QColor dragged = wheelColor(p.wheel);
    // Without a real change of colour the checks below would pass even if the drag did nothing.
    QVERIFY(!sameRgb(dragged, editedBefore));
    QVERIFY(shows(edited, dragged));
    QVERIFY(shows(other, otherBefore));
    ConfigHandler config;
    QCOMPARE(config.uiMainColorValue(), mainBefore);   // nothing stored during the drag
    QCOMPARE(config.uiContrastColorValue(), contrastBefore);

    // Released where the move ended, so the release itself brings no new position and only the
    // storing is left to see.
    QTest::mouseRelease(p.wheel, Qt::LeftButton, {}, c + QPoint(6, -4));
    const QColor stored = contrastSelected ? ConfigHandler().uiContrastColorValue() : ConfigHandler().uiMainColorValue();
    QVERIFY(sameRgb(stored, wheelColor(p.wheel)));
    QCOMPARE(stored.alpha(), editedBefore.alpha());   // the wheel has no alpha: it is kept
    // The colour that was not selected is compared exactly, alpha included: storing one key must
    // leave the other as it was.
    QCOMPARE(contrastSelected ? ConfigHandler().uiMainColorValue() : ConfigHandler().uiContrastColorValue(),
             otherBefore);
}

void UIcolorEditorTest::selectingKeepsEachPreviewsIcon_data()
{
    QTest::addColumn<bool>("byLabel");
    QTest::newRow("by its label") << true;
    QTest::newRow("by its preview") << false;
}

// Previously the selected preview was re-iconed from the capture buttons' process-wide colour:
// the light contrast preview got a white icon.
void UIcolorEditorTest::selectingKeepsEachPreviewsIcon()
{
    QFETCH(bool, byLabel);
    const QColor processColour = CaptureButton::mainColor();
    // setColor changes state shared by the whole process. The guard puts it back on every way out,
    // including the early return of a failed QVERIFY.
    const auto restore = qScopeGuard([processColour] { CaptureButton::setColor(processColour); });
    CaptureButton::setColor(QColor(0, 0, 0)); // a dark colour for the capture screen's buttons
    UIcolorEditor e;
    e.show();
    Parts p = parts(e);
    // These are the defaults that init() leaves in force, so nothing is stored in this test.
    const QColor mainColour(0, 0, 0);
    const QColor contrastColour(222, 222, 222);
    // The label gets a full click, the preview only a press, which is enough to select it.
    const auto select = [&](CaptureButton *preview, ClickableLabel *label) {
        if (byLabel)
            QTest::mouseClick(label, Qt::LeftButton);
        else
            QTest::mousePress(preview, Qt::LeftButton);
    };
    select(p.contrast, p.contrastLabel);
    QVERIFY(sameRgb(wheelColor(p.wheel), contrastColour));
    QVERIFY(showsIconFor(static_cast<QAbstractButton *>(p.contrast)->icon(), contrastColour));
    QVERIFY(showsIconFor(static_cast<QAbstractButton *>(p.main)->icon(), mainColour));
    saveSettingsShot(&e, QStringLiteral("uicoloreditor-contrast-selected"));
    // Now the process colour is light while the main preview is dark. An icon chosen from the
    // process colour would be wrong here, as it would have been for the light preview above.
    CaptureButton::setColor(QColor(250, 250, 250)); // and a light one
    select(p.main, p.mainLabel);
    QVERIFY(showsIconFor(static_cast<QAbstractButton *>(p.main)->icon(), mainColour));
    QVERIFY(showsIconFor(static_cast<QAbstractButton *>(p.contrast)->icon(), contrastColour));
}

void UIcolorEditorTest::refreshKeepsSelection()
{
    UIcolorEditor e;
    Parts p = parts(e);
    QTest::mouseClick(p.contrastLabel, Qt::LeftButton);
    // Both colours change while the editor is open and contrast is selected. The editor is
    // expected to show them after updateComponents(), with the wheel still on contrast.
    ConfigHandler().setUIMainColor(QColor(10, 200, 10, 30));
    ConfigHandler().setUIContrastColor(QColor(250, 200, 0, 90));
    e.updateComponents();
    QVERIFY(sameRgb(wheelColor(p.wheel), QColor(250, 200, 0)));
    QVERIFY(shows(p.main, QColor(10, 200, 10)));
    QVERIFY(shows(p.contrast, QColor(250, 200, 0)));
    QVERIFY(isGrey(p.mainLabel));
    // A later release stores the refreshed colour, with its alpha, into the contrast key.
    QTest::mouseRelease(p.wheel, Qt::LeftButton, {}, p.wheel->rect().center());
    // Compared exactly, not with sameRgb: a release without a move must not shift the colour by
    // even one step or lose alpha 90.
    QCOMPARE(ConfigHandler().uiContrastColorValue(), QColor(250, 200, 0, 90));
    QCOMPARE(ConfigHandler().uiMainColorValue(), QColor(10, 200, 10, 30));
}

void UIcolorEditorTest::leavesCaptureButtonColourAlone()
{
    // Taken before the editor exists, so both building it and selecting a colour are covered by
    // the comparison at the end.
    const QColor before = CaptureButton::mainColor();
    ConfigHandler().setUIMainColor(QColor(1, 2, 3));
    ConfigHandler().setUIContrastColor(QColor(4, 5, 6));
    UIcolorEditor e;
    QTest::mouseClick(parts(e).contrastLabel, Qt::LeftButton);
    QCOMPARE(CaptureButton::mainColor(), before);
}

void UIcolorEditorTest::clickableLabelReportsEveryPress()
{
    ClickableLabel label(QStringLiteral("x"));
    QSignalSpy spy(&label, &ClickableLabel::clicked);
    QTest::mousePress(&label, Qt::LeftButton);
    // Right and middle presses count too, and no release is sent: three presses give three clicked
    // signals.
    QTest::mousePress(&label, Qt::RightButton);
    QTest::mousePress(&label, Qt::MiddleButton);
    QCOMPARE(spy.count(), 3);
}

// Supplies main() with a QApplication, which widgets need. The moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(UIcolorEditorTest)
#include "tst_uicoloreditor.moc"
