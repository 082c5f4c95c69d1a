#pragma once
// The recording room's tests of its full-window mode: the in-process recorder, which the window
// starts in both modes, as a fake that answers nothing (the whole-window commands stay the base
// class's, through the installed server control), the room's boxes by title, its back end, its
// lesson and its full-window start and finish.
#include "CDovivavStudyRoomWindow.h"
#include "CRECModelButton.h"
#include "CRECModelWidget.h"
#include "CStudyRoomRecorder.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ClassroomTestSupport.h"
#include "httpserver/YqTestHttpServer.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTest>

namespace classroomtest {

class StudyRoomInProcessFake : public CStudyRoomRecorder
{
public:
    QStringList commands;
    void killShareMemory() override { commands << QStringLiteral("kill"); }
    void startOBS() override { commands << QStringLiteral("startOBS"); }
    void quitOBS() override { commands << QStringLiteral("quitOBS"); }
    void initOBS(unsigned int, const QString&) override { commands << QStringLiteral("initOBS"); }
    void startPreview(int, int, quint64) override { commands << QStringLiteral("startPreview"); }
    void startMicMeter() override { commands << QStringLiteral("startMicMeter"); }
    void startRecord(const QString&) override { commands << QStringLiteral("startRecord"); }
    void stopRecord() override { commands << QStringLiteral("stopRecord"); }
    void pauseRecording() override { commands << QStringLiteral("pause"); }
    void unpauseRecording() override { commands << QStringLiteral("unpause"); }
    void setMicrophone(const QString&) override {}
    bool exeIsRunning(const QString&) const override { return false; }
};

inline CYqMessageBox* boxTitled(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<CYqMessageBox*>(widget);
        if (box && box->isVisible() && box->titleLine() && box->titleLine()->text() == title)
            return box;
    }
    return nullptr;
}

// The core's theme and a back end on `http` that answers every request with an empty success
// and serves the room page (the request object is `parent`'s). False when `http` can't start.
inline bool serveStudyRoom(YqTestHttpServer& http, QObject* parent)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    core->appConfig.recordPlayout = false;
    if (!http.start())
        return false;
    new CYqNetworkRequest(parent);
    http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "", "null"));
    core->appConfig.networkUrl.yav_api_url = http.url(QStringLiteral("/yav-api"));
    core->appConfig.networkUrl.room_url = http.url(QStringLiteral("/room.html"));
    http.setReply(QStringLiteral("/room.html"), YqTestHttpServer::Reply::typed("text/html", "<html><body>room</body></html>"));
    return true;
}

// A teacher signed in for the recorded lesson `lessonId`, without the room's quit timer.
inline void recordLesson(int lessonId)
{
    CYqYavCore* core = CYqYavCore::instance();
    signInAs(QStringLiteral("TEACHER"));
    core->loginInfo.selfInfo.name = QStringLiteral("王老师");
    core->courseInfo.courseMark = 4;
    core->courseInfo.grindingScenario = 4;
    core->courseInfo.lessonId = lessonId;
    core->courseInfo.lessonName = QStringLiteral("录播课");
    core->appConfig.autoQuitTime = 0;
}

// Chooses the full-window mode in `w`'s chooser and confirms it, as the teacher does.
inline void chooseFullWindow(CDovivavStudyRoomWindow* w)
{
    QTest::mouseClick(w->modeChooser()->fullWindowTile(), Qt::LeftButton);
    w->modeChooser()->onBtRightClicked();
    if (CYqMessageBox* confirm = w->modeChooser()->confirmBox())
        QTest::mouseClick(confirm->rightBt(), Qt::LeftButton);
}

// Asks `w` to finish and confirms it; false when the box did not come.
inline bool confirmFinish(CDovivavStudyRoomWindow* w)
{
    w->onStopRECAlert();
    CYqMessageBox* box = boxTitled(QStringLiteral("确认要结束吗？"));
    if (!box)
        return false;
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    return true;
}

} // namespace classroomtest
