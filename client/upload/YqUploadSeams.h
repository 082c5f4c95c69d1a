#pragma once

// What the upload subsystem needs of neighbours (analytics agent, record folders, recording
// control, toasts) and of the storage client's set-up. Each has the program's default; tests
// replace them.

#include "YqOssClient.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace YqUploadSeams {

/// Analytics: (eventId, params, largeType). Called from any thread. Unset, the events go to the
/// tracking agent; tests set a sink of their own.
using EventSink = std::function<void(const QString&, const QVariantMap&, const QString&)>;
void setEventSink(EventSink sink);
void trackEvent(const QString& eventId, const QVariantMap& params = QVariantMap(),
                const QString& largeType = QStringLiteral("0090"));

/// Root of the local recordings: documents folder + "/yavel_record_files" unless overridden.
QString localRecordDir();
void setLocalRecordDir(const QString& dir);

/// The recording's start and end in ms since 1970: creation and last-modification time of
/// `file`, plus `offset_start_time` / `offset_end_time` of the file's group in `ini`.
bool aiRecordFileTime(const QString& file, const QString& ini, qint64& start, qint64& end);

/// A short message over `parent` (GUI thread): unset, the client's toast.
using ToastSink = std::function<void(const QString& text, QWidget* parent)>;
void setToastSink(ToastSink sink);
void showToast(const QString& text, QWidget* parent);

/// Configuration of every storage client the uploads make (CA file, time-outs).
YqOss::ClientConfiguration storageConfiguration();
void setStorageConfiguration(const YqOss::ClientConfiguration& conf);

/// Opens the process-wide storage log (data folder + "/logs/" + prefix + start time + role
/// suffix + ".log") once and routes the storage client's log lines into it.
void openStorageLog(const QString& prefix);
void closeStorageLog();

/// The part of a path between its last separator (slash, backslash or dot) but one and the
/// last: "2024-03-01_10-00-00" for ".../2024-03-01_10-00-00.mp4".
QString baseNameOf(const QString& path);
/// "https://<bucket>.<endpoint without everything up to its last "https://">/<key>"
QString publicUrl(const QString& bucket, const QString& endpoint, const QString& key);

} // namespace YqUploadSeams
