// The roster at 10 to 20,000 students in groups of 50: a load of the whole list, a merge of one
// known user and a per-user update beside a QHash lookup and write of the same field; the search
// worker's match over every name beside QString::contains over the same snapshot, a new search's
// matches given to the result list, and how many groups an interrupt lets the worker finish. Each size
// fits its growth ("BigO" rows): the load and the search linear, the result list and the
// per-user calls flat.
#include "CStudentListWidget.h"
#include "CYqYavCore.h"
#include "search/CStudentSearchListWidget.h"
#include "search/StudentSearchWorker.h"

#include <QApplication>
#include <QHash>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <map>
#include <memory>

namespace {

constexpr int kPerGroup = 50;

QString idOf(int i)
{
    return QStringLiteral("u%1").arg(i);
}

QList<StudentGroup> makeGroups(int students)
{
    QList<StudentGroup> groups;
    for (int first = 0; first < students; first += kPerGroup) {
        StudentGroup group;
        group.seq = first / kPerGroup + 1;
        group.aliasName = QStringLiteral("group %1").arg(group.seq);
        for (int i = first; i < std::min(students, first + kPerGroup); ++i) {
            auto* user = new YqUserInfo;
            user->userId = idOf(i);
            user->name = QStringLiteral("Student %1").arg(i);
            user->online = true;
            group.students.append(user);
        }
        groups.append(group);
    }
    return groups;
}

std::unique_ptr<CStudentListWidget> makeList()
{
    return std::make_unique<CStudentListWidget>(340, 600, nullptr);
}

// One teacher's roster per class size, made inside the application on first use and gone before it.
struct Rosters
{
    std::map<int, std::unique_ptr<CStudentListWidget>> bySize;
};
Rosters* g_rosters = nullptr;

CStudentListWidget& roster(int students)
{
    std::unique_ptr<CStudentListWidget>& made = g_rosters->bySize[students];
    if (!made) {
        made = makeList();
        made->addAllStudentGroup(makeGroups(students));
    }
    return *made;
}

StudentSearchWorker::Request snapshot(CStudentListWidget& list, const QString& text)
{
    StudentSearchWorker::Request request;
    request.text = text;
    request.teacher = true;
    request.finished = false;
    for (const StudentGroup& group : list.groups()) {
        QVector<StudentSearchWorker::Entry> entries;
        for (YqUserInfo* user : group.students)
            entries.append({user->name, user->tutorId, user->online, user->robot, QPointer<YqUserInfo>(user)});
        request.groups.append(entries);
    }
    return request;
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : {10, 100, 1000, 5000, 20000})
        b->Arg(n);
    b->ArgName("students");
}

void BM_RosterLoad(benchmark::State& state)
{
    const int n = int(state.range(0));
    auto list = makeList();
    for (auto _ : state) {
        state.PauseTiming();
        QList<StudentGroup> groups = makeGroups(n);
        state.ResumeTiming();
        list->addAllStudentGroup(groups);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RosterLoad)->Apply(sizes)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_QHashUpdate(benchmark::State& state)
{
    const int n = int(state.range(0));
    QHash<QString, YqUserInfo*> hash;
    for (const StudentGroup& group : roster(n).groups()) {
        for (YqUserInfo* user : group.students)
            hash.insert(user->userId, user);
    }
    int i = 0;
    for (auto _ : state) {
        YqUserInfo* user = hash.value(idOf(i++ % n));
        user->handsUp = !user->handsUp;
        benchmark::DoNotOptimize(user);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_QHashUpdate)->Apply(sizes)->Complexity(benchmark::o1);

void BM_RosterHandsEvent(benchmark::State& state)
{
    const int n = int(state.range(0));
    CStudentListWidget& list = roster(n);
    int i = 0;
    bool up = true;
    for (auto _ : state) {
        list.handsEvent(idOf(i++ % n), up);
        up = !up;
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RosterHandsEvent)->Apply(sizes)->Complexity(benchmark::o1);

void BM_RosterMergeKnownUser(benchmark::State& state)
{
    const int n = int(state.range(0));
    CStudentListWidget& list = roster(n);
    int i = 0;
    for (auto _ : state) {
        const int k = i++ % n;
        QList<StudentGroup> incoming;
        StudentGroup group;
        group.seq = k / kPerGroup + 1;
        auto* user = new YqUserInfo;
        user->userId = idOf(k);
        user->name = QStringLiteral("Student %1").arg(k);
        user->online = true;
        group.students.append(user);
        incoming.append(group);
        list.updateStudentGroup(incoming);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RosterMergeKnownUser)->Apply(sizes)->Complexity(benchmark::o1)->Unit(benchmark::kMicrosecond);

void BM_BareContainsScan(benchmark::State& state)
{
    const int n = int(state.range(0));
    const StudentSearchWorker::Request request = snapshot(roster(n), QStringLiteral("nt 49"));
    for (auto _ : state) {
        QList<QPointer<YqUserInfo>> found;
        for (const auto& group : request.groups) {
            for (const auto& entry : group) {
                if (entry.name.contains(request.text, Qt::CaseInsensitive))
                    found.append(entry.record);
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_BareContainsScan)->Apply(sizes)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_WorkerMatch(benchmark::State& state)
{
    const int n = int(state.range(0));
    const StudentSearchWorker::Request request = snapshot(roster(n), QStringLiteral("nt 49"));
    for (auto _ : state) {
        auto found = StudentSearchWorker::match(request, [] { return false; });
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_WorkerMatch)->Apply(sizes)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// A new search's matches given to the result list, alternating "student" (everyone) and
// "student 1"; it makes rows only for what its height shows.
void BM_ResultListSetData(benchmark::State& state)
{
    const int n = int(state.range(0));
    CStudentListWidget& list = roster(n);
    const QString texts[2] = {QStringLiteral("student"), QStringLiteral("student 1")};
    QList<QPointer<YqUserInfo>> found[2];
    for (int k = 0; k < 2; ++k)
        found[k] = StudentSearchWorker::match(snapshot(list, texts[k]), [] { return false; });
    CStudentSearchListWidget results(&list, nullptr);
    results.resize(300, 600);
    results.show();
    QCoreApplication::processEvents();
    int k = 0;
    for (auto _ : state) {
        results.setData(found[k], texts[k]);
        k = 1 - k;
    }
    state.counters["rows"] = results.items().size();
    state.SetComplexityN(n);
}
BENCHMARK(BM_ResultListSetData)->Apply(sizes)->Complexity(benchmark::o1)->Unit(benchmark::kMicrosecond);

// An interrupt raised while the first group is matched: the count of groups walked.
void BM_WorkerInterruptWithinOneGroup(benchmark::State& state)
{
    const StudentSearchWorker::Request request = snapshot(roster(5000), QStringLiteral("student"));
    int walked = 0;
    for (auto _ : state) {
        int asked = 0;
        auto found = StudentSearchWorker::match(request, [&asked] { return ++asked > 1; });
        walked = asked - 1;
        benchmark::DoNotOptimize(found);
    }
    state.counters["groups"] = walked;
}
BENCHMARK(BM_WorkerInterruptWithinOneGroup);

} // namespace

int main(int argc, char** argv)
{
    // The roster's one line per merge stays out of the table.
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false"));
    return benchmain::run(argc, argv, [] {
        CYqYavCore::instance()->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
        auto rosters = std::make_unique<Rosters>();
        g_rosters = rosters.get();
        return rosters;
    });
}
