/*
 * Defines the status, seek, buffer and error values that the player hands out through its signals
 * and getters.
 */
#pragma once
// The enumerations and the error value of the player face.
#include <QMetaType>
#include <QString>

namespace QtAV {

enum MediaStatus {
    UnknownMediaStatus = 0,
    NoMedia = 1,
    LoadingMedia = 2,
    LoadedMedia = 3,
    StalledMedia = 4,
    BufferingMedia = 5,
    BufferedMedia = 6,
    EndOfMedia = 7,
    InvalidMedia = 8
};

enum SeekType { AccurateSeek = 0, KeyFrameSeek = 1, AnyFrameSeek = 2 };

enum BufferMode { BufferTime = 0, BufferBytes = 1, BufferPackets = 2 };

// Pairs an error code with a readable detail; a default-constructed value means no error.
class AVError
{
public:
    enum ErrorCode { NoError = 0, OpenError = 1, ReadTimedout = 2, ReadError = 3, FormatError = 4 };

    AVError() = default;
    AVError(ErrorCode code, const QString& detail)
        : m_code(code)
        , m_detail(detail)
    {
    }
    ErrorCode error() const { return m_code; }
    QString string() const { return m_detail; }

private:
    ErrorCode m_code = NoError;
    QString m_detail;
};

} // namespace QtAV

// Declared outside the namespace, as Qt requires, so that the types fit into QVariant and queued
// signals.
Q_DECLARE_METATYPE(QtAV::MediaStatus)
Q_DECLARE_METATYPE(QtAV::AVError)
