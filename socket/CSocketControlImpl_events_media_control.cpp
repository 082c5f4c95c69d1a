// Microphone and camera events of the room: a device of some students, or of the lecturer, was
// turned on or off. All report code 55 with a MediaControlInfo.
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "SocketAck.h"
#include "SocketEventRecords.h"
#include "YqGlobal.h"

#include <QDebug>

#include <memory>

namespace {

// The direction decides two things in the code below: which user list is read for students, and
// the value of the off flag in the record.
enum class Switch { On, Off };

// Both numbers are written unconverted into mediaType and mediaKind, so they have to stay in step
// with the enum named here.
constexpr int microphone = 2; // YqGlobal::MediaType
constexpr int camera = 1;

} // namespace

// Makes one record for the whole list of users, not one per user. A camera-off event with offUsers
// "a" and "b" gives userIds "a" and "b", off true, both media fields 1 and the role STUDENT.
static void studentMediaControl(const sio::message::ptr& data, Switch state, int device)
{
    if (!sioread::isObject(data))
        return;
    auto info = std::make_unique<MediaControlInfo>();
    info->groupSeq = sioread::int32(data, "groupSeq");
    // The key follows the direction: "offUsers" when switching off, "onUsers" when switching on.
    // If the value is not an array, userIds stays empty and the record is still sent; elements
    // that are not strings are dropped.
    CSocketControlImpl::parseArrayString(sioread::value(data, state == Switch::Off ? "offUsers" : "onUsers"), info->userIds);
    info->off = state == Switch::Off;
    info->mediaType = device;
    info->mediaKind = device;
    info->role = QStringLiteral("STUDENT");
    CSocketControlImpl::respond(SE_MEDIA_CONTROL, std::move(info));
}

// The lecturer of the moment follows from the lesson record, read on the core's thread.
static void lecturerMediaControl(Switch state, int device)
{
    // State and device are captured by value because the function runs later than this call may
    // last. The lesson is judged as it stands when the function runs, not as it stood when the
    // event came in.
    CYqYavCore::instance()->postToCore([state, device](CYqYavCore& core) {
        const CourseInfo& lesson = core.courseInfo;
        // Outside a started lesson the event is dropped without a response.
        if (lesson.realmStage != QLatin1String("LESSON_STARTED"))
            return;
        auto info = std::make_unique<MediaControlInfo>();
        // The tutor is the lecturer before and after the lesson, the teacher during it: a mic-off
        // event in PRE_LESSON names the tutor's id, the same event in IN_LESSON the teacher's. Any
        // other progress adds no id and sets no role.
        if (lesson.progress == QLatin1String("PRE_LESSON") || lesson.progress == QLatin1String("AFTER_LESSON")) {
            info->userIds.append(lesson.tutorInfo.userId);
            info->role = QStringLiteral("TUTOR");
        } else if (lesson.progress == QLatin1String("IN_LESSON")) {
            info->userIds.append(lesson.teacherInfo.userId);
            info->role = QStringLiteral("TEACHER");
        }
        info->off = state == Switch::Off;
        info->mediaType = device;
        info->mediaKind = device;
        CSocketControlImpl::respond(SE_MEDIA_CONTROL, std::move(info));
    });
}

// The four student handlers differ only in direction and device; the users concerned and their
// group come from the event data.
void CSocketControlImpl::on_off_user_mic_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_off_user_mic_event";
    studentMediaControl(data, Switch::Off, microphone);
}

void CSocketControlImpl::on_on_user_mic_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_on_user_mic_event";
    studentMediaControl(data, Switch::On, microphone);
}

void CSocketControlImpl::on_off_user_video_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_off_user_video_event";
    studentMediaControl(data, Switch::Off, camera);
}

void CSocketControlImpl::on_on_user_video_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_on_user_video_event";
    studentMediaControl(data, Switch::On, camera);
}

// The data parameter is left unnamed because the four lecturer handlers use nothing from the
// event: the lesson record decides whose device is meant.
void CSocketControlImpl::on_off_teacher_mic_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "socket event: on_off_teacher_mic_event";
    lecturerMediaControl(Switch::Off, microphone);
}

void CSocketControlImpl::on_on_teacher_mic_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "socket event: on_on_teacher_mic_event";
    lecturerMediaControl(Switch::On, microphone);
}

void CSocketControlImpl::on_off_teacher_video_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "socket event: on_off_teacher_video_event";
    lecturerMediaControl(Switch::Off, camera);
}

void CSocketControlImpl::on_on_teacher_video_event(const std::string&, const sio::message::ptr&, bool, sio::message::list&)
{
    qDebug() << "socket event: on_on_teacher_video_event";
    lecturerMediaControl(Switch::On, camera);
}
