#pragma once
// Sound output of the playback core: 16-bit interleaved samples into the default output device
// through Qt Multimedia. The device pulls from a small ring that write() fills; the device's
// object lives on a thread of the sink's own with an event loop. Null from create() when there
// is no application object, no device, or the device refuses to start.
#include <cstdint>
#include <functional>
#include <memory>

class YqAudioSink
{
public:
    static std::unique_ptr<YqAudioSink> create();
    ~YqAudioSink();
    YqAudioSink(const YqAudioSink&) = delete;
    YqAudioSink& operator=(const YqAudioSink&) = delete;

    int sampleRate() const;
    int channels() const;

    // Blocks while the ring is full; false when `cancelled` turned true first.
    bool write(const uint8_t* data, int bytes, const std::function<bool()>& cancelled);
    // Drops what waits in the ring (a seek or a stop).
    void clear();
    // A suspended device pulls nothing (a pause).
    void setSuspended(bool suspended);
    // Milliseconds of sound written and not yet played, the device's buffer included.
    int64_t bufferedMs() const;

private:
    YqAudioSink();
    struct Private;
    std::unique_ptr<Private> d;
};
