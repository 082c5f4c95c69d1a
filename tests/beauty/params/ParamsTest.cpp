// The parameters record: defaults, catalogue scan, the file's rules, the setters' edits and
// saving. The process-wide record is loaded once, from a file written in initTestCase.
#include "BeautyTestSupport.h"
#include "FaceUnityParamsFile.h"
#include "logcapture/YqLogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using BeautyTest::writeFile;
using FaceUnityParams = FaceUnity::FaceUnityParams;

// The tests use two kinds of record. Those up to roundTrip work on local ones, while the later
// ones share the process-wide record and see what earlier tests left in it. Qt Test runs the slots
// in the order of declaration, and that order matters: processRecordKeepsUnreadableFile has to be
// the first to ask for the shared record, because it checks what the first load logs.
class ParamsTest : public QObject
{
    Q_OBJECT

private:
    BeautyTest::Assets m_assets;
    YqLogCapture* m_firstLoadLog = nullptr;

    // Builds the defaults plus a scan of the test's assets, apart from the process-wide record.
    // The scan is needed before a document is loaded: sticker and background names are checked
    // against the catalogues, so without it "C" or "beach" would be reported as missing.
    FaceUnityParams freshRecord()
    {
        FaceUnityParams params;
        FaceUnityParamsFile::initFaceUnityParams(params, m_assets.assetsDir());
        return params;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_assets.isValid());
        // The recent list takes names that are in the catalogue, so recentStickers needs enough
        // real stickers to overflow it, and "I" as one that its eight-name list does not hold yet.
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I"})
            m_assets.addSticker(QLatin1String(name), 200);
        m_assets.addBackground(QStringLiteral("beach"));
        // The user's file has a value of the wrong type: the process-wide record must keep the
        // rest, say so once, and leave the file alone until a value changes.
        QDir(CYqYavCore::instance()->getUserConfigDir()).removeRecursively();
        // After loading, color_level should have its default 0.5 because "bright" is no number,
        // while red_level 0.25, sticker B and mode 2 are taken over.
        QVERIFY(writeFile(BeautyTest::paramsFilePath(),
                          R"({"beautyParams":[{"name":"color_level","curValue":"bright"},{"name":"red_level","curValue":0.25}],
                              "curStickerName":"B","backgroundMode":2})"));
    }

    void defaults()
    {
        FaceUnityParams params;
        // A folder that does not exist is no error: both catalogues stay empty and the built-in
        // parameters are still filled in.
        FaceUnityParamsFile::initFaceUnityParams(params, QStringLiteral("/nonexistent/assets"));
        QCOMPARE(params.beautyParams.size(), 22);
        // The map is sorted by key, so first and last are alphabetical, and the saved list starts
        // with the same entry.
        QCOMPARE(params.beautyParams.firstKey(), QStringLiteral("blur_level"));
        QCOMPARE(params.beautyParams.lastKey(), QStringLiteral("tooth_whiten"));
        QCOMPARE(params.backgroundMode, int(FaceUnity::SdkBackground));
        QVERIFY(params.stickerBundles.isEmpty() && params.backgroundBundles.isEmpty());
        // This is the float 0.3 widened to double. QCOMPARE tolerates about one part in 10^12 for
        // doubles, and a plain 0.3 is off by about four parts in 10^8, so it would not match.
        QCOMPARE(params.beautyParams.value("cheek_thinning").curValue, 0.30000001192092896);
        QCOMPARE(params.beautyParams.value("nonshin_blur_scale").curValue, 0.44999998807907104);
        QCOMPARE(params.beautyParams.value("blur_level").maxValue, 6.0);
        const FaceUnity::BeautyParam filter = params.beautyParams.value("filter_name");
        QVERIFY(filter.bStrParam);
        QCOMPARE(filter.strParam, QStringLiteral("red"));
        // The file shows the widened values, first entry blur_level.
        const QByteArray json = FaceUnityParamsFile::toJson(params);
        // Searched as text, which checks the very digits written rather than a number parsed back
        // within a tolerance.
        QVERIFY(json.contains("0.30000001192092896"));
        QVERIFY(json.contains("0.44999998807907104"));
        const QJsonArray saved = QJsonDocument::fromJson(json).object().value("beautyParams").toArray();
        QCOMPARE(saved.size(), 22);
        QCOMPARE(saved.first().toObject().value("name").toString(), QStringLiteral("blur_level"));
    }

    // Each row is the content of one item folder. An item is listed when it has a picture, png or
    // gif, and also a bundle unless bundleOptional is set. The caption comes from the png's name,
    // so an item with just a gif has an empty one.
    void catalogue_data()
    {
        QTest::addColumn<bool>("bundleOptional");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("caption");
        QTest::newRow("bundle and png") << false << QStringList{"x.bundle", "Cat.png"} << true << "Cat";
        QTest::newRow("sticker with only a png") << false << QStringList{"x.png"} << false << "";
        QTest::newRow("background with only a png") << true << QStringList{"x.png"} << true << "x";
        QTest::newRow("bundle without picture") << true << QStringList{"x.bundle"} << false << "";
        QTest::newRow("gif is enough") << false << QStringList{"x.bundle", "x.gif"} << true << "";
        // Suffixes are compared with their case, so x.PNG does not count as a picture and the
        // bundle is left without one.
        QTest::newRow("capital suffix not recognised") << false << QStringList{"x.bundle", "x.PNG"} << false << "";
        // Of two pngs the second gives the caption, cut at the first dot: "b.two.png" becomes "b",
        // not "b.two".
        QTest::newRow("later png wins") << false << QStringList{"x.bundle", "a.one.png", "b.two.png"} << true << "b";
        QTest::newRow("other files ignored") << true << QStringList{"readme.txt", "x.png"} << true << "x";
    }
    void catalogue()
    {
        QFETCH(bool, bundleOptional);
        QFETCH(QStringList, files);
        QFETCH(bool, listed);
        QFETCH(QString, caption);
        QTemporaryDir dir;
        for (const QString& file : files)
            QVERIFY(writeFile(dir.path() + "/item/" + file, "x"));
        // The key of an entry is the name of its folder, here "item"; the files inside decide
        // whether it is listed and under which caption.
        QMap<QString, FaceUnity::BundleParam> catalogue;
        FaceUnityParamsFile::loadBundle(bundleOptional, dir.path(), catalogue);
        QCOMPARE(catalogue.contains("item"), listed);
        if (listed) {
            QCOMPARE(catalogue.value("item").caption, caption);
            // An item without a png may have no iconPath, so its gifPath is checked instead. If
            // both were empty this would fail too, since an empty path is not absolute.
            QVERIFY(QFileInfo(catalogue.value("item").iconPath.isEmpty() ? catalogue.value("item").gifPath
                                                                         : catalogue.value("item").iconPath).isAbsolute());
        }
    }

    // Documents that are sound: read by the file's rules, no problem reported.
    void document()
    {
        FaceUnityParams params = freshRecord();
        const QStringList problems = FaceUnityParamsFile::loadFaceUnityParams(params, R"({
            "beautyParams": [{"name": "color_level", "curValue": 0.8}, {"name": ""}, {"name": "new_one", "curValue": 3, "maxValue": 5}],
            "curStickerName": "C", "curBackgroundName": "beach",
            "recentlyStickerNameList": ["A","B","A","C","D","E","F","G"]})");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        const FaceUnity::BeautyParam color = params.beautyParams.value("color_level");
        QCOMPARE(color.curValue, 0.8);
        // The document gives just curValue for color_level, so maxValue keeps its default: entries
        // are merged member by member instead of replacing the whole parameter.
        QCOMPARE(color.maxValue, 1.0);
        QVERIFY(!color.bStrParam && color.strParam.isEmpty());
        // The 22 defaults plus "new_one". The entry with the empty name is skipped without being
        // reported as a problem.
        QCOMPARE(params.beautyParams.size(), 23);
        QCOMPARE(params.beautyParams.value("new_one").maxValue, 5.0);
        QCOMPARE(params.beautyParams.value("eye_enlarging").curValue, 0.5);
        QCOMPARE(params.curStickerName, QStringLiteral("C"));
        QCOMPARE(params.curBackgroundName, QStringLiteral("beach"));
        QCOMPARE(params.recentlyStickerNameList.size(), 8); // duplicates kept as read
        // No "backgroundMode": mode 0, as earlier files expect.
        QCOMPARE(params.backgroundMode, 0);
    }

    // The rows about other members carry "backgroundMode":2 because a sound document without a
    // mode yields 0, and badDocument expects the default mode afterwards. The first two rows need
    // none: nothing is read from a document that is not an object.
    void badDocument_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not JSON") << QByteArray("{\"beautyParams\": [") << "not JSON";
        QTest::newRow("not an object") << QByteArray("[1,2]") << "not an object";
        // Text that looks like a number is not converted: "0.8" is reported and color_level stays
        // at its default.
        QTest::newRow("number as text") << QByteArray(R"({"beautyParams":[{"name":"color_level","curValue":"0.8"}],"backgroundMode":2})") << "color_level\".curValue is a string";
        QTest::newRow("params not a list") << QByteArray(R"({"beautyParams":{"name":"x"},"backgroundMode":2})") << "beautyParams is a object";
        QTest::newRow("element not an object") << QByteArray(R"({"beautyParams":[7],"backgroundMode":2})") << "beautyParams[0] is a number";
        // The upper limit for curValue is the slider's maxValue, so 60 fails against 6 and
        // blur_level keeps its default.
        QTest::newRow("value above its slider") << QByteArray(R"({"beautyParams":[{"name":"blur_level","curValue":60,"maxValue":6}],"backgroundMode":2})") << "curValue 60 is out of range";
        QTest::newRow("negative value") << QByteArray(R"({"beautyParams":[{"name":"color_level","curValue":-1}],"backgroundMode":2})") << "curValue -1 is out of range";
        // The curValue 0.5 equals the default of color_level, so the comparison holds whether the
        // loader drops the whole entry or just its maxValue.
        QTest::newRow("slider too long") << QByteArray(R"({"beautyParams":[{"name":"color_level","curValue":0.5,"maxValue":100}],"backgroundMode":2})") << "maxValue 100 is out of range";
        QTest::newRow("missing sticker") << QByteArray(R"({"curStickerName":"gone","backgroundMode":2})") << "sticker \"gone\"";
        QTest::newRow("missing recent sticker") << QByteArray(R"({"recentlyStickerNameList":["A","gone"],"backgroundMode":2})") << "recent sticker \"gone\"";
        QTest::newRow("missing background") << QByteArray(R"({"curBackgroundName":"moon","backgroundMode":2})") << "background \"moon\"";
        QTest::newRow("mode out of range") << QByteArray(R"({"backgroundMode":7})") << "backgroundMode 7";
        QTest::newRow("mode as text") << QByteArray(R"({"backgroundMode":"1"})") << "backgroundMode string";
    }
    // What is wrong keeps its default, and is named; the rest of the document still applies.
    void badDocument()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, problem);
        FaceUnityParams params = freshRecord();
        // Copied before loading, as the baseline for the comparisons below.
        const FaceUnityParams defaults = params;
        const QStringList problems = FaceUnityParamsFile::loadFaceUnityParams(params, json);
        // The problems are joined, so the expected text may come from whichever entry and further
        // problems do not fail the row.
        QVERIFY2(problems.join("; ").contains(problem), qPrintable(problems.join("; ")));
        for (auto it = defaults.beautyParams.cbegin(); it != defaults.beautyParams.cend(); ++it) {
            QCOMPARE(params.beautyParams.value(it.key()).curValue, it->curValue);
            QCOMPARE(params.beautyParams.value(it.key()).maxValue, it->maxValue);
        }
        QCOMPARE(params.backgroundMode, int(FaceUnity::SdkBackground));
        QVERIFY(params.curStickerName.isEmpty());
        QVERIFY(params.curBackgroundName.isEmpty());
        QVERIFY(!params.recentlyStickerNameList.contains("gone"));
    }

    void roundTrip()
    {
        FaceUnityParams params = freshRecord();
        // The values set here differ from the defaults (4.25, "fresh" instead of "red", mode 1
        // instead of 2), so reading them back proves that they went through the file.
        params.beautyParams["blur_level"].curValue = 4.25;
        params.beautyParams["filter_name"].strParam = QStringLiteral("fresh");
        params.curStickerName = QStringLiteral("D");
        params.curBackgroundName = QStringLiteral("beach");
        params.recentlyStickerNameList = {"D", "A"};
        params.backgroundMode = 1;
        QTemporaryDir dir;
        const QString path = dir.path() + "/deep/config/faceunityparams.json"; // folder not there yet
        QString error;
        QVERIFY2(FaceUnityParamsFile::writeFile(params, path, &error), qPrintable(error));
        // Exactly one file may be in the folder afterwards; a temporary file left behind by the
        // save would show up here.
        QCOMPARE(QDir(dir.path() + "/deep/config").entryList(QDir::Files), QStringList{"faceunityparams.json"});

        FaceUnityParams back = freshRecord();
        QVERIFY(FaceUnityParamsFile::loadFaceUnityParams(back, BeautyTest::readFile(path)).isEmpty());
        QCOMPARE(back.beautyParams.value("blur_level").curValue, 4.25);
        QCOMPARE(back.beautyParams.value("filter_name").strParam, QStringLiteral("fresh"));
        QCOMPARE(back.beautyParams.value("cheek_thinning").curValue, 0.30000001192092896);
        QCOMPARE(back.curStickerName, QStringLiteral("D"));
        QCOMPARE(back.curBackgroundName, QStringLiteral("beach"));
        QCOMPARE(back.recentlyStickerNameList, (QList<QString>{"D", "A"}));
        QCOMPARE(back.backgroundMode, 1);
    }

    // The process-wide record from the user's file written in initTestCase.
    void processRecordKeepsUnreadableFile()
    {
        // Must exist before the next line, whose call loads the record and logs the warning. The
        // second call returns the same pointer without loading again, so the warning is counted
        // once.
        YqLogCapture log;
        FaceUnityParams* params = FaceUnity::getFaceUnityParams();
        QCOMPARE(FaceUnity::getFaceUnityParams(), params);
        QCOMPARE(params->beautyParams.value("color_level").curValue, 0.5); // default for the bad value
        QCOMPARE(params->beautyParams.value("red_level").curValue, 0.25);
        QCOMPARE(params->curStickerName, QStringLiteral("B"));
        QVERIFY(!FaceUnity::isSelfDevelopedVirtualBackground());
        int warnings = 0;
        for (const QString& line : log.lines())
            warnings += line.contains("unreadable values") ? 1 : 0;
        QCOMPARE(warnings, 1);

        // The record now holds 0.5 where the file says "bright". Writing it out would destroy the
        // user's text, so a save with nothing changed has to leave the bytes as they are.
        const QByteArray before = BeautyTest::readFile(BeautyTest::paramsFilePath());
        FaceUnity::saveFaceUnityParams();
        QCOMPARE(BeautyTest::readFile(BeautyTest::paramsFilePath()), before);
        // Once a value changes, the file is written, also when a panel wrote the record's member
        // itself rather than through a setter.
        {
            // The lock is held for the direct write alone and released at the end of the block,
            // before the save. No setter is involved, so the save itself has to notice that the
            // record differs from what was loaded.
            QMutexLocker lock(&FaceUnityRecord::mutex());
            params->backgroundMode = FaceUnity::SelfDevelopedLowPerformanceBackground;
        }
        FaceUnity::saveFaceUnityParams();
        FaceUnityParams back = freshRecord();
        // No problems any more: the default 0.5 has replaced "bright" in the file, and red_level
        // is still the user's 0.25.
        QVERIFY(FaceUnityParamsFile::loadFaceUnityParams(back, BeautyTest::readFile(BeautyTest::paramsFilePath())).isEmpty());
        QCOMPARE(back.backgroundMode, int(FaceUnity::SelfDevelopedLowPerformanceBackground));
        QCOMPARE(back.beautyParams.value("color_level").curValue, 0.5);
        QCOMPARE(back.beautyParams.value("red_level").curValue, 0.25);
        // From then on every save writes.
        FaceUnity::SetBeautyParam(QStringLiteral("color_level"), 0.75);
        FaceUnity::saveFaceUnityParams();
        back = freshRecord();
        FaceUnityParamsFile::loadFaceUnityParams(back, BeautyTest::readFile(BeautyTest::paramsFilePath()));
        QCOMPARE(back.beautyParams.value("color_level").curValue, 0.75);
        // Puts the shared record back to the SDK's mode for the tests that follow.
        params->backgroundMode = FaceUnity::SdkBackground;
    }

    void saveCreatesFolder()
    {
        // Takes away the folder along with the file, so the save has to create both. It relies on
        // the test before, after whose changes saves do write.
        QDir(CYqYavCore::instance()->getUserConfigDir()).removeRecursively();
        FaceUnity::saveFaceUnityParams();
        QVERIFY(QFileInfo::exists(BeautyTest::paramsFilePath()));
    }

    void numericEdits()
    {
        FaceUnityParams* params = FaceUnity::getFaceUnityParams();
        // An unknown name is added as a numeric parameter, with the value as its own maximum: 0.7
        // for both.
        FaceUnity::SetBeautyParam(QStringLiteral("brand_new"), 0.7);
        QCOMPARE(params->beautyParams.value("brand_new").curValue, 0.7);
        QCOMPARE(params->beautyParams.value("brand_new").maxValue, 0.7);
        QVERIFY(!params->beautyParams.value("brand_new").bStrParam);
        // Setting a number on a text parameter changes curValue and leaves its kind and text
        // alone. The reverse case below stores the text without turning eye_bright into a text
        // parameter.
        FaceUnity::SetBeautyParam(QStringLiteral("filter_name"), 0.5);
        QCOMPARE(params->beautyParams.value("filter_name").curValue, 0.5);
        QVERIFY(params->beautyParams.value("filter_name").bStrParam);
        QCOMPARE(params->beautyParams.value("filter_name").strParam, QStringLiteral("red"));
        FaceUnity::SetBeautyParam(QStringLiteral("eye_bright"), QStringLiteral("text"));
        QVERIFY(!params->beautyParams.value("eye_bright").bStrParam);
        QCOMPARE(params->beautyParams.value("eye_bright").strParam, QStringLiteral("text"));
        const int count = params->beautyParams.size();
        // An empty name is ignored by both setters, so the number of parameters stays the same.
        FaceUnity::SetBeautyParam(QString(), 1.0);
        FaceUnity::SetBeautyParam(QString(), QStringLiteral("x"));
        QCOMPARE(params->beautyParams.size(), count);
    }

    void recentStickers()
    {
        FaceUnityParams* params = FaceUnity::getFaceUnityParams();
        params->recentlyStickerNameList.clear();
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            FaceUnity::SetSticker(QLatin1String(name));
        // Newest first, at most five when built up by the setter: the sixth sticker, F, pushes A
        // off the end.
        const QList<QString> expected{"F", "E", "D", "C", "B"};
        QCOMPARE(params->recentlyStickerNameList, expected);
        // C is already in the list, so it becomes the current sticker without moving to the front.
        FaceUnity::SetSticker(QStringLiteral("C"));
        QCOMPARE(params->recentlyStickerNameList, expected);
        QCOMPARE(params->curStickerName, QStringLiteral("C"));
        // A name outside the catalogue still becomes the current one but is not remembered as
        // recent.
        FaceUnity::SetSticker(QStringLiteral("not-there"));
        QCOMPARE(params->curStickerName, QStringLiteral("not-there"));
        QCOMPARE(params->recentlyStickerNameList, expected);
        FaceUnity::SetSticker(QString());
        QVERIFY(params->curStickerName.isEmpty());
        // Eight names read from a file: one new sticker in front, one off the end.
        params->recentlyStickerNameList = {"A", "B", "A", "C", "D", "E", "F", "G"};
        FaceUnity::SetSticker(QStringLiteral("I"));
        QCOMPARE(params->recentlyStickerNameList, (QList<QString>{"I", "A", "B", "A", "C", "D", "E", "F"}));
    }

    void backgroundAndMode()
    {
        FaceUnityParams* params = FaceUnity::getFaceUnityParams();
        FaceUnity::SetBackground(QStringLiteral("beach"));
        QCOMPARE(params->curBackgroundName, QStringLiteral("beach"));
        // "moon" is not in the catalogue, yet the setter stores it; the check against the
        // catalogue belongs to loading a document.
        FaceUnity::SetBackground(QStringLiteral("moon"));
        QCOMPARE(params->curBackgroundName, QStringLiteral("moon"));
        params->backgroundMode = 2;
        // Asking for another mode through this call leaves the record at 2; the tests switch modes
        // by writing the member.
        FaceUnity::changeVirtualBackgroundMode(FaceUnity::SelfDevelopedLowPerformanceBackground);
        QCOMPARE(params->backgroundMode, 2);
        QVERIFY(!FaceUnity::isSelfDevelopedVirtualBackground());
        params->backgroundMode = 1;
        QVERIFY(FaceUnity::isSelfDevelopedVirtualBackground());
        // As a 32-bit unsigned number -1 is 4294967295, far above the self-developed modes; a
        // signed "less than" test would count it among them.
        params->backgroundMode = -1; // read as unsigned: the SDK's
        QVERIFY(!FaceUnity::isSelfDevelopedVirtualBackground());
        params->backgroundMode = 2;
        QImage image;
        int pixel = 0;
        // One int is the four bytes of a single RGBA pixel. In the SDK's mode the call returns
        // false and leaves the image null.
        QVERIFY(!FaceUnity::RenderVirtualBackgroundRGBAData(image, &pixel, 1, 1));
        QVERIFY(image.isNull());
    }
};

// Creates a QCoreApplication, so the test needs no display; QImage works without a GUI
// application.
QTEST_GUILESS_MAIN(ParamsTest)
#include "ParamsTest.moc"
