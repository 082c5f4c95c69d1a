// The video PK's two hot paths.
//   BM_PkFrames/manager  a 640 x 360 frame to one of six members (3 V 3, round robin) through
//                        CVideoPKManager, its VS layout and team panels to the member's tile
//   BM_PkFrames/direct   the same frame to the same tile found in a QHash by user id (reference)
//   BM_PkMovie/qmovie    one frame of a 1920 x 1080 APNG through QMovie and the client's plug-in
//   BM_PkMovie/ffmpeg    one frame of the same file through FFmpeg's demuxer and decoder (reference)
//   BM_Emotions/panel    the emoticon panel built from 120 emoticons until every picture from the
//                        local HTTP server shows (counter "kb_held": the panel's memory growth)
//   BM_Emotions/shared   the same 120 pictures fetched through one shared QNetworkAccessManager
//                        and decoded (reference)
// The movie is made at start with the ffmpeg program in a temporary folder.
#include "CCameraDisplayWidget.h"
#include "CChatEmotionPanel.h"
#include "CEmotionItem.h"
#include "CVideoPKManager.h"
#include "CYqYavCore.h"
#include "YqLessonWords.h"
#include "httpserver/YqTestHttpServer.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QHash>
#include <QMovie>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QtPlugin>

#include <benchmark/benchmark.h>

#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// A statically linked Qt plug-in has to be imported by name before QMovie can find its format.
Q_IMPORT_PLUGIN(YqApngImagePlugin)

namespace {

QStringList g_members;
QString g_movie;
YqTestHttpServer* g_http = nullptr;
// Serves both as the number of pictures requested and as the count that ends the wait, so the two
// cannot drift apart.
constexpr int kEmotions = 120;

QString emotionUrl(int i)
{
    return g_http->url(QStringLiteral("/emotion/%1.png").arg(i));
}

// The resident set in kilobytes.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // For a line such as "VmRSS:    51200 kB", mid(6) cuts the label, trimmed() the padding, and
    // the first piece of the split is 51200.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Runs this thread's event loop so that network replies and signals get delivered while waiting.
// It gives up after 60 seconds without telling the caller, so a result that matters has to be
// checked afterwards.
void spinUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_EmotionsPanel(benchmark::State& state)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->allEmotions.clear();
    // The list is filled before the timed loop, with ids 1 to 120 and a separate URL for each, so
    // the measurement starts at building the panel.
    for (int i = 1; i <= kEmotions; ++i)
        core->allEmotions.append(ChatEmotion{i, 1, emotionUrl(i), QString(), QStringLiteral("e%1").arg(i)});
    long held = 0;
    for (auto _ : state) {
        const long before = residentKb();
        auto* panel = new CChatEmotionPanel(nullptr);
        panel->initEmotion();
        int shown = 0;
        // Each item reports its own finished picture; the wait below ends when the counter reaches
        // kEmotions.
        for (CEmotionItem* item : panel->items())
            QObject::connect(item, &CEmotionItem::sigImageFinished, [&shown] { ++shown; });
        spinUntil([&] { return shown == kEmotions; });
        // A finished signal alone does not prove a picture, so the labels are inspected too; a
        // missing or null pixmap marks the run as failed.
        for (CEmotionItem* item : panel->items())
            if (!item->imageLabel()->pixmap() || item->imageLabel()->pixmap()->isNull())
                state.SkipWithError("a picture did not show");
        // Taken while the panel still exists, so its pictures are counted. Each iteration
        // overwrites the value, and the counter reports the last one, where memory freed by
        // earlier panels may already be reused.
        held = residentKb() - before;
        delete panel;
    }
    state.counters["kb_held"] = double(held);
    state.SetItemsProcessed(state.iterations() * kEmotions);
}

void BM_EmotionsShared(benchmark::State& state)
{
    // Made once outside the loop, so its set-up is not timed and open connections can be reused
    // between iterations.
    QNetworkAccessManager network;
    long held = 0;
    for (auto _ : state) {
        const long before = residentKb();
        QList<QPixmap> pictures;
        int done = 0;
        for (int i = 1; i <= kEmotions; ++i) {
            QNetworkReply* reply = network.get(QNetworkRequest(QUrl(emotionUrl(i))));
            QObject::connect(reply, &QNetworkReply::finished, [reply, &pictures, &done] {
                QPixmap pixmap;
                pixmap.loadFromData(reply->readAll());
                // The 120 x 120 picture is scaled to 50 x 50 and the result kept until the memory
                // reading, so the reference pays for scaling and holding as well.
                pictures.append(pixmap.scaled(50, 50, Qt::KeepAspectRatio, Qt::SmoothTransformation));
                // The reply is the sender of the signal being handled, so it must not be deleted
                // directly here.
                reply->deleteLater();
                ++done;
            });
        }
        spinUntil([&] { return done == kEmotions; });
        held = residentKb() - before;
        benchmark::DoNotOptimize(pictures.size());
    }
    state.counters["kb_held"] = double(held);
    state.SetItemsProcessed(state.iterations() * kEmotions);
}

QImage frame()
{
    // Painted on the first call only. Later calls return a QImage that shares the same pixels, so
    // no 640 x 360 copy is made.
    static QImage image = [] {
        QImage i(640, 360, QImage::Format_RGB32);
        i.fill(Qt::darkCyan);
        return i;
    }();
    return image;
}

void BM_PkFrames(benchmark::State& state)
{
    CVideoPKManager* pk = CVideoPKManager::instance();
    // The hash is filled before timing starts, so the direct variant pays for the lookup and the
    // tile's setImage() alone.
    QHash<QString, CCameraDisplayWidget*> tiles;
    for (CCameraDisplayWidget* tile : pk->getPKMemberCameraWidget())
        tiles.insert(tile->userId(), tile);
    if (tiles.size() != 6) {
        state.SkipWithError("the PK seats are not filled");
        return;
    }
    const QImage image = frame();
    int i = 0;
    for (auto _ : state) {
        // Walks the members in turn: with six of them, i = 0 to 5 picks member0 to member5 and i =
        // 6 starts again at member0.
        const QString& id = g_members.at(i++ % g_members.size());
        // The registered argument selects the route: 0 goes through the manager, 1 straight to the
        // tile.
        if (state.range(0) == 0)
            pk->setMemberCameraImage(id, image);
        else
            tiles.value(id)->setImage(id, image);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PkMovieQMovie(benchmark::State& state)
{
    QMovie movie(g_movie, "apng");
    // Without a cache QMovie keeps no decoded frames, so a repeated pass over the movie decodes
    // again instead of reading from memory.
    movie.setCacheMode(QMovie::CacheNone);
    if (!movie.isValid()) {
        state.SkipWithError("the movie does not load");
        return;
    }
    for (auto _ : state) {
        // At the end of the movie there is no next frame, so the iteration goes back to frame 0
        // and still yields a picture.
        if (!movie.jumpToNextFrame())
            movie.jumpToFrame(0);
        benchmark::DoNotOptimize(movie.currentImage().constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PkMovieFfmpeg(benchmark::State& state)
{
    AVFormatContext* format = nullptr;
    // The order matters: format is dereferenced only once opening has succeeded, and the stream
    // count is read after the stream information.
    if (avformat_open_input(&format, g_movie.toLocal8Bit().constData(), nullptr, nullptr) < 0
        || avformat_find_stream_info(format, nullptr) < 0 || format->nb_streams < 1) {
        state.SkipWithError("ffmpeg cannot open the movie");
        return;
    }
    const AVCodecParameters* parameters = format->streams[0]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, parameters);
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* decoded = av_frame_alloc();
    for (auto _ : state) {
        bool got = false;
        // One iteration lasts until one frame has come out; a packet that gives no frame yet just
        // leads to the next read.
        while (!got) {
            // With 12 frames in the file, the 13th read finds the end. Seeking back restarts the
            // demuxer, and the flush clears what the decoder still holds from the previous pass.
            if (av_read_frame(format, packet) < 0) {
                av_seek_frame(format, 0, 0, AVSEEK_FLAG_BACKWARD);
                avcodec_flush_buffers(context);
                continue;
            }
            if (avcodec_send_packet(context, packet) == 0 && avcodec_receive_frame(context, decoded) == 0)
                got = true;
            // Drops the packet's data whether or not a frame came out, so the same packet can take
            // the next read.
            av_packet_unref(packet);
        }
        benchmark::DoNotOptimize(decoded->data[0]);
    }
    state.SetItemsProcessed(state.iterations());
    av_frame_free(&decoded);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is built, which picks its platform then. A platform
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_movie = dir.path() + QStringLiteral("/pkmovie.apng");
    // Blocks until ffmpeg has exited. 12 frames at 12 per second make a one-second movie, and
    // "-plays 0" makes it loop without end.
    const int made = QProcess::execute(QStringLiteral("ffmpeg"),
                                       {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=12",
                                        "-frames:v", "12", "-plays", "0", "-pred", "none", "-f", "apng", g_movie});
    // A warning is enough: the movie benchmarks skip themselves when the file does not open, and
    // the others do not need it.
    if (made != 0)
        qWarning("bench: ffmpeg could not make the movie");

    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = YqLessonWords::teacher();
    core->loginInfo.selfInfo.role = core->loginInfo.role;
    QWidget window;
    window.resize(1366, 768);
    window.show();
    core->classroomWindow = &window;
    CVideoPKManager* pk = CVideoPKManager::instance();
    pk->setPKId(1);
    pk->setPvPCount(3);
    pk->setPkStage(CVideoPKManager::PkRunning);
    pk->showPkMemberWidget();
    QList<PKUserExtraInfo> sides[2];
    for (int i = 0; i < 6; ++i) {
        PKUserExtraInfo member;
        member.userId = QStringLiteral("member%1").arg(i);
        member.online = true;
        // Integer division deals out the sides: members 0 to 2 go to side 0, members 3 to 5 to
        // side 1.
        sides[i / 3].append(member);
        g_members.append(member.userId);
    }
    pk->updatePKUserInfo(sides[0], sides[1]);

    YqTestHttpServer http;
    if (!http.start())
        qWarning("bench: the HTTP server did not start");
    // The server lives on main()'s stack, so the pointer is valid for the benchmarks, which all
    // run before main() returns.
    g_http = &http;
    QImage picture(120, 120, QImage::Format_ARGB32);
    picture.fill(Qt::darkYellow);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The one PNG answers the emoticon URLs; no path gets a reply of its own here.
    http.setDefaultReply(YqTestHttpServer::Reply::typed("image/png", png));

    // Both names run the same function; Arg() supplies the value that it reads as range(0).
    benchmark::RegisterBenchmark("BM_PkFrames/manager", BM_PkFrames)->Arg(0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PkFrames/direct", BM_PkFrames)->Arg(1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PkMovie/qmovie", BM_PkMovieQMovie)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PkMovie/ffmpeg", BM_PkMovieFfmpeg)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Emotions/panel", BM_EmotionsPanel)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Emotions/shared", BM_EmotionsShared)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The seats are cleared and the core's pointer reset while the window still exists, since it
    // is a local that dies when main() returns.
    pk->clear();
    core->classroomWindow = nullptr;
    return 0;
}
