// The agent's cost to a GUI-thread caller, and the batch build of 1,000 events beside Qt's own
// JSON serialisation of the same events.
#include "Emitter.h"
#include "TrackerQueue.h"
#include "TrackJson.h"
#include "YqStore.h"
#include "YqTrackAgent.h"

#include "CYqYavCore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using TrackerWire::drainStore;

void configureCore()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.version = "3.2.1";
    core->loginInfo.role = "STUDENT";
    core->loginInfo.selfInfo.role = "STUDENT";
    core->loginInfo.selfInfo.userId = "10086";
    core->courseInfo.lessonId = 123456;
    core->courseInfo.classId = 7788;
    // A closed local port: the sender is stopped at once and never posts here.
    core->appConfig.networkUrl.tracker_url = "http://127.0.0.1:9/tracker/recordBatch";
}

const QMap<QString, QString>& sampleParams()
{
    static const QMap<QString, QString> params{
        {"page", "json_int|12"}, {"opened", "jsonbool|true"}, {"source", "courseware"}, {"lessonId", "123456"}};
    return params;
}

// 1,000 events as the sender stamps them.
std::list<YqStore::EventRow> stampedRows()
{
    static Emitter emitter("http://127.0.0.1:9/tracker/recordBatch", Emitter::POST);
    std::list<YqStore::EventRow> rows;
    for (int i = 0; i < 1000; ++i) {
        TrackEvent event;
        event.aid = "11783";
        event.eid = QStringLiteral("room_blackboard_page_%1").arg(i % 17);
        event.eventLargeType = "0090";
        emitter.update_event_info(event);
        if (i % 2 == 0)
            event.params = sampleParams();
        else
            event.eventParam = R"({"from":"page","quote":"say \"hi\""})";
        if (event.did.isEmpty())
            event.did = "C02XK0ABJGH5";
        rows.push_back({event.counter, event});
    }
    return rows;
}

QJsonObject paramsObject(const TrackEvent& e)
{
    QJsonObject params;
    for (auto it = e.params.cbegin(); it != e.params.cend(); ++it) {
        const QString& value = it.value();
        const QStringList parts = value.split('|');
        if (value.contains("json_int", Qt::CaseInsensitive)) {
            if (parts.size() == 2)
                params.insert(it.key(), parts[1].toLongLong());
        } else if (value.contains("jsonbool", Qt::CaseInsensitive)) {
            if (parts.size() == 2)
                params.insert(it.key(), parts[1] != "false");
        } else {
            params.insert(it.key(), value);
        }
    }
    return params;
}

// The same batch built and written with QJsonObject and QJsonDocument only.
QJsonDocument qtDocument(const std::list<YqStore::EventRow>& rows)
{
    QJsonArray array;
    for (const auto& row : rows) {
        const TrackEvent& e = row.event;
        QJsonObject inner{{"channelcode", e.channelCode}, {"class_id", e.classId},
                          {"clientSystemVersion", e.clientSystemVersion}, {"cltVersion", e.cltVersion},
                          {"deviceInformation", e.deviceInformation}, {"device_id", e.deviceMac},
                          {"event_code", e.eventCode}, {"event_id", QJsonValue()},
                          {"event_large_type", e.eventLargeType}, {"event_time_end", QJsonValue()},
                          {"event_time_start", QJsonValue()}, {"is_yav_event", e.isYavEvent},
                          {"lesson_id", e.lessonId}, {"parent_event_id", e.parentEventId},
                          {"push_source_type", e.pushSourceType}, {"role", e.epRole}, {"user_id", e.userId},
                          {"yav_biz_type", e.yavBizType}, {"yavsource", e.yavSource}};
        const QString param = !e.params.isEmpty()
            ? QString::fromUtf8(QJsonDocument(paramsObject(e)).toJson(QJsonDocument::Compact))
            : (e.eventParam.isEmpty() ? QStringLiteral("{}") : e.eventParam);
        inner.insert("event_param", param);
        QJsonObject outer{{"aid", e.aid}, {"appv", e.appv}, {"counter", e.counter}, {"csrc", e.csrc},
                          {"ctid", e.ctid}, {"did", e.did}, {"eid", e.eid},
                          {"ep", QString::fromUtf8(QJsonDocument(inner).toJson(QJsonDocument::Compact))},
                          {"p_time", double(e.pTime)}, {"pid", e.pid}, {"puid", e.puid}, {"role", e.role},
                          {"sid", e.sid}, {"sytime", double(e.sytime)}, {"tid", e.tid}, {"time", double(e.time)},
                          {"tt", e.tt}, {"tv", e.tv}, {"uid", e.uid}};
        array.append(outer);
    }
    return QJsonDocument(array);
}

void BM_AgentEventOnGuiThread(benchmark::State& state)
{
    YqTrackAgent* agent = YqTrackAgent::instance();
    const bool withParams = state.range(0) != 0;
    std::vector<double> samples;
    samples.reserve(1 << 20);
    int sinceDrain = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (withParams)
            agent->onEventTriger4NormalType(QStringLiteral("room_blackboard_page"), sampleParams(), QStringLiteral("0090"));
        else
            agent->onEventTriger4NormalType(QStringLiteral("room_blackboard_page"), QStringLiteral("0090"));
        samples.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        if (++sinceDrain == 5000) {
            state.PauseTiming();
            drainStore(); // stay below the store's bound: measure the accepting path, not dropping
            sinceDrain = 0;
            state.ResumeTiming();
        }
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_ns"] = samples[samples.size() / 2];
        state.counters["p99_ns"] = samples[samples.size() * 99 / 100];
    }
    state.SetItemsProcessed(state.iterations());
    drainStore();
}
BENCHMARK(BM_AgentEventOnGuiThread)->Arg(0)->Arg(1)->ArgName("params");

void BM_BatchBuild1000(benchmark::State& state)
{
    std::list<YqStore::EventRow> rows = stampedRows();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray body = YqStore::serialiseBatch(rows, -1);
        bytes = body.size();
        benchmark::DoNotOptimize(body.constData());
    }
    state.counters["batch_bytes"] = double(bytes);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_BatchBuild1000)->Unit(benchmark::kMicrosecond);

// Reference: QJsonDocument::toJson of the already built batch document (serialisation alone).
void BM_QJsonDocumentSerialise1000(benchmark::State& state)
{
    const QJsonDocument document = qtDocument(stampedRows());
    for (auto _ : state) {
        const QByteArray body = document.toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(body.constData());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_QJsonDocumentSerialise1000)->Unit(benchmark::kMicrosecond);

// Reference: the same batch built from the records and written with Qt's JSON classes.
void BM_QJsonDocumentBuildAndSerialise1000(benchmark::State& state)
{
    const std::list<YqStore::EventRow> rows = stampedRows();
    for (auto _ : state) {
        const QByteArray body = qtDocument(rows).toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(body.constData());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_QJsonDocumentBuildAndSerialise1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    configureCore();
    YqTrackAgent::instance()->initConfig("11783", "");
    YqTrackAgent::instance()->stop();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
