// Arbitrary answers to the room request handlers. The first byte picks the handler, the rest is
// the JSON array of the answer's arguments. No reserved code is emitted, every payload has the
// type of its code, the init-connect answer ends with exactly one code 15, and the common shapes
// report at most once.
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "RequestTestSupport.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Trees deeper than the codec accepts never reach a handler.
bool nestsTooDeep(const std::string& text)
{
    int depth = 0;
    for (char c : text) {
        if (c == '[' || c == '{') {
            if (++depth > 200)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "socket_requests_fuzzer";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    static reqtest::ResultRecorder* recorder = new reqtest::ResultRecorder();
    (void)app;
    if (!data || size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (nestsTooDeep(text))
        return 0;
    CYqYavCore::instance()->loginInfo.selfInfo.userId = QStringLiteral("me");
    CYqYavCore::instance()->loginInfo.selfInfo.role = (data[0] & 0x80) ? QStringLiteral("TEACHER") : QStringLiteral("STUDENT");

    const QMap<QString, reqtest::Handler>& table = reqtest::handlers();
    const QString key = table.keys().at((data[0] & 0x7f) % table.size());
    recorder->clear();
    table.value(key)(*CSocketControl::instance()->implementation(), reqtest::ackOf(text.c_str()));
    const QList<reqtest::Result> results = recorder->takeResults();

    if (key == QLatin1String("init")) {
        if (results.isEmpty() || results.last().code != SE_INIT_CONNECT_ACK)
            std::abort();
        for (int i = 0; i + 1 < results.size(); ++i)
            if (results[i].code == SE_INIT_CONNECT_ACK)
                std::abort();
    } else if (key != QLatin1String("activity") && results.size() > 1) {
        std::abort();
    }
    static const QList<int> reserved = {0, 111, 114, 115, 133, 135, 163, 165, 167, 168, 169, 170};
    for (const reqtest::Result& r : results) {
        if (r.code < 1 || r.code > 247 || reserved.contains(r.code))
            std::abort();
        if (r.status != 0 && r.status != -1 && r.code != SE_TIMER_PAUSE_ACK && r.code != SE_TIMER_CONTINUE_ACK
            && r.code != SE_SPU_WINDOW_SWITCH && r.code != SE_CURRENT_PK)
            std::abort();
        if (reqtest::takePayload(r.code, r.payload) == QLatin1String("unexpected payload"))
            std::abort();
    }
    return 0;
}
