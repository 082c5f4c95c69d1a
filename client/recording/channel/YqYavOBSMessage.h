#pragma once
// One message of the recorder channel and its byte form in a segment.
#include <QByteArray>
#include <QDataStream>
#include <QMetaType>
#include <QString>

enum YqYavOBSMessType : qint32 {
    Type_Heartbeat = 0,
    Type_Response = 1,
    Type_ShareMemoryError = 2,
    Type_InitOBSFailed = 3,
    Type_InitOBSSuccess = 4,
    Type_QuitOBS = 5,
    Type_InitOBS = 6,
    Type_StartPreview = 7,
    Type_EndPreview = 8,
    Type_StartRecord = 9,
    Type_StopRecord = 10,
    Type_PauseRecording = 11,
    Type_UnpauseRecording = 12,
    Type_StartStreaming = 13,
    Type_StopStreaming = 14,
    Type_StartMicMeter = 15,
    Type_StopMicMeter = 16,
    Type_MicLevel = 17,
    Type_SetMicrophone = 18,
    Type_SetLoudspeaker = 19,
    Type_StreamingError = 20,
    Type_RecordingError = 21,
    Type_ReadTimeout = 22,
    Type_OpenCompatibility = 23,
};

constexpr qint32 kYqYavOBSMessTypeCount = 24;

// value1 of a Type_RecordingError: the recorder's stop code; this one when the recording was
// stopped because its disk is full (the file is closed and whole up to the stop).
constexpr qint32 kRecordStopNoSpace = -7;

// A copyable value. A default-made message takes the next number of this end's counter and
// the current time; texts start null.
struct YqYavOBSMessage {
    bool flag = false;
    qint32 level = 1;
    qint32 nType = Type_Heartbeat;
    qint32 spare = 0;
    qint32 msgId = 0;
    qint64 time = 0;
    qint32 value1 = 0;
    qint32 value2 = 0;
    qint32 value3 = 0;
    QString text1;
    QString text2;

    YqYavOBSMessage();

    // Serialised form, as stored after the segment's length field.
    QByteArray toBytes() const;
    // Reads a serialised message; false (and `out` untouched) when the bytes are short,
    // carry a bad text length or an unknown type.
    static bool fromBytes(const QByteArray& bytes, YqYavOBSMessage& out);

    // The number the next message of this end takes (the counter is shared by all threads).
    static qint32 nextMessIndex();
};

// The data-stream version both ends use; it encodes these field types as the channel needs.
constexpr int kRecordChannelStreamVersion = QDataStream::Qt_5_0;
// Fixed part of a serialised message: flag, four int32, int64, three int32, two text lengths.
constexpr int kRecordMessageFixedSize = 1 + 4 * 4 + 8 + 3 * 4 + 2 * 4;

QDataStream& operator<<(QDataStream& stream, const YqYavOBSMessage& message);
QDataStream& operator>>(QDataStream& stream, YqYavOBSMessage& message);

Q_DECLARE_METATYPE(YqYavOBSMessage)
