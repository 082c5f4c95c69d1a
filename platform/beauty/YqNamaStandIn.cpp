#include "YqNamaStandIn.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace {

enum class ItemKind { Beauty, Sticker };

struct Item
{
    ItemKind kind = ItemKind::Beauty;
    uint8_t marker = 0;
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> texts;
};

// The whole state behind one lock: the SDK's calls come from the render thread, the tests read
// the log from theirs.
struct State
{
    std::mutex mutex;
    std::deque<YqNamaStandIn::Call> log;
    std::map<int, Item> items;
    int nextItem = 0;
    bool setUp = false;
    bool modelLoaded = false;
    std::string renderer;
    int modelDelayMs = 0;
    int maxFaces = 0;
};

constexpr size_t kLogLimit = 20000;

State& state()
{
    static State s;
    return s;
}

bool glCurrent()
{
    return glGetString(GL_VERSION) != nullptr;
}

void record(State& s, YqNamaStandIn::Call call)
{
    if (s.log.size() >= kLogLimit)
        s.log.pop_front();
    s.log.push_back(std::move(call));
}

using YqNamaStandIn::Call;

YqNamaStandIn::Call makeCall(const char* function, int item = -1)
{
    YqNamaStandIn::Call call;
    call.function = function;
    call.item = item;
    call.glCurrent = glCurrent();
    return call;
}

uint8_t saturate(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

void addToPlane(uint8_t* plane, size_t bytes, int delta)
{
    if (delta == 0)
        return;
    for (size_t i = 0; i < bytes; ++i)
        plane[i] = saturate(plane[i] + delta);
}

// Parses "YQNAMA <kind> [value]" on the first line.
bool parsePackage(const void* data, int size, Item& item, std::string& kind)
{
    if (!data || size <= 0)
        return false;
    std::string text(static_cast<const char*>(data), static_cast<size_t>(std::min(size, 64)));
    text = text.substr(0, text.find('\n'));
    if (text.rfind("YQNAMA ", 0) != 0)
        return false;
    kind = text.substr(7);
    if (kind == "model")
        return true;
    if (kind == "beauty") {
        item.kind = ItemKind::Beauty;
        return true;
    }
    if (kind.rfind("sticker", 0) == 0) {
        item.kind = ItemKind::Sticker;
        int value = 0;
        if (kind.size() > 8)
            value = std::atoi(kind.c_str() + 8);
        item.marker = saturate(value);
        return true;
    }
    return false;
}

// Records a call that only needs `change` applied under the lock; returns its result.
template <typename Change>
int recordCall(const char* function, int item, Change change)
{
    State& s = state();
    Call call = makeCall(function, item);
    std::lock_guard<std::mutex> lock(s.mutex);
    call.result = change(s);
    record(s, call);
    return call.result;
}

} // namespace

namespace YqNamaStandIn {

std::string modelPackage()
{
    return "YQNAMA model\n";
}

std::string beautificationPackage()
{
    return "YQNAMA beauty\n";
}

std::string stickerPackage(int marker)
{
    return "YQNAMA sticker " + std::to_string(marker) + "\n";
}

std::string backgroundPackage()
{
    return "YQNAMA background\n";
}

std::vector<Call> calls()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return std::vector<Call>(s.log.begin(), s.log.end());
}

std::vector<Call> callsOf(const std::string& function)
{
    std::vector<Call> out;
    for (const Call& call : calls())
        if (call.function == function)
            out.push_back(call);
    return out;
}

void clearCalls()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.log.clear();
}

void setModelLoadDelayMs(int delayMs)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.modelDelayMs = delayMs;
}

bool isSetUp()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.setUp;
}

std::string glRenderer()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.renderer;
}

int liveItemCount()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return static_cast<int>(s.items.size());
}

int liftFor(double blurLevel)
{
    if (!(blurLevel > 0.0))
        return 0;
    return static_cast<int>(std::lround(std::min(blurLevel, 60.0) * 4.0));
}

void liftPixels(int format, uint8_t* buffer, int width, int height, int lift)
{
    if (!buffer || width < 1 || height < 1 || lift == 0)
        return;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (format == FU_FORMAT_RGBA_BUFFER) {
        for (size_t i = 0; i < pixels; ++i) {
            uint8_t* p = buffer + i * 4;
            p[0] = saturate(p[0] + lift);
            p[1] = saturate(p[1] + lift);
            p[2] = saturate(p[2] + lift);
        }
    } else if (format == FU_FORMAT_I420_BUFFER) {
        const size_t chroma = static_cast<size_t>((width + 1) / 2) * static_cast<size_t>((height + 1) / 2);
        addToPlane(buffer, pixels, lift);
        addToPlane(buffer + pixels, chroma, lift / 2);
        addToPlane(buffer + pixels + chroma, chroma, -(lift / 2));
    }
}

} // namespace YqNamaStandIn

extern "C" {

int fuSetup(const char* licenceKey, int keyLength)
{
    (void)licenceKey; // any key is accepted, and it is never recorded
    State& s = state();
    Call call = makeCall("fuSetup", keyLength);
    std::string renderer;
    if (call.glCurrent) {
        const GLubyte* name = glGetString(GL_RENDERER);
        renderer = name ? reinterpret_cast<const char*>(name) : "";
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    if (call.glCurrent) {
        s.setUp = true;
        s.renderer = renderer;
    }
    call.result = call.glCurrent ? 1 : 0;
    record(s, call);
    return call.result;
}

int fuLoadAIModelFromPackage(const void* data, int size, int modelType)
{
    State& s = state();
    int delayMs = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        delayMs = s.modelDelayMs;
    }
    if (delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    Item unused;
    std::string kind;
    const bool ok = parsePackage(data, size, unused, kind) && kind == "model";
    Call call = makeCall("fuLoadAIModelFromPackage", modelType);
    call.number = size;
    call.result = ok ? 1 : 0;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (ok)
        s.modelLoaded = true;
    record(s, call);
    return call.result;
}

int fuReleaseAIModel(int modelType)
{
    return recordCall("fuReleaseAIModel", modelType, [&](State& s) {
        s.modelLoaded = false;
        return 1;
    });
}

int fuCreateItemFromPackage(const void* data, int size)
{
    State& s = state();
    Item item;
    std::string kind;
    const bool ok = parsePackage(data, size, item, kind) && kind != "model";
    Call call = makeCall("fuCreateItemFromPackage");
    call.text = ok ? kind : std::string();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (ok && s.setUp) {
        call.item = s.nextItem++;
        s.items[call.item] = item;
    }
    call.result = call.item;
    record(s, call);
    return call.item;
}

int fuDestroyItem(int item)
{
    return recordCall("fuDestroyItem", item, [&](State& s) {
        return s.items.erase(item) ? 1 : 0;
    });
}

int fuDestroyAllItems()
{
    return recordCall("fuDestroyAllItems", -1, [&](State& s) {
        const int count = static_cast<int>(s.items.size());
        s.items.clear();
        return count;
    });
}

int fuSetMaxFaces(int maxFaces)
{
    return recordCall("fuSetMaxFaces", maxFaces, [&](State& s) {
        const int previous = s.maxFaces;
        s.maxFaces = maxFaces;
        return previous;
    });
}

int fuItemSetParamd(int item, const char* name, double value)
{
    State& s = state();
    Call call = makeCall("fuItemSetParamd", item);
    call.name = name ? name : "";
    call.number = value;
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.items.find(item);
    if (it != s.items.end()) {
        it->second.numbers[call.name] = value;
        call.result = 1;
    }
    record(s, call);
    return call.result;
}

int fuItemSetParams(int item, const char* name, const char* value)
{
    State& s = state();
    Call call = makeCall("fuItemSetParams", item);
    call.name = name ? name : "";
    call.text = value ? value : "";
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.items.find(item);
    if (it != s.items.end()) {
        it->second.texts[call.name] = call.text;
        call.result = 1;
    }
    record(s, call);
    return call.result;
}

int fuRenderItemsEx2(int outFormat, void* outBuffer, int inFormat, const void* inBuffer, int width,
                     int height, int frameId, const int* items, int itemCount, int flags,
                     const void* itemMasks)
{
    (void)itemMasks;
    State& s = state();
    Call call = makeCall("fuRenderItemsEx2");
    call.format = outFormat;
    call.width = width;
    call.height = height;
    call.frameId = frameId;
    call.flags = flags;
    if (items && itemCount > 0)
        call.items.assign(items, items + itemCount);

    const bool formatOk = outFormat == inFormat
        && (outFormat == FU_FORMAT_RGBA_BUFFER || outFormat == FU_FORMAT_I420_BUFFER);
    int lift = 0;
    std::vector<uint8_t> markers;
    bool ok = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        ok = s.setUp && call.glCurrent && formatOk && outBuffer && width > 0 && height > 0;
        if (ok) {
            for (int handle : call.items) {
                auto it = s.items.find(handle);
                if (it == s.items.end())
                    continue;
                const Item& item = it->second;
                if (item.kind == ItemKind::Beauty) {
                    auto on = item.numbers.find("is_beauty_on");
                    auto blur = item.numbers.find("blur_level");
                    if ((on == item.numbers.end() || on->second != 0.0) && blur != item.numbers.end())
                        lift = YqNamaStandIn::liftFor(blur->second);
                } else {
                    markers.push_back(item.marker);
                }
            }
        }
    }
    if (ok) {
        auto* buffer = static_cast<uint8_t*>(outBuffer);
        if (inBuffer != outBuffer) {
            const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
            const size_t chroma = static_cast<size_t>((width + 1) / 2) * static_cast<size_t>((height + 1) / 2);
            std::memcpy(buffer, inBuffer, outFormat == FU_FORMAT_RGBA_BUFFER ? pixels * 4 : pixels + 2 * chroma);
        }
        YqNamaStandIn::liftPixels(outFormat, buffer, width, height, lift);
        for (uint8_t marker : markers) {
            buffer[0] = marker;
            if (outFormat == FU_FORMAT_RGBA_BUFFER)
                buffer[1] = buffer[2] = marker;
        }
    }
    call.number = lift;
    call.result = ok ? 1 : 0;
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, call);
    return call.result;
}

int fuDestroyLibData()
{
    return recordCall("fuDestroyLibData", -1, [](State&) { return 1; });
}

int fuOnDeviceLost()
{
    return recordCall("fuOnDeviceLost", -1, [](State&) { return 1; });
}

} // extern "C"
