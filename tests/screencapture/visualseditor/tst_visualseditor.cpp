// The interface page: the opacity slider's mapping and debounce, and the button list.
#include "../iconpicture.h"
#include "../settingsshot.h"
#include "buttonlistview.h"
#include "capturebutton.h"
#include "capturetool.h"
#include "confighandler.h"
#include "extendedslider.h"
#include "toolfactory.h"
#include "visualseditor.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using B = CaptureButton;
// Lets the list of button types travel in a QVariant, as QTest's data columns and QFETCH need.
Q_DECLARE_METATYPE(QVector<CaptureButton::ButtonType>)

class VisualsEditorTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { ConfigHandler().setDefaults(); }

    void sliderMapping_data();
    void sliderMapping();
    void labelFromTheStart();
    void dragStoresOnceAfterPause();
    void pauseInDragStoresReachedValue();
    void userChangesAreStored_data();
    void userChangesAreStored();
    void refreshStoresNothing();
    void defaultButtonsTicked();
    void rowsAreIterableTypes();
    void rowsShowTheirToolsIcons_data();
    void rowsShowTheirToolsIcons();
    void tickAndUntick_data();
    void tickAndUntick();
    void selectAllTicksAndStoresAll();
    void screenshot();

private:
    // The helpers find the page's children by object name and give null if the name is missing.
    static ExtendedSlider *slider(QWidget *w) { return w->findChild<ExtendedSlider *>(QStringLiteral("opacitySlider")); }
    static QLabel *label(QWidget *w) { return w->findChild<QLabel *>(QStringLiteral("opacityLabel")); }
    static ButtonListView *list(QWidget *w) { return w->findChild<ButtonListView *>(QStringLiteral("buttonList")); }
    // Asks the settings file itself whether the key is there; an opacity value read through
    // ConfigHandler does not tell a stored one from a default.
    static bool opacityStored() { return QSettings(ConfigHandler().configFilePath(), QSettings::IniFormat).contains("contrastOpacity"); }
    // What a drag step does: the slider is down and its position moves.
    static void dragTo(ExtendedSlider *s, int position)
    {
        // The slider counts as held only if this comes first. Nothing lifts it again, so the tests
        // that use dragTo() see storing without any release.
        s->setSliderDown(true);
        s->setSliderPosition(position);
    }
    static QVector<B::ButtonType> ticked(ButtonListView *l)
    {
        QVector<B::ButtonType> result;
        // A row does not say which type it stands for: row i is taken as type i of this list.
        // rowsAreIterableTypes checks that the two orders agree.
        const auto types = B::getIterableButtonTypes();
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked)
                result.append(types.at(i));
        return result;
    }
    static void clickRow(ButtonListView *l, int row)
    {
        // A list view gets its mouse events on the viewport, and visualItemRect() is in viewport
        // coordinates. The row must be scrolled into view first.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    static QVector<B::ButtonType> storedRaw()
    {
        QVector<B::ButtonType> out;
        // Read past ConfigHandler's getter, so the numbers appear in exactly the order in which
        // they were stored.
        for (int v : QSettings(ConfigHandler().configFilePath(), QSettings::IniFormat).value("buttons").value<QList<int>>())
            out.append(static_cast<B::ButtonType>(v));
        return out;
    }
};

void VisualsEditorTest::sliderMapping_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("saved");
    // Both ways round down: 190 * 100 / 255 = 74.5 gives position 74, and 74 * 255 / 100 = 188.7
    // gives 188. Storing an untouched slider therefore turns 190 into 188. In the same way 128
    // becomes 50 and then 127.
    QTest::newRow("default 190") << 190 << 74 << 188;
    QTest::newRow("full 255") << 255 << 100 << 255;
    QTest::newRow("none 0") << 0 << 0 << 0;
    QTest::newRow("mid 128") << 128 << 50 << 127;
}

void VisualsEditorTest::sliderMapping()
{
    QFETCH(int, stored);
    QFETCH(int, position);
    QFETCH(int, saved);
    ConfigHandler().setContrastOpacity(stored);
    VisualsEditor page;
    ExtendedSlider *s = slider(&page);
    QCOMPARE(s->value(), position);
    QCOMPARE(s->minimum(), 0);
    QCOMPARE(s->maximum(), 100);
    QCOMPARE(s->orientation(), Qt::Horizontal);
    QCOMPARE(s->focusPolicy(), Qt::NoFocus);
    QCOMPARE(s->mappedValue(0, 255), saved);
    QCOMPARE(s->toolTip(), QStringLiteral("%1%").arg(position));
    // Sent by hand, so the storing is tested without waiting for the slider's delay.
    emit s->modificationsEnded();
    QCOMPARE(ConfigHandler().contrastOpacityValue(), saved);
}

void VisualsEditorTest::labelFromTheStart()
{
    // 0 is also the value of a fresh QSlider, so setting it emits no valueChanged. The label must
    // get its first text without that signal.
    ConfigHandler().setContrastOpacity(0);
    VisualsEditor page;
    QCOMPARE(label(&page)->text(), QStringLiteral("Opacity of area outside selection: 0%"));
    slider(&page)->setValue(74);
    QCOMPARE(label(&page)->text(), QStringLiteral("Opacity of area outside selection: 74%"));
}

void VisualsEditorTest::dragStoresOnceAfterPause()
{
    VisualsEditor page;
    ExtendedSlider *s = slider(&page);
    QSignalSpy ended(s, &ExtendedSlider::modificationsEnded);
    QElapsedTimer sinceLastMove;
    for (int position : {60, 50, 40, 30}) {
        dragTo(s, position);
        // Restarted at every step, so it measures the pause since the last move and not the whole
        // drag.
        sinceLastMove.start();
        QTest::qWait(60);
    }
    // Four moves are done and the key is still absent: moving alone stores nothing.
    QVERIFY(!opacityStored());
    QVERIFY(ended.wait(2000));
    // A coarse timer may fire up to 5 % early; a missing pause would fire at once.
    QVERIFY(sinceLastMove.elapsed() >= ExtendedSlider::modificationDelayMs * 9 / 10);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ConfigHandler().contrastOpacityValue(), 76);   // 30 of 100 mapped onto 0..255
    // Waits for more than another full delay, so a second signal from one of the earlier moves
    // would be counted.
    QTest::qWait(ExtendedSlider::modificationDelayMs + 100);
    QCOMPARE(ended.count(), 1);
}

void VisualsEditorTest::pauseInDragStoresReachedValue()
{
    VisualsEditor page;
    ExtendedSlider *s = slider(&page);
    QSignalSpy ended(s, &ExtendedSlider::modificationsEnded);
    // The slider stays down through both halves. A pause is enough to store: 20 gives 51, and 90
    // gives 229.5, cut to 229. The next move starts a new round with its own signal.
    dragTo(s, 20);
    QVERIFY(ended.wait(2000));
    QCOMPARE(ConfigHandler().contrastOpacityValue(), 51);
    dragTo(s, 90);
    QVERIFY(ended.wait(2000));
    QCOMPARE(ConfigHandler().contrastOpacityValue(), 229);
    QCOMPARE(ended.count(), 2);
}

void VisualsEditorTest::userChangesAreStored_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("wheel turn") << QStringLiteral("wheel");
    QTest::newRow("click on the groove") << QStringLiteral("groove");
}

// Previously only a drag was stored: a wheel turn or a click on the groove moved the slider, and
// the next refresh of the page put it back.
void VisualsEditorTest::userChangesAreStored()
{
    QFETCH(QString, how);
    VisualsEditor page;
    page.resize(520, 640);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ExtendedSlider *s = slider(&page);
    QSignalSpy ended(s, &ExtendedSlider::modificationsEnded);
    const int before = s->value();
    if (how == QLatin1String("wheel")) {
        const QPoint at = s->rect().center();
        // An angle delta of 120 is one notch of a common mouse wheel.
        QWheelEvent wheel(at, s->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(s, &wheel);
    } else {
        // Three pixels from the right edge, well away from the handle, which stands at 74 of 100
        // by default.
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() - 3, s->height() / 2));
    }
    const int shown = s->value();
    // Makes sure that the input moved the slider; otherwise the checks below would say nothing
    // about storing.
    QVERIFY2(shown != before, qPrintable(how));
    QCOMPARE(label(&page)->text(), QStringLiteral("Opacity of area outside selection: %1%").arg(shown));
    QVERIFY(ended.wait(2000));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ConfigHandler().contrastOpacityValue(), s->mappedValue(0, 255));
    // The page's next refresh shows what the user set.
    page.updateComponents();
    QCOMPARE(s->value(), shown);
}

void VisualsEditorTest::refreshStoresNothing()
{
    ConfigHandler().setContrastOpacity(100);
    VisualsEditor page;
    ExtendedSlider *s = slider(&page);
    QSignalSpy ended(s, &ExtendedSlider::modificationsEnded);
    // The page opens with the slider at 39, from 100 * 100 / 255. With the key gone the refresh
    // falls back to the default 190 and moves it to 74. So the value does change, and that change
    // must not be taken for the user's. The temporary QSettings writes the file when it is
    // destroyed.
    QSettings(ConfigHandler().configFilePath(), QSettings::IniFormat).remove("contrastOpacity");
    page.updateComponents();
    QCOMPARE(s->value(), 74);
    // Counted from the refresh on: a signal sent inside it counts too.
    QTest::qWait(ExtendedSlider::modificationDelayMs + 150);
    QCOMPARE(ended.count(), 0);
    QVERIFY(!opacityStored());
}

void VisualsEditorTest::defaultButtonsTicked()
{
    VisualsEditor page;
    QCOMPARE(ticked(list(&page)), (QVector<B::ButtonType>{B::TYPE_EXIT, B::TYPE_SEND}));
}

void VisualsEditorTest::rowsAreIterableTypes()
{
    ButtonListView l;
    const auto types = B::getIterableButtonTypes();
    // A fixed number on purpose: adding or removing an iterable button type means changing it here
    // and in rowsShowTheirToolsIcons.
    QCOMPARE(l.count(), 15);
    ToolFactory factory;
    for (int i = 0; i < l.count(); ++i) {
        CaptureTool *tool = factory.CreateTool(types.at(i), this);
        QCOMPARE(l.item(i)->text(), tool->name());
        QCOMPARE(l.item(i)->toolTip(), tool->description());
        // Exactly this flag. Without ItemIsEnabled Qt's item delegate does not toggle the box, so
        // ticking depends on the list's own handling of clicks.
        QCOMPARE(l.item(i)->flags(), Qt::ItemFlags(Qt::ItemIsUserCheckable));
        delete tool;
    }
    // These types exist but must not be offered as rows.
    for (B::ButtonType absent : {B::TYPE_UNDO, B::TYPE_REDO, B::TYPE_PIN})
        QVERIFY(!types.contains(absent));
}

void VisualsEditorTest::rowsShowTheirToolsIcons_data()
{
    QTest::addColumn<QColor>("background");
    QTest::newRow("light list") << QColor(255, 255, 255);
    QTest::newRow("dark list") << QColor(40, 40, 40);
}

// Previously the icon folders held no pictures: every row of the list came without its icon.
void VisualsEditorTest::rowsShowTheirToolsIcons()
{
    QFETCH(QColor, background);
    // The list takes its background from the window it is built in.
    QWidget window;
    QPalette palette = window.palette();
    // Both roles are set before the list is built, so the list finds this colour whichever of the
    // two it uses as its background.
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    window.setPalette(palette);
    auto *l = new ButtonListView(&window);
    // The icons are judged against this colour below, so the list must really have taken it over.
    QCOMPARE(l->palette().color(l->backgroundRole()), background);
    window.resize(300, 600);
    l->resize(300, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // With an empty list the loop below would check nothing and pass.
    QCOMPARE(l->count(), 15);
    for (int i = 0; i < l->count(); ++i)
        QVERIFY2(showsIconFor(l->item(i)->icon(), background), qPrintable(l->item(i)->text()));
}

void VisualsEditorTest::tickAndUntick_data()
{
    QTest::addColumn<QVector<B::ButtonType>>("start");
    QTest::addColumn<B::ButtonType>("clicked");
    QTest::addColumn<QVector<B::ButtonType>>("stored");
    // A newly ticked type goes to its place in the order of types, not to the end: pencil lands
    // before exit and send.
    QTest::newRow("tick pencil goes first") << QVector<B::ButtonType>{B::TYPE_EXIT, B::TYPE_SEND} << B::TYPE_PENCIL
                                           << QVector<B::ButtonType>{B::TYPE_PENCIL, B::TYPE_EXIT, B::TYPE_SEND};
    QTest::newRow("tick blur between marker and move")
        << QVector<B::ButtonType>{B::TYPE_MARKER, B::TYPE_MOVESELECTION} << B::TYPE_BLUR
        << QVector<B::ButtonType>{B::TYPE_MARKER, B::TYPE_BLUR, B::TYPE_MOVESELECTION};
    QTest::newRow("untick exit") << QVector<B::ButtonType>{B::TYPE_COPY, B::TYPE_EXIT, B::TYPE_SEND} << B::TYPE_EXIT
                                 << QVector<B::ButtonType>{B::TYPE_COPY, B::TYPE_SEND};
    // Unticking the only button leaves an empty list, which must not bring back the default
    // buttons in the list shown.
    QTest::newRow("untick the last") << QVector<B::ButtonType>{B::TYPE_SEND} << B::TYPE_SEND << QVector<B::ButtonType>{};
}

void VisualsEditorTest::tickAndUntick()
{
    QFETCH(QVector<B::ButtonType>, start);
    QFETCH(B::ButtonType, clicked);
    QFETCH(QVector<B::ButtonType>, stored);
    ConfigHandler().setButtons(start);
    VisualsEditor page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ButtonListView *l = list(&page);
    const int row = B::getIterableButtonTypes().indexOf(clicked);
    // A row further down may be outside the viewport, where the click would miss it.
    l->scrollToItem(l->item(row));
    clickRow(l, row);
    // The file and the list on screen are compared with the same expectation, so they cannot drift
    // apart unnoticed.
    QCOMPARE(storedRaw(), stored);
    QCOMPARE(ticked(l), stored);
}

void VisualsEditorTest::selectAllTicksAndStoresAll()
{
    VisualsEditor page;
    // The page is not shown: click() works on the button directly, and its slots have run when it
    // returns.
    page.findChild<QPushButton *>(QStringLiteral("selectAllButton"))->click();
    QCOMPARE(ticked(list(&page)), B::getIterableButtonTypes());
    QCOMPARE(storedRaw(), B::getIterableButtonTypes());   // in the iterable order, unsorted
}

void VisualsEditorTest::screenshot()
{
    // A fixed choice, so the picture does not depend on the default buttons.
    ConfigHandler().setButtons({B::TYPE_PENCIL, B::TYPE_ARROW, B::TYPE_EXIT, B::TYPE_SEND});
    VisualsEditor page;
    page.resize(520, 640);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Checked before the picture is saved, so a wrong set of ticks stops the test first.
    QCOMPARE(ticked(list(&page)), (QVector<B::ButtonType>{B::TYPE_PENCIL, B::TYPE_ARROW, B::TYPE_EXIT, B::TYPE_SEND}));
    saveSettingsShot(&page, QStringLiteral("visualseditor"));
}

QTEST_MAIN(VisualsEditorTest)
#include "tst_visualseditor.moc"
