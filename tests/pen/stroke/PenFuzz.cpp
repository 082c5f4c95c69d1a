// Pen events and batch inputs from raw bytes: any positions (repeated, out of order, NaN,
// infinite), pressures and states, with batch calls mixed into the pen events on one engine. The library must neither crash nor hang, and what it calls
// back or returns must stay inside the buffers it reports.
#include "BezierLib.h"
#include "BezierWrapper.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Reader
{
    const uint8_t *data;
    size_t size;
    size_t pos = 0;

    bool more() const { return pos < size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    float number()
    {
        float v = 0.0f;
        if (pos + sizeof v <= size)
            std::memcpy(&v, data + pos, sizeof v);
        pos += sizeof v;
        return v;
    }
};

void sink(float x, float y, float width, float ratio, int state, void *user)
{
    // Touch every value so sanitizers see reads of whatever the library hands out.
    *static_cast<double *>(user) += static_cast<double>(x) + y + width + ratio + state;
}

void checkBuffer(BezierLibController &engine, float *values, int count)
{
    volatile float total = 0.0f;
    for (int i = 0; values && i < count; ++i)
        total = total + values[i];
    engine.freeMemory(values);
}

const short kStates[] = {0x11, 0x21, 0x31, 0x10, 0x20, 0x30, 0, 0x12, -1};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!data || size == 0)
        return 0;
    Reader in{data, size};
    const uint8_t mode = in.byte() % 4;
    if (mode == 0) {
        // Pen events through the wrapper, with settings changed on the way.
        CBezierWrapper wrapper;
        double total = 0.0;
        wrapper.initialize(&sink, &total);
        wrapper.setPenWidth(2.4f);
        wrapper.setPressStatus(in.byte() & 1);
        wrapper.setIsSpline(!(in.byte() & 1));
        int events = 0;
        while (in.more() && events++ < 4000) {
            const uint8_t op = in.byte();
            if (op == 0xfe) {
                // A batch call between pen events, on the engine of the open stroke.
                const uint8_t kind = in.byte();
                const int floats = in.byte() % 96;
                std::vector<float> values;
                for (int i = 0; i < floats && in.more(); ++i)
                    values.push_back(in.number());
                const int size = static_cast<int>(values.size());
                int count = 0;
                float *out = nullptr;
                if (kind % 3 == 0)
                    out = wrapper.toTrailsPath(values.data(), size, &count);
                else if (kind % 3 == 1)
                    out = wrapper.toPath(values.data(), size, &count);
                else
                    out = wrapper.toSpline(values.data(), size, &count, kind / 3 % 12);
                if (out && count < 0)
                    std::abort();
                checkBuffer(*wrapper.engine(), out, count);
                continue;
            }
            if (op == 0xff) {
                switch (in.byte() % 6) {
                case 0: wrapper.setPointRate(static_cast<int>(in.byte()) * 4); break;
                case 1: wrapper.setPointGapTime(static_cast<int>(in.byte())); break;
                case 2: wrapper.setPenWidth(in.number()); break;
                case 3: wrapper.setPointSpeedLimit(in.number()); break;
                case 4: wrapper.setPointDamping(in.number()); break;
                default: wrapper.setWidthDecrease(in.number()); break;
                }
                continue;
            }
            const float x = in.number();
            const float y = in.number();
            const float pressure = static_cast<float>(in.byte() * 4);
            wrapper.inPoint(x, y, pressure, kStates[op % (sizeof kStates / sizeof kStates[0])]);
        }
        wrapper.inPoint(0.0f, 0.0f, 0.0f, 0);
        return 0;
    }

    const unsigned long degree = in.byte() % 12;
    std::vector<float> values;
    while (in.more() && values.size() < 3000)
        values.push_back(in.number());
    BezierLib engine;
    int count = 0;
    float *out = nullptr;
    if (mode == 1)
        out = engine.to_spline(values.data(), static_cast<int>(values.size()), &count, degree);
    else if (mode == 2)
        out = engine.to_path(values.data(), static_cast<int>(values.size()), &count);
    else
        out = engine.to_trails_path(values.data(), static_cast<int>(values.size()), &count);
    if (out && count < 0)
        std::abort();
    checkBuffer(engine, out, count);
    return 0;
}
