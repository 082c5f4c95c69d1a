// The beauty panel and its three pages: what reaches the beauty filter (read back from the SDK
// stand-in's calls after a frame), the parameter record, the analytics events and the files.
#include "BeautyTestSupport.h"
#include "CBackGround.h"
#include "CCameraDisplayWidget.h"
#include "CSliderPanel.h"
#include "CStikerPanel.h"
#include "CSwitchButton.h"
#include "CYqYavCore.h"
#include "CfaceBeauty.h"
#include "FaceUnity.h"
#include "SeatServices.h"
#include "TrackerTestAgent.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QButtonGroup>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStackedLayout>
#include <QtTest>

using namespace YqNamaStandIn;

// The seat tells the classroom window by its class; the test's window carries that name and the
// window's signal that closes the beauty panel.
class CDovivavMainWindow : public QWidget
{
    Q_OBJECT
signals:
    void sigHideBeautyPanel();
};

namespace {

FaceUnity::FaceUnityParams& record()
{
    return *FaceUnity::getFaceUnityParams();
}

// Renders one frame so that queued changes reach the SDK, then returns the SDK's calls since the
// last clear and clears them.
std::vector<Call> sdkCallsAfterFrame()
{
    BeautyTest::RgbaFrame frame(8, 8);
    FaceUnity::RenderRGBAData(frame.pixels.data(), 8, 8);
    std::vector<Call> log = calls();
    clearCalls();
    return log;
}

// The numeric parameters the SDK received, as "name=value".
QStringList sdkParams(const std::vector<Call>& log)
{
    QStringList params;
    for (const Call& call : log)
        if (call.function == "fuItemSetParamd" && call.name != "is_beauty_on")
            params.append(QStringLiteral("%1=%2").arg(QString::fromStdString(call.name)).arg(call.number));
    return params;
}

// The sticker packages the SDK created, by their marker text.
QStringList sdkStickers(const std::vector<Call>& log)
{
    QStringList created;
    for (const Call& call : log)
        if (call.function == "fuCreateItemFromPackage" && call.text.rfind("sticker", 0) == 0)
            created.append(QString::fromStdString(call.text));
    return created;
}

// Event ids with their "type" parameter when there is one ("id" or "id:type"); a role code
// other than "0090" is appended.
QStringList takeEvents()
{
    QStringList events;
    for (const auto& row : TrackerWire::queued()) {
        QString text = row.event.eid;
        if (row.event.params.contains(QStringLiteral("type")))
            text += QLatin1Char(':') + row.event.params.value(QStringLiteral("type"));
        if (row.event.eventLargeType != QLatin1String("0090")) // shows as a mismatch
            text += QStringLiteral(" role ") + row.event.eventLargeType;
        events.append(text);
    }
    TrackerWire::drainStore();
    return events;
}

QStringList names(const QList<CStikerBt*>& cells)
{
    QStringList list;
    for (const CStikerBt* cell : cells)
        list.append(cell->name);
    return list;
}

void setBeautyOn(bool on)
{
    CYqYavCore::instance()->appConfig.isBeautyOpen = on;
}

} // namespace

class BeautyTest_ : public QObject
{
    Q_OBJECT

private:
    BeautyTest::Assets m_assets;

    void resetRecord()
    {
        record().recentlyStickerNameList.clear();
        record().curStickerName.clear();
        record().curBackgroundName.clear();
        CYqYavCore::instance()->virtualBackgroundOn = false;
        setBeautyOn(true);
        sdkCallsAfterFrame();
        takeEvents();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_assets.isValid());
        m_assets.writePackages();
        int marker = 10;
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
            m_assets.addSticker(QLatin1String(name), marker++);
        for (const char* name : {"beach", "forest", "room"})
            m_assets.addBackground(QLatin1String(name));
        QDir(CYqYavCore::instance()->getUserConfigDir()).removeRecursively();
        QCOMPARE(record().stickerBundles.size(), 7);
        QCOMPARE(record().backgroundBundles.size(), 3);
        TrackerWire::startTracker();
        clearCalls();
        FaceUnity::Create();
        QElapsedTimer timer;
        timer.start();
        while (callsOf("fuSetMaxFaces").empty() && timer.elapsed() < 20000)
            QThread::msleep(10);
        QVERIFY2(!callsOf("fuSetMaxFaces").empty(), "the beauty filter did not start");
    }

    void cleanupTestCase() { FaceUnity::Release(); }

    void init() { resetRecord(); }

    void sliderPositionsAndRows()
    {
        record().beautyParams["color_level"].curValue = 0.29;
        record().beautyParams["color_level"].maxValue = 1.0;
        record().beautyParams["red_level"].curValue = 0.5;
        record().beautyParams["red_level"].maxValue = 2.0;
        record().beautyParams["eye_enlarging"].maxValue = 0.0;
        record().beautyParams["cheek_thinning"].maxValue = -1.0;
        record().beautyParams.remove("blur_level");
        CSliderPanel page;
        page.show();
        const QList<CfaceItem*> rows = page.items();
        QCOMPARE(rows.size(), 2); // no row for a maximum of 0 or less, nor for a missing entry
        // In fonts this machine has; previously "Microsoft YaHei", which Debian lacks.
        QVERIFY2(YqPaintedTexts::inMissingFamilies(&page).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(&page).join(", ")));

        QCOMPARE(rows[0]->paramName, QStringLiteral("color_level"));
        QCOMPARE(rows[0]->faceSlider()->value(), 28); // truncated, 0.29 * 100 is below 29
        QCOMPARE(rows[1]->paramName, QStringLiteral("red_level"));
        QCOMPARE(rows[1]->faceSlider()->value(), 25);

        // A press and release on the handle applies the value the position stands for.
        CfaceSlider* slider = rows[0]->faceSlider();
        const QPoint handle = slider->sliderRect().center();
        QTest::mousePress(slider, Qt::LeftButton, {}, handle);
        QVERIFY(slider->sliderIsPressed());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, handle);
        QVERIFY(!slider->sliderIsPressed());
        QCOMPARE(sdkParams(sdkCallsAfterFrame()), QStringList{"color_level=0.28"});
        QCOMPARE(record().beautyParams["color_level"].curValue, 0.28);
        QCOMPARE(takeEvents(), QStringList()); // this parameter has no event id: nothing is sent

        // A click on the track jumps there; released, it is applied with its event.
        CfaceSlider* red = rows[1]->faceSlider();
        const QPoint far(red->width() * 3 / 4, red->height() / 2);
        QVERIFY(!red->sliderRect().contains(far));
        QTest::mousePress(red, Qt::LeftButton, {}, far);
        const int jumped = 100 * far.x() / red->width();
        QCOMPARE(red->value(), jumped);
        QCOMPARE(sdkParams(sdkCallsAfterFrame()), QStringList()); // nothing before the release
        QTest::mouseRelease(red, Qt::LeftButton, {}, far);
        QCOMPARE(sdkParams(sdkCallsAfterFrame()), QStringList{QStringLiteral("red_level=%1").arg(jumped * 2.0 / 100.0)});
        QCOMPARE(takeEvents(), QStringList{"zbj_tea_my_hr"});
    }

    void wheelAndKeysApplyAtOnce()
    {
        // Previously a wheel turn or a key moved the slider but reached neither the beauty filter
        // nor the saved record: the panel opened next showed the old value.
        record().beautyParams["red_level"].curValue = 1.0;
        record().beautyParams["red_level"].maxValue = 2.0;
        CSliderPanel page;
        page.show();
        CfaceItem* row = nullptr;
        for (CfaceItem* item : page.items())
            if (item->paramName == QLatin1String("red_level"))
                row = item;
        QVERIFY(row);
        CfaceSlider* slider = row->faceSlider();
        QCOMPARE(slider->value(), 50);
        const QPoint centre = slider->rect().center();
        QWheelEvent wheel(centre, slider->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
        QVERIFY(slider->value() != 50);
        const int moved = slider->value();
        QCOMPARE(row->paramValue, moved * 2.0 / 100.0);
        QCOMPARE(sdkParams(sdkCallsAfterFrame()), QStringList{QStringLiteral("red_level=%1").arg(moved * 2.0 / 100.0)});
        QCOMPARE(record().beautyParams["red_level"].curValue, moved * 2.0 / 100.0);
        // The analytics event stays with the mouse release.
        QCOMPARE(takeEvents(), QStringList());

        QTest::keyClick(slider, Qt::Key_Right);
        const int stepped = slider->value();
        QCOMPARE(stepped, moved + 1);
        QCOMPARE(sdkParams(sdkCallsAfterFrame()), QStringList{QStringLiteral("red_level=%1").arg(stepped * 2.0 / 100.0)});
        QCOMPARE(takeEvents(), QStringList());

        const QPoint handle = slider->sliderRect().center();
        QTest::mousePress(slider, Qt::LeftButton, {}, handle);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, handle);
        QCOMPARE(sdkParams(sdkCallsAfterFrame()), QStringList{QStringLiteral("red_level=%1").arg(stepped * 2.0 / 100.0)});
        QCOMPARE(takeEvents(), QStringList{"zbj_tea_my_hr"});
        // A new page starts where the wheel and the key left the slider.
        CSliderPanel next;
        for (CfaceItem* item : next.items())
            if (item->paramName == QLatin1String("red_level"))
                QCOMPARE(item->faceSlider()->value(), stepped);
    }

    void trackerIds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("eventId");
        QTest::newRow("red") << "red_level" << "zbj_tea_my_hr";
        QTest::newRow("eyes") << "eye_enlarging" << "zbj_tea_my_dy";
        QTest::newRow("cheeks") << "cheek_thinning" << "zbj_tea_my_sl";
        QTest::newRow("brightness has none") << "color_level" << "";
        QTest::newRow("smoothing has none") << "blur_level" << "";
    }

    void trackerIds()
    {
        QFETCH(QString, name);
        QFETCH(QString, eventId);
        CSliderPanel page;
        page.onFaceItemValueChanged(name, 0.5);
        QCOMPARE(sdkParams(sdkCallsAfterFrame()), QStringList{name + QStringLiteral("=0.5")});
        QCOMPARE(takeEvents(), eventId.isEmpty() ? QStringList() : QStringList{eventId});
    }

    void stickerRecentRowAndGrid()
    {
        record().recentlyStickerNameList = {"a", "b", "missing", "c"};
        record().curStickerName = "b";
        CStikerPanel page;
        page.show();
        QCOMPARE(names(page.recentCells()), (QStringList{"c", "b", "a"})); // the list's last entry first
        QVERIFY(page.recentTitleLabel()->isVisible());
        QCOMPARE(page.allLabel()->text(), QStringLiteral("全部贴纸(7)"));
        QCOMPARE(page.gridRowCount(), 2); // the no-sticker button and four, then three
        QCOMPARE(page.gridCells().size(), 7);
        // The current sticker's recent cell carries the selection, its grid cell does not.
        QCOMPARE(page.checkedCell(), page.recentCells().at(1));
        QVERIFY(page.recentCells().at(1)->isChecked());
        QVERIFY(!page.gridCells().at(1)->isChecked());
        QCOMPARE(takeEvents(), QStringList());
        QCOMPARE(sdkStickers(sdkCallsAfterFrame()), QStringList()); // building applies nothing

        // A grid sticker without a recent cell: a copy at the left takes the selection.
        CStikerBt* d = page.gridCells().at(3);
        QCOMPARE(d->name, QStringLiteral("d"));
        QTest::mouseClick(d, Qt::LeftButton);
        QCOMPARE(names(page.recentCells()), (QStringList{"d", "c", "b", "a"}));
        QCOMPARE(page.checkedCell(), page.recentCells().first());
        QVERIFY(!d->isChecked());
        QCOMPARE(record().curStickerName, QStringLiteral("d"));
        QCOMPARE(record().recentlyStickerNameList.first(), QStringLiteral("d"));
        QCOMPARE(sdkStickers(sdkCallsAfterFrame()), QStringList{"sticker 13"});
        QCOMPARE(takeEvents(), QStringList{"beauty_sticker_switch:d"}); // a sticker was applied before

        // A fifth and a sixth: the oldest recent cell is dropped.
        QTest::mouseClick(page.gridCells().at(4), Qt::LeftButton);
        QTest::mouseClick(page.gridCells().at(5), Qt::LeftButton);
        QCOMPARE(names(page.recentCells()), (QStringList{"f", "e", "d", "c", "b"}));
        QCOMPARE(page.checkedCell(), page.recentCells().first());
        // A sticker with a recent cell leaves the row as it is.
        QTest::mouseClick(page.gridCells().at(2), Qt::LeftButton);
        QCOMPARE(names(page.recentCells()), (QStringList{"f", "e", "d", "c", "b"}));
        QCOMPARE(page.checkedCell()->name, QStringLiteral("c"));
        takeEvents();
        sdkCallsAfterFrame();

        // No sticker, then the first sticker after it: open and switch.
        QTest::mouseClick(page.noStickerButton(), Qt::LeftButton);
        QCOMPARE(page.checkedCell(), nullptr);
        QCOMPARE(record().curStickerName, QString());
        QCOMPARE(takeEvents(), QStringList{"beauty_sticker_close"});
        QTest::mouseClick(page.gridCells().at(0), Qt::LeftButton);
        QCOMPARE(takeEvents(), (QStringList{"beauty_sticker_open", "beauty_sticker_switch:a"}));
        QCOMPARE(sdkStickers(sdkCallsAfterFrame()), QStringList{"sticker 10"});
        // The right button does nothing.
        QTest::mouseClick(page.gridCells().at(6), Qt::RightButton);
        QCOMPARE(record().curStickerName, QStringLiteral("a"));
    }

    void stickerEventsNeedBeautyOn()
    {
        setBeautyOn(false);
        CStikerPanel page;
        page.show();
        QCOMPARE(page.recentCells().size(), 0);
        QVERIFY(!page.recentTitleLabel()->isVisible());
        QTest::mouseClick(page.gridCells().at(6), Qt::LeftButton);
        QCOMPARE(record().curStickerName, QStringLiteral("g"));
        QCOMPARE(sdkStickers(sdkCallsAfterFrame()), QStringList{"sticker 16"});
        QTest::mouseClick(page.noStickerButton(), Qt::LeftButton);
        QCOMPARE(takeEvents(), QStringList());
    }

    void stickerPreviewSide()
    {
        CStikerPanel page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (CStikerBt* cell : page.gridCells()) {
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(cell->imageLabel(), &enter);
            QVERIFY(page.previewLabel()->isVisible());
            const int x = cell->x();
            const int expected = x < 3 * cell->width() ? x + cell->width() : x - 102;
            QCOMPARE(page.previewLabel()->pos(), QPoint(expected, 62));
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(cell->imageLabel(), &leave);
            QVERIFY(!page.previewLabel()->isVisible());
        }
    }

    void backgroundBuild_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("beautyOn");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("selected"); // -1: the none cell
        QTest::newRow("none, beauty on") << "" << true << QStringList{"beauty_vb_close"} << -1;
        QTest::newRow("none, beauty off") << "" << false << QStringList() << -1;
        QTest::newRow("unknown name is none") << "gone" << true << QStringList{"beauty_vb_close"} << -1;
        QTest::newRow("a match applies nothing") << "forest" << true << QStringList() << 1;
    }

    void backgroundBuild()
    {
        QFETCH(QString, current);
        QFETCH(bool, beautyOn);
        QFETCH(QStringList, events);
        QFETCH(int, selected);
        setBeautyOn(beautyOn);
        record().curBackgroundName = current;
        CYqYavCore::instance()->virtualBackgroundOn = true;
        CBackGround page;
        QCOMPARE(page.rowCount(), 2); // none and two, then one
        QCOMPARE(page.cells().size(), 3);
        QCOMPARE(page.noneCell()->displayName(), QStringLiteral("无"));
        QCOMPARE(page.cells().at(1)->displayName(), QStringLiteral("forest"));
        QCOMPARE(page.selectedCell(), selected < 0 ? page.noneCell() : page.cells().at(selected));
        QVERIFY(page.selectedCell()->isChecked());
        QCOMPARE(takeEvents(), events);
        QCOMPARE(record().curBackgroundName, selected < 0 ? QString() : current);
        QCOMPARE(bool(CYqYavCore::instance()->virtualBackgroundOn), selected >= 0);
    }

    void backgroundChoices()
    {
        CBackGround page;
        page.show();
        takeEvents();
        auto click = [&page](CBackGroundBt* cell) { QTest::mouseClick(cell->picture(), Qt::LeftButton); };
        click(page.cells().at(0));
        QCOMPARE(takeEvents(), (QStringList{"beauty_vb_open", "beauty_vb_switch:beach"}));
        QCOMPARE(record().curBackgroundName, QStringLiteral("beach"));
        QVERIFY(CYqYavCore::instance()->virtualBackgroundOn);
        click(page.cells().at(2));
        QCOMPARE(takeEvents(), QStringList{"beauty_vb_switch:room"});
        QCOMPARE(page.selectedCell(), page.cells().at(2));
        QVERIFY(!page.cells().at(0)->isChecked());
        // Only the picture reacts, and only to the left button.
        QTest::mouseClick(page.cells().at(1)->nameLabel(), Qt::LeftButton);
        QTest::mouseClick(page.cells().at(1)->picture(), Qt::RightButton);
        QCOMPARE(record().curBackgroundName, QStringLiteral("room"));
        click(page.noneCell());
        QCOMPARE(takeEvents(), QStringList{"beauty_vb_close"});
        QVERIFY(!CYqYavCore::instance()->virtualBackgroundOn);
        QCOMPARE(record().curBackgroundName, QString());
        click(page.cells().at(1));
        QCOMPARE(takeEvents(), (QStringList{"beauty_vb_open", "beauty_vb_switch:forest"}));
        // With the beauty off the choice still applies, silently; the mode events always go.
        setBeautyOn(false);
        click(page.cells().at(0));
        QCOMPARE(record().curBackgroundName, QStringLiteral("beach"));
        QCOMPARE(takeEvents(), QStringList());
        const int mode = record().backgroundMode;
        QTest::mouseClick(page.lowPerformanceSwitch(), Qt::LeftButton);
        QTest::mouseClick(page.lowPerformanceSwitch(), Qt::LeftButton);
        QCOMPARE(takeEvents(), (QStringList{"beauty_vb_low_model_open", "beauty_vb_low_model_close"}));
        QCOMPARE(record().backgroundMode, mode); // the mode in the record does not change
    }

    void panelTabs_data()
    {
        QTest::addColumn<bool>("backgroundOffered");
        QTest::newRow("no background tab") << false;
        QTest::newRow("background tab") << true;
    }

    void panelTabs()
    {
        QFETCH(bool, backgroundOffered);
        CYqYavCore::instance()->appConfig.serverAppConfig.openBackgroudMac = backgroundOffered;
        QWidget window;
        window.resize(400, 400);
        window.show();
        QPointer<CfaceBeauty> panel = new CfaceBeauty(&window);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // In fonts this machine has; previously "Microsoft YaHei", which Debian lacks.
        QVERIFY2(YqPaintedTexts::inMissingFamilies(panel).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(panel).join(", ")));
        QVERIFY(!YqPaintedTexts::of(panel).isEmpty());
        takeEvents();
        const QList<QAbstractButton*> tabs = panel->tabs()->buttons();
        QCOMPARE(tabs.size(), 3);
        QCOMPARE(tabs.at(2)->isVisible(), backgroundOffered);
        QCOMPARE(panel->pages()->currentIndex(), 0);
        QVERIFY(tabs.at(0)->isChecked());
        // The sticker tab ends the row, with round corners, only without the background tab.
        QVERIFY(tabs.at(1)->styleSheet().contains(backgroundOffered ? "radius:0px" : "radius:4px"));
        QStringList expected{"zbj_tea_my_tz", "zbj_tea_my_tz", "zbj_tea_my_my"};
        QTest::mouseClick(tabs.at(1), Qt::LeftButton);
        QCOMPARE(panel->pages()->currentWidget(), static_cast<QWidget*>(panel->stickerPanel()));
        // The tabs' look stays on the tabs: the page's own button keeps its size.
        QCOMPARE(panel->stickerPanel()->noStickerButton()->size(), QSize(50, 50));
        QTest::mouseClick(tabs.at(1), Qt::LeftButton);
        QTest::mouseClick(tabs.at(0), Qt::LeftButton);
        if (backgroundOffered) {
            QTest::mouseClick(tabs.at(2), Qt::LeftButton);
            QCOMPARE(panel->pages()->currentWidget(), static_cast<QWidget*>(panel->backgroundPanel()));
            expected.append("zbj_tea_my_bj");
        }
        QCOMPARE(takeEvents(), expected);
        // Closing saves the record, even unchanged, and deletes the panel.
        QFile::remove(BeautyTest::paramsFilePath());
        panel->close();
        QTRY_VERIFY_WITH_TIMEOUT(panel.isNull(), 10000);
        QVERIFY(QFileInfo::exists(BeautyTest::paramsFilePath()));
    }

    void panelSwitch_data()
    {
        QTest::addColumn<bool>("keyPresent");
        QTest::addColumn<QString>("sticker");
        QTest::addColumn<bool>("background");
        QTest::addColumn<QStringList>("onEvents");
        QTest::newRow("plain, no key yet") << false << "" << false << QStringList{"beauty_open"};
        QTest::newRow("sticker and background") << true << "a" << true
                                                << QStringList{"beauty_open", "beauty_sticker_open", "beauty_vb_open"};
    }

    void panelSwitch()
    {
        QFETCH(bool, keyPresent);
        QFETCH(QString, sticker);
        QFETCH(bool, background);
        QFETCH(QStringList, onEvents);
        const QString ini = CYqYavCore::instance()->getUserInfoFilePath();
        QFile::remove(ini);
        QDir().mkpath(QFileInfo(ini).absolutePath());
        {
            QSettings settings(ini, QSettings::IniFormat);
            settings.setValue("login/lastLoginUid", "u1");
            if (keyPresent)
                settings.setValue("user_data/isBeautyOpen", false);
        }
        // A teacher with the background offered: the engine's set-up, run by the switch, keeps the
        // background flag while a background is chosen.
        CYqYavCore::instance()->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
        CYqYavCore::instance()->appConfig.serverAppConfig.openBackgroudMac = true;
        setBeautyOn(false);
        record().curStickerName = sticker;
        record().curBackgroundName = background ? "beach" : "";
        QWidget window;
        auto* panel = new CfaceBeauty(&window);
        QVERIFY(!panel->beautySwitch()->isToggled());
        CYqYavCore::instance()->virtualBackgroundOn = background;
        takeEvents();

        auto readBack = [&ini] {
            QProcess python;
            python.start("python3", {"-c",
                                     "import configparser,sys\n"
                                     "c=configparser.ConfigParser()\n"
                                     "c.read(sys.argv[1])\n"
                                     "print(c.get('user_data','isBeautyOpen',fallback='missing'))",
                                     ini});
            python.waitForFinished(30000);
            return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
        };
        panel->onBtFaceSwitch(true);
        QVERIFY(CYqYavCore::instance()->appConfig.isBeautyOpen);
        QCOMPARE(takeEvents(), onEvents);
        QCOMPARE(readBack(), QStringLiteral("true"));
        panel->onBtFaceSwitch(false);
        QVERIFY(!CYqYavCore::instance()->appConfig.isBeautyOpen);
        QCOMPARE(takeEvents(), (QStringList{"beauty_close", "beauty_sticker_close", "beauty_vb_close"}));
        QCOMPARE(readBack(), QStringLiteral("false"));
        QCOMPARE(QSettings(ini, QSettings::IniFormat).value("login/lastLoginUid").toString(), QStringLiteral("u1"));
        delete panel;
    }

    void seatButtonOpensThePanel_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("beautyOffered");
        QTest::addColumn<bool>("button");
        QTest::newRow("teacher") << "TEACHER" << true << true;
        QTest::newRow("beauty not offered") << "TEACHER" << false << false;
        QTest::newRow("student") << "STUDENT" << true << false;
    }

    void seatButtonOpensThePanel()
    {
        QFETCH(QString, role);
        QFETCH(bool, beautyOffered);
        QFETCH(bool, button);
        CYqYavCore* core = CYqYavCore::instance();
        core->loginInfo.selfInfo.role = role;
        core->appConfig.serverAppConfig.openBeautyMac = beautyOffered;
        core->courseInfo.progress = QStringLiteral("IN_LESSON");
        SeatServices::instance().windowWidget = [](CDovivavMainWindow* window) -> QWidget* { return window; };
        CDovivavMainWindow window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(0, 0, 1280, 800);
        window.show();
        auto* seat = new CCameraDisplayWidget(CCameraDisplayWidget::RoleLecturer, CCameraDisplayWidget::StatusTable,
                                              YqUserInfo(), &window, &window);
        seat->show();
        QCOMPARE(seat->beautyButton() != nullptr, button);
        if (!button)
            return;
        QCOMPARE(seat->beautyButton()->text(), QString(QChar(0xE72E)));
        QVERIFY(seat->beautyButton()->isVisible());
        QTest::mouseClick(seat->beautyButton(), Qt::LeftButton);
        QPointer<CfaceBeauty> panel = seat->beautyPanel();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(&window));
        // Below the 340 x 255 lecturer seat, in the window's coordinates.
        QCOMPARE(panel->pos(), window.mapToGlobal(QPoint(842, 336)));
        // A second click shows the same panel.
        QTest::mouseClick(seat->beautyButton(), Qt::LeftButton);
        QCOMPARE(seat->beautyPanel(), panel.data());
        // The window closes it; the next click makes a new one.
        emit window.sigHideBeautyPanel();
        QTRY_VERIFY_WITH_TIMEOUT(panel.isNull(), 10000);
        QVERIFY(!seat->beautyPanel());
        QTest::mouseClick(seat->beautyButton(), Qt::LeftButton);
        QVERIFY(seat->beautyPanel());
        seat->beautyPanel()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!seat->beautyPanel(), 10000);
    }
};

QTEST_MAIN(BeautyTest_)
#include "tst_beauty.moc"
