#pragma once
// The class recording profile "obsrecord_class.ini" written at lesson entry of teachers and tutors.
#include <QString>

namespace YqLobby {

/// Recording room: sets record_class_type=1 and fills in every missing key with its default, keeping
/// present values. Otherwise sets record_class_type=0 in an existing file and creates none.
void writeClassRecordProfile(const QString& path, bool recordingRoom);

} // namespace YqLobby
