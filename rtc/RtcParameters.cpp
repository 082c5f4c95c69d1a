/*
 * Writes JSON object texts and hands them, or single values, to the engine's parameter interface.
 * A caller chains RtcJsonText's add calls and ends with text(); the setters then check the length
 * of text values, obtain the interface, make one call and release it. Results are the engine's own
 * codes or the constants for a missing engine, a missing interface or a text that is too long.
 */
#include "RtcParameters.h"

#include <QLoggingCategory>

#include <functional>

Q_LOGGING_CATEGORY(lcRtcParameters, "yq.rtc.parameters")

using agora::rtc::IRtcEngine;
using agora::rtc::IRtcEngineParameter;

// Works on the UTF-8 bytes: quotes, backslashes and control characters are escaped, and the bytes
// of non-ASCII characters are copied as they are.
QByteArray RtcJsonText::quoted(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out.append('"');
    for (const char c : utf8) {
        // char may be signed; compared directly, a byte from 0x80 up would be negative, pass the
        // `< 0x20` test and be escaped as a control character.
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        default:
            if (u < 0x20)
                out.append(QByteArray("\\u00") + QByteArray::number(u, 16).rightJustified(2, '0'));
            else
                out.append(c);
        }
    }
    out.append('"');
    return out;
}

void RtcJsonText::key(const char* name)
{
    // A non-empty body means a member came before, so the comma goes in front of the new key and
    // none is left trailing.
    if (!m_body.isEmpty())
        m_body.append(',');
    m_body.append(quoted(QString::fromUtf8(name)));
    m_body.append(':');
}

RtcJsonText& RtcJsonText::add(const char* name, const QString& value)
{
    key(name);
    m_body.append(quoted(value));
    return *this;
}

RtcJsonText& RtcJsonText::add(const char* name, int value)
{
    key(name);
    m_body.append(QByteArray::number(value));
    return *this;
}

// A string literal would choose this overload over QString, because pointer to bool is a standard
// conversion; the deleted const char* overload stops that at compile time.
RtcJsonText& RtcJsonText::add(const char* name, bool value)
{
    key(name);
    m_body.append(value ? "true" : "false");
    return *this;
}

RtcJsonText& RtcJsonText::addFixed(const char* name, double value, int decimals)
{
    key(name);
    m_body.append(QByteArray::number(value, 'f', decimals));
    return *this;
}

QByteArray RtcJsonText::text() const
{
    return '{' + m_body + '}';
}

namespace RtcParameters {

namespace {

// The interface is valid only inside `write`, so a callback must not keep the reference. Failing
// to obtain it returns before `write` runs, and the callback's code is passed on unchanged.
int withParameters(IRtcEngine* engine, const std::function<int(IRtcEngineParameter&)>& write)
{
    if (!engine)
        return kNoEngine;
    IRtcEngineParameter* parameters = nullptr;
    if (engine->queryInterface(agora::rtc::AGORA_IID_RTC_ENGINE_PARAMETER, reinterpret_cast<void**>(&parameters)) != 0
        || !parameters)
        return kNoInterface;
    const int code = write(*parameters);
    parameters->release();
    return code;
}

// Counts UTF-8 bytes rather than characters of the original string: 511 pass, 512 are refused and
// logged.
bool fits(const char* key, const QByteArray& text)
{
    if (text.size() <= kMaxTextLength)
        return true;
    qCWarning(lcRtcParameters) << "parameter" << key << "refused: its text has" << text.size()
                               << "characters, more than" << kMaxTextLength;
    return false;
}

} // namespace

int setObject(IRtcEngine* engine, const char* key, const QByteArray& json)
{
    // The length is checked before the engine is, so a text that is too long gives kTextTooLong
    // even when the engine is null.
    if (!fits(key, json))
        return kTextTooLong;
    return withParameters(engine, [&](IRtcEngineParameter& p) { return p.setObject(key, json.constData()); });
}

int setParameters(IRtcEngine* engine, const QByteArray& json)
{
    if (!fits("(parameters)", json))
        return kTextTooLong;
    return withParameters(engine, [&](IRtcEngineParameter& p) { return p.setParameters(json.constData()); });
}

int setBool(IRtcEngine* engine, const char* key, bool value)
{
    return withParameters(engine, [&](IRtcEngineParameter& p) { return p.setBool(key, value); });
}

int setInt(IRtcEngine* engine, const char* key, int value)
{
    return withParameters(engine, [&](IRtcEngineParameter& p) { return p.setInt(key, value); });
}

int setString(IRtcEngine* engine, const char* key, const QByteArray& value)
{
    if (!fits(key, value))
        return kTextTooLong;
    return withParameters(engine, [&](IRtcEngineParameter& p) { return p.setString(key, value.constData()); });
}

int getInt(IRtcEngine* engine, const char* key)
{
    return withParameters(engine, [&](IRtcEngineParameter& p) {
        int value = 0;
        const int code = p.getInt(key, value);
        // `value` counts only when the call returned 0; otherwise the code takes its place in the
        // same int.
        return code == 0 ? value : code;
    });
}

// The switch is passed as 1 or 0 to pick the int overload, so "send2far" is printed as a number
// and not as true or false. The pitch comes out as 1.000000.
QByteArray playEffectText(int soundId, const QString& file, int loopCount, bool sendToFar)
{
    return RtcJsonText()
        .add("soundId", soundId)
        .add("filePath", file)
        .add("loopCount", loopCount)
        .addFixed("pitch", 1.0)
        .addFixed("pan", 0.0)
        .add("gain", 100)
        .add("send2far", sendToFar ? 1 : 0)
        .add("startPos", 0)
        .text();
}

QByteArray localVideoText(bool on)
{
    return RtcJsonText()
        .add("rtc.video.capture", on)
        .add("che.video.local.capture", on)
        .add("che.video.local.render", on)
        .add("che.video.local.send", on)
        .text();
}

} // namespace RtcParameters
