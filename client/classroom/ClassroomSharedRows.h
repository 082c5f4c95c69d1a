#pragma once
// What the classroom window and the recording-room window do alike: the device report and the
// courseware page's relays to the whiteboard tool bar. GUI thread.
class CCoursewareWidget;
class CPaletteWidget;
class CYqNetworkRequest;

namespace classroomrows {

// Reports the current microphone, speaker and camera with the lists of each kind.
void pushDeviceInfo(CYqNetworkRequest* request);
// Page numbers and the palette's state from the page, tool messages to it; all queued.
void connectCoursewareAndPalette(CCoursewareWidget* courseware, CPaletteWidget* palette);

} // namespace classroomrows
