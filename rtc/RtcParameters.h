#pragma once
// Private engine parameters: JSON texts built by a writer (strings escaped, keys in the order
// given) and written through the engine's parameter interface, obtained for one write and
// released after it.
#include "IAgoraRtcEngine.h"

#include <QByteArray>
#include <QString>

// A JSON object text, keys in insertion order.
class RtcJsonText
{
public:
    RtcJsonText& add(const char* key, const QString& value);
    RtcJsonText& add(const char* key, const char* value) = delete; // say which: text or raw
    RtcJsonText& add(const char* key, int value);
    RtcJsonText& add(const char* key, bool value);
    // A number printed with a fixed count of decimals (the engine reads "1.000000").
    RtcJsonText& addFixed(const char* key, double value, int decimals = 6);
    QByteArray text() const;

    static QByteArray quoted(const QString& value);

private:
    void key(const char* name);
    QByteArray m_body;
};

namespace RtcParameters {

// Longest text the engine takes (its buffer is 512 bytes with the terminating NUL).
constexpr int kMaxTextLength = 511;
// Results besides the engine's own codes.
constexpr int kNoInterface = -7;
constexpr int kTextTooLong = -2;
constexpr int kNoEngine = 1;

int setObject(agora::rtc::IRtcEngine* engine, const char* key, const QByteArray& json);
int setParameters(agora::rtc::IRtcEngine* engine, const QByteArray& json);
int setBool(agora::rtc::IRtcEngine* engine, const char* key, bool value);
int setInt(agora::rtc::IRtcEngine* engine, const char* key, int value);
int setString(agora::rtc::IRtcEngine* engine, const char* key, const QByteArray& value);
// The read value, or the error code (kNoInterface without parameter interface).
int getInt(agora::rtc::IRtcEngine* engine, const char* key);

// The "che.audio.game_play_effect" value.
QByteArray playEffectText(int soundId, const QString& file, int loopCount, bool sendToFar);

// The four local-video switches, all on or all off.
QByteArray localVideoText(bool on);

} // namespace RtcParameters
