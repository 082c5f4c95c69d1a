// The beauty filter on the assets the build lays out beside the program folder (nothing written by
// the test): from the program's folder as working folder, the lecturer's beauty panel switches the
// filter on through the real-time library, the renderer comes up ready and frames change, and
// the sticker and background pages list the shipped items with their pictures.
#include "CBackGround.h"
#include "CSliderPanel.h"
#include "CStikerPanel.h"
#include "CSwitchButton.h"
#include "CYqYavCore.h"
#include "CfaceBeauty.h"
#include "FaceUnity.h"
#include "IYqBeautyFilter.h"
#include "YqNamaStandIn.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

// A packed I420 frame of one grey; returns Y(0,0) and Y(1,1) after the filter had it.
struct Frame
{
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 8;
    static constexpr uint8_t kGrey = 100;
    std::vector<uint8_t> y = std::vector<uint8_t>(kWidth * kHeight, kGrey);
    std::vector<uint8_t> u = std::vector<uint8_t>(kWidth * kHeight / 4, 128);
    std::vector<uint8_t> v = std::vector<uint8_t>(kWidth * kHeight / 4, 128);

    void render()
    {
        agora::media::IVideoFrameObserver::VideoFrame frame;
        frame.type = agora::media::IVideoFrameObserver::FRAME_TYPE_YUV420;
        frame.width = kWidth;
        frame.height = kHeight;
        frame.yStride = kWidth;
        frame.uStride = frame.vStride = kWidth / 2;
        frame.yBuffer = y.data();
        frame.uBuffer = u.data();
        frame.vBuffer = v.data();
        YqBeautyFilter::get()->RenderYUV420Data(frame);
    }
};

// The first pixel and an inner one of a fresh frame through the filter.
QPair<int, int> throughFilter()
{
    Frame frame;
    frame.render();
    return {frame.y[0], frame.y[Frame::kWidth + 1]};
}

void saveShot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("YQ_WIDGET_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class ShippedAssetsTest : public QObject
{
    Q_OBJECT

    // A data folder of this run's own: no parameters file saved by an earlier run.
    QTemporaryDir m_data;

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        QVERIFY(!QFileInfo::exists(CYqYavCore::instance()->getUserConfigDir()));
        // As the client program does first: its own folder is the working folder.
        QVERIFY(QDir::setCurrent(QCoreApplication::applicationDirPath()));
        CYqYavCore* core = CYqYavCore::instance();
        core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
        core->appConfig.serverAppConfig.openBeautyMac = true;
        core->appConfig.isBeautyOpen = false;
    }

    void cleanupTestCase() { FaceUnity::Release(); }

    void panelStartsTheRendererOnTheShippedPackages()
    {
        QWidget window;
        window.resize(400, 500);
        auto* panel = new CfaceBeauty(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!panel->beautySwitch()->isToggled());

        // The pages list what the program folder's assets hold, each with its picture.
        CStikerPanel* stickers = panel->stickerPanel();
        QStringList stickerNames;
        for (CStikerBt* cell : stickers->gridCells()) {
            stickerNames << cell->name;
            QVERIFY2(!cell->imageLabel()->pixmap(Qt::ReturnByValue).isNull(),
                     qPrintable(cell->name + QStringLiteral(": no icon")));
        }
        QCOMPARE(stickerNames, (QStringList{"bunny", "crown", "glasses", "hearts"}));
        QCOMPARE(stickers->allLabel()->text(), QStringLiteral("全部贴纸(4)"));
        CBackGround* backgrounds = panel->backgroundPanel();
        QStringList backgroundNames;
        for (CBackGroundBt* cell : backgrounds->cells()) {
            backgroundNames << cell->name();
            QVERIFY2(!cell->picture()->image().isNull(), qPrintable(cell->name() + QStringLiteral(": no picture")));
        }
        QCOMPARE(backgroundNames, (QStringList{"beach", "forest", "study"}));

        // Switched on by the user: the real-time library starts the filter, whose renderer
        // loads the shipped model and beautification packages.
        QTest::mouseClick(panel->beautySwitch(), Qt::LeftButton);
        QTRY_VERIFY(CYqYavCore::instance()->appConfig.isBeautyOpen);
        panel->sliderPanel()->onFaceItemValueChanged(QStringLiteral("blur_level"), 2.0);
        const int lift = YqNamaStandIn::liftFor(2.0);
        QVERIFY(lift > 0);
        QTRY_COMPARE_WITH_TIMEOUT(throughFilter().second, Frame::kGrey + lift, 20000);
        QCOMPARE(throughFilter().first, Frame::kGrey + lift);
        QVERIFY(!YqNamaStandIn::callsOf("fuLoadAIModelFromPackage").empty());
        QCOMPARE(YqNamaStandIn::callsOf("fuLoadAIModelFromPackage").back().result, 1);

        // A sticker from the page goes into the frames: its marker in the first pixel.
        QTest::mouseClick(stickers->gridCells().at(1), Qt::LeftButton);
        QCOMPARE(FaceUnity::getFaceUnityParams()->curStickerName, QStringLiteral("crown"));
        QTRY_COMPARE_WITH_TIMEOUT(throughFilter().first, 230, 5000);
        QCOMPARE(throughFilter().second, Frame::kGrey + lift);

        const auto tabs = panel->tabs()->buttons();
        for (QAbstractButton* tab : tabs) {
            tab->click();
            saveShot(panel, QStringLiteral("beauty-shipped-%1").arg(panel->pages()->currentIndex()));
        }
        delete panel;
    }
};

QTEST_MAIN(ShippedAssetsTest)
#include "tst_shipped.moc"
