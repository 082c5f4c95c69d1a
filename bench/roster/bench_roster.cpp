// The roster among 5,000 students in 100 groups: a merge of one known user and a per-user update
// beside a QHash lookup and write of the same field; the search worker's match over 5,000 names
// beside QString::contains over the same snapshot, and how many groups an interrupt lets it
// finish.
#include "CStudentListWidget.h"
#include "CYqYavCore.h"
#include "search/StudentSearchWorker.h"

#include <QApplication>
#include <QHash>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <memory>

namespace {

constexpr int kGroups = 100;
constexpr int kPerGroup = 50;
constexpr int kStudents = kGroups * kPerGroup;

QString idOf(int i)
{
    return QStringLiteral("u%1").arg(i);
}

QList<StudentGroup> makeGroups()
{
    QList<StudentGroup> groups;
    for (int g = 0; g < kGroups; ++g) {
        StudentGroup group;
        group.seq = g + 1;
        group.aliasName = QStringLiteral("group %1").arg(g + 1);
        for (int k = 0; k < kPerGroup; ++k) {
            auto* user = new YqUserInfo;
            const int i = g * kPerGroup + k;
            user->userId = idOf(i);
            user->name = QStringLiteral("Student %1").arg(i);
            user->online = true;
            group.students.append(user);
        }
        groups.append(group);
    }
    return groups;
}

CStudentListWidget* g_roster = nullptr;

CStudentListWidget& roster()
{
    return *g_roster;
}

// The teacher's roster, made inside the application and gone before it.
std::unique_ptr<CStudentListWidget> makeRoster()
{
    CYqYavCore::instance()->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    auto made = std::make_unique<CStudentListWidget>(340, 600, nullptr);
    made->addAllStudentGroup(makeGroups());
    g_roster = made.get();
    return made;
}

StudentSearchWorker::Request snapshot(const QString& text)
{
    StudentSearchWorker::Request request;
    request.text = text;
    request.teacher = true;
    request.finished = false;
    for (const StudentGroup& group : roster().groups()) {
        QVector<StudentSearchWorker::Entry> entries;
        for (YqUserInfo* user : group.students)
            entries.append({user->name, user->tutorId, user->online, user->robot, QPointer<YqUserInfo>(user)});
        request.groups.append(entries);
    }
    return request;
}

void BM_QHashUpdate(benchmark::State& state)
{
    QHash<QString, YqUserInfo*> hash;
    for (const StudentGroup& group : roster().groups()) {
        for (YqUserInfo* user : group.students)
            hash.insert(user->userId, user);
    }
    int i = 0;
    for (auto _ : state) {
        YqUserInfo* user = hash.value(idOf(i++ % kStudents));
        user->handsUp = !user->handsUp;
        benchmark::DoNotOptimize(user);
    }
}
BENCHMARK(BM_QHashUpdate);

void BM_RosterHandsEvent(benchmark::State& state)
{
    CStudentListWidget& list = roster();
    int i = 0;
    bool up = true;
    for (auto _ : state) {
        list.handsEvent(idOf(i++ % kStudents), up);
        up = !up;
    }
}
BENCHMARK(BM_RosterHandsEvent);

void BM_RosterMergeKnownUser(benchmark::State& state)
{
    CStudentListWidget& list = roster();
    int i = 0;
    for (auto _ : state) {
        const int n = i++ % kStudents;
        QList<StudentGroup> incoming;
        StudentGroup group;
        group.seq = n / kPerGroup + 1;
        auto* user = new YqUserInfo;
        user->userId = idOf(n);
        user->name = QStringLiteral("Student %1").arg(n);
        user->online = true;
        group.students.append(user);
        incoming.append(group);
        list.updateStudentGroup(incoming);
    }
}
BENCHMARK(BM_RosterMergeKnownUser);

void BM_BareContainsScan(benchmark::State& state)
{
    const StudentSearchWorker::Request request = snapshot(QStringLiteral("nt 49"));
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
}
BENCHMARK(BM_BareContainsScan);

void BM_WorkerMatch(benchmark::State& state)
{
    const StudentSearchWorker::Request request = snapshot(QStringLiteral("nt 49"));
    for (auto _ : state) {
        auto found = StudentSearchWorker::match(request, [] { return false; });
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_WorkerMatch);

// An interrupt raised while the first group is matched: the count of groups walked.
void BM_WorkerInterruptWithinOneGroup(benchmark::State& state)
{
    const StudentSearchWorker::Request request = snapshot(QStringLiteral("student"));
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
    return benchmain::run(argc, argv, [] { return makeRoster(); });
}
